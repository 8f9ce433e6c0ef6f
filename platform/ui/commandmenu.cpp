#include "commandmenu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {
// Set on a menu while the command of one of its entries runs, and on a menu that closed meanwhile
// and deletes itself once the command has returned.
constexpr char kCommandRunning[] = "commandRunning";
constexpr char kDeleteAfterCommand[] = "deleteAfterCommand";
}  // namespace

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
        QAction* action = menu->addAction(QCoreApplication::translate(entry.context ? entry.context : context, entry.text));
        action->setData(entry.id);
        const int id = entry.id;
        QObject::connect(action, &QAction::triggered, menu, [command, id, menu] {
            const QPointer<QMenu> alive(menu);
            menu->setProperty(kCommandRunning, true);
            command(id);
            if (!alive)
                return;
            alive->setProperty(kCommandRunning, false);
            if (alive->property(kDeleteAfterCommand).toBool())
                alive->deleteLater();
        });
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
    // The menu closes before a chosen entry's command runs, and the menu's own code waits for the
    // command to return. A command that opens a dialog runs an event loop of its own, where a
    // deletion asked for at closing would free the menu under that code: the deletion is decided
    // only once an event loop runs, and waits for a running command to end.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
        QTimer::singleShot(0, menu, [menu] {
            if (menu->property(kCommandRunning).toBool())
                menu->setProperty(kDeleteAfterCommand, true);
            else
                menu->deleteLater();
        });
    });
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

namespace ui {
namespace {

class KeyMenuFilter : public QObject {
public:
    KeyMenuFilter(QWidget* widget, std::function<void(const QPoint&)> open)
        : QObject(widget),
          m_widget(widget),
          m_open(std::move(open))
    {
        widget->installEventFilter(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The Menu key comes as a context menu event of the keyboard; Shift+F10, which asks for the
        // same menu, comes only as its keys.
        const bool menuKey = event->type() == QEvent::ContextMenu &&
                             static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        const bool shiftF10 = event->type() == QEvent::KeyPress &&
                              static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10 &&
                              static_cast<QKeyEvent*>(event)->modifiers() == Qt::ShiftModifier;
        if (!menuKey && !shiftF10)
            return false;
        QPoint point = m_widget->rect().center();
        if (auto* view = qobject_cast<QAbstractItemView*>(m_widget); view && view->currentIndex().isValid()) {
            const QRect item = view->visualRect(view->currentIndex()) & view->viewport()->rect();
            if (!item.isEmpty())
                point = view->viewport()->mapTo(m_widget, item.center());
        }
        m_open(point);
        return true;
    }

private:
    QWidget* m_widget;
    std::function<void(const QPoint&)> m_open;
};

}  // namespace

void openMenuFromKeys(QWidget* widget, const std::function<void(const QPoint&)>& open)
{
    if (widget && open)
        new KeyMenuFilter(widget, open);
}

}  // namespace ui
