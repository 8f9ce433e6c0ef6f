/*
 * Edits and moves a dimension entity. Each setter checks write access with assertWriteEnabled
 * before it stores anything, so a refused write changes nothing. Defining points are kept in a map
 * keyed by their group code. Codes that isPlanePoint accepts also keep a PlanePoint, which relates
 * the point to the dimension normal. transformBy moves the points, angle, leader length and normal
 * together with every entity of the dimension's block.
 */
#include "cad/database/databaseaccess.h"
#include "cad/drawingtext.h"
#include "cad/entities.h"

#include <cmath>

namespace cad {

void Dimension::recodeTexts(int from, int to)
{
    BlockReference::recodeTexts(from, to);
    // The dimension's own text and style name are recoded after the texts that BlockReference
    // recodes.
    recodeEach(from, to, m_text, m_style);
}

ErrorStatus Dimension::setDimensionTextBytes(const std::string& text)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_text = text;
    return ErrorStatus::eOk;
}

ErrorStatus Dimension::setDimensionStyleNameBytes(const std::string& name)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_style = name;
    return ErrorStatus::eOk;
}

ErrorStatus Dimension::setFlags(int flags)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_flags = flags;
    return ErrorStatus::eOk;
}

Point3d Dimension::definingPoint(int code) const
{
    const auto it = m_points.find(code);
    // A code that was never set gives a default Point3d rather than an error.
    return it == m_points.end() ? Point3d() : it->second;
}

Point3d Dimension::definingPointInPlane(int code) const
{
    const Point3d p = definingPoint(code);
    // Codes that are not plane points come back exactly as stored.
    if (!isPlanePoint(code))
        return p;
    const auto it = m_pointsInPlane.find(code);
    // Without a recorded PlanePoint, a default one is applied to the stored point and the current
    // normal.
    return it == m_pointsInPlane.end() ? PlanePoint().of(p, m_dimNormal) : it->second.of(p, m_dimNormal);
}

ErrorStatus Dimension::setDefiningPointInPlane(int code, const Point3d& p)
{
    if (!isPlanePoint(code))
        return setDefiningPoint(code, p);
    PlanePoint kept;
    const Point3d world = kept.keep(p, m_dimNormal);
    // The PlanePoint is recorded only when the world point is accepted, so a refused write leaves
    // m_pointsInPlane as it was.
    const ErrorStatus es = setDefiningPoint(code, world);
    if (es == ErrorStatus::eOk)
        m_pointsInPlane[code] = kept;
    return es;
}

ErrorStatus Dimension::setDefiningPoint(int code, const Point3d& p)
{
    // Only codes 10, 11 and 13 to 16 are accepted. For example, 12 or 17 gives eInvalidInput even
    // before the write check.
    if (code != 10 && code != 11 && (code < 13 || code > 16))
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_points[code] = p;
    return ErrorStatus::eOk;
}

ErrorStatus Dimension::setDimensionAngle(double angle)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_angle = angle;
    return ErrorStatus::eOk;
}

ErrorStatus Dimension::setLeaderLength(double length)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_leaderLength = length;
    return ErrorStatus::eOk;
}

ErrorStatus Dimension::setDimensionNormal(const Vector3d& n)
{
    // A zero normal is refused; any other is stored at unit length.
    if (n.isZeroLength())
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_dimNormal = n.normal();
    return ErrorStatus::eOk;
}

ErrorStatus Dimension::transformBy(const Matrix3d& m)
{
    // Non-uniform scaling is refused before any member is touched.
    if (!m.isScaledOrtho())
        return ErrorStatus::eCannotScaleNonUniformly;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    for (auto& [code, p] : m_points)
        p = p.transformBy(m);
    // The angle gains the rotation of the transformed X axis, and the leader scales by its length.
    // For example, a matrix that rotates by 90° and scales by 2 maps X to (0,2,0): atan2 adds π/2
    // and the leader length doubles.
    const Vector3d x = Vector3d::kXAxis.transformBy(m);
    m_angle += std::atan2(x.y, x.x);
    m_leaderLength *= x.length();
    if (const Vector3d n = m_dimNormal.transformBy(m); !n.isZeroLength())
        m_dimNormal = n.normal();
    // The block belongs to this dimension alone: what it shows moves with it.
    if (ObjectPtr<BlockTableRecord> block(dimBlockId(), OpenMode::ForRead); block)
        for (ObjectId id : block->entityIds()) {
            // Entities that fail to open are skipped. The first entity whose transform fails
            // returns its status, and the points and entities already moved stay moved.
            ObjectPtr<Entity> e(id, OpenMode::ForWrite);
            if (e)
                if (ErrorStatus es = e->transformBy(m); es != ErrorStatus::eOk)
                    return es;
        }
    return ErrorStatus::eOk;
}

}  // namespace cad
