// The DXF reader and writer on their own: text forms, round trips, old and foreign forms.
#include "cad/drawingfile.h"
#include "cad/dxf.h"
#include "cad/database/dxfformat.h"
#include "cad/files/dxfvalue.h"
#include "cad/entitylist.h"
#include "drawingfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <charconv>

#include <sstream>

using namespace cad;
using namespace drawingtest;
using ES = ErrorStatus;


// Each case is checked both ways: the drawing's bytes must encode to the written form, and the
// written form must decode to the same bytes. A case fails whichever direction drifts. The code
// page goes as a number here, not as a $DWGCODEPAGE name.
TEST(Dxf, TextForms)
{
    // A drawing's texts are its own bytes: only control characters and carets travel as ^-pairs.
    // A caret is a character: the second byte of a Big5 or GBK character may be 0x5E, and is
    // neither read nor written as one.
    struct Case { const char* name; int codePage; std::string bytes, written; };
    // written is the file form. A control byte goes as a caret and the character 0x40 above it, so
    // 0x0A goes as ^J, 0x00 as ^@ and 0x1F as ^_. A caret of the drawing goes as "^ ", so that a
    // "^L" among the bytes does not read back as a control character.
    const Case cases[] = {
        {"ascii", 1252, "Door 1", "Door 1"},
        {"UTF-8 as it is", 65001, "\xE4\xB8\xAD", "\xE4\xB8\xAD"},
        {"Big5 bytes as they are", 950, "\xA4\xA4\xA4\xE5", "\xA4\xA4\xA4\xE5"},
        {"Big5 bytes that look like UTF-8", 950, "\xBA\xDE\xBD\x75\xBB\xD6\xAA\xF9", "\xBA\xDE\xBD\x75\xBB\xD6\xAA\xF9"},
        {"an escape stays those characters", 950, "\\U+4E2D \\M+2A4A4", "\\U+4E2D \\M+2A4A4"},
        {"control characters", 1252, "a\nb\tc", "a^Jb^Ic"},
        {"the first and the last control character", 1252, std::string("\0a\x1F", 3), "^@a^_"},
        {"carets", 1252, "^L a^b^", "^ L a^ b^ "},
        {"a Western byte before a caret", 1252, "\xAD^A", "\xAD^ A"},
        {"Big5 \u56DE before a capital", 950, "\xA6\x5E" "A", "\xA6\x5E" "A"},
        {"Big5 \u82F1 before a blank", 950, "\xAD\x5E \xA6\x54", "\xAD\x5E \xA6\x54"},
        {"Big5 at a paragraph break", 950, "\xB0\x65\xA6\x5E\\P\xB2\xC4", "\xB0\x65\xA6\x5E\\P\xB2\xC4"},
        {"Big5 before a caret and a line end", 950, "\xAD\x5E^\n", "\xAD\x5E^ ^J"},
        {"GBK \u5340\u904E", 936, "\x85\x5E\xDF\x5E", "\x85\x5E\xDF\x5E"},
        {"GBK \u904E before a control character", 936, "\xDF\x5E\x01", "\xDF\x5E^A"},
    };
    // Both directions per case, the case named in any failure.
    for (const Case& c : cases) {
        EXPECT_EQ(encodeDxfText(c.bytes, c.codePage), c.written) << c.name;
        EXPECT_EQ(decodeDxfText(c.written, c.codePage), c.bytes) << c.name;
    }
    // Only the read side: "^ " is one caret, the form the carets case writes, so "a^ b" reads as
    // "a^b".
    EXPECT_EQ(decodeDxfText("a^ b", 1252), "a^b");
    // A lead byte before a control character is no character, and its pair would read as one: the
    // control character goes as it is; before a line end, which cannot, the byte goes as "?", and
    // what is written reads back as itself.
    EXPECT_EQ(encodeDxfText("\xA6\x01", 950), "\xA6\x01");
    // The written forms of these lone lead bytes are not fixed here. What must hold is that the
    // written form, read and written again, is the same text, so a file the writer makes does not
    // change each time it is saved.
    for (const char* lone : {"\xA6\n", "\xB5\xDE\xBD\r\rD"}) {
        const std::string written = encodeDxfText(lone, 950);
        EXPECT_EQ(encodeDxfText(decodeDxfText(written, 950), 950), written) << lone;
    }
    // The one fixed form: 0xA6 before a line end goes as "?", and the line end as ^J, so no lead
    // byte is left to pair with the caret.
    EXPECT_EQ(encodeDxfText("\xA6\n", 950), "?^J");
}

// isPlainNumText is the quick path, and the lambda own is the slow truth it is held to. A text is
// the writer's own when from_chars reads all of it and numTo, given that value, writes the same
// characters back.
TEST(Dxf, PlainNumberTextsAreTheWriterOwnOnlyWhenTheyAre)
{
    // The quick test of a number's text says yes only for the text numTo gives back, with the
    // value a reader takes; numTo's exponent form where it is the shorter, "-0.0", trailing and
    // leading zeros and long texts are not its own.
    const auto own = [](std::string_view v, double& x) {
        // numTo returns the end of what it wrote into t, so its text's length is that pointer less
        // t; kNumSize is the room it is given.
        char t[dxf::kNumSize];
        const auto r = std::from_chars(v.data(), v.data() + v.size(), x);
        // All three must hold: no error, nothing left unread ("1.5x" fails the second) and the
        // same characters. So "1.50" and "00.5" read as numbers and still are not own.
        return r.ec == std::errc() && r.ptr == v.data() + v.size() && std::string_view(t, size_t(dxf::numTo(t, x) - t)) == v;
    };
    struct Case { const char* text; bool quick; };
    // Each false case breaks one rule. "-0.0" and "+1.0" carry a sign, "0.00", "1.50" and "00.5"
    // carry extra zeros, and ".5" and "5" lack a part. "1e-05", "100000.0" and "0.0001" are values
    // numTo writes in exponent form, and the 15-digit text is too long. 9007199254740993.0 is 2^53
    // + 1, which no double holds, so numTo of the value read writes another text.
    const Case cases[] = {
        {"0.0", true},     {"-12.375", true},  {"40.0", true},     {"0.5", true},    {"0.001", true},
        {"10000.0", true}, {"0.3", true},      {"12345678901234.0", true},           {"-0.0", false},
        {"0.00", false},   {"1.50", false},    {"00.5", false},    {".5", false},    {"5", false},
        {"+1.0", false},   {"1e-05", false},   {"100000.0", false}, {"0.0001", false},
        {"123456789012345.0", false},          {"9007199254740993.0", false},
    };
    for (const Case& c : cases) {
        // Both start at -1. If the quick test said yes without setting its value, quick stays -1
        // against the read value and the compare fails.
        double quick = -1, slow = -1;
        EXPECT_EQ(dxf::isPlainNumText(c.text, quick), c.quick) << c.text;
        if (c.quick) {
            EXPECT_TRUE(own(c.text, slow)) << c.text;
            // memcmp compares the bits, not the values with ==, so 0.0 against -0.0 would fail
            // where == lets it pass.
            EXPECT_EQ(std::memcmp(&quick, &slow, sizeof quick), 0) << c.text;
        }
    }
    // Of numTo's texts of many values, each the quick test takes is taken with the same value.
    uint64_t state = 1;
    for (int k = 0; k < 200000; ++k) {
        // One step of a 64-bit multiply-and-add generator. Unsigned overflow wraps modulo 2^64,
        // which C++ defines.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double scales[] = {1, 8, 1000, 1e-3, 1e6, 1e-6, 1e12};
        // state >> 20 has 44 bits, so the cast to int64_t is never negative. "% 2000001 - 1000000"
        // gives a whole number in -1000000..1000000, and the bits from 8 up pick one of the seven
        // scales. For example, 1234 / 8 = 154.25, and -5 / 1e-6 = -5000000.
        double v = double(int64_t(state >> 20) % 2000001 - 1000000) / scales[(state >> 8) % 7];
        char t[dxf::kNumSize];
        const std::string_view text(t, size_t(dxf::numTo(t, v) - t));
        double quick = 0, slow = 0;
        // Only texts the quick test takes are checked: a no from it only sends a text to the slow
        // path. ASSERT stops at the first failure instead of printing one per value.
        if (dxf::isPlainNumText(text, quick)) {
            ASSERT_TRUE(own(text, slow)) << text;
            ASSERT_EQ(quick, slow) << text;
        }
    }
}

