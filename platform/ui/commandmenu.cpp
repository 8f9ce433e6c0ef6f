#include "commandmenu.h"

#include <QCoreApplication>
#include <QMenu>

namespace ui {

QMenu* commandMenu(QWidget* parent, int resourceId, const char* context, std::span<const MenuEntry> entries,
                   const std::function<void(int)>& command)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("menu%1").arg(resourceId));
    for (const MenuEntry& entry : entries) {
        if (!entry.id) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QCoreApplication::translate(context, entry.text));
        action->setData(entry.id);
        const int id = entry.id;
        QObject::connect(action, &QAction::triggered, menu, [command, id] { command(id); });
    }
    return menu;
}

QAction* menuAction(const QMenu& menu, int id)
{
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    return nullptr;
}

void enableCommand(const QMenu& menu, int id, bool enabled)
{
    if (QAction* action = menuAction(menu, id))
        action->setEnabled(enabled);
}

void checkCommand(const QMenu& menu, int id, bool checked)
{
    if (QAction* action = menuAction(menu, id)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void popupMenu(QMenu* menu, const QPoint& globalPos)
{
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(globalPos);
}

void popupMenu(QPointer<QMenu>& open, QMenu* menu, const QPoint& globalPos)
{
    if (open)
        open->deleteLater();
    open = menu;
    popupMenu(menu, globalPos);
}

}  // namespace ui
