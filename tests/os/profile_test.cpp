/*
 * Tests the profile functions, which read and write sectioned key=value files following the
 * Windows private-profile calls. Sections and keys are found regardless of case, the first section
 * of a name is the one read, and a size argument limits a read to a number of bytes. Writes are
 * held in memory and served back by reads until FlushPrivateProfile puts them in the file; a flush
 * that fails drops them. UpdatePrivateProfile runs a change under the file's lock, and helper
 * processes started from the test program show that two writers keep each other's changes.
 */
#include "os/process.h"
#include "os/profile.h"
#include "faultshim.h"
#include "testutil.h"

#include <QLocale>
#include <QProcess>
#include <optional>
#include <gtest/gtest.h>

using namespace os;
using ostest::readFile;
using ostest::writeFile;

namespace {

// Tests that write get a copy of the shared fixture in a fresh folder, so the original under
// VANTREL_TEST_DATA stays as it is.
QString fixtureCopy()
{
    const QString path = ostest::freshFolder() + QStringLiteral("WordBank.dat");
    QFile::copy(QFile::decodeName(qgetenv("VANTREL_TEST_DATA")) + QStringLiteral("/os/WordBank.dat"), path);
    return path;
}

TEST(Profile, ReadsAsTheWindowsFunctionsDo)
{
    const QString file = fixtureCopy();
    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"WORDBANK_INFO", "itemnum", "2"},                   // case of section and key ignored
        {"wordbank_info", "DEFHEIGHT", "2.5"},               // blanks around key and value; LF line end
        {"WordBank_Info", "EMPTY", ""},                      // present but empty: not the default
        {"WordBank_Info", "MISSING", "dflt"},
        {"NoSuchSection", "ITEMNUM", "dflt"},
        {"ITEM0", "STRING", "  quoted  "},                   // quotes stripped, blanks inside kept
        {"ITEM0", "SINGLE", "x"},
        {"ITEM0", "HALF", "\"open"},                         // one quote alone stays
        {"ITEM0", "NAME", "圖塊 名稱"},
        {"ITEM1", "STRING", "lf only"},
        {"ITEM0", "no equals sign here", "dflt"},
        {"; word bank", "x", "dflt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                          QStringLiteral("dflt"), file),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    // A file that does not exist gives the default.
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("x"),
                                      ostest::freshFolder() + QStringLiteral("none.dat")),
              QStringLiteral("x"));
}

TEST(Profile, BufferSizesCutWholeCharacters)
{
    const QString file = ostest::freshFolder() + QStringLiteral("cut.dat");
    writeFile(file, "[S]\r\nK=\xe5\x9c\x96\xe5\xa1\x8a" "ab\r\n");  // 圖塊ab: 3 + 3 + 2 bytes
    struct Case { int size; const char16_t* expected; };
    // As in the Windows call, the size counts the terminator, so size n keeps at most n − 1 bytes,
    // cut back to whole characters: 8 keeps 7 bytes, 圖塊a; 6 keeps 5, where the second character
    // would need byte 6, so only 圖; 3 keeps 2, which is no whole character. A size of 0 sets no
    // limit.
    const Case cases[] = {{0, u"圖塊ab"}, {9, u"圖塊ab"}, {8, u"圖塊a"}, {7, u"圖塊"}, {6, u"圖"},
                          {4, u"圖"},     {3, u""},       {1, u""}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QString(), file, c.size),
                  QString::fromUtf16(c.expected))
            << c.size;
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("X"), QStringLiteral("1.0"), file, 2),
              QStringLiteral("1"));  // the default is cut too
}

TEST(Profile, Integers)
{
    const QString file = ostest::freshFolder() + QStringLiteral("int.dat");
    // Values are read from their start, as atoi reads them: "0.0" gives 0, " -3" gives −3 and
    // "7px" gives 7. The present but unreadable "abc" and empty value give 0 rather than the
    // default, which only a missing key gets; the lowercase "s" still finds [S].
    writeFile(file, "[S]\r\na=12\r\nb=0.0\r\nc= -3\r\nd=7px\r\ne=abc\r\nf=\r\n");
    struct Case { const char* key; int expected; };
    const Case cases[] = {{"a", 12}, {"b", 0}, {"c", -3}, {"d", 7}, {"e", 0}, {"f", 0}, {"missing", 42}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("s"), QString::fromLatin1(c.key), 42, file), c.expected) << c.key;
}