// The sample drawing goes out as DXF text and comes back in a second database. describe compares
// blocks and entities; the checks after it cover the tables and header values that describe leaves
// out.
TEST(Dxf, RoundTripKeepsEverything)
{
    Database db;
    buildSampleDrawing(db);
    // Set before writing, so that the cecolor check after reading has 0 to find.
    db.setCecolor(0);  // by block
    std::string text;
    ASSERT_EQ(writeDxf(db, text), ES::eOk);

    Database back(false);
    ASSERT_EQ(readDxf(back, text), ES::eOk);
    // Both sides use describe's rounded form, so numbers that change in their last bits through
    // the text form still match.
    EXPECT_EQ(describe(back), describe(db));

    // Handles, tables and header values come back too.
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
    const ObjectId first = ms->entityIds().front();
    // The handle of model space's first entity in the written drawing must name an object in the
    // read one: handles are kept, not made anew.
    EXPECT_FALSE(back.objectIdOfHandle(first.handle()).isNull());
    ObjectPtr<LayerTableRecord> hidden(back.layerId("Hidden"), OpenMode::ForRead);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->isOff());
    EXPECT_EQ(hidden->linetype(), "DASHED");
    ObjectPtr<LayerTableRecord> wall(back.layerId("Wall"), OpenMode::ForRead);
    EXPECT_TRUE(wall->isLocked());
    EXPECT_EQ(wall->colorIndex(), 1);
    ObjectPtr<LinetypeTableRecord> dashed(back.linetypeId("DASHED"), OpenMode::ForRead);
    EXPECT_EQ(dashed->dashes(), (std::vector<double>{0.5, -0.25}));
    EXPECT_TRUE(back.isApplicationRegistered("VANTREL"));
    // These are values the sample drawing sets itself, as this test sets only cecolor: the
    // insertion base, the current layer, a UCS whose x axis is (0, 1, 0), and the view window.
    EXPECT_EQ(back.insbase(), Point3d(1, 2, 0));
    EXPECT_EQ(back.clayer(), "Wall");
    EXPECT_EQ(back.cecolor(), 0);
    EXPECT_EQ(back.ucs().xAxis, Vector3d(0, 1, 0));
    ASSERT_TRUE(back.viewWindow());
    // A tolerance, as the window's corners go through a text form and back.
    EXPECT_TRUE(back.viewWindow()->minPoint.isEqualTo({-10, -30}, 1e-9));
    EXPECT_TRUE(back.viewWindow()->maxPoint.isEqualTo({110, 70}, 1e-9));
    ObjectPtr<BlockTableRecord> ps(back.paperSpaceId(), OpenMode::ForRead);
    EXPECT_EQ(ps->entityIds().size(), 1u);

    // A second round gives the same file but for the handles it makes up for BLOCK, ENDBLK and SEQEND.
    std::string again;
    ASSERT_EQ(writeDxf(back, again), ES::eOk);
    // Line counts rather than texts: each group is two lines, so the same count means the same
    // number of groups, whatever handles BLOCK, ENDBLK and SEQEND got the second time.
    EXPECT_EQ(std::count(again.begin(), again.end(), '\n'), std::count(text.begin(), text.end(), '\n'));
    // Every line of text stays within what other programs take as one group.
    std::istringstream lines(text);
    std::string l;
    size_t longest = 0;
    // getline drops the "\n", so l.size() is the line's length without its end.
    while (std::getline(lines, l))
        longest = std::max(longest, l.size());
    // 255 bytes is the test's bound for one line; the pieces of long multiline texts, at most 250
    // bytes each, stay under it.
    EXPECT_LE(longest, 255u);
}

TEST(Dxf, FileOfAnOlderReleaseWithCrLfAndOtherKinds)
{
    // An R12 file: no handles, no subclass markers, CR LF line ends, an attribute definition of
    // the old form, a reference with attributes, entity kinds the host keeps as they are.
    Database db(false);
    // The R12 file comes from the fixtures folder through dataPath.
    ASSERT_EQ(readDxfFile(db, dataPath("r12.dxf")), ES::eOk);
    // originalVersion keeps the $ACADVER of the file read, AC1009 for this one.
    EXPECT_EQ(db.originalVersion(), "AC1009");
    EXPECT_EQ(describe(db),
              "BLOCK VALVE base=(1.000000,1.000000,0.000000)\n"
              "  LINE layer=0 (0.000000,0.000000,0.000000) (2.000000,2.000000,0.000000)\n"
              "  ATTDEF layer=0 tag=TYPE prompt='Valve type' 'GATE' at=(1.000000,2.000000,0.000000) h=0.250000 rot=0.000000\n"
              "  POINT layer=0 at=(1.000000,1.000000,0.000000)\n"
              "ENTITIES\n"
              "  LINE layer=PIPE color=5 (0.000000,0.000000,0.000000) (10.000000,0.000000,0.000000)\n"
              "  INSERT layer=PIPE VALVE at=(5.000000,0.000000,0.000000) scale=1.000000,1.000000,1.000000 rot=90.000000\n"
              "    ATTRIB tag=TYPE 'BALL'\n"
              "  SOLID layer=0\n"
              "  CIRCLE layer=0 c=(3.000000,4.000000,0.000000) r=1.500000 n=(0.000000,0.000000,1.000000)\n");
    EXPECT_FALSE(db.layerId("PIPE").isNull());  // made for the entities that name it
    // A Standard text style must exist after reading.
    EXPECT_FALSE(db.textStyleId("Standard").isNull());

    // The solid keeps its corners, written back as they were, and its extents come from them.
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
    // at(2) is the SOLID, third in describe's ENTITIES list after the line and the reference.
    ObjectPtr<OtherEntity> solid(ms->entityIds().at(2), OpenMode::ForRead);
    ASSERT_TRUE(solid);
    // 12 groups: all that the reader kept for the solid.
    EXPECT_EQ(solid->groups().size(), 12u);
    Extents3d box;
    ASSERT_EQ(solid->getGeomExtents(box), ES::eOk);
    // The largest corner is (1, 1, 0). The extents come from the corner groups the kept entity
    // holds, since the host has no model of a solid.
    EXPECT_EQ(box.maxPoint, Point3d(1, 1, 0));
    const DxfGroups groups = entityToDxf(*solid);
    // The last group is the fourth corner's z, written back as "0.0".
    EXPECT_EQ(groups.back(), (DxfGroup{33, "0.0"}));
}

TEST(Dxf, LineFormsOfTheGroups)
{
    // One drawing in the line forms other programs write: whatever the line ends, the blanks
    // around a group code or the length of a value, it reads as the same entities.
    const std::string longText(100000, 'x');
    // text's last group is a code 1 with no value yet, and each use below appends one. The three
    // TEXTs get "", 100000 x's, and "a^Jb^ c", which reads as a, a line end, b, a caret and c.
    const std::string text = "0\nTEXT\n8\nNotes\n10\n0.0\n20\n0.0\n40\n1\n1\n";
    const std::string body = "0\nLINE\n8\nPipe\n10\n1.5\n20\n2\n30\n0.0\n11\n3\n21\n4\n31\n0.0\n" + text + "\n" +
                             text + longText + "\n" + text + "a^Jb^ c\n";
    const std::string lf = "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
    // Replaces every match in lf. The search resumes at at + to.size(), so a replacement holding
    // its own pattern is not replaced again: "\n" to "\r\n" puts the next search after the new
    // "\n".
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = lf;
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
        return s;
    };
    // The LF form is the measure: each accepted variant must describe as it does.
    Database expected(false);
    ASSERT_EQ(readDxf(expected, lf), ES::eOk);
    // The suffix describe gives each of the three TEXTs: at the origin, height 1, no rotation.
    const std::string at = " at=(0.000000,0.000000,0.000000) h=1.000000 rot=0.000000\n";
    // (EXPECT_TRUE: a failure would print the long line several times)
    EXPECT_TRUE(describe(expected) == "ENTITIES\n"
                                      "  LINE layer=Pipe (1.500000,2.000000,0.000000) (3.000000,4.000000,0.000000)\n"
                                      "  TEXT layer=Notes ''" + at + "  TEXT layer=Notes '" + longText + "'" + at +
                                      "  TEXT layer=Notes 'a\nb^c'" + at);

    struct Case { const char* name; std::string text; ES status; };
    // The cuts: size - 4 drops "EOF\n", leaving a code 0 with no value. size - 6 drops "0\nEOF\n",
    // so the text ends after ENDSEC. find + 1 ends just after the line's last value, and find + 3
    // ends after the "0" code line of the first TEXT. Each must be refused.
    const Case cases[] = {
        {"CR LF line ends", replaced("\n", "\r\n"), ES::eOk},
        {"blanks around the codes", replaced("\n0\n", "\n  0 \t\n"), ES::eOk},
        {"codes with a sign and text after the number", replaced("\n8\n", "\n+8xyz\n"), ES::eOk},
        {"a byte-order mark", "\xEF\xBB\xBF" + lf, ES::eOk},
        {"no line end at the end", lf.substr(0, lf.size() - 1), ES::eOk},
        {"a blank line at the end", lf + "\n", ES::eOk},
        {"the final value missing", lf.substr(0, lf.size() - 4), ES::eBadDwgHeader},
        // Cut after a whole value: what came before is not the whole drawing.
        {"the end of the file missing", lf.substr(0, lf.size() - 6), ES::eBadDwgHeader},
        {"cut after a whole value", lf.substr(0, lf.find("\n0\nTEXT\n") + 1), ES::eBadDwgHeader},
        {"cut after a code line", lf.substr(0, lf.find("\n0\nTEXT\n") + 3), ES::eBadDwgHeader},
        {"a blank code line", replaced("\n8\nPipe\n", "\n\nPipe\n"), ES::eBadDwgHeader},
        {"a code without digits", replaced("\n8\nPipe\n", "\n-\nPipe\n"), ES::eBadDwgHeader},
        {"codes in a field of eight blanks and more", replaced("\n8\n", "\n         8\n"), ES::eOk},
        {"a code line of zero bytes", replaced("\n8\nPipe\n", std::string("\n\0\0\nPipe\n", 9)), ES::eBadDwgHeader},
        // Numbers as a writer gives them, and values that are no number of their group's kind.
        {"blanks around a number", replaced("\n10\n1.5\n", "\n10\n 1.5 \n"), ES::eOk},
        {"a whole number as a real in an integer's group", replaced("\n8\nPipe\n", "\n62\n256.0\n8\nPipe\n"), ES::eOk},
        {"not a number", replaced("\n10\n1.5\n", "\n10\nNaN\n"), ES::eBadDwgHeader},
        {"an infinity", replaced("\n10\n1.5\n", "\n10\ninf\n"), ES::eBadDwgHeader},
        {"too large for a real", replaced("\n10\n1.5\n", "\n10\n1e309\n"), ES::eBadDwgHeader},
        {"too small for a real", replaced("\n10\n1.5\n", "\n10\n1e-400\n"), ES::eBadDwgHeader},
        {"a decimal comma", replaced("\n10\n1.5\n", "\n10\n1,5\n"), ES::eBadDwgHeader},
        {"a hexadecimal number", replaced("\n10\n1.5\n", "\n10\n0x10\n"), ES::eBadDwgHeader},
        {"an empty number", replaced("\n10\n1.5\n", "\n10\n\n"), ES::eBadDwgHeader},
        {"a 5,000-digit integer", replaced("\n8\nPipe\n", "\n62\n" + std::string(5000, '7') + "\n8\nPipe\n"),
         ES::eBadDwgHeader},
        {"a fraction in an integer's group", replaced("\n8\nPipe\n", "\n62\n1.5\n8\nPipe\n"), ES::eBadDwgHeader},
        {"a whole number beyond 64 bits in an integer's group", replaced("\n8\nPipe\n", "\n62\n1e19\n8\nPipe\n"),
         ES::eBadDwgHeader},
        {"a sign before a sign", replaced("\n10\n1.5\n", "\n10\n+-1.5\n"), ES::eBadDwgHeader},
        {"not a number before the first entity", replaced("ENTITIES\n0\nLINE\n", "ENTITIES\n66\nXYZ\n0\nLINE\n"),
         ES::eBadDwgHeader},
    };
    for (const Case& c : cases) {
        Database db(false);
        // A refused text is checked only for its status; an accepted one must also describe as the
        // LF form.
        ASSERT_EQ(readDxf(db, c.text), c.status) << c.name;
        if (c.status == ES::eOk)
            EXPECT_TRUE(describe(db) == describe(expected)) << c.name;
    }

    // A ^-pair is found wherever it lies in a value, the value read eight bytes at a time.
    for (size_t at = 0; at < 20; ++at) {
        // 22 bytes with ^J at each offset from 0 to 19. Read eight bytes at a time, the pair falls
        // at each place in a word and, at offsets 7 and 15, across two words: at 7 the caret is
        // the first word's last byte and J the second's first.
        const std::string value = std::string(at, 'v') + "^J" + std::string(20 - at, 'w');
        Database db(false);
        ASSERT_EQ(readDxf(db, "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n" + value + "\n0\nENDSEC\n0\nEOF\n"), ES::eOk);
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        ObjectPtr<Text> t(ms->entityIds().at(0), OpenMode::ForRead);
        // The pair reads as one line-end byte, so the value held is 21 bytes.
        EXPECT_EQ(t->textStringBytes(), std::string(at, 'v') + "\n" + std::string(20 - at, 'w')) << at;
    }
}

