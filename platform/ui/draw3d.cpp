/*
 * Paints one-pixel 3D frames, two-ring raised or sunken edges, scroll-button faces with triangular
 * arrows, and embossed shapes, all in system colours. DrawEdge builds on Draw3dRect.
 * DrawScrollButton uses both, and for an inactive button it uses the callback form of
 * DrawEmbossed. The picture form of DrawEmbossed also goes through that callback form, with a
 * tinted shape.
 */
#include "draw3d.h"

#include "syscolors.h"

#include <QPainter>

#include <algorithm>

namespace ui {

void Draw3dRect(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    const int x = r.x(), y = r.y(), cx = r.width(), cy = r.height();
    if (cx <= 0 || cy <= 0)
        return;
    // The top and left strokes stop one pixel short, so the bottom-right colour owns the top-right
    // and bottom-left corners; a 1x1 rectangle gets only one bottom-right pixel.
    p.fillRect(x, y, cx - 1, 1, topLeft);
    p.fillRect(x, y, 1, cy - 1, topLeft);
    p.fillRect(x + cx - 1, y, 1, cy, bottomRight);
    p.fillRect(x, y + cy - 1, cx, 1, bottomRight);
}

void DrawEdge(QPainter& p, const QRect& r, unsigned edge)
{
    QRect ring = r;
    // Raised wins when both outer flags are set, and the inner ring moves one pixel inwards only
    // when an outer ring was drawn.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (edge & BDR_RAISEDOUTER)
            Draw3dRect(p, ring, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        else
            Draw3dRect(p, ring, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        ring.adjust(1, 1, -1, -1);
    }
    if (edge & BDR_RAISEDINNER)
        Draw3dRect(p, ring, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    else if (edge & BDR_SUNKENINNER)
        Draw3dRect(p, ring, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
}

void DrawScrollButton(QPainter& p, const QRect& r, unsigned state)
{
    if (r.isEmpty())
        return;
    p.fillRect(r, GetSysColor(COLOR_BTNFACE));
    const bool pushed = state & DFCS_PUSHED;
    if (state & DFCS_FLAT)
        Draw3dRect(p, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    else if (pushed)
        Draw3dRect(p, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    else
        DrawEdge(p, r, EDGE_RAISED);

    // The arrow: a triangle of odd width about half the button's smaller side.
    int base = std::min(r.width(), r.height()) / 2;
    // Forced odd and at least 3, so the rows narrow by two down to a one-pixel tip: a 16x16 button
    // gives base 9 and height 5, with rows 9, 7, 5, 3 and 1 wide.
    base = std::max(3, base | 1);
    const int height = (base + 1) / 2;
    const QPoint centre = r.center() + (pushed ? QPoint(1, 1) : QPoint());
    const int left = centre.x() - base / 2;
    const int top = centre.y() - height / 2;
    const bool down = (state & 0xF) == DFCS_SCROLLDOWN;
    const auto arrow = [&](QPoint offset, const QColor& colour) {
        for (int i = 0; i < height; ++i) {
            // An up arrow puts its widest row at the bottom, a down arrow at the top.
            const int row = down ? i : height - 1 - i;
            p.fillRect(left + i + offset.x(), top + row + offset.y(), base - 2 * i, 1, colour);
        }
    };
    if (state & DFCS_INACTIVE)
        DrawEmbossed(arrow);
    else
        arrow({}, GetSysColor(COLOR_BTNTEXT));
}

void DrawEmbossed(const std::function<void(QPoint offset, const QColor& colour)>& draw)
{
    // Highlight first, so the shadow pass painted in place covers it except along the one-pixel
    // offset.
    draw(QPoint(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    draw(QPoint(0, 0), GetSysColor(COLOR_BTNSHADOW));
}

void DrawEmbossed(QPainter& p, QPoint at, const QImage& picture)
{
    if (picture.isNull())
        return;
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage shape(source.size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    // A source pixel joins the shape when it is at least half opaque and not pure white; the shape
    // is opaque black there and transparent elsewhere.
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(shape.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            if (qAlpha(in[x]) >= 128 && (in[x] & 0xFFFFFF) != 0xFFFFFF)
                out[x] = 0xFF000000;
    }
    DrawEmbossed([&](QPoint offset, const QColor& colour) {
        QImage tinted = shape;
        QPainter tint(&tinted);
        // SourceIn keeps the shape's alpha and replaces its colour, so each pass draws the shape
        // in one flat colour on a fresh copy.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), colour);
        tint.end();
        p.drawImage(at + offset, tinted);
    });
}

}  // namespace ui
