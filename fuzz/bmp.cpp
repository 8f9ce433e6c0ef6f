// The platform's bitmap reader (every compression, RLE4 and RLE8 included): the bytes as a BMP
// file and as a packed device-independent bitmap.
#include "fuzzsupport.h"

#include "ui/bmpreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView view(reinterpret_cast<const char*>(data), qsizetype(size));
    ui::readBmp(view);
    ui::readDib(view);
    return 0;
}
