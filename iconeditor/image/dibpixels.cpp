// CDIBSection: the pixels, colour matching and the drawing primitives.
//
// The rules the tools rely on: a width-1 line between equal points is one pixel and a line's end
// point is always set; rectangles and ellipses include both corner points; an outline of width w
// is centred on the shape's edge pixels; filled shapes have no outline; rounded corners are an
// ellipse of a third of the width and a third of the height.
#include "iconeditor/image/dibsection.h"

#include "ui/syscolors.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

uint16_t Get16(const uchar* p) { return uint16_t(p[0] | p[1] << 8); }

// 5 bits widened to 8 so that full intensity stays full.
int Widen5(int v) { return v << 3 | v >> 2; }

// A rectangle from two corner points, both included.
QRect Spanned(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

}  // namespace

uchar* CDIBSection::RowAt(int y)
{
    const int row = m_info.bmiHeader.biHeight < 0 ? y : GetHeight() - 1 - y;
    return reinterpret_cast<uchar*>(m_bits.data()) + qint64(row) * GetStride();
}

const uchar* CDIBSection::RowAt(int y) const
{
    const int row = m_info.bmiHeader.biHeight < 0 ? y : GetHeight() - 1 - y;
    return reinterpret_cast<const uchar*>(m_bits.constData()) + qint64(row) * GetStride();
}

uint32_t CDIBSection::GetPixelValue(int x, int y) const
{
    const uchar* row = RowAt(y);
    switch (GetBitCount()) {
    case 1: return row[x >> 3] >> (7 - (x & 7)) & 1;
    case 4: return row[x >> 1] >> (x & 1 ? 0 : 4) & 15;
    case 8: return row[x];
    case 16: return Get16(row + 2 * x) & 0x7FFF;
    case 24:
    case 32: {
        const uchar* p = row + qint64(x) * (GetBitCount() / 8);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    default: return 0;
    }
}

void CDIBSection::SetPixelValue(int x, int y, uint32_t v)
{
    uchar* row = RowAt(y);
    switch (GetBitCount()) {
    case 1: {
        const uchar bit = uchar(0x80 >> (x & 7));
        row[x >> 3] = v & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit;
        break;
    }
    case 4:
        row[x >> 1] = x & 1 ? uchar((row[x >> 1] & 0xF0) | (v & 15)) : uchar((row[x >> 1] & 0x0F) | (v & 15) << 4);
        break;
    case 8: row[x] = uchar(v); break;
    case 16:
        row[2 * x] = uchar(v);
        row[2 * x + 1] = uchar(v >> 8);
        break;
    case 24:
    case 32: {
        uchar* p = row + qint64(x) * (GetBitCount() / 8);
        p[0] = uchar(v);
        p[1] = uchar(v >> 8);
        p[2] = uchar(v >> 16);
        if (GetBitCount() == 32)
            p[3] = 0;
        break;
    }
    default: break;
    }
}

// Pixels x0..x1 (inclusive) of a row, already clipped.
void CDIBSection::FillSpan(int x0, int x1, int y, uint32_t value)
{
    if (x0 > x1)
        return;
    if (GetBitCount() == 8) {
        std::memset(RowAt(y) + x0, int(value), size_t(x1 - x0 + 1));
        return;
    }
    for (int x = x0; x <= x1; ++x)
        SetPixelValue(x, y, value);
}

QRgb CDIBSection::RgbOfValue(uint32_t v) const
{
    if (m_colourCount)
        return v < uint32_t(m_colourCount) ? RgbOfQuad(m_info.bmiColors[v]) : qRgb(0, 0, 0);
    if (GetBitCount() == 16)
        return qRgb(Widen5(v >> 10 & 31), Widen5(v >> 5 & 31), Widen5(v & 31));
    return 0xFF000000 | v;
}

COLORREF CDIBSection::GetPixelAt(int x, int y) const
{
    if (IsEmpty() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return kNoColour;
    const QRgb c = RgbOfValue(GetPixelValue(x, y));
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

uint32_t CDIBSection::MapColour(COLORREF colour) const
{
    if ((colour >> 24) == 0x01)  // an index into the colour table
        return m_colourCount && (colour & 0xFFFF) < uint32_t(m_colourCount) ? colour & 0xFFFF : 0;
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    if (m_colourCount) {
        // The nearest entry; the first of equals.
        uint32_t best = 0;
        int bestDistance = INT32_MAX;
        for (int i = 0; i < m_colourCount; ++i) {
            const RGBQUAD& q = m_info.bmiColors[i];
            const int dr = q.rgbRed - r, dg = q.rgbGreen - g, db = q.rgbBlue - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = uint32_t(i);
                if (d == 0)
                    break;
            }
        }
        return best;
    }
    if (GetBitCount() == 16)
        return uint32_t(r >> 3) << 10 | uint32_t(g >> 3) << 5 | uint32_t(b >> 3);
    return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16;
}

void CDIBSection::ApplyMask(const QImage& mask, QPoint origin, uint32_t value)
{
    const QRect area = QRect(origin, mask.size()) & GetRect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* m = mask.constScanLine(y - origin.y());
        int run = -1;
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            const bool on = x <= area.right() && m[x - origin.x()] >= 0x80;
            if (on && run < 0)
                run = x;
            else if (!on && run >= 0) {
                FillSpan(run, x - 1, y, value);
                run = -1;
            }
        }
    }
    Changed();
}

