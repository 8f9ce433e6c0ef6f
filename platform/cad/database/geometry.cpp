/*
 * Provides the vector, point and 4×4 affine matrix arithmetic used across the drawing code, angle
 * normalization to [0, 2π), the plane axes of an object's normal, and axis-aligned extents.
 * Matrices act on column vectors: rows hold the linear part and column 3 the translation, and A*B
 * applies B first. Curve pieces are line segments or elliptical arcs whose point at parameter t is
 * center + major·cos t + minor·sin t. intersectPieces picks a solver by the kinds of the two
 * pieces, with a tolerance scaled to their size, and each solver checks the bounds of the segments
 * and arcs unless told to extend them.
 */
#include "cad/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace cad {

const Vector3d Vector3d::kXAxis{1, 0, 0};
const Vector3d Vector3d::kYAxis{0, 1, 0};
const Vector3d Vector3d::kZAxis{0, 0, 1};
const Point3d Point3d::kOrigin{0, 0, 0};
const Matrix3d Matrix3d::kIdentity{};

double normalizeAngle(double a)
{
    // Infinities and NaN give 0.
    if (!std::isfinite(a))
        return 0;
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    // A tiny negative value plus 2π can round to exactly 2π; that case becomes 0, so the result is
    // always below 2π.
    if (a >= kTwoPi)
        a = 0;
    return a;
}

double Vector2d::angle() const { return normalizeAngle(std::atan2(y, x)); }

// ---------------------------------------------------------------------------------------------
// Vectors and points

Vector3d Vector3d::normal() const
{
    // A vector of length 1 to the last bits is its own unit vector: dividing would move its last
    // digit, and a normal read back from a file would not be the one written.
    const double l = length();
    if (std::abs(l - 1) <= 4 * std::numeric_limits<double>::epsilon())
        return *this;
    // A zero vector gives back the zero vector rather than dividing by zero.
    return l > 0 ? *this / l : Vector3d{};
}

bool Vector3d::isParallelTo(const Vector3d& v, double tol) const
{
    // Both vectors are made unit, so tol bounds the sine of the angle between them; opposite
    // directions also count as parallel, and a zero vector is parallel to nothing.
    const Vector3d a = normal(), b = v.normal();
    if (a.isZeroLength() || b.isZeroLength())
        return false;
    return a.crossProduct(b).length() <= tol;
}

bool Vector3d::isCodirectionalTo(const Vector3d& v, double tol) const
{
    // Adds a positive dot product, so opposite directions are excluded.
    return isParallelTo(v, tol) && dotProduct(v) > 0;
}

bool Vector3d::isPerpendicularTo(const Vector3d& v, double tol) const
{
    const Vector3d a = normal(), b = v.normal();
    if (a.isZeroLength() || b.isZeroLength())
        return false;
    // With unit vectors, tol bounds the cosine of the angle.
    return std::fabs(a.dotProduct(b)) <= tol;
}

double Vector3d::angleTo(const Vector3d& v) const
{
    // Unsigned angle in [0, π]; atan2 keeps its accuracy near 0 and π.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double Vector3d::angleTo(const Vector3d& v, const Vector3d& ref) const
{
    const Vector3d n = ref.normal();
    // Only the parts in the plane of ref count.
    const Vector3d a = *this - n * dotProduct(n);
    const Vector3d b = v - n * v.dotProduct(n);
    // Signed about ref and folded into [0, 2π): X to Y about +Z gives π/2, about −Z gives 3π/2.
    return normalizeAngle(std::atan2(a.crossProduct(b).dotProduct(n), a.dotProduct(b)));
}

Vector3d Vector3d::rotateBy(double angle, const Vector3d& axis) const
{
    return transformBy(Matrix3d::rotation(angle, axis));
}

// For a non-zero vector, ocsXAxis gives a unit vector perpendicular to it; a zero vector gives the
// world X axis.
Vector3d Vector3d::perpVector() const { return ocsXAxis(*this); }

Vector3d Vector3d::transformBy(const Matrix3d& t) const
{
    const auto& m = t.m;
    // Vectors ignore the translation column; points add it.
    return {m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
            m[2][0] * x + m[2][1] * y + m[2][2] * z};
}

Point3d Point3d::transformBy(const Matrix3d& t) const
{
    const auto& m = t.m;
    return {m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3], m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3],
            m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]};
}

