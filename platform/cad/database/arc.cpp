/*
 * Stores an arc as a circle (center, normal and radius held by CircularCurve) plus start and end
 * angles, and normalizes those angles on every write. geometry() builds the CircArc3d that point
 * evaluation and parameter lookup both work from. Parameters are angles measured from the OCS X
 * axis of the normal.
 */
#include "cad/database/curveutil.h"
#include "cad/entities.h"

namespace cad {

Arc::Arc(const Point3d& center, double radius, double startAngle, double endAngle)
    : Arc(center, Vector3d::kZAxis, radius, startAngle, endAngle)
{
}

Arc::Arc(const Point3d& center, const Vector3d& normal, double radius, double startAngle, double endAngle)
    : CircularCurve(center, normal, radius), m_start(normalizeAngle(startAngle)), m_end(normalizeAngle(endAngle))
{
}

// Goes through setMember, unlike setTransformedAngles, which assigns the members directly.
ErrorStatus Arc::setStartAngle(double a)
{
    return setMember(m_start, normalizeAngle(a));
}

ErrorStatus Arc::setEndAngle(double a)
{
    return setMember(m_end, normalizeAngle(a));
}

// Taken from the normalized difference, so the span does not depend on whether m_end is
// numerically below m_start.
double Arc::totalAngle() const { return normalizeAngle(m_end - m_start); }

CircArc3d Arc::geometry() const
{
    CircArc3d a;
    a.center = m_center;
    a.normal = m_normal;
    a.refVec = ocsXAxis(m_normal);
    a.radius = m_radius;
    a.startAngle = m_start;
    // The end is start plus the span rather than m_end, so the built arc always runs forward from
    // its start.
    a.endAngle = m_start + totalAngle();
    return a;
}

Point3d Arc::pointAtParam(double param) const { return geometry().pointAt(param); }

ErrorStatus Arc::getParamAtPoint(const Point3d& p, double& param) const
{
    // The tolerance grows with the arc's size and distance from the origin; e.g. radius 500 and
    // center x 2000 give 2e-6.
    const double tol = 1e-9 * std::max({1.0, m_radius, std::fabs(m_center.x), std::fabs(m_center.y)});
    const Vector3d d = p - m_center;
    if (std::fabs(d.dotProduct(m_normal)) > tol || std::fabs(d.length() - m_radius) > tol)
        return ErrorStatus::eInvalidInput;
    const EllipArc3d e = EllipArc3d::fromCircArc(geometry());
    // The angle is measured the same way geometry() sets refVec, so it is comparable with the
    // arc's parameters.
    const double a = ocsXAxis(m_normal).angleTo(d, m_normal);
    // Turns the length tolerance into an angle on this radius.
    const double atol = tol / m_radius;
    if (!e.containsParam(a, atol))
        return ErrorStatus::eInvalidInput;
    double t = e.normalizeParam(a);
    // A value just past the end (within atol) is clamped to the end; a value further past can only
    // have been accepted near the start across the wrap, so it snaps to the start.
    if (t > e.endParam)
        t = t > e.endParam + atol ? e.startParam : e.endParam;
    param = t;
    return ErrorStatus::eOk;
}

void Arc::setTransformedAngles(double start, double end)
{
    m_start = normalizeAngle(start);
    m_end = normalizeAngle(end);
}

// a and b are angles; the clone keeps center, normal and radius.
std::unique_ptr<Curve> Arc::subCurve(double a, double b) const
{
    auto c = std::unique_ptr<Arc>(static_cast<Arc*>(cloneEntity()));
    c->m_start = normalizeAngle(a);
    c->m_end = normalizeAngle(b);
    return c;
}

}  // namespace cad
