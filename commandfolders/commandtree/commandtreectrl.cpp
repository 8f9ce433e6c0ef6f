/*
 * Builds the Command Tree from registry keys, stores it back, rebuilds its paths after a rename
 * and runs nodes on a click. Create sets the folder node, the icon size and the folder before
 * OnCreate, because OnCreate sizes the image list from the icon size and loads the nodes from
 * GetFolder(). Each QTreeWidgetItem keeps a raw pointer to its TreeCommandItem, which m_records
 * owns, together with its index in m_images; this is why nodes must go before records. Every write
 * goes through StoreTree, which holds a NodeKeyChange on the folder node and commits whatever
 * WriteTree returns.
 */
#include "commandfolders/commandtree/commandtreectrl.h"

#include "bar/base/loadbmpfile.h"
#include "bar/base/registrykey.h"
#include "bar/controls/listbackground.h"
#include "bar/drawing/runners.h"
#include "bar/nodes/barnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/nodestorage.h"
#include "commandfolders/items/itemnames.h"
#include "commandfolders/items/itemstorage.h"
#include "ui/commandmenu.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace {

// The data roles on column 0 of each node: the record pointer (owned by m_records) and the node's
// index in m_images.
constexpr int kRecordRole = Qt::UserRole + 1;
constexpr int kTreeImageRole = Qt::UserRole + 2;

}  // namespace

CCommandTreeCtrl::CCommandTreeCtrl(int32_t index, const QString& childKey, QWidget* owner)
    : QTreeWidget(owner), m_index(index), m_regKey(childKey), m_owner(owner)
{
    // The menu of a right click opens from the keyboard too (its handler takes viewport points).
    ui::openMenuFromKeys(this, [this](const QPoint& point) {
        try {
            OnRButtonDown(viewport()->mapFrom(this, point));
        } catch (...) {
        }
    });
    // The object name comes from the index, so index 3 gives "folder6003".
    setObjectName(QStringLiteral("folder%1").arg(6000 + index));
    SetListBackground(this);
    setHeaderHidden(true);
    setColumnCount(1);
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
}

CCommandTreeCtrl::~CCommandTreeCtrl()
{
    // The nodes point at the records: they go first.
    clear();
}

// ---- The folder node's content ---------------------------------------------------------------

IFolderContent* CCommandTreeCtrl::Create(CFolderNode& folder, QWidget* owner)
{
    auto* tree = new CCommandTreeCtrl(folder.GetIndex(), folder.GetChildKey(), owner);
    tree->SetFolderNode(&folder);
    tree->SetLargeIconSize(folder.GetLimgX(), folder.GetLimgY());
    tree->SetFolder(folder.GetFolder());
    // Runs last because it reads the icon size and the folder set just above.
    tree->OnCreate();
    return tree;
}

void CCommandTreeCtrl::UpdatePaths(CFolderNode& folder)
{
    SetRegKey(folder.GetChildKey());
    UpdateItemPaths();
}

QString CCommandTreeCtrl::GetFolder() const
{
    // With a folder node, that node's current folder wins over m_folder, so a renamed folder is
    // seen without another SetFolder.
    return m_folderNode ? m_folderNode->GetFolder() : m_folder;
}

void CCommandTreeCtrl::SetLargeIconSize(int32_t width, int32_t height)
{
    m_largeX = width;
    m_largeY = height;
    setIconSize(QSize(width, height));
}

void CCommandTreeCtrl::OnCreate()
{
    SetListBackground(this);
    // The image list is made once from the current large icon size; a later SetLargeIconSize only
    // changes the view's icon size.
    m_images.Create(m_largeX, m_largeY, ui::ILC_COLOR24 | ui::ILC_MASK, 4);
    m_stateImages.Create(32, 32, ui::ILC_COLOR24 | ui::ILC_MASK, 4);
    LoadTree(GetFolder(), m_regKey, nullptr);
}

// ---- Nodes ------------------------------------------------------------------------------------

TreeCommandItem* CCommandTreeCtrl::Record(const QTreeWidgetItem* node) const
{
    // The pointer is kept as a void* in the item's data, and a node without that data gives null.
    return node ? static_cast<TreeCommandItem*>(node->data(0, kRecordRole).value<void*>()) : nullptr;
}

