/*
 * Binds each page kind and folder kind to the function that builds its content, so content can
 * later be made from its kind alone. Page kinds all go through one template that constructs the
 * page class from its node and index. Folder kinds use each class's own Create.
 */
#include "tvtavelin/contentkinds.h"

#include "bar/dockbar/outbarpage.h"
#include "bar/nodes/contentkinds.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "blockfolders/blocklistctrl.h"
#include "blockfolders/blocktreewnd.h"
#include "blockfolders/doctreewnd.h"
#include "bom/bompage.h"
#include "bom/genbompage.h"
#include "commandfolders/browser/browserpage.h"
#include "commandfolders/commandlist/commandlistctrl.h"
#include "commandfolders/commandtree/commandtreectrl.h"
#include "commandfolders/softtablet/softtabletwnd.h"
#include "commandfolders/wordbank/wordbankwnd.h"

namespace {

// All four page classes are built the same way, from their page node and index, so one
// instantiation per class serves as the factory.
template <class Page>
IPageContent* MakePage(CPageNode& page, int32_t index)
{
    return new Page(&page, index);
}

}  // namespace

void RegisterContentKinds()
{
    SetPageKind(CPageNode::kOutBar, &MakePage<COutBarPage>);
    SetPageKind(CPageNode::kBrowser, &MakePage<CBrowserPage>);
    SetPageKind(CPageNode::kBom, &MakePage<CBomPage>);
    SetPageKind(CPageNode::kGenBom, &MakePage<CGenBomPage>);

    // Only the block list registers a second function, the one that deletes its scratch files.
    SetFolderKind(CFolderNode::kBlockList, &CBlockListCtrl::Create, &CBlockListCtrl::DeleteScratchFiles);
    SetFolderKind(CFolderNode::kCommandList, &CCommandListCtrl::Create);
    SetFolderKind(CFolderNode::kCommandTree, &CCommandTreeCtrl::Create);
    SetFolderKind(CFolderNode::kSoftTablet, &CSoftTabletWnd::Create);
    SetFolderKind(CFolderNode::kBlockTree, &CBlockTreeWnd::Create);
    SetFolderKind(CFolderNode::kDocTree, &CDocTreeWnd::Create);
    SetFolderKind(CFolderNode::kWordBank, &CWordBankWnd::Create);
}
