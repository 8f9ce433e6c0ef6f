#pragma once
// The content of a Command List folder (TYPE 4): command items shown as small icons in one column
// or as large icons in a grid, each run with one click of the left button. In small-icon view
// the rows are reordered by dragging. The context menu (menu 208) switches the view and makes,
// deletes, changes, copies and pastes items.
//
// Under the list's key K (the folder's key + "Container\") each item has its key, K + its name
// (commanditem.h) and K + "TL_ITEM_SEQUENCE\" keeps the display order (ITEMNUM, ITEM0, ...); each
// item has its folder below the function folder's. Every item command writes its change at once.
// Items and the order: commandlistctrl_items.cpp; menu commands: commandlistctrl_commands.cpp;
// dragging: commandlistctrl_drag.cpp.
#include "bar/controls/bkimglistctrl.h"
#include "bar/controls/dragimage.h"
#include "bar/nodes/foldercontent.h"
#include "commandfolders/items/commanditem.h"

#include "ui/imagelist.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>
#include <vector>

class CFolderNode;
class CCommandItemDlg;
class QMenu;

class CCommandListCtrl : public CBkImgListCtrl, public IFolderContent {
    Q_OBJECT
public:
    // Menu 208 and its commands.
    enum : int {
        IDR_COMMANDLIST_MENU = 208,
        ID_SMALL_ICON = 32768,
        ID_LARGE_ICON = 32769,
        ID_NEW_ITEM = 32785,
        ID_DELETE_ITEM = 32790,
        ID_MODIFY_ITEM = 32847,
        ID_COPY = 32881,
        ID_PASTE = 32882,
        ID_CANCEL = 32836,
    };
    // The drag image's hot spot, and how far below the pointer the drop row is looked up.
    static constexpr int kHotSpot = 8;
    static constexpr int kDropOffset = 10;

    // `childKey`: the folder's key + "Container\", under which the items lie.
    CCommandListCtrl(int32_t index, const QString& childKey, QWidget* owner);
    ~CCommandListCtrl() override;

    // The content of a Command List folder, made from the folder's settings, with its items.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);
    // What the folder node asks of its content (foldercontent.h).
    QWidget* Window() override { return this; }
    void SaveItems() override;
    void UpdatePaths(CFolderNode& folder) override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    // The function folder's own folder; item folders lie below it.
    void SetFolder(const QString& folder) { m_folder = folder; }
    QString GetFolder() const;
    void SetBkImg(const QString& path) { m_bkImg = path; }
    QString BkImg() const { return m_bkImg; }
    void SetRegKey(const QString& key) { m_regKey = key; }
    QString GetRegKey() const { return m_regKey; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // The window set-up: colours, image lists, the hidden column, the items.
    void OnCreate();

    // ---- Items (commandlistctrl_items.cpp) ----------------------------------------------------
    // Rows and records from the registry, in the stored order.
    void LoadItems();
    // The stored order, into the saved order (left as it is when there is none).
    void ReadItemOrder();
    // Writes the items' keys and the saved order anew in one change through the folder's door
    // (nodestorage.h): nothing is written when the store does not hold the folder as this host read
    // it. False, said, when nothing was written.
    bool WriteItems(const std::vector<const ItemRecord*>& items);
    // Writes the saved order anew (WriteItems of no item).
    void WriteItemOrder();
    // Every item folder: the folder's present folder + the name.
    void UpdateItemPaths();

    int GetItemCount() const { return count(); }
    QString GetItemText(int row) const;
    CommandItem* GetItem(int row) const;
    // The row of the record; -1 when it has none.
    int RowOf(const CommandItem* item) const;
    // The row under a point of the list (viewport coordinates); -1 when there is none.
    int HitTest(const QPoint& point) const;
    QStringList SavedOrder() const { return m_order; }
    const ui::ImageList& SmallImages() const { return m_smallImages; }
    const ui::ImageList& LargeImages() const { return m_largeImages; }
    // The row's index in both image lists.
    int ImageIndex(int row) const;

    // ---- Views and running -------------------------------------------------------------------
    bool IsSmallView() const { return m_smallView; }
    void OnSmallIcon();
    void OnLargeIcon();
    // Runs the row's item: its program first, then its command, posted at once.
    void RunItem(int row);

    // ---- Menu commands (commandlistctrl_commands.cpp) ------------------------------------------
    // The menu for a right click at the point, with its checks and greyed entries. The caller
    // owns it.
    QMenu* CreateContextMenu(const QPoint& point);
    void OnRButtonDown(const QPoint& point);
    void OnCommand(int id);
    QPoint LastRightClick() const { return m_lastRClick; }
    void SetLastRightClick(const QPoint& point) { m_lastRClick = point; }
    void OnNewItem();
    void OnModifyItem();
    void OnDeleteItem();
    void OnCopy();
    void OnPaste();

    // ---- Dragging (commandlistctrl_drag.cpp) -------------------------------------------------
    bool IsDragging() const { return m_dragging; }
    // The list's begin-drag: in large-icon view it only switches to small icons and says so.
    void OnBeginDrag(int row, const QPoint& point);
    void OnDragMove(const QPoint& point);
    void OnDragEnd(const QPoint& point);
    // Moves row `from` to stand before what was row `drop` (the end for the row count).
    void MoveRow(int from, int drop);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Adds the item's two icons (a placeholder for one that does not load) and answers the index.
    int AddImages(const CommandItem& item);
    void ReplaceImages(int index, const CommandItem& item);
    // The row's icon from both image lists.
    void UpdateRowIcon(QListWidgetItem* row);
    // Appends a row for the record and takes the record over.
    int AppendRow(std::unique_ptr<CommandItem> item, int imageIndex);
    // The record of a name read from its key below K.
    std::unique_ptr<CommandItem> ReadItem(const QString& name) const;
    QStringList RowNames() const;
    // Hands the dialog what it needs of this list (folder, names, icon sizes, the key step of a
    // rename).
    void PrepareDialog(CCommandItemDlg& dialog, const QString& ownName) const;
    // Moves an item's key K<old name>\ to K<new name>\ with everything below it, the copy
    // checked before the old key goes (MoveNodeKey). The item folder is not touched here.
    bool RenameItemKey(const QString& newName, const QString& oldName) const;
    // Takes the dialog's values into the record.
    void TakeDialogValues(const CCommandItemDlg& dialog, CommandItem& item) const;
    void ArrangeIcons();

    int32_t m_index = 0;
    QString m_regKey;
    QWidget* m_owner = nullptr;
    CFolderNode* m_folderNode = nullptr;
    QString m_folder;
    QString m_bkImg;
    bool m_modified = false;

    QStringList m_order;
    std::vector<std::unique_ptr<CommandItem>> m_records;
    ui::ImageList m_smallImages;
    ui::ImageList m_largeImages;
    bool m_smallView = true;
    QPoint m_lastRClick;

    // Dragging.
    bool m_dragging = false;
    int m_dragRow = -1;
    int m_dropRow = -1;
    QPoint m_lastPoint;
    CDragImage m_dragImage;
    int m_pressRow = -1;
    QPoint m_pressPoint;
};
