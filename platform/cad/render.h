#pragma once
// Painting drawings: the view transform of a plan view (world X to the right, world Y up),
// zoom to extents, view pixels to world points on a UCS plane, and painting a database's model
// space with its blocks expanded onto a QPainter.
#include "cad/database.h"
#include "cad/entities.h"
#include "cad/geometry.h"

#include <QColor>
#include <QPointF>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <memory>

class QPainter;

namespace cad {

// World (the plane z = 0 seen from above) to the pixels of a view.
class ViewTransform {
public:
    ViewTransform() = default;
    // The view shows `height` world units from top to bottom around `center`.
    ViewTransform(const Point2d& center, double height, const QSize& pixels);
    // The whole box (or window) with a margin of `margin` of the view on each side; an empty box
    // gives a view of the origin ten units tall.
    static ViewTransform zoomExtents(const Extents3d& box, const QSize& pixels, double margin = 0.05);

    Point2d center() const { return m_center; }
    double height() const { return m_height; }
    QSize size() const { return m_size; }
    double pixelsPerUnit() const;
    // The same view made `factor` times larger (a factor below 1 shows more of the drawing).
    ViewTransform zoomed(double factor) const;
    ViewTransform resized(const QSize& pixels) const { return {m_center, m_height, pixels}; }
    // The world window the view shows.
    Extents3d window() const;

    QPointF toPixel(const Point3d& world) const;
    // The point of the plane z = 0 under a pixel.
    Point3d toWorld(const QPointF& pixel) const;
    QTransform toPixelTransform() const;

private:
    Point2d m_center;
    double m_height = 10;
    QSize m_size{100, 100};
};

// The world point on the XY plane of `ucs` under a pixel, seen along `viewDir` (the direction
// from the eye into the drawing's depth; the plan view looks along -Z). When the line of sight
// runs along the plane, the point of the view plane itself.
Point3d pixelToUcsPlane(const ViewTransform& view, const QPointF& pixel, const CoordSystem& ucs,
                        const Vector3d& viewDir = {0, 0, -1});

// What a view keeps from one paint of a drawing to the next, so that painting it again costs
// little: the texts it shaped, found again by their bytes, code page and font (the least used go
// when many are kept), and the boxes and colours of model space's entities, kept until the
// drawing tells of a change. It serves one drawing at a time, on the thread that made it.
class PaintCache {
public:
    PaintCache();
    ~PaintCache();
    PaintCache(const PaintCache&) = delete;
    PaintCache& operator=(const PaintCache&) = delete;

    // The texts kept shaped, their glyphs, and how many texts were shaped since it was made.
    size_t textCount() const;
    size_t glyphCount() const;
    uint64_t shapedTexts() const;
    // How many times the boxes of model space's entities were found.
    uint64_t boxFinds() const;
    void clear();

    struct Data;
    Data& data() { return *d; }

private:
    std::unique_ptr<Data> d;
};

struct PaintOptions {
    QColor background = Qt::black;
    QColor foreground = Qt::white;  // colour 7
    bool fillBackground = true;
    bool monochrome = false;  // every entity in the foreground colour
    bool antialias = true;
    // What is kept from one paint to the next (a view's); none: what a paint finds is for it alone.
    PaintCache* cache = nullptr;
};

// Paints model space: every visible entity (layer on and thawed), references with their blocks
// and attributes, colours by layer and by block resolved. Highlighted entities are dashed.
// Only what the view shows is drawn, and at a size that shows: an entity outside the view is
// skipped, one smaller than two pixels each way is a dot, a text too small to read is a line
// through its box, and of a text longer than the view only the part in the view is laid out. A
// run of segments that keeps within a quarter pixel of a line is one segment, an array's copies
// closer than half a pixel are drawn a few to the pixel, and lines of a multiline text closer
// than a pixel are one stroke to the pixel: what shows is the same, give or take a pixel.
void paintDatabase(QPainter& painter, const Database& db, const ViewTransform& view, const PaintOptions& options = {});

// The colour of a colour number (1 red ... 7 the foreground ... 255), as the host shows them.
QColor colorOfIndex(int color, const QColor& foreground = Qt::white);

}  // namespace cad
