#include "blockfolders/blocktreewnd.h"

#include "bar/controls/listbackground.h"
#include "bar/nodes/foldernode.h"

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

// ---- The folder node's content ---------------------------------------------------------------

IFolderContent* CBlockTreeWnd::Create(CFolderNode& folder, QWidget* owner)
{
    auto* frame = new CBlockTreeWnd(folder.GetIndex(), folder.GetChildKey(), owner);
    frame->SetBkImg(folder.GetBkImg());
    frame->SetRootPath(folder.GetContentDir());
    frame->SetCutImg(folder.GetCutImg());
    frame->SetImageSizes(folder.GetLimgX(), folder.GetLimgY(), folder.GetSimgX(), folder.GetSimgY());
    frame->SetNodeFolder(folder.GetFolder());
    frame->SetSmallIconFlag(folder.GetSmallIcon() != 0);
    frame->SetFolderNode(&folder);
    return frame;
}

void CBlockTreeWnd::OnAddedToBar(const CFolderNode& folder)
{
    SetListViewStyle(folder.GetSmallIcon() != 0);
}

void CBlockTreeWnd::UpdatePaths(CFolderNode& folder)
{
    if (!folder.GetUsrDwgPath()) {
        folder.FollowFolder();
        SetRootPath(folder.GetDir());
    }
}

int32_t CBlockTreeWnd::IsSmallIconView() const
{
    return IsSmallIcon() ? 1 : 0;
}
