#include "cad/database/curveutil.h"
#include "cad/database/databaseaccess.h"
#include "cad/entities.h"

namespace cad {

Circle::Circle(const Point3d& center, const Vector3d& normal, double radius)
    : m_center(center), m_normal(normal.isZeroLength() ? Vector3d::kZAxis : normal.normal()), m_radius(radius)
{
}

ErrorStatus Circle::setCenter(const Point3d& p)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_center = p;
    return ErrorStatus::eOk;
}

ErrorStatus Circle::setRadius(double r)
{
    if (!(r > 0))
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_radius = r;
    return ErrorStatus::eOk;
}

ErrorStatus Circle::setNormal(const Vector3d& n)
{
    if (n.isZeroLength())
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_normal = n.normal();
    return ErrorStatus::eOk;
}

CircArc3d Circle::geometry() const
{
    CircArc3d a;
    a.center = m_center;
    a.normal = m_normal;
    a.refVec = ocsXAxis(m_normal);
    a.radius = m_radius;
    a.startAngle = 0;
    a.endAngle = kTwoPi;
    return a;
}

Point3d Circle::pointAtParam(double param) const { return geometry().pointAt(param); }

ErrorStatus Circle::getParamAtPoint(const Point3d& p, double& param) const
{
    const double tol = 1e-9 * std::max({1.0, m_radius, std::fabs(m_center.x), std::fabs(m_center.y)});
    const Vector3d d = p - m_center;
    if (std::fabs(d.dotProduct(m_normal)) > tol || std::fabs(d.length() - m_radius) > tol)
        return ErrorStatus::eInvalidInput;
    param = ocsXAxis(m_normal).angleTo(d, m_normal);
    return ErrorStatus::eOk;
}

ErrorStatus Circle::getGeomExtents(Extents3d& ext) const
{
    ext = EllipArc3d::fromCircArc(geometry()).extents();
    return ErrorStatus::eOk;
}

ErrorStatus Circle::transformBy(const Matrix3d& m)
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
    return ErrorStatus::eOk;
}

ErrorStatus Circle::getTransformedCopy(const Matrix3d& m, std::unique_ptr<Entity>& out) const
{
    const EllipArc3d e = EllipArc3d::fromCircArc(geometry()).transformedBy(m);
    if (detail::isRound(e))
        return Entity::getTransformedCopy(m, out);
    out = detail::ellipseOf(e, m_normal.transformBy(m), *this);
    return ErrorStatus::eOk;
}

std::vector<CurvePiece> Circle::curvePieces() const { return {CurvePiece::of(EllipArc3d::fromCircArc(geometry()))}; }

std::unique_ptr<Curve> Circle::subCurve(double a, double b) const
{
    auto arc = std::make_unique<Arc>(m_center, m_normal, m_radius, normalizeAngle(a), normalizeAngle(b));
    DatabaseAccess::setLooseCodePage(*arc, bytesCodePage());
    arc->setPropertiesFrom(*this);
    DatabaseAccess::setXData(*arc, xDataBytes());
    return arc;
}

namespace detail {

std::unique_ptr<Ellipse> ellipseOf(const EllipArc3d& piece, const Vector3d& wantNormal, const Entity& like)
{
    const EllipArc3d e = piece.orientedTo(wantNormal);
    auto el = std::make_unique<Ellipse>();
    el->setGeometry(e);
    DatabaseAccess::setLooseCodePage(*el, like.bytesCodePage());
    el->setPropertiesFrom(like);
    DatabaseAccess::setXData(*el, like.xDataBytes());
    return el;
}

}  // namespace detail

}  // namespace cad