int CCommandTreeCtrl::ImageIndex(const QTreeWidgetItem* node) const
{
    // A null node gives -1, and a node without the role gives 0, the shared first icon.
    return node ? node->data(0, kTreeImageRole).toInt() : -1;
}

QStringList CCommandTreeCtrl::ChildNames(const QTreeWidgetItem* parent) const
{
    const QTreeWidgetItem* level = parent ? parent : invisibleRootItem();
    QStringList names;
    for (int i = 0; i < level->childCount(); ++i)
        names << level->child(i)->text(0);
    return names;
}

QString CCommandTreeCtrl::ContainerKeyOf(const QTreeWidgetItem* parent) const
{
    const TreeCommandItem* record = Record(parent);
    // A null parent or a node without a record falls back to the tree's own key, the top level.
    return record ? record->GetChildKey() : m_regKey;
}

QString CCommandTreeCtrl::FolderOf(const QTreeWidgetItem* parent) const
{
    const TreeCommandItem* record = Record(parent);
    return record ? record->GetFolder() : GetFolder();
}

void CCommandTreeCtrl::SetNodeImage(QTreeWidgetItem* node, int index)
{
    node->setData(0, kTreeImageRole, index);
    node->setIcon(0, QIcon(m_images.Pixmap(index)));
}

void CCommandTreeCtrl::RefreshImages()
{
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        SetNodeImage(*it, ImageIndex(*it));
}

QTreeWidgetItem* CCommandTreeCtrl::InsertNode(TreeCommandItem* record, QTreeWidgetItem* parent)
{
    // A node without an icon of its own shows the first icon of the list.
    int index = 0;
    QPixmap bitmap;
    // An icon that fails to load, or an Add that gives a negative index, leaves the node on index
    // 0.
    if (!record->GetImg().isEmpty() && LoadBmpFile(record->FilePath(record->GetImg()), bitmap)) {
        const int added = m_images.Add(bitmap);
        if (added >= 0)
            index = added;
    }
    auto* node = new QTreeWidgetItem(QStringList{record->GetName()});
    node->setData(0, kRecordRole, QVariant::fromValue(static_cast<void*>(record)));
    Level(parent)->addChild(node);
    SetNodeImage(node, index);
    // The first icon of the list is every icon-less node's too.
    if (index == 0)
        RefreshImages();
    return node;
}

std::unique_ptr<TreeCommandItem> CCommandTreeCtrl::ReadRecord(const QString& name, const QString& containerKey,
                                                              const QString& folder) const
{
    auto record = std::make_unique<TreeCommandItem>(name);
    // With container "K\Container\", name "A" and folder "F/", the key is "K\Container\A\" and the
    // folder "F/A/"; a key that cannot be opened leaves the record with only these three.
    record->SetRegKey(containerKey + name + u'\\');
    record->SetFolder(folder + name + u'/');
    CRegistryKey key;
    if (key.Open(os::HKEY_LOCAL_MACHINE, record->GetRegKey()))
        record->ReadValues(key);
    return record;
}

void CCommandTreeCtrl::LoadTree(const QString& folder, const QString& containerKey, QTreeWidgetItem* parent)
{
    CRegistryKey key;
    // A missing container key just means an empty level, with no report.
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, containerKey) || !key.Open(os::HKEY_LOCAL_MACHINE, containerKey))
        return;
    QStringList subKeys;
    CBarNode::ReadSubKeyNames(key, subKeys);
    key.Close();
    // Each record goes into m_records before its node is made; the vector holds unique_ptrs, so
    // the pointers stay valid when it grows. Each node's children then load from its own child key
    // and folder, depth-first.
    for (const QString& name : LoadableItemNames(subKeys, false)) {
        m_records.push_back(ReadRecord(name, containerKey, folder));
        TreeCommandItem* record = m_records.back().get();
        QTreeWidgetItem* node = InsertNode(record, parent);
        LoadTree(record->GetFolder(), record->GetChildKey(), node);
    }
}

