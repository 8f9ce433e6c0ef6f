/*
 * Stores an ellipse or elliptical arc as a center, a unit normal, a major semi-axis, a
 * minor-to-major ratio and a start and end parameter; the point at parameter t is center +
 * major·cos t + minor·sin t. Each setter checks write access through assertWriteEnabled before it
 * changes anything. endParam() always reads the end back as start plus a sweep in (0, 2π], and a
 * zero sweep counts as a full turn. Geometric angles and parameters convert through paramAtAngle
 * and angleAtParam. Queries, extents, transforms and splitting go through geometry(), which builds
 * an EllipArc3d, and setGeometry turns an EllipArc3d back into the stored fields.
 */
#include "cad/entities.h"

namespace cad {

namespace {

// t moved by whole turns next to near.
double nearTo(double t, double near) { return t + kTwoPi * std::round((near - t) / kTwoPi); }

// Sweep from start to end in (0, 2π]: equal ends, or ends a whole number of turns apart, mean a
// full turn. Example: start 5 and end 1 give normalizeAngle(-4) ≈ 2.283.
double sweepOf(double start, double end)
{
    const double s = normalizeAngle(end - start);
    return s < 1e-12 ? kTwoPi : s;
}

// The normal direction a matrix gives a plane (the inverse transpose of the matrix).
Vector3d planeNormalImage(const Matrix3d& m, const Vector3d& n)
{
    // Computes the inverse transpose times n without normalizing, so only the direction of the
    // result is used by callers.
    const Matrix3d inv = m.inverse();
    return {inv(0, 0) * n.x + inv(1, 0) * n.y + inv(2, 0) * n.z, inv(0, 1) * n.x + inv(1, 1) * n.y + inv(2, 1) * n.z,
            inv(0, 2) * n.x + inv(1, 2) * n.y + inv(2, 2) * n.z};
}

}  // namespace

Ellipse::Ellipse(const Point3d& center, const Vector3d& normal, const Vector3d& majorAxis, double radiusRatio,
                 double startAngle, double endAngle)
{
    set(center, normal, majorAxis, radiusRatio, startAngle, endAngle);
}

ErrorStatus Ellipse::set(const Point3d& center, const Vector3d& normal, const Vector3d& majorAxis, double radiusRatio,
                         double startAngle, double endAngle)
{
    // The ratio may exceed 1 by up to 1e-12 and is then clamped to 1; a zero or NaN ratio fails
    // the > 0 test.
    if (normal.isZeroLength() || majorAxis.isZeroLength() || !(radiusRatio > 0) || radiusRatio > 1 + 1e-12 ||
        !majorAxis.isPerpendicularTo(normal, 1e-9))
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_center = center;
    m_normal = normal.normal();
    m_major = majorAxis;
    m_ratio = std::min(radiusRatio, 1.0);
    m_startParam = paramAtAngle(startAngle);
    m_endParam = paramAtAngle(endAngle);
    // Only an end at or before the start is moved on by a sweep; an end already past the start
    // keeps its value.
    if (m_endParam <= m_startParam)
        m_endParam = m_startParam + sweepOf(m_startParam, m_endParam);
    return ErrorStatus::eOk;
}

ErrorStatus Ellipse::setCenter(const Point3d& p)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_center = p;
    return ErrorStatus::eOk;
}

Vector3d Ellipse::minorAxis() const { return m_normal.crossProduct(m_major) * m_ratio; }

// The point at angle a lies along (cos a, sin a), and (cos t, ratio·sin t) points that way when
// tan t = tan a / ratio. Example: ratio 0.5 and angle π/4 give atan2(0.707, 0.354) ≈ 1.107; nearTo
// keeps the whole turns of the angle.
double Ellipse::paramAtAngle(double angle) const
{
    return nearTo(std::atan2(std::sin(angle), m_ratio * std::cos(angle)), angle);
}

double Ellipse::angleAtParam(double param) const
{
    // Inverse of paramAtAngle: ratio 0.5 and t ≈ 1.107 give atan2(0.447, 0.447) = π/4.
    return nearTo(std::atan2(m_ratio * std::sin(param), std::cos(param)), param);
}

ErrorStatus Ellipse::setStartParam(double t)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    // An open arc keeps its end point: start 0 and end π, then a new start π/2, give a sweep of
    // π/2 and the end stays at π. A closed ellipse stays a full turn from the new start.
    const double sweep = isClosed() ? kTwoPi : sweepOf(t, m_endParam);
    m_startParam = t;
    m_endParam = t + sweep;
    return ErrorStatus::eOk;
}

ErrorStatus Ellipse::setEndParam(double t)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_endParam = m_startParam + sweepOf(m_startParam, t);
    return ErrorStatus::eOk;
}

double Ellipse::startAngle() const { return normalizeAngle(angleAtParam(m_startParam)); }
double Ellipse::endAngle() const { return normalizeAngle(angleAtParam(endParam())); }
ErrorStatus Ellipse::setStartAngle(double a) { return setStartParam(paramAtAngle(a)); }
ErrorStatus Ellipse::setEndAngle(double a) { return setEndParam(paramAtAngle(a)); }

