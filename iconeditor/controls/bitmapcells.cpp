/*
 * Loads the editor's bitmaps from the resources and slices them from left to right into cells of
 * equal width. In each cell the mask colour becomes fully transparent and the light grey
 * background becomes the current button face colour.
 */
#include "iconeditor/controls/bitmapcells.h"

#include "ui/bmpreader.h"
#include "ui/syscolors.h"

namespace {
constexpr QRgb kLightGrey = 0xC0C0C0;
}

QImage LoadEditorBitmap(int id)
{
    return ui::readBmpFile(QStringLiteral(":/Pixmerl/bitmaps/%1.bmp").arg(id)).bmp.image;
}

QList<QImage> LoadBitmapCells(int id, int cellWidth, COLORREF mask)
{
    const QImage bitmap = LoadEditorBitmap(id);
    QList<QImage> cells;
    if (bitmap.isNull() || cellWidth <= 0)
        return cells;
    // The & 0xFFFFFF drops the alpha byte, so the key compares with pixels whose alpha is stripped
    // the same way below.
    const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask)) & 0xFFFFFF;
    // The pictures are drawn on light grey, the classic button face: what of it is not masked
    // shows the face colour of today's palette.
    const QRgb face = ui::GetSysColor(ui::COLOR_BTNFACE).rgb();
    // A 40-pixel-wide bitmap with 16-pixel cells gives cells at x 0 and 16; the last 8 pixels are
    // dropped.
    for (int x = 0; x + cellWidth <= bitmap.width(); x += cellWidth) {
        QImage cell = bitmap.copy(x, 0, cellWidth, bitmap.height()).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < cell.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int i = 0; i < cell.width(); ++i) {
                const QRgb c = line[i] & 0xFFFFFF;
                if (c == key)
                    line[i] = 0;
                else if (c == kLightGrey)
                    line[i] = face;
            }
        }
        cells.append(cell);
    }
    return cells;
}
