#pragma once
// Font heights that the system's font descriptions give as positive numbers are the height
// of the character cell (ascent and descent), not of the letters' em. The font of such a height
// here is the largest pixel size whose ascent and descent, as the face gives them before they
// are rounded to pixels, are no taller than the cell.
#include <QFont>

namespace ui {

QFont cellHeightFont(QFont font, int cellHeight);

}  // namespace ui