Vector3d Vector3d::inPlaneOf(const Vector3d& unitNormal) const
{
    const double off = dotProduct(unitNormal);
    // A vector already in the plane up to rounding is returned unchanged, keeping its last bits.
    if (std::abs(off) <= 4 * std::numeric_limits<double>::epsilon() * length())
        return *this;
    return *this - unitNormal * off;
}

Point3d PlanePoint::keep(const Point3d& plane, const Vector3d& normal)
{
    m_plane = plane;
    // Stores the point in plane coordinates and returns its world position.
    return plane.transformBy(Matrix3d::planeToWorld(normal));
}

Point3d PlanePoint::of(const Point3d& world, const Vector3d& normal) const
{
    const Matrix3d toWorld = Matrix3d::planeToWorld(normal);
    // If the world point is exactly the image of the stored plane point, the stored point is
    // returned as is, so a plane point survives a round trip through world coordinates without
    // drift.
    if (m_plane.transformBy(toWorld) == world)
        return m_plane;
    return world.transformBy(toWorld.inverse());
}

bool isWorldZ(const Vector3d& normal)
{
    // signbit rejects a −0.0 in x or y, which == alone would accept.
    return normal == Vector3d::kZAxis && !std::signbit(normal.x) && !std::signbit(normal.y);
}

Vector3d ocsXAxis(const Vector3d& normal)
{
    const Vector3d n = normal.normal();
    if (n.isZeroLength())
        return Vector3d::kXAxis;
    // The arbitrary-axis rule of drawing files: near the Z axis take world Y x N, else world Z x N.
    const double limit = 1.0 / 64.0;
    // Example: normal (0, 0, 1) gives Y × Z = (1, 0, 0); normal (1, 0, 0) gives Z × X = (0, 1, 0).
    // A zero normal gives the world X axis.
    const Vector3d ax = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? Vector3d::kYAxis.crossProduct(n)
                                                                            : Vector3d::kZAxis.crossProduct(n);
    return ax.normal();
}

// Completes a right-handed frame: normal × X axis.
Vector3d ocsYAxis(const Vector3d& normal) { return normal.normal().crossProduct(ocsXAxis(normal)).normal(); }

// ---------------------------------------------------------------------------------------------
// Matrices

Matrix3d::Matrix3d()
{
    // kIdentity and each builder below start from this default.
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1;
}

