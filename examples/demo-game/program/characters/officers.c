// Officers
int GetOfficer(int idx)
{
	return officers[idx];
}
