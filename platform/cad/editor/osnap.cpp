// Object snaps: the running snaps of OSMODE on the points that prompts take, and the override
// of one point ("end", "mid", ... "none") typed at a point prompt.
#include "cad/editor/osnap.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "cad/render.h"

#include <QWidget>
#include <cmath>

namespace cad::detail {
namespace {

// NONE selects 0, with which PointSnap leaves the typed point unsnapped.
struct Override {
    const char* name;  // the shortest form is its first three letters
    int modes;
};
// No two names share their first three letters, so an answer matches at most one entry.
const Override kOverrides[] = {
    {"NONE", 0},     {"ENDPOINT", kSnapEnd}, {"MIDPOINT", kSnapMid},   {"CENTER", kSnapCen},
    {"NODE", kSnapNode}, {"QUADRANT", kSnapQuad}, {"INTERSECTION", kSnapInt}, {"INSERTION", kSnapIns},
    {"PERPENDICULAR", kSnapPerp}, {"TANGENT", kSnapTan}, {"NEAREST", kSnapNear},
};

// The pieces of the entities whose boxes come within `reach` of p (world), each with its entity.
struct Near {
    const Entity* entity;
    std::vector<CurvePiece> pieces;
};

// The tolerance is relative: a major length of 10 and a minor of 10.000000005 differ by 5e-9,
// under 1e-8, so that arc counts as circular.
double radiusOf(const EllipArc3d& a) { return a.major.length(); }
bool isCircular(const EllipArc3d& a) { return std::fabs(a.major.length() - a.minor.length()) <= 1e-9 * a.major.length(); }

// Clamping snaps a point beyond an end to that end: a parameter of 1.3 becomes 1.
Point3d closestOnSegment(const LineSeg3d& s, const Point3d& p) { return s.pointAt(std::clamp(s.paramOf(p), 0.0, 1.0)); }

// The nearest point of an arc's curve to p: for a circular arc along the ray from the centre,
// else by sampling and refining the parameter.
std::optional<Point3d> closestOnArc(const EllipArc3d& a, const Point3d& p)
{
    if (isCircular(a)) {
        // Removing the normal component projects p onto the arc's plane; the nearest curve point
        // lies along that direction at the radius.
        const Vector3d n = a.normal();
        Vector3d v = p - a.center;
        v = v - n * v.dotProduct(n);
        // On the axis every curve point is equally far, so the start is answered.
        if (v.isZeroLength())
            return a.pointAt(a.startParam);
        const Point3d q = a.center + v.normal() * radiusOf(a);
        // When that point falls outside the arc's sweep, the nearer end is the closest point.
        if (a.containsParam(a.paramOf(q)))
            return q;
        const Point3d s = a.pointAt(a.startParam), e = a.pointAt(a.endParam);
        return p.distanceTo(s) <= p.distanceTo(e) ? s : e;
    }
    double best = a.startParam, bestD = 1e300;
    // 257 samples, ends included, then forty halvings of the step, each trying best plus and minus
    // the half step within the sweep; for a 2π sweep the step shrinks from about 0.0245 to
    // 2.2e-14.
    const int steps = 256;
    for (int i = 0; i <= steps; ++i) {
        const double t = a.startParam + (a.endParam - a.startParam) * i / steps;
        const double d = a.pointAt(t).distanceTo(p);
        if (d < bestD)
            bestD = d, best = t;
    }
    double step = (a.endParam - a.startParam) / steps;
    for (int k = 0; k < 40; ++k) {
        step /= 2;
        for (double t : {best - step, best + step})
            if (t >= a.startParam && t <= a.endParam && a.pointAt(t).distanceTo(p) < bestD)
                bestD = a.pointAt(t).distanceTo(p), best = t;
    }
    return a.pointAt(best);
}

// Appends the snap points that modes asks of one entity, piece by piece, then its insertion point
// once; perpendicular and tangent points on arcs need from and a circular arc.
void candidates(const Near& n, int modes, const Point3d& p, const std::optional<Point3d>& from, std::vector<Point3d>& out)
{
    for (const CurvePiece& piece : n.pieces) {
        if (piece.kind == CurvePiece::Segment) {
            const LineSeg3d& s = piece.seg;
            if (modes & kSnapEnd) {
                out.push_back(s.start);
                out.push_back(s.end);
            }
            if (modes & kSnapMid)
                out.push_back(s.pointAt(0.5));
            if (modes & kSnapNear)
                out.push_back(closestOnSegment(s, p));
            // Only a foot within the segment, parameter 0 to 1, is offered.
            if ((modes & kSnapPerp) && from) {
                const double t = s.paramOf(*from);
                if (t >= 0 && t <= 1)
                    out.push_back(s.pointAt(t));
            }
            continue;
        }
        const EllipArc3d& a = piece.arc;
        // A closed arc has no ends or middle.
        if ((modes & kSnapEnd) && !a.isClosed()) {
            out.push_back(a.pointAt(a.startParam));
            out.push_back(a.pointAt(a.endParam));
        }
        if ((modes & kSnapMid) && !a.isClosed())
            out.push_back(a.pointAt((a.startParam + a.endParam) / 2));
        if (modes & kSnapCen)
            out.push_back(a.center);
        if (modes & kSnapQuad)
            for (int q = 0; q < 4; ++q)
                if (a.containsParam(q * kPi / 2))
                    out.push_back(a.pointAt(q * kPi / 2));
        if (modes & kSnapNear)
            if (std::optional<Point3d> c = closestOnArc(a, p))
                out.push_back(*c);
        if (from && isCircular(a)) {
            const double r = radiusOf(a);
            const Vector3d n = a.normal();
            Vector3d v = *from - a.center;
            v = v - n * v.dotProduct(n);
            const double d = v.length();
            // Both ends of the diameter along from's direction are perpendicular feet; from on the
            // axis (d 0) gives none.
            if ((modes & kSnapPerp) && d > 0) {
                for (double sign : {1.0, -1.0}) {
                    const Point3d q = a.center + v.normal() * (sign * r);
                    if (a.containsParam(a.paramOf(q)))
                        out.push_back(q);
                }
            }
            // From outside only: r 1 and d 2 give alpha acos(0.5), 60 degrees, and tangent points
            // 60 degrees either side of the direction to from.
            if ((modes & kSnapTan) && d > r) {
                // The points whose radius is perpendicular to the line from `from`.
                const double alpha = std::acos(r / d);
                const Vector3d u = v.normal();
                for (double sign : {1.0, -1.0}) {
                    const Point3d q = a.center + u.rotateBy(sign * alpha, n) * r;
                    if (a.containsParam(a.paramOf(q)))
                        out.push_back(q);
                }
            }
        }
    }
    // Added once per entity, even one with no pieces.
    if (modes & kSnapIns) {
        if (const auto* t = dynamic_cast<const Text*>(n.entity))
            out.push_back(t->isDefaultAlignment() ? t->position() : t->alignmentPoint());
        else if (const auto* m = dynamic_cast<const MText*>(n.entity))
            out.push_back(m->location());
        else if (const auto* r = dynamic_cast<const BlockReference*>(n.entity))
            out.push_back(r->position());
    }
}

}  // namespace

std::optional<int> snapOverrideOf(const QString& answer)
{
    QString a = answer.trimmed().toUpper();
    if (a.startsWith(u'_'))
        a.remove(0, 1);  // the language-independent form
    if (a.size() < 3)
        return std::nullopt;
    // '_end' has become 'END' here, which 'ENDPOINT' starts: kSnapEnd (1). 'endpoints' starts no
    // name and gives none.
    for (const Override& o : kOverrides)
        if (QLatin1String(o.name).startsWith(a))
            return o.modes;
    return std::nullopt;
}

double apertureSize(const Database& db)
{
    // 10 pixels at 2 pixels per unit give an aperture of 5 world units; the 1e-12 floor keeps a
    // zero scale from dividing by zero.
    int pixels = getVarInt(QStringLiteral("APERTURE"), 10);
    QSize size(1024, 768);
    if (QWidget* view = acadDwgView(); view && !view->size().isEmpty())
        size = view->size();
    const double perPixel = 1.0 / std::max(1e-12, viewOf(db, size).pixelsPerUnit());
    return pixels * perPixel;
}

namespace {
// Calls fn with each model space entity of the current drawing whose box comes within the snap
// aperture of point, and answers the aperture; none without a current drawing. The view looks
// down on the drawing: nearness is measured in the XY plane.
template <class Fn>
std::optional<double> forEntitiesNear(const Point3d& point, Fn fn)
{
    Document* doc = curDoc();
    if (!doc)
        return std::nullopt;
    Database& db = *doc->database();
    const double reach = apertureSize(db);
    ObjectPtr<BlockTableRecord> model(db.modelSpaceId(), OpenMode::ForRead);
    if (!model)
        return std::nullopt;
    for (ObjectId id : model->entityIds()) {
        ObjectPtr<Entity> e(id, OpenMode::ForRead);
        if (!e)
            continue;
        Extents3d box;
        if (e->getGeomExtents(box) != Es::eOk || !box.isValid())
            continue;
        // The box grows by reach in x and y only: with x from 0 to 10 and reach 5, x 14 passes and
        // x 16 is skipped.
        if (point.x < box.minPoint.x - reach || point.x > box.maxPoint.x + reach || point.y < box.minPoint.y - reach
            || point.y > box.maxPoint.y + reach)
            continue;
        fn(*e);
    }
    // Answered even when nothing came near, so callers tell no drawing from nothing near.
    return reach;
}

double planarDistance(const Point3d& a, const Point3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

std::optional<CurvePiece> pieceNear(const Point3d& point)
{
    std::optional<CurvePiece> best;
    double bestDistance = 0;
    const std::optional<double> reach = forEntitiesNear(point, [&](const Entity& e) {
        for (const CurvePiece& piece : e.curvePieces()) {
            // Ellipse arcs are never answered.
            if (piece.kind == CurvePiece::Arc && !isCircular(piece.arc))
                continue;
            const std::optional<Point3d> q =
                piece.kind == CurvePiece::Segment ? std::optional(closestOnSegment(piece.seg, point)) : closestOnArc(piece.arc, point);
            const double d = q ? planarDistance(*q, point) : 1e300;
            // Using <= lets a later piece at equal distance win; reach is checked only at the end.
            if (!best || d <= bestDistance) {
                bestDistance = d;
                best = piece;
            }
        }
    });
    return reach && best && bestDistance <= *reach ? best : std::nullopt;
}

Point3d snapPoint(const Point3d& point, int modes, const std::optional<Point3d>& from)
{
    if (modes == 0)
        return point;
    std::vector<Point3d> found;
    std::vector<std::vector<CurvePiece>> nearPieces;
    const std::optional<double> reach = forEntitiesNear(point, [&](const Entity& e) {
        Near n{&e, e.curvePieces()};
        candidates(n, modes, point, from, found);
        // The pieces are kept for intersections after candidates has used them.
        if (modes & kSnapInt)
            nearPieces.push_back(std::move(n.pieces));
    });
    if (!reach)
        return point;
    // Only pieces of two different entities are intersected, so an entity crossing itself gives no
    // intersection point.
    if (modes & kSnapInt)
        for (size_t i = 0; i < nearPieces.size(); ++i)
            for (size_t j = i + 1; j < nearPieces.size(); ++j)
                for (const CurvePiece& a : nearPieces[i])
                    for (const CurvePiece& b : nearPieces[j])
                        for (const Point3d& q : intersectPieces(a, false, b, false))
                            found.push_back(q);
    const Point3d* best = nullptr;
    // Starting at reach drops candidates beyond the aperture; <= makes the last of equally near
    // ones win, so two at 3 units with reach 5 give the second.
    double bestDistance = *reach;
    for (const Point3d& q : found) {
        const double d = planarDistance(q, point);
        if (d <= bestDistance) {
            bestDistance = d;
            best = &q;
        }
    }
    return best ? *best : point;
}

}  // namespace cad::detail
