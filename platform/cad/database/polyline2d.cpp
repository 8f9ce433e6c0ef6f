/*
 * Forwards a 2D polyline's edits and queries to the shape it holds, m_shape, after checking
 * arguments and write access, so a rejected call leaves the shape untouched. Conversion, explode
 * and subCurve build new entities from the shape's data and give them this entity's properties.
 */
#include "cad/entities.h"

namespace cad {

// Appends at index numVerts(), after the last vertex. Negative widths are rejected before write
// access is checked, so a bad call on a read-only entity reports eInvalidInput.
ErrorStatus Polyline2d::appendVertex(const Point2d& pt, double bulge, double startWidth, double endWidth)
{
    if (startWidth < 0 || endWidth < 0)
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    return m_shape.addVertexAt(m_shape.numVerts(), pt, bulge, startWidth, endWidth);
}

ErrorStatus Polyline2d::removeVertexAt(unsigned index)
{
    if (index >= numVerts())
        return ErrorStatus::eInvalidIndex;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    return m_shape.removeVertexAt(index);
}

ErrorStatus Polyline2d::setClosed(bool closed)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    return m_shape.setClosed(closed);
}

ErrorStatus Polyline2d::setElevation(double e)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    return m_shape.setElevation(e);
}

ErrorStatus Polyline2d::setNormal(const Vector3d& n)
{
    // A zero normal defines no plane, so it is rejected before the shape sees it.
    if (n.isZeroLength())
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    return m_shape.setNormal(n);
}

ErrorStatus Polyline2d::convertToLightweight(std::unique_ptr<Polyline>& out) const
{
    // Cleared first, so on every failure path out holds null rather than an earlier polyline.
    out.reset();
    if (m_shape.m_verts.empty())
        return ErrorStatus::eDegenerateGeometry;
    auto pl = std::make_unique<Polyline>();
    pl->m_verts = m_shape.m_verts;
    pl->m_closed = m_shape.m_closed;
    pl->m_elevation = m_shape.m_elevation;
    pl->m_normal = m_shape.m_normal;
    // If copying the properties fails, pl is dropped here and out stays null.
    if (ErrorStatus es = pl->setPropertiesFrom(*this); es != ErrorStatus::eOk)
        return es;
    out = std::move(pl);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline2d::getParamAtPoint(const Point3d& p, double& param) const
{
    return m_shape.getParamAtPoint(p, param);
}

ErrorStatus Polyline2d::transformBy(const Matrix3d& m)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    return m_shape.transformBy(m);
}

ErrorStatus Polyline2d::explode(std::vector<std::unique_ptr<Entity>>& out) const
{
    std::vector<std::unique_ptr<Entity>> parts;
    if (ErrorStatus es = m_shape.explode(parts); es != ErrorStatus::eOk)
        return es;
    // Parts are appended after anything out already holds, each taking this polyline's properties.
    for (auto& part : parts) {
        part->setPropertiesFrom(*this);
        out.push_back(std::move(part));
    }
    return ErrorStatus::eOk;
}

std::unique_ptr<Curve> Polyline2d::subCurve(double a, double b) const
{
    std::unique_ptr<Curve> shape = m_shape.subCurve(a, b);
    if (!shape)
        return nullptr;
    // The piece starts as a full clone, so it keeps this entity's properties and shape settings,
    // then takes the vertices of the shape's cut; it is open even when cut from a closed polyline.
    auto piece = std::unique_ptr<Polyline2d>(static_cast<Polyline2d*>(cloneEntity()));
    const auto& part = static_cast<const Polyline&>(*shape);
    piece->m_shape.m_verts = part.m_verts;
    piece->m_shape.m_closed = false;
    return piece;
}

}  // namespace cad
