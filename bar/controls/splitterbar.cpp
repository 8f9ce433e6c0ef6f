/*
 * A draggable bar between two sibling panes. Create parents and places the bar, taking the
 * parent's client area as the drag range. SetPanes snaps the bar onto the first pane's far edge,
 * resizes both panes around it and narrows the range to the span of the two panes. While dragging,
 * a hatched tracker in the parent follows the mouse. On release the bar jumps to the clamped
 * position, FitPanes resizes the panes to meet it, and SplitterMoved is emitted.
 */
#include "bar/controls/splitterbar.h"

#include "ui/syscolors.h"
#include "ui/sysmetrics.h"

#include <QMouseEvent>
#include <algorithm>
#include <QPainter>

namespace {

// The half-tone rectangle that follows the mouse during a drag.
class Tracker : public QWidget {
public:
    explicit Tracker(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QBrush(ui::GetSysColor(ui::COLOR_BTNSHADOW), Qt::Dense4Pattern));
    }
};

}  // namespace

CSplitterBar::CSplitterBar() = default;

CSplitterBar::~CSplitterBar()
{
    // The tracker's parent is the bar's parent, not the bar itself, so the bar deletes it
    // explicitly.
    delete m_tracker.data();
}

bool CSplitterBar::Create(unsigned style, const QRect& rect, QWidget* parent, int id, bool horizontal)
{
    if (!parent)
        return false;
    m_horizontal = horizontal;
    m_id = id;
    setParent(parent);
    setGeometry(rect);
    // A horizontal bar moves up and down, so it takes the vertical split cursor.
    setCursor(horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
    raise();
    const QRect client = parent->rect();
    // Until SetPanes narrows it, the drag range is the parent's whole client extent along the
    // moving axis.
    m_lower = horizontal ? client.top() : client.left();
    m_upper = horizontal ? client.top() + client.height() : client.left() + client.width();
    // Only the WS_VISIBLE bit of the style is read.
    setVisible(style & WS_VISIBLE);
    return true;
}

void CSplitterBar::SetPanes(QWidget* first, QWidget* second)
{
    m_first = first;
    m_second = second;
    if (!first || !second)
        return;
    const QRect a = first->geometry();
    const QRect b = second->geometry();
    if (m_horizontal) {
        const int m = ui::GetSystemMetrics(ui::SM_CXFRAME);
        const int edge = a.top() + a.height();
        // The bar is centred on the edge with an even thickness. A frame metric of 5 gives a
        // 4-pixel bar that starts 2 pixels above the edge.
        setGeometry(a.left(), edge - m / 2, a.width(), m / 2 * 2);
    } else {
        const int m = ui::GetSystemMetrics(ui::SM_CYFRAME);
        const int edge = a.left() + a.width();
        setGeometry(edge - m / 2, a.top(), m / 2 * 2, a.height());
    }
    FitPanes();
    // The range comes from the pane rectangles taken before FitPanes moved the panes.
    m_lower = m_horizontal ? a.top() : a.left();
    m_upper = m_horizontal ? b.top() + b.height() : b.left() + b.width();
}

void CSplitterBar::FitPanes()
{
    if (!m_first || !m_second)
        return;
    const QRect bar = geometry();
    QRect a = m_first->geometry();
    QRect b = m_second->geometry();
    if (m_horizontal) {
        const int border = ui::GetSystemMetrics(ui::SM_CXBORDER);
        const int bEnd = b.top() + b.height();
        // Each pane reaches one border width into the bar. The first pane ends border pixels past
        // the bar's top; the second starts border pixels before the bar's end and keeps its far
        // edge.
        a.setHeight(bar.top() + border - a.top());
        b.setTop(bar.top() + bar.height() - border);
        b.setHeight(bEnd - b.top());
    } else {
        const int border = ui::GetSystemMetrics(ui::SM_CYBORDER);
        const int bEnd = b.left() + b.width();
        a.setWidth(bar.left() + border - a.left());
        b.setLeft(bar.left() + bar.width() - border);
        b.setWidth(bEnd - b.left());
    }
    m_first->setGeometry(a);
    m_second->setGeometry(b);
    m_first->update();
    m_second->update();
    // The parent is repainted as well, so the area the bar and the panes left behind is redrawn.
    if (parentWidget())
        parentWidget()->update();
}

void CSplitterBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, ui::GetSysColor(ui::COLOR_BTNFACE));
    p.setPen(ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(ui::GetSysColor(ui::COLOR_BTNSHADOW));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void CSplitterBar::MoveTracker(const QPoint& inParent)
{
    // The tracker copies the bar's rectangle from the press and moves only along the moving axis,
    // with its leading edge at the mouse.
    QRect r = m_dragStartRect;
    if (m_horizontal)
        r.moveTop(inParent.y());
    else
        r.moveLeft(inParent.x());
    m_tracker->setGeometry(r);
}

void CSplitterBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !parentWidget()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Grabbing the mouse keeps move and release events coming here even when the pointer leaves
    // the thin bar.
    grabMouse();
    m_dragging = true;
    m_dragStartRect = geometry();
    if (!m_tracker)
        m_tracker = new Tracker(parentWidget());
    MoveTracker(mapToParent(event->position().toPoint()));
    m_tracker->raise();
    m_tracker->show();
}

void CSplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        MoveTracker(mapToParent(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void CSplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = mapToParent(event->position().toPoint());
    QRect r = m_dragStartRect;
    if (m_horizontal)
        r.moveTop(std::clamp(at.y(), m_lower, std::max(m_lower, m_upper)));
    else
        r.moveLeft(std::clamp(at.x(), m_lower, std::max(m_lower, m_upper)));
    setGeometry(r);
    update();
    releaseMouse();
    m_dragging = false;
    if (m_tracker)
        m_tracker->hide();
    // The panes are refitted only once the bar is in its final place, and listeners are told after
    // that.
    FitPanes();
    emit SplitterMoved();
}
