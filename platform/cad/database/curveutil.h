#pragma once
// Conversions between the curve pieces of geometry.h and arc, circle and ellipse entities.
#include "cad/entities.h"

namespace cad::detail {

// Centre, normal, radius and angles (from the normal's arbitrary X axis) of a circular piece.
struct ArcData {
    Point3d center;
    Vector3d normal;
    double radius = 0, start = 0, end = kTwoPi;
};

inline bool isRound(const EllipArc3d& e)
{
    const double a = e.major.length(), b = e.minor.length();
    return a > 0 && std::fabs(a - b) <= 1e-10 * a;
}

inline ArcData arcDataOf(const EllipArc3d& piece, const Vector3d& wantNormal)
{
    const EllipArc3d e = piece.orientedTo(wantNormal);
    ArcData a;
    a.center = e.center;
    a.normal = e.normal();
    a.radius = e.major.length();
    const double offset = ocsXAxis(a.normal).angleTo(e.major, a.normal);
    a.start = normalizeAngle(e.startParam + offset);
    a.end = e.isClosed() ? a.start + kTwoPi : normalizeAngle(e.endParam + offset);
    return a;
}

// An ellipse entity holding the piece, with the properties and extended data of `like`.
std::unique_ptr<Ellipse> ellipseOf(const EllipArc3d& piece, const Vector3d& wantNormal, const Entity& like);

}  // namespace cad::detail