TEST(Dxf, NumbersWhateverTheLocale)
{
    // Qt takes the user's locale; where its decimal point is a comma, a reader that follows it
    // reads 1.5 as 1. A locale of that kind, made for the test:
    const QString dir = QString::fromStdString(workPath("locales"));
    // The locale's source and the compiled locale go into the run's scratch folder.
    QDir().mkpath(dir);
    QFile source(dir + "/comma.src");
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    // The locale copies POSIX for character types and sets the decimal point to "," and the
    // thousands separator to ".".
    source.write("LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                 "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n");
    source.close();
    // localedef compiles the source into dir/comma, and -c writes it despite warnings. Its status
    // is not checked: if it fails, setlocale below fails and the test is skipped.
    QProcess::execute("localedef", {"-c", "-i", source.fileName(), "-f", "ANSI_X3.4-1968", dir + "/comma"});
    // Copied into a string, since the name setlocale returns may be overwritten by its next call.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // LOCPATH makes the C library look for "comma" in dir; it is removed once the locale is
    // loaded.
    qputenv("LOCPATH", dir.toLocal8Bit());
    const bool made = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    qunsetenv("LOCPATH");
    if (!made)
        GTEST_SKIP() << "localedef could not make a locale";
    // strtod stops at the ".", which is no decimal point here, and gives 1: the comma locale is in
    // force.
    EXPECT_EQ(std::strtod("1.5", nullptr), 1);  // the locale bites

    Database db(false);
    // VANTREL is registered first, so the line's 1001 VANTREL data have a known application to go
    // under.
    db.registerApplication("VANTREL");
    // All of this is read under the comma locale, with reals in several forms: 1.5, -2.25, 1e3
    // (1000), 7.5 and the 1040 item 0.125.
    const ES read = readDxf(db, "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1.5\n20\n-2.25\n30\n0\n11\n1e3\n21\n"
                                "4\n31\n0\n1001\nVANTREL\n1040\n0.125\n0\nPOINT\n8\n0\n10\n7.5\n20\n-8.25\n30\n"
                                "0.5\n0\nENDSEC\n0\nEOF\n");
    // A kind kept as its groups reads its points when asked, still under the locale.
    Extents3d box;
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
    // Guarded: if reading failed, ms may be empty or hold fewer entities. No ASSERT may leave the
    // test yet, as that would skip restoring the locale.
    ObjectPtr<OtherEntity> point(ms && ms->entityIds().size() > 1 ? ms->entityIds()[1] : ObjectId(), OpenMode::ForRead);
    // The POINT is kept as its groups, and its extents are read from them here, still under the
    // comma locale.
    const ES measured = point ? point->getGeomExtents(box) : ES::eNullObjectId;
    // Restored before any ASSERT, since a failed ASSERT returns from the test and would leave the
    // comma locale for every later test.
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_EQ(read, ES::eOk);
    ASSERT_EQ(measured, ES::eOk);
    EXPECT_EQ(box.minPoint, Point3d(7.5, -8.25, 0.5));
    ObjectPtr<Line> line(ms->entityIds().at(0), OpenMode::ForRead);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->startPoint(), Point3d(1.5, -2.25, 0));
    EXPECT_EQ(line->endPoint(), Point3d(1000, 4, 0));
    // at(1) is the item after the 1001 name: the 1040 real.
    EXPECT_EQ(line->xData("VANTREL").at(1).real(), 0.125);
}

// The blocks of a file with its BLOCK_RECORD table: each block takes the handle of the last record
// of its name (of the same bytes), a record without a BLOCK line is an empty block (in the order
// of the names), the entities of a BLOCK line whose name another one has (in any case) go to the
// first one's block, and $MODEL_SPACE is model space (whose entities are those of ENTITIES).
TEST(Dxf, BlocksTakeTheirRecordsHandlesAndEntities)
{
    std::string text;
    // g appends one group, code line then value line, to text.
    const auto g = [&text](int code, const std::string& value) { text += std::to_string(code) + "\n" + value + "\n"; };
    const auto line = [&](const std::string& handle) {
        for (auto [code, value] : {std::pair{0, "LINE"}, {5, handle.c_str()}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}})
            g(code, value);
    };
    // Comma operators: the groups are appended left to right, as written.
    g(0, "SECTION"), g(2, "HEADER"), g(9, "$ACADVER"), g(1, "AC1015"), g(0, "ENDSEC");
    // The BLOCK_RECORD table's head has handle 1; the records' handles 100 to 104 are hex, as all
    // handles are.
    g(0, "SECTION"), g(2, "TABLES"), g(0, "TABLE"), g(2, "BLOCK_RECORD"), g(5, "1"), g(70, "6");
    // A is given twice, 100 then 102. Empty has a record but no BLOCK line below.
    for (auto [name, handle] : {std::pair{"A", "100"}, {"Zeta", "101"}, {"A", "102"}, {"B", "103"}, {"Empty", "104"}})
        g(0, "BLOCK_RECORD"), g(5, handle), g(2, name);
    g(0, "ENDTAB"), g(0, "ENDSEC");
    g(0, "SECTION"), g(2, "BLOCKS");
    // The BLOCK lines: "A", "b" and "a", whose names match the records' only in bytes or only in
    // case, and $MODEL_SPACE. Each BLOCK gets lines with the handles listed.
    const std::pair<const char*, std::vector<const char*>> blocks[] = {
        {"A", {"200"}}, {"b", {"201"}}, {"a", {"202", "203"}}, {"$MODEL_SPACE", {"204"}}};
    for (const auto& [name, lines] : blocks) {
        g(0, "BLOCK"), g(8, "0"), g(2, name), g(70, "0"), g(10, "0"), g(20, "0"), g(30, "0");
        for (const char* handle : lines)
            line(handle);
        g(0, "ENDBLK"), g(8, "0");
    }
    g(0, "ENDSEC"), g(0, "SECTION"), g(2, "ENTITIES"), g(0, "ENDSEC"), g(0, "EOF");

    Database db(false);
    ASSERT_EQ(readDxf(db, text), ES::eOk);
    // Handles print in upper-case hex without padding, as the file gave them.
    const auto hex = [](uint64_t h) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
        return std::string(buf);
    };
    std::vector<std::string> found;
    ObjectPtr<BlockTable> table(db.blockTableId(), OpenMode::ForRead);
    for (const ObjectId id : table->recordIds()) {
        ObjectPtr<BlockTableRecord> btr(id, OpenMode::ForRead);
        std::string entities;
        for (const ObjectId e : btr->entityIds())
            entities += " " + hex(e.handle());
        // A record whose handle is one of 0x100 to 0x104 shows it; any other shows as "new", made
        // by the reader.
        found.push_back(btr->getName() + (id.handle() >= 0x100 && id.handle() <= 0x104 ? " " + hex(id.handle()) : " new") +
                        ":" + entities);
    }
    const std::vector<std::string> expected = {"A 102: 200 202 203", "b new: 201", "*Model_Space new:",
                                               "Empty 104:", "Zeta 101:", "*Paper_Space new:"};
    EXPECT_EQ(found, expected);
}

TEST(Dxf, BadFilesLeaveTheDatabaseAlone)
{
    Database db;
    {
        // One line in model space, in its own scope so that ms is released before the reads below.
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        auto* l = new Line;
        ms->appendAcDbEntity(l);
        l->close();
    }
    // The first texts fail at once: empty, no groups, a cut head, a bad code. The rest fail only
    // after earlier groups were read, so the reader must not keep what it read before the failure.
    const std::string bad[] = {"", "hello world\n", "  0\nSECTION\n  2\n", "abc\nSECTION\n",
                               // found wrong only after the entities before it were read
                               "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nA\n  0\nLINE\n  8\n",
                               // cut after a whole value: in the tables, in the entities, after a section
                               "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nA\n",
                               "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nA\n  0\nLINE\n  8\nB\n",
                               "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nA\n  0\nENDSEC\n"};
    for (const std::string& text : bad)
        EXPECT_EQ(readDxf(db, text), ES::eBadDwgHeader) << text;
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
    // Still only the one line: nothing from a failed read stays.
    EXPECT_EQ(ms->entityIds().size(), 1u);
    // An empty database stays empty.
    for (const std::string& text : bad) {
        Database empty(false);
        EXPECT_EQ(readDxf(empty, text), ES::eBadDwgHeader) << text;
        // No block table and no layer table: a failed read leaves none of them behind.
        EXPECT_TRUE(empty.blockTableId().isNull() && empty.layerTableId().isNull()) << text;
    }
    Database other(false);
    // A missing file has its own status, not that of a bad one.
    EXPECT_EQ(readDxfFile(other, workPath("missing.dxf")), ES::eFileNotFound);
}

