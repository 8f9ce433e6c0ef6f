// The insert settings record: its 488 bytes field by field, reading any file, and which
// settings count as all default.
#include "../support/pipedrawings.h"
#include "bar/base/recordfields.h"
#include "blockfolders/insertsetting.h"
#include "os/codepage.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares like an empty
// one.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The object's bytes in memory order; the tests compare whole records this way, 488 bytes each.
template <class T> QByteArray Bytes(T value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// Little-endian, whatever the machine.
QByteArray Le32(uint32_t v)
{
    // The shifts take the lowest byte first, so the bytes come out little-endian on any machine.
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(bytes, 4);
}
QByteArray LeDouble(double d)
{
    // memcpy takes the double's bit pattern without breaking aliasing rules; writing the low word
    // first gives its 8 bytes little-endian.
    uint64_t bits = 0;
    std::memcpy(&bits, &d, 8);
    return Le32(uint32_t(bits)) + Le32(uint32_t(bits >> 32));
}

TEST(InsertSetting, WrittenByteByByte)
{
    // Texts in the system's code page: 63 Chinese characters fill the script's 127 bytes of Big5.
    const pipetest::SystemLanguage system("zh_TW.UTF-8");
    InsertSetting r{};
    // 64 characters are given but 63 are expected back, so the text is cut short enough to keep a
    // closing zero in the field.
    SetTextField(r.script, QStringLiteral("管").repeated(64));
    SetTextField(r.linetype, "DASHED");
    // 70 characters go into a 64-byte field; 63 are expected back, followed by the closing zero.
    SetTextField(r.layer, QString(70, u'L'));
    r.angle = 30.5;
    r.scaleX = 1e-06;
    r.scaleY = 2;
    r.scaleZ = 1e+24;
    r.insertMode = 0;
    r.trim = 1;
    r.useDwgData = 1;
    r.uniformScale = 0;
    r.explode = 1;
    r.askAngle = 1;
    r.askScale = 0;
    r.color = 256;
    r.showText = 1;
    SetTextField(r.text, QString(100, u't'));
    r.textAngle = 315;
    r.textHeight = 10;
    r.textDistance = -2.5;
    r.textAlign = 2;

    QTemporaryDir dir;
    const QString path = dir.filePath("door.bid");
    ASSERT_TRUE(WriteInsertSettingFile(path, r));
    const QByteArray f = ReadAll(path);
    ASSERT_EQ(f.size(), 488);
    // Expects the field to hold the content and then zeros up to its full size.
    auto text = [&](int offset, int size, const QByteArray& content) {
        EXPECT_EQ(f.mid(offset, size), content + QByteArray(size - content.size(), '\0')) << "at " << offset;
    };
    text(0, 128, QByteArray::fromStdString(*os::fromUtf8(QStringLiteral("管").repeated(63).toStdString(), os::CP_BIG5)));
    text(128, 64, "DASHED");
    text(192, 64, QByteArray(63, 'L'));
    // Offsets of the doubles: four from 256 in steps of 8, then three from 456.
    const std::pair<int, double> doubles[] = {{256, 30.5}, {264, 1e-06}, {272, 2}, {280, 1e+24},
                                              {456, 315}, {464, 10}, {472, -2.5}};
    for (const auto& [offset, value] : doubles)
        EXPECT_EQ(f.mid(offset, 8), LeDouble(value)) << "at " << offset;
    // Offsets of the 4-byte integers, in field order from 288 to 320, then textAlign at 480.
    const std::pair<int, uint32_t> ints[] = {{288, 0}, {292, 1}, {296, 1}, {300, 0}, {304, 1}, {308, 1},
                                             {312, 0}, {316, 256}, {320, 1}, {480, 2}};
    for (const auto& [offset, value] : ints)
        EXPECT_EQ(f.mid(offset, 4), Le32(value)) << "at " << offset;
    text(324, 64, QByteArray(63, 't'));
    // Bytes 388 to 455, between the text field and textAngle, are written as zeros.
    EXPECT_EQ(f.mid(388, 68), QByteArray(68, '\0'));
    EXPECT_EQ(f.mid(484, 4), QByteArray(4, '\0'));
}

TEST(InsertSetting, ReadingTakesTheFirst488BytesOfAnyFile)
{
    QTemporaryDir dir;
    InsertSetting r;
    // Fills the record with 'x' so that any byte a failed read left behind would show; the next
    // check expects all zeros.
    std::memset(&r, 'x', sizeof r);
    EXPECT_FALSE(ReadInsertSettingFile(dir.filePath("none.bid"), r));
    EXPECT_EQ(Bytes(r), QByteArray(488, '\0'));

    QFile shortFile(dir.filePath("short.bid"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(100, 'A'));
    shortFile.close();
    // A short file still counts as read, and the 388 bytes it lacks become zeros.
    EXPECT_TRUE(ReadInsertSettingFile(shortFile.fileName(), r));
    EXPECT_EQ(Bytes(r), QByteArray(100, 'A') + QByteArray(388, '\0'));

    QFile full(dir.filePath("full.bid"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    full.write(QByteArray(500, 'B'));
    full.close();
    EXPECT_TRUE(ReadInsertSettingFile(full.fileName(), r));
    // 127, 191, 255 and 387 are the last bytes of the script, linetype, layer and text fields, so
    // each field is closed even when the file has no zero there.
    for (int end : {127, 191, 255, 387})
        EXPECT_EQ(Bytes(r)[end], '\0') << end;
    EXPECT_EQ(TextFieldText(r.text), QString(63, u'B'));
}

TEST(InsertSetting, AllDefault)
{
    InsertSetting defaults{};
    // These three flags set and the rest zero make a record that counts as all default.
    defaults.useDwgData = 1;
    defaults.askAngle = 1;
    defaults.askScale = 1;
    // Fields that do not count.
    defaults.uniformScale = 0;
    defaults.color = 5;
    defaults.angle = 90;
    SetTextField(defaults.layer, "WALL");
    SetTextField(defaults.text, "mark");
    EXPECT_TRUE(IsAllDefaultInsertSetting(defaults));

    const std::pair<const char*, void (*)(InsertSetting&)> changes[] = {
        {"script", [](InsertSetting& r) { SetTextField(r.script, "x"); }},
        {"trim", [](InsertSetting& r) { r.trim = 1; }},
        {"explode", [](InsertSetting& r) { r.explode = 1; }},
        {"own data", [](InsertSetting& r) { r.useDwgData = 0; }},
        {"angle given", [](InsertSetting& r) { r.askAngle = 0; }},
        {"scale given", [](InsertSetting& r) { r.askScale = 0; }},
        {"mark text", [](InsertSetting& r) { r.showText = 1; }},
    };
    for (const auto& [what, change] : changes) {
        // A fresh copy for each change, so only one field differs from the defaults at a time.
        InsertSetting r = defaults;
        change(r);
        EXPECT_FALSE(IsAllDefaultInsertSetting(r)) << what;
    }
}

}  // namespace
