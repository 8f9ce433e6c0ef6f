/*
 * Builds a Document Tree folder's two-pane content, a document tree above a CDocTreeListCtrl. It
 * passes the frame's list calls (creation, view style, folder shown) to that list.
 */
#include "blockfolders/doctreewnd.h"

#include "bar/nodes/foldernode.h"
#include "blockfolders/docdirtree.h"
#include "blockfolders/doctreelistctrl.h"

CDocTreeWnd::CDocTreeWnd(int32_t index, const QString& childKey, QWidget* owner)
    : CTwoPaneWnd(index, childKey, owner, new CDocDirTree)
{
    // The list must exist before CreatePanes takes it as the second pane.
    m_list = new CDocTreeListCtrl(this);
    CreatePanes(m_list);
}

CDocTreeWnd::~CDocTreeWnd() = default;

IFolderContent* CDocTreeWnd::Create(CFolderNode& folder, QWidget* owner)
{
    auto* frame = new CDocTreeWnd(folder.GetIndex(), folder.GetChildKey(), owner);
    // Settings come before FillPanes so the panes are filled with them.
    frame->TakeFolderSettings(folder);
    frame->FillPanes();
    return frame;
}

void CDocTreeWnd::OnCreateList()
{
    m_list->OnCreate();
}

void CDocTreeWnd::SetListViewStyle(bool report)
{
    m_list->ShowReport(report);
}

QString CDocTreeWnd::GetListFolder() const
{
    return m_list->GetFolderPath();
}

void CDocTreeWnd::ShowListFolder(const QString& folder)
{
    m_list->SetFolderPath(folder);
    m_list->Refresh();
}
