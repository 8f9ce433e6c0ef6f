// The context menu of the Command Tree and its node commands. Each acts on the node under the
// last right click, wherever in its row that lies; New and Paste take it as the parent, or the
// top level when there is none.
#include "commandfolders/commandtree/commandtreectrl.h"

#include "bar/app/globals.h"
#include "bar/base/loadbmpfile.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/nodestorage.h"
#include "commandfolders/itemdialogs/modifytreeitemdlg.h"
#include "commandfolders/itemdialogs/newtreeitemdlg.h"
#include "commandfolders/items/commandtext.h"
#include "commandfolders/items/itemstorage.h"

#include "ui/commandmenu.h"
#include "ui/execdialog.h"

#include <QAction>
#include <QMenu>

namespace {

// The entries appear in this order, and their texts are marked for translation in the same
// "CCommandTreeCtrl" context that commandMenu gets.
constexpr ui::MenuEntry kTreeMenu[] = {
    {CCommandTreeCtrl::ID_NEW_ITEM, QT_TRANSLATE_NOOP("CCommandTreeCtrl", "New Tree Item")},
    {CCommandTreeCtrl::ID_REMOVE_ITEM, QT_TRANSLATE_NOOP("CCommandTreeCtrl", "Remove Item")},
    {CCommandTreeCtrl::ID_MODIFY, QT_TRANSLATE_NOOP("CCommandTreeCtrl", "Modify")},
    {0, nullptr},
    {CCommandTreeCtrl::ID_COPY, QT_TRANSLATE_NOOP("CCommandTreeCtrl", "Copy")},
    {CCommandTreeCtrl::ID_PASTE, QT_TRANSLATE_NOOP("CCommandTreeCtrl", "Paste")},
    {0, nullptr},
    {CCommandTreeCtrl::ID_CANCEL, QT_TRANSLATE_NOOP("CCommandTreeCtrl", "Cancel")},
};

}  // namespace

QMenu* CCommandTreeCtrl::CreateContextMenu(const QPoint& point)
{
    // Kept because the commands run after the menu closes and find their node again from this
    // point.
    m_lastRClick = point;
    QTreeWidgetItem* node = NodeAt(point);
    // Only a click on the icon or the label selects.
    if (node && point.x() >= visualItemRect(node).left())
        setCurrentItem(node);
    QMenu* menu = ui::commandMenu(this, IDR_COMMANDTREE_MENU, "CCommandTreeCtrl", kTreeMenu, [this](int id) { OnCommand(id); });
    // Never into the copied node itself, nor below it.
    ClipNode clip;
    const bool canPaste = ReadNodeClip(kClipCommandTreeItem, clip)
                          && !StartsWithNoCase(clip.key, Record(node) ? Record(node)->GetRegKey() : m_regKey);
    ui::enableCommand(*menu, ID_PASTE, canPaste);
    // Copy needs a node with a record that is not locked; an empty row or the background leaves it
    // disabled.
    ui::enableCommand(*menu, ID_COPY, Record(node) && !Record(node)->GetLock());
    return menu;
}

void CCommandTreeCtrl::OnRButtonDown(const QPoint& point)
{
    // The click point is in viewport coordinates and is mapped to the screen for the popup.
    ui::popupMenu(CreateContextMenu(point), viewport()->mapToGlobal(point));
}

void CCommandTreeCtrl::OnCommand(int id)
{
    // Nothing may leave a command: a failure is reported where it happens.
    try {
        // ID_CANCEL and unknown ids fall to the default and do nothing.
        switch (id) {
        case ID_NEW_ITEM: OnNewItem(); break;
        case ID_REMOVE_ITEM: OnRemoveItem(); break;
        case ID_MODIFY: OnModify(); break;
        case ID_COPY: OnCopy(); break;
        case ID_PASTE: OnPaste(); break;
        default: break;
        }
    } catch (...) {
    }
}

void CCommandTreeCtrl::PrepareDialog(CCommandItemDlg& dialog, const QTreeWidgetItem* parent,
                                     const QString& ownName) const
{
    // The dialog gets the level's key and folder and a renamer bound to that key; without a folder
    // node it gets no place and no renamer.
    const QString containerKey = ContainerKeyOf(parent);
    if (m_folderNode)
        dialog.SetItemPlace(*m_folderNode, containerKey, FolderOf(parent),
                            [this, containerKey](const QString& newName, const QString& oldName) {
                                return RenameNodeKey(newName, containerKey + oldName + u'\\');
                            });
    dialog.SetIconSize(CCommandItemDlg::kTheIcon, LargeIconSize());
    QStringList others = ChildNames(parent);
    // Its own name is dropped so that keeping it is not taken as a clash; a new node passes an
    // empty name.
    others.removeAll(ownName);
    dialog.SetOtherNames(others);
}

bool CCommandTreeCtrl::RenameNodeKey(const QString& newName, const QString& nodeKey) const
{
    QString key = nodeKey;
    // Trailing backslashes are dropped so that lastIndexOf finds the separator before the node's
    // own name: "K\Container\A\" gives the container "K\Container\", and the target for "B" is
    // "K\Container\B\".
    while (key.endsWith(u'\\'))
        key.chop(1);
    const QString containerKey = key.left(key.lastIndexOf(u'\\') + 1);
    return MoveNodeKey(nodeKey, containerKey + newName + u'\\');
}

