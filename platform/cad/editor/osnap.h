#pragma once
// Object snaps of the point prompts: the running snaps of OSMODE and the override of one point.
#include "cad/geometry.h"

#include <QString>
#include <optional>

namespace cad {
class Database;
}

namespace cad::detail {

// OSMODE bits.
inline constexpr int kSnapEnd = 1, kSnapMid = 2, kSnapCen = 4, kSnapNode = 8, kSnapQuad = 16, kSnapInt = 32,
                     kSnapIns = 64, kSnapPerp = 128, kSnapTan = 256, kSnapNear = 512;

// The snaps an override answer names: "none" (0), "end", "mid", "cen", "nod", "qua", "int",
// "ins", "per", "tan", "nea" (three letters or more of the word, case ignored); none for other text.
std::optional<int> snapOverrideOf(const QString& answer);

// The size (world units) of the snap aperture: APERTURE pixels of the current view (or of a
// 1024 by 768 view of the drawing when no view shows it).
double apertureSize(const Database& db);

// The point (world) that `point` (world) snaps to: of the snap points of the model space
// entities that the modes give, the one nearest to it within the aperture, seen from above;
// `point` itself when none is that near. `from` (world) is the point perpendicular and tangent
// snaps are taken from.
Point3d snapPoint(const Point3d& point, int modes, const std::optional<Point3d>& from);

// The piece (a segment, or an arc of a circle) of a model space entity that passes nearest to
// `point` (world, seen from above) within the snap aperture; none when none is that near.
std::optional<CurvePiece> pieceNear(const Point3d& point);

}  // namespace cad::detail