TEST(Profile, WritesWaitForTheFlushAndKeepTheRestOfTheFile)
{
    const QString file = fixtureCopy();
    const QByteArray before = readFile(file);
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("wordbank_info"), QStringLiteral("itemnum"),
                                          QStringLiteral("3"), file));
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("ITEM0"), QStringLiteral("BOMID"), QStringLiteral("B-1"), file));
    ASSERT_TRUE(WritePrivateProfileInt(QStringLiteral("ITEM2"), QStringLiteral("HEIGHT"), 5, file));
    ASSERT_TRUE(DeletePrivateProfileKey(QStringLiteral("item0"), QStringLiteral("single"), file));
    ASSERT_TRUE(DeletePrivateProfileSection(QStringLiteral("item1"), file));
    // Every change so far is only pending, yet the read below already returns it.
    EXPECT_EQ(readFile(file), before);  // nothing on disk yet
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("WordBank_Info"), QStringLiteral("ITEMNUM"), 0, file), 3);

    // Sections in file order, the pending ones included (a name twice is listed twice).
    EXPECT_EQ(GetPrivateProfileSectionNames(file),
              (QStringList{"WordBank_Info", "item0", "ITEM0", "ITEM2"}));
    ASSERT_TRUE(FlushPrivateProfile(file));
    // The existing key keeps its spelling, ITEMNUM, with only its value changed. BOMID goes after
    // the first ITEM0 section's last key, ahead of its trailing comment, SINGLE and ITEM1 are
    // gone, and the new ITEM2 comes last. Lines that were not changed, blanks and LF-only line
    // ends included, are written back as they were, with CRLF for new lines.
    EXPECT_EQ(readFile(file),
              "; word bank\r\n[WordBank_Info]\r\nITEMNUM=3\r\n  DefHeight=2.5 \r\nEMPTY=\r\n\r\n"
              "[item0]\r\nSTRING=\"  quoted  \"\r\nHALF=\"open\r\nNAME=\xe5\x9c\x96\xe5\xa1\x8a \xe5\x90\x8d\xe7\xa8\xb1\r\n"
              "BOMID=B-1\r\n; trailing comment\r\n"
              "[ITEM0]\r\nSTRING=second section of the same name is never read\r\nno equals sign here\r\n"
              "[ITEM2]\r\nHEIGHT=5\r\n");
    // A flush with nothing pending still succeeds.
    EXPECT_TRUE(FlushPrivateProfile(file));  // nothing pending

    // A change made on disk by someone else is read, not a stale copy.
    writeFile(file, "[WordBank_Info]\nITEMNUM=9\n");
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("WordBank_Info"), QStringLiteral("ITEMNUM"), 0, file), 9);
    // A folder that does not exist cannot take the file.
    const QString lost = ostest::freshFolder() + QStringLiteral("gone/x.dat");
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), lost));
    // The write is accepted while only pending; the flush fails because the folder is missing.
    EXPECT_FALSE(FlushPrivateProfile(lost));
    DeletePrivateProfileSection(QStringLiteral("S"), lost);

    // A change made under the file's lock lands the writes still pending before it too.
    const QString updated = ostest::freshFolder() + QStringLiteral("update.dat");
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("1"), updated));
    ASSERT_TRUE(UpdatePrivateProfile(updated, [&] {
        WritePrivateProfileString(QStringLiteral("B"), QStringLiteral("K"), QStringLiteral("2"), updated);
    }));
    // Dropping what this process holds makes the two reads below come from the file, which must
    // have A, written before the update, as well as B, written inside it.
    DiscardPrivateProfile(updated);
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("A"), QStringLiteral("K"), QString(), updated), QStringLiteral("1"));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("B"), QStringLiteral("K"), QString(), updated), QStringLiteral("2"));
}

// A write that does not reach the disk is reported, and its changes are not served back as if
// kept: what is read afterwards is what the file holds, as the next start will read it.
TEST(Profile, AFailedFlushDropsTheChangesThatDidNotReachTheFile)
{
    const QString dir = ostest::freshFolder();
    const QString file = dir + QStringLiteral("GENBOM.dat");
    // With a folder at the file's path the first read gives the default −1 and the flush cannot
    // replace it.
    const QString blocked = dir + QStringLiteral("folder.dat");  // a folder where the file should be
    QDir().mkpath(blocked);
    struct Case { const QString* path; const char* spec; };
    // Each spec makes one step of the flush fail with that errno for paths in dir: writing the new
    // contents, syncing them, or renaming them into place.
    const Case cases[] = {{&file, "ops=write;errno=ENOSPC"}, {&file, "ops=fsync;errno=EIO"},
                          {&file, "ops=rename;errno=EROFS"}, {&blocked, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec ? c.spec : "a folder in the way");
        writeFile(file, "[GENBOM_INFO]\r\nITEMNUM=1\r\n");
        ASSERT_EQ(GetPrivateProfileInt(QStringLiteral("GENBOM_INFO"), QStringLiteral("ITEMNUM"), -1, *c.path),
                  c.spec ? 1 : -1);
        ASSERT_TRUE(WritePrivateProfileInt(QStringLiteral("GENBOM_INFO"), QStringLiteral("ITEMNUM"), 2, *c.path));
        {
            std::optional<faultshim::Armed> armed;
            if (c.spec)
                armed.emplace(QStringLiteral("path=%1;%2").arg(dir, QLatin1String(c.spec)));
            EXPECT_FALSE(FlushPrivateProfile(*c.path));
        }
        // After the failure the pending 2 is gone and reads give what the file holds again.
        EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("GENBOM_INFO"), QStringLiteral("ITEMNUM"), -1, *c.path),
                  c.spec ? 1 : -1);
        EXPECT_TRUE(FlushPrivateProfile(*c.path));  // nothing left pending to be written later
        // The file on disk is unchanged by every failed flush.
        EXPECT_EQ(ostest::readFile(file), "[GENBOM_INFO]\r\nITEMNUM=1\r\n");
    }
}

