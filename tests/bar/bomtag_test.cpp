// The BOM record file: its 512 bytes as written, and what reading any file gives.
#include "bar/base/recordfields.h"
#include "bar/drawing/bomtag.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The field at [offset, offset + size) holds the text's bytes, then zeros only.
void ExpectField(const QByteArray& file, int offset, int size, const QByteArray& text)
{
    EXPECT_EQ(file.mid(offset, text.size()), text) << "field at " << offset;
    EXPECT_EQ(file.mid(offset + text.size(), size - text.size()), QByteArray(size - text.size(), '\0'))
        << "field at " << offset;
}

TEST(BomTag, WrittenByteByByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("door.bom");
    ASSERT_TRUE(WriteBomRecordFile(path, MakeBomTag("A1", "Pipe", "")));
    const QByteArray file = ReadAll(path);
    ASSERT_EQ(file.size(), 512);
    ExpectField(file, 0, 128, "A1");
    ExpectField(file, 128, 128, "Pipe");
    ExpectField(file, 256, 256, "");

    // Too long: cut to 127, 127 and 255 bytes, never inside a character, always a NUL left.
    const QString han = QStringLiteral("管");  // three bytes
    ASSERT_TRUE(WriteBomRecordFile(path, MakeBomTag(QString(200, u'i'), han.repeated(50), han.repeated(90))));
    const QByteArray cut = ReadAll(path);
    ExpectField(cut, 0, 128, QByteArray(127, 'i'));
    ExpectField(cut, 128, 128, han.repeated(42).toUtf8());  // 126 bytes
    ExpectField(cut, 256, 256, han.repeated(85).toUtf8());  // 255 bytes
    BomTag back;
    ASSERT_TRUE(ReadBomRecordFile(path, back));
    EXPECT_EQ(BomTagName(back), han.repeated(42));
}

TEST(BomTag, ReadingTakesTheFirst512BytesOfAnyFile)
{
    QTemporaryDir dir;
    BomTag tag;

    // Missing: false, all zero.
    std::memset(&tag, 'x', sizeof tag);
    EXPECT_FALSE(ReadBomRecordFile(dir.filePath("none.bom"), tag));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&tag), 512), QByteArray(512, '\0'));

    // Short: the rest zero.
    Write(dir.filePath("short.bom"), QByteArray(100, 'A'));
    std::memset(&tag, 'x', sizeof tag);
    EXPECT_TRUE(ReadBomRecordFile(dir.filePath("short.bom"), tag));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&tag), 512), QByteArray(100, 'A') + QByteArray(412, '\0'));

    // No NUL anywhere and longer than the record: every field still ends inside it.
    Write(dir.filePath("full.bom"), QByteArray(600, 'B'));
    EXPECT_TRUE(ReadBomRecordFile(dir.filePath("full.bom"), tag));
    const QByteArray bytes(reinterpret_cast<const char*>(&tag), 512);
    for (int end : {127, 255, 511})
        EXPECT_EQ(bytes[end], '\0') << end;
    EXPECT_EQ(BomTagId(tag), QString(127, u'B'));
    EXPECT_EQ(BomTagMemo(tag), QString(255, u'B'));
}

}  // namespace
