#include "doctreewnd.h"

#include "foldernode.h"
#include "listbackground.h"

CDocTreeWnd::CDocTreeWnd(int32_t index, const QString& childKey, QWidget* owner)
    : m_index(index), m_childKey(childKey), m_owner(owner)
{
    SetListBackground(this);
}

CDocTreeWnd::~CDocTreeWnd() = default;

void CDocTreeWnd::SetSmallIcon(bool small)
{
    m_smallIcon = small;
    if (m_folderNode) {
        m_folderNode->SetModified(true);
        m_folderNode->Save();
    }
}
