#include "bom/tree/cellcut.h"

namespace {

// The length of `text` less one character, never splitting a surrogate pair.
qsizetype DropOne(const QString& text, qsizetype length)
{
    if (length <= 0)
        return 0;
    --length;
    if (length > 0 && text[length].isLowSurrogate() && text[length - 1].isHighSurrogate())
        --length;
    return length;
}

}  // namespace

QString CutCellText(const QString& text, int width, const TextMeasure& measure)
{
    const int room = width - 8;
    if (text.isEmpty() || measure(text) <= room)
        return text;
    // The longest prefix that fits, found by halving: a prefix is never wider than a longer one.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (measure(text.left(mid)) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    if (low > 0 && text[low].isLowSurrogate())
        --low;
    return text.left(DropOne(text, low)) + QStringLiteral("...");
}
