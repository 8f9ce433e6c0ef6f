/*
 * Looks the number up among the built-in bitmaps; a failed read gives a null image.
 */
#include "bar/base/bitmapresource.h"

#include "ui/bmpreader.h"

QImage LoadBitmapResource(int id)
{
    const ui::BmpResult read = ui::readBmpFile(QStringLiteral(":/TvTavelin/bitmaps/%1.bmp").arg(id));
    return read ? read.bmp.image : QImage();
}