Matrix3d Matrix3d::operator*(const Matrix3d& b) const
{
    Matrix3d r;
    // Full 4×4 product; (A*B) applied to a point applies B first, then A.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

bool Matrix3d::isEqualTo(const Matrix3d& b, double tol) const
{
    // Compares all sixteen entries, translation included, with one absolute tolerance.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (std::fabs(m[i][j] - b.m[i][j]) > tol)
                return false;
    return true;
}

Matrix3d Matrix3d::translation(const Vector3d& v)
{
    Matrix3d r;
    r.m[0][3] = v.x;
    r.m[1][3] = v.y;
    r.m[2][3] = v.z;
    return r;
}

Matrix3d Matrix3d::rotation(double angle, const Vector3d& axis, const Point3d& center)
{
    const Vector3d u = axis.normal();
    // The rotation is right-handed about the axis: angle π/2 about Z takes (1, 0, 0) to (0, 1, 0).
    // The translations around it keep center fixed.
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Matrix3d r;
    r.m[0] = {t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y, 0};
    r.m[1] = {t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x, 0};
    r.m[2] = {t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c, 0};
    return translation(center.asVector()) * r * translation(-center.asVector());
}

Matrix3d Matrix3d::scaling(double s, const Point3d& center) { return scaling(s, s, s, center); }

Matrix3d Matrix3d::scaling(double sx, double sy, double sz, const Point3d& center)
{
    Matrix3d r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    // Scales about center by moving it to the origin and back.
    return translation(center.asVector()) * r * translation(-center.asVector());
}

Matrix3d Matrix3d::mirroring(const Point3d& p1, const Point3d& p2)
{
    const double a = std::atan2(p2.y - p1.y, p2.x - p1.x);
    // Turns the line onto the X axis, flips Y and turns back, all about p1. Example: p1 at the
    // origin and p2 = (0, 1) send (1, 0) to (0, −1), then (0, 1), then (−1, 0).
    return rotation(a, Vector3d::kZAxis, p1) * scaling(1, -1, 1, p1) * rotation(-a, Vector3d::kZAxis, p1);
}

Matrix3d Matrix3d::coordSystem(const Point3d& o, const Vector3d& x, const Vector3d& y, const Vector3d& z)
{
    Matrix3d r;
    // Axes fill the columns and the origin the translation, so the matrix maps local coordinates
    // to world.
    r.m[0] = {x.x, y.x, z.x, o.x};
    r.m[1] = {x.y, y.y, z.y, o.y};
    r.m[2] = {x.z, y.z, z.z, o.z};
    return r;
}

Matrix3d Matrix3d::alignCoordSys(const Point3d& fromOrigin, const Vector3d& fromX, const Vector3d& fromY,
                                 const Vector3d& fromZ, const Point3d& toOrigin, const Vector3d& toX,
                                 const Vector3d& toY, const Vector3d& toZ)
{
    // A point with given coordinates in the first frame maps to the point with the same
    // coordinates in the second.
    return coordSystem(toOrigin, toX, toY, toZ) * coordSystem(fromOrigin, fromX, fromY, fromZ).inverse();
}

Matrix3d Matrix3d::planeToWorld(const Vector3d& normal)
{
    // The plane of most entities: what the general way gives for it, without its cost.
    if (isWorldZ(normal))
        return Matrix3d();
    // A zero normal falls back to the world Z axis.
    const Vector3d n = normal.normal().isZeroLength() ? Vector3d::kZAxis : normal.normal();
    return coordSystem(Point3d::kOrigin, ocsXAxis(n), ocsYAxis(n), n);
}

Matrix3d Matrix3d::worldToPlane(const Vector3d& normal) { return planeToWorld(normal).inverse(); }

double Matrix3d::det() const
{
    // Affine matrices only: the determinant of the linear part.
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Matrix3d Matrix3d::inverse() const
{
    // Gauss-Jordan with partial pivoting on the full 4x4.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        // A pivot below 1e-300 counts as singular, and a default Matrix3d is returned.
        if (std::fabs(a[p][c]) < 1e-300)
            return Matrix3d{};
        if (p != c)
            for (int j = 0; j < 8; ++j)
                std::swap(a[p][j], a[c][j]);
        const double d = a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] /= d;
        for (int r = 0; r < 4; ++r)
            if (r != c) {
                const double f = a[r][c];
                if (f != 0)
                    for (int j = 0; j < 8; ++j)
                        a[r][j] -= f * a[c][j];
            }
    }
    Matrix3d r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a[i][j + 4];
    return r;
}

double Matrix3d::scale() const
{
    // The largest scale along any axis, as the longest of the three linear columns.
    return std::max({column(0).length(), column(1).length(), column(2).length()});
}

bool Matrix3d::isScaledOrtho(double tol) const
{
    const Vector3d x = column(0), y = column(1), z = column(2);
    if (x.isZeroLength() || y.isZeroLength() || z.isZeroLength())
        return false;
    // tol bounds the cosine of the angle between each pair of columns.
    return x.isPerpendicularTo(y, tol) && y.isPerpendicularTo(z, tol) && x.isPerpendicularTo(z, tol);
}

bool Matrix3d::isUniScaledOrtho(double tol) const
{
    if (!isScaledOrtho(tol))
        return false;
    const double lx = column(0).length(), ly = column(1).length(), lz = column(2).length();
    const double l = std::max({lx, ly, lz});
    // Lengths may differ by tol times the longest. Example: 2, 2 and 2.0000001 with tol 1e-6
    // differ by 1e-7, within 2e-6, so this returns true.
    return std::fabs(lx - ly) <= tol * l && std::fabs(ly - lz) <= tol * l;
}

