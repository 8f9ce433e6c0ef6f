#pragma once
// Geometry of the CAD host: points, vectors, 4x4 matrices, coordinate systems, extents, and the
// curve pieces (segments, circular and elliptical arcs) that the entities are built from.
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace cad {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Tolerances: two points closer than equalPoint are one point; vectors compare by direction.
struct Tolerance {
    double equalPoint = 1e-10;
    double equalVector = 1e-12;
};
inline constexpr Tolerance kTol{};

struct Matrix3d;

struct Vector2d {
    double x = 0, y = 0;
    constexpr Vector2d() = default;
    constexpr Vector2d(double x_, double y_) : x(x_), y(y_) {}
    double length() const { return std::hypot(x, y); }
    double angle() const;  // 0 .. 2 pi from the X axis
};

struct Point2d {
    double x = 0, y = 0;
    constexpr Point2d() = default;
    constexpr Point2d(double x_, double y_) : x(x_), y(y_) {}
    Vector2d operator-(const Point2d& p) const { return {x - p.x, y - p.y}; }
    Point2d operator+(const Vector2d& v) const { return {x + v.x, y + v.y}; }
    double distanceTo(const Point2d& p) const { return std::hypot(x - p.x, y - p.y); }
    bool isEqualTo(const Point2d& p, double tol = kTol.equalPoint) const { return distanceTo(p) <= tol; }
    bool operator==(const Point2d&) const = default;
};

struct Vector3d {
    double x = 0, y = 0, z = 0;
    constexpr Vector3d() = default;
    constexpr Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    static const Vector3d kXAxis, kYAxis, kZAxis;

    Vector3d operator+(const Vector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector3d operator-(const Vector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3d operator-() const { return {-x, -y, -z}; }
    Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    Vector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    Vector3d& operator+=(const Vector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3d& operator-=(const Vector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vector3d&) const = default;

    double dotProduct(const Vector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3d crossProduct(const Vector3d& v) const
    {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    double length() const { return std::sqrt(x * x + y * y + z * z); }
    double lengthSqrd() const { return x * x + y * y + z * z; }
    // The unit vector; the zero vector stays zero.
    Vector3d normal() const;
    Vector3d& normalize() { return *this = normal(); }
    bool isZeroLength(double tol = kTol.equalVector) const { return length() <= tol; }
    bool isUnitLength(double tol = kTol.equalVector) const { return std::fabs(length() - 1.0) <= tol; }
    bool isEqualTo(const Vector3d& v, double tol = kTol.equalVector) const { return (*this - v).length() <= tol; }
    bool isParallelTo(const Vector3d& v, double tol = 1e-9) const;
    bool isCodirectionalTo(const Vector3d& v, double tol = 1e-9) const;
    bool isPerpendicularTo(const Vector3d& v, double tol = 1e-9) const;
    // The angle to v, 0 .. pi.
    double angleTo(const Vector3d& v) const;
    // The angle to v turning counterclockwise about ref (seen from ref's tip), 0 .. 2 pi.
    double angleTo(const Vector3d& v, const Vector3d& ref) const;
    Vector3d rotateBy(double angle, const Vector3d& axis) const;
    // A vector perpendicular to this one (the arbitrary-axis X direction of this normal).
    Vector3d perpVector() const;
    Vector3d transformBy(const Matrix3d& m) const;
    // The part of this vector in the plane of a unit normal. One already in the plane to the last
    // bits is its own: a direction read back from a file is then the one written.
    Vector3d inPlaneOf(const Vector3d& unitNormal) const;
    Vector2d convert2d() const { return {x, y}; }
};

inline Vector3d operator*(double s, const Vector3d& v) { return v * s; }

struct Point3d {
    double x = 0, y = 0, z = 0;
    constexpr Point3d() = default;
    constexpr Point3d(double x_, double y_, double z_ = 0) : x(x_), y(y_), z(z_) {}

    static const Point3d kOrigin;

    Point3d operator+(const Vector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Point3d operator-(const Vector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector3d operator-(const Point3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    Point3d& operator+=(const Vector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    bool operator==(const Point3d&) const = default;

    double distanceTo(const Point3d& p) const { return (*this - p).length(); }
    bool isEqualTo(const Point3d& p, double tol = kTol.equalPoint) const { return distanceTo(p) <= tol; }
    Vector3d asVector() const { return {x, y, z}; }
    Point2d convert2d() const { return {x, y}; }
    Point3d transformBy(const Matrix3d& m) const;
};

// A 4x4 matrix acting on column vectors: p' = M p. Row-major storage.
struct Matrix3d {
    std::array<std::array<double, 4>, 4> m{};

    Matrix3d();  // identity
    static const Matrix3d kIdentity;

    Matrix3d operator*(const Matrix3d& b) const;
    Matrix3d& operator*=(const Matrix3d& b) { return *this = *this * b; }
    bool operator==(const Matrix3d&) const = default;
    bool isEqualTo(const Matrix3d& b, double tol = 1e-9) const;
    double operator()(int r, int c) const { return m[r][c]; }
    double& operator()(int r, int c) { return m[r][c]; }

    static Matrix3d translation(const Vector3d& v);
    static Matrix3d rotation(double angle, const Vector3d& axis, const Point3d& center = Point3d::kOrigin);
    static Matrix3d scaling(double s, const Point3d& center = Point3d::kOrigin);
    static Matrix3d scaling(double sx, double sy, double sz, const Point3d& center = Point3d::kOrigin);
    static Matrix3d mirroring(const Point3d& p1, const Point3d& p2);  // about the line p1-p2 in its XY plane
    // Maps the coordinate system (o, x, y, z) onto the world: p_world = o + px x + py y + pz z.
    static Matrix3d coordSystem(const Point3d& o, const Vector3d& x, const Vector3d& y, const Vector3d& z);
    static Matrix3d alignCoordSys(const Point3d& fromOrigin, const Vector3d& fromX, const Vector3d& fromY,
                                  const Vector3d& fromZ, const Point3d& toOrigin, const Vector3d& toX,
                                  const Vector3d& toY, const Vector3d& toZ);
    // The object coordinate system of a normal (arbitrary-axis rule) to the world, and back.
    static Matrix3d planeToWorld(const Vector3d& normal);
    static Matrix3d worldToPlane(const Vector3d& normal);

    Matrix3d inverse() const;  // identity when singular
    double det() const;
    Vector3d translationPart() const { return {m[0][3], m[1][3], m[2][3]}; }
    Vector3d column(int c) const { return {m[0][c], m[1][c], m[2][c]}; }
    // Largest scale of the linear part (lengths of its columns).
    double scale() const;
    // True when the linear part keeps right angles and scales every direction alike.
    bool isUniScaledOrtho(double tol = 1e-9) const;
    // True when the linear part keeps right angles (scales may differ per axis).
    bool isScaledOrtho(double tol = 1e-9) const;
    void getCoordSystem(Point3d& o, Vector3d& x, Vector3d& y, Vector3d& z) const;
};

// A user coordinate system: an origin and two perpendicular unit axes, in world coordinates.
struct CoordSystem {
    Point3d origin;
    Vector3d xAxis = Vector3d::kXAxis;
    Vector3d yAxis = Vector3d::kYAxis;
    Vector3d zAxis() const { return xAxis.crossProduct(yAxis).normal(); }
    Matrix3d toWorld() const { return Matrix3d::coordSystem(origin, xAxis, yAxis, zAxis()); }
    Matrix3d fromWorld() const { return toWorld().inverse(); }
    bool isWorld() const;
};
using Ucs = CoordSystem;

// Axis-aligned box; empty until a point is added.
struct Extents3d {
    Point3d minPoint{1e300, 1e300, 1e300};
    Point3d maxPoint{-1e300, -1e300, -1e300};

    Extents3d() = default;
    Extents3d(const Point3d& a, const Point3d& b) { addPoint(a); addPoint(b); }
    bool isValid() const { return minPoint.x <= maxPoint.x; }
    void addPoint(const Point3d& p);
    void addExt(const Extents3d& e);
    void expandBy(const Vector3d& v);
    Extents3d transformed(const Matrix3d& m) const;  // the box of the transformed corners
    bool contains(const Point3d& p, double tol = 0) const;
};

// Whether a normal is (0, 0, 1) to the bit (no -0 in X or Y): the normal a new entity has, whose
// plane is the world's own.
bool isWorldZ(const Vector3d& normal);

// A point in the plane of an entity's normal as a drawing file gives it, kept beside the world
// point the entity works with. Plane to world and back moves the last digit, and a drawing saved
// unchanged must give back the digits it was read with. The kept point counts only while it still
// gives the entity's world point under the entity's normal, so moving or turning the entity needs
// no bookkeeping.
class PlanePoint {
public:
    // Keeps `plane` and gives its world point under `normal`.
    Point3d keep(const Point3d& plane, const Vector3d& normal);
    // `world` in the plane of `normal`: the kept point when it gives `world`.
    Point3d of(const Point3d& world, const Vector3d& normal) const;

private:
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();  // no file gives NaN
    Point3d m_plane{kNone, kNone, kNone};
};

// The direction of an angle in the XY plane of a normal (the arbitrary axis X and Y of the normal).
Vector3d ocsXAxis(const Vector3d& normal);
Vector3d ocsYAxis(const Vector3d& normal);

// Curve pieces. An elliptical arc is p(t) = center + cos t * major + sin t * minor for t from
// startParam to endParam (endParam > startParam, at most 2 pi apart); a circular arc is one
// with |major| == |minor|.
struct LineSeg3d {
    Point3d start, end;
    Vector3d direction() const { return end - start; }
    Point3d pointAt(double s) const { return start + (end - start) * s; }
    double length() const { return start.distanceTo(end); }
    // The parameter of the foot of the perpendicular from p to the segment's line (0 at start,
    // 1 at end; 0 for a segment of no length).
    double paramOf(const Point3d& p) const
    {
        const Vector3d d = direction();
        const double len2 = d.lengthSqrd();
        return len2 > 0 ? (p - start).dotProduct(d) / len2 : 0;
    }
};

struct CircArc3d {
    Point3d center;
    Vector3d normal = Vector3d::kZAxis;
    Vector3d refVec = Vector3d::kXAxis;  // angle 0 direction, perpendicular to normal
    double radius = 0;
    double startAngle = 0, endAngle = kTwoPi;  // from refVec about normal; endAngle > startAngle
    Point3d pointAt(double angle) const;
    Point3d startPoint() const { return pointAt(startAngle); }
    Point3d endPoint() const { return pointAt(endAngle); }
};

struct EllipArc3d {
    Point3d center;
    Vector3d major;  // length = major radius
    Vector3d minor;  // perpendicular to major, length = minor radius
    double startParam = 0, endParam = kTwoPi;
    Vector3d normal() const { return major.crossProduct(minor).normal(); }
    Point3d pointAt(double t) const { return center + major * std::cos(t) + minor * std::sin(t); }
    bool isClosed() const { return endParam - startParam >= kTwoPi - 1e-12; }
    static EllipArc3d fromCircArc(const CircArc3d& a);
    // The parameter of a point of the plane (its angle in the ellipse's own scaled frame), 0 .. 2 pi.
    double paramOf(const Point3d& p) const;
    // True when t (taken modulo 2 pi) lies within the arc, with an angular tolerance.
    bool containsParam(double t, double tol = 1e-9) const;
    // t moved by whole turns into startParam .. startParam + 2 pi.
    double normalizeParam(double t) const;
    Extents3d extents() const;
    EllipArc3d transformedBy(const Matrix3d& m) const;  // any affine map keeps an ellipse
    // The same points with the normal turned towards n (the parameters then run the other way).
    EllipArc3d orientedTo(const Vector3d& n) const;
};

// One piece of a curve for the intersection routines.
struct CurvePiece {
    enum Kind { Segment, Arc } kind = Segment;
    LineSeg3d seg;
    EllipArc3d arc;
    static CurvePiece of(const LineSeg3d& s) { CurvePiece p; p.kind = Segment; p.seg = s; return p; }
    static CurvePiece of(const EllipArc3d& a) { CurvePiece p; p.kind = Arc; p.arc = a; return p; }
};

// Points where two pieces meet. extendA/extendB take the piece as its whole line or closed ellipse.
// Pieces in different planes meet only on the line common to both planes.
std::vector<Point3d> intersectPieces(const CurvePiece& a, bool extendA, const CurvePiece& b, bool extendB);

// Appends p to pts unless an equal point (within tol) is there.
void appendUnique(std::vector<Point3d>& pts, const Point3d& p, double tol = 1e-9);

// Angle helpers.
double normalizeAngle(double a);  // into 0 .. 2 pi

}  // namespace cad
