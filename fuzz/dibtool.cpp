// The icon editor's DIB tool (its Open command): a bitmap file mapped, its runs turned into plain
// rows, and the result written.
#include "fuzzsupport.h"

#include "iconeditor/files/dibtool.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDibTool tool;
    if (!tool.AttachMapFile(fuzz::writeFile(QStringLiteral("open.bmp"), fuzz::bytes(data, size)), true))
        return 0;
    tool.GetDimensions();
    tool.Uncompress();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    tool.Write(out);
    return 0;
}
