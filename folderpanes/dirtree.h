#pragma once
// The directory tree of the two-pane folders (the Block Tree's, the Document Tree's and the Word
// Bank's category tree): the root item "/" stands for the root folder, one item for each folder
// below it, read from the disk at once, however deep; files are not shown. A linked folder is
// shown but never entered. A left click on a folder points the list pane at it (only when the
// list shows another folder); a click on an expand button only opens or closes the branch.
//
// The context menu (386) adds, removes, renames, copies and pastes folders on the disk. Every
// change stays strictly inside the tree's own root, wherever that lies: names pass the node-name
// rule, a link is renamed or unlinked but never followed, a rename never lands on a folder that
// exists, and Paste never copies a folder into itself. Copy and Paste go through the clip record
// with the tag "VTL_TLDIRTREE", so folders travel between Block Trees, Document Trees and Word
// Banks.
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <functional>

class QMenu;

class CDirTree : public QTreeWidget {
    Q_OBJECT
public:
    // Menu 386 and its commands.
    enum : int {
        IDR_DIRTREE_MENU = 386,
        ID_ADD = 32853,
        ID_REMOVE = 32854,
        ID_MODIFY = 32855,
        ID_COPY = 32887,
        ID_PASTE = 32888,
        ID_EXPAND = 32890,
        ID_CANCEL = 32891,
    };
    // Images of bitmap 389.
    enum : int { kRootImage = 0, kFolderImage = 1 };

    explicit CDirTree(QWidget* parent = nullptr);
    ~CDirTree() override;

    // The folder the root item stands for, with a trailing '/'. The tree is not refilled.
    void SetRootPath(const QString& root);
    QString GetRootPath() const { return m_root; }
    // The list pane the tree points: the folder it shows, and pointing it at another folder.
    void SetListPane(std::function<QString()> folder, std::function<void(const QString&)> show);
    // Without the menu the tree only chooses folders (the Combine dialog's tree).
    void SetMenuEnabled(bool enabled) { m_menuEnabled = enabled; }

    // Empties the tree and reads it again from the disk: all collapsed, nothing selected.
    void FillTree();
    // The folder of an item: the root folder, then the names from the top level down, each with
    // a trailing '/'. The root item answers the root folder.
    QString GetItemPath(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* RootItem() const { return topLevelItem(0); }

    // ---- Mouse and menu ----------------------------------------------------------------------
    // The item whose icon or label lies under the point (viewport coordinates), else null.
    QTreeWidgetItem* LabelItemAt(const QPoint& point) const;
    // True when the point lies on the item's expand button.
    bool IsOnExpandButton(const QTreeWidgetItem* item, const QPoint& point) const;
    // Menu 386 as the right button shows it for the point: the item under it selected, the
    // commands greyed as they apply.
    QMenu* CreateContextMenu(const QPoint& point);
    QPoint LastRightClick() const { return m_rightClick; }
    // Runs a command of menu 386 on its target (the item under the last right click, else the
    // selected item).
    void OnCommand(int id);

    void OnAdd();
    void OnRemove();
    void OnModify();
    void OnCopy();
    void OnPaste();
    void OnExpand();

signals:
    // A folder of the tree was renamed (`to` its new path) or removed (`to` empty); both paths
    // with a trailing '/'. A list showing it or a folder inside it can follow.
    void folderMoved(const QString& from, const QString& to);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void AddSubfolders(const QString& folder, QTreeWidgetItem* parent);
    QTreeWidgetItem* NewItem(QTreeWidgetItem* parent, const QString& name, int image);
    void OnLButtonDown(const QPoint& point);
    void OnRButtonDown(const QPoint& point);
    // The target of a command: the item whose icon or label lies under the last right click
    // (then selected), else the selected item; null when none.
    QTreeWidgetItem* TargetItem();
    // The item under the last right click in any part of its row.
    QTreeWidgetItem* RowItemAtRightClick() const;
    // The source folder of a valid tree-folder clip record and its name; false when the record
    // is of another kind, its name fails the node-name rule, or its folder is missing or a link.
    bool ReadTreeClip(QString& name, QString& source) const;
    QStringList ChildNames(const QTreeWidgetItem* item) const;

    QString m_root;
    QPoint m_rightClick;
    bool m_menuEnabled = true;
    std::function<QString()> m_listFolder;
    std::function<void(const QString&)> m_showFolder;
    QPointer<QMenu> m_menu;
};
