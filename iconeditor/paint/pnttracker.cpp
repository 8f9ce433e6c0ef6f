/*
 * Tracks one mouse drag on the paint control: a rubber band spanning a new rectangle, a handle
 * moving some sides of the selection, or a drag from inside moving it whole. The constructor snaps
 * and hit-tests the press, Begin arms the drag, and each MoveTo sets the control's selection to
 * the rectangle Tracked computes in image pixels. End restores the starting selection and leaves
 * the outcome in m_rect. The static helpers hit-test and draw the frame and its eight handles in
 * client pixels.
 */
#include "iconeditor/paint/pnttracker.h"

#include "iconeditor/paint/pntctrl.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHandle = CPntCtrl::kMargin;

}  // namespace

QRect CPntTracker::HandleRect(const QRect& c, int handle)
{
    // Handles lie wholly outside the rectangle: for c = (10, 10, 20, 20) and kHandle = 4, r = 30
    // and cx = 18, so the top-left handle is (6, 6, 4, 4) and the right one is (30, 18, 4, 4).
    const int l = c.x(), t = c.y(), r = c.x() + c.width(), b = c.y() + c.height();
    const int cx = l + (c.width() - kHandle) / 2, cy = t + (c.height() - kHandle) / 2;
    switch (handle) {
    case hitTopLeft: return {l - kHandle, t - kHandle, kHandle, kHandle};
    case hitTopRight: return {r, t - kHandle, kHandle, kHandle};
    case hitBottomRight: return {r, b, kHandle, kHandle};
    case hitBottomLeft: return {l - kHandle, b, kHandle, kHandle};
    case hitTop: return {cx, t - kHandle, kHandle, kHandle};
    case hitRight: return {r, cy, kHandle, kHandle};
    case hitBottom: return {cx, b, kHandle, kHandle};
    case hitLeft: return {l - kHandle, cy, kHandle, kHandle};
    default: return {};
    }
}

int CPntTracker::HitTest(const QRect& client, QPoint p)
{
    const QRect c = client.normalized();
    // Handles are tried before the interior and in code order, so where the handles of a narrow
    // rectangle overlap, the corner wins.
    for (int h = hitTopLeft; h <= hitLeft; ++h)
        if (HandleRect(c, h).contains(p))
            return h;
    return c.contains(p) ? hitMiddle : hitNothing;
}

void CPntTracker::DrawFrame(QPainter& painter, const QRect& client, bool handles)
{
    const QRect c = client.normalized();
    painter.save();
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen dotted(QColor(0, 0, 255), 0);
    dotted.setDashPattern({1.0, 1.0});
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen on a rectangle w+1 wide covers columns x-1 to x+w, so the dotted line lies
    // one pixel outside each side.
    painter.drawRect(QRect(c.x() - 1, c.y() - 1, c.width() + 1, c.height() + 1));
    if (handles)
        for (int h = hitTopLeft; h <= hitLeft; ++h) {
            const QRect r = HandleRect(c, h);
            painter.fillRect(r, Qt::white);
            painter.fillRect(r.adjusted(1, 1, -1, -1), Qt::black);
        }
    painter.restore();
}

CPntTracker::CPntTracker(CPntCtrl& control, QPoint client) : m_control(control)
{
    m_start = control.GetSelectionRect();
    m_imageBounds = control.GetImage().GetRect();
    m_rect = m_start;
    m_last = m_start;
    // Client to image and back snaps the press to its pixel's top-left corner: with a zoom factor
    // of 8, origin 4 and no scroll, client x 21 gives pixel 2, then client x 20.
    m_down = control.ImageToClient(control.ClientToImage(client));
    m_hit = HitTest(control.ImageToClient(m_start), m_down);
    if (m_hit == hitMiddle && m_start == m_imageBounds)
        m_hit = hitNothing;
}

