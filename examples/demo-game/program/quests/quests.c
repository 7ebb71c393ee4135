// Quest bookkeeping
void SetQuestHeader(string id)
{
	quests[id].header = true;
}
