#include "bar/drawing/bomtag.h"

#include "bar/base/recordfields.h"
#include "os/files.h"

BomTag MakeBomTag(const QString& id, const QString& name, const QString& memo, const BomTag& was)
{
    BomTag tag;
    SetTextField(tag.id, id, was.id);
    SetTextField(tag.name, name, was.name);
    SetTextField(tag.memo, memo, was.memo);
    return tag;
}

bool ReadBomRecordFile(const QString& path, BomTag& record)
{
    // The wizard writes a record with its routine as one (the record first): a writer killed
    // between the two must not leave a new record beside the old routine.
    os::settleReplacedFiles(path);
    const bool opened = ReadRecordFile(path, &record, sizeof record);
    // The file may come from any program: every field ends inside the record.
    record.id[sizeof record.id - 1] = '\0';
    record.name[sizeof record.name - 1] = '\0';
    record.memo[sizeof record.memo - 1] = '\0';
    return opened;
}

bool WriteBomRecordFile(const QString& path, const BomTag& record)
{
    return WriteRecordFile(path, &record, sizeof record);
}

QString BomTagId(const BomTag& record) { return TextFieldText(record.id); }
QString BomTagName(const BomTag& record) { return TextFieldText(record.name); }
QString BomTagMemo(const BomTag& record) { return TextFieldText(record.memo); }
