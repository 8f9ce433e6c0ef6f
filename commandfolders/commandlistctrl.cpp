#include "commandlistctrl.h"

#include "barnode.h"
#include "listbackground.h"
#include "registrykey.h"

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