void Matrix3d::getCoordSystem(Point3d& o, Vector3d& x, Vector3d& y, Vector3d& z) const
{
    // The reverse of coordSystem: origin from the translation column, axes from the other columns.
    o = Point3d(m[0][3], m[1][3], m[2][3]);
    x = column(0);
    y = column(1);
    z = column(2);
}

bool CoordSystem::isWorld() const
{
    return origin.isEqualTo(Point3d::kOrigin) && xAxis.isEqualTo(Vector3d::kXAxis, 1e-12) &&
           yAxis.isEqualTo(Vector3d::kYAxis, 1e-12);
}

// ---------------------------------------------------------------------------------------------
// Extents

void Extents3d::addPoint(const Point3d& p)
{
    // Grows the box coordinate by coordinate.
    minPoint = {std::min(minPoint.x, p.x), std::min(minPoint.y, p.y), std::min(minPoint.z, p.z)};
    maxPoint = {std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y), std::max(maxPoint.z, p.z)};
}

void Extents3d::addExt(const Extents3d& e)
{
    // An invalid box adds nothing.
    if (e.isValid()) {
        addPoint(e.minPoint);
        addPoint(e.maxPoint);
    }
}

void Extents3d::expandBy(const Vector3d& v)
{
    // Covers the box and its copy moved by v: min (0, 0, 0), max (1, 1, 1) and v = (2, 0, 0) give
    // max (3, 1, 1).
    if (!isValid())
        return;
    addPoint(minPoint + v);
    addPoint(maxPoint + v);
}

Extents3d Extents3d::transformed(const Matrix3d& t) const
{
    Extents3d r;
    if (!isValid())
        return r;
    // A flat box (a text's, a polyline's) has four corners, not eight.
    const int corners = minPoint.z == maxPoint.z ? 4 : 8;
    // Bits 0, 1 and 2 of i pick max or min for x, y and z; the result is the axis-aligned box of
    // the transformed corners.
    for (int i = 0; i < corners; ++i)
        r.addPoint(Point3d(i & 1 ? maxPoint.x : minPoint.x, i & 2 ? maxPoint.y : minPoint.y,
                           i & 4 ? maxPoint.z : minPoint.z)
                       .transformBy(t));
    return r;
}

bool Extents3d::contains(const Point3d& p, double tol) const
{
    // An invalid box contains nothing; tol widens it on every side.
    return isValid() && p.x >= minPoint.x - tol && p.y >= minPoint.y - tol && p.z >= minPoint.z - tol &&
           p.x <= maxPoint.x + tol && p.y <= maxPoint.y + tol && p.z <= maxPoint.z + tol;
}

// ---------------------------------------------------------------------------------------------
// Curve pieces

Point3d CircArc3d::pointAt(double angle) const
{
    const Vector3d x = refVec.normal();
    // Y is the normal crossed with the reference vector, so angles run counterclockwise seen from
    // the normal's tip.
    const Vector3d y = normal.normal().crossProduct(x);
    return center + (x * std::cos(angle) + y * std::sin(angle)) * radius;
}

EllipArc3d EllipArc3d::fromCircArc(const CircArc3d& a)
{
    EllipArc3d e;
    e.center = a.center;
    const Vector3d x = a.refVec.normal();
    e.major = x * a.radius;
    e.minor = a.normal.normal().crossProduct(x) * a.radius;
    // Both semi-axes have the circle's radius, so the arc's angles serve unchanged as parameters.
    e.startParam = a.startAngle;
    e.endParam = a.endAngle;
    return e;
}

double EllipArc3d::paramOf(const Point3d& p) const
{
    const Vector3d d = p - center;
    // Coordinates in units of each semi-axis, taking the axes as perpendicular. Example: major (2,
    // 0, 0), minor (0, 1, 0) and a point at center + (0, 1, 0) give a = 0, b = 1 and the parameter
    // π/2.
    const double a = d.dotProduct(major) / major.lengthSqrd();
    const double b = d.dotProduct(minor) / minor.lengthSqrd();
    return normalizeAngle(std::atan2(b, a));
}

double EllipArc3d::normalizeParam(double t) const
{
    // Result in [start, start + 2π).
    return startParam + normalizeAngle(t - startParam);
}