namespace {

// Qt fills the shape, unantialiased (a pixel is in when its centre is), into an 8-bit mask of
// `bounds` (image coordinates).
QImage FillMask(const QRect& bounds, const QPainterPath& shape)
{
    QImage mask(bounds.size(), QImage::Format_Alpha8);
    mask.fill(0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(-bounds.topLeft());
    p.fillPath(shape, Qt::black);
    return mask;
}

// The pixels of a filled mask that touch its outside: a one-pixel outline of the shape.
QImage Outline(const QImage& filled)
{
    QImage edge(filled.size(), QImage::Format_Alpha8);
    edge.fill(0);
    const int w = filled.width(), h = filled.height();
    auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && filled.constScanLine(y)[x] >= 0x80; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (on(x, y) && !(on(x - 1, y) && on(x + 1, y) && on(x, y - 1) && on(x, y + 1)))
                edge.scanLine(y)[x] = 0xFF;
    return edge;
}

// The area a pen of width w covers along the path: round ends and joins. An even width centred on
// pixel centres has its edges on pixel centres too; nudged up and left, those pixels are always
// in above and left of the path and out below and right of it.
QPainterPath Stroke(const QPainterPath& path, int width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const double nudge = width % 2 ? 0.0 : -1.0 / 64;
    return stroker.createStroke(path).translated(nudge, nudge);
}

QPainterPath Disc(double cx, double cy, double diameter)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), diameter / 2, diameter / 2);
    return p;
}

// The pixel-centre box of a shape between two corner pixels (the path its outline follows).
QRectF CentreBox(const QRect& r) { return QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1); }

}  // namespace

// Fills `shape` (or, with `outline`, its one-pixel edge) in the value, within the image. The mask
// reaches one pixel past the image, so that an edge is not found where the image merely ends.
void CDIBSection::FillShape(const QPainterPath& shape, uint32_t value, bool outline)
{
    const QRect bounds = shape.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & GetRect().adjusted(-1, -1, 1, 1);
    if (bounds.isEmpty())
        return;
    const QImage mask = FillMask(bounds, shape);
    ApplyMask(outline ? Outline(mask) : mask, bounds.topLeft(), value);
}

bool CDIBSection::SetPixelAt(int x, int y, int size, COLORREF colour)
{
    if (IsEmpty())
        return false;
    const uint32_t v = MapColour(colour);
    if (size <= 1) {
        if (GetRect().contains(x, y)) {
            SetPixelValue(x, y, v);
            Changed();
        }
        return true;
    }
    // A dot of that diameter.
    FillShape(Disc(x + 0.5, y + 0.5, size), v, false);
    return true;
}

