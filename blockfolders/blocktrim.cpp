#include "blockfolders/blocktrim.h"

#include "blockfolders/blockinsertion.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "cad/result.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr double kWindowTolerance = 1e-6;

using Entities = std::vector<std::unique_ptr<cad::Entity>>;

// A box lies inside the window when it does in X and Y, within the tolerance.
bool LiesInside(const cad::Extents3d& box, const cad::Extents3d& window)
{
    return box.maxPoint.x <= window.maxPoint.x + kWindowTolerance && box.maxPoint.y <= window.maxPoint.y + kWindowTolerance
        && box.minPoint.x >= window.minPoint.x - kWindowTolerance && box.minPoint.y >= window.minPoint.y - kWindowTolerance;
}

// A 2D polyline's part of the outline: the straight lines between its vertices, always closed
// back to the first one; its bulges do not count.
void AddChords(const cad::Polyline2d& pl, Entities& parts)
{
    const unsigned n = pl.numVerts();
    for (unsigned i = 0; i < n; ++i) {
        cad::Point3d a, b;
        pl.getPointAt(i, a);
        pl.getPointAt((i + 1) % n, b);
        if (a.isEqualTo(b, 0))
            continue;  // a single vertex, or a last vertex on the first: no line to meet
        auto line = std::make_unique<cad::Line>(a, b);
        line->setNormal(pl.normal());
        line->setPropertiesFrom(pl);
        parts.push_back(std::move(line));
    }
}

// The block's lines, arcs and circles (polylines taken apart into theirs) placed where the
// reference shows them: the block's base point goes to the reference's position, then its scale,
// rotation and normal. Uneven scales turn arcs and circles into ellipses.
Entities BuildOutline(const cad::BlockReference& ref)
{
    Entities outline;
    cad::ObjectPtr<cad::BlockTableRecord> block(ref.blockTableRecord(), cad::OpenMode::ForRead);
    if (!block)
        return outline;
    Entities parts;
    for (cad::ObjectId id : block->entityIds(true)) {
        cad::ObjectPtr<cad::Curve> curve(id, cad::OpenMode::ForRead, true);
        if (!curve)
            continue;  // not a curve
        if (auto* heavy = dynamic_cast<const cad::Polyline2d*>(curve.get()))
            AddChords(*heavy, parts);
        else if (dynamic_cast<const cad::Polyline*>(curve.get()))
            curve->explode(parts);
        else
            parts.push_back(curve->clone());
    }
    const cad::Matrix3d xform = ref.blockTransform();
    for (auto& part : parts) {
        const bool kept = dynamic_cast<cad::Line*>(part.get()) || dynamic_cast<cad::Arc*>(part.get())
                       || dynamic_cast<cad::Circle*>(part.get());
        std::unique_ptr<cad::Entity> placed;
        if (kept && part->getTransformedCopy(xform, placed) == cad::Es::eOk && placed)
            outline.push_back(std::move(placed));
    }
    return outline;
}

// Removes every application's extended data from a new entity.
void DropXData(cad::Entity& e)
{
    cad::XData none;
    for (const cad::XDataItem& item : e.xData())
        if (item.code == 1001)
            if (const std::string* app = item.string())
                none.emplace_back(1001, *app);
    if (!none.empty())
        e.setXData(none);
}

// Whether the pieces of a cut curve are new entities that take its properties only (a circle's,
// a polyline's); else each is the curve cut short, with its extended data and what it owns.
bool TakesPropertiesOnly(const cad::Curve& curve)
{
    return dynamic_cast<const cad::Circle*>(&curve) || dynamic_cast<const cad::Polyline*>(&curve)
        || dynamic_cast<const cad::Polyline2d*>(&curve);
}

