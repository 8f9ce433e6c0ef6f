#pragma once
// The plug-in's bitmap resources by number: resources/TvTavelin/bitmaps/<id>.bmp, built into the
// plug-in and read through the bounded reader.
#include <QImage>

// A null image when there is no such resource or it is no readable bitmap.
QImage LoadBitmapResource(int id);
