#pragma once
// The BOM record: 512 bytes, the ID (128), the name (128) and the memo (256), each a
// NUL-terminated text in the system's code page with the rest of its field zero (fields as
// bar/base/recordfields.h reads and writes them). It lies beside a block as "<name>.bom", beside
// each routine the BOM Lisp wizard writes, and travels to and from the BOM database program in
// exchange files.
#include <QString>
#include <cstddef>

struct BomTag {
    char id[128];
    char name[128];
    char memo[256];
};
static_assert(sizeof(BomTag) == 512, "a BOM record file is exactly 512 bytes");
static_assert(offsetof(BomTag, name) == 128 && offsetof(BomTag, memo) == 256, "field offsets of the BOM record");

// A zero-filled record with the three texts, at most 127, 127 and 255 bytes. Where the record
// `was` (as read; zero for a new one) held the same text, its bytes stay; a changed text keeps the
// encoding of its field.
BomTag MakeBomTag(const QString& id, const QString& name, const QString& memo, const BomTag& was = BomTag{});

// Fills the record with the file's first 512 bytes (a shorter file leaves the rest zero) and
// ends each field with a NUL, whatever the file held. True when the file could be opened;
// otherwise the record is all zero. A record written with its routine by a writer killed before the
// routine was in place reads as it was before (os::settleReplacedFiles).
bool ReadBomRecordFile(const QString& path, BomTag& record);
// Writes the 512 bytes through a file beside it and a rename; false when it could not be written
// (the old file stays).
bool WriteBomRecordFile(const QString& path, const BomTag& record);

QString BomTagId(const BomTag& record);
QString BomTagName(const BomTag& record);
QString BomTagMemo(const BomTag& record);
