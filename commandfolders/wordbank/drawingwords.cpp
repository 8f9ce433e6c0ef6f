#include "commandfolders/wordbank/drawingwords.h"

#include "cad/drawingtext.h"
#include "cad/entities.h"

bool ReadDrawingText(const cad::Entity& entity, QString& text, double& height, double& rotation)
{
    if (const auto* single = dynamic_cast<const cad::Text*>(&entity)) {
        text = cad::hostText(entity.database(), single->textString());
        height = single->height();
        rotation = single->rotation();
        return true;
    }
    if (const auto* multi = dynamic_cast<const cad::MText*>(&entity)) {
        text = cad::hostText(entity.database(), multi->contents());
        height = multi->textHeight();
        rotation = multi->rotation();
        return true;
    }
    return false;
}
