/*
 * Implements polyline geometry over vertices kept as parallel arrays of 2D points, bulges and
 * widths in the polyline's own plane, which lies at m_elevation along m_normal. The bulge and
 * width arrays stay empty until some vertex gets a nonzero value. Each editing method checks the
 * index first, then write access, and only then changes the Vertices. segType, getLineSegAt and
 * getArcSegAt turn a vertex and the one after it (wrapping to vertex 0 on a closed polyline) into
 * a world line or arc, and length, parameter, extents, explode, curvePieces and subCurve are all
 * built on them. A parameter's whole part is the segment index and its fraction is the position
 * along that segment.
 */
#include "cad/database/curveutil.h"
#include "cad/database/databaseaccess.h"
#include "cad/entities.h"

#include <algorithm>
#include <limits>

namespace cad {

namespace {

// Centre of the arc of a bulged segment, in the polyline's own plane.
Point2d bulgeCenter(const Point2d& a, const Point2d& b, double bulge)
{
    // The center sits on the chord's left normal through its midpoint, (1 - b²)/(4b) chord lengths
    // away, where b = tan(sweep/4). For a=(0,0), b=(2,0) and bulge 0.5: f = 0.375, so the center
    // is (1, 0.75) and its distance to a is the radius 1.25. Only getArcSegAt calls this, after
    // segType has found a nonzero bulge, so the division is by a nonzero number.
    const Vector2d c = b - a;
    const double f = (1 - bulge * bulge) / (4 * bulge);
    // Left normal of the chord.
    return {(a.x + b.x) / 2 - c.y * f, (a.y + b.y) / 2 + c.x * f};
}

}  // namespace

Point3d Polyline::toWorld(const Point2d& p) const
{
    // The 2D point is lifted to the elevation and then carried from the plane into the world.
    return Point3d(p.x, p.y, m_elevation).transformBy(Matrix3d::planeToWorld(m_normal));
}

// These write straight into the vertex storage. They skip assertWriteEnabled and the clamping of
// negative widths that addVertexAt does.
void DatabaseAccess::reserveVertices(Polyline& p, size_t n) { p.m_verts.reserve(n); }
void DatabaseAccess::setVertices(Polyline& p, Polyline::Vertices&& vertices) { p.m_verts = std::move(vertices); }

void Polyline::Vertices::setBulge(size_t i, double bulge)
{
    // A zero bulge on a polyline with no bulge array is dropped. The first nonzero bulge fills the
    // array with zeros for every point, so m_bulges is always either empty or the same size as
    // m_points.
    if (m_bulges.empty() && bulge == 0)
        return;
    if (m_bulges.empty())
        m_bulges.assign(m_points.size(), 0);
    m_bulges[i] = bulge;
}

void Polyline::Vertices::setWidths(size_t i, double startWidth, double endWidth)
{
    // Kept lazily in the same way as the bulges: empty, or one pair per point.
    if (m_widths.empty() && startWidth == 0 && endWidth == 0)
        return;
    if (m_widths.empty())
        m_widths.assign(m_points.size(), {0, 0});
    m_widths[i] = {startWidth, endWidth};
}

void Polyline::Vertices::insert(size_t i, const Vertex& v)
{
    // The point goes in first, so that if setBulge or setWidths has to create its array, the array
    // is sized to include the new vertex. Arrays that already exist get a zero placeholder, which
    // those calls then overwrite.
    m_points.insert(m_points.begin() + std::ptrdiff_t(i), v.point);
    if (!m_bulges.empty())
        m_bulges.insert(m_bulges.begin() + std::ptrdiff_t(i), 0.0);
    if (!m_widths.empty())
        m_widths.insert(m_widths.begin() + std::ptrdiff_t(i), {0, 0});
    setBulge(i, v.bulge);
    setWidths(i, v.startWidth, v.endWidth);
}

void Polyline::Vertices::erase(size_t i)
{
    // Existing arrays shrink in step with the points. They stay allocated even if every value left
    // in them is zero.
    m_points.erase(m_points.begin() + std::ptrdiff_t(i));
    if (!m_bulges.empty())
        m_bulges.erase(m_bulges.begin() + std::ptrdiff_t(i));
    if (!m_widths.empty())
        m_widths.erase(m_widths.begin() + std::ptrdiff_t(i));
}

// Emptying all three arrays returns the polyline to the state in which bulges and widths are
// stored lazily.
void Polyline::Vertices::clear()
{
    m_points.clear();
    m_bulges.clear();
    m_widths.clear();
}

void Polyline::Vertices::shrink_to_fit()
{
    m_points.shrink_to_fit();
    m_bulges.shrink_to_fit();
    m_widths.shrink_to_fit();
}

bool Polyline::Vertices::bounds(Point2d& low, Point2d& high) const
{
    // With no points, low stays at +inf and high at -inf, so the final test returns false.
    const double inf = std::numeric_limits<double>::infinity();
    low = {inf, inf};
    high = {-inf, -inf};
    // Four points at a time, each into bounds of its own, joined after: what the bounds are does
    // not depend on the order the points are taken in (a number that is not one is never taken),
    // except which of 0 and -0 is met first, which is found after.
    Point2d lows[4] = {low, low, low, low}, highs[4] = {high, high, high, high};
    // Example: 10 points give whole = 8. Points 0 to 7 feed the four accumulators, and points 8
    // and 9 go into accumulator 0.
    const size_t n = m_points.size(), whole = n / 4 * 4;
    for (size_t i = 0; i < whole; i += 4)
        for (size_t k = 0; k < 4; ++k) {
            const Point2d& p = m_points[i + k];
            lows[k].x = std::min(lows[k].x, p.x);
            highs[k].x = std::max(highs[k].x, p.x);
            lows[k].y = std::min(lows[k].y, p.y);
            highs[k].y = std::max(highs[k].y, p.y);
        }
    for (size_t i = whole; i < n; ++i) {
        const Point2d& p = m_points[i];
        lows[0].x = std::min(lows[0].x, p.x);
        highs[0].x = std::max(highs[0].x, p.x);
        lows[0].y = std::min(lows[0].y, p.y);
        highs[0].y = std::max(highs[0].y, p.y);
    }
    for (size_t k = 0; k < 4; ++k) {
        low.x = std::min(low.x, lows[k].x);
        high.x = std::max(high.x, highs[k].x);
        low.y = std::min(low.y, lows[k].y);
        high.y = std::max(high.y, highs[k].y);
    }
    // A bound of 0 is the first point's of that number in order: 0 or -0 as that point has it.
    const auto firstZero = [this](double Point2d::*of) {
        for (const Point2d& p : m_points)
            if (p.*of == 0)
                return p.*of;
        return 0.0;
    };
    for (auto [bound, of] :
         {std::pair{&low.x, &Point2d::x}, {&high.x, &Point2d::x}, {&low.y, &Point2d::y}, {&high.y, &Point2d::y}})
        if (*bound == 0)
            *bound = firstZero(of);
    // Also false when every coordinate of a pair is NaN, since NaN is never taken.
    return low.x <= high.x && low.y <= high.y;
}

// Compares the vertices as operator[] reads them, not the stored arrays.
bool Polyline::Vertices::operator==(const Vertices& o) const
{
    if (size() != o.size())
        return false;
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] != o[i])
            return false;
    return true;
}

