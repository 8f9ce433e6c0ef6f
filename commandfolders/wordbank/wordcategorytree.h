#pragma once
// The Word Bank's category tree: the directory tree of the folder panes over the Word Bank's
// root folder, whose left click points the word list at a category and loads its words (the
// frame hands it that list). Its folders travel through the same clip tag as the Block Tree's.
#include "folderpanes/dirtree.h"

class CWordCategoryTree : public CDirTree {
public:
    using CDirTree::CDirTree;
};
