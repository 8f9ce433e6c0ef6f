#include "iconeditor/controls/bitmapcells.h"

#include "ui/bmpreader.h"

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
    const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    for (int x = 0; x + cellWidth <= bitmap.width(); x += cellWidth) {
        QImage cell = bitmap.copy(x, 0, cellWidth, bitmap.height()).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < cell.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int i = 0; i < cell.width(); ++i)
                if ((line[i] & 0xFFFFFF) == (key & 0xFFFFFF))
                    line[i] = 0;
        }
        cells.append(cell);
    }
    return cells;
}
