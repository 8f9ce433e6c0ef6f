/*
 * Runs the Block Tree's list pane through its frame. Creation spaces the icons 10 by 20 beyond the
 * large image size and shows the root folder. Each refresh rebuilds the cache, and the icon
 * commands act only on a change and store it in the frame.
 */
#include "blockfolders/blocktreelistctrl.h"

#include "blockfolders/blocktreewnd.h"

CBlockTreeListCtrl::CBlockTreeListCtrl(CBlockTreeWnd* frame) : CBlockListCtrl(TreePane{}), m_frame(frame)
{
    setObjectName(QStringLiteral("blocktreelist"));
}

void CBlockTreeListCtrl::OnCreate()
{
    CreateLists();
    SetIconSpacing(LargeImageSize() + QSize(10, 20));
    SetFolderPath(m_frame->GetRootPath());
    Refresh();
}

void CBlockTreeListCtrl::Refresh()
{
    DeleteQuickView();
    LoadFolder();
    WriteQuickView();
    ArrangeIcons();
}

void CBlockTreeListCtrl::OnRefresh()
{
    Refresh();
}

bool CBlockTreeListCtrl::IsSmallIcons() const
{
    return m_frame->IsSmallIcon();
}

void CBlockTreeListCtrl::OnSmallIcon()
{
    if (m_frame->IsSmallIcon())
        return;
    SetReportView(true);
    m_frame->SetSmallIcon(true);
}

void CBlockTreeListCtrl::OnLargeIcon()
{
    if (!m_frame->IsSmallIcon())
        return;
    SetReportView(false);
    m_frame->SetSmallIcon(false);
}
