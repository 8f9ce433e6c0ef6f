// The context menu of the Software Tablet and its commands. Delete, Modify and Copy act on the
// selected button: the one last pressed or right-clicked.
#include "commandfolders/softtablet/softtabletwnd.h"

#include "bar/dialogs/buttoncolumnsdlg.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/foldernode.h"
#include "commandfolders/itemdialogs/modifytabletitemdlg.h"
#include "commandfolders/itemdialogs/newtabletitemdlg.h"
#include "commandfolders/items/commandtext.h"
#include "commandfolders/items/itemnames.h"
#include "commandfolders/items/itemstorage.h"
#include "commandfolders/softtablet/tabletbutton.h"

#include "ui/commandmenu.h"
#include "ui/execdialog.h"

#include <QAction>
#include <QMenu>

namespace {

// The menu's entries in the order shown: each has its command id and a caption translated in the
// CSoftTabletWnd context.
constexpr ui::MenuEntry kMenu[] = {
    {CSoftTabletWnd::ID_NEW_ITEM, QT_TRANSLATE_NOOP("CSoftTabletWnd", "New Soft-Tablet Item")},
    {CSoftTabletWnd::ID_DELETE_ITEM, QT_TRANSLATE_NOOP("CSoftTabletWnd", "Delete Item")},
    {CSoftTabletWnd::ID_MODIFY_ITEM, QT_TRANSLATE_NOOP("CSoftTabletWnd", "Modify Item")},
    {0, nullptr},
    {CSoftTabletWnd::ID_COPY, QT_TRANSLATE_NOOP("CSoftTabletWnd", "Copy")},
    {CSoftTabletWnd::ID_PASTE, QT_TRANSLATE_NOOP("CSoftTabletWnd", "Paste")},
    {0, nullptr},
    {CSoftTabletWnd::ID_BUTTON_COLS, QT_TRANSLATE_NOOP("CSoftTabletWnd", "Button Cols")},
    {0, nullptr},
    {CSoftTabletWnd::ID_CANCEL, QT_TRANSLATE_NOOP("CSoftTabletWnd", "Cancel")},
};

}  // namespace

QMenu* CSoftTabletWnd::CreateContextMenu()
{
    // Each chosen entry's id reaches OnCommand through the lambda.
    QMenu* menu = ui::commandMenu(this, IDR_SOFTTABLET_MENU, "CSoftTabletWnd", kMenu, [this](int id) { OnCommand(id); });
    // Paste is enabled only when CanPasteNode accepts a tablet item from the clip.
    ui::enableCommand(*menu, ID_PASTE, CanPasteNode(kClipTabletItem));
    const TabletItem* selected = SelectedItem();
    // Copy is greyed only for a locked selected item. With nothing selected it stays enabled, and
    // OnCopy then returns without doing anything.
    ui::enableCommand(*menu, ID_COPY, !selected || !selected->GetLock());
    return menu;
}

void CSoftTabletWnd::OnRButtonDown(const QPoint& point)
{
    ui::popupMenu(CreateContextMenu(), mapToGlobal(point));
}

void CSoftTabletWnd::OnCommand(int id)
{
    // Nothing may leave a command: a failure is reported where it happens.
    try {
        // ID_CANCEL and unknown ids fall to default and do nothing.
        switch (id) {
        case ID_NEW_ITEM: OnNewItem(); break;
        case ID_DELETE_ITEM: OnDeleteItem(); break;
        case ID_MODIFY_ITEM: OnModifyItem(); break;
        case ID_COPY: OnCopy(); break;
        case ID_PASTE: OnPaste(); break;
        case ID_BUTTON_COLS: OnButtonCols(); break;
        default: break;
        }
    } catch (...) {
    }
}

void CSoftTabletWnd::PrepareDialog(CCommandItemDlg& dialog, const QString& ownName) const
{
    // Without a folder node the dialog gets no item place, only the icon size and the other names.
    if (m_folderNode)
        dialog.SetItemPlace(*m_folderNode, m_regKey, GetFolder());
    dialog.SetIconSize(CCommandItemDlg::kTheIcon, Pane()->ItemImageSize());
    QStringList others;
    // Every caption except ownName is collected. For a new item ownName is empty, so all captions
    // are listed; when modifying, the item's own caption is left out so it can keep its name.
    for (const CTabletButton* button : Pane()->Buttons())
        if (button->text() != ownName)
            others << button->text();
    dialog.SetOtherNames(others);
}