void CPntTracker::Begin(bool rubberBand)
{
    m_rubberBand = rubberBand;
    m_tracking = true;
    m_moved = false;
    // m_moved stays false until MoveTo sees a change, and End needs it for a rubber band to count.
    m_last = rubberBand ? QRect(m_control.ClientToImage(m_down), QSize(0, 0)) : m_start;
}

// The rectangle in image pixels for the mouse at `client`: the sides that the drag moves, on the
// pixel grid; a move keeps the size, anything else stays within the image.
QRect CPntTracker::Tracked(QPoint client) const
{
    const QRect area = m_control.ImageToClient(m_imageBounds).adjusted(-kHandle, -kHandle, kHandle, kHandle);
    const QPoint p(std::clamp(client.x(), area.left(), area.left() + area.width()),
                   std::clamp(client.y(), area.top(), area.top() + area.height()));
    const QPoint delta = p - m_down;
    int l = m_start.x(), t = m_start.y(), r = m_start.x() + m_start.width(), b = m_start.y() + m_start.height();
    if (m_rubberBand) {
        const QPoint a = m_control.ClientToImage(m_down);
        const QPoint z = m_control.ClientToImage(p);
        l = a.x(), t = a.y(), r = z.x(), b = z.y();
    } else if (m_hit == hitMiddle) {
        // The corner moves by the client offset and is then snapped to a pixel; the size is kept
        // and the result is not held within the image.
        const QPoint tl = m_control.ClientToImage(m_control.ImageToClient(QPoint(l, t)) + delta);
        return QRect(tl, m_start.size());
    } else {
        const QPoint tl = m_control.ClientToImage(m_control.ImageToClient(QPoint(l, t)) + delta);
        const QPoint br = m_control.ClientToImage(m_control.ImageToClient(QPoint(r, b)) + delta);
        // A side dragged past its opposite leaves a negative width, which End and DragFrame
        // normalize.
        switch (m_hit) {
        case hitTopLeft: l = tl.x(), t = tl.y(); break;
        case hitTopRight: t = tl.y(), r = br.x(); break;
        case hitBottomRight: r = br.x(), b = br.y(); break;
        case hitBottomLeft: l = tl.x(), b = br.y(); break;
        case hitTop: t = tl.y(); break;
        case hitRight: r = br.x(); break;
        case hitBottom: b = br.y(); break;
        case hitLeft: l = tl.x(); break;
        default: break;
        }
    }
    const int w = m_imageBounds.width(), h = m_imageBounds.height();
    // Sides are edges, so w and h are valid values: the far edge of the last pixel.
    l = std::clamp(l, 0, w), r = std::clamp(r, 0, w), t = std::clamp(t, 0, h), b = std::clamp(b, 0, h);
    return QRect(l, t, r - l, b - t);
}

void CPntTracker::MoveTo(QPoint client)
{
    if (!m_tracking)
        return;
    const QRect rect = Tracked(client);
    if (rect != m_last) {
        m_moved = true;
        m_last = rect;
        m_control.SetSelectionRect(rect, true);
    }
}

bool CPntTracker::End(bool accepted)
{
    if (!m_tracking)
        return false;
    m_tracking = false;
    m_control.SetSelectionRect(m_start, false);
    const QRect tracked = m_last.normalized();
    // A handle or move drag succeeds whenever it is accepted; if it came out empty, m_rect is
    // still the whole image.
    const bool ok = accepted && (!m_rubberBand || (m_moved && !tracked.isEmpty()));
    m_rect = ok && !tracked.isEmpty() ? tracked : m_imageBounds;
    return ok;
}

QRect CPntTracker::DragFrame() const
{
    if (!m_tracking || m_control.GetMode() == CPntCtrl::ModeMove)
        return {};
    const QRect r = m_control.ImageToClient(m_last.normalized());
    return r.isEmpty() ? QRect() : r;
}

// 800% zoom gives 8 pixels; 150% gives the minimum of 2.
int CPntTracker::DragFrameWidth() const { return std::max(2, m_control.GetZoomPercent() / 100); }