// The pieces of a crossed curve; nothing when it is left alone.
std::optional<Entities> PiecesOf(const cad::Curve& curve, const std::vector<cad::Point3d>& points)
{
    if (auto* heavy = dynamic_cast<const cad::Polyline2d*>(&curve)) {
        // Cut as a lightweight polyline: a new one, the 2D polyline keeps its own identity until
        // it is erased.
        std::unique_ptr<cad::Polyline> light;
        if (points.empty() || heavy->convertToLightweight(light) != cad::Es::eOk)
            return std::nullopt;
        return PiecesOf(*light, points);
    }
    // An arc whose start and end angles are the same has nothing to keep.
    if (auto* arc = dynamic_cast<const cad::Arc*>(&curve); arc && !points.empty() && arc->startAngle() == arc->endAngle())
        return Entities();
    Entities pieces;
    const bool circle = dynamic_cast<const cad::Circle*>(&curve) != nullptr;
    const bool polyline = dynamic_cast<const cad::Polyline*>(&curve) != nullptr;
    const bool cut = dynamic_cast<const cad::Line*>(&curve) || dynamic_cast<const cad::Arc*>(&curve)
                  || dynamic_cast<const cad::Ellipse*>(&curve) || polyline;
    if (circle) {
        // Circles are cut only in the plane they are drawn in, the XY plane; a single crossing
        // leaves them whole.
        const cad::Vector3d n = static_cast<const cad::Circle&>(curve).normal();
        if (points.size() < 2 || !n.isParallelTo(cad::Vector3d::kZAxis))
            return std::nullopt;
    } else if (!cut || points.empty()) {
        return std::nullopt;
    }
    std::vector<std::unique_ptr<cad::Curve>> split;
    if (curve.getSplitCurves(points, split) != cad::Es::eOk || split.empty())
        return std::nullopt;
    for (auto& piece : split) {
        if (TakesPropertiesOnly(curve))
            DropXData(*piece);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace

int TrimAtBlockOutline(cad::ObjectId refId)
{
    cad::Extents3d window;
    Entities outline;
    {
        cad::ObjectPtr<cad::BlockReference> ref(refId, cad::OpenMode::ForRead);
        if (!ref) {
            cad::print(QStringLiteral("Error: Parameter Error"));
            return 0;
        }
        if (ref->getGeomExtents(window) != cad::Es::eOk || !window.isValid())
            return 1;
        outline = BuildOutline(*ref);
    }

    cad::SelectionSetName set;
    const cad::Point3d corner1 = cad::worldToUcs(window.minPoint), corner2 = cad::worldToUcs(window.maxPoint);
    if (cad::ssGet(QStringLiteral("C"), &corner1, &corner2, nullptr, &set) != cad::RTNORM)
        return 1;
    const std::vector<cad::ObjectId> selected = cad::selectionSetIds(set);
    cad::ssFree(set);

    for (cad::ObjectId id : selected) {
        if (id == refId)
            continue;
        // Open for write from the start: an entity that cannot be erased is not trimmed either.
        cad::ObjectPtr<cad::Curve> curve(id, cad::OpenMode::ForWrite);
        if (!curve)
            continue;
        std::vector<cad::Point3d> points;
        for (const auto& edge : outline)
            curve->intersectWith(*edge, cad::Intersect::OnBothOperands, points);
        std::optional<Entities> pieces = PiecesOf(*curve, points);
        if (!pieces)
            continue;
        Entities kept;
        for (auto& piece : *pieces) {
            cad::Extents3d box;
            if (piece->getGeomExtents(box) == cad::Es::eOk && box.isValid() && LiesInside(box, window))
                continue;  // within the block: dropped
            kept.push_back(std::move(piece));
        }
        // The pieces go in first; the crossed curve goes only once all of them are in.
        std::vector<cad::ObjectId> ids;
        if (AppendEntitiesToModelSpace(kept, &ids) != cad::RTNORM)
            continue;
        if (!TakesPropertiesOnly(*curve))
            for (cad::ObjectId piece : ids)
                curve->database()->copyLinksOf(id, piece);
        curve->erase();
    }
    return 1;
}
