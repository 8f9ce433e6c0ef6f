#include "blocktreewnd.h"

#include "foldernode.h"
#include "listbackground.h"

CBlockTreeWnd::CBlockTreeWnd(int32_t index, const QString& childKey, QWidget* owner)
    : m_index(index), m_childKey(childKey), m_owner(owner)
{
    SetListBackground(this);
}

CBlockTreeWnd::~CBlockTreeWnd() = default;

void CBlockTreeWnd::SetSmallIcon(bool small)
{
    m_smallIcon = small;
    if (m_folderNode) {
        m_folderNode->SetModified(true);
        m_folderNode->Save();
    }
}

void CBlockTreeWnd::SetImageSizes(int32_t largeX, int32_t largeY, int32_t smallX, int32_t smallY)
{
    m_largeX = largeX;
    m_largeY = largeY;
    m_smallX = smallX;
    m_smallY = smallY;
}
