/*
 * Tests the global helpers from bar/app/globals.h, each case checked against a plain expected
 * value: page counters, the user mode range, the General BOM counter's off and on states, ortho
 * mode, text and item-name checks, and file-system helpers. The counters and the user mode are
 * globals shared by every test in the program, so each test that changes them sets them back to
 * zero at its end. The GlobalsFiles fixture gives each file test its own temporary folder, so
 * paths built with Path never touch real files.
 */
#include "bar/app/globals.h"
#include "bar/texts/messagetable.h"
#include "cad/editor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Globals, PageCounters)
{
    // Both counters start from zero here, so the expected values do not depend on what earlier
    // tests left behind.
    g_bomPageCount = 0;
    g_genBomPageCount = 0;
    // Lowering a counter that is already zero must leave it at zero.
    DecBomPageCount();
    EXPECT_EQ(GetBomPageCount(), 0);  // never below 0
    IncBomPageCount();
    IncGenBomPageCount();
    IncGenBomPageCount();
    DecGenBomPageCount();
    EXPECT_EQ(GetBomPageCount(), 1);  // a General BOM page leaves the BOM counter alone
    EXPECT_EQ(GetGenBomPageCount(), 1);
    // Restored so later tests that read the counters start from zero.
    g_bomPageCount = 0;
    g_genBomPageCount = 0;
}

TEST(Globals, UserModeOutsideItsRangeIsReset)
{
    // Only 0 and 1 are kept as set; 2 and -1 are outside the range, and ResetInvalidUserMode puts
    // them back to 0.
    for (const int mode : {0, 1, 2, -1}) {
        SetUserMode(mode);
        ResetInvalidUserMode();
        EXPECT_EQ(GetUserMode(), mode == 1 ? 1 : 0) << mode;
    }
    SetUserMode(0);
}

TEST(Globals, GeneralBomCounterSwitching)
{
    struct Case {
        int (*move)(int);
        const char* what;
        int before;
        int after;
    };
    // Off is stored as the count minus 1000 (3 becomes -997, 0 becomes -1000), and turning on adds
    // 1000 back. Edge rows: 999 off gives -1, 1000 off gives -1000 like 0, -101 on gives 899, -100
    // on stays -100, -1001 on gives -1. A value already in the asked state stays as it is.
    const Case cases[] = {
        {GenBomCountOffAtLoad, "load off", 3, -997},
        {GenBomCountOffAtLoad, "load off", 0, -1000},
        {GenBomCountOffAtLoad, "load off", -997, -997},
        {GenBomCountTurnedOff, "off", 3, -997},
        {GenBomCountTurnedOff, "off", 0, -1000},
        {GenBomCountTurnedOff, "off", 999, -1},
        {GenBomCountTurnedOff, "off", 1000, -1000},
        {GenBomCountTurnedOff, "off", -997, -997},  // off already
        {GenBomCountTurnedOn, "on", -997, 3},
        {GenBomCountTurnedOn, "on", -1000, 0},
        {GenBomCountTurnedOn, "on", -101, 899},
        {GenBomCountTurnedOn, "on", -100, -100},
        {GenBomCountTurnedOn, "on", 3, 3},  // on already
        {GenBomCountTurnedOn, "on", -1001, -1},
    };
    // The row's name and starting value go into the failure message, so a failing row can be found
    // in the table.
    for (const Case& c : cases)
        EXPECT_EQ(c.move(c.before), c.after) << c.what << " " << c.before;

    // Three pages with the switch off at load, then on, off, and a page made while off.
    g_genBomPageCount = 3;
    // Trace: 3 at load becomes -997, on gives 3, off gives -997 again, a page made while off gives
    // -996, and on then gives 4, so pages counted while off are kept.
    LowerGenBomCountAtLoad();
    EXPECT_EQ(GetGenBomPageCount(), -997);
    TurnGenBomCountingOn();
    EXPECT_EQ(GetGenBomPageCount(), 3);
    TurnGenBomCountingOff();
    EXPECT_EQ(GetGenBomPageCount(), -997);
    IncGenBomPageCount();
    TurnGenBomCountingOn();
    EXPECT_EQ(GetGenBomPageCount(), 4);
    g_genBomPageCount = 0;
}

