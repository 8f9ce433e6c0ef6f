/*
 * Turns an entity into flat shapes on the UCS plane and tests them against a pick point or a
 * selection rectangle. shapesOf walks the entity: a block reference is exploded and each part is
 * walked in turn, with a BlockWalk guarding entry into blocks, and its visible attributes added as
 * boxes. Texts and attribute definitions become closed four-corner areas, curves become polylines
 * with arcs cut into short chords, and anything else becomes the bottom face of its extents box.
 * insideRect, touchesRect and hitsPoint then work only on those shapes.
 */
#include "cad/database/entityshapes.h"

#include "cad/database/blockwalk.h"

#include <QPolygonF>
#include <QLineF>
#include <cmath>

namespace cad::detail {
namespace {

// Each chord covers at most 5 degrees; a quarter arc gets ceil(0.25 × 72) = 18 chords.
constexpr int kSegmentsPerTurn = 72;

QPointF flat(const Point3d& world, const Matrix3d& toUcs)
{
    // Transforms to UCS and drops z, so the shapes are projections onto the UCS XY plane.
    const Point3d p = world.transformBy(toUcs);
    return {p.x, p.y};
}

void addPieces(const std::vector<CurvePiece>& pieces, const Matrix3d& toUcs, std::vector<Shape2d>& out)
{
    for (const CurvePiece& piece : pieces) {
        Shape2d s;
        if (piece.kind == CurvePiece::Segment) {
            s.points = {flat(piece.seg.start, toUcs), flat(piece.seg.end, toUcs)};
        } else {
            const EllipArc3d& a = piece.arc;
            const double sweep = a.endParam - a.startParam;
            // At least two chords, hence at least three points, even for a very short arc.
            const int n = std::max(2, int(std::ceil(sweep / kTwoPi * kSegmentsPerTurn)));
            for (int i = 0; i <= n; ++i)
                s.points.push_back(flat(a.pointAt(a.startParam + sweep * i / n), toUcs));
        }
        out.push_back(std::move(s));
    }
}

void addCorners(const std::array<Point3d, 4>& corners, const Matrix3d& toUcs, std::vector<Shape2d>& out)
{
    Shape2d s;
    s.area = true;
    for (const Point3d& c : corners)
        s.points.push_back(flat(c, toUcs));
    // Repeating the first corner closes the outline, so its last edge is tested like any other.
    s.points.push_back(s.points.front());
    out.push_back(std::move(s));
}

void addBox(const Extents3d& e, const Matrix3d& toUcs, std::vector<Shape2d>& out)
{
    const Point3d& a = e.minPoint;
    const Point3d& b = e.maxPoint;
    // Only the four corners at the box's minimum z are used.
    addCorners({Point3d(a.x, a.y, a.z), Point3d(b.x, a.y, a.z), Point3d(b.x, b.y, a.z), Point3d(a.x, b.y, a.z)}, toUcs,
               out);
}

void collect(const Entity& e, const Matrix3d& toUcs, BlockWalk& walk, bool inBlock, std::vector<Shape2d>& out)
{
    // Inside a block, the walk stops when walk.visit() returns false; top-level entities are never
    // stopped here.
    if (inBlock && !walk.visit())
        return;
    if (auto* ref = dynamic_cast<const BlockReference*>(&e)) {
        std::vector<std::unique_ptr<Entity>> parts;
        // leave() is called only when enter() succeeded, keeping the two paired. The attributes
        // are still added when the block is not entered.
        if (walk.enter(ref->blockTableRecord())) {
            if (ref->explode(parts) == ErrorStatus::eOk)
                for (const auto& part : parts)
                    collect(*part, toUcs, walk, true, out);
            walk.leave();
        }
        for (ObjectId id : ref->attributeIds()) {
            ObjectPtr<Attribute> att(id, OpenMode::ForRead);
            if (att && !att->isInvisible())
                addCorners(att->boundingPoints(), toUcs, out);
        }
        return;
    }
    if (auto* def = dynamic_cast<const AttributeDefinition*>(&e)) {
        if (!inBlock)  // a definition shows as its tag in the block's own drawing only
            addCorners(def->boundingPoints(), toUcs, out);
        return;
    }
    if (auto* text = dynamic_cast<const Text*>(&e)) {
        addCorners(text->boundingPoints(), toUcs, out);
        return;
    }
    const std::vector<CurvePiece> pieces = e.curvePieces();
    if (!pieces.empty()) {
        addPieces(pieces, toUcs, out);
        return;
    }
    Extents3d ext;
    if (e.getGeomExtents(ext) == ErrorStatus::eOk && ext.isValid())
        addBox(ext, toUcs, out);
}

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // The projection onto the segment is clamped to its ends; a zero-length segment measures from
    // its start point.
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

bool inRect(const QRectF& r, const QPointF& p)
{
    // Edges count as inside.
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

}  // namespace

std::vector<Shape2d> shapesOf(const Entity& entity, const Matrix3d& worldToUcs)
{
    std::vector<Shape2d> out;
    BlockWalk walk;
    collect(entity, worldToUcs, walk, false, out);
    return out;
}

bool insideRect(const std::vector<Shape2d>& shapes, const QRectF& rect)
{
    // An entity with no shapes is never selected by a window.
    if (shapes.empty())
        return false;
    for (const Shape2d& s : shapes)
        for (const QPointF& p : s.points)
            if (!inRect(rect, p))
                return false;
    return true;
}

bool touchesRect(const std::vector<Shape2d>& shapes, const QRectF& rect)
{
    // Three tests in turn: a point inside the rectangle, an edge crossing one of its borders, or a
    // text area that holds the whole rectangle.
    const QPointF corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    for (const Shape2d& s : shapes) {
        for (const QPointF& p : s.points)
            if (inRect(rect, p))
                return true;
        for (size_t i = 0; i + 1 < s.points.size(); ++i) {
            const QLineF seg(s.points[i], s.points[i + 1]);
            for (int k = 0; k < 4; ++k)
                if (seg.intersects(QLineF(corners[k], corners[(k + 1) % 4])) == QLineF::BoundedIntersection)
                    return true;
        }
        if (s.area && QPolygonF(QList<QPointF>(s.points.begin(), s.points.end())).containsPoint(rect.center(), Qt::OddEvenFill))
            return true;  // the window lies inside a text
    }
    return false;
}

bool hitsPoint(const std::vector<Shape2d>& shapes, const QPointF& p, double radius)
{
    for (const Shape2d& s : shapes) {
        // A one-point shape has no edges, so it is hit only within the radius of that point.
        if (s.points.size() == 1 && std::hypot(s.points[0].x() - p.x(), s.points[0].y() - p.y()) <= radius)
            return true;
        for (size_t i = 0; i + 1 < s.points.size(); ++i)
            if (distanceToSegment(p, s.points[i], s.points[i + 1]) <= radius)
                return true;
        if (s.area && QPolygonF(QList<QPointF>(s.points.begin(), s.points.end())).containsPoint(p, Qt::OddEvenFill))
            return true;
    }
    return false;
}

}  // namespace cad::detail
