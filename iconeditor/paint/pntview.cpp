// CPntCtrl: the view. Coordinates between client and image pixels, centring, the scroll bars,
// and the painting of the image, its grid, frame and selection.
#include "iconeditor/paint/pntctrl.h"

#include "iconeditor/paint/pnttracker.h"
#include "ui/syscolors.h"

#include <QBitmap>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

QPoint CPntCtrl::ScrollOffset() const
{
    // A bar's value counts only while that bar is in use, so a hidden bar's leftover position does
    // not shift the picture.
    return QPoint(m_hRange > 0 ? horizontalScrollBar()->value() : 0, m_vRange > 0 ? verticalScrollBar()->value() : 0);
}

QPoint CPntCtrl::ImageToClient(QPoint p) const
{
    // Scales, truncates, then shifts by origin and scroll: zoom 1.5, origin (4, 4) and no scroll
    // map image x 3 to 4 + 4 = 8.
    return QPoint(int(std::trunc(p.x() * m_zoom)), int(std::trunc(p.y() * m_zoom))) + m_origin - ScrollOffset();
}

QPoint CPntCtrl::ClientToImage(QPoint p) const
{
    // A zero zoom would divide by zero; every point maps to pixel (0, 0) instead.
    if (m_zoom <= 0)
        return {0, 0};
    const QPoint q = p + ScrollOffset() - m_origin;
    return QPoint(int(std::trunc(q.x() / m_zoom)), int(std::trunc(q.y() / m_zoom)));
}

// Rectangles map corner by corner (the far corner is the first pixel past the rectangle).
QRect CPntCtrl::ImageToClient(const QRect& r) const
{
    // Mapping both corners keeps neighbouring rectangles touching despite truncation.
    const QPoint a = ImageToClient(r.topLeft());
    const QPoint b = ImageToClient(QPoint(r.x() + r.width(), r.y() + r.height()));
    return QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y());
}

QRect CPntCtrl::ClientToImage(const QRect& r) const
{
    const QPoint a = ClientToImage(r.topLeft());
    const QPoint b = ClientToImage(QPoint(r.x() + r.width(), r.y() + r.height()));
    return QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y());
}

QSize CPntCtrl::ContentSize() const
{
    // The scaled image plus a margin on each side, where the frame and handles are drawn.
    return QSize(int(std::trunc(m_image.GetWidth() * m_zoom)) + 2 * kMargin,
                 int(std::trunc(m_image.GetHeight() * m_zoom)) + 2 * kMargin);
}

void CPntCtrl::ApplyCentring()
{
    if (!m_centred) {
        m_origin = QPoint(kMargin, kMargin);
        return;
    }
    const QSize client = viewport()->size();
    const QSize content = ContentSize();
    // Half the spare room, or none when the content is larger: a 300-wide client and 200-wide
    // content give x 50 + kMargin.
    m_origin = QPoint(std::max(0, (client.width() - content.width()) / 2) + kMargin,
                      std::max(0, (client.height() - content.height()) / 2) + kMargin);
}

// A scroll bar is in use when the content is at least as large as the client area that is left
// once the other bar takes its room.
void CPntCtrl::UpdateScrollBars()
{
    // Changing the policies can resize the viewport, which can bring resizeEvent and so this
    // method back; the flag ignores such nested calls.
    if (m_updatingScrollBars)
        return;
    m_updatingScrollBars = true;
    int hRange = 0, vRange = 0;
    if (!m_image.IsEmpty()) {
        QSize client = viewport()->size();
        // Adds back the room of bars now shown, to start from the client area with no bars.
        if (m_vRange > 0)
            client.rwidth() += verticalScrollBar()->sizeHint().width();
        if (m_hRange > 0)
            client.rheight() += horizontalScrollBar()->sizeHint().height();
        const QSize content = ContentSize();
        // With a 200 x 200 client and 16-pixel bars, content 190 x 210 needs the vertical bar,
        // which leaves 184 wide, so the horizontal bar is needed too. Content 210 x 150 needs only
        // the horizontal bar, because 150 < 184.
        if (content.height() >= client.height()) {
            vRange = content.height();
            client.rwidth() -= verticalScrollBar()->sizeHint().width();
        }
        if (content.width() >= client.width()) {
            hRange = content.width();
            if (vRange == 0) {
                client.rheight() -= horizontalScrollBar()->sizeHint().height();
                if (content.height() >= client.height())
                    vRange = content.height();
            }
        }
    }
    m_hRange = hRange;
    m_vRange = vRange;
    setHorizontalScrollBarPolicy(hRange > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vRange > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QSize page = viewport()->size();
    // The range is content minus page, and zero when the bar is off.
    horizontalScrollBar()->setRange(0, std::max(0, hRange - page.width()));
    horizontalScrollBar()->setPageStep(std::max(1, page.width()));
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 10));
    verticalScrollBar()->setRange(0, std::max(0, vRange - page.height()));
    verticalScrollBar()->setPageStep(std::max(1, page.height()));
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 10));
    m_updatingScrollBars = false;
}

void CPntCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    ApplyCentring();
    UpdateScrollBars();
}

// Painting already reads ScrollOffset, so scrolling only repaints instead of moving pixels.
void CPntCtrl::scrollContentsBy(int, int) { viewport()->update(); }

bool CPntCtrl::GridShown() const
{
    const int percent = GetZoomPercent();
    // The grid needs at least 200%, at least the user's minimum, and whole hundreds when asked:
    // 250% is hidden under m_gridWholeOnly.
    return m_grid && percent >= m_gridMinimum && percent > 199 && (!m_gridWholeOnly || percent % 100 == 0);
}

// The grid: one-pixel lines of a checker of the button shadow on the button face, on every pixel
// boundary of the image.
void CPntCtrl::OnAfterDrawImage(QPainter& painter)
{
    if (!GridShown() || m_image.IsEmpty())
        return;
    QImage checker(8, 8, QImage::Format_RGB32);
    const QRgb shadow = ui::GetSysColor(ui::COLOR_BTNSHADOW).rgb();
    const QRgb face = ui::GetSysColor(ui::COLOR_BTNFACE).rgb();
    for (int y = 0; y < 8; ++y) {
        const int bits = y % 2 ? 0x55 : 0xAA;
        for (int x = 0; x < 8; ++x)
            checker.setPixel(x, y, bits & (0x80 >> x) ? face : shadow);
    }
    const QBrush brush(checker);
    const QPoint o = m_origin - ScrollOffset();
    const int w = int(std::trunc(m_image.GetWidth() * m_zoom));
    const int h = int(std::trunc(m_image.GetHeight() * m_zoom));
    // Boundaries run from 0 to the width inclusive, so both outer edges get a line, placed with
    // the same truncation as ImageToClient.
    for (int i = 0; i <= m_image.GetWidth(); ++i)
        painter.fillRect(QRect(o.x() + int(std::trunc(i * m_zoom)), o.y(), 1, h), brush);
    for (int j = 0; j <= m_image.GetHeight(); ++j)
        painter.fillRect(QRect(o.x(), o.y() + int(std::trunc(j * m_zoom)), w, 1), brush);
}

void CPntCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), ui::GetSysColor(ui::COLOR_APPWORKSPACE));
    if (m_image.IsEmpty())
        return;

    OnBeforeDrawImage(painter);
    const QRect shown = ImageToClient(m_image.GetRect());
    // The transparency colour is keyed out only while its display is on.
    const COLORREF key = m_transparencyDisplay ? m_transparentColour : kNoColour;
    if (GetZoomPercent() == 100)
        m_image.DrawTransparent(painter, shown.x(), shown.y(), key);
    else
        m_image.StretchDrawTransparent(painter, shown.x(), shown.y(), shown.width(), shown.height(), key);
    OnAfterDrawImage(painter);

    // Outside select and text modes, the whole image gets a plain frame without handles.
    if (m_mode != ModeSelect && m_mode != ModeText)
        CPntTracker::DrawFrame(painter, shown, false);
    if (m_selectionVisible)
        CPntTracker::DrawFrame(painter, ImageToClient(m_selection), true);

    if (m_track) {
        const QRect frame = m_track->tracker.DragFrame();
        if (!frame.isEmpty()) {
            const int t = m_track->tracker.DragFrameWidth();
            const QBrush halftone(Qt::black, Qt::Dense4Pattern);
            // Four bands of thickness t: top and bottom at full width, and the sides only between
            // them, so corners are not painted twice. Since bottom() is top + height - 1, a
            // 10-high frame with t = 2 takes rows 0-1, 8-9 and 2-7.
            painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), t), halftone);
            painter.fillRect(QRect(frame.left(), frame.bottom() - t + 1, frame.width(), t), halftone);
            painter.fillRect(QRect(frame.left(), frame.top() + t, t, frame.height() - 2 * t), halftone);
            painter.fillRect(QRect(frame.right() - t + 1, frame.top() + t, t, frame.height() - 2 * t), halftone);
        }
    }
}