TEST(Dxf, ReadIntoAnEmptyDatabaseAsIntoAnyOther)
{
    // Whatever the order of the sections and the handles, a drawing read into an empty database
    // comes out as read into one that held a drawing: the same objects under the same handles.
    const std::string sampleText = [] {
        Database db;
        buildSampleDrawing(db);
        std::string text;
        writeDxf(db, text);
        return text;
    }();
    const auto section = [](const char* name, const std::string& body) {
        // A section in the padded code form the writer uses, "  0" and "  2".
        return std::string("  0\nSECTION\n  2\n") + name + "\n" + body + "  0\nENDSEC\n";
    };
    // A layer table with handle 2 and one layer, Pipe, with handle 31 and colour 5.
    const std::string layerTable = section("TABLES", "  0\nTABLE\n  2\nLAYER\n  5\n2\n"
                                                     "  0\nLAYER\n  5\n31\n  2\nPipe\n 62\n5\n  0\nENDTAB\n");
    // Block B and its line carry no handles; its base is (1, 2, 0).
    const std::string blockB = section("BLOCKS", "  0\nBLOCK\n  2\nB\n 10\n1\n 20\n2\n 30\n0\n"
                                                 "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDBLK\n");
    // Block C has no base groups; its one line holds handle 50.
    const std::string blockC = section("BLOCKS", "  0\nBLOCK\n  2\nC\n  0\nLINE\n  5\n50\n  0\nENDBLK\n");
    const auto line = [](const char* handle, const char* layer) {
        // An empty handle string gives no 5 group.
        return std::string("  0\nLINE\n") + (*handle ? std::string("  5\n") + handle + "\n" : "") + "  8\n" +
               layer + "\n 10\n0\n 20\n0\n 11\n3\n 21\n4\n";
    };
    struct Case { const char* name; std::string text; };
    // Each case is read into an empty database and into one holding the sample drawing, and both
    // must write the same file.
    const Case cases[] = {
        {"a whole drawing", sampleText},
        {"a line with a handle that a table made for it would take", section("ENTITIES", line("3", "Pipe"))},
        {"a layer made for a line below a later line's handle",
         layerTable + section("ENTITIES", line("40", "New") + line("41", "Pipe"))},
        {"a line without a handle before lines with handles",
         layerTable + section("ENTITIES", line("", "Pipe") + line("50", "Pipe") + line("33", "Pipe"))},
        {"no handles at all", section("ENTITIES", line("", "Pipe") + line("", "0"))},
        {"a block without a handle before lines with handles above the tables'",
         layerTable + section("BLOCKS", "  0\nBLOCK\n  2\nLoose\n  0\nLINE\n  8\nPipe\n  0\nENDBLK\n") +
             section("ENTITIES", line("90", "Pipe") + line("91", "Pipe"))},
        {"the tables after the entities", blockC + section("ENTITIES", line("", "Pipe")) + layerTable},
        {"the blocks after the entities", section("ENTITIES", "  0\nINSERT\n  2\nB\n 10\n5\n 20\n5\n") + blockB},
        {"a second entities section", layerTable + section("ENTITIES", line("32", "Pipe")) +
                                          section("ENTITIES", line("60", "Other"))},
        {"a whole drawing whose next handle lies above its objects' (the last ones erased)",
         [&sampleText] {
             std::string raised = sampleText;
             // 14 is the length of "$HANDSEED\n  5\n", so at is the start of the value. The value
             // is replaced up to its line end with 2000, a handle above all of the drawing's
             // objects.
             const size_t at = raised.find("$HANDSEED\n  5\n") + 14;
             return raised.replace(at, raised.find('\n', at) - at, "2000");
         }()},
        {"objects after the entities holding the highest handle, and no next handle given",
         layerTable + section("ENTITIES", line("32", "Pipe")) +
             section("OBJECTS", "  0\nDICTIONARY\n  5\n9F\n330\n0\n100\nAcDbDictionary\n")},
    };
    for (const Case& c : cases) {
        // full holds the sample drawing before the case is read into it; empty holds nothing.
        Database empty(false), full;
        buildSampleDrawing(full);
        ASSERT_EQ(readDxf(empty, c.text + "  0\nEOF\n"), ES::eOk) << c.name;
        ASSERT_EQ(readDxf(full, c.text + "  0\nEOF\n"), ES::eOk) << c.name;
        std::string once, twice;
        ASSERT_EQ(writeDxf(empty, once), ES::eOk);
        ASSERT_EQ(writeDxf(full, twice), ES::eOk);
        EXPECT_TRUE(once == twice) << c.name;  // (not printed: long)
        EXPECT_EQ(describe(empty), describe(full)) << c.name;
        // The same next handle, so a new object gets the same handle in both.
        EXPECT_EQ(empty.handseed(), full.handseed()) << c.name;
        // A new object takes a handle above every one the file's objects hold, at or above the
        // next one it gives.
        std::istringstream in(c.text);
        std::string before;
        // Reads the text two lines at a time, code then value. before holds the last group's
        // value, so a 5 group right after the value $HANDSEED is the header's next handle. Only
        // the padded "  5" matches, the form every case's text uses.
        for (std::string code, value; std::getline(in, code) && std::getline(in, value); before = value)
            if (code == "  5" && before == "$HANDSEED")
                EXPECT_GE(empty.handseed(), std::stoull(value, nullptr, 16)) << c.name;
            else if (code == "  5")
                EXPECT_GT(empty.handseed(), std::stoull(value, nullptr, 16)) << c.name << " " << value;
    }
}

