#pragma once
// What the BOM pages count of an entity: its kind text and its length (the count is always 1).
// Lines count their length; circles, ellipses (General BOM only) and arcs count theirs when the
// page's switch says so; polylines count their length along the curve; other kinds count 0.
#include <QString>

namespace cad {
class Entity;
}

struct BomClassifySettings {
    bool arcLen = true;
    bool circleLen = true;
    // The General BOM page knows ellipses and multiline texts, and measures polylines only with
    // enough vertices; the BOM page treats both kinds as unsupported.
    bool general = false;
};

void ClassifyEntity(const cad::Entity& entity, const BomClassifySettings& settings, QString& kind, double& length);