bool CDIBSection::Line(int x1, int y1, int x2, int y2, int width, COLORREF colour)
{
    if (IsEmpty())
        return false;
    const uint32_t v = MapColour(colour);
    if (width <= 1) {
        // Bresenham, both ends included; only the pixels inside the image are written.
        const QRect image = GetRect();
        const int64_t dx = std::abs(int64_t(x2) - x1), dy = -std::abs(int64_t(y2) - y1);
        const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        int64_t err = dx + dy;
        int64_t x = x1, y = y1;
        for (;;) {
            if (image.contains(int(x), int(y)))
                SetPixelValue(int(x), int(y), v);
            if (x == x2 && y == y2)
                break;
            const int64_t e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
        Changed();
        return true;
    }
    if (x1 == x2 && y1 == y2)
        return SetPixelAt(x1, y1, width, colour);
    QPainterPath axis(QPointF(x1 + 0.5, y1 + 0.5));
    axis.lineTo(x2 + 0.5, y2 + 0.5);
    FillShape(Stroke(axis, width), v, false);
    if (GetRect().contains(x2, y2))
        SetPixelValue(x2, y2, v);
    Changed();
    return true;
}

bool CDIBSection::RectangleShape(int x1, int y1, int x2, int y2, int width, COLORREF colour, bool filled, bool rounded)
{
    if (IsEmpty())
        return false;
    if (width <= 1 && x1 == x2 && y1 == y2)
        return SetPixelAt(x1, y1, 1, colour);
    const uint32_t v = MapColour(colour);
    const QRect r = Spanned(x1, y1, x2, y2);
    if (!rounded && (filled || width <= 1)) {
        // Exact spans: the whole box, or its four edge lines.
        const QRect image = GetRect();
        for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), image.bottom()); ++y) {
            const bool edgeRow = y == r.top() || y == r.bottom();
            const int left = std::max(r.left(), 0), right = std::min(r.right(), image.right());
            if (filled || edgeRow)
                FillSpan(left, right, y, v);
            else {
                if (r.left() >= 0 && r.left() <= image.right())
                    SetPixelValue(r.left(), y, v);
                if (r.right() >= 0 && r.right() <= image.right())
                    SetPixelValue(r.right(), y, v);
            }
        }
        Changed();
        return true;
    }
    // Rounded corners: an ellipse of a third of the width and of the height.
    const double rx = r.width() / 3 / 2.0, ry = r.height() / 3 / 2.0;
    QPainterPath box;
    if (filled || width <= 1) {
        box.addRoundedRect(QRectF(r), rx, ry);
        FillShape(box, v, !filled);
    } else {
        if (rounded)
            box.addRoundedRect(CentreBox(r), rx, ry);
        else
            box.addRect(CentreBox(r));
        FillShape(Stroke(box, width), v, false);
    }
    return true;
}

bool CDIBSection::EllipseShape(int x1, int y1, int x2, int y2, int width, COLORREF colour, bool filled)
{
    if (IsEmpty())
        return false;
    if (width <= 1 && x1 == x2 && y1 == y2)
        return SetPixelAt(x1, y1, 1, colour);
    const uint32_t v = MapColour(colour);
    const QRect r = Spanned(x1, y1, x2, y2);
    QPainterPath shape;
    if (filled || width <= 1) {
        shape.addEllipse(QRectF(r));
        FillShape(shape, v, !filled);
    } else {
        shape.addEllipse(CentreBox(r));
        FillShape(Stroke(shape, width), v, false);
    }
    return true;
}

bool CDIBSection::DrawTextIn(const QString& text, const QRect& rect, unsigned format, COLORREF colour,
                             const QFont* font)
{
    if (IsEmpty())
        return false;
    if (text.isEmpty())
        return true;
    if (colour == kWindowTextColour) {
        const QColor c = ui::GetSysColor(ui::COLOR_WINDOWTEXT);
        colour = RGB(c.red(), c.green(), c.blue());
    }
    int flags = format & DT_RIGHT ? Qt::AlignRight : format & DT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    if (format & DT_SINGLELINE)
        flags |= format & DT_BOTTOM ? Qt::AlignBottom : format & DT_VCENTER ? Qt::AlignVCenter : Qt::AlignTop;
    else
        flags |= Qt::AlignTop;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    const QRect box = rect.normalized();
    const QRect bounds = box & GetRect();
    if (bounds.isEmpty())
        return true;
    QFont f = font ? *font : QFont();
    f.setStyleStrategy(QFont::NoAntialias);
    QImage mask(bounds.size(), QImage::Format_Alpha8);
    mask.fill(0);
    QPainter p(&mask);
    p.translate(-bounds.topLeft());
    p.setClipRect(box);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(box, flags, text);
    p.end();
    ApplyMask(mask, bounds.topLeft(), MapColour(colour));
    return true;
}