TEST(Globals, OrthoModeFollowsTheDrawingVariable)
{
    // ASSERT stops the test if the variable cannot be set, because the reads below would then mean
    // nothing; resetSysVars restores the drawing variables for later tests.
    ASSERT_EQ(cad::setVar(QStringLiteral("ORTHOMODE"), 1), cad::RTNORM);
    EXPECT_TRUE(IsOrthoModeOn());
    cad::setVar(QStringLiteral("ORTHOMODE"), 0);
    EXPECT_FALSE(IsOrthoModeOn());
    cad::resetSysVars();
}

TEST(Globals, TextChecks)
{
    // The first argument is the prefix. Case is ignored also for non-ASCII paths, a prefix longer
    // than the text fails, and an empty prefix matches any text.
    EXPECT_TRUE(StartsWithNoCase(QStringLiteral("software\\tolven\\"), QStringLiteral("SOFTWARE\\Tolven\\X")));
    EXPECT_TRUE(StartsWithNoCase(QString::fromUtf8("/c/群組"), QString::fromUtf8("/C/群組/頁面/")));
    EXPECT_FALSE(StartsWithNoCase(QStringLiteral("/c/ab/"), QStringLiteral("/c/ab")));
    EXPECT_TRUE(StartsWithNoCase(QString(), QStringLiteral("x")));

    struct Digits { const char* text; bool all; };
    // Only ASCII 0-9 count. The empty text, a space, a minus sign and a non-ASCII character given
    // as UTF-8 bytes all fail.
    for (const Digits& d : {Digits{"", false}, Digits{"0123", true}, Digits{"12a", false},
                            Digits{" 12", false}, Digits{"-1", false}, Digits{"\xef\xbc\x91", false}})
        EXPECT_EQ(IsAllDigits(QString::fromUtf8(d.text)), d.all) << d.text;

    // Reserved names match without case; a longer name, a shorter one or the empty name do not.
    for (const char* name : {"StartLoad", "endload", "OPENDWGLOAD", "SaveDwgLoad", "DepFiles", "SwitchAppLoad"})
        EXPECT_TRUE(IsReservedPageName(QString::fromLatin1(name))) << name;
    for (const char* name : {"StartLoad2", "Start", ""})
        EXPECT_FALSE(IsReservedPageName(QString::fromLatin1(name))) << name;
}

TEST(Globals, ItemNames)
{
    struct Case { const char* name; int message; };
    // A message of 0 means the name is accepted. Leading spaces or dots are allowed, while the
    // rows with 26 hold a forbidden path character. Empty names, names made only of dots or
    // spaces, names with a trailing dot or space, and names with any control character give
    // MSG_ITEM_NAME_FORM.
    const Case cases[] = {
        {"Group 1", 0},  {"a.b", 0},      {"圖塊", 0},       {" lead", 0},   {".hidden", 0},
        {"a:b", 26},     {"a\\b", 26},    {"a/b", 26},        {"a*", 26},     {"a?", 26},
        {"\"a\"", 26},   {"<a>", 26},     {"a|b", 26},        {"../x", 26},
        {"", MSG_ITEM_NAME_FORM},         {".", MSG_ITEM_NAME_FORM},        {"..", MSG_ITEM_NAME_FORM},
        {"name.", MSG_ITEM_NAME_FORM},    {"name ", MSG_ITEM_NAME_FORM},    {"   ", MSG_ITEM_NAME_FORM},
        {"a\tb", MSG_ITEM_NAME_FORM},     {"a\nb", MSG_ITEM_NAME_FORM},     {"a\x7f", MSG_ITEM_NAME_FORM},
        {"a\xc2\x85", MSG_ITEM_NAME_FORM},  // a C1 control character
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(InvalidItemNameMessage(name), c.message) << c.name;
        // IsValidItemName must agree with InvalidItemNameMessage returning zero.
        EXPECT_EQ(IsValidItemName(name), c.message == 0) << c.name;
    }
    // A folder's name takes at most 255 bytes on disk: a Chinese character takes 3, a letter 1.
    struct Length { QString name; int message; };
    const QString chinese(QStringLiteral("頁"));
    // Worked sizes: 84 × 3 + 2 = 254 and 85 × 3 = 255 bytes fit, while 85 × 3 + 1 = 256 and 86 × 3
    // = 258 do not; 255 letters fit and 256 do not. A failure prints the UTF-8 size.
    for (const Length& l : {Length{chinese.repeated(84) + "ab", 0}, Length{chinese.repeated(85), 0},
                            Length{chinese.repeated(85) + "a", MSG_NAME_TOO_LONG},
                            Length{chinese.repeated(86), MSG_NAME_TOO_LONG}, Length{QString(254, u'a'), 0},
                            Length{QString(255, u'a'), 0}, Length{QString(256, u'a'), MSG_NAME_TOO_LONG}})
        EXPECT_EQ(InvalidItemNameMessage(l.name), l.message) << l.name.toUtf8().size() << " bytes";
}

