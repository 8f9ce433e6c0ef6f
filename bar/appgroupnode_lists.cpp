// The event lists of an application group. The runners that load programs and post commands
// replace these bodies.
#include "appgroupnode.h"

void CAppGroupNode::RunStartLists() {}
void CAppGroupNode::PostStartCommands() {}
void CAppGroupNode::RunEndLists() {}
void CAppGroupNode::RunOpenDwgLists() {}
void CAppGroupNode::RunCloseDwgLists() {}
void CAppGroupNode::RunSwitchLists() {}
