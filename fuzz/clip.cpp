// The clip record read back for a Paste: the file checked for every kind of node and file.
#include "fuzzsupport.h"

#include "bar/base/pathutils.h"
#include "bar/nodes/cliprecord.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool folder = [] {
        SetModuleFolder(fuzz::workFolder());
        return true;
    }();
    (void)folder;
    const QString path = ClipRecordPath();
    if (path.isEmpty())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    for (const char* tag : {kClipGroup, kClipPage, kClipFolder, kClipCommandListItem, kClipTabletItem,
                            kClipCommandTreeItem, kClipBlockFile, kClipDocumentFile, kClipTreeFolder}) {
        ClipNode node;
        ReadNodeClip(tag, node);
    }
    ClipRecord record;
    ReadClipRecord(record);
    return 0;
}
