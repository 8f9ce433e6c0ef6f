#include "cellheightfont.h"

#include <QFontMetrics>

#include <algorithm>

namespace ui {

QFont cellHeightFont(QFont font, int cellHeight)
{
    int size = std::max(cellHeight, 1);
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > cellHeight)
        font.setPixelSize(--size);
    return font;
}

}  // namespace ui
