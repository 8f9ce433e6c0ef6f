/*
 * Builds a one-column tree of the folders under a root path and turns mouse clicks and menu
 * commands into folder operations on the disk. FillTree reads the whole tree at once through the
 * recursive AddSubfolders. GetItemPath rebuilds an item's disk path by walking its parents, and
 * every command finds its folder that way. A left click reaches the list pane through the two
 * callbacks given to SetListPane. A right click stores its point in m_rightClick, which TargetItem
 * and RowItemAtRightClick read when the chosen command runs later.
 */
#include "folderpanes/dirtree.h"

#include "bar/app/globals.h"
#include "bar/base/bitmapresource.h"
#include "bar/base/pathutils.h"
#include "bar/controls/listbackground.h"
#include "bar/dialogs/additemdlg.h"
#include "bar/dialogs/modifyitemdlg.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/treecopy.h"
#include "bar/texts/messagetable.h"
#include "folderpanes/shownentries.h"
#include "os/files.h"
#include "os/paths.h"
#include "ui/commandmenu.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

#include <cstdio>

namespace {

// Menu 386 in its order; 0 is a separator.
constexpr ui::MenuEntry kMenu[] = {
    {CDirTree::ID_ADD, QT_TRANSLATE_NOOP("CDirTree", "Add")},
    {CDirTree::ID_REMOVE, QT_TRANSLATE_NOOP("CDirTree", "Remove")},
    {CDirTree::ID_MODIFY, QT_TRANSLATE_NOOP("CDirTree", "Modify")},
    {0, nullptr},
    {CDirTree::ID_COPY, QT_TRANSLATE_NOOP("CDirTree", "Copy")},
    {CDirTree::ID_PASTE, QT_TRANSLATE_NOOP("CDirTree", "Paste")},
    {0, nullptr},
    {CDirTree::ID_EXPAND, QT_TRANSLATE_NOOP("CDirTree", "Expand")},
    {CDirTree::ID_CANCEL, QT_TRANSLATE_NOOP("CDirTree", "Cancel")},
};

// The images of bitmap 389: 16 pixels wide, black is transparent.
const QList<QIcon>& TreeImages()
{
    // The strip is cut once, on first use, into slices 16 pixels wide, and a partial slice at the
    // end is dropped: a strip 40 pixels wide gives two icons, at x = 0 and x = 16.
    static const QList<QIcon> images = [] {
        QList<QIcon> icons;
        const QImage strip = LoadBitmapResource(389);
        for (int x = 0; x + 16 <= strip.width(); x += 16) {
            QPixmap picture = QPixmap::fromImage(strip.copy(x, 0, 16, strip.height()));
            picture.setMask(picture.createMaskFromColor(Qt::black));
            icons << QIcon(picture);
        }
        return icons;
    }();
    return images;
}

// A folder, or a link to one, that the tree shows.
bool IsShownFolder(const QString& folder, const os::DirEntry& entry)
{
    // The folder must end in '/', because the entry name is appended to it directly; a link counts
    // only when its target resolves to a directory.
    return entry.isFolder || (entry.isLink && QFileInfo(folder + entry.name).isDir());
}

// The folder lies within the root (canonical paths; the root itself counts).
bool IsWithinRoot(const QString& folder, const QString& root)
{
    // An empty root counts as outside everything, so Add, Rename and Paste do nothing until
    // SetRootPath has given a root.
    return !root.isEmpty() && (os::canonicalPath(folder) == os::canonicalPath(root) || os::isStrictlyInside(folder, root));
}

bool ExistsOnDisk(const QString& path)
{
    // The trailing '/' is cut so that a link is looked at as itself; isSymLink keeps a link whose
    // target is gone counted as existing, even though exists() follows the link and answers false.
    const QFileInfo info(WithoutTrailing(path, u'/'));
    return info.exists() || info.isSymLink();
}

}  // namespace

CDirTree::CDirTree(QWidget* parent) : QTreeWidget(parent)
{
    // The menu of a right click opens from the keyboard too (its handler takes viewport points).
    ui::openMenuFromKeys(this, [this](const QPoint& point) { OnRButtonDown(viewport()->mapFrom(this, point)); });
    setObjectName(QStringLiteral("dirtree"));
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    // Qt's own context-menu event is turned off, because mousePressEvent already opens the menu on
    // the right press.
    setContextMenuPolicy(Qt::NoContextMenu);
    SetListBackground(this);
}

CDirTree::~CDirTree() = default;

