// The drawing-preview reader of the block lists: the picture read straight from a drawing file,
// made into a bitmap, its black and white swapped, and brought to a list icon's size.
#include "fuzzsupport.h"

#include "blockfolders/dwgthumbnail.h"

#include <QPixmap>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    CDwgThumbnail thumbnail;
    thumbnail.SetPath(fuzz::writeFile(QStringLiteral("preview.dwg"), fuzz::bytes(data, size)));
    if (!thumbnail.Read())
        return 0;
    thumbnail.SwapBlackWhite();
    QPixmap picture;
    QList<QRgb> palette;
    if (!thumbnail.MakeBitmap(picture, &palette))
        return 0;
    QPixmap icon;
    thumbnail.StretchToSize(picture, icon, 32, 32);
    thumbnail.CutToSize(picture, icon, 32, 32);
    return 0;
}
