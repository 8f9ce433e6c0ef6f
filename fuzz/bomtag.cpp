// The BOM record file ("<block>.bom"): its three texts read, and the record made of them again
// and read back, which must give the texts, cut between characters where they were too long.
#include "fuzzsupport.h"

#include "bar/drawing/bomtag.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BomTag record;
    if (!ReadBomRecordFile(fuzz::writeFile(QStringLiteral("block.bom"), fuzz::bytes(data, size)), record))
        return 0;
    const QString texts[3] = {BomTagId(record), BomTagName(record), BomTagMemo(record)};
    const QString written = fuzz::workFolder() + QStringLiteral("again.bom");
    if (!WriteBomRecordFile(written, MakeBomTag(texts[0], texts[1], texts[2])))
        return 0;
    BomTag again;
    ReadBomRecordFile(written, again);
    const QString back[3] = {BomTagId(again), BomTagName(again), BomTagMemo(again)};
    for (int i = 0; i < 3; ++i)
        if (!texts[i].startsWith(back[i]) || (texts[i].toUtf8().size() < (i < 2 ? 128 : 256) && back[i] != texts[i])) {
            std::fprintf(stderr, "field %d read back as \"%s\"\n", i, back[i].toUtf8().constData());
            std::abort();
        }
    return 0;
}
