#pragma once
// The CAD host's colour index: colour numbers 1 to 255 and their RGB values. 0 (By Block),
// 256 (By Layer) and -1 (none chosen) are logical colours with no RGB value of their own.
#include <QColor>

namespace ui {

inline constexpr int ACI_BYBLOCK = 0;
inline constexpr int ACI_BYLAYER = 256;
inline constexpr int ACI_NONE = -1;

// The RGB value of colour number 1 to 255; black for any other number.
QRgb aciColor(int number);

}  // namespace ui