void CDirTree::SetRootPath(const QString& root)
{
    // With the trailing '/', item names can be appended to the root directly, as GetItemPath and
    // AddSubfolders do.
    m_root = os::withTrailingSlash(root);
}

void CDirTree::SetListPane(std::function<QString()> folder, std::function<void(const QString&)> show)
{
    m_listFolder = std::move(folder);
    m_showFolder = std::move(show);
}

// ---- Filling -------------------------------------------------------------------------------------

QTreeWidgetItem* CDirTree::NewItem(QTreeWidgetItem* parent, const QString& name, int image)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, name);
    const QList<QIcon>& images = TreeImages();
    // An index past the end of the strip leaves the item without an icon, for example when the
    // bitmap gives no slices at all.
    if (image < images.size())
        item->setIcon(0, images[image]);
    return item;
}

void CDirTree::FillTree()
{
    clear();
    // The root item exists even without a root folder, so RootItem() and the menu always have an
    // item to work on.
    QTreeWidgetItem* root = NewItem(nullptr, QStringLiteral("/"), kRootImage);
    if (!m_root.isEmpty())
        AddSubfolders(m_root, root);
}

void CDirTree::AddSubfolders(const QString& folder, QTreeWidgetItem* parent)
{
    for (const os::DirEntry& entry : ShownEntries(folder, QStringLiteral("*"), os::ListAll)) {
        if (!IsShownFolder(folder, entry))
            continue;
        QTreeWidgetItem* item = NewItem(parent, entry.name, kFolderImage);
        // A linked folder may lead back up the tree: it is shown, never entered.
        if (entry.isFolder)
            AddSubfolders(folder + entry.name + u'/', item);
    }
}

QString CDirTree::GetItemPath(const QTreeWidgetItem* item) const
{
    QString relative;
    // Each name is put in front of the path built so far; the top-level item has no parent, so it
    // adds nothing. For example, item "b" under "a" under "/", with m_root "/r/", gives "/r/a/b/".
    // A null item gives m_root alone.
    for (; item && item->parent(); item = item->parent())
        relative = item->text(0) + u'/' + relative;
    return m_root + relative;
}

QStringList CDirTree::ChildNames(const QTreeWidgetItem* item) const
{
    QStringList names;
    for (int i = 0; item && i < item->childCount(); ++i)
        names << item->child(i)->text(0);
    return names;
}

// ---- Mouse ---------------------------------------------------------------------------------------

QTreeWidgetItem* CDirTree::LabelItemAt(const QPoint& point) const
{
    QTreeWidgetItem* item = itemAt(point);
    if (!item)
        return nullptr;
    const QRect row = visualItemRect(item);
    // The label ends at the icon width plus 8 pixels plus the text's advance, measured from the
    // row's left edge. With a 16-pixel icon and a name 40 pixels wide, only x from left to left+63
    // hits; a click further right on the same row hits nothing.
    const int label = iconSize().width() + 8 + fontMetrics().horizontalAdvance(item->text(0));
    return point.x() >= row.left() && point.x() < row.left() + label ? item : nullptr;
}

bool CDirTree::IsOnExpandButton(const QTreeWidgetItem* item, const QPoint& point) const
{
    if (!item)
        return false;
    const QRect row = visualItemRect(item);
    // The button is taken to be the indentation-wide strip just left of the row: with the row's
    // left edge at 40 and an indentation of 20, x from 20 to 39 counts.
    return point.x() < row.left() && point.x() >= row.left() - indentation();
}

void CDirTree::mousePressEvent(QMouseEvent* event)
{
    // No default handling: the tree neither takes the focus nor starts a drag or an edit.
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(point);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(point);
    // The event is accepted so it goes no further up to the parent widgets.
    event->accept();
}

void CDirTree::OnLButtonDown(const QPoint& point)
{
    QTreeWidgetItem* item = itemAt(point);
    if (!item)
        return;
    // Only an item with children reacts to its button area; on an item without children, a click
    // there selects the item like a click anywhere else.
    if (item->childCount() > 0 && IsOnExpandButton(item, point)) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    setCurrentItem(item);
    const QString path = GetItemPath(item);
    const QString shown = m_listFolder ? m_listFolder() : QString();
    // Paths are compared with case ignored. Without a folder callback the shown folder is empty,
    // so any click calls the show callback, if one is set.
    if (path.compare(shown, Qt::CaseInsensitive) != 0 && m_showFolder)
        m_showFolder(path);
}

void CDirTree::OnRButtonDown(const QPoint& point)
{
    if (!m_menuEnabled)
        return;
    ui::popupMenu(m_menu, CreateContextMenu(point), viewport()->mapToGlobal(point));
}