// QTemporaryDir is made fresh for each test and removed with it. Path joins a relative path onto
// it, and Write makes the parent folders before writing the file.
class GlobalsFiles : public testing::Test {
protected:
    QString Path(const QString& relative) const { return m_dir.path() + u'/' + relative; }
    void Write(const QString& relative, const QByteArray& content) const
    {
        // section(u'/', 0, -2) drops the last part of the path, leaving the folder that holds the
        // file.
        QDir().mkpath(Path(relative).section(u'/', 0, -2));
        QFile file(Path(relative));
        // An ASSERT inside this void helper ends only the helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTemporaryDir m_dir;
};

TEST_F(GlobalsFiles, MakeDirectoriesMakesEveryLevelEndingAtASeparator)
{
    // Only the levels that end at a separator are made: C without a trailing slash is treated as a
    // file name and not created.
    MakeDirectories(Path(QStringLiteral("A/B/C")));
    EXPECT_TRUE(QDir(Path(QStringLiteral("A/B"))).exists());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("A/B/C"))));
    MakeDirectories(Path(QStringLiteral("A/B/C/")));
    EXPECT_TRUE(QDir(Path(QStringLiteral("A/B/C"))).exists());
    Write(QStringLiteral("A/B/C/file"), "x");
    MakeDirectories(Path(QStringLiteral("A/B/C/")));  // existing levels are left alone
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("A/B/C/file"))));
    // The root already exists, so there is nothing to make; the test only checks that the call
    // returns.
    MakeDirectories(QStringLiteral("/"));
}

TEST_F(GlobalsFiles, FileExistsWithWildcards)
{
    Write(QStringLiteral("d/Plan.DWG"), "x");
    Write(QStringLiteral("d/README"), "x");
    QDir().mkpath(Path(QStringLiteral("d/Sub")));
    struct Case { const char* path; bool exists; };
    const Case cases[] = {
        {"d/Plan.DWG", true}, {"d/Sub", true},      {"d/Sub/", true},    {"d/missing.dwg", false},
        {"d/*.dwg", true},    {"d/p?an.*", true},   {"d/*.*", true},     {"d/READ*", true},
        {"d/*.bmp", false},   {"d/S?b", true},      {"d/??", false},     {"e/*.*", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(Path(QString::fromLatin1(c.path))), c.exists) << c.path;
    Write(QStringLiteral("only/README"), "x");
    EXPECT_TRUE(FileExists(Path(QStringLiteral("only/*.*"))));  // "*.*" matches a name without a dot
    // An empty path is never reported as existing.
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(GlobalsFiles, BomWizardLispFiles)
{
    // The marker must begin the file and is compared without case, as is the .lsp extension. A
    // marker one letter short, a marker further down the file, a .txt file or a missing file all
    // answer false.
    Write(QStringLiteral("gen.LSP"), ";;bomlumeko generated\n(defun c:x ())\n");
    Write(QStringLiteral("exact.lsp"), ";;BOMLumeko");
    Write(QStringLiteral("short.lsp"), ";;BOMLumek");
    Write(QStringLiteral("plain.lsp"), "(defun c:x ())\n;;BOMLumeko\n");
    Write(QStringLiteral("marker.txt"), ";;BOMLumeko\n");
    struct Case { const char* file; bool wizard; };
    for (const Case& c : {Case{"gen.LSP", true}, Case{"exact.lsp", true}, Case{"short.lsp", false},
                          Case{"plain.lsp", false}, Case{"marker.txt", false}, Case{"missing.lsp", false}})
        EXPECT_EQ(IsBomWizardLispFile(Path(QString::fromLatin1(c.file))), c.wizard) << c.file;
}