bool EllipArc3d::containsParam(double t, double tol) const
{
    if (isClosed())
        return true;
    const double u = normalizeParam(t);
    // Beyond the end by tol, or less than tol before the start. Example: start 1, end 2, tol 0.01:
    // t = 0.995 becomes 1 + 2π − 0.005 and is accepted.
    return u <= endParam + tol || u >= startParam + kTwoPi - tol;
}

Extents3d EllipArc3d::extents() const
{
    Extents3d e;
    if (!isClosed()) {
        e.addPoint(pointAt(startParam));
        e.addPoint(pointAt(endParam));
    }
    const double u[3] = {major.x, major.y, major.z};
    const double v[3] = {minor.x, minor.y, minor.z};
    for (int i = 0; i < 3; ++i) {
        if (u[i] == 0 && v[i] == 0)
            continue;
        // Coordinate i is extreme where −u·sin t + v·sin-free derivative vanishes, that is where
        // u·sin t = v·cos t, at atan2(v, u) and half a turn later. Example: major (2, 0, 0), minor
        // (0, 1, 0) give x extremes at ±2, y extremes at ±1, and z is skipped.
        const double t = std::atan2(v[i], u[i]);
        for (double c : {t, t + kPi})
            if (containsParam(c, 0))
                e.addPoint(pointAt(c));
    }
    // A box still empty gets the center.
    if (!e.isValid())
        e.addPoint(center);
    return e;
}

EllipArc3d EllipArc3d::transformedBy(const Matrix3d& m) const
{
    // The images of the two semi-axes are conjugate semi-diameters; turn them into principal axes.
    const Vector3d p = major.transformBy(m), q = minor.transformBy(m);
    // The principal axes lie at the parameter where the derivative of |p cos t + q sin t|²
    // vanishes: tan 2t = 2p·q / (|p|² − |q|²). Example: p = (1, 0, 0), q = (1, 1, 0) give t0 ≈
    // 1.017, u ≈ (1.377, 0.851) and v ≈ (−0.325, 0.526), which are perpendicular.
    const double t0 = 0.5 * std::atan2(2 * p.dotProduct(q), p.lengthSqrd() - q.lengthSqrd());
    Vector3d u = p * std::cos(t0) + q * std::sin(t0);
    Vector3d v = p * -std::sin(t0) + q * std::cos(t0);
    double shift = t0;
    // As in setGeometry, the longer vector becomes major and the parameters shift by another
    // quarter turn.
    if (u.length() < v.length()) {
        const Vector3d w = u;
        u = v;
        v = -w;
        shift += kPi / 2;
    }
    EllipArc3d r;
    r.center = center.transformBy(m);
    r.major = u;
    r.minor = v;
    if (isClosed()) {
        r.startParam = 0;
        r.endParam = kTwoPi;
    } else {
        // An old parameter t is the new parameter t − shift; the sweep is kept.
        r.startParam = normalizeAngle(startParam - shift);
        r.endParam = r.startParam + (endParam - startParam);
    }
    return r;
}

EllipArc3d EllipArc3d::orientedTo(const Vector3d& n) const
{
    if (normal().dotProduct(n) >= 0)
        return *this;
    EllipArc3d r = *this;
    // With minor negated, the point at t is the old point at −t, so the range [start, end] becomes
    // [−end, −start].
    r.minor = -minor;
    if (!isClosed()) {
        const double sweep = endParam - startParam;
        r.startParam = normalizeAngle(-endParam);
        r.endParam = r.startParam + sweep;
    }
    return r;
}

void appendUnique(std::vector<Point3d>& pts, const Point3d& p, double tol)
{
    // Linear scan, so building a list costs the square of its size.
    for (const Point3d& q : pts)
        if (q.isEqualTo(p, tol))
            return;
    pts.push_back(p);
}

