#include "blockfolders/doctreewnd.h"

#include "bar/controls/listbackground.h"
#include "bar/nodes/foldernode.h"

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

// ---- The folder node's content ---------------------------------------------------------------

IFolderContent* CDocTreeWnd::Create(CFolderNode& folder, QWidget* owner)
{
    auto* frame = new CDocTreeWnd(folder.GetIndex(), folder.GetChildKey(), owner);
    frame->SetBkImg(folder.GetBkImg());
    frame->SetRootPath(folder.GetContentDir());
    frame->SetNodeFolder(folder.GetFolder());
    frame->SetSmallIconFlag(folder.GetSmallIcon() != 0);
    frame->SetFolderNode(&folder);
    return frame;
}

void CDocTreeWnd::OnAddedToBar(const CFolderNode& folder)
{
    SetListViewStyle(folder.GetSmallIcon() != 0);
}

void CDocTreeWnd::UpdatePaths(CFolderNode& folder)
{
    if (!folder.GetUsrDwgPath()) {
        folder.FollowFolder();
        SetRootPath(folder.GetDir());
    }
}

int32_t CDocTreeWnd::IsSmallIconView() const
{
    return IsSmallIcon() ? 1 : 0;
}
