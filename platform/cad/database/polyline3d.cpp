/*
 * Keeps a 3D polyline as straight segments between vertices, with an optional closing segment from
 * the last vertex back to the first. Parameters run from 0 to numSegments(): the integer part
 * picks a segment and the fraction a point along it. pointAtParam, getParamAtPoint, distAtParam,
 * explode and subCurve all use this mapping through segment(). Edits check write access first.
 */
#include "cad/entities.h"

#include <algorithm>
#include <cmath>

namespace cad {

ErrorStatus Polyline3d::appendVertex(const Point3d& pt)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_verts.push_back(pt);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline3d::removeVertexAt(unsigned index)
{
    if (index >= numVerts())
        return ErrorStatus::eInvalidIndex;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_verts.erase(m_verts.begin() + index);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline3d::getPointAt(unsigned index, Point3d& pt) const
{
    if (index >= numVerts())
        return ErrorStatus::eInvalidIndex;
    pt = m_verts[index];
    return ErrorStatus::eOk;
}

ErrorStatus Polyline3d::setPointAt(unsigned index, const Point3d& pt)
{
    if (index >= numVerts())
        return ErrorStatus::eInvalidIndex;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_verts[index] = pt;
    return ErrorStatus::eOk;
}

ErrorStatus Polyline3d::setClosed(bool closed)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_closed = closed;
    return ErrorStatus::eOk;
}

unsigned Polyline3d::numSegments() const
{
    const unsigned n = numVerts();
    if (n < 2)
        return 0;
    // Closed, n vertices give n segments, the last running from vertex n-1 back to vertex 0
    // through the modulo in segment(); open, they give n-1. Fewer than two vertices give none.
    return m_closed ? n : n - 1;
}

LineSeg3d Polyline3d::segment(unsigned i) const
{
    return {m_verts[i], m_verts[(i + 1) % m_verts.size()]};
}

Point3d Polyline3d::pointAtParam(double param) const
{
    const unsigned n = numSegments();
    if (n == 0)
        return m_verts.empty() ? Point3d{} : m_verts.front();
    const double t = std::clamp(param, 0.0, double(n));
    // The min keeps the end parameter on the last segment: with 3 segments, param 3 gives i = 2
    // and fraction 1, the end of the last segment, not a segment 3.
    const unsigned i = std::min(unsigned(std::floor(t)), n - 1);
    return segment(i).pointAt(t - i);
}

ErrorStatus Polyline3d::getParamAtPoint(const Point3d& p, double& param) const
{
    // The tolerance grows with the largest coordinate but never falls below 1e-9; a vertex at x =
    // 2000 gives 2e-6.
    double size = 1;
    for (const Point3d& v : m_verts)
        size = std::max({size, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    const double tol = 1e-9 * size;
    const unsigned n = numSegments();
    for (unsigned i = 0; i < n; ++i) {
        const LineSeg3d s = segment(i);
        const double f = std::clamp(s.paramOf(p), 0.0, 1.0);
        // The first segment within tolerance wins, so a point on a shared vertex gets the lower
        // parameter.
        if (s.pointAt(f).distanceTo(p) <= tol) {
            param = i + f;
            return ErrorStatus::eOk;
        }
    }
    // A single vertex has no segments, yet a point on it still gets parameter 0.
    if (n == 0 && !m_verts.empty() && m_verts.front().distanceTo(p) <= tol) {
        param = 0;
        return ErrorStatus::eOk;
    }
    return ErrorStatus::eInvalidInput;
}

double Polyline3d::distAtParam(double param) const
{
    const unsigned n = numSegments();
    const double t = std::clamp(param, 0.0, double(n));
    double d = 0;
    unsigned i = 0;
    // Whole segments are summed while the next integer is within t, then a fraction of the next
    // segment is added. Lengths 3 and 4 with param 1.5 give 3 + 0.5 × 4 = 5.
    for (; i < n && i + 1 <= t; ++i)
        d += segment(i).length();
    if (i < n)
        d += (t - i) * segment(i).length();
    return d;
}

ErrorStatus Polyline3d::getGeomExtents(Extents3d& ext) const
{
    ext = {};
    if (m_verts.empty())
        return ErrorStatus::eInvalidInput;
    for (const Point3d& v : m_verts)
        ext.addPoint(v);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline3d::transformBy(const Matrix3d& m)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    for (Point3d& v : m_verts)
        v = v.transformBy(m);
    return ErrorStatus::eOk;
}

ErrorStatus Polyline3d::explode(std::vector<std::unique_ptr<Entity>>& out) const
{
    for (unsigned i = 0; i < numSegments(); ++i) {
        const LineSeg3d s = segment(i);
        // Segments of zero length, from repeated vertices, yield no line.
        if (s.length() == 0)
            continue;
        auto line = std::make_unique<Line>(s.start, s.end);
        line->setPropertiesFrom(*this);
        out.push_back(std::move(line));
    }
    return ErrorStatus::eOk;
}

std::vector<CurvePiece> Polyline3d::curvePieces() const
{
    std::vector<CurvePiece> pieces;
    for (unsigned i = 0; i < numSegments(); ++i)
        pieces.push_back(CurvePiece::of(segment(i)));
    return pieces;
}

std::unique_ptr<Curve> Polyline3d::subCurve(double a, double b) const
{
    const unsigned n = numSegments();
    if (n == 0)
        return nullptr;
    // A closed polyline's pieces may run past its last vertex and wrap around.
    auto wrapped = [&](double t) { return m_closed ? std::fmod(t, double(n)) : t; };
    auto piece = std::unique_ptr<Polyline3d>(static_cast<Polyline3d*>(cloneEntity()));
    piece->m_verts = {pointAtParam(wrapped(a))};
    piece->m_closed = false;
    // Adds the vertices at whole parameters strictly between a and b; the small margin keeps a
    // vertex equal to b from being added twice. Closed with 3 segments, a = 2.5 and b = 3.5 give
    // points at 2.5, 0 (wrapped from 3) and 0.5.
    for (double k = std::floor(a) + 1; k < b - 1e-12; k += 1)
        piece->m_verts.push_back(pointAtParam(wrapped(k)));
    piece->m_verts.push_back(pointAtParam(wrapped(b)));
    return piece;
}

}  // namespace cad
