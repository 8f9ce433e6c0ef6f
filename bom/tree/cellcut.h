#pragma once
// How a cell of the BOM tree list cuts a text that is too wide for it: while the text is wider
// than the cell less 8 pixels, characters are dropped from its end; then one more goes and "..."
// follows (a text that shrinks to nothing still shows "...").
#include <QString>
#include <functional>

using TextMeasure = std::function<int(const QString&)>;

QString CutCellText(const QString& text, int width, const TextMeasure& measure);
