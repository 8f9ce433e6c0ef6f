/*
 * CircularCurve keeps a centre, a unit normal and a radius. Its transforms first turn the curve
 * into an elliptical arc piece and check whether the result is still round. A round result is
 * written back into the members, or copied through the base entity. An uneven scale is refused in
 * place, and a transformed copy then becomes an Ellipse entity built by detail::ellipseOf. Circle
 * rebuilds a full 0 to 2π arc from the members for points, parameters and pieces. subCurve makes
 * an Arc that carries the circle's code page, properties and extended data.
 */
#include "cad/database/curveutil.h"
#include "cad/database/databaseaccess.h"
#include "cad/entities.h"

namespace cad {

// A zero-length normal falls back to the Z axis, and any other normal is made unit length. The
// radius is taken as given here, unlike setRadius.
CircularCurve::CircularCurve(const Point3d& center, const Vector3d& normal, double radius)
    : m_center(center), m_normal(normal.isZeroLength() ? Vector3d::kZAxis : normal.normal()), m_radius(radius)
{
}

ErrorStatus CircularCurve::setCenter(const Point3d& p)
{
    return setMember(m_center, p);
}

ErrorStatus CircularCurve::setCenterInPlane(const Point3d& p)
{
    // (The kept point changes only with the object open for write.)
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_center = m_centerInPlane.keep(p, m_normal);
    return ErrorStatus::eOk;
}

ErrorStatus CircularCurve::setRadius(double r)
{
    // Written as !(r > 0) so that NaN is refused along with zero and negative radii.
    if (!(r > 0))
        return ErrorStatus::eInvalidInput;
    return setMember(m_radius, r);
}

ErrorStatus CircularCurve::setNormal(const Vector3d& n)
{
    return setNormalMember(m_normal, n);
}

ErrorStatus CircularCurve::getGeomExtents(Extents3d& ext) const
{
    ext = EllipArc3d::fromCircArc(geometry()).extents();
    return ErrorStatus::eOk;
}

ErrorStatus CircularCurve::transformBy(const Matrix3d& m)
{
    // Uneven along the normal is fine.
    const EllipArc3d e = EllipArc3d::fromCircArc(geometry()).transformedBy(m);
    // Roundness is checked before assertWriteEnabled, so a refused uneven scale does not leave the
    // object marked modified.
    if (!detail::isRound(e))
        return ErrorStatus::eCannotScaleNonUniformly;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    // The piece is oriented to the transformed normal, so the centre, radius and start and end
    // angles are measured from that normal's arbitrary X axis.
    const detail::ArcData a = detail::arcDataOf(e, m_normal.transformBy(m));
    m_center = a.center;
    m_normal = a.normal;
    m_radius = a.radius;
    setTransformedAngles(a.start, a.end);
    return ErrorStatus::eOk;
}

ErrorStatus CircularCurve::getTransformedCopy(const Matrix3d& m, std::unique_ptr<Entity>& out) const
{
    const EllipArc3d e = EllipArc3d::fromCircArc(geometry()).transformedBy(m);
    if (detail::isRound(e))
        return Entity::getTransformedCopy(m, out);
    // The ellipse carries this entity's properties, code page and extended data.
    out = detail::ellipseOf(e, m_normal.transformBy(m), *this);
    return ErrorStatus::eOk;
}

std::vector<CurvePiece> CircularCurve::curvePieces() const
{
    return {CurvePiece::of(EllipArc3d::fromCircArc(geometry()))};
}

Circle::Circle(const Point3d& center, const Vector3d& normal, double radius) : CircularCurve(center, normal, radius) {}

CircArc3d Circle::geometry() const
{
    CircArc3d a;
    a.center = m_center;
    a.normal = m_normal;
    // Parameter 0 lies on the normal's arbitrary X axis, the same axis getParamAtPoint measures
    // its angle from, so the two methods agree.
    a.refVec = ocsXAxis(m_normal);
    a.radius = m_radius;
    a.startAngle = 0;
    a.endAngle = kTwoPi;
    return a;
}

Point3d Circle::pointAtParam(double param) const { return geometry().pointAt(param); }

ErrorStatus Circle::getParamAtPoint(const Point3d& p, double& param) const
{
    // The tolerance grows with the size of the numbers. For radius 5 and centre (1000, 2), tol =
    // 1e-9 · 1000 = 1e-6. The 1.0 keeps it at least 1e-9 for small circles near the origin.
    const double tol = 1e-9 * std::max({1.0, m_radius, std::fabs(m_center.x), std::fabs(m_center.y)});
    const Vector3d d = p - m_center;
    // The point must be both in the circle's plane and at the radius, each within tol.
    if (std::fabs(d.dotProduct(m_normal)) > tol || std::fabs(d.length() - m_radius) > tol)
        return ErrorStatus::eInvalidInput;
    param = ocsXAxis(m_normal).angleTo(d, m_normal);
    return ErrorStatus::eOk;
}

std::unique_ptr<Curve> Circle::subCurve(double a, double b) const
{
    // The code page is set before the properties and the extended data, so the loose arc reads its
    // byte texts and the copied xdata bytes in the circle's code page.
    auto arc = std::make_unique<Arc>(m_center, m_normal, m_radius, normalizeAngle(a), normalizeAngle(b));
    DatabaseAccess::setLooseCodePage(*arc, bytesCodePage());
    arc->setPropertiesFrom(*this);
    DatabaseAccess::setXData(*arc, xDataBytes());
    return arc;
}

namespace detail {

std::unique_ptr<Ellipse> ellipseOf(const EllipArc3d& piece, const Vector3d& wantNormal, const Entity& like)
{
    // The piece is turned to face wantNormal before it is stored.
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
