// Ship types
int iShipType;
void InitShips()
{
	iShipType = 0;
}
