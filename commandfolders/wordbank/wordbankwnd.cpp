#include "commandfolders/wordbank/wordbankwnd.h"

#include "commandfolders/wordbank/wordcategorytree.h"
#include "commandfolders/wordbank/wordlistctrl.h"
#include "folderpanes/dirtree.h"

#include "bar/nodes/foldernode.h"

CWordBankWnd::CWordBankWnd(int32_t index, const QString& childKey, QWidget* owner)
    : CTwoPaneWnd(index, childKey, owner, new CWordCategoryTree)
{
    m_list = new CWordListCtrl(this);
    CreatePanes(m_list);
    connect(DirTree(), &CDirTree::folderMoved, this, &CWordBankWnd::OnCategoryMoved);
}

CWordBankWnd::~CWordBankWnd() = default;

IFolderContent* CWordBankWnd::Create(CFolderNode& folder, QWidget* owner)
{
    auto* frame = new CWordBankWnd(folder.GetIndex(), folder.GetChildKey(), owner);
    frame->TakeFolderSettings(folder);
    frame->FillPanes();
    return frame;
}

void CWordBankWnd::OnCreateList()
{
    ShowListFolder(GetRootPath());
}

void CWordBankWnd::UpdatePaths(CFolderNode& folder)
{
    folder.FollowFolder();
    SetRootPath(folder.GetDir());
    // The stored directory names the folder itself: a page or group renamed without saving its
    // folders would leave it on the old path, and the next start would show nothing.
    folder.WriteDir();
}

QString CWordBankWnd::GetListFolder() const
{
    return m_list->GetFolderPath();
}

void CWordBankWnd::ShowListFolder(const QString& folder)
{
    m_list->SetFolderPath(folder);
    m_list->LoadWords();
}

void CWordBankWnd::OnCategoryMoved(const QString& from, const QString& to)
{
    const QString shown = m_list->GetFolderPath();
    if (!shown.startsWith(from))
        return;
    ShowListFolder(to.isEmpty() ? QString() : to + shown.mid(from.size()));
}
