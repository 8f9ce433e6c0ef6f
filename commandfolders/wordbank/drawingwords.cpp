/*
 * Reads a drawing entity's text, height and rotation by trying the single-line text type first and
 * then the multi-line type. An entity of neither type returns false with the outputs unchanged.
 */
#include "commandfolders/wordbank/drawingwords.h"

#include "cad/entities.h"

bool ReadDrawingText(const cad::Entity& entity, QString& text, double& height, double& rotation)
{
    if (const auto* single = dynamic_cast<const cad::Text*>(&entity)) {
        text = QString::fromStdString(single->textString());
        height = single->height();
        rotation = single->rotation();
        return true;
    }
    if (const auto* multi = dynamic_cast<const cad::MText*>(&entity)) {
        text = QString::fromStdString(multi->contents());
        height = multi->textHeight();
        rotation = multi->rotation();
        return true;
    }
    return false;
}
