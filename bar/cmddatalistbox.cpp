/*
 * A sorted, multi-select list of file paths that is edited through a right-click menu.
 * mousePressEvent opens the menu, OnMenuCommand runs the chosen entry, and AddFiles,
 * RemoveSelected and RemoveAll change the items. Paths are kept unique without regard to case, and
 * Entries returns the texts in the list's sorted order.
 */
#include "cmddatalistbox.h"

#include "messagetable.h"
#include "mfiledlg.h"
#include "nocaselistitem.h"
#include "selfilelistbox.h"
#include "ui/messagebox.h"

#include <QMenu>
#include <QMouseEvent>

CCmdDataListBox::CCmdDataListBox(QWidget* parent) : QListWidget(parent)
{
    setSortingEnabled(true);
    setSelectionMode(QAbstractItemView::MultiSelection);
}

void CCmdDataListBox::AddFiles()
{
    MFileDlg dialog(true, QString(), QString(), QStringLiteral("All File (*.*)|*.*||"), this);
    dialog.setWindowTitle(g_messageTable.Get(76));
    if (dialog.DoModal() != ui::IDOK)
        return;
    // Each chosen path goes through AddPath, so a path already listed is skipped.
    for (const QString& path : dialog.GetPathNames())
        AddPath(path);
}

bool CCmdDataListBox::AddPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A linear scan that ignores case: "A.DWG" is refused when "a.dwg" is already listed.
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().compare(path, Qt::CaseInsensitive) == 0)
            return false;
    AddNoCaseItem(*this, path);
    return true;
}

void CCmdDataListBox::RemoveSelected()
{
    // Goes backwards so takeItem does not shift the rows still to be checked; takeItem gives the
    // item up and delete frees it.
    for (int i = count() - 1; i >= 0; --i)
        if (item(i)->isSelected())
            delete takeItem(i);
}

void CCmdDataListBox::RemoveAll()
{
    clear();
}

QStringList CCmdDataListBox::Entries() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

std::unique_ptr<QMenu> CCmdDataListBox::BuildMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(CSelFileListBox::tr("Add"))->setData(CSelFileListBox::ID_ADD);
    menu->addAction(CSelFileListBox::tr("Remove"))->setData(CSelFileListBox::ID_REMOVE);
    menu->addAction(CSelFileListBox::tr("Remove All"))->setData(CSelFileListBox::ID_REMOVE_ALL);
    menu->addSeparator();
    menu->addAction(CSelFileListBox::tr("Cancel"))->setData(CSelFileListBox::ID_CANCEL);
    return menu;
}

void CCmdDataListBox::OnRButtonDown(const QPoint& globalPos)
{
    std::unique_ptr<QMenu> menu = BuildMenu();
    // exec blocks until a choice is made; a dismissed menu gives null and runs nothing, and
    // Cancel's id matches no case in OnMenuCommand.
    if (QAction* chosen = menu->exec(globalPos))
        OnMenuCommand(chosen->data().toInt());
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

void CCmdDataListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        try {
            OnRButtonDown(event->globalPosition().toPoint());
        } catch (...) {
            // A failed command leaves the list as it is.
        }
    }
    // The base handler runs for every button, so a right click also updates the selection once the
    // menu is closed.
    QListWidget::mousePressEvent(event);
}