void CCommandTreeCtrl::OnNewItem()
{
    QTreeWidgetItem* parent = NodeAt(m_lastRClick);
    CNewTreeItemDlg dialog;
    PrepareDialog(dialog, parent, QString());
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    const QString key = ContainerKeyOf(parent);
    auto record = std::make_unique<TreeCommandItem>(dialog.GetName());
    record->SetCommand(
        commandtext::ComposeCommand(dialog.GetCommand(), dialog.GetCancelPrevious(), dialog.GetEnterAfter(), true));
    record->SetImg(dialog.GetIconFile(CCommandItemDlg::kTheIcon));
    record->SetLoadPrg(dialog.GetProgramFile());
    record->SetFolder(FolderOf(parent) + dialog.GetName() + u'/');
    record->SetLock(dialog.GetLock());
    record->SetRegKey(key + dialog.GetName() + u'\\');
    // The tree shows what the store took.
    if (!m_folderNode)
        return;
    // The node joins the tree only after the commit; if it fails, the record is dropped and the
    // tree stays as it was.
    NodeKeyChange change(*m_folderNode);
    if (!change.Held() || !change.Commit(record->WriteKey(change, record->GetRegKey())))
        return;
    m_records.push_back(std::move(record));
    InsertNode(m_records.back().get(), parent);
    viewport()->update();
}

void CCommandTreeCtrl::DeleteRecords(QTreeWidgetItem* node)
{
    // Children go first, depth-first; each record is erased by pointer, and a node without a
    // record erases nothing.
    for (int i = 0; i < node->childCount(); ++i)
        DeleteRecords(node->child(i));
    const TreeCommandItem* record = Record(node);
    std::erase_if(m_records, [record](const std::unique_ptr<TreeCommandItem>& r) { return r.get() == record; });
}

void CCommandTreeCtrl::OnRemoveItem()
{
    QTreeWidgetItem* node = NodeAt(m_lastRClick);
    const TreeCommandItem* record = Record(node);
    // The stored key and folder are deleted first; if that fails, the tree is left as it was.
    if (!record || !m_folderNode
        || !DeleteItemStorage(*m_folderNode, record->GetName(), record->GetRegKey(), record->GetFolder(),
                              FolderOf(node->parent())))
        return;
    // The node goes first: it points at the records.
    QTreeWidgetItem* level = Level(node->parent());
    level->removeChild(node);
    DeleteRecords(node);
    delete node;
}

void CCommandTreeCtrl::OnModify()
{
    QTreeWidgetItem* node = NodeAt(m_lastRClick);
    TreeCommandItem* record = Record(node);
    if (!record)
        return;
    QTreeWidgetItem* parent = node->parent();
    const QString oldName = record->GetName();
    CModifyTreeItemDlg dialog;
    PrepareDialog(dialog, parent, oldName);
    dialog.SetOldName(oldName);
    dialog.SetStoredCommand(record->GetCommand());
    dialog.SetIconPath(CCommandItemDlg::kTheIcon, record->FilePath(record->GetImg()));
    dialog.SetProgramPath(record->FilePath(record->GetLoadPrg()));
    dialog.SetLock(record->GetLock());
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    // A new name has moved the key tree and the folder tree already (the dialog's mover).
    record->SetName(dialog.GetName());
    node->setText(0, record->GetName());
    record->SetCommand(commandtext::ComposeCommand(dialog.GetCommand(), dialog.GetCancelPrevious(), dialog.GetEnterAfter()));
    record->SetImg(dialog.GetIconFile(CCommandItemDlg::kTheIcon));
    record->SetLoadPrg(dialog.GetProgramFile());
    record->SetFolder(FolderOf(parent) + record->GetName() + u'/');
    record->SetLock(dialog.GetLock());
    // The node's own image takes the icon; for a node that showed the first icon, that is the
    // first icon of every icon-less node.
    QPixmap bitmap;
    if (!record->GetImg().isEmpty() && LoadBmpFile(record->FilePath(record->GetImg()), bitmap)) {
        if (!m_images.Replace(ImageIndex(node), bitmap.toImage()))
            m_images.Add(bitmap);
        RefreshImages();
    }
    // A rename changes the key of this node and of everything below it, so all paths are rebuilt
    // before StoreTree writes from this node through its later siblings.
    UpdateItemPaths();
    StoreTree(ContainerKeyOf(parent), node);
    viewport()->update();
}

void CCommandTreeCtrl::OnCopy()
{
    const TreeCommandItem* record = Record(NodeAt(m_lastRClick));
    if (!record)
        return;
    // Only the name, key and folder go to the clip; Paste reads the rest from the store.
    CopyNodeToClip(kClipCommandTreeItem, record->GetName(), record->GetRegKey(), record->GetFolder());
}

void CCommandTreeCtrl::OnPaste()
{
    QTreeWidgetItem* parent = NodeAt(m_lastRClick);
    const QString key = ContainerKeyOf(parent);
    const QString folder = FolderOf(parent);
    if (!m_folderNode)
        return;
    // The level's names are passed so the pasted name does not clash; an empty result means
    // nothing was pasted.
    const QString name = PasteNodeStorage(kClipCommandTreeItem, ChildNames(parent), *m_folderNode, key, folder);
    if (name.isEmpty())
        return;
    m_records.push_back(ReadRecord(name, key, folder));
    TreeCommandItem* record = m_records.back().get();
    QTreeWidgetItem* node = InsertNode(record, parent);
    // The pasted node's children load from the keys just written, and then every path is rebuilt
    // from the tree's key.
    LoadTree(record->GetFolder(), record->GetChildKey(), node);
    UpdateItemPaths();
}
