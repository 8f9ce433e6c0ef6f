#pragma once
// The Block Tree's directory tree: the folder tree of the two-pane frame, whose left click
// points the Block Tree list at a folder and reloads it (the frame hands it that list).
#include "folderpanes/dirtree.h"

class CBlockDirTree : public CDirTree {
public:
    using CDirTree::CDirTree;
};