// Because sweepOf turns a zero sweep into 2π, a start and end that coincide modulo 2π also count
// as closed.
bool Ellipse::isClosed() const { return sweepOf(m_startParam, m_endParam) >= kTwoPi - 1e-12; }
double Ellipse::endParam() const { return m_startParam + sweepOf(m_startParam, m_endParam); }

EllipArc3d Ellipse::geometry() const
{
    EllipArc3d e;
    e.center = m_center;
    e.major = m_major;
    e.minor = minorAxis();
    e.startParam = m_startParam;
    e.endParam = endParam();
    return e;
}

ErrorStatus Ellipse::setGeometry(const EllipArc3d& g)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    EllipArc3d e = g;
    double shift = 0;
    // Swapping makes major the longer axis; major = old minor and minor = −old major trace the
    // same points at t − π/2, so the start parameter is shifted by π/2.
    if (e.minor.length() > e.major.length()) {
        const Vector3d u = e.major;
        e.major = e.minor;
        e.minor = -u;
        shift = kPi / 2;
    }
    if (e.major.isZeroLength() || e.minor.isZeroLength())
        return ErrorStatus::eDegenerateGeometry;
    m_center = e.center;
    m_major = e.major;
    m_normal = e.normal();
    m_ratio = std::min(1.0, e.minor.length() / e.major.length());
    if (e.isClosed()) {
        m_startParam = 0;
        m_endParam = kTwoPi;
    } else {
        m_startParam = normalizeAngle(e.startParam - shift);
        // The sweep of an open arc is kept exactly; only the start is brought into [0, 2π).
        m_endParam = m_startParam + (e.endParam - e.startParam);
    }
    return ErrorStatus::eOk;
}

Point3d Ellipse::pointAtParam(double param) const { return geometry().pointAt(param); }

ErrorStatus Ellipse::getParamAtPoint(const Point3d& p, double& param) const
{
    const EllipArc3d e = geometry();
    // Tolerances grow with the ellipse and with its distance from the origin, and are never below
    // 1e-9.
    const double size = std::max({1.0, m_major.length(), std::fabs(m_center.x), std::fabs(m_center.y)});
    const double tol = 1e-9 * size;
    const Vector3d d = p - m_center;
    if (std::fabs(d.dotProduct(m_normal)) > tol)
        return ErrorStatus::eInvalidInput;
    const double t = e.paramOf(p);
    if (e.pointAt(t).distanceTo(p) > tol)
        return ErrorStatus::eInvalidInput;
    // The speed along the curve is at least the minor semi-axis length, so a distance error of tol
    // is at most tol / |minor| in parameter.
    const double atol = tol / e.minor.length();
    if (!e.containsParam(t, atol))
        return ErrorStatus::eInvalidInput;
    // A closed ellipse gives a parameter in [start, start + 2π). On an open arc a parameter just
    // past the end snaps to the end; one further out can only be just before the start, and snaps
    // to the start.
    double u = e.isClosed() ? normalizeAngle(t - e.startParam) + e.startParam : e.normalizeParam(t);
    if (!e.isClosed() && u > e.endParam)
        u = u > e.endParam + atol ? e.startParam : e.endParam;
    param = u;
    return ErrorStatus::eOk;
}

double Ellipse::distAtParam(double param) const
{
    // Gauss-Legendre, five points on each of many short intervals.
    static const double x[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831, 0.9061798459386640};
    static const double w[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                                0.2369268850561891};
    const Vector3d u = m_major, v = minorAxis();
    const double a = m_startParam, b = param;
    if (b <= a)
        return 0;
    // The integrand is the length of the curve's derivative. A full turn uses 128 intervals and a
    // quarter turn 32; any sweep uses at least 8.
    const int n = std::max(8, int(std::ceil((b - a) / kTwoPi * 128)));
    const double h = (b - a) / n;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double c = a + (i + 0.5) * h;
        for (int k = 0; k < 5; ++k) {
            const double t = c + 0.5 * h * x[k];
            sum += w[k] * (u * -std::sin(t) + v * std::cos(t)).length();
        }
    }
    return sum * 0.5 * h;
}

ErrorStatus Ellipse::getGeomExtents(Extents3d& ext) const
{
    ext = geometry().extents();
    return ErrorStatus::eOk;
}

ErrorStatus Ellipse::transformBy(const Matrix3d& m)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    // orientedTo keeps the arc's normal on the side of the plane normal's image, so a mirroring
    // transform flips the arc's direction rather than leaving the normal pointing away.
    const EllipArc3d e = geometry().transformedBy(m).orientedTo(planeNormalImage(m, m_normal));
    return setGeometry(e);
}

std::vector<CurvePiece> Ellipse::curvePieces() const { return {CurvePiece::of(geometry())}; }

std::unique_ptr<Curve> Ellipse::subCurve(double a, double b) const
{
    // The parameters are written directly on the clone, so the sub-curve keeps every other
    // property of this ellipse.
    auto c = std::unique_ptr<Ellipse>(static_cast<Ellipse*>(cloneEntity()));
    c->m_startParam = normalizeAngle(a);
    c->m_endParam = c->m_startParam + (b - a);
    return c;
}

}  // namespace cad