namespace {

double sizeOf(const CurvePiece& c)
{
    // Size used to scale tolerances: the largest of 1, the absolute start or center coordinates
    // and the length or major semi-axis.
    if (c.kind == CurvePiece::Segment)
        return std::max({1.0, std::fabs(c.seg.start.x), std::fabs(c.seg.start.y), std::fabs(c.seg.start.z),
                         c.seg.length()});
    return std::max({1.0, std::fabs(c.arc.center.x), std::fabs(c.arc.center.y), std::fabs(c.arc.center.z),
                     c.arc.major.length()});
}

// Points of the line p0 + s d on the ellipse e. Bounds tested by the caller's flags.
void lineEllipse(const Point3d& p0, const Vector3d& d, bool extendLine, const EllipArc3d& e, bool extendArc,
                 double tol, std::vector<Point3d>& out)
{
    const double dl = d.length();
    // A zero-length direction gives nothing.
    if (dl <= tol)
        return;
    const Vector3d n = e.normal();
    const double lu = e.major.lengthSqrd(), lv = e.minor.lengthSqrd();
    if (lu <= 0 || lv <= 0)
        return;
    // In these coordinates the ellipse is the unit circle.
    auto local = [&](const Point3d& p) {
        const Vector3d r = p - e.center;
        return std::pair{r.dotProduct(e.major) / lu, r.dotProduct(e.minor) / lv};
    };
    auto accept = [&](double s) {
        // Line and arc bounds use tolerances turned into parameter units: per unit of s, and per
        // radian on the arc through the minor semi-axis.
        const double stol = tol / dl;
        if (!extendLine && (s < -stol || s > 1 + stol))
            return;
        const Point3d p = p0 + d * s;
        if (!extendArc && !e.containsParam(e.paramOf(p), tol / std::sqrt(lv)))
            return;
        appendUnique(out, p, tol * 10);
    };
    const double dn = d.normal().dotProduct(n);
    const double h = (p0 - e.center).dotProduct(n);
    // A line not parallel to the plane meets it once; that point is kept only if it lies on the
    // ellipse.
    if (std::fabs(dn) > 1e-12) {
        // Crosses the plane once.
        const double s = -h / d.dotProduct(n);
        const auto [a, b] = local(p0 + d * s);
        const double rad = std::sqrt(a * a + b * b);
        // Radius off 1 in unit-circle coordinates, turned back into a length through the minor
        // semi-axis.
        if (std::fabs(rad - 1) * std::sqrt(lv) <= tol * 10)
            accept(s);
        return;
    }
    if (std::fabs(h) > tol)
        return;
    const auto [a0, b0] = local(p0);
    const double da = d.dotProduct(e.major) / lu, db = d.dotProduct(e.minor) / lv;
    // Putting local(p0 + d·s) into u² + v² = 1 gives A·s² + B·s + C = 0.
    const double A = da * da + db * db, B = 2 * (a0 * da + b0 * db), C = a0 * a0 + b0 * b0 - 1;
    double disc = B * B - 4 * A * C;
    // A tangent line meets once; allow for rounding of the discriminant.
    const double discTol = 4 * A * (tol / std::sqrt(lv)) * 4;
    if (disc < -discTol)
        return;
    if (disc <= discTol) {
        accept(-B / (2 * A));
        return;
    }
    disc = std::sqrt(disc);
    // This form avoids cancellation between B and the root. Example: A = 1, B = −3, C = 2 give q =
    // 2, roots 2 and 1, ordered as 1 and 2.
    const double q = -0.5 * (B + (B >= 0 ? disc : -disc));
    double s1 = q / A, s2 = C / q;
    if (s1 > s2)
        std::swap(s1, s2);
    accept(s1);
    accept(s2);
}

void segSeg(const LineSeg3d& a, bool extA, const LineSeg3d& b, bool extB, double tol, std::vector<Point3d>& out)
{
    const Vector3d d1 = a.direction(), d2 = b.direction();
    const Vector3d r = b.start - a.start;
    const Vector3d n = d1.crossProduct(d2);
    const double nn = n.lengthSqrd();
    // The test is relative to both lengths, so it does not depend on the size of the segments.
    if (nn <= 1e-24 * d1.lengthSqrd() * d2.lengthSqrd() || d1.isZeroLength() || d2.isZeroLength())
        return;  // parallel or degenerate: no single crossing
    if (std::fabs(r.dotProduct(n)) / std::sqrt(nn) > tol)
        return;  // skew
    // s and u are where the crossing falls along each direction, 0 at the start and 1 at the far
    // end. Example: a from origin with d1 (2, 0, 0), b from (1, −1, 0) with d2 (0, 2, 0) give s =
    // u = 0.5.
    const double s = r.crossProduct(d2).dotProduct(n) / nn;
    const double u = r.crossProduct(d1).dotProduct(n) / nn;
    const double sTol = tol / d1.length(), uTol = tol / d2.length();
    if (!extA && (s < -sTol || s > 1 + sTol))
        return;
    if (!extB && (u < -uTol || u > 1 + uTol))
        return;
    appendUnique(out, a.pointAt(s), tol * 10);
}

bool isCircular(const EllipArc3d& e)
{
    // Axes equal to a relative 1e-12.
    const double a = e.major.length(), b = e.minor.length();
    return std::fabs(a - b) <= 1e-12 * std::max(1.0, a);
}

void circleCircle(const EllipArc3d& a, bool extA, const EllipArc3d& b, bool extB, double tol,
                  std::vector<Point3d>& out)
{
    const double r1 = a.major.length(), r2 = b.major.length();
    const Vector3d c = b.center - a.center;
    const double d = c.length();
    if (d <= tol)
        return;  // concentric: none, or the same circle
    if (d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol)
        return;
    const Vector3d ex = c / d;
    const Vector3d ey = a.normal().crossProduct(ex);
    // x is the distance along the center line to the chord through both points, hh the squared
    // half-chord. Example: radii 5 and 5 with centers 8 apart give x = 4 and points at height ±3.
    const double x = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    const double hh = r1 * r1 - x * x;
    std::vector<Point3d> cand;
    // A nearly zero half-chord is one tangent point.
    if (hh <= tol * std::max(r1, 1.0) * 2) {
        cand.push_back(a.center + ex * x);
    } else {
        const double h = std::sqrt(hh);
        cand.push_back(a.center + ex * x + ey * h);
        cand.push_back(a.center + ex * x - ey * h);
    }
    for (const Point3d& p : cand) {
        if (!extA && !a.containsParam(a.paramOf(p), tol / std::max(r1, 1e-300)))
            continue;
        if (!extB && !b.containsParam(b.paramOf(p), tol / std::max(r2, 1e-300)))
            continue;
        appendUnique(out, p, tol * 10);
    }
}

// Two ellipses in one plane: walk the first and find where the second's implicit form changes sign
// or touches zero.
void ellipseEllipse(const EllipArc3d& a, bool extA, const EllipArc3d& b, bool extB, double tol,
                    std::vector<Point3d>& out)
{
    const double lu = b.major.lengthSqrd(), lv = b.minor.lengthSqrd();
    // g is negative inside the second ellipse, zero on it and positive outside.
    auto g = [&](double t) {
        const Vector3d r = a.pointAt(t) - b.center;
        const double u = r.dotProduct(b.major) / lu, v = r.dotProduct(b.minor) / lv;
        return u * u + v * v - 1;
    };
    // Samples the whole turn of the first ellipse, 0.125 degree apart; arc bounds are checked
    // after the roots are found.
    const int n = 2880;
    const double step = kTwoPi / n;
    std::vector<double> roots;
    auto refineSign = [&](double lo, double hi) {
        double glo = g(lo);
        // A hundred halvings shrink the sampling step below double precision.
        for (int i = 0; i < 100; ++i) {
            const double mid = 0.5 * (lo + hi);
            const double gm = g(mid);
            if ((gm < 0) == (glo < 0)) {
                lo = mid;
                glo = gm;
            } else {
                hi = mid;
            }
        }
        return 0.5 * (lo + hi);
    };
    auto refineMin = [&](double lo, double hi) {
        // Golden-section search for the smallest |g|.
        const double k = 0.5 * (std::sqrt(5.0) - 1);
        double x1 = hi - k * (hi - lo), x2 = lo + k * (hi - lo);
        double f1 = std::fabs(g(x1)), f2 = std::fabs(g(x2));
        for (int i = 0; i < 200; ++i) {
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - k * (hi - lo);
                f1 = std::fabs(g(x1));
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + k * (hi - lo);
                f2 = std::fabs(g(x2));
            }
        }
        return 0.5 * (lo + hi);
    };
    std::vector<double> gs(n + 1);
    for (int i = 0; i <= n; ++i)
        gs[i] = g(i * step);
    for (int i = 0; i < n; ++i) {
        const double t0 = i * step, t1 = t0 + step;
        if (gs[i] == 0) {
            roots.push_back(t0);
        } else if ((gs[i] < 0) != (gs[i + 1] < 0) && gs[i + 1] != 0) {
            roots.push_back(refineSign(t0, t1));
        }
        // Touching without a change of sign: a local minimum of |g| close to zero.
        const double prev = std::fabs(gs[(i + n - 1) % n]), cur = std::fabs(gs[i]), next = std::fabs(gs[i + 1]);
        // Neighbours on the same side mean a possible touch; the search covers two steps around
        // the sample.
        if (cur <= prev && cur <= next && (gs[(i + n - 1) % n] < 0) == (gs[i + 1] < 0)) {
            const double t = refineMin(t0 - step, t1);
            // Only minima whose g, scaled to a length, is within 1000 times the tolerance count as
            // touches.
            if (std::fabs(g(t)) * std::sqrt(lv) <= tol * 1e3)
                roots.push_back(t);
        }
    }
    for (double t : roots) {
        const Point3d p = a.pointAt(t);
        if (!extA && !a.containsParam(t, 1e-9))
            continue;
        if (!extB && !b.containsParam(b.paramOf(p), 1e-9))
            continue;
        // The wide merge tolerance joins a root found both by sign change and as a touch.
        appendUnique(out, p, std::max(tol * 1e3, 1e-7));
    }
}

