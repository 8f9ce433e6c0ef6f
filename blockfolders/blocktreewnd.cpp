/*
 * Builds a Block Tree folder's two panes: a CBlockDirTree over a CBlockTreeListCtrl. The frame
 * makes the list and keeps it as m_list, then forwards image sizes, the cut flag, the view style
 * and the shown folder to it.
 */
#include "blockfolders/blocktreewnd.h"

#include "bar/nodes/foldernode.h"
#include "blockfolders/blockdirtree.h"
#include "blockfolders/blocktreelistctrl.h"

CBlockTreeWnd::CBlockTreeWnd(int32_t index, const QString& childKey, QWidget* owner)
    : CTwoPaneWnd(index, childKey, owner, new CBlockDirTree)
{
    m_list = new CBlockTreeListCtrl(this);
    CreatePanes(m_list);
}

CBlockTreeWnd::~CBlockTreeWnd() = default;

// The folder's cut flag and image sizes reach the list before FillPanes is called.
IFolderContent* CBlockTreeWnd::Create(CFolderNode& folder, QWidget* owner)
{
    auto* frame = new CBlockTreeWnd(folder.GetIndex(), folder.GetChildKey(), owner);
    frame->TakeFolderSettings(folder);
    frame->SetCutImg(folder.GetCutImg());
    frame->SetImageSizes(folder.GetLimgX(), folder.GetLimgY(), folder.GetSimgX(), folder.GetSimgY());
    frame->FillPanes();
    return frame;
}

void CBlockTreeWnd::OnCreateList()
{
    m_list->OnCreate();
}

void CBlockTreeWnd::SetImageSizes(int32_t largeX, int32_t largeY, int32_t smallX, int32_t smallY)
{
    m_list->SetImageSizes(largeX, largeY, smallX, smallY);
}

QSize CBlockTreeWnd::LargeImageSize() const
{
    return m_list->LargeImageSize();
}

QSize CBlockTreeWnd::SmallImageSize() const
{
    return m_list->SmallImageSize();
}

void CBlockTreeWnd::SetCutImg(int32_t cut)
{
    m_list->SetCutImg(cut);
}

void CBlockTreeWnd::SetListViewStyle(bool report)
{
    m_list->ShowReport(report);
}

QString CBlockTreeWnd::GetListFolder() const
{
    return m_list->GetFolderPath();
}

// Each change of folder rebuilds the list and its quick-view cache through Refresh.
void CBlockTreeWnd::ShowListFolder(const QString& folder)
{
    m_list->SetFolderPath(folder);
    m_list->Refresh();
}
