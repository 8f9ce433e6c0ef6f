// The context menu of the Command List and its item commands.
#include "commandfolders/commandlist/commandlistctrl.h"

#include "bar/nodes/cliprecord.h"
#include "bar/nodes/foldernode.h"
#include "commandfolders/itemdialogs/modifylistitemdlg.h"
#include "commandfolders/itemdialogs/newlistitemdlg.h"
#include "commandfolders/items/commandtext.h"
#include "commandfolders/items/itemnames.h"
#include "commandfolders/items/itemstorage.h"

#include "ui/commandmenu.h"
#include "ui/execdialog.h"

#include <QAction>
#include <QMenu>

namespace {

// Entries in menu order; the entries with id 0 and no text stand between the groups. The labels
// are marked for translation in the "CCommandListCtrl" context, the same context passed to
// commandMenu.
constexpr ui::MenuEntry kListMenu[] = {
    {CCommandListCtrl::ID_SMALL_ICON, QT_TRANSLATE_NOOP("CCommandListCtrl", "Switch To Small Icon")},
    {CCommandListCtrl::ID_LARGE_ICON, QT_TRANSLATE_NOOP("CCommandListCtrl", "Switch To Largen Icon")},
    {0, nullptr},
    {CCommandListCtrl::ID_NEW_ITEM, QT_TRANSLATE_NOOP("CCommandListCtrl", "New Command List Item")},
    {CCommandListCtrl::ID_DELETE_ITEM, QT_TRANSLATE_NOOP("CCommandListCtrl", "Delete Item")},
    {CCommandListCtrl::ID_MODIFY_ITEM, QT_TRANSLATE_NOOP("CCommandListCtrl", "Modify Item")},
    {0, nullptr},
    {CCommandListCtrl::ID_COPY, QT_TRANSLATE_NOOP("CCommandListCtrl", "Copy")},
    {CCommandListCtrl::ID_PASTE, QT_TRANSLATE_NOOP("CCommandListCtrl", "Paste")},
    {0, nullptr},
    {CCommandListCtrl::ID_CANCEL, QT_TRANSLATE_NOOP("CCommandListCtrl", "Cancel")},
};

}  // namespace

QMenu* CCommandListCtrl::CreateContextMenu(const QPoint& point)
{
    // The point is kept because the item commands find their row with HitTest(m_lastRClick) after
    // the menu has closed.
    m_lastRClick = point;
    QMenu* menu = ui::commandMenu(this, IDR_COMMANDLIST_MENU, "CCommandListCtrl", kListMenu, [this](int id) { OnCommand(id); });
    // Exactly one view entry is checked: small icons when m_smallView is set, large icons
    // otherwise.
    for (int id : {int(ID_SMALL_ICON), int(ID_LARGE_ICON)}) {
        ui::checkCommand(*menu, id, (id == ID_SMALL_ICON) == m_smallView);
    }
    // Paste is enabled only when CanPasteNode finds a Command List item to paste.
    ui::enableCommand(*menu, ID_PASTE, CanPasteNode(kClipCommandListItem));
    const CommandItem* item = GetItem(HitTest(point));
    // Copy needs a row under the click whose item is not locked; a click on empty space gives a
    // null item.
    ui::enableCommand(*menu, ID_COPY, item && !item->GetLock());
    return menu;
}

void CCommandListCtrl::OnRButtonDown(const QPoint& point)
{
    // The point is in viewport coordinates, so it is mapped from the viewport to the screen for
    // the popup.
    ui::popupMenu(CreateContextMenu(point), viewport()->mapToGlobal(point));
}

void CCommandListCtrl::OnCommand(int id)
{
    // Nothing may leave a command: a failure is reported where it happens.
    try {
        // ID_CANCEL and any unknown id fall to the default case and do nothing.
        switch (id) {
        case ID_SMALL_ICON: OnSmallIcon(); break;
        case ID_LARGE_ICON: OnLargeIcon(); break;
        case ID_NEW_ITEM: OnNewItem(); break;
        case ID_DELETE_ITEM: OnDeleteItem(); break;
        case ID_MODIFY_ITEM: OnModifyItem(); break;
        case ID_COPY: OnCopy(); break;
        case ID_PASTE: OnPaste(); break;
        default: break;
        }
    } catch (...) {
    }
}

void CCommandListCtrl::PrepareDialog(CCommandItemDlg& dialog, const QString& ownName) const
{
    // Without a folder node the dialog gets no place and no key mover, only the icon sizes and the
    // other names.
    if (m_folderNode)
        dialog.SetItemPlace(*m_folderNode, m_regKey, GetFolder(), [this](const QString& newName, const QString& oldName) {
            // The dialog calls this when it accepts a new name, so the item's key has already
            // moved by the time OnModifyItem takes the values.
            return RenameItemKey(newName, oldName);
        });
    dialog.SetIconSize(CCommandItemDlg::kLargeIcon, LargeIconSize());
    dialog.SetIconSize(CCommandItemDlg::kSmallIcon, SmallIconSize());
    // The item's own name is left out so that a modified item may keep it. For a new item ownName
    // is empty, so every row name is passed.
    QStringList others;
    for (const QString& name : RowNames())
        if (name != ownName)
            others << name;
    dialog.SetOtherNames(others);
}