bool CCommandTreeCtrl::WriteTree(NodeKeyChange& change, const QString& containerKey, QTreeWidgetItem* node)
{
    if (!node)
        return true;
    // The loop starts at `node` and runs to the end of its level, so topLevelItem(0) covers every
    // top-level node, and each sibling's children are reached through its child(0).
    QTreeWidgetItem* level = node->parent() ? node->parent() : invisibleRootItem();
    for (int i = level->indexOfChild(node); i >= 0 && i < level->childCount(); ++i) {
        QTreeWidgetItem* sibling = level->child(i);
        const QString keyPath = containerKey + sibling->text(0) + u'\\';
        const TreeCommandItem* record = Record(sibling);
        // Keys come from the node texts, not from the stored keys: sibling "A" under "K\" writes
        // "K\A\", its children go below "K\A\Container\"; the first failed write stops everything.
        if ((record && !record->WriteKey(change, keyPath))
            || (sibling->childCount() > 0 && !WriteTree(change, keyPath + QStringLiteral("Container\\"), sibling->child(0))))
            return false;
    }
    return true;
}

bool CCommandTreeCtrl::StoreTree(const QString& containerKey, QTreeWidgetItem* node)
{
    if (!m_folderNode)
        return false;
    NodeKeyChange change(*m_folderNode);
    // If the folder is not held, nothing is written and false comes back; otherwise Commit gets
    // WriteTree's result.
    return change.Held() && change.Commit(WriteTree(change, containerKey, node));
}

void CCommandTreeCtrl::SaveItems()
{
    // An empty tree passes null, which WriteTree takes as success; the flag is cleared only when
    // the commit succeeds.
    if (StoreTree(m_regKey, topLevelItem(0)))
        m_modified = false;
}

void CCommandTreeCtrl::UpdateLevelPaths(QTreeWidgetItem* parent, const QString& containerKey, const QString& folder)
{
    // Each record's key and folder are rebuilt before the walk goes down, so its children are
    // built from the parent's new paths.
    QTreeWidgetItem* level = Level(parent);
    for (int i = 0; i < level->childCount(); ++i) {
        QTreeWidgetItem* node = level->child(i);
        TreeCommandItem* record = Record(node);
        if (!record)
            continue;
        record->SetRegKey(containerKey + record->GetName() + u'\\');
        record->SetFolder(folder + record->GetName() + u'/');
        UpdateLevelPaths(node, record->GetChildKey(), record->GetFolder());
    }
}

void CCommandTreeCtrl::UpdateItemPaths()
{
    UpdateLevelPaths(nullptr, m_regKey, GetFolder());
}

// ---- Running ----------------------------------------------------------------------------------

QTreeWidgetItem* CCommandTreeCtrl::NodeAt(const QPoint& point) const
{
    // Any part of the row counts, its indentation included.
    return itemAt(QPoint(0, point.y()));
}

bool CCommandTreeCtrl::IsOnExpandButton(const QTreeWidgetItem* node, const QPoint& point) const
{
    // Only a node with children has an expand button.
    if (!node || node->childCount() == 0)
        return false;
    const QRect label = visualItemRect(node);
    // The button is taken as the indentation-wide strip left of the row's rectangle: with left 40
    // and indentation 20, x from 20 to 39 hits it.
    return point.x() < label.left() && point.x() >= label.left() - indentation();
}

void CCommandTreeCtrl::RunNode(QTreeWidgetItem* node)
{
    const TreeCommandItem* record = Record(node);
    if (!record)
        return;
    // The group folder comes from the folder node, and the working folder is the node's own
    // folder.
    RunItemCommand(record->ProgramPath(), GroupFolderOf(m_folderNode), record->GetFolder(), record->GetCommand());
}

void CCommandTreeCtrl::OnLButtonDown(const QPoint& point)
{
    QTreeWidgetItem* node = NodeAt(point);
    if (!node)
        return;
    if (IsOnExpandButton(node, point)) {
        node->setExpanded(!node->isExpanded());
        return;
    }
    // The node becomes current before it runs, so the selection shows what ran.
    setCurrentItem(node);
    RunNode(node);
}

void CCommandTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Nothing may leave an event handler: a failure is reported where it happens.
    try {
        if (event->button() == Qt::LeftButton)
            OnLButtonDown(point);
        else if (event->button() == Qt::RightButton)
            OnRButtonDown(point);
        else
            QTreeWidget::mousePressEvent(event);
    } catch (...) {
    }
}

void CCommandTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press of the double click's first click ran the node; the second one turns it (on the
    // expand button it acts as another click there). The base class would send it back as a
    // press, which runs the node again.
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Any part of the row toggles, not only the button.
    if (QTreeWidgetItem* node = NodeAt(event->position().toPoint()))
        node->setExpanded(!node->isExpanded());
}
