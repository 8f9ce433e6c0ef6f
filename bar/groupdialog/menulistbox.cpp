/*
 * Gives every derived list box its right-click menu. A right press and the keyboard route both end
 * in OnRButtonDown, which builds the derived class's menu, runs it and passes the chosen action's
 * id to OnMenuCommand.
 */
#include "bar/groupdialog/menulistbox.h"

#include "ui/commandmenu.h"
#include "ui/modalrun.h"

#include <QMenu>
#include <QMouseEvent>

CMenuListBox::CMenuListBox(QWidget* parent) : QListWidget(parent)
{
    // The menu of a right click opens from the keyboard too.
    ui::openMenuFromKeys(this, [this](const QPoint& point) {
        try {
            OnRButtonDown(mapToGlobal(point));
        } catch (...) {
        }
    });
    setSortingEnabled(true);
    setSelectionMode(QAbstractItemView::MultiSelection);
}

QStringList CMenuListBox::Entries() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

void CMenuListBox::OnRButtonDown(const QPoint& globalPos)
{
    std::unique_ptr<QMenu> menu = BuildMenu();
    const ui::ModalRun run;
    if (QAction* chosen = menu->exec(globalPos))
        OnMenuCommand(chosen->data().toInt());
}

void CMenuListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        try {
            OnRButtonDown(event->globalPosition().toPoint());
        } catch (...) {
            // A failed command leaves the list as it is.
        }
    }
    // Also reached after the menu, so a right click still changes the row selection as a normal
    // press would.
    QListWidget::mousePressEvent(event);
}