void arcArc(const EllipArc3d& a, bool extA, const EllipArc3d& b, bool extB, double tol, std::vector<Point3d>& out)
{
    const Vector3d n1 = a.normal(), n2 = b.normal();
    // Parallel normals: the arcs meet only if they share a plane.
    if (n1.isParallelTo(n2, 1e-12)) {
        if (std::fabs((b.center - a.center).dotProduct(n1)) > tol)
            return;
        if (isCircular(a) && isCircular(b))
            circleCircle(a, extA, b, extB, tol, out);
        else
            ellipseEllipse(a, extA, b, extB, tol, out);
        return;
    }
    // Different planes: the points lie on the line common to both planes.
    const Vector3d dir = n1.crossProduct(n2).normal();
    const double d1 = n1.dotProduct(a.center.asVector()), d2 = n2.dotProduct(b.center.asVector());
    const double c12 = n1.dotProduct(n2);
    const double det = 1 - c12 * c12;
    // Solves n1·p = d1 and n2·p = d2 for a point p0 of the form k1·n1 + k2·n2 on the common line.
    const double k1 = (d1 - d2 * c12) / det, k2 = (d2 - d1 * c12) / det;
    const Point3d p0 = Point3d::kOrigin + n1 * k1 + n2 * k2;
    std::vector<Point3d> pa, pb;
    lineEllipse(p0, dir, true, a, extA, tol, pa);
    lineEllipse(p0, dir, true, b, extB, tol, pb);
    // A point is kept only when both ellipses give it within tolerance.
    for (const Point3d& p : pa)
        for (const Point3d& q : pb)
            if (p.isEqualTo(q, tol * 100)) {
                appendUnique(out, p, tol * 10);
                break;
            }
}

}  // namespace

std::vector<Point3d> intersectPieces(const CurvePiece& a, bool extendA, const CurvePiece& b, bool extendB)
{
    std::vector<Point3d> out;
    // One tolerance for the pair, relative to the larger piece.
    const double tol = 1e-9 * std::max(sizeOf(a), sizeOf(b));
    if (a.kind == CurvePiece::Segment && b.kind == CurvePiece::Segment)
        segSeg(a.seg, extendA, b.seg, extendB, tol, out);
    else if (a.kind == CurvePiece::Segment)
        lineEllipse(a.seg.start, a.seg.direction(), extendA, b.arc, extendB, tol, out);
    else if (b.kind == CurvePiece::Segment)
        lineEllipse(b.seg.start, b.seg.direction(), extendB, a.arc, extendA, tol, out);
    else
        arcArc(a.arc, extendA, b.arc, extendB, tol, out);
    return out;
}

}  // namespace cad
