/*
 * Maps between drawing coordinates and device pixels, and paints a drawing through that mapping. A
 * view is a centre, a height in drawing units and a pixel size. The scale is pixels per unit, and
 * y points up in the drawing but down on screen. zoomExtents builds a view that fits a box, and
 * pixelToUcsPlane turns a pixel into a point on a UCS plane. colorOfIndex resolves colour indices
 * against the view's foreground. paintDatabase sets up the painter and hands the whole of model
 * space to a DrawingPainter.
 */
#include "cad/render.h"

#include "ui/acipalette.h"

#include "cad/editor/drawingpainter.h"

#include <QPainter>

namespace cad {

// ---------------------------------------------------------------------------------------------
// View

ViewTransform::ViewTransform(const Point2d& center, double height, const QSize& pixels)
    : m_center(center), m_height(height > 0 && std::isfinite(height) ? height : 10),
      m_size(pixels.isEmpty() ? QSize(1, 1) : pixels)
{
}

// Fits the box's x/y extent into the pixel size, leaving `margin` (a fraction of each side) free.
// Example: a 100×20 box in 800×600 pixels with margin 0.05 gives usable 0.9 and max(20,
// 100·600/800 = 75) / 0.9 ≈ 83.3 units of height.
ViewTransform ViewTransform::zoomExtents(const Extents3d& box, const QSize& pixels, double margin)
{
    const QSize size = pixels.isEmpty() ? QSize(1, 1) : pixels;
    if (!box.isValid())
        return {{0, 0}, 10, size};
    const double w = box.maxPoint.x - box.minPoint.x, h = box.maxPoint.y - box.minPoint.y;
    // Keeps the divisor positive even when the margin is 0.5 or more.
    const double usable = std::max(1e-3, 1 - 2 * margin);
    double height = std::max(h, w * size.height() / size.width()) / usable;
    // A degenerate box (a single point) would give zero height and an infinite scale.
    if (height <= 0)
        height = 10;
    return {{(box.minPoint.x + box.maxPoint.x) / 2, (box.minPoint.y + box.maxPoint.y) / 2}, height, size};
}

double ViewTransform::pixelsPerUnit() const { return m_size.height() / m_height; }

ViewTransform ViewTransform::zoomed(double factor) const
{
    return {m_center, factor > 0 ? m_height / factor : m_height, m_size};
}

Extents3d ViewTransform::window() const
{
    // The half-width follows from the height and the pixel aspect ratio, so the window matches
    // what the pixels show.
    const double hw = m_height * m_size.width() / m_size.height() / 2, hh = m_height / 2;
    return Extents3d(Point3d(m_center.x - hw, m_center.y - hh), Point3d(m_center.x + hw, m_center.y + hh));
}

// Example: centre (0,0), height 10, 800×600 pixels gives s = 60, so world (1,1) maps to (460,
// 240); the y flip puts larger y higher on screen.
QPointF ViewTransform::toPixel(const Point3d& w) const
{
    const double s = pixelsPerUnit();
    return {(w.x - m_center.x) * s + m_size.width() / 2.0, m_size.height() / 2.0 - (w.y - m_center.y) * s};
}

// The inverse of toPixel, with z set to 0.
Point3d ViewTransform::toWorld(const QPointF& p) const
{
    const double s = pixelsPerUnit();
    return {(p.x() - m_size.width() / 2.0) / s + m_center.x, (m_size.height() / 2.0 - p.y()) / s + m_center.y, 0};
}

QTransform ViewTransform::toPixelTransform() const
{
    const double s = pixelsPerUnit();
    // The same mapping as toPixel in matrix form (scale s, y negated, then translate), so painters
    // can draw in world units.
    return QTransform(s, 0, 0, -s, m_size.width() / 2.0 - m_center.x * s, m_size.height() / 2.0 + m_center.y * s);
}

// Projects the pixel's z = 0 world point along viewDir onto the UCS plane: t is chosen so that (w
// + t·viewDir − origin)·n = 0.
Point3d pixelToUcsPlane(const ViewTransform& view, const QPointF& pixel, const CoordSystem& ucs, const Vector3d& viewDir)
{
    const Point3d w = view.toWorld(pixel);
    const Vector3d n = ucs.zAxis();
    const double dn = viewDir.dotProduct(n);
    // A view direction lying in the plane, or a zero one, has no intersection, so the unprojected
    // point is returned.
    if (std::fabs(dn) < 1e-12 || viewDir.isZeroLength())
        return w;
    const double t = (ucs.origin - w).dotProduct(n) / dn;
    return w + viewDir * t;
}

// ---------------------------------------------------------------------------------------------
// Colours

QColor colorOfIndex(int c, const QColor& foreground)
{
    // 7 is white on a dark view and black on a light one: the view's foreground.
    if (c <= 0 || c == 7 || c > 255)
        return foreground;
    // Indices 1–255 other than 7 come from the palette.
    return QColor(ui::aciColor(c));
}

// ---------------------------------------------------------------------------------------------
// Painting

void paintDatabase(QPainter& painter, const Database& db, const ViewTransform& view, const PaintOptions& options)
{
    // Saved and restored so that the caller's transform and hints survive. The transform is reset
    // because the view yields device pixels.
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, options.antialias);
    painter.setRenderHint(QPainter::TextAntialiasing, options.antialias);
    if (options.fillBackground)
        painter.fillRect(QRect(QPoint(0, 0), view.size()), options.background);
    detail::DrawingPainter(painter, db, view, options).paintModelSpace();
    painter.restore();
}

}  // namespace cad
