#include "commandfolders/commandlistctrl.h"

#include "bar/base/registrykey.h"
#include "bar/controls/listbackground.h"
#include "bar/nodes/barnode.h"
#include "bar/nodes/foldernode.h"

CCommandListCtrl::CCommandListCtrl(int32_t index, const QString& childKey, QWidget* owner)
    : m_index(index), m_regKey(childKey), m_owner(owner)
{
    SetListBackground(this);
}

CCommandListCtrl::~CCommandListCtrl() = default;

void CCommandListCtrl::SaveItems()
{
    CRegistryKey key;
    if (!key.Create(os::HKEY_LOCAL_MACHINE, m_regKey)) {
        CBarNode::ReportCreateKeyFail(m_regKey);
        return;
    }
    key.Close();
    // The list holds no items of its own yet: what is stored stays as it is.
    m_modified = false;
}

void CCommandListCtrl::UpdateItemPaths()
{
    // No items yet, so no item folders to follow the rename.
}

// ---- The folder node's content ---------------------------------------------------------------

IFolderContent* CCommandListCtrl::Create(CFolderNode& folder, QWidget* owner)
{
    auto* list = new CCommandListCtrl(folder.GetIndex(), folder.GetChildKey(), owner);
    list->SetLargeIconSize(folder.GetLimgX(), folder.GetLimgY());
    list->SetSmallIconSize(folder.GetSimgX(), folder.GetSimgY());
    list->SetFolder(folder.GetFolder());
    list->SetBkImg(folder.GetBkImg());
    list->SetFolderNode(&folder);
    return list;
}

void CCommandListCtrl::UpdatePaths(CFolderNode& folder)
{
    SetRegKey(folder.GetChildKey());
    UpdateItemPaths();
}
