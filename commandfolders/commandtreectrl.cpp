#include "commandfolders/commandtreectrl.h"

#include "bar/controls/listbackground.h"
#include "bar/nodes/foldernode.h"

CCommandTreeCtrl::CCommandTreeCtrl(int32_t index, const QString& childKey, QWidget* owner)
    : m_index(index), m_regKey(childKey), m_owner(owner)
{
    SetListBackground(this);
    setHeaderHidden(true);
    setRootIsDecorated(true);
}

CCommandTreeCtrl::~CCommandTreeCtrl() = default;

void CCommandTreeCtrl::SetLargeIconSize(int32_t width, int32_t height)
{
    m_largeX = width;
    m_largeY = height;
    setIconSize(QSize(width, height));
}

void CCommandTreeCtrl::SaveItems()
{
    // The tree holds no nodes of its own yet: what is stored stays as it is.
    m_modified = false;
}

void CCommandTreeCtrl::UpdateItemPaths()
{
    // No nodes yet, so no node folders to follow the rename.
}

// ---- The folder node's content ---------------------------------------------------------------

IFolderContent* CCommandTreeCtrl::Create(CFolderNode& folder, QWidget* owner)
{
    auto* tree = new CCommandTreeCtrl(folder.GetIndex(), folder.GetChildKey(), owner);
    tree->SetLargeIconSize(folder.GetLimgX(), folder.GetLimgY());
    tree->SetFolder(folder.GetFolder());
    tree->SetFolderNode(&folder);
    return tree;
}

void CCommandTreeCtrl::UpdatePaths(CFolderNode& folder)
{
    SetRegKey(folder.GetChildKey());
    UpdateItemPaths();
}