void CSoftTabletWnd::OnNewItem()
{
    CNewTabletItemDlg dialog;
    PrepareDialog(dialog, QString());
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    // The item is built in full before anything is written.
    auto item = std::make_unique<TabletItem>(dialog.GetName());
    item->SetCommand(
        commandtext::ComposeCommand(dialog.GetCommand(), dialog.GetCancelPrevious(), dialog.GetEnterAfter(), true));
    item->SetImage(dialog.GetIconFile(CCommandItemDlg::kTheIcon));
    item->SetLoadPrg(dialog.GetProgramFile());
    item->SetLock(dialog.GetLock());
    item->SetFolder(GetFolder() + item->GetName() + u'/');
    item->SetGroupFolder(GroupFolderOf(m_folderNode));
    // The tablet shows what the store took.
    if (!WriteItems({item.get()}, ButtonOrder() << item->GetName()))
        return;
    // Only after the store took it does the button appear. It is appended at the end of the grid,
    // matching the name added last to the written order.
    AddItem(std::move(item));
    LayoutScroller();
}

void CSoftTabletWnd::OnDeleteItem()
{
    // The selected index is taken before anything removes a button.
    const int selected = Pane()->Selected();
    const TabletItem* item = SelectedItem();
    if (!item)
        return;
    const QString name = item->GetName();
    const QString folder = item->GetFolder();
    // The store changes first; when that fails, the tablet keeps both the button and the item.
    if (!m_folderNode || !DeleteItemStorage(*m_folderNode, name, m_regKey + name + u'\\', folder, GetFolder()))
        return;
    // The button leaves the pane before its item is freed by erase_if.
    Pane()->RemoveButton(selected);
    std::erase_if(m_items, [item](const std::unique_ptr<TabletItem>& i) { return i.get() == item; });
    // The remaining captions are written as the new order.
    SaveOrder();
    Pane()->SelectButton(-1);
    LayoutScroller();
    Pane()->hide();
    Pane()->show();
    update();
}

void CSoftTabletWnd::OnModifyItem()
{
    TabletItem* item = SelectedItem();
    // Both the item and the button of the selected index are needed.
    CTabletButton* button = Pane()->Button(Pane()->Selected());
    if (!item || !button)
        return;
    const QString oldName = item->GetName();
    CModifyTabletItemDlg dialog;
    PrepareDialog(dialog, button->text());
    dialog.SetOldName(oldName);
    dialog.SetStoredCommand(item->GetCommand());
    dialog.SetIconPath(CCommandItemDlg::kTheIcon, item->FilePath(item->GetImage()));
    // The program's path only when there is one, as the list and the tree hand it.
    dialog.SetProgramPath(item->FilePath(item->GetLoadPrg()));
    dialog.SetLock(item->GetLock());
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    // A new name has moved the key and the folder already (the dialog's mover).
    item->SetName(dialog.GetName());
    // Unlike OnNewItem, ComposeCommand gets no fourth argument here.
    item->SetCommand(commandtext::ComposeCommand(dialog.GetCommand(), dialog.GetCancelPrevious(), dialog.GetEnterAfter()));
    item->SetImage(dialog.GetIconFile(CCommandItemDlg::kTheIcon));
    item->SetLoadPrg(dialog.GetProgramFile());
    item->SetLock(dialog.GetLock());
    // The folder is recomputed from the possibly new name.
    item->SetFolder(GetFolder() + item->GetName() + u'/');
    button->ShowItem();
    // The order written is the present captions, which show the new name since ShowItem.
    WriteItems({item}, ButtonOrder());
}

void CSoftTabletWnd::OnCopy()
{
    const TabletItem* item = SelectedItem();
    if (!item)
        return;
    // The clip receives the item's name, its key below K and its folder.
    CopyNodeToClip(kClipTabletItem, item->GetName(), m_regKey + item->GetName() + u'\\', item->GetFolder());
}

void CSoftTabletWnd::OnPaste()
{
    // The order key's name is never an item's.
    if (!m_folderNode)
        return;
    // PasteNodeStorage gets every name it must not take, and it returns the pasted item's name; an
    // empty name means nothing was pasted.
    const QString name = PasteNodeStorage(kClipTabletItem, ItemNames() << QLatin1String(kItemOrderKeyName),
                                          *m_folderNode, m_regKey, GetFolder());
    if (name.isEmpty())
        return;
    // The new item is read back from the store and its button is appended at the end of the grid.
    AddItem(ReadItem(name));
    LayoutScroller();
}

void CSoftTabletWnd::OnButtonCols()
{
    CButtonColumnsDlg dialog;
    // The dialog starts from the present column count.
    dialog.SetColumns(Columns());
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    SetColumns(dialog.GetColumns());
}
