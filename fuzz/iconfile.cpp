// The icon editor's bitmap file reader (the file given on its command line), and the image it
// reads written back.
#include "fuzzsupport.h"

#include "iconeditor/image/dibsection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDIBSection image;
    if (!image.LoadFile(fuzz::writeFile(QStringLiteral("icon.bmp"), fuzz::bytes(data, size))))
        return 0;
    image.GetPixelAt(0, 0);
    image.SaveFile(fuzz::workFolder() + QStringLiteral("icon-out.bmp"));
    return 0;
}