// The reader takes a lightweight polyline's vertices as it reads them: they come out as its
// groups give them to the entity, in the forms other writers give them.
TEST(Dxf, PolylineVerticesReadAsTheirGroupsGiveThem)
{
    using G = DxfGroups;
    // 90 gives the count of vertices, 3; one case gives more than it says.
    const G head = {{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPolyline"}, {90, "3"}};
    // Three vertices: the 42 bulge of 0.5 follows the second's 20, so it belongs to the second.
    const G three = {{10, "1.5"}, {20, "2"}, {10, "3"}, {20, "-4"}, {42, "0.5"}, {10, "5"}, {20, "6"}};
    // a is taken by value, so cat returns a new list and leaves both inputs alone.
    const auto cat = [](G a, const G& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case { const char* name; G groups; size_t vertices; };
    // vertices is the count the read polyline must have, whatever 90 says: the six-vertex case
    // still has 90 at 3.
    const Case cases[] = {
        {"plain", three, 3},
        {"bulges and widths, some below 0", {{10, "0"}, {20, "0"}, {40, "-1"}, {41, "2"}, {42, "-0.25"},
                                            {10, "1"}, {20, "1"}, {40, "0.5"}, {41, "-0.5"}}, 2},
        {"groups of a vertex before the first", cat({{20, "9"}, {40, "1"}, {42, "1"}}, three), 3},
        {"vertex ids and a missing y", {{10, "1"}, {91, "7"}, {20, "2"}, {10, "3"}, {91, "8"}, {10, "4"}, {20, "5"}}, 3},
        {"a constant width after the vertices", cat(three, {{43, "0.75"}, {210, "0"}, {220, "0"}, {230, "-1"}}), 3},
        {"more vertices than the count says", cat(three, three), 6},
        {"extended data after the vertices", cat(three, {{1001, "ACAD"}, {1010, "7"}, {1020, "8"}, {1040, "9"}}), 3},
        {"an embedded object's points", cat(three, {{101, "Embedded Object"}, {10, "7"}, {20, "8"}}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same groups go to the reader inside a file, and straight to applyDxfGroups on a new
        // Polyline; the two must agree.
        const G groups = cat(head, c.groups);
        // The APPID table registers ACAD, so the extended data case names a known application.
        std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n0\nAPPID\n2\nACAD\n70\n0\n0\nENDTAB\n"
                           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n";
        for (const DxfGroup& g : groups)
            text += std::to_string(g.code) + "\n" + g.value + "\n";
        text += "0\nENDSEC\n0\nEOF\n";
        Database db(false);
        ASSERT_EQ(readDxf(db, text), ES::eOk);
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        ASSERT_EQ(ms->entityIds().size(), 1u);
        ObjectPtr<Polyline> read(ms->entityIds()[0], OpenMode::ForRead);
        ASSERT_TRUE(read);
        Polyline given;
        // given is the measure: the groups applied in one go, with the database for names.
        ASSERT_EQ(applyDxfGroups(given, groups, &db), ES::eOk);
        EXPECT_EQ(read->numVerts(), c.vertices);
        EXPECT_EQ(read->vertices(), given.vertices());
        EXPECT_EQ(read->constantWidth(), given.constantWidth());
        EXPECT_EQ(read->normal(), given.normal());
    }
}

// The reader takes the groups of an entity the host keeps as groups as it reads them: the entity
// comes out as newOtherEntity makes it of all its groups, names and colour as applying them gives,
// and so again once written, as DXF and as the .dwg's groups (its own 62, 8 and 6 stay its own).
TEST(Dxf, OtherEntitiesReadAsTheirGroupsGiveThem)
{
    using G = DxfGroups;
    const auto cat = [](G a, const G& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Handle 2A, the common marker, and layer Walls.
    const G head = {{5, "2A"}, {100, "AcDbEntity"}, {8, "Walls"}};
    // A solid hatch with one boundary of two points: a kind the host keeps as groups.
    const G hatch = {{100, "AcDbHatch"}, {10, "0"}, {20, "0"}, {30, "0"}, {2, "SOLID"}, {91, "1"}, {10, "1.5"},
                     {20, "-2"}, {10, "3"}, {20, "4"}};
    struct Case { const char* type; G groups; };
    // The fourth case puts 62, 8 and 6 after the hatch's own groups. The fifth gives 62 and 6
    // twice: by layer under the common marker, then the hatch's own values after.
    const Case cases[] = {
        {"HATCH", cat(head, hatch)},
        {"HATCH", cat(cat(head, hatch), {{1001, "ACAD"}, {1000, "x"}, {1070, "3"}})},
        {"HATCH", cat(cat(head, hatch), {{101, "Embedded Object"}, {10, "7"}, {20, "8"}})},
        {"HATCH", cat(cat({{5, "2B"}, {102, "{ACAD_REACTORS"}, {330, "1F"}, {102, "}"}}, {{100, "AcDbEntity"}}),
                      cat(hatch, {{102, "{ACAD_XDICTIONARY"}, {360, "20"}, {102, "}"}, {62, "3"}, {8, "Late"}, {6, "DASHED"}}))},
        // (Its colour and linetype by layer, its own groups of their codes saying otherwise.)
        {"HATCH", cat(cat(head, {{62, "256"}, {6, "ByLayer"}}), cat(hatch, {{62, "3"}, {6, "DASHED"}}))},
        {"SOLID", cat(cat(head, {{100, "AcDbEntity"}}), {{100, "AcDbTrace"}, {10, "1"}, {20, "2"}, {1, "t^Jx"}})},
        {"POINT", {{8, "R12"}, {62, "5"}, {10, "1"}, {20, "2"}, {30, "3"}}},  // no markers
        {"POINT", cat(head, {{10, "1"}, {20, "2"}})},                          // only the common marker
    };
    for (const Case& c : cases) {
        std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n0\nAPPID\n2\nACAD\n70\n0\n0\nENDTAB\n"
                           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n" + std::string(c.type) + "\n";
        for (const DxfGroup& g : c.groups)
            text += std::to_string(g.code) + "\n" + g.value + "\n";
        text += "0\nENDSEC\n0\nEOF\n";
        SCOPED_TRACE(text);
        Database db(false);
        ASSERT_EQ(readDxf(db, text), ES::eOk);
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        ASSERT_EQ(ms->entityIds().size(), 1u);
        ObjectPtr<Entity> read(ms->entityIds()[0], OpenMode::ForRead);
        // A kept kind comes back as an OtherEntity; for any other kind the cast gives null.
        const auto* other = dynamic_cast<const OtherEntity*>(read.get());
        ASSERT_TRUE(other);
        // The reader turns ^J into a line end, so the groups the measure is made of must hold that
        // byte, not the pair.
        G decoded = c.groups;
        for (DxfGroup& g : decoded)
            if (g.value == "t^Jx")
                g.value = "t\nx";
        // newOtherEntity of all the groups, then applyDxfGroups, give the measure: the groups
        // kept, and layer, colour and linetype as applying them gives.
        const std::unique_ptr<Entity> given = newOtherEntity(c.type, decoded);
        ASSERT_EQ(applyDxfGroups(*given, decoded, &db), ES::eOk);
        EXPECT_EQ(other->groups(), static_cast<const OtherEntity&>(*given).groups());
        EXPECT_EQ(read->layer(), given->layer());
        EXPECT_EQ(read->colorIndex(), given->colorIndex());
        EXPECT_EQ(read->linetype(), given->linetype());
        EXPECT_EQ(read->xData().size(), given->xData().size());
        std::string dxf, binary;
        ASSERT_EQ(writeDxf(db, dxf), ES::eOk);
        ASSERT_EQ(writeDxfBinary(db, binary), ES::eOk);
        // Both the text form and the .dwg groups form (Records) are read back through
        // readDxfGroups, and each must give the same groups and properties.
        for (const auto& [form, written] : {std::pair{GroupForm::Text, &dxf}, std::pair{GroupForm::Records, &binary}}) {
            Database back(false);
            ASSERT_EQ(readDxfGroups(back, *written, form), ES::eOk);
            ObjectPtr<BlockTableRecord> backMs(back.modelSpaceId(), OpenMode::ForRead);
            ASSERT_EQ(backMs->entityIds().size(), 1u);
            ObjectPtr<Entity> again(backMs->entityIds()[0], OpenMode::ForRead);
            const auto* otherAgain = dynamic_cast<const OtherEntity*>(again.get());
            ASSERT_TRUE(otherAgain);
            EXPECT_EQ(otherAgain->groups(), other->groups());
            EXPECT_EQ(again->colorIndex(), read->colorIndex());
            EXPECT_EQ(again->layer(), read->layer());
            EXPECT_EQ(again->linetype(), read->linetype());
        }
    }
}

TEST(Dxf, EntityGroupsForLispLists)
{
    Database db;
    // 1252 has no place for the character of the text's bytes below, so group 1 carries it as an
    // escape.
    db.setDwgCodePage("ANSI_1252");
    db.registerApplication("VANTREL");
    // The text is at (1, 2) with height 2.5; its rotation of kPi / 2 is in radians.
    auto* t = new Text({1, 2}, "\xE4\xB8\xAD", 2.5, kPi / 2);
    t->setXData({{1001, "VANTREL"}, {1000, "x"}});
    ObjectId id;
    {
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        // appendAcDbEntity fills id with the new entity's id.
        ms->appendAcDbEntity(id, t);
        t->close();
    }
    ObjectPtr<Text> text(id, OpenMode::ForWrite);
    // The list starts with 0 TEXT, then 5 with the handle.
    DxfGroups g = entityToDxf(*text);
    ASSERT_GE(g.size(), 3u);
    EXPECT_EQ(g[0], (DxfGroup{0, "TEXT"}));
    EXPECT_EQ(g[1].code, 5);
    auto value = [&](int code) {
        for (const DxfGroup& x : g)
            if (x.code == code)
                return x.value;
        return std::string("-");
    };
    EXPECT_EQ(value(1), "\\U+4E2D");  // the text's bytes in the drawing, not the file form
    // The rotation goes out in degrees: kPi / 2 is "90.0".
    EXPECT_EQ(value(50), "90.0");
    // Changing the list and applying it changes the entity; the extended data stays.
    for (DxfGroup& x : g) {
        if (x.code == 1)
            x.value = "new";
        if (x.code == 8)
            x.value = "NOLAYER";
    }
    // A missing layer gives eKeyNotFound.
    EXPECT_EQ(applyDxfGroups(*text, g), ES::eKeyNotFound);  // a layer the drawing lacks
    for (DxfGroup& x : g)
        if (x.code == 8)
            x.value = "0";
    ASSERT_EQ(applyDxfGroups(*text, g), ES::eOk);
    EXPECT_EQ(text->textString(), "new");
    // The rotation is read back from 90.0 degrees, so it only needs to be near kPi / 2.
    EXPECT_NEAR(text->rotation(), kPi / 2, 1e-12);
    // Two items remain: the 1001 name and the 1000 "x".
    EXPECT_EQ(text->xData("VANTREL").size(), 2u);
    // SOLID is a kind the host keeps as groups, so no modelled entity is made for it.
    EXPECT_EQ(newEntityOfType("SOLID"), nullptr);
}

TEST(Dxf, ExtendedDataReadAsSettingThemWouldKeepThem)
{
    // Each entity's extended data read from a file are what setting the same items gives: a part
    // given twice replaces the first in its place, a name without items keeps nothing.
    struct Case { const char* name; std::string groups; XData kept; };
    // Twenty applications, the fourth given again at the end: it keeps its place.
    std::string many;
    // manyKept is what the twenty applications and the repeat must leave.
    XData manyKept;
    for (int k = 0; k < 20; ++k) {
        const std::string app = "APP" + std::to_string(k);
        many += "1001\n" + app + "\n1000\n" + std::to_string(k) + "\n";
        // Each application adds two items, name and string, so application k's items sit at 2k and
        // 2k + 1. The fourth (k = 3) keeps "again", the value given last.
        manyKept.insert(manyKept.end(), {{1001, app}, {1000, k == 3 ? std::string("again") : std::to_string(k)}});
    }
    many += "1001\napp3\n1000\nagain\n";
    // Index 6 is the fourth application's name. The name given last, "app3", replaces "APP3" in
    // its place, so application names match in any case.
    manyKept[6] = {1001, "app3"};
    // In "every kind of item", 1020 and 1030 join 1010 into one point, and 1011 with 1021 gives
    // (4, 5, 0), as no 1031 is given.
    const Case cases[] = {
        {"many applications, one given twice", many, manyKept},
        {"every kind of item",
         "1001\nVANTREL\n1000\nID\n1002\n{\n1040\n2.5\n1070\n7\n1071\n-70000\n1010\n1\n1020\n2\n1030\n3\n"
         "1011\n4\n1021\n5\n1005\n1F\n1002\n}\n",
         {{1001, "VANTREL"}, {1000, "ID"}, {1002, "{"}, {1040, 2.5}, {1070, int32_t(7)}, {1071, int32_t(-70000)},
          {1010, Point3d(1, 2, 3)}, {1011, Point3d(4, 5, 0)}, {1005, "1F"}, {1002, "}"}}},
        {"two applications", "1001\nVANTREL\n1000\na\n1001\nOTHER\n1070\n1\n",
         {{1001, "VANTREL"}, {1000, "a"}, {1001, "OTHER"}, {1070, int32_t(1)}}},
        {"a part given twice", "1001\nVANTREL\n1000\na\n1001\nOTHER\n1000\nb\n1001\nvantrel\n1000\nc\n",
         {{1001, "vantrel"}, {1000, "c"}, {1001, "OTHER"}, {1000, "b"}}},
        {"a name without items", "1001\nOTHER\n1001\nVANTREL\n1000\na\n", {{1001, "VANTREL"}, {1000, "a"}}},
        {"a ^-pair in an item", "1001\nVANTREL\n1000\na^Jb\n", {{1001, "VANTREL"}, {1000, "a\nb"}}},
    };
    for (const Case& c : cases) {
        Database db(false);
        ASSERT_EQ(readDxf(db, "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n" + c.groups +
                                  "0\nENDSEC\n0\nEOF\n"),
                  ES::eOk)
            << c.name;
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        ASSERT_EQ(ms->entityIds().size(), 1u) << c.name;
        ObjectPtr<Line> line(ms->entityIds()[0], OpenMode::ForRead);
        // xDataBytes gives the items with their strings as the drawing's bytes.
        EXPECT_EQ(line->xDataBytes(), c.kept) << c.name;
    }
}

namespace {

// The groups of a DXF text from its first entity to its end, numbers as their values.
std::vector<std::pair<int, std::string>> entityGroupsOf(const std::string& dxf)
{
    // The value of a number group is read and printed with %.17g, so "1", "1.0" and "1e0" give one
    // text. The file's forms and the writer's then compare as values.
    const auto number = [](int code, std::string v) {
        double x = 0;
        // Groups of no number kind, and values that do not read, stay as given.
        if (numberKindOf(code) != NumberKind::None && dxf::readNumberText(v, false, x)) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.17g", x);
            return std::string(buf);
        }
        return v;
    };
    std::vector<std::pair<int, std::string>> out;
    std::istringstream in(dxf);
    std::string code, value;
    // Groups are kept from the 2 ENTITIES group up to the first 0 ENDSEC after it.
    bool inside = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        // std::stoi skips the leading blanks of padded codes like "  5".
        const int c = std::stoi(code);
        if (c == 2 && value == "ENTITIES")
            inside = true;
        else if (inside && c == 0 && value == "ENDSEC")
            break;
        else if (inside)
            out.emplace_back(c, number(c, value));
    }
    return out;
}

}  // namespace

// Every entity of a file opens: as what the host models, or kept as its groups where the model has
// no place for it, and saved again as it came; or the file is refused with the line named. A
// drawing never comes out smaller than its file.
TEST(Dxf, EveryEntityOpensOrTheLineIsNamed)
{
    // An OTHER application and an empty block B, so the extended data and references below name
    // things that exist. Its lines count toward the line a refusal names.
    const std::string head = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n0\nAPPID\n2\nOTHER\n70\n0\n0\nENDTAB\n"
                             "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n"
                             "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // A VERTEX at (x, y, 0) with the flags given in 70.
    const auto vertex = [](int x, int y, int flags) {
        return "0\nVERTEX\n8\n0\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n30\n0\n70\n" +
               std::to_string(flags) + "\n";
    };
    // A 2 by 2 polygon mesh: four vertices, then SEQEND.
    const std::string mesh = "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n16\n71\n2\n72\n2\n" + vertex(0, 0, 64) +
                             vertex(5, 0, 64) + vertex(0, 7, 64) + vertex(5, 7, 64) + "0\nSEQEND\n8\n0\n";
    // A polyface mesh: three vertices, then one face record naming them 1, 2 and 3 in 71 to 73.
    const std::string face = "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n64\n71\n3\n72\n1\n" + vertex(0, 0, 192) +
                             vertex(5, 0, 192) + vertex(0, 7, 192) +
                             "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n0\nSEQEND\n8\n0\n";
    const auto circle = [](const char* radius) {
        return std::string("0\nCIRCLE\n5\n2A\n8\n0\n10\n1\n20\n2\n30\n0\n40\n") + radius + "\n";
    };
    struct Case {
        const char* name;
        std::string entities;
        const char* type;  // of the one entity read; null: the file is refused at the entities' line
        // line is counted from 1 in the entities text. The expected line is head's count of lines
        // plus this; in "a colour past 16 bits", 40000 is the sixth line of its entities text.
        long line = 0;
    };
    // The first ten cases must open. The rest hold a number too large, of the wrong sign or of no
    // kind for its group, and must be refused at the line named.
    const Case cases[] = {
        {"a polygon mesh", mesh, "POLYLINE"},
        {"a polyface mesh", face, "POLYLINE"},
        {"a circle of radius 0", circle("0"), "CIRCLE"},
        {"a circle of radius -0", circle("-0"), "CIRCLE"},
        {"a circle of radius -5", circle("-5"), "CIRCLE"},
        {"a reference whose colour follows its extended data",
         "0\nINSERT\n8\n0\n2\nB\n10\n1\n20\n2\n30\n0\n1001\nOTHER\n1000\nx\n62\n3\n", "INSERT"},
        {"a line whose handle follows its other groups", "0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n5\n2B\n", "LINE"},
        {"a line whose handle follows its extended data",
         "0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n1001\nOTHER\n1000\nx\n5\n2C\n", "LINE"},
        {"a text of height -5", "0\nTEXT\n8\n0\n10\n1\n20\n2\n30\n0\n40\n-5\n1\nx\n", "TEXT"},
        {"an array of 65535 columns and 65534 rows, spaced unequally",
         "0\nINSERT\n8\n0\n2\nB\n10\n1\n20\n2\n30\n0\n70\n65535\n71\n65534\n44\n10\n45\n50\n", "INSERT"},
        // Numbers that do not fit their group.
        {"a colour past 16 bits", "0\nLINE\n8\n0\n62\n40000\n", nullptr, 6},
        {"a negative colour of an entity", "0\nLINE\n8\n0\n62\n-5\n", nullptr, 6},
        {"an array of 65536 columns", "0\nINSERT\n8\n0\n2\nB\n70\n65536\n", nullptr, 8},
        {"a 16-bit flag of 2^31", "0\nLWPOLYLINE\n8\n0\n70\n2147483648\n", nullptr, 6},
        {"a 32-bit count of 2^32 + 1", "0\nLWPOLYLINE\n8\n0\n90\n4294967297\n", nullptr, 6},
        {"a 16-bit item of extended data of 2^63 - 1",
         "0\nLINE\n8\n0\n1001\nOTHER\n1070\n9223372036854775807\n", nullptr, 8},
        {"a 32-bit item of extended data of 2^31", "0\nLINE\n8\n0\n1001\nOTHER\n1071\n2147483648\n", nullptr, 8},
        {"an item of extended data of no kind", "0\nLINE\n8\n0\n1001\nOTHER\n1100\nx\n", nullptr, 8},
    };
    const auto check = [&](const Case& c) {
        SCOPED_TRACE(c.name);
        const std::string text = head + c.entities + "0\nENDSEC\n0\nEOF\n";
        Database db(false);
        if (!c.type) {
            EXPECT_EQ(readDxf(db, text), ES::eBadDwgHeader);
            // The message must name the line counted from the file's first line: head's lines plus
            // line.
            EXPECT_EQ(drawingFileProblem().toStdString(),
                      "the drawing is damaged (its line " + std::to_string(std::count(head.begin(), head.end(), '\n') + c.line) +
                          " is refused)");
            return;
        }
        ASSERT_EQ(readDxf(db, text), ES::eOk);
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        ASSERT_EQ(ms->entityIds().size(), 1u);
        ObjectPtr<Entity> e(ms->entityIds()[0], OpenMode::ForRead);
        EXPECT_EQ(std::string(e->dxfName()), c.type);
        // Only the array reference has more than one copy. 65535L keeps the product, 4294639490,
        // out of int, which it would overflow.
        if (const auto* r = dynamic_cast<const BlockReference*>(e.get()); r && r->copies() > 1) {
            EXPECT_EQ(r->columns(), 65535);
            EXPECT_EQ(r->rows(), 65534);
            EXPECT_EQ(r->copies(), 65535L * 65534);
            EXPECT_EQ(r->columnSpacing(), 10);
            EXPECT_EQ(r->rowSpacing(), 50);
        }
        // Saved, every group of the entity is there again; read again, the same.
        std::string saved;
        ASSERT_EQ(writeDxf(db, saved), ES::eOk);
        const auto given = entityGroupsOf(text), written = entityGroupsOf(saved);
        // Each group the file gave must appear among the written entity groups as often as in the
        // file; groups of codes 0 and 8 need appear only once.
        for (const auto& g : given)
            EXPECT_GE(std::count(written.begin(), written.end(), g), g.first == 0 || g.first == 8 ? 1 : std::count(given.begin(), given.end(), g))
                << g.first << " " << g.second << "\n" << saved;
        Database back(false);
        ASSERT_EQ(readDxf(back, saved), ES::eOk);
        std::string again;
        ASSERT_EQ(writeDxf(back, again), ES::eOk);
        // A second trip writes the same entity groups as the first.
        EXPECT_EQ(entityGroupsOf(again), written);
    };
    for (const Case& c : cases)
        check(c);
}

// What follows the end of a drawing (a ^Z of older writers, NULs of a padded copy) is not read.
TEST(Dxf, WhatFollowsTheEndIsNotRead)
{
    const std::string text = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n0\nENDSEC\n0\nEOF\n";
    // After EOF: a ^Z byte, 64 NULs, CR LF and then ^Z, and lines that are no groups.
    for (const std::string& after : {std::string("\x1A"), std::string(64, '\0'), std::string("\r\n\x1A"),
                                     std::string("garbage\nno group\n")}) {
        Database db(false);
        // after.size() names the case, as its bytes would not print.
        ASSERT_EQ(readDxf(db, text + after), ES::eOk) << after.size();
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        EXPECT_EQ(ms->entityIds().size(), 1u);
    }
}

// A drawing read, written, read again and written again gives the same file: what the writer
// writes reads back as the drawing it was written from, in the text form and in the .dwg groups.
TEST(Dxf, WrittenAgainAfterReadingItIsTheSameFile)
{
    // Every case's file names ANSI_950 in its header.
    const std::string head = "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_950\n0\nENDSEC\n";
    // A layer table with two records both named A, handles 20 and 21, colours 1 and 2. The "layer
    // records among the linetypes" case takes the two records alone.
    const std::string layers = "0\nTABLE\n2\nLAYER\n5\n2\n70\n2\n0\nLAYER\n5\n20\n2\nA\n70\n0\n62\n1\n6\nCONTINUOUS\n"
                               "0\nLAYER\n5\n21\n2\nA\n70\n0\n62\n2\n6\nCONTINUOUS\n";
    // Wraps entity groups in an ENTITIES section.
    const auto entities = [](const std::string& e) { return "0\nSECTION\n2\nENTITIES\n" + e + "0\nENDSEC\n"; };
    // holds: runs of lines that the first written drawing holds.
    struct Case {
        const char* name;
        std::string body;
        // Pieces of text the first written file must hold, each as one run of lines.
        std::vector<std::string> holds = {};
    };
    // A table's head with an extension dictionary, and the dictionary.
    const auto headOf = [](const char* table, const char* handle, const char* dictionary) {
        return std::string("0\nTABLE\n2\n") + table + "\n5\n" + handle + "\n102\n{ACAD_XDICTIONARY\n360\n" + dictionary +
               "\n102\n}\n330\n0\n100\nAcDbSymbolTable\n70\n0\n0\nENDTAB\n";
    };
    // A dictionary with its handle and owner, and no entries.
    const auto dictionaryOf = [](const char* handle, const char* owner) {
        return std::string("0\nDICTIONARY\n5\n") + handle + "\n330\n" + owner + "\n100\nAcDbDictionary\n";
    };
    // Each body is sections only: head goes before it and EOF after. The holds strings are in the
    // writer's form, with codes padded to three places and reals with a fraction, as " 10\n0.0\n".
    const Case cases[] = {
        {"a handle given twice, each holder with a group no field holds: each keeps its own",
         entities("0\nLINE\n5\n2A\n8\n0\n370\n30\n10\n0\n20\n0\n11\n1\n21\n1\n"
                  "0\nLINE\n5\n2A\n8\n0\n370\n50\n10\n5\n20\n5\n11\n6\n21\n6\n"),
         {"  5\n2A\n330\n30\n100\nAcDbEntity\n  8\n0\n370\n30\n100\nAcDbLine\n 10\n0.0\n",
          "\n370\n50\n100\nAcDbLine\n 10\n5.0\n"}},
        {"a style named among the groups of a kind the host keeps as groups",
         entities("0\nFOO\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbFoo\n7\nKai\n10\n1\n20\n2\n")},
        {"groups of such a kind ahead of its handle and layer",
         entities("0\nFOO\n10\n1e20\n20\n1e20\n5\n31\n100\nAcDbEntity\n8\n0\n100\nAcDbFoo\n10\n1\n20\n2\n")},
        {"a type of such a kind ending in a tab and a NUL",
         entities(std::string("0\nFOO\t\0\n5\n36\n8\n0\n100\nAcDbFoo\n10\n1\n20\n2\n", 39))},
        {"a reactor section of such a kind that is never closed",
         entities("0\nFOO\n5\n37\n102\n{ACAD_REACTORS\n330\nF\n100\nAcDbFoo\n10\n1\n20\n2\n")},
        {"a group no field holds after a polyline's vertices and its normal",
         entities("0\nLWPOLYLINE\n5\n38\n8\n0\n90\n2\n70\n0\n10\n0\n20\n0\n10\n1\n20\n1\n210\n0\n220\n0\n"
                  "230\n1\n2\nX\n")},
        {"a circle kept as its groups, which has the name of a kind the host models",
         entities("0\nCIRCLE\n5\n39\n8\n0\n10\n1\n20\n2\n30\n0\n40\n0\n")},
        {"a direction and a normal that are not of length 1",
         entities("0\nMTEXT\n5\n32\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2.5\n1\nx\n11\n1\n21\n1\n31\n0\n"
                  "0\nCIRCLE\n5\n33\n8\n0\n10\n1\n20\n2\n30\n0\n40\n3\n210\n0\n220\n1\n230\n1\n")},
        {"a Big5 lead byte without its second before a control character",
         entities("0\nTEXT\n5\n34\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n\xBB\x01x\n")},
        {"a dimension that names no block",
         entities("0\nDIMENSION\n5\n35\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n0\n20\n0\n30\n0\n70\n0\n"
                  "100\nAcDbAlignedDimension\n13\n0\n23\n0\n33\n0\n14\n40\n24\n20\n34\n0\n")},
        {"a number given with tabs after it, kept as the file gave it",
         "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nX\n2\nAcDbX\n3\nY\n90\n0\n280\n0\t\t\n281\n0\n0\nENDSEC\n"},
        {"layer records among the linetypes",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n5\n5\n70\n2\n" + layers.substr(layers.find("0\nLAYER\n5\n20")) +
             "0\nENDTAB\n0\nENDSEC\n"},
        {"a BLOCK line and its ENDBLK given one handle, and an entity given another's",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n31\n2\nV\n40\n2\n0\nENDBLK\n5\n31\n1000\nx\n0\nENDSEC\n" +
             entities("0\nLINE\n5\n31\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n")},
        {"a reference the host refuses, with groups ahead of its marker",
         entities("0\nINSERT\n5\n3A\n8\n0\n2\n\n370\n25\n100\n\n")},
        {"entities in slanted planes, whose plane coordinates go to the world and back",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n40\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n5\n41\n0\nENDSEC\n" +
             entities("0\nCIRCLE\n5\n42\n8\n0\n10\n1\n20\n2\n30\n0\n40\n3\n210\n0\n220\n7\n230\n1\n"
                      "0\nARC\n5\n43\n8\n0\n10\n1.1\n20\n2.3\n30\n0.7\n40\n3\n50\n10\n51\n80\n210\n0.3\n220\n7\n230\n1\n"
                      "0\nTEXT\n5\n44\n8\n0\n10\n1.1\n20\n2.3\n30\n0.7\n40\n1\n1\nx\n72\n1\n11\n3.3\n21\n0.1\n31\n0.7\n"
                      "210\n0.3\n220\n7\n230\n1\n"
                      "0\nINSERT\n5\n45\n8\n0\n2\nB\n10\n1.1\n20\n2.3\n30\n0.7\n210\n0.3\n220\n7\n230\n1\n"
                      "0\nDIMENSION\n5\n46\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1.1\n21\n2.3\n31\n0.7\n70\n1\n"
                      "210\n0.3\n220\n7\n230\n1\n13\n0\n23\n0\n33\n0\n14\n1\n24\n2\n34\n0\n"
                      "0\nMTEXT\n5\n47\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2.5\n1\nx\n11\n1\n21\n1\n31\n0\n"
                      "210\n0\n220\n1\n230\n1\n")},
        {"a dictionary entry naming a table by a handle given with more after it",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n3\nO\n"
         "350\n2D\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n5\n2D.500\n0\nENDSEC\n"},
        {"an entity of no type naming a linetype after a marker",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nI\n0\n\n6\nByLayer\n100\n\n6\n1\n0\nENDSEC\n"},
        {"a header variable given twice around the second of one the host writes once",
         "0\nSECTION\n2\nHEADER\n9\n$EXTMAX\n10\n0\n9\n$ODD\n1\na\n9\n$EXTMAX\n10\n0\n9\n$ODD\n1\nb\n0\nENDSEC\n"},
        {"an entity kept as its groups, with an embedded object and extended data of no application",
         entities("0\nT\n101\n\n1001\n\n")},
        {"a group no field holds after a colour written only when it is not the default",
         entities("0\nE\n7\n\n62\n256\n7\n8\n100\n\n")},
        {"a block's record given the handle of an entity read before it",
         entities("0\nORD\n5\n36\n") +
             "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_RECORD\n0\nBLOCK_RECORD\n5\n36\n330\n\n1\n\n0\nENDTAB\n0\nENDSEC\n"},
        {"handles up to the top, and every other one below kept in the objects",
         [] {
             // Objects with no type, only handles: FFFFFFFFFFFFFFFE, near the top of 64 bits, then
             // every odd handle below 0x80.
             std::string odd = "0\nSECTION\n2\nOBJECTS\n5\nFFFFFFFFFFFFFFFE\n";
             // h += 2 from 1 gives 1, 3 and so on up to 0x7F, printed in hex without padding.
             for (int h = 1; h < 0x80; h += 2)
                 odd += "5\n" + QString::number(h, 16).toStdString() + "\n";
             return odd + "0\nENDSEC\n";
         }()},
        {"handles up to the top, entities given none, and objects after them keeping the lowest",
         [] {
             const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
             // Four lines without handles, a 5 group of FFFFFFFFFFFFFFFE after the first; the
             // objects after them hold every handle from 1 to 0x3F.
             std::string low = "0\nSECTION\n2\nENTITIES\n" + line + "5\nFFFFFFFFFFFFFFFE\n" + line + line + line +
                               "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n";
             // Every handle from 1 to 0x3F, the lowest ones, goes to the objects.
             for (int h = 1; h < 0x40; ++h)
                 low += "5\n" + QString::number(h, 16).toStdString() + "\n";
             return low + "0\nENDSEC\n";
         }()},
        {"a line with groups of a text's style among those no field of it holds",
         entities("0\nLINE\n8\nU\n7\n\n5 9\n\n7\n$\n")},
        {"an entity with an embedded object and extended data after it",
         entities("0\nT\n101\n\n1001\nD\n1000\n\n")},
        {"a table whose ENDTAB is missing", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n5\n5\n70\n0\n" + layers +
                                                 "0\nENDTAB\n0\nENDSEC\n"},
        {"the extension dictionaries of the heads of the tables the host keeps",
         "0\nSECTION\n2\nTABLES\n" + headOf("LTYPE", "5", "A1") + headOf("LAYER", "2", "A2") +
             headOf("STYLE", "3", "A3") + headOf("APPID", "9", "A4") + headOf("BLOCK_RECORD", "1", "A5") +
             "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n" + dictionaryOf("A0", "0") + dictionaryOf("A1", "5") +
             dictionaryOf("A2", "2") + "3\nACAD_LAYERSTATES\n350\nA6\n" + dictionaryOf("A6", "A2") +
             dictionaryOf("A3", "3") + dictionaryOf("A4", "9") + dictionaryOf("A5", "1") + "0\nENDSEC\n",
         {"LTYPE\n  5\n5\n102\n{ACAD_XDICTIONARY\n360\nA1\n102\n}\n330\n0\n",
          "LAYER\n  5\n2\n102\n{ACAD_XDICTIONARY\n360\nA2\n102\n}\n330\n0\n",
          "STYLE\n  5\n3\n102\n{ACAD_XDICTIONARY\n360\nA3\n102\n}\n330\n0\n",
          "APPID\n  5\n9\n102\n{ACAD_XDICTIONARY\n360\nA4\n102\n}\n330\n0\n",
          "BLOCK_RECORD\n  5\n1\n102\n{ACAD_XDICTIONARY\n360\nA5\n102\n}\n330\n0\n"}},
        {"a section the host does not read, after the objects",
         entities("0\nLINE\n5\n50\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n") +
             "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n0\nENDSEC\n"
             "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n4\n310\n424D0A0B\n0\nENDSEC\n",
         {"AcDbDictionary\n  0\nENDSEC\n  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n4\n310\n424D0A0B\n  0\nENDSEC\n  0\nEOF\n"}},
        {"an entity of the block of a layout that is not the current one",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n51\n330\n52\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockBegin\n"
         "2\n*Paper_Space0\n70\n0\n10\n0\n20\n0\n30\n0\n3\n*Paper_Space0\n1\n\n"
         "0\nLINE\n5\n53\n330\n52\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
         "0\nCIRCLE\n5\n54\n330\n52\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n0\n"
         "0\nENDBLK\n5\n55\n330\n52\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbBlockEnd\n0\nENDSEC\n",
         {"LINE\n  5\n53\n330\n", "AcDbEntity\n 67\n1\n  8\n0\n100\nAcDbLine\n",
          "CIRCLE\n  5\n54\n330\n", "AcDbEntity\n 67\n1\n  8\n0\n100\nAcDbCircle\n"}},
        {"the sequence end of a polyface mesh and of a polygon mesh",
         entities("0\nPOLYLINE\n5\n60\n100\nAcDbEntity\n8\nMesh\n100\nAcDbPolyFaceMesh\n66\n1\n10\n0\n20\n0\n30\n0\n"
                  "70\n64\n71\n3\n72\n1\n"
                  "0\nVERTEX\n5\n61\n330\n60\n100\nAcDbEntity\n8\nMesh\n100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n"
                  "10\n0\n20\n0\n30\n0\n70\n192\n"
                  "0\nVERTEX\n5\n62\n330\n60\n100\nAcDbEntity\n8\nMesh\n100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n"
                  "10\n1\n20\n0\n30\n0\n70\n192\n"
                  "0\nVERTEX\n5\n63\n330\n60\n100\nAcDbEntity\n8\nMesh\n100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n"
                  "10\n1\n20\n1\n30\n0\n70\n192\n"
                  "0\nVERTEX\n5\n64\n330\n60\n100\nAcDbEntity\n8\nMesh\n100\nAcDbFaceRecord\n"
                  "10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n"
                  "0\nSEQEND\n5\n65\n330\n60\n100\nAcDbEntity\n8\nMesh\n"
                  "0\nPOLYLINE\n5\n70\n100\nAcDbEntity\n8\nGrid\n100\nAcDbPolygonMesh\n66\n1\n10\n0\n20\n0\n30\n0\n"
                  "70\n16\n71\n2\n72\n1\n"
                  "0\nVERTEX\n5\n71\n330\n70\n100\nAcDbEntity\n8\nGrid\n100\nAcDbVertex\n100\nAcDbPolygonMeshVertex\n"
                  "10\n0\n20\n0\n30\n0\n70\n64\n"
                  "0\nVERTEX\n5\n72\n330\n70\n100\nAcDbEntity\n8\nGrid\n100\nAcDbVertex\n100\nAcDbPolygonMeshVertex\n"
                  "10\n1\n20\n0\n30\n1\n70\n64\n"
                  "0\nSEQEND\n5\n73\n330\n70\n100\nAcDbEntity\n8\nGrid\n"),
         {"SEQEND\n  5\n65\n330\n60\n100\nAcDbEntity\n  8\nMesh\n  0\nPOLYLINE\n",
          "SEQEND\n  5\n73\n330\n70\n100\nAcDbEntity\n  8\nGrid\n  0\nENDSEC\n"}},
        {"a group of a section of an entity's groups is the section's, not a field's",
         entities("0\nLINE\n5\n3A\n8\n0\n102\n{APP\n10\n5\n20\n5\n102\n}\n10\n0\n20\n-10\n11\n10\n21\n-10\n"),
         {"{APP\n 10\n5\n 20\n5\n102\n}\n", "100\nAcDbLine\n 10\n0.0\n 20\n-10.0\n"}},
        {"a section that is never closed, before the extended data: these stay outside it, once",
         entities("0\nLINE\n5\n3B\n8\n0\n102\n{APP\n10\n0\n20\n-10\n11\n10\n21\n-10\n1001\nACAD\n1000\nnote\n"),
         {"{APP\n 10\n0\n 20\n-10\n 11\n10\n 21\n-10\n102\n}\n", " 31\n0.0\n1001\nACAD\n1000\nnote\n  0\nENDSEC\n"}},
        {"an attribute's own alignment after a group its text holds, and a text's after an attribute's marker",
         entities("0\nATTDEF\n5\n3C\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n6\n40\n2.5\n1\nx\n"
                  "100\nAcDbAttributeDefinition\n2\nT\n70\n0\n41\n1.34\n72\n3\n"
                  "0\nINSERT\n5\n3D\n8\n0\n66\n1\n2\nB\n10\n0\n20\n0\n"
                  "0\nATTRIB\n5\n3E\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n6\n40\n2.5\n1\nx\n"
                  "100\nAcDbAttribute\n2\nT\n70\n0\n41\n1.34\n72\n3\n0\nSEQEND\n5\n3F\n8\n0\n"
                  "0\nTEXT\n5\n40\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n6\n40\n2.5\n1\nx\n"
                  "100\nAcDbAttribute\n72\n3\n11\n1\n21\n6\n"),
         {"AcDbAttributeDefinition\n  3\n\n  2\nT\n 70\n0\n 72\n3\n", "AcDbAttribute\n  2\nT\n 70\n0\n 72\n3\n",
          " 72\n3\n 11\n1.0\n 21\n6.0\n 31\n0.0\n100\nAcDbText\n  0\n"}},
        {"groups of the extended data's codes in a section of a kind kept as groups: the section's, what follows the entity's",
         entities("0\nFOO\n5\n41\n102\n{APP\n1005\n41\n102\n}\n8\n0\n50\n2\n"
                  "0\nFOO\n5\n42\n100\nAcDbEntity\n8\n0\n100\nAcDbFoo\n40\n1\n102\n{APP\n1000\nnote\n102\n}\n50\n3\n"),
         {"{APP\n1005\n41\n102\n}\n", " 50\n2\n", " 40\n1\n 50\n3\n"}},
        {"a table the file gave no groups of its own, not even a name: its records stay, and the links to them",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n0\nREC\n5\n22\n2\nR\n0\nENDTAB\n0\nENDSEC\n"
         "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nX\n350\n23\n"
         "0\nXRECORD\n5\n23\n330\nC\n100\nAcDbXrecord\n340\n22\n0\nENDSEC\n",
         {"  0\nTABLE\n  0\nREC\n  5\n22\n", "340\n22\n"}},
        {"a link too long for a handle names nothing, and goes as a link to what is gone goes",
         entities("0\nFOO\n5\n43\n100\nAcDbEntity\n8\n0\n100\nAcDbFoo\n340\nDDDDDDDDDDDDDDDDD\n1001\nACAD\n1005\nDDDDDDDDDDDDDDDDD\n"),
         {"AcDbFoo\n340\n0\n", "1005\nDDDDDDDDDDDDDDDDD\n"}},
        {"the drawing direction of multiline texts, by style and the one other programs write",
         entities("0\nMTEXT\n5\n80\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2.5\n71\n1\n72\n5\n1\nby style\n"
                  "0\nMTEXT\n5\n81\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2.5\n71\n1\n72\n2\n1\ntwo\n"),
         {"MTEXT\n  5\n80\n", " 71\n1\n 72\n5\n  1\nby style\n", "MTEXT\n  5\n81\n", " 71\n1\n 72\n2\n  1\ntwo\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database db(false), back(false), viaBinary(false);
        std::string first, again, binary, fromBinary;
        // head + body + EOF: each case's body is read under ANSI_950.
        ASSERT_EQ(readDxf(db, head + c.body + "0\nEOF\n"), ES::eOk);
        ASSERT_EQ(writeDxf(db, first), ES::eOk);
        // The variables the host writes of its own, once each, whatever the file gave.
        for (const char* variable : {"$ACADVER", "$DWGCODEPAGE", "$EXTMAX", "$CLAYER", "$CECOLOR", "$HANDSEED"}) {
            const std::string line = std::string("\n") + variable + "\n";
            EXPECT_EQ(first.find(line), first.rfind(line)) << variable;
        }
        for (const std::string& piece : c.holds)
            EXPECT_NE(first.find(piece), std::string::npos) << piece;
        // Read back and written again, the text must be the same.
        ASSERT_EQ(readDxf(back, first), ES::eOk);
        ASSERT_EQ(writeDxf(back, again), ES::eOk);
        EXPECT_EQ(again, first);
        // The binary groups are written from db, the first read. Read into viaBinary, they must
        // write the same text as the first.
        ASSERT_EQ(writeDxfBinary(db, binary), ES::eOk);
        ASSERT_EQ(readDxfGroups(viaBinary, binary, GroupForm::Records), ES::eOk);
        ASSERT_EQ(writeDxf(viaBinary, fromBinary), ES::eOk);
        EXPECT_EQ(fromBinary, first);
    }
}