bool CCommandListCtrl::RenameItemKey(const QString& newName, const QString& oldName) const
{
    // With list key K, renaming "Old" to "New" moves K + "Old\" and everything below it to K +
    // "New\".
    return MoveNodeKey(m_regKey + oldName + u'\\', m_regKey + newName + u'\\');
}

void CCommandListCtrl::TakeDialogValues(const CCommandItemDlg& dialog, CommandItem& item) const
{
    item.SetName(dialog.GetName());
    // The stored command is made by ComposeCommand from the typed command, the cancel-previous
    // flag and the enter-after flag.
    item.SetCommand(commandtext::ComposeCommand(dialog.GetCommand(), dialog.GetCancelPrevious(), dialog.GetEnterAfter()));
    item.SetLimg(dialog.GetIconFile(CCommandItemDlg::kLargeIcon));
    item.SetSimg(dialog.GetIconFile(CCommandItemDlg::kSmallIcon));
    item.SetLoadPrg(dialog.GetProgramFile());
    // The folder is the list's folder plus the name and a slash; for example, "<folder>" with the
    // name "Tools" gives "<folder>Tools/".
    item.SetFolder(GetFolder() + dialog.GetName() + u'/');
    item.SetLock(dialog.GetLock());
    item.SetDataFiles(dialog.GetDataFiles());
}

void CCommandListCtrl::OnNewItem()
{
    CNewListItemDlg dialog;
    PrepareDialog(dialog, QString());
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    auto item = std::make_unique<CommandItem>();
    TakeDialogValues(dialog, *item);
    // The list shows what the store took.
    m_order << item->GetName();
    if (!WriteItems({item.get()})) {
        m_order.removeLast();
        return;
    }
    // Only after a successful write does the item get its images and row; AppendRow then moves the
    // record into m_records.
    const int image = AddImages(*item);
    AppendRow(std::move(item), image);
    ArrangeIcons();
}

void CCommandListCtrl::OnModifyItem()
{
    // The row is the one under the right click that opened the menu; off any row there is no item
    // and nothing happens.
    const int row = HitTest(m_lastRClick);
    CommandItem* item = GetItem(row);
    if (!item)
        return;
    const QString oldName = item->GetName();
    CModifyListItemDlg dialog;
    PrepareDialog(dialog, oldName);
    dialog.SetOldName(oldName);
    dialog.SetStoredCommand(item->GetCommand());
    dialog.SetIconPath(CCommandItemDlg::kLargeIcon, item->FilePath(item->GetLimg()));
    dialog.SetIconPath(CCommandItemDlg::kSmallIcon, item->FilePath(item->GetSimg()));
    dialog.SetProgramPath(item->FilePath(item->GetLoadPrg()));
    dialog.SetLock(item->GetLock());
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    // A new name has moved the key and the folder already (the dialog's mover).
    TakeDialogValues(dialog, *item);
    this->item(row)->setText(item->GetName());
    // The old name is removed from the order and the new one appended. The row keeps its place on
    // screen, but its name moves to the end of the saved order.
    m_order.removeAll(oldName);
    m_order << item->GetName();
    // The row keeps its image index, so both image lists replace the same slot.
    ReplaceImages(ImageIndex(row), *item);
    UpdateRowIcon(this->item(row));
    ArrangeIcons();
    // The write comes last, carrying the changed record and the new order.
    WriteItems({item});
}

void CCommandListCtrl::OnDeleteItem()
{
    const int row = HitTest(m_lastRClick);
    const CommandItem* item = GetItem(row);
    if (!item)
        return;
    const QString folder = GetFolder();
    if (!m_folderNode
        || !DeleteItemStorage(*m_folderNode, item->GetName(), m_regKey + item->GetName() + u'\\',
                              folder + item->GetName(), folder))
        return;
    // The row goes first because it holds a pointer to the record that erase_if then destroys.
    delete takeItem(row);
    std::erase_if(m_records, [item](const std::unique_ptr<CommandItem>& record) { return record.get() == item; });
}

void CCommandListCtrl::OnCopy()
{
    const CommandItem* item = GetItem(HitTest(m_lastRClick));
    if (!item)
        return;
    // The clipboard gets the item's name, key and folder, which PasteNodeStorage later uses.
    CopyNodeToClip(kClipCommandListItem, item->GetName(), m_regKey + item->GetName() + u'\\',
                   GetFolder() + item->GetName());
}

void CCommandListCtrl::OnPaste()
{
    // The order key's name is never an item's.
    if (!m_folderNode)
        return;
    // PasteNodeStorage gets every name already in use and the list's key and folder. It returns
    // the pasted item's name, or an empty name when nothing was pasted.
    const QString name = PasteNodeStorage(kClipCommandListItem, RowNames() << QLatin1String(kItemOrderKeyName),
                                          *m_folderNode, m_regKey, GetFolder());
    if (name.isEmpty())
        return;
    // The item is read back from its new key, so the row shows what the store holds.
    std::unique_ptr<CommandItem> item = ReadItem(name);
    const int image = AddImages(*item);
    AppendRow(std::move(item), image);
    ArrangeIcons();
}
