#include "commandfolders/wordbankwnd.h"

#include "bar/controls/listbackground.h"
#include "bar/nodes/foldernode.h"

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

// ---- The folder node's content ---------------------------------------------------------------

IFolderContent* CWordBankWnd::Create(CFolderNode& folder, QWidget* owner)
{
    auto* frame = new CWordBankWnd(folder.GetIndex(), folder.GetChildKey(), owner);
    frame->SetBkImg(folder.GetBkImg());
    frame->SetDirectory(folder.GetContentDir());
    frame->SetNodeFolder(folder.GetFolder());
    frame->SetFolderNode(&folder);
    return frame;
}

void CWordBankWnd::UpdatePaths(CFolderNode& folder)
{
    folder.FollowFolder();
    SetDirectory(folder.GetDir());
    // The stored directory names the folder itself: a page or group renamed without saving its
    // folders would leave it on the old path, and the next start would show nothing.
    folder.WriteDir();
}
