// Texts of drawings and their code pages: what a new drawing takes, how the host's texts go in and
// come out, and where long texts are cut.
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "cad/entities.h"
#include "drawingfixture.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace cad;
using namespace drawingtest;

namespace {

// A database whose texts are of the code page given as a $DWGCODEPAGE name, or UTF-8 ("R2018").
std::unique_ptr<Database> drawingOf(const std::string& codePage)
{
    auto db = std::make_unique<Database>();
    if (codePage == "R2018")
        db->setDxfVersion("AC1032");
    else
        db->setDwgCodePage(codePage);
    return db;
}

}  // namespace

TEST(DrawingText, NewDrawingsTakeTheCodePageOfTheSystemsLanguage)
{
    const QByteArray saved = qgetenv("LC_ALL");
    struct Case { const char* locale; const char* codePage; };
    const Case cases[] = {{"zh_TW.UTF-8", "ANSI_950"}, {"zh_HK.UTF-8", "ANSI_950"}, {"zh_CN.UTF-8", "ANSI_936"},
                          {"zh_SG", "ANSI_936"},       {"en_US.UTF-8", "ANSI_1252"}, {"de_DE", "ANSI_1252"}};
    for (const Case& c : cases) {
        qputenv("LC_ALL", c.locale);
        EXPECT_EQ(Database().dwgCodePage(), c.codePage) << c.locale;
        Database read(false);
        ASSERT_EQ(readDxf(read, "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"), ErrorStatus::eOk);
        EXPECT_EQ(read.dwgCodePage(), c.codePage) << "a file without $DWGCODEPAGE, " << c.locale;
    }
    if (saved.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved);
    EXPECT_EQ(codePageOfName("ansi_936"), 936);
    EXPECT_EQ(codePageOfName("UTF8"), 0);
}