QMenu* CDirTree::CreateContextMenu(const QPoint& point)
{
    m_rightClick = point;
    // A right click beside the label leaves the earlier selection as the target of the menu.
    if (QTreeWidgetItem* item = LabelItemAt(point))
        setCurrentItem(item);
    QTreeWidgetItem* target = currentItem();
    const bool onRoot = target && target == RootItem();

    QString name;
    QString source;
    bool canPaste = ReadTreeClip(name, source);
    if (canPaste) {
        const QString destination = target ? GetItemPath(target) : m_root;
        // Paste is greyed when the clipboard folder's path starts with the target's path (case
        // ignored): a source "/r/a/b/" over the target "/r/a/" is refused here.
        canPaste = !StartsWithNoCase(source, destination);
    }

    QMenu* menu = ui::commandMenu(this, IDR_DIRTREE_MENU, "CDirTree", kMenu, [this](int id) { OnCommand(id); });
    // The root item can be neither renamed nor removed, and Copy needs some target.
    ui::enableCommand(*menu, ID_MODIFY, !onRoot);
    ui::enableCommand(*menu, ID_REMOVE, !onRoot);
    ui::enableCommand(*menu, ID_COPY, target != nullptr);
    ui::enableCommand(*menu, ID_PASTE, canPaste);
    return menu;
}

QTreeWidgetItem* CDirTree::TargetItem()
{
    // Add, Remove, Modify and Copy need a hit on the icon or label; Paste and Expand use
    // RowItemAtRightClick, which accepts the whole row.
    if (QTreeWidgetItem* item = LabelItemAt(m_rightClick)) {
        setCurrentItem(item);
        return item;
    }
    return currentItem();
}

QTreeWidgetItem* CDirTree::RowItemAtRightClick() const
{
    return itemAt(m_rightClick);
}

void CDirTree::OnCommand(int id)
{
    // Nothing may leave a command: a failure is reported where it happens.
    try {
        switch (id) {
        case ID_ADD:
            OnAdd();
            break;
        case ID_REMOVE:
            OnRemove();
            break;
        case ID_MODIFY:
            OnModify();
            break;
        case ID_COPY:
            OnCopy();
            break;
        case ID_PASTE:
            OnPaste();
            break;
        case ID_EXPAND:
            OnExpand();
            break;
        // ID_CANCEL comes here and only closes the menu.
        default:
            break;
        }
    } catch (...) {
    }
}

// ---- Commands ------------------------------------------------------------------------------------

void CDirTree::OnAdd()
{
    QTreeWidgetItem* target = TargetItem();
    if (!target)
        return;
    CAddItemDlg dialog(this);
    // The dialog is given the names already under the target.
    dialog.SetOtherNames(ChildNames(target));
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.GetName();
    // A nonzero value is the number of the message that explains why the name is refused.
    if (const int message = InvalidItemNameMessage(name)) {
        ui::MessageBox(this, g_messageTable.Get(message));
        return;
    }
    const QString folder = GetItemPath(target);
    // When mkdir fails (for example, the folder already exists), the tree stays as it was and no
    // message is shown.
    if (!IsWithinRoot(folder, m_root) || !QDir().mkdir(folder + name))
        return;
    // The item is added directly, without reading the disk again, so the expanded branches stay as
    // they are.
    NewItem(target, name, kFolderImage);
    viewport()->update();
}

void CDirTree::OnRemove()
{
    QTreeWidgetItem* target = TargetItem();
    if (!target || target == RootItem())
        return;
    // Message 207 is filled in with the folder's name; any answer but Yes leaves everything as it
    // was.
    if (ui::MessageBox(this, g_messageTable.Format(207, target->text(0)), QString(), ui::MB_YESNO | ui::MB_ICONWARNING)
        != ui::IDYES)
        return;
    // A link goes as a link; a folder with everything in it, and only inside the root.
    const QString path = WithoutTrailing(GetItemPath(target), u'/');
    os::deleteTree(path, m_root);
    // The item goes, and the signal is sent, only when the path is really gone; after a partial
    // delete the item stays in the tree.
    if (!ExistsOnDisk(path)) {
        delete target;
        emit folderMoved(path + u'/', QString());
    }
}