ErrorStatus Polyline::addVertexAt(unsigned index, const Point2d& pt, double bulge, double startWidth, double endWidth)
{
    // index may equal size(), which appends.
    if (index > m_verts.size())
        return ErrorStatus::eInvalidIndex;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    Vertex v;
    v.point = pt;
    v.bulge = bulge;
    // Negative widths are clamped to 0 here, while setWidthsAt rejects them with eInvalidInput.
    v.startWidth = startWidth < 0 ? 0 : startWidth;
    v.endWidth = endWidth < 0 ? 0 : endWidth;
    m_verts.insert(index, v);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::removeVertexAt(unsigned index)
{
    if (index >= m_verts.size())
        return ErrorStatus::eInvalidIndex;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_verts.erase(index);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::getPointAt(unsigned index, Point2d& pt) const
{
    if (index >= m_verts.size())
        return ErrorStatus::eInvalidIndex;
    pt = m_verts.point(index);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::getPointAt(unsigned index, Point3d& pt) const
{
    if (index >= m_verts.size())
        return ErrorStatus::eInvalidIndex;
    pt = toWorld(m_verts.point(index));
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::setPointAt(unsigned index, const Point2d& pt)
{
    if (index >= m_verts.size())
        return ErrorStatus::eInvalidIndex;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_verts.setPoint(index, pt);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::getBulgeAt(unsigned index, double& bulge) const
{
    if (index >= m_verts.size())
        return ErrorStatus::eInvalidIndex;
    bulge = m_verts.bulge(index);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::setBulgeAt(unsigned index, double bulge)
{
    if (index >= m_verts.size())
        return ErrorStatus::eInvalidIndex;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_verts.setBulge(index, bulge);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::getWidthsAt(unsigned index, double& startWidth, double& endWidth) const
{
    if (index >= m_verts.size())
        return ErrorStatus::eInvalidIndex;
    startWidth = m_verts.startWidth(index);
    endWidth = m_verts.endWidth(index);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::setWidthsAt(unsigned index, double startWidth, double endWidth)
{
    if (index >= m_verts.size())
        return ErrorStatus::eInvalidIndex;
    // Negative widths are refused before write access is asked for.
    if (startWidth < 0 || endWidth < 0)
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_verts.setWidths(index, startWidth, endWidth);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::setClosed(bool closed)
{
    return setMember(m_closed, closed);
}

ErrorStatus Polyline::setElevation(double e)
{
    return setMember(m_elevation, e);
}

ErrorStatus Polyline::setNormal(const Vector3d& n)
{
    return setNormalMember(m_normal, n);
}

double Polyline::constantWidth() const
{
    // Returns 0 for no vertices or no width array, and -1 as soon as any start or end width
    // differs from the first start width. Widths (2,2) then (2,3) give -1.
    if (m_verts.empty())
        return 0;
    if (!m_verts.anyWidth())
        return 0;
    const double w = m_verts.startWidth(0);
    for (size_t i = 0; i < m_verts.size(); ++i)
        if (m_verts.startWidth(i) != w || m_verts.endWidth(i) != w)
            return -1;
    return w;
}

ErrorStatus Polyline::setConstantWidth(double w)
{
    if (w < 0)
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    // With w = 0 and no width array, each setWidths call returns early, so nothing is allocated.
    for (size_t i = 0; i < m_verts.size(); ++i)
        m_verts.setWidths(i, w, w);
    return ErrorStatus::eOk;
}

unsigned Polyline::numSegments() const
{
    // Closing adds the segment from the last vertex back to the first: 4 vertices give 4 segments
    // closed and 3 open.
    const unsigned n = numVerts();
    if (n < 2)
        return 0;
    return m_closed ? n : n - 1;
}

Polyline::SegType Polyline::segType(unsigned index) const
{
    // This must come before the numSegments test, because a single vertex has no segments.
    if (m_verts.size() == 1 && index == 0)
        return SegType::Point;
    if (index >= numSegments())
        return SegType::Empty;
    // The modulo wraps the closing segment's end to vertex 0. Ends within 1e-12 of each other make
    // the segment Coincident, even if it has a bulge.
    if (m_verts.point(index).isEqualTo(m_verts.point((index + 1) % m_verts.size()), 1e-12))
        return SegType::Coincident;
    return m_verts.bulge(index) != 0 ? SegType::Arc : SegType::Line;
}

// The segment type is not checked, so for an arc segment this gives its chord.
ErrorStatus Polyline::getLineSegAt(unsigned index, LineSeg3d& seg) const
{
    if (index >= numSegments())
        return ErrorStatus::eInvalidIndex;
    seg.start = toWorld(m_verts.point(index));
    seg.end = toWorld(m_verts.point((index + 1) % m_verts.size()));
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::getArcSegAt(unsigned index, CircArc3d& arc) const
{
    if (segType(index) != SegType::Arc)
        return ErrorStatus::eInvalidInput;
    const Vertex a = m_verts[index];
    const Vertex b = m_verts[(index + 1) % m_verts.size()];
    const Point2d c = bulgeCenter(a.point, b.point, a.bulge);
    arc.center = toWorld(c);
    arc.radius = c.distanceTo(a.point);
    // A negative bulge runs clockwise. Turning the normal round lets the arc always run
    // counterclockwise about its own normal.
    arc.normal = a.bulge > 0 ? m_normal : -m_normal;
    arc.refVec = ocsXAxis(arc.normal);
    const Point3d s = toWorld(a.point), e = toWorld(b.point);
    arc.startAngle = arc.refVec.angleTo(s - arc.center, arc.normal);
    arc.endAngle = arc.refVec.angleTo(e - arc.center, arc.normal);
    // Moving the end angle up by a full turn keeps the sweep in (0, 2π].
    if (arc.endAngle <= arc.startAngle)
        arc.endAngle += kTwoPi;
    return ErrorStatus::eOk;
}

double Polyline::segmentLength(unsigned i) const
{
    switch (segType(i)) {
    case SegType::Line: {
        LineSeg3d s;
        getLineSegAt(i, s);
        return s.length();
    }
    case SegType::Arc: {
        CircArc3d a;
        getArcSegAt(i, a);
        // Arc length is the radius times the sweep in radians.
        return a.radius * (a.endAngle - a.startAngle);
    }
    // Point, Coincident and Empty segments have length 0.
    default: return 0;
    }
}

Point3d Polyline::pointAtParam(double param) const
{
    const unsigned n = numSegments();
    if (n == 0)
        return m_verts.empty() ? Point3d{} : toWorld(m_verts.point(0));
    // The parameter is clamped to [0, n]. With n = 3, parameter 3 gives i = 2 and f = 1, which is
    // the end of the last segment, and 1.25 gives segment 1 at f = 0.25.
    const double t = std::clamp(param, 0.0, double(n));
    const unsigned i = std::min(unsigned(std::floor(t)), n - 1);
    const double f = t - i;
    // On an arc, f is a fraction of the sweep angle, and so also of the arc's length. Coincident
    // segments fall through to the line branch.
    if (segType(i) == SegType::Arc) {
        CircArc3d a;
        getArcSegAt(i, a);
        return a.pointAt(a.startAngle + f * (a.endAngle - a.startAngle));
    }
    LineSeg3d s;
    getLineSegAt(i, s);
    return s.pointAt(f);
}

ErrorStatus Polyline::getParamAtPoint(const Point3d& p, double& param) const
{
    const unsigned n = numSegments();
    // The tolerance scales with the largest vertex coordinate but never falls below 1e-9.
    // Coordinates up to 5000 give a tolerance of 5e-6.
    double size = 1;
    for (size_t i = 0; i < m_verts.size(); ++i)
        size = std::max({size, std::fabs(m_verts.point(i).x), std::fabs(m_verts.point(i).y)});
    const double tol = 1e-9 * size;
    // The first matching segment wins. A vertex shared by segments i and i+1 therefore comes back
    // as i + 1, the end of segment i.
    for (unsigned i = 0; i < n; ++i) {
        const SegType st = segType(i);
        if (st == SegType::Line) {
            LineSeg3d s;
            getLineSegAt(i, s);
            const double f = std::clamp(s.paramOf(p), 0.0, 1.0);
            if (s.pointAt(f).distanceTo(p) <= tol) {
                param = i + f;
                return ErrorStatus::eOk;
            }
        } else if (st == SegType::Arc) {
            CircArc3d a;
            getArcSegAt(i, a);
            const Vector3d d = p - a.center;
            // The point must lie in the arc's plane and on its circle, each within tol. Angles are
            // compared with tol/radius, which turns the distance tolerance into an angle.
            if (std::fabs(d.dotProduct(a.normal)) > tol || std::fabs(d.length() - a.radius) > tol)
                continue;
            const EllipArc3d e = EllipArc3d::fromCircArc(a);
            const double ang = a.refVec.angleTo(d, a.normal);
            if (!e.containsParam(ang, tol / a.radius))
                continue;
            double u = e.normalizeParam(ang);
            // An angle that the tolerance let in beyond endParam is snapped. Just past the end it
            // goes to the end, and otherwise to the start.
            if (u > e.endParam)
                u = u > e.endParam + tol / a.radius ? e.startParam : e.endParam;
            param = i + (u - e.startParam) / (e.endParam - e.startParam);
            return ErrorStatus::eOk;
        } else if (st == SegType::Coincident && toWorld(m_verts.point(i)).distanceTo(p) <= tol) {
            param = i;
            return ErrorStatus::eOk;
        }
    }
    // A polyline with a single vertex has no segments, so that vertex is matched directly.
    if (n == 0 && !m_verts.empty() && toWorld(m_verts.point(0)).distanceTo(p) <= tol) {
        param = 0;
        return ErrorStatus::eOk;
    }
    return ErrorStatus::eInvalidInput;
}

double Polyline::distAtParam(double param) const
{
    const unsigned n = numSegments();
    const double t = std::clamp(param, 0.0, double(n));
    double d = 0;
    unsigned i = 0;
    // Whole segments below t are summed, then the fraction of the next one. t = 2.5 adds segments
    // 0 and 1 and half of segment 2. At t = n, i reaches n and no fraction is added.
    for (; i < n && i + 1 <= t; ++i)
        d += segmentLength(i);
    if (i < n)
        d += (t - i) * segmentLength(i);
    return d;
}

ErrorStatus Polyline::getGeomExtents(Extents3d& ext) const
{
    ext = {};
    if (m_verts.empty())
        return ErrorStatus::eInvalidInput;
    const Matrix3d p2w = Matrix3d::planeToWorld(m_normal);
    // Comparing the plane-to-world matrix with the identity is how a polyline lying in the world's
    // plane is recognised.
    if (p2w == Matrix3d()) {
        // In the world's plane (most polylines): the bounds of the vertices, with no transform
        // of each of millions.
        Point2d low, high;
        if (m_verts.bounds(low, high)) {
            // If bounds fails because every coordinate was NaN, no points are added, but the
            // method still returns eOk.
            ext.addPoint({low.x, low.y, m_elevation});
            ext.addPoint({high.x, high.y, m_elevation});
        }
    } else {
        for (size_t i = 0; i < m_verts.size(); ++i) {
            const Point2d p = m_verts.point(i);
            ext.addPoint(Point3d(p.x, p.y, m_elevation).transformBy(p2w));
        }
    }
    // An arc can bulge beyond its two end vertices, so each arc's own extents are added as well.
    for (unsigned i = 0; m_verts.anyBulge() && i < numSegments(); ++i)
        if (segType(i) == SegType::Arc) {
            CircArc3d a;
            getArcSegAt(i, a);
            ext.addExt(EllipArc3d::fromCircArc(a).extents());
        }
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::transformBy(const Matrix3d& m)
{
    // The plane's new axes; arcs stay arcs only when the plane keeps its shape.
    const Matrix3d p2w = Matrix3d::planeToWorld(m_normal);
    const Vector3d xw = p2w.column(0).transformBy(m), yw = p2w.column(1).transformBy(m);
    bool hasArcs = false;
    for (size_t i = 0; m_verts.anyBulge() && i < m_verts.size() && !hasArcs; ++i)
        hasArcs = m_verts.bulge(i) != 0;
    const double lx = xw.length(), ly = yw.length();
    // Non-uniform scaling or shear is refused only when there are arcs, and this happens before
    // write access is asked for. Polylines of straight lines take any transform.
    if (hasArcs && (std::fabs(lx - ly) > 1e-10 * std::max(lx, ly) || !xw.isPerpendicularTo(yw, 1e-10)))
        return ErrorStatus::eCannotScaleNonUniformly;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    Vector3d n = xw.crossProduct(yw);
    // A transform that squashes the plane into a line or a point leaves no normal.
    if (n.isZeroLength())
        return ErrorStatus::eDegenerateGeometry;
    n.normalize();
    const Vector3d wanted = m_normal.transformBy(m);
    // When the images of the axes turn against the transformed normal, as in a mirror, n is
    // reversed to follow that normal. The points are then read in a plane facing the other way,
    // which reverses each arc's sense, so every bulge is negated.
    const bool flip = n.dotProduct(wanted) < 0;
    if (flip)
        n = -n;
    const Matrix3d w2p = Matrix3d::worldToPlane(n);
    // Widths scale by the geometric mean of the two axis scales. Scaling X by 4 and Y by 1, which
    // only a polyline without arcs can take, doubles the widths.
    const double widthScale = std::sqrt(xw.length() * yw.length());
    double elevation = m_elevation;
    bool first = true;
    for (size_t i = 0; i < m_verts.size(); ++i) {
        const Point3d p = toWorld(m_verts.point(i)).transformBy(m).transformBy(w2p);
        // The new elevation is taken from the first transformed vertex's height in the new plane.
        if (first)
            elevation = p.z;
        first = false;
        m_verts.setPoint(i, {p.x, p.y});
        if (flip)
            m_verts.setBulge(i, -m_verts.bulge(i));
        m_verts.setWidths(i, m_verts.startWidth(i) * widthScale, m_verts.endWidth(i) * widthScale);
    }
    if (m_verts.empty())
        elevation = Point3d(0, 0, m_elevation).transformBy(p2w).transformBy(m).transformBy(w2p).z;
    m_normal = n;
    m_elevation = elevation;
    return ErrorStatus::eOk;
}

ErrorStatus Polyline::getTransformedCopy(const Matrix3d& m, std::unique_ptr<Entity>& out) const
{
    // Uses the base Entity behaviour as it stands.
    return Entity::getTransformedCopy(m, out);
}

ErrorStatus Polyline::explode(std::vector<std::unique_ptr<Entity>>& out) const
{
    // Point, Coincident and Empty segments give no entity. The new lines and arcs are built
    // without the segment widths and take the polyline's other properties.
    for (unsigned i = 0; i < numSegments(); ++i) {
        std::unique_ptr<Entity> e;
        if (segType(i) == SegType::Line) {
            LineSeg3d s;
            getLineSegAt(i, s);
            auto l = std::make_unique<Line>(s.start, s.end);
            l->setNormal(m_normal);
            e = std::move(l);
        } else if (segType(i) == SegType::Arc) {
            CircArc3d a;
            getArcSegAt(i, a);
            const detail::ArcData d = detail::arcDataOf(EllipArc3d::fromCircArc(a), m_normal);
            e = std::make_unique<Arc>(d.center, d.normal, d.radius, d.start, d.end);
        } else {
            continue;
        }
        e->setPropertiesFrom(*this);
        out.push_back(std::move(e));
    }
    return ErrorStatus::eOk;
}

std::vector<CurvePiece> Polyline::curvePieces() const
{
    std::vector<CurvePiece> r;
    // Only line and arc segments give pieces, so a list index need not match a segment index.
    for (unsigned i = 0; i < numSegments(); ++i) {
        if (segType(i) == SegType::Line) {
            LineSeg3d s;
            getLineSegAt(i, s);
            r.push_back(CurvePiece::of(s));
        } else if (segType(i) == SegType::Arc) {
            CircArc3d a;
            getArcSegAt(i, a);
            r.push_back(CurvePiece::of(EllipArc3d::fromCircArc(a)));
        }
    }
    return r;
}

std::unique_ptr<Curve> Polyline::subCurve(double a, double b) const
{
    const unsigned n = numSegments();
    // With no segments there is no subcurve.
    if (n == 0)
        return nullptr;
    // A closed polyline's pieces may run past its last vertex and wrap around.
    auto param = [&](double t) { return m_closed ? std::fmod(t, double(n)) : t; };
    // Break points: a, the whole vertices after it, b.
    std::vector<double> cuts{a};
    // Cuts are a, every whole number strictly between a and b, and b. For a = 1.5 and b = 3.2 this
    // gives {1.5, 2, 3, 3.2}. The 1e-12 keeps b from adding a cut just below itself.
    for (double k = std::floor(a) + 1; k < b - 1e-12; k += 1)
        cuts.push_back(k);
    cuts.push_back(b);
    // The clone keeps the entity's properties but is open, and its vertices are rebuilt below.
    auto pl = std::unique_ptr<Polyline>(static_cast<Polyline*>(cloneEntity()));
    pl->m_verts.clear();
    pl->m_closed = false;
    const Matrix3d w2p = Matrix3d::worldToPlane(m_normal);
    auto local = [&](double t) {
        const Point3d p = pointAtParam(t).transformBy(w2p);
        return Point2d(p.x, p.y);
    };
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double p = cuts[i], q = cuts[i + 1];
        // Each piece lies within segment floor(p). The 1e-12 stops a cut that sits a rounding
        // error below a whole number from being given to the previous segment.
        const unsigned seg = unsigned(std::floor(p + 1e-12)) % n;
        const double f0 = p - std::floor(p + 1e-12), f1 = q - std::floor(p + 1e-12);
        const Vertex sv = m_verts[seg];
        // A bulge is tan(sweep/4), so theta is the segment's full sweep. The piece's bulge is tan
        // of a quarter of its share of that sweep: bulge 1 (a sweep of π) with f0 = 0.5 and f1 = 1
        // gives tan(π/8), about 0.414.
        const double theta = 4 * std::atan(sv.bulge);
        Vertex v;
        v.point = local(param(p));
        v.bulge = sv.bulge == 0 ? 0 : std::tan((f1 - f0) * theta / 4);
        // Widths are interpolated linearly between the segment's start and end widths.
        v.startWidth = sv.startWidth + (sv.endWidth - sv.startWidth) * f0;
        v.endWidth = sv.startWidth + (sv.endWidth - sv.startWidth) * f1;
        pl->m_verts.push_back(v);
    }
    Vertex last;
    // The final vertex sits at b and keeps zero bulge and zero widths.
    last.point = local(param(b));
    pl->m_verts.push_back(last);
    return pl;
}

}  // namespace cad
