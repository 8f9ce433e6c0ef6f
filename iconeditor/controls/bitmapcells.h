#pragma once
// The editor's bitmaps by resource id (resources/Pixmerl/bitmaps/<id>.bmp), cut into cells of a
// given width, as the image lists of the tool bar and the combos hold them.
#include "iconeditor/image/colorref.h"

#include <QImage>
#include <QList>

// The bitmap; null when it is missing or unreadable.
QImage LoadEditorBitmap(int id);
// Its cells of `cellWidth` pixels from the left (a part narrower than a cell is left out), with
// the pixels of `mask` transparent (a palette-relative colour counts by its red, green and blue)
// and the light grey they are drawn on in the button face colour.
QList<QImage> LoadBitmapCells(int id, int cellWidth, COLORREF mask);
