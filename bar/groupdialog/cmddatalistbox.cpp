/*
 * Keeps the command item's data file paths. Paths come in through the file dialog or AddPath, and
 * only when the list does not hold them yet. The right-click menu, shared with the program lists,
 * sends each choice to add, remove or clear.
 */
#include "bar/groupdialog/cmddatalistbox.h"

#include "bar/filedialogs/mfiledlg.h"
#include "bar/groupdialog/nocaselistitem.h"
#include "bar/groupdialog/selfilelistbox.h"
#include "bar/texts/messagetable.h"
#include "ui/messagebox.h"

#include <QMenu>

CCmdDataListBox::CCmdDataListBox(QWidget* parent) : CMenuListBox(parent) {}

void CCmdDataListBox::AddFiles()
{
    MFileDlg dialog(true, QString(), QString(), QStringLiteral("All File (*.*)|*.*||"), this);
    dialog.setWindowTitle(g_messageTable.Get(76));
    if (dialog.DoModal() != ui::IDOK)
        return;
    for (const QString& path : dialog.GetPathNames())
        AddPath(path);
}

bool CCmdDataListBox::AddPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A linear scan that ignores case, so "C:/a.txt" and "c:/A.TXT" count as one entry. Empty
    // paths are refused before this scan.
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().compare(path, Qt::CaseInsensitive) == 0)
            return false;
    AddNoCaseItem(*this, path);
    return true;
}

void CCmdDataListBox::RemoveSelected()
{
    // Walks from the last row down, so taking an item out does not shift the rows still to be
    // checked.
    for (int i = count() - 1; i >= 0; --i)
        if (item(i)->isSelected())
            delete takeItem(i);
}

void CCmdDataListBox::RemoveAll()
{
    clear();
}

std::unique_ptr<QMenu> CCmdDataListBox::BuildMenu()
{
    return CSelFileListBox::BuildFileMenu(this);
}

void CCmdDataListBox::OnMenuCommand(int id)
{
    switch (id) {
    case CSelFileListBox::ID_ADD: AddFiles(); break;
    case CSelFileListBox::ID_REMOVE: RemoveSelected(); break;
    case CSelFileListBox::ID_REMOVE_ALL: RemoveAll(); break;
    default: break;
    }
}