bool CDIBSection::FloodFill(int x, int y, COLORREF colour)
{
    if (IsEmpty())
        return false;
    if (!GetRect().contains(x, y))
        return true;  // a click in the margin fills nothing
    const uint32_t from = GetPixelValue(x, y);
    const uint32_t to = MapColour(colour);
    if (from == to)
        return true;
    // Scan lines: fill a run, then look for runs of the old colour above and below it.
    const int w = GetWidth(), h = GetHeight();
    std::vector<QPoint> seeds{{x, y}};
    while (!seeds.empty()) {
        const QPoint s = seeds.back();
        seeds.pop_back();
        if (GetPixelValue(s.x(), s.y()) != from)
            continue;
        int left = s.x(), right = s.x();
        while (left > 0 && GetPixelValue(left - 1, s.y()) == from)
            --left;
        while (right < w - 1 && GetPixelValue(right + 1, s.y()) == from)
            ++right;
        FillSpan(left, right, s.y(), to);
        for (int ny : {s.y() - 1, s.y() + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inRun = false;
            for (int nx = left; nx <= right; ++nx) {
                const bool match = GetPixelValue(nx, ny) == from;
                if (match && !inRun)
                    seeds.push_back({nx, ny});
                inRun = match;
            }
        }
    }
    Changed();
    return true;
}

bool CDIBSection::FillAll(COLORREF colour)
{
    return FillRectangle(QRect(0, 0, GetWidth() + 1, GetHeight() + 1), colour);
}

bool CDIBSection::FillRectangle(const QRect& rect, COLORREF colour)
{
    if (IsEmpty())
        return false;
    const QRect area = rect.normalized() & GetRect();
    const uint32_t v = MapColour(colour);
    for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y)
        FillSpan(area.left(), area.right(), y, v);
    Changed();
    return true;
}

bool CDIBSection::CopyRect(const CDIBSection& source, const QRect& from, QPoint to, COLORREF leaveOut)
{
    if (IsEmpty() || source.IsEmpty())
        return false;
    // Clip the source part to the source, then its landing place to this image.
    QRect part = from.normalized() & source.GetRect();
    QPoint at = to + (part.topLeft() - from.normalized().topLeft());
    const QRect landing = QRect(at, part.size()) & GetRect();
    if (landing.isEmpty())
        return true;
    part = QRect(part.topLeft() + (landing.topLeft() - at), landing.size());
    at = landing.topLeft();

    const bool sameFormat = source.GetBitCount() == GetBitCount() && source.m_colourCount == m_colourCount &&
                            std::equal(m_info.bmiColors, m_info.bmiColors + m_colourCount, source.m_info.bmiColors,
                                       [](const RGBQUAD& a, const RGBQUAD& b) { return std::memcmp(&a, &b, 3) == 0; });
    const bool skip = leaveOut != kNoColour;
    const uint32_t key = skip ? source.MapColour(leaveOut) : 0;
    // Another format: each source colour matched once.
    std::vector<uint32_t> lookup;
    if (!sameFormat && source.m_colourCount) {
        for (int i = 0; i < source.m_colourCount; ++i) {
            const QRgb c = RgbOfQuad(source.m_info.bmiColors[i]);
            lookup.push_back(MapColour(RGB(qRed(c), qGreen(c), qBlue(c))));
        }
    }
    if (sameFormat && !skip && GetBitCount() >= 8) {
        const int bytes = GetBitCount() / 8;
        for (int row = 0; row < part.height(); ++row)
            std::memmove(RowAt(at.y() + row) + qint64(at.x()) * bytes,
                         source.RowAt(part.y() + row) + qint64(part.x()) * bytes, size_t(part.width()) * bytes);
    } else {
        for (int row = 0; row < part.height(); ++row)
            for (int col = 0; col < part.width(); ++col) {
                const uint32_t v = source.GetPixelValue(part.x() + col, part.y() + row);
                if (skip && v == key)
                    continue;
                if (sameFormat) {
                    SetPixelValue(at.x() + col, at.y() + row, v);
                } else if (!lookup.empty()) {
                    SetPixelValue(at.x() + col, at.y() + row, v < lookup.size() ? lookup[v] : lookup[0]);
                } else {
                    const QRgb c = source.RgbOfValue(v);
                    SetPixelValue(at.x() + col, at.y() + row, MapColour(RGB(qRed(c), qGreen(c), qBlue(c))));
                }
            }
    }
    Changed();
    return true;
}
