/*
 * Line's setters, the mapping between a point and its distance from the start (the parameter, 0 to
 * the length), extents, transforms and sub-curves.
 */
#include "cad/entities.h"

namespace cad {

ErrorStatus Line::setStartPoint(const Point3d& p)
{
    return setMember(m_start, p);
}

ErrorStatus Line::setEndPoint(const Point3d& p)
{
    return setMember(m_end, p);
}

ErrorStatus Line::setNormal(const Vector3d& n)
{
    return setNormalMember(m_normal, n);
}

Point3d Line::pointAtParam(double param) const
{
    // The ends as they are: a start far from the end would move the end by its rounding.
    const Vector3d d = m_end - m_start;
    const double l = d.length();
    // A zero-length line or a parameter at or before 0 gives the start, one at or past the length
    // the end itself; e.g. from (0,0,0) to (10,0,0), 4 gives (4,0,0).
    if (param <= 0 || !(l > 0))
        return m_start;
    return param >= l ? m_end : m_start + d * (param / l);
}

ErrorStatus Line::getParamAtPoint(const Point3d& p, double& param) const
{
    const Vector3d d = m_end - m_start;
    const double l = d.length();
    // The tolerance grows with the length and the start's size, never below 1e-9: a start at x =
    // 1e6 gives 1e-3.
    const double tol = 1e-9 * std::max({1.0, l, std::fabs(m_start.x), std::fabs(m_start.y), std::fabs(m_start.z)});
    if (l <= 0) {
        param = 0;
        return p.isEqualTo(m_start, tol) ? ErrorStatus::eOk : ErrorStatus::eInvalidInput;
    }
    const double t = (p - m_start).dotProduct(d) / l;
    if (t < -tol || t > l + tol || pointAtParam(t).distanceTo(p) > tol)
        return ErrorStatus::eInvalidInput;
    // A point within the tolerance past an end maps to that end.
    param = std::clamp(t, 0.0, l);
    return ErrorStatus::eOk;
}

ErrorStatus Line::getGeomExtents(Extents3d& ext) const
{
    ext = Extents3d(m_start, m_end);
    return ErrorStatus::eOk;
}

ErrorStatus Line::transformBy(const Matrix3d& m)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_start = m_start.transformBy(m);
    m_end = m_end.transformBy(m);
    const Vector3d n = m_normal.transformBy(m);
    // A matrix that collapses the normal leaves the old one.
    if (!n.isZeroLength())
        m_normal = n.normal();
    return ErrorStatus::eOk;
}

std::vector<CurvePiece> Line::curvePieces() const { return {CurvePiece::of(LineSeg3d{m_start, m_end})}; }

std::unique_ptr<Curve> Line::subCurve(double a, double b) const
{
    auto c = std::unique_ptr<Line>(static_cast<Line*>(cloneEntity()));
    c->m_start = pointAtParam(a);
    c->m_end = pointAtParam(b);
    return c;
}

}  // namespace cad