TEST(Profile, WritesThatWouldBreakTheLinesAreRefused)
{
    const QString file = ostest::freshFolder() + QStringLiteral("bad.dat");
    struct Case { const char* section; const char* key; const char* value; };
    // Each case would break the line structure if written: a line break in the value or section, a
    // key holding =, [ or ;, a section name with ], an empty section name or a blank key.
    const Case cases[] = {
        {"S", "K", "two\r\n[ITEM0]"}, {"S", "K", "lf\nonly"}, {"S", "K=V", "x"}, {"S", "[K", "x"},
        {"S", ";K", "x"},             {"S]", "K", "x"},       {"", "K", "x"},    {"S", " ", "x"},
        {"S\n", "K", "x"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                               QString::fromUtf8(c.value), file))
            << c.section << "/" << c.key;
    EXPECT_TRUE(FlushPrivateProfile(file));
    // The flush has nothing pending and makes no file, so none of the refused writes was held.
    EXPECT_FALSE(QFile::exists(file));
}

TEST(Profile, NumbersUseAFullStopWhateverTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Numbers are written with six decimals and a full stop even while the default locale is
    // German.
    EXPECT_EQ(profileDouble(1.5), QStringLiteral("1.500000"));
    EXPECT_EQ(profileDouble(-0.25), QStringLiteral("-0.250000"));
    QLocale::setDefault(saved);
    struct Case { const char* text; double value; };
    // Text is read from its start, skipping leading blanks, up to the first character that is not
    // part of the number: " 2.5mm" gives 2.5, and "1,5" stops at the comma, giving 1.
    const Case cases[] = {{"2.5", 2.5}, {" 2.5mm", 2.5}, {"-0.25", -0.25}, {"+3", 3}, {"1,5", 1}, {"abc", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(profileToDouble(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Two processes change one file at once, each flushing after every change: neither loses what
// the other wrote, and a count read and raised in an update gives each section a number of its
// own.
TEST(Profile, TwoProcessesChangingOneFileKeepEachOthersChanges)
{
    for (const char* mode : {"sections", "items"}) {
        SCOPED_TRACE(mode);
        const QString file = ostest::freshFolder() + QStringLiteral("WordBank.dat");
        QList<QProcess*> writers;
        for (const char* prefix : {"A", "B"}) {
            auto* writer = new QProcess;
            writer->start(ostest::selfProgram(), {QStringLiteral("--helper"), QString::fromLatin1(mode), file,
                                                  QString::fromLatin1(prefix), QStringLiteral("300")});
            writers << writer;
        }
        for (QProcess* writer : writers) {
            EXPECT_TRUE(writer->waitForFinished(120000));
            EXPECT_EQ(writer->exitCode(), 0);
            delete writer;
        }
        // The children wrote the file, so this process drops any copy it holds and reads what is
        // on disk.
        DiscardPrivateProfile(file);
        QStringList words;
        for (const QString& section : GetPrivateProfileSectionNames(file))
            if (section != u"INFO")
                words << GetPrivateProfileString(section, QStringLiteral("K"), QString(), file);
        EXPECT_EQ(words.size(), 600);
        words.removeDuplicates();
        // All 600 words are there and all differ, so no writer overwrote the other's sections.
        EXPECT_EQ(words.size(), 600);
        if (QByteArray(mode) == "items") {
            // In items mode each of the 600 updates read N and raised it under the lock, so N ends
            // at 600 and 600 ITEM sections are found.
            EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("INFO"), QStringLiteral("N"), 0, file), 600);
            EXPECT_EQ(ProfileItemSections(file, QStringLiteral("ITEM"), 600).size(), 600);
        }
    }
}

TEST(Profile, PendingWritesLandWhenTheProcessEnds)
{
    const QString file = ostest::freshFolder() + QStringLiteral("exit.dat");
    // The helper writes one value and ends without a flush; finding the value in the file shows
    // that pending writes are flushed when the process ends.
    const ProcessResult r = runProgram({ostest::selfProgram(), QStringLiteral("--helper"), QStringLiteral("profile"),
                                        file, QStringLiteral("written")});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(readFile(file), "[S]\r\nK=written\r\n");
}

}  // namespace
