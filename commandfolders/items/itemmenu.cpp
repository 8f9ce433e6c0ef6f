/*
 * Builds the command folders' context menus from a table of entries, finds an action by its
 * command id, and shows a menu that frees itself. Each action stores its id as its data and passes
 * that id to the callback when triggered; ItemMenuAction looks actions up by that data.
 */
#include "commandfolders/items/itemmenu.h"

#include <QCoreApplication>
#include <QMenu>

QMenu* BuildItemMenu(QWidget* parent, int menuId, const char* context, std::span<const ItemMenuEntry> entries,
                     std::function<void(int)> command)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("menu%1").arg(menuId));
    for (const ItemMenuEntry& entry : entries) {
        // Id 0 becomes a separator.
        if (!entry.id) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QCoreApplication::translate(context, entry.text));
        action->setData(entry.id);
        const int id = entry.id;
        // The id is captured by value, and the menu is the connection's context, so the connection
        // ends when the menu is deleted.
        QObject::connect(action, &QAction::triggered, menu, [command, id] { command(id); });
    }
    return menu;
}

QAction* ItemMenuAction(const QMenu* menu, int id)
{
    // Separators are skipped so that their empty data, read as 0, never matches.
    for (QAction* action : menu->actions())
        if (action->data().toInt() == id && !action->isSeparator())
            return action;
    return nullptr;
}

void PopupItemMenu(QMenu* menu, const QPoint& globalPos)
{
    // The menu is deleted after it hides, so the caller must not use it once it has closed.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(globalPos);
}
