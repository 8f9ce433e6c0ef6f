// The BOM record file ("<block>.bom"): its three texts read, and the record made of them again as
// the file had it, which must hold each field's bytes up to its terminator as they were (and so
// read back as the same texts), whatever bytes the file held.
#include "fuzzsupport.h"

#include "bar/drawing/bomtag.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

template <size_t N>
std::string_view Field(const char (&field)[N])
{
    return std::string_view(field, strnlen(field, N));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BomTag record;
    if (!ReadBomRecordFile(fuzz::writeFile(QStringLiteral("block.bom"), fuzz::bytes(data, size)), record))
        return 0;
    const BomTag again = MakeBomTag(BomTagId(record), BomTagName(record), BomTagMemo(record), record);
    const std::string_view read[3] = {Field(record.id), Field(record.name), Field(record.memo)};
    const std::string_view written[3] = {Field(again.id), Field(again.name), Field(again.memo)};
    for (int i = 0; i < 3; ++i)
        if (read[i] != written[i]) {
            std::fprintf(stderr, "field %d written back as other bytes\n", i);
            std::abort();
        }
    return 0;
}
