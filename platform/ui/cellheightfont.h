#pragma once
// Font heights that the Parts give for the platform's font descriptions are positive: the height
// of the character cell (ascent and descent), not of the letters' em. The font of such a height
// here is the largest pixel size whose line height is no taller than the cell.
#include <QFont>

namespace ui {

QFont cellHeightFont(QFont font, int cellHeight);

}  // namespace ui
