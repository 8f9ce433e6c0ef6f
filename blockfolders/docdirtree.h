#pragma once
// The Document Tree's directory tree: the Block Tree's twin, whose left click points the
// document list at a folder and refreshes it (the frame hands it that list).
#include "folderpanes/dirtree.h"

class CDocDirTree : public CDirTree {
public:
    using CDirTree::CDirTree;
};
