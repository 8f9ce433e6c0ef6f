#pragma once
// Context menus of command ids, as the menu resources of the system hold them: a table of
// entries in menu order (id and English text, translated in a context; id 0 a separator), each
// action carrying its id, all handed to one command routine.
#include <QPointer>
#include <QString>

#include <functional>
#include <span>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace ui {

struct MenuEntry {
    int id;                          // 0: a separator
    const char* text;                // English, translated in the menu's context
    const char* context = nullptr;   // another context to translate this entry in
};

// The menu of the entries, named "menu<resource id>", with each action's text translated in
// `context`, its id as its data, and `command` run with the id when it is chosen.
QMenu* commandMenu(QWidget* parent, int resourceId, const char* context, std::span<const MenuEntry> entries,
                   const std::function<void(int)>& command);

// The action of a command id; null when the menu has none.
QAction* menuAction(const QMenu& menu, int id);
// Greys (or enables) a command; checks and makes checkable another.
void enableCommand(const QMenu& menu, int id, bool enabled);
void checkCommand(const QMenu& menu, int id, bool checked);
// Shows the menu at the screen position; it deletes itself once it has closed and the command
// chosen from it (a commandMenu entry's) has returned.
void popupMenu(QMenu* menu, const QPoint& globalPos);
// The same in place of the menu that `open` still holds (that one goes); `open` then holds this one.
void popupMenu(QPointer<QMenu>& open, QMenu* menu, const QPoint& globalPos);

// Opens the widget's context menu from the keyboard (the Menu key, Shift+F10) as its right click
// does: `open` gets the point, in the widget's coordinates, of the current item of an item view
// (the middle of its visible part, where a click would have chosen it), else of the widget's
// middle. A right click still goes the widget's own way.
void openMenuFromKeys(QWidget* widget, const std::function<void(const QPoint&)>& open);

}  // namespace ui
