#include "cad/database/curveutil.h"
#include "cad/entities.h"

namespace cad {

Arc::Arc(const Point3d& center, double radius, double startAngle, double endAngle)
    : Arc(center, Vector3d::kZAxis, radius, startAngle, endAngle)
{
}

Arc::Arc(const Point3d& center, const Vector3d& normal, double radius, double startAngle, double endAngle)
    : m_center(center),
      m_normal(normal.isZeroLength() ? Vector3d::kZAxis : normal.normal()),
      m_radius(radius),
      m_start(normalizeAngle(startAngle)),
      m_end(normalizeAngle(endAngle))
{
}

ErrorStatus Arc::setCenter(const Point3d& p)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_center = p;
    return ErrorStatus::eOk;
}

ErrorStatus Arc::setRadius(double r)
{
    if (!(r > 0))
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_radius = r;
    return ErrorStatus::eOk;
}

ErrorStatus Arc::setNormal(const Vector3d& n)
{
    if (n.isZeroLength())
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_normal = n.normal();
    return ErrorStatus::eOk;
}

ErrorStatus Arc::setStartAngle(double a)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_start = normalizeAngle(a);
    return ErrorStatus::eOk;
}

ErrorStatus Arc::setEndAngle(double a)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_end = normalizeAngle(a);
    return ErrorStatus::eOk;
}

double Arc::totalAngle() const { return normalizeAngle(m_end - m_start); }

CircArc3d Arc::geometry() const
{
    CircArc3d a;
    a.center = m_center;
    a.normal = m_normal;
    a.refVec = ocsXAxis(m_normal);
    a.radius = m_radius;
    a.startAngle = m_start;
    a.endAngle = m_start + totalAngle();
    return a;
}

Point3d Arc::pointAtParam(double param) const { return geometry().pointAt(param); }

ErrorStatus Arc::getParamAtPoint(const Point3d& p, double& param) const
{
    const double tol = 1e-9 * std::max({1.0, m_radius, std::fabs(m_center.x), std::fabs(m_center.y)});
    const Vector3d d = p - m_center;
    if (std::fabs(d.dotProduct(m_normal)) > tol || std::fabs(d.length() - m_radius) > tol)
        return ErrorStatus::eInvalidInput;
    const EllipArc3d e = EllipArc3d::fromCircArc(geometry());
    const double a = ocsXAxis(m_normal).angleTo(d, m_normal);
    const double atol = tol / m_radius;
    if (!e.containsParam(a, atol))
        return ErrorStatus::eInvalidInput;
    double t = e.normalizeParam(a);
    if (t > e.endParam)
        t = t > e.endParam + atol ? e.startParam : e.endParam;
    param = t;
    return ErrorStatus::eOk;
}

ErrorStatus Arc::getGeomExtents(Extents3d& ext) const
{
    ext = EllipArc3d::fromCircArc(geometry()).extents();
    return ErrorStatus::eOk;
}

ErrorStatus Arc::transformBy(const Matrix3d& m)
{
    // Only a matrix that keeps the curve round (uneven along the normal is fine).
    const EllipArc3d e = EllipArc3d::fromCircArc(geometry()).transformedBy(m);
    if (!detail::isRound(e))
        return ErrorStatus::eCannotScaleNonUniformly;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    const detail::ArcData a = detail::arcDataOf(e, m_normal.transformBy(m));
    m_center = a.center;
    m_normal = a.normal;
    m_radius = a.radius;
    m_start = normalizeAngle(a.start);
    m_end = normalizeAngle(a.end);
    return ErrorStatus::eOk;
}

ErrorStatus Arc::getTransformedCopy(const Matrix3d& m, std::unique_ptr<Entity>& out) const
{
    const EllipArc3d e = EllipArc3d::fromCircArc(geometry()).transformedBy(m);
    if (detail::isRound(e))
        return Entity::getTransformedCopy(m, out);
    out = detail::ellipseOf(e, m_normal.transformBy(m), *this);
    return ErrorStatus::eOk;
}

std::vector<CurvePiece> Arc::curvePieces() const { return {CurvePiece::of(EllipArc3d::fromCircArc(geometry()))}; }

std::unique_ptr<Curve> Arc::subCurve(double a, double b) const
{
    auto c = std::unique_ptr<Arc>(static_cast<Arc*>(cloneEntity()));
    c->m_start = normalizeAngle(a);
    c->m_end = normalizeAngle(b);
    return c;
}

}  // namespace cad
