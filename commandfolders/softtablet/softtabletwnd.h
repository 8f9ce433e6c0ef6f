#pragma once
// The content of a Software Tablet folder (TYPE 6): a grid of image buttons, each running one
// command with a click; a button dragged from its fifth move lands on another place of the grid.
// The context menu (menu 270) makes, deletes, changes, copies and pastes buttons and sets the
// number of buttons per row (MAXCOL of the folder).
//
// Under the tablet's key K (the folder's key + "Container\") each item has its key, K + its name
// (tabletitem.h) and K + "TL_ITEM_SEQUENCE\" keeps the buttons' order; each item has its folder
// below the function folder's. Every command writes its change at once; closing saves nothing.
// The menu commands are in softtabletwnd_commands.cpp.
#include "bar/nodes/foldercontent.h"
#include "commandfolders/items/tabletitem.h"
#include "commandfolders/softtablet/tabletscroller.h"

#include <QStringList>

#include <memory>
#include <vector>

class CCommandItemDlg;
class CFolderNode;
class CTabletButton;
class QMenu;

class CSoftTabletWnd : public CTabletScroller, public IFolderContent {
    Q_OBJECT
public:
    // Menu 270 and its commands.
    enum : int {
        IDR_SOFTTABLET_MENU = 270,
        ID_NEW_ITEM = 32809,
        ID_DELETE_ITEM = 32810,
        ID_MODIFY_ITEM = 32848,
        ID_COPY = 32883,
        ID_PASTE = 32884,
        ID_BUTTON_COLS = 32844,
        ID_CANCEL = 32837,
    };

    // `childKey`: the folder's key + "Container\", under which the items lie.
    CSoftTabletWnd(int32_t index, const QString& childKey, QWidget* owner);
    ~CSoftTabletWnd() override;

    // The content of a Software Tablet folder, made from the folder's settings, with its buttons.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);
    // What the folder node asks of its content (foldercontent.h).
    QWidget* Window() override { return this; }
    void OnAddedToBar(const CFolderNode& folder) override;
    void UpdatePaths(CFolderNode& folder) override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    // The function folder's own folder; item folders lie below it.
    QString GetFolder() const;
    void SetRegKey(const QString& key) { m_regKey = key; }
    QString GetRegKey() const { return m_regKey; }

    // The window set-up: the pane takes BMPPOS and TEXTPOS; the items and their buttons load.
    void OnCreate();
    // Every item's folder again from the folder's present folder, last to first.
    void UpdateItemPaths();
    // A new number of buttons per row: the grid takes it, and the folder stores it as MAXCOL.
    void SetColumns(int32_t columns);

    const std::vector<std::unique_ptr<TabletItem>>& Items() const { return m_items; }
    // The button showing an item's name; null for none.
    CTabletButton* ButtonOf(const QString& name) const;
    QStringList SavedOrder() const { return m_order; }

    // ---- Menu commands (softtabletwnd_commands.cpp) ------------------------------------------
    // The menu, with its greyed entries; the caller owns it.
    QMenu* CreateContextMenu();
    void OnRButtonDown(const QPoint& point);
    void OnCommand(int id);
    void OnNewItem();
    void OnDeleteItem();
    void OnModifyItem();
    void OnCopy();
    void OnPaste();
    void OnButtonCols();
    // Writes the captions of the buttons, in grid order, as the stored order.
    void SaveOrder();
    // Writes the items' keys and `order` as the stored order in one change through the folder's
    // door (nodestorage.h): nothing is written when the store does not hold the folder as this
    // host read it. False, said, when nothing was written; the saved order is `order` when written.
    bool WriteItems(const std::vector<const ItemRecord*>& items, const QStringList& order);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The item of a name read from its key below K.
    std::unique_ptr<TabletItem> ReadItem(const QString& name) const;
    // Makes the item's button and appends the item.
    void AddItem(std::unique_ptr<TabletItem> item);
    // The captions of the buttons, in grid order.
    QStringList ButtonOrder() const;
    TabletItem* SelectedItem() const;
    void PrepareDialog(CCommandItemDlg& dialog, const QString& ownName) const;
    QStringList ItemNames() const;

    int32_t m_index = 0;
    QString m_regKey;
    QWidget* m_owner = nullptr;
    CFolderNode* m_folderNode = nullptr;
    QStringList m_order;
    std::vector<std::unique_ptr<TabletItem>> m_items;
};
