/*
 * Maps one entity to the kind text and length a BOM row records, by switching on its entity type
 * and casting to the concrete class to measure it.
 */
#include "bom/bomclassify.h"

#include "bar/texts/messagetable.h"

#include "cad/entities.h"

void ClassifyEntity(const cad::Entity& entity, const BomClassifySettings& settings, QString& kind, double& length)
{
    using cad::EntityType;
    // Cleared first so every kind that returns without measuring, and the fallback below, reports
    // 0.
    length = 0;
    switch (entity.entityType()) {
    case EntityType::BlockReference:
    case EntityType::Dimension:
        kind = QStringLiteral("BLOCK");
        return;
    case EntityType::Line:
        kind = QStringLiteral("LINE");
        length = static_cast<const cad::Line&>(entity).length();
        return;
    case EntityType::Circle:
        kind = QStringLiteral("CIRCLE");
        length = settings.circleLen ? static_cast<const cad::Circle&>(entity).length() : 0;
        return;
    case EntityType::Ellipse:
        if (!settings.general)
            break;
        kind = QStringLiteral("ELLIPSE");
        length = settings.circleLen ? static_cast<const cad::Ellipse&>(entity).length() : 0;
        return;
    case EntityType::Arc:
        kind = QStringLiteral("ARC");
        length = settings.arcLen ? static_cast<const cad::Arc&>(entity).length() : 0;
        return;
    case EntityType::Polyline: {
        const auto& lw = static_cast<const cad::Polyline&>(entity);
        kind = QStringLiteral("LWPLINE");
        // With general set, a lightweight or 3D polyline needs 2 vertices and a 2D one only 1
        // before its length counts; without general, length() is taken whatever the vertex count.
        length = !settings.general || lw.numVerts() >= 2 ? lw.length() : 0;
        return;
    }
    case EntityType::Polyline2d: {
        const auto& p2 = static_cast<const cad::Polyline2d&>(entity);
        kind = QStringLiteral("2DPLINE");
        length = !settings.general || p2.numVerts() >= 1 ? p2.length() : 0;
        return;
    }
    case EntityType::Polyline3d: {
        const auto& p3 = static_cast<const cad::Polyline3d&>(entity);
        kind = QStringLiteral("3DPLINE");
        length = !settings.general || p3.numVerts() >= 2 ? p3.length() : 0;
        return;
    }
    case EntityType::Text:
    case EntityType::AttributeDefinition:
    case EntityType::Attribute:
        kind = QStringLiteral("TEXT");
        return;
    case EntityType::MText:
        if (!settings.general)
            break;
        kind = QStringLiteral("MTEXT");
        return;
    case EntityType::Other:
        break;
    }
    // Message 184 is the kind text for every case that breaks out of the switch: Other, and
    // ellipses and multiline texts without general.
    kind = g_messageTable.Get(184);
}
