#include "bar/controls/iconcell.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

QSize IconCellSize(const QWidget* view, QSize spacing, const QStringList& labels, int room)
{
    const QFontMetrics metrics = view->fontMetrics();
    // The style keeps this margin on either side of an item's text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    int widest = 0;
    for (const QString& label : labels)
        for (const QString& word : label.split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
    const int limit = std::max(spacing.width(), std::min(3 * spacing.width(), room));
    // A little more than the word: the style measures a line with the font's rounding.
    const int width = std::clamp(widest + 2 * margin + 2, spacing.width(), limit);
    return {width, spacing.height() + 2 * metrics.height()};
}
