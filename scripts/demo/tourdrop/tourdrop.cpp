// TOURDROP: asks for a block name and a drop pixel of the drawing view ("x,y"), then presses the
// mouse on that block's item in the visible block list, moves it over the drawing view and
// releases it there. What the drop asks for next is answered by the script's following lines.
// TOURCLOSE: asks for the title of a control bar and closes it, as its close button does.
#include "cad/commands.h"
#include "cad/controlbar.h"
#include "cad/editor.h"
#include "cad/inputstream.h"
#include "cad/linker.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QMouseEvent>

namespace {

// The visible view of a block list (its icons or its report) and the place of the block's item.
QAbstractItemView* VisibleBlockItem(const QString& block, QModelIndex* item)
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisible() || qstrcmp(w->metaObject()->className(), "CBlockListCtrl") != 0)
            continue;
        for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model())
                continue;
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = model->index(row, 0, view->rootIndex());
                if (index.data().toString().compare(block, Qt::CaseInsensitive) == 0) {
                    *item = index;
                    return view;
                }
            }
        }
    }
    return nullptr;
}

void Send(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    const QPoint local = target->mapFromGlobal(global);
    QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void TourDrop()
{
    QString block, pixel;
    if (cad::getString(true, QStringLiteral("\nBlock to drop: "), &block) != cad::RTNORM
        || cad::getString(false, QStringLiteral("\nDrop pixel of the drawing view (x,y): "), &pixel) != cad::RTNORM)
        return;
    QModelIndex item;
    QAbstractItemView* list = VisibleBlockItem(block, &item);
    QWidget* view = cad::acadDwgView();
    const QStringList xy = pixel.split(u',');
    if (!list || !view || xy.size() != 2) {
        cad::print(QStringLiteral("\nTOURDROP: no block list item \"%1\" or no drawing view.").arg(block));
        return;
    }
    list->scrollTo(item);
    QWidget* port = list->viewport();
    const QPoint from = port->mapToGlobal(list->visualRect(item).center());
    const QPoint to = view->mapToGlobal(QPoint(xy[0].toInt(), xy[1].toInt()));
    Send(port, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Far enough for a drag to start, then over to the view in a few steps.
    for (int step = 1; step <= 8; ++step)
        Send(QWidget::mouseGrabber() ? QWidget::mouseGrabber() : port, QEvent::MouseMove,
             from + (to - from) * step / 8, Qt::LeftButton);
    // The escape the list sends when the drag starts would have run while the host was idle,
    // had a person dragged; inside this command it waits in the input line: take it back.
    while (cad::inputStream().pendingText().endsWith(QChar(cad::kEscape)))
        cad::inputStream().backspace();
    Send(QWidget::mouseGrabber() ? QWidget::mouseGrabber() : port, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void TourClose()
{
    QString title;
    if (cad::getString(true, QStringLiteral("\nControl bar to close: "), &title) != cad::RTNORM)
        return;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* bar = qobject_cast<cad::ControlBar*>(w); bar && bar->isVisible() && bar->windowTitle() == title) {
            bar->close();
            return;
        }
    cad::print(QStringLiteral("\nTOURCLOSE: no control bar \"%1\" is shown.").arg(title));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int acrxEntryPoint(int msg, void* appPacket)
{
    if (msg == cad::kInitAppMsg) {
        cad::unlockApplication(appPacket);
        cad::registerAppMDIAware(appPacket);
        cad::commandStack().addCommand(QStringLiteral("TOURDROP"), QStringLiteral("TOURDROP"),
                                       QStringLiteral("TOURDROP"), cad::CMD_MODAL, TourDrop);
        cad::commandStack().addCommand(QStringLiteral("TOURDROP"), QStringLiteral("TOURCLOSE"),
                                       QStringLiteral("TOURCLOSE"), cad::CMD_MODAL, TourClose);
    } else if (msg == cad::kUnloadAppMsg) {
        cad::commandStack().removeGroup(QStringLiteral("TOURDROP"));
    }
    return cad::kRetOK;
}
