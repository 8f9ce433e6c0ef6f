#pragma once
// The content of a Command Tree folder (TYPE 5): command items arranged as a tree, each node run
// with one click on its row; a click on the expand button of a node with children opens or
// closes it. The context menu (menu 222) makes, removes, changes, copies and pastes nodes.
//
// A node's key lies below its parent's container key (the tree's key, the folder's key +
// "Container\", for a top-level node; the parent's key + "Container\" otherwise) and holds
// COMMAND, IMG, LOADPRG and LOCK (treecommanditem.h); its folder lies in its parent's folder and
// holds its icon, program, data files and the folders of its children. There is no stored order:
// a level loads in the registry's order of its keys. The menu commands are in
// commandtreectrl_commands.cpp.
#include "bar/nodes/foldercontent.h"
#include "commandfolders/items/treecommanditem.h"

#include "ui/imagelist.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <vector>

class CCommandItemDlg;
class CFolderNode;
class NodeKeyChange;
class QMenu;

class CCommandTreeCtrl : public QTreeWidget, public IFolderContent {
    Q_OBJECT
public:
    // Menu 222 and its commands.
    enum : int {
        IDR_COMMANDTREE_MENU = 222,
        ID_NEW_ITEM = 32783,
        ID_REMOVE_ITEM = 32789,
        ID_MODIFY = 32849,
        ID_COPY = 32885,
        ID_PASTE = 32886,
        ID_CANCEL = 32838,
    };

    // `childKey`: the folder's key + "Container\", under which the top-level nodes lie.
    CCommandTreeCtrl(int32_t index, const QString& childKey, QWidget* owner);
    ~CCommandTreeCtrl() override;

    // The content of a Command Tree folder, made from the folder's settings, with its nodes.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);
    // What the folder node asks of its content (foldercontent.h).
    QWidget* Window() override { return this; }
    void SaveItems() override;
    void UpdatePaths(CFolderNode& folder) override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    void SetLargeIconSize(int32_t width, int32_t height);
    QSize LargeIconSize() const { return {m_largeX, m_largeY}; }
    // The function folder's own folder; the top-level nodes' folders lie in it.
    void SetFolder(const QString& folder) { m_folder = folder; }
    QString GetFolder() const;
    void SetRegKey(const QString& key) { m_regKey = key; }
    QString GetRegKey() const { return m_regKey; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // The window set-up: colours, image lists, the nodes.
    void OnCreate();

    // ---- Nodes --------------------------------------------------------------------------------
    // Adds the nodes stored below the container key C under `parent`, with their children; F is
    // the folder their folders lie in.
    void LoadTree(const QString& folder, const QString& containerKey, QTreeWidgetItem* parent);
    // Writes `node`, its following siblings and all their children below the container key, in
    // one change through the folder's door (nodestorage.h): nothing is written when the store does
    // not hold the folder as this host read it. False, said, when nothing was written.
    bool StoreTree(const QString& containerKey, QTreeWidgetItem* node);
    // StoreTree's writes inside the change; false at the first key or value not written.
    bool WriteTree(NodeKeyChange& change, const QString& containerKey, QTreeWidgetItem* node);
    // Every node's key and folder again from the tree's key and folder.
    void UpdateItemPaths();

    TreeCommandItem* Record(const QTreeWidgetItem* node) const;
    // The node whose row lies under a point of the tree (viewport coordinates); null for none.
    QTreeWidgetItem* NodeAt(const QPoint& point) const;
    // Whether the point lies on the node's expand button.
    bool IsOnExpandButton(const QTreeWidgetItem* node, const QPoint& point) const;
    // The node's image index (0 for a node without an icon of its own).
    int ImageIndex(const QTreeWidgetItem* node) const;
    const ui::ImageList& Images() const { return m_images; }
    // The texts of the nodes of a level: the children of `parent`, or the top-level nodes.
    QStringList ChildNames(const QTreeWidgetItem* parent) const;

    // ---- Running ------------------------------------------------------------------------------
    // A press on the row runs the node; one on the expand button of a node with children opens
    // or closes it.
    void OnLButtonDown(const QPoint& point);
    void RunNode(QTreeWidgetItem* node);

    // ---- Menu commands (commandtreectrl_commands.cpp) ------------------------------------------
    QMenu* CreateContextMenu(const QPoint& point);
    void OnRButtonDown(const QPoint& point);
    void OnCommand(int id);
    QPoint LastRightClick() const { return m_lastRClick; }
    void SetLastRightClick(const QPoint& point) { m_lastRClick = point; }
    void OnNewItem();
    void OnRemoveItem();
    void OnModify();
    void OnCopy();
    void OnPaste();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The node's parent level: its container key and its folder.
    QString ContainerKeyOf(const QTreeWidgetItem* parent) const;
    QString FolderOf(const QTreeWidgetItem* parent) const;
    // Adds the record's icon and a node for it under `parent`, after its last child.
    QTreeWidgetItem* InsertNode(TreeCommandItem* record, QTreeWidgetItem* parent);
    // The record read from its key.
    std::unique_ptr<TreeCommandItem> ReadRecord(const QString& name, const QString& containerKey,
                                                const QString& folder) const;
    void SetNodeImage(QTreeWidgetItem* node, int index);
    // Every node again from the image list (after an image was replaced).
    void RefreshImages();
    void UpdateLevelPaths(QTreeWidgetItem* parent, const QString& containerKey, const QString& folder);
    void PrepareDialog(CCommandItemDlg& dialog, const QTreeWidgetItem* parent, const QString& ownName) const;
    // Moves a node's key to its parent's container key followed by the new name, with everything
    // below it, the copy checked before the old key goes (MoveNodeKey).
    bool RenameNodeKey(const QString& newName, const QString& nodeKey) const;
    void DeleteRecords(QTreeWidgetItem* node);
    QTreeWidgetItem* Level(QTreeWidgetItem* parent) const { return parent ? parent : invisibleRootItem(); }

    int32_t m_index = 0;
    QString m_regKey;
    QWidget* m_owner = nullptr;
    CFolderNode* m_folderNode = nullptr;
    int32_t m_largeX = 32;
    int32_t m_largeY = 32;
    QString m_folder;
    bool m_modified = false;

    std::vector<std::unique_ptr<TreeCommandItem>> m_records;
    ui::ImageList m_images;
    // Set as the tree's state images; stays empty.
    ui::ImageList m_stateImages;
    QPoint m_lastRClick;
};
