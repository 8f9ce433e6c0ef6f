#pragma once
// Records as a Windows workstation writes them: fixed-width text fields in the ANSI code page of
// its system's language (made here through iconv), NUL-terminated, the rest of each field zero.
#include "os/codepage.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace windowsrecord {

// The text in the code page, which must hold it.
inline QByteArray Encoded(const QString& text, int codePage)
{
    const auto bytes = os::fromUtf8(text.toStdString(), codePage);
    EXPECT_TRUE(bytes) << text.toStdString() << " in " << codePage;
    return QByteArray::fromStdString(bytes.value_or(std::string()));
}

// `count` characters, going round `characters`.
inline QString Cycle(const QString& characters, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += characters[i % characters.size()];
    return text;
}

// The text's bytes at the offset of the record.
inline void Put(QByteArray& record, int offset, const QString& text, int codePage)
{
    const QByteArray bytes = Encoded(text, codePage);
    record.replace(offset, bytes.size(), bytes);
}

// A BOM record of a Traditional Chinese workstation, with its fields filled: an ID, a name of 63
// characters and a memo of 127, 126 and 254 bytes of Big5 (second bytes a backslash or a caret
// among them: 許功蓋 and 回英).
struct BomRecord {
    QString id, name, memo;
    QByteArray bytes;
};
inline BomRecord Big5BomRecord()
{
    BomRecord r{QStringLiteral("P-許1"), Cycle(QStringLiteral("許功蓋回英"), 63), Cycle(QStringLiteral("英回蓋功許管"), 127),
                QByteArray(512, '\0')};
    Put(r.bytes, 0, r.id, os::CP_BIG5);
    Put(r.bytes, 128, r.name, os::CP_BIG5);
    Put(r.bytes, 256, r.memo, os::CP_BIG5);
    return r;
}

}  // namespace windowsrecord
