// The BOM record file: its 512 bytes as written, and what reading any file gives. Its texts hold
// the system's code page, as on Windows, and a record read and written back unchanged is the
// same bytes, under every system.
#include "../support/pipedrawings.h"
#include "../support/windowsrecord.h"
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
}

// A new record holds the system's code page, or UTF-8 in a field whose text that code page lacks;
// too long a text (which no dialog lets through) is cut between characters, a NUL always left.
TEST(BomTag, ANewRecordHoldsTheSystemsCodePage)
{
    using windowsrecord::Encoded;
    const QString pipe = QStringLiteral("管線 Pipe"), simplified = QStringLiteral("区"), han = QStringLiteral("許");
    const struct {
        const char* system;
        QString name;
        QByteArray bytes;
    } rows[] = {
        {"zh_TW.UTF-8", pipe, Encoded(pipe, os::CP_BIG5)},
        {"zh_CN.UTF-8", pipe, Encoded(pipe, os::CP_GBK)},
        {"C", pipe, pipe.toUtf8()},
        {"C", QStringLiteral("Pipé"), "Pip\xE9"},
        {"zh_TW.UTF-8", simplified, simplified.toUtf8()},  // not in Big5
        {"zh_TW.UTF-8", han.repeated(64), Encoded(han.repeated(63), os::CP_BIG5)},
        {"zh_CN.UTF-8", han.repeated(64), Encoded(han.repeated(63), os::CP_GBK)},
        {"C", han.repeated(64), han.repeated(42).toUtf8()},
        {"C", QString(200, u'i'), QByteArray(127, 'i')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.system) + " " + row.name.toStdString());
        const pipetest::SystemLanguage system(row.system);
        const BomTag tag = MakeBomTag("A1", row.name, row.name);
        const QByteArray bytes(reinterpret_cast<const char*>(&tag), sizeof tag);
        ExpectField(bytes, 128, 128, row.bytes);
        const QString back = BomTagName(tag);
        EXPECT_TRUE(!back.isEmpty() && row.name.startsWith(back)) << back.toStdString();
    }
}

// Records of Windows workstations of three languages and one of an earlier version of ours
// (UTF-8), read under each system and written back as read: byte for byte, whatever the system
// makes of them; a changed memo leaves the rest as it was. Under its own system a record shows
// every character (a Big5 name of 63 characters and a memo of 127), and a changed text is written
// in its code page.
TEST(BomTag, ARecordReadIsWrittenBackByteForByte)
{
    using windowsrecord::Cycle;
    using windowsrecord::Put;
    const windowsrecord::BomRecord big5 = windowsrecord::Big5BomRecord();
    const QString gbkName = Cycle(QStringLiteral("區過管线"), 63), latinName = Cycle(QStringLiteral("Pipé "), 127);
    QByteArray gbk(512, '\0'), western(512, '\0'), utf8(512, '\0');
    Put(gbk, 128, gbkName, os::CP_GBK);
    Put(western, 128, latinName, os::CP_WESTERN);
    Put(utf8, 128, QStringLiteral("管線閥").repeated(14), os::CP_UTF8);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* system;  // where it shows its characters
        QString name;
        int codePage;
    } records[] = {{"Big5", big5.bytes, "zh_TW.UTF-8", big5.name, os::CP_BIG5},
                   {"GBK", gbk, "zh_CN.UTF-8", gbkName, os::CP_GBK},
                   {"Western", western, "C", latinName, os::CP_WESTERN},
                   {"UTF-8", utf8, nullptr, QStringLiteral("管線閥").repeated(14), os::CP_UTF8}};
    QTemporaryDir dir;
    const QString path = dir.filePath("block.bom");
    for (const char* language : pipetest::kAllSystems) {
        const pipetest::SystemLanguage system(language);
        for (const auto& r : records) {
            SCOPED_TRACE(std::string(r.what) + " record under " + language);
            Write(path, r.bytes);
            BomTag read;
            ASSERT_TRUE(ReadBomRecordFile(path, read));
            if (!r.system || std::string(r.system) == language) {
                EXPECT_EQ(BomTagName(read), r.name);
                if (r.codePage == os::CP_BIG5)
                    EXPECT_EQ(BomTagMemo(read), big5.memo);
            }
            ASSERT_TRUE(WriteBomRecordFile(path, MakeBomTag(BomTagId(read), BomTagName(read), BomTagMemo(read), read)));
            EXPECT_EQ(ReadAll(path), r.bytes);

            // Only the memo changed: the name stays as it was.
            const QString memo = QStringLiteral("回");
            const BomTag changed = MakeBomTag(BomTagId(read), BomTagName(read), memo, read);
            const QByteArray bytes(reinterpret_cast<const char*>(&changed), sizeof changed);
            EXPECT_EQ(bytes.left(256), r.bytes.left(256));
            if (r.system && std::string(r.system) == language && r.codePage != os::CP_WESTERN)
                ExpectField(bytes, 256, 256, windowsrecord::Encoded(memo, r.codePage));
        }
    }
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
