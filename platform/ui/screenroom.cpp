#include "screenroom.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// The frame the window system told for the window; none while it has not.
QMargins screenRoomToldFrame(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// Gives the window the wanted size, within its room, and a shown one a place where its frame lies
// within the screen's available area.
void screenRoomPlace(QWidget& window, QSize wanted)
{
    const QRect room = contentRoom(window);
    if (room.isEmpty() || window.isMaximized() || window.isFullScreen())
        return;
    const QSize size = wanted.boundedTo(room.size());
    // A window not shown yet is placed by the window system when it is.
    if (!window.isVisible()) {
        if (size != window.size())
            window.resize(size);
        return;
    }
    const QMargins frame = frameMargins(window);
    const QRect available = window.screen()->availableGeometry();
    const auto within = [&available](QRect outer) {
        if (outer.right() > available.right())
            outer.moveRight(available.right());
        if (outer.bottom() > available.bottom())
            outer.moveBottom(available.bottom());
        outer.moveLeft(std::max(outer.left(), available.left()));
        outer.moveTop(std::max(outer.top(), available.top()));
        return outer;
    };
    // Until the window system tells the frame of a window just shown, the window's position is the
    // one its frame was asked for: a window of its size stays there, moved as a frame. A resize
    // though keeps the contents' top left there, which puts the title bar above a window placed at
    // the screen's top: a window that shrinks is placed by its contents, with room for the frame.
    if (screenRoomToldFrame(window).isNull() && size == window.size()) {
        const QRect outer(window.geometry().topLeft(), size.grownBy(frame));
        const QPoint place = within(outer).topLeft();
        if (place != outer.topLeft())
            window.move(place);  // a window's position is its frame's
        return;
    }
    const QRect inner = within(QRect(window.geometry().topLeft(), size).marginsAdded(frame)).marginsRemoved(frame);
    if (inner != window.geometry())
        window.setGeometry(inner);  // one request: size and place together
}

QScreen* screenOf(const QWidget& window)
{
    if (window.isVisible() || !window.parentWidget())
        return window.screen();
    return window.parentWidget()->window()->screen();
}

// A scroll area that asks for its page's whole size, up to the room: the dialog's own sizing
// (adjustSize as it unfolds) then gives it no more than the room and no scroll bar it can spare.
class RoomScrollArea : public QScrollArea {
public:
    explicit RoomScrollArea(QDialog& dialog) : m_dialog(&dialog) {}
    QSize sizeHint() const override
    {
        const QWidget* page = widget();
        if (!page || !m_dialog)
            return QScrollArea::sizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // A page of a dialog laid out by positions has no hint, only its size.
        const QSize whole =
            page->sizeHint().expandedTo(page->minimumSizeHint()).expandedTo(page->minimumSize()) + QSize(bar, bar);
        return whole.boundedTo(contentRoom(*m_dialog).size());
    }

private:
    QPointer<QDialog> m_dialog;
};

class DialogRoom : public QObject {
public:
    explicit DialogRoom(QDialog& dialog) : QObject(&dialog), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("screenRoom"));
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_dialog && watched->objectName() == QLatin1String("screenRoomPage"))
            return PassClick(event);
        if (watched == &m_dialog && !m_wrapped && !m_pending
            && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
            const QRect room = contentRoom(m_dialog);
            const QSize size = m_dialog.size().expandedTo(m_dialog.minimumSize());
            if (!room.isEmpty() && (size.width() > room.width() || size.height() > room.height())) {
                // After the layout's own resizing has run.
                m_pending = true;
                QMetaObject::invokeMethod(this, [this] { Wrap(); }, Qt::QueuedConnection);
            }
        }
        // Kept within the screen once shown, and as it unfolds more of itself below (an Advance
        // button), once the layout's resizing has run; a wrap places it too.
        if (watched == &m_dialog && !m_placing && (event->type() == QEvent::Show || event->type() == QEvent::Resize)
            && m_dialog.isVisible()) {
            m_placing = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_placing = false;
                    if (!m_pending)
                        keepOnScreen(m_dialog);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // A mouse event on the page of a dialog laid out by positions goes to the dialog, at the same
    // point (the page holds the controls where the dialog held them).
    bool PassClick(QEvent* event)
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QMouseEvent copy(type, mouse->position(), mouse->scenePosition(), mouse->globalPosition(), mouse->button(),
                         mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(&m_dialog, &copy);
        return true;
    }

    void Wrap()
    {
        m_pending = false;
        if (m_wrapped)
            return;
        m_wrapped = true;
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("screenRoomPage"));
        if (QLayout* layout = m_dialog.layout()) {
            // The layout and its widgets move onto the scroll area's page, keeping their own sizing.
            page->setLayout(layout);
        } else {
            // A dialog laid out by positions: its controls move onto a page of its size, each in
            // its place, and the clicks that the dialog takes itself reach it there as before.
            page->setFixedSize(m_dialog.size());
            for (QObject* child : m_dialog.children()) {
                auto* control = qobject_cast<QWidget*>(child);
                if (!control || control->isWindow())
                    continue;
                const bool shown = !control->isHidden();
                control->setParent(page);
                control->setVisible(shown);
            }
            page->installEventFilter(this);
        }
        auto* scroll = new RoomScrollArea(m_dialog);
        scroll->setObjectName(QStringLiteral("screenRoomScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        auto* outer = new QVBoxLayout;
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
        m_dialog.setMinimumSize(0, 0);
        m_dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_dialog.setLayout(outer);
        screenRoomPlace(m_dialog, scroll->sizeHint());
    }

    QDialog& m_dialog;
    bool m_wrapped = false;
    bool m_pending = false;
    bool m_placing = false;
};

}  // namespace

QMargins frameMargins(const QWidget& window)
{
    const QMargins frame = screenRoomToldFrame(window);
    if (!frame.isNull())
        return frame;
    // Not told yet: a title bar of the style's height and thin borders, as most window managers
    // draw them. The window manager draws them in the screen's pixels, whatever the scale of our
    // windows: at a scale of 2 the frame takes half as many of our pixels.
    const qreal ratio = std::max<qreal>(1, window.devicePixelRatioF());
    const auto ours = [ratio](int screenPixels) { return int(std::ceil(screenPixels / ratio)); };
    const int border = ours(4);
    const int title = ours(std::max(24, window.style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    return QMargins(border, title + border, border, border);
}

QRect contentRoom(const QWidget& window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return {};
    return screen->availableGeometry().marginsRemoved(frameMargins(window));
}

void keepOnScreen(QWidget& window)
{
    screenRoomPlace(window, window.size());
}

void keepDialogOnScreen(QDialog& dialog)
{
    if (!dialog.findChild<QObject*>(QStringLiteral("screenRoom"), Qt::FindDirectChildrenOnly))
        new DialogRoom(dialog);
}

}  // namespace ui
