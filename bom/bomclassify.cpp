#include "bom/bomclassify.h"

#include "bar/texts/messagetable.h"

#include "cad/entities.h"

void ClassifyEntity(const cad::Entity& entity, const BomClassifySettings& settings, QString& kind, double& length)
{
    length = 0;
    if (dynamic_cast<const cad::BlockReference*>(&entity)) {
        kind = QStringLiteral("BLOCK");
    } else if (const auto* line = dynamic_cast<const cad::Line*>(&entity)) {
        kind = QStringLiteral("LINE");
        length = line->length();
    } else if (const auto* circle = dynamic_cast<const cad::Circle*>(&entity)) {
        kind = QStringLiteral("CIRCLE");
        length = settings.circleLen ? circle->length() : 0;
    } else if (const auto* ellipse = dynamic_cast<const cad::Ellipse*>(&entity); ellipse && settings.general) {
        kind = QStringLiteral("ELLIPSE");
        length = settings.circleLen ? ellipse->length() : 0;
    } else if (const auto* arc = dynamic_cast<const cad::Arc*>(&entity)) {
        kind = QStringLiteral("ARC");
        length = settings.arcLen ? arc->length() : 0;
    } else if (const auto* lw = dynamic_cast<const cad::Polyline*>(&entity)) {
        kind = QStringLiteral("LWPLINE");
        length = !settings.general || lw->numVerts() >= 2 ? lw->length() : 0;
    } else if (const auto* p2 = dynamic_cast<const cad::Polyline2d*>(&entity)) {
        kind = QStringLiteral("2DPLINE");
        length = !settings.general || p2->numVerts() >= 1 ? p2->length() : 0;
    } else if (const auto* p3 = dynamic_cast<const cad::Polyline3d*>(&entity)) {
        kind = QStringLiteral("3DPLINE");
        length = !settings.general || p3->numVerts() >= 2 ? p3->length() : 0;
    } else if (dynamic_cast<const cad::Text*>(&entity)) {
        kind = QStringLiteral("TEXT");
    } else if (dynamic_cast<const cad::MText*>(&entity) && settings.general) {
        kind = QStringLiteral("MTEXT");
    } else {
        kind = g_messageTable.Get(184);
    }
}
