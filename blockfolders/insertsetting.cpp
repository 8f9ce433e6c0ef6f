/*
 * Reads, writes and checks the insert settings record by passing the whole struct as raw bytes to
 * the record-file helpers, so the file's layout is exactly the struct's.
 */
#include "blockfolders/insertsetting.h"

#include "bar/base/recordfields.h"

bool ReadInsertSettingFile(const QString& path, InsertSetting& record)
{
    const bool opened = ReadRecordFile(path, &record, sizeof record);
    // The file may come from anywhere: every text ends inside its field.
    record.script[sizeof record.script - 1] = '\0';
    record.linetype[sizeof record.linetype - 1] = '\0';
    record.layer[sizeof record.layer - 1] = '\0';
    record.text[sizeof record.text - 1] = '\0';
    return opened;
}

bool WriteInsertSettingFile(const QString& path, const InsertSetting& record)
{
    return WriteRecordFile(path, &record, sizeof record);
}

bool IsAllDefaultInsertSetting(const InsertSetting& record)
{
    // An all-zero record is not default: useDwgData, askAngle and askScale must each be 1.
    return record.script[0] == '\0' && record.trim == 0 && record.explode == 0 && record.useDwgData == 1
           && record.askAngle == 1 && record.askScale == 1 && record.showText == 0;
}