void CDirTree::OnModify()
{
    QTreeWidgetItem* target = TargetItem();
    if (!target || target == RootItem())
        return;
    const QString oldName = target->text(0);
    QStringList siblings;
    for (const QString& name : ChildNames(target->parent()))
        if (!name.isEmpty())
            siblings << name;
    // The old name is taken out of the list, so the dialog does not refuse the name the folder
    // already has.
    siblings.removeOne(oldName);
    CModifyItemDlg dialog(this);
    dialog.SetName(oldName);
    dialog.SetOtherNames(siblings);
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    const QString newName = dialog.GetName();
    // A change of case alone is dropped: "Docs" to "docs" returns without renaming.
    if (newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return;
    if (const int message = InvalidItemNameMessage(newName)) {
        ui::MessageBox(this, g_messageTable.Get(message));
        return;
    }
    // Both names lie in one folder of the tree; the old one may be a link, renamed as a link.
    const QString parentPath = GetItemPath(target->parent());
    const QString oldPath = parentPath + oldName;
    const QString newPath = parentPath + newName;
    if (!IsWithinRoot(parentPath, m_root))
        return;
    // A folder of the new name that the tree does not show yet keeps its content.
    if (ExistsOnDisk(newPath)) {
        ui::MessageBox(this, g_messageTable.Get(28));
        return;
    }
    // A rename moves a link as a link; a folder that cannot be renamed is copied whole, then
    // deleted. When neither works the old folder stays as it was.
    bool moved = std::rename(QFile::encodeName(oldPath).constData(), QFile::encodeName(newPath).constData()) == 0;
    if (!moved && !QFileInfo(oldPath).isSymLink()) {
        moved = CopyFolderContents(oldPath, newPath, TreeCopy::Exact);
        // After a successful copy the old folder is deleted; after a failed one, the partial copy
        // at the new path is deleted instead.
        if (moved)
            os::deleteTree(oldPath, m_root);
        else
            os::deleteTree(newPath, m_root);
    }
    if (!moved) {
        ui::MessageBox(this, g_messageTable.Format(MSG_RENAME_FAILED, oldPath, newPath));
        return;
    }
    // The item's children keep their names, and their paths follow, because GetItemPath reads the
    // names again each time.
    target->setText(0, newName);
    emit folderMoved(oldPath + u'/', newPath + u'/');
}

void CDirTree::OnCopy()
{
    QTreeWidgetItem* target = TargetItem();
    if (!target)
        return;
    // The record carries the tag, the folder's name, an empty field and the folder's full path,
    // which ReadTreeClip reads back as the source.
    CopyNodeToClip(kClipTreeFolder, target->text(0), QString(), GetItemPath(target));
}

bool CDirTree::ReadTreeClip(QString& name, QString& source) const
{
    ClipRecord record;
    QString tag;
    if (!ReadClipRecord(record) || !ClipFieldText(record.tag, tag)
        || tag.compare(QLatin1String(kClipTreeFolder), Qt::CaseInsensitive) != 0)
        return false;
    // The record comes from outside: its name becomes a folder here, its folder is read.
    if (!ClipFieldText(record.name, name) || !ClipFieldText(record.folder, source))
        return false;
    // The name is trimmed before it is checked, so " Docs " is checked and pasted as "Docs".
    name = name.trimmed();
    return IsValidItemName(name) && IsRealFolder(source);
}

void CDirTree::OnPaste()
{
    QString recordName;
    QString source;
    if (!ReadTreeClip(recordName, source))
        return;
    // Paste goes into the row under the right click, not into the selection; a click on empty
    // space pastes into the root.
    QTreeWidgetItem* target = RowItemAtRightClick();
    if (!target)
        target = RootItem();
    if (!target)
        return;
    const QString folder = GetItemPath(target);
    const QStringList taken = ChildNames(target);
    QString name = recordName;
    // A name taken in the tree or on the disk becomes "Copy <name><n>", counting up from 1: "Docs"
    // gives "Copy Docs1", then "Copy Docs2", until one is free.
    for (int n = 1; StringArrayContains(name, taken) || ExistsOnDisk(folder + name); ++n)
        name = QStringLiteral("Copy %1%2").arg(recordName).arg(n);
    const QString destination = folder + name + u'/';
    // Never into the copied folder itself, and never out of the root.
    if (StartsWithNoCase(source, destination) || !IsWithinRoot(folder, m_root))
        return;
    // The copy's result is not checked; FillTree then reads everything again, which collapses the
    // tree and clears the selection.
    CopyFolderContents(source, destination, TreeCopy::Forgiving);
    FillTree();
}

void CDirTree::OnExpand()
{
    // Only that one item opens; the branches below it keep their state.
    if (QTreeWidgetItem* item = RowItemAtRightClick())
        item->setExpanded(true);
}
