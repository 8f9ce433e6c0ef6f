/*
 * The Block List folder page without typed size ranges, with the same shared-folder text.
 */
#include "bar/settingpages/blocktreefolderpage.h"

CBlockTreeFolderPage::CBlockTreeFolderPage(QWidget* parent)
    : CBlockListFolderPage(false, tr("Block Folder Using Share Folder (Packing Don't Support This Option )"), parent)
{
}

CBlockTreeFolderPage::~CBlockTreeFolderPage() = default;
