#pragma once
// The context menus of the command folders (menus 208, 222 and 270): built from a table of
// command ids and English texts, translated in the folder's context, each action carrying its
// command id.
#include <QPoint>
#include <functional>
#include <span>

class QAction;
class QMenu;
class QWidget;

struct ItemMenuEntry {
    int id;  // 0: a separator
    const char* text;
};

// The menu of the entries; each action's data is its id, and triggering it runs `command` with
// the id. The caller owns the menu.
QMenu* BuildItemMenu(QWidget* parent, int menuId, const char* context, std::span<const ItemMenuEntry> entries,
                     std::function<void(int)> command);
// The action of the command id; null when the menu has none.
QAction* ItemMenuAction(const QMenu* menu, int id);
// Shows the menu at the screen position; it deletes itself once it has closed.
void PopupItemMenu(QMenu* menu, const QPoint& globalPos);
