#pragma once
// Inside the editor: what an entity looks like on the UCS plane, for picking and for windows.
#include "cad/entities.h"

#include <QPointF>
#include <QRectF>
#include <vector>

namespace cad::detail {

// A piece of an entity's outline in UCS XY: a polyline, or the border of an area (texts) that a
// pick inside it also hits.
struct Shape2d {
    std::vector<QPointF> points;
    bool area = false;
};

// The shapes of an entity (world coordinates in, UCS XY out; arcs as short segments). A block
// reference gives the shapes of its block's entities and of its visible attributes.
std::vector<Shape2d> shapesOf(const Entity& entity, const Matrix3d& worldToUcs);

// Every point inside the rectangle (window selection).
bool insideRect(const std::vector<Shape2d>& shapes, const QRectF& rect);
// Inside or crossing the rectangle's border (crossing selection).
bool touchesRect(const std::vector<Shape2d>& shapes, const QRectF& rect);
// Within `radius` of the point, or inside an area (a pick).
bool hitsPoint(const std::vector<Shape2d>& shapes, const QPointF& p, double radius);

}  // namespace cad::detail
