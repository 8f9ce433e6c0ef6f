#include "wordbankwnd.h"

#include "listbackground.h"

CWordBankWnd::CWordBankWnd(int32_t index, const QString& childKey, QWidget* owner)
    : m_index(index), m_childKey(childKey), m_owner(owner)
{
    SetListBackground(this);
}

CWordBankWnd::~CWordBankWnd() = default;

void CWordBankWnd::SetDirectory(const QString& folder)
{
    m_rootPath = folder;
    m_listFolder = folder;
}
