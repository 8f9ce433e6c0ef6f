#include "cellheightfont.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace ui {

QFont cellHeightFont(QFont font, int cellHeight)
{
    // The face's cell for its em, measured at a size where the pixel rounding of its ascent and
    // descent does not count: at small sizes each is rounded up, which would take a pixel size
    // smaller than the cell gives.
    constexpr int kMeasureSize = 1000;
    font.setPixelSize(kMeasureSize);
    const QFontMetricsF metrics(font);
    const qreal cellPerEm = (metrics.ascent() + metrics.descent()) / kMeasureSize;
    const int size = cellPerEm > 0 ? int(std::floor(std::max(cellHeight, 1) / cellPerEm + 1e-6)) : cellHeight;
    font.setPixelSize(std::max(size, 1));
    return font;
}

}  // namespace ui