TEST(DrawingText, HostTextsGoInAsTheCodePageHoldsThem)
{
    struct Case { const char* codePage; const char16_t* text; std::string bytes; };
    const Case cases[] = {
        {"ANSI_950", u"管線閥門", "\xBA\xDE\xBD\x75\xBB\xD6\xAA\xF9"},
        {"ANSI_950", u"閥 é", "\xBB\xD6 \\U+00E9"},               // Big5 has no é
        {"ANSI_936", u"管线阀门", "\xB9\xDC\xCF\xDF\xB7\xA7\xC3\xC5"},
        {"ANSI_1252", u"café 中", "caf\xE9 \\U+4E2D"},
        {"ANSI_1252", u"x😀", "x\\U+D83D\\U+DE00"},                // beyond U+FFFF: its two halves
        {"ANSI_1250", u"Łódź", "\\U+0141\\U+00F3d\\U+017A"},     // a code page the host does not carry
        {"R2018", u"管線 café", "\xE7\xAE\xA1\xE7\xB7\x9A caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        const auto db = drawingOf(c.codePage);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(drawingText(db.get(), text), c.bytes) << c.codePage;
        EXPECT_EQ(hostText(db.get(), c.bytes), text) << c.codePage << " back";
    }
}

TEST(DrawingText, DrawingTextsComeOutDecodedWithTheirEscapes)
{
    struct Case { const char* codePage; std::string bytes; const char16_t* shown; };
    const Case cases[] = {
        {"ANSI_950", "\xA4\xA4\\U+6587 \\M+2A4E5 \\M+5D6D0", u"中文 文 中"},
        {"ANSI_950", "\xA5\x5CU+4E2D", u"功U+4E2D"},  // a second byte that is a backslash starts no escape
        {"ANSI_950", "\\u+4e2d \\U+12 \\M+9ABCD", u"中 \\U+12 \\M+9ABCD"},
        {"ANSI_936", "\xD6\xD0\xCE\xC4", u"中文"},
        {"ANSI_950", "\xFF\xA4\xA4", u"?中"},          // bytes that are no character
        {"R2018", "\xE4\xB8\xAD\\U+6587", u"中文"},
    };
    for (const Case& c : cases) {
        const auto db = drawingOf(c.codePage);
        EXPECT_EQ(hostText(db.get(), c.bytes), QString::fromUtf16(c.shown)) << c.codePage;
    }
    // A Big5 text measures as wide characters, whatever UTF-8 would make of its bytes.
    const auto big5 = drawingOf("ANSI_950");
    EXPECT_DOUBLE_EQ(textWidthInHeights(big5.get(), "\xBA\xDE\xBD\x75\xBB\xD6\xAA\xF9"), 4.0);
    EXPECT_DOUBLE_EQ(textWidthInHeights(big5.get(), "ab\\U+4E2D"), 2.2);
}

TEST(DrawingText, LongMtextIsCutBetweenCharacters)
{
    // 719 bytes of Big5 after one ASCII letter, so that a cut at every 250 bytes would split a pair;
    // escapes near the cuts stay whole too.
    std::string contents = "x";
    for (int i = 0; i < 359; ++i)
        contents += i % 40 == 39 ? "\\U+4E2D" : "\xBB\xD6";
    const auto big5 = drawingOf("ANSI_950");
    for (const std::string& codePage : {std::string("ANSI_950"), std::string("R2018")}) {
        const auto db = drawingOf(codePage);
        const std::string text = codePage == "R2018" ? hostText(big5.get(), contents).toStdString() : contents;
        auto* mt = new MText;
        ObjectPtr<BlockTableRecord> ms(db->modelSpaceId(), OpenMode::ForWrite);
        ms->appendAcDbEntity(mt);
        mt->setContentsBytes(text);
        mt->close();
        ms.close();
        const DxfGroups groups = entityToDxf(*ObjectPtr<MText>(mt->objectId(), OpenMode::ForRead));
        std::string joined;
        int pieces = 0;
        for (const DxfGroup& g : groups)
            if (g.code == 3 || g.code == 1) {
                ++pieces;
                EXPECT_LE(g.value.size(), 250u) << codePage;
                EXPECT_EQ(hostText(db.get(), g.value).count(u'?'), 0) << codePage << ": cut inside a character";
                EXPECT_EQ(hostText(db.get(), g.value).count(u'\\'), 0) << codePage << ": cut inside an escape";
                joined += g.value;
            }
        EXPECT_GE(pieces, 3) << codePage;
        EXPECT_EQ(joined, text) << codePage;
    }
}

// A drawing's texts, ^-pairs too, are read in the code page its $DWGCODEPAGE names, whatever the
// system's: a Big5 second byte that is a caret (英 回) is no ^-pair on a Western system, nor a
// GBK one (區 過) on a Big5 system, and a Western caret is one on a Chinese system.
TEST(DrawingText, TheDrawingsCodePageReadsItsTextsWhateverTheSystems)
{
    const QByteArray saved = qgetenv("LC_ALL");
    struct Case { const char* locale; const char* codePage; std::string bytes; const char16_t* shown; };
    const Case cases[] = {
        {"C", "ANSI_950", "\xAD\x5E" "A \xA6\x5E" "B", u"英A 回B"},
        {"de_DE", "ANSI_950", "\xAD\x5E" "A \xA6\x5E" "B", u"英A 回B"},
        {"zh_TW.UTF-8", "ANSI_936", "\x85\x5E" "A \xDF\x5E" "B", u"區A 過B"},
        {"zh_CN.UTF-8", "ANSI_1252", "\xAD^A \xE9", u"\u00AD\u0001 é"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        qputenv("LC_ALL", c.locale);
        Database db(false);
        ASSERT_EQ(readDxf(db, std::string("0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\n") + c.codePage +
                                  "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\n" +
                                  c.bytes + "\n0\nENDSEC\n0\nEOF\n"),
                  ErrorStatus::eOk);
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        ASSERT_EQ(ms->entityIds().size(), 1u);
        ObjectPtr<Text> text(ms->entityIds()[0], OpenMode::ForRead);
        EXPECT_EQ(hostText(&db, text->textStringBytes()), QString::fromUtf16(c.shown));
    }
    if (saved.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved);
}

// A multiline text's lines are its paragraphs without their format codes, wherever among the
// bytes a code, a brace or a line end stands.
TEST(DrawingText, MtextLinesEndWhereverTheirCodesStand)
{
    for (size_t k = 0; k < 18; ++k) {
        SCOPED_TRACE(k);
        MText t;
        // (A byte of the upper half takes the two after it along in any code page.)
        const std::string a(k, 'a'), c(k, 'c'), upper = std::string("\xE9") + "cc";
        ASSERT_EQ(
            t.setContentsBytes(a + "\\P" + std::string(20, 'b') + "{x}" + c + "\\\\" + c + "\n" + upper + c + "}d"),
            ErrorStatus::eOk);
        const std::vector<std::string> expected{a, std::string(20, 'b') + "x" + c + "\\" + c, upper + c + "d"};
        EXPECT_EQ(t.plainLines(), expected);
    }
}
