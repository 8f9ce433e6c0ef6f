#pragma once
// The texts of a drawing as words: a single-line text (or an object made from one) gives its
// string, height and rotation; a multi-line text its contents with their formatting codes, its
// text height and rotation. Texts are decoded through the drawing's code page; rotations are
// radians.
#include <QString>

namespace cad {
class Entity;
}

// False, with nothing set, for any other object.
bool ReadDrawingText(const cad::Entity& entity, QString& text, double& height, double& rotation);
