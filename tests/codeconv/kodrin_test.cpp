// tvkodrin in the host: its argument checks, and a drawing of Big5 texts converted, saved and
// taken back with U.
#include "../support/qtprinters.h"
#include "../support/hosttest.h"
#include "../support/pipedrawings.h"

#include "cad/documents.h"
#include "cad/entitylist.h"
#include "cad/linker.h"
#include "cad/lisp.h"
#include "codeconv/kodrin.h"
#include "os/codepage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString kodrinModule()
{
    return qEnvironmentVariable("VANTREL_BIN") + QStringLiteral("/TVTLSYS/Kodrin.arx");
}

QString work()
{
    return qEnvironmentVariable("VANTREL_TEST_WORK");
}

// What Debian's iconv makes of the bytes.
std::string iconv(const std::string& bytes, const char* from, const char* to)
{
    QProcess process;
    process.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QLatin1String(from), QStringLiteral("-t"), QLatin1String(to)});
    process.write(bytes.data(), qint64(bytes.size()));
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.exitCode(), 0) << bytes;
    return process.readAllStandardOutput().toStdString();
}

std::string typeOf(const cad::EntityList& list)
{
    const cad::EntityGroup* g = cad::findGroup(list, 0);
    return g && g->string() ? *g->string() : std::string();
}

std::string stringOf(const cad::EntityList& list, int code)
{
    const cad::EntityGroup* g = cad::findGroup(list, code);
    return g && g->string() ? *g->string() : std::string();
}

// A text of the drawing: where it is, its bytes, and the style of its entity.
struct TextItem {
    std::string where;
    std::string bytes;
    std::string style;
    bool operator==(const TextItem&) const = default;
};
void PrintTo(const TextItem& t, std::ostream* os)
{
    *os << t.where << " [" << t.style << "] " << t.bytes.size() << " bytes";
}

// The texts of one entity: every group 1, 2 or 3 of an attribute definition, 1 and 2 of an
// attribute, the joined pieces of an MTEXT, group 1 of TEXT and DIMENSION.
void addTexts(const cad::EntityList& list, const std::string& where, std::vector<TextItem>& out)
{
    const std::string type = typeOf(list);
    const std::string style = stringOf(list, 7);
    if (type == "MTEXT") {
        std::string whole;
        for (const cad::EntityGroup& g : list)
            if ((g.code == 3 || g.code == 1) && g.string())
                whole += *g.string();
        out.push_back({where + " MTEXT", whole, style});
        return;
    }
    const int last = type == "ATTDEF" ? 3 : type == "ATTRIB" ? 2 : (type == "TEXT" || type == "DIMENSION") ? 1 : 0;
    for (int code = 1; code <= last; ++code)
        out.push_back({where + " " + type + " " + std::to_string(code), stringOf(list, code), type == "DIMENSION" ? "" : style});
}

// Every text of the current drawing: its entities in order (into attributes), then the
// definitions of the blocks named.
std::vector<TextItem> drawingTexts(const std::vector<std::string>& blocks)
{
    std::vector<TextItem> out;
    for (cad::ObjectId id = cad::entNext(); !id.isNull(); id = cad::entNext(id)) {
        cad::EntityList list;
        EXPECT_EQ(cad::entGet(id, list, {}, cad::ListTexts::Bytes), cad::Es::eOk);
        addTexts(list, "drawing", out);
    }
    for (const std::string& name : blocks) {
        cad::EntityList record;
        EXPECT_EQ(cad::tblSearch("BLOCK", name, record, cad::ListTexts::Bytes), cad::Es::eOk) << name;
        const cad::EntityGroup* first = cad::findGroup(record, -2);
        for (cad::ObjectId id = first ? std::get<cad::ObjectId>(first->value) : cad::ObjectId{}; !id.isNull();
             id = cad::entNext(id)) {
            cad::EntityList list;
            EXPECT_EQ(cad::entGet(id, list, {}, cad::ListTexts::Bytes), cad::Es::eOk);
            addTexts(list, name, out);
        }
    }
    return out;
}

// The block of the drawing's first dimension, and the style of the block's first MTEXT.
std::pair<std::string, std::string> dimensionBlockStyle()
{
    for (cad::ObjectId id = cad::entNext(); !id.isNull(); id = cad::entNext(id)) {
        cad::EntityList list;
        cad::entGet(id, list, {}, cad::ListTexts::Bytes);
        if (typeOf(list) != "DIMENSION")
            continue;
        const std::string block = stringOf(list, 2);
        cad::EntityList record;
        cad::tblSearch("BLOCK", block, record, cad::ListTexts::Bytes);
        const cad::EntityGroup* first = cad::findGroup(record, -2);
        for (cad::ObjectId e = first ? std::get<cad::ObjectId>(first->value) : cad::ObjectId{}; !e.isNull(); e = cad::entNext(e)) {
            cad::EntityList part;
            cad::entGet(e, part, {}, cad::ListTexts::Bytes);
            if (typeOf(part) == "MTEXT")
                return {block, stringOf(part, 7)};
        }
        return {block, ""};
    }
    return {};
}

// The text groups (3 and 1) of each MTEXT in a DXF file, as the file holds them.
std::vector<std::vector<std::string>> savedMTextPieces(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.readAll().split('\n');
    std::vector<std::vector<std::string>> out;
    bool inMText = false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        const QByteArray value = lines[i + 1].endsWith('\r') ? lines[i + 1].chopped(1) : lines[i + 1];
        if (code == 0) {
            inMText = value == "MTEXT";
            if (inMText)
                out.emplace_back();
        } else if (inMText && (code == 3 || code == 1)) {
            out.back().push_back(value.toStdString());
        }
    }
    return out;
}

class Kodrin : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        const cad::LinkResult loaded = cad::loadModule(kodrinModule());
        ASSERT_TRUE(loaded) << loaded.reason.toStdString();
    }
    static void type(const QString& line) { cad::postCommand(line + u'\n'); }

    // A TEXT of the bytes in the style, in the current drawing.
    static cad::ObjectId addText(const std::string& bytes, const std::string& style = "Standard")
    {
        cad::ObjectId id;
        EXPECT_EQ(cad::entMake({{0, "TEXT"}, {10, cad::Point3d(0, 0, 0)}, {40, 2.5}, {1, "?"}, {7, style}}, &id), cad::Es::eOk);
        cad::EntityList list;
        EXPECT_EQ(cad::entGet(id, list, {}, cad::ListTexts::Bytes), cad::Es::eOk);
        for (cad::EntityGroup& g : list)
            if (g.code == 1)
                g.value = bytes;
        EXPECT_EQ(cad::entMod(list, cad::ListTexts::Bytes), cad::Es::eOk);
        return id;
    }
    // The current drawing's texts are taken as the bytes of this code page from here on.
    static void bytesOf(const char* codePage) { cad::curDoc()->database()->setDwgCodePage(codePage); }
    static std::string textOf(cad::ObjectId id)
    {
        cad::EntityList list;
        cad::entGet(id, list, {}, cad::ListTexts::Bytes);
        return stringOf(list, 1);
    }
};

TEST_F(Kodrin, ArgumentsThatAreRefusedConvertNothing)
{
    bytesOf("ANSI_950");
    const cad::ObjectId text = addText("\xA4\xA4");
    struct Case {
        const char* call;
        const char* message;
    };
    const Case cases[] = {
        {"(tvkodrin 2 nil)", "error: too few arguments\n"},
        {"(tvkodrin)", "error: too few arguments\n"},
        {"(tvkodrin 2 nil \"Standard\" 1)", "error: too many arguments\n"},
        {"(tvkodrin 6 nil \"Standard\")", "error: bad argument type\nThe first argument must be 0 - 5.\n"},
        {"(tvkodrin -1 nil \"Standard\")", "error: bad argument type\nThe first argument must be 0 - 5.\n"},
        {"(tvkodrin 5.5 nil \"Standard\")", "error: bad argument type\nThe first argument must be 0 - 5.\n"},
        {"(tvkodrin \"1\" nil \"Standard\")", "error: bad argument type\nThe first argument must be 0 - 5.\n"},
        {"(tvkodrin '(2) nil \"Standard\")", "error: bad argument type\nThe first argument must be 0 - 5.\n"},
        {"(tvkodrin 2 \"x\" \"Standard\")", "error: bad argument type\nThe second argument must a selection set or NIL.\n"},
        {"(tvkodrin 2 '(1 2) \"Standard\")", "error: bad argument type\nThe second argument must a selection set or NIL.\n"},
        {"(tvkodrin 2 nil 'Standard)", "error: bad argument type\nThe third argument must be a textstyle name.\n"},
        {"(tvkodrin 2 nil \"No such style\")", "Invalid text style.\n"},
    };
    for (const Case& c : cases) {
        cad::clearCommandLineText();
        cad::LispValue result;
        ASSERT_EQ(cad::evaluateLisp(QString::fromLatin1(c.call), &result), cad::RTNORM) << c.call;
        EXPECT_TRUE(result.isNil()) << c.call;
        EXPECT_EQ(printed(), QString::fromLatin1(c.message)) << c.call;
        EXPECT_EQ(textOf(text), "\xA4\xA4") << c.call;
    }
    // A real is cut to its whole part; a list in the third place counts as one argument.
    cad::clearCommandLineText();
    EXPECT_EQ(cad::evaluateLisp(QStringLiteral("(tvkodrin 2.9 nil \"standard\")")), cad::RTNORM);
    EXPECT_FALSE(printed().contains(QStringLiteral("rror"))) << printed().toStdString();
    EXPECT_EQ(textOf(text), "\xD6\xD0");
    // The ends of the range are modes too.
    for (const char* call : {"(tvkodrin 0 nil \"Standard\")", "(tvkodrin 5 nil \"Standard\")"}) {
        cad::clearCommandLineText();
        EXPECT_EQ(cad::evaluateLisp(QString::fromLatin1(call)), cad::RTNORM) << call;
        EXPECT_FALSE(printed().contains(QStringLiteral("rror"))) << call << printed().toStdString();
    }
}

TEST_F(Kodrin, ASelectionSetConvertsOnlyItsEntities)
{
    bytesOf("ANSI_936");
    const cad::ObjectId chosen = addText("\xBA\xBA", "Standard");
    const cad::ObjectId other = addText("\xBA\xBA", "Standard");
    cad::SelectionSetName set;
    ASSERT_EQ(cad::ssAdd(chosen, {}, &set), cad::RTNORM);
    cad::LispValue result;
    ASSERT_EQ(cad::invokeLisp(QStringLiteral("tvkodrin"),
                              {cad::LispValue::integer(4), cad::LispValue::selectionSet({set.id, 0}), cad::LispValue::string(std::string("Standard"))},
                              &result),
              cad::RTNORM);
    EXPECT_EQ(textOf(chosen), "\x9D\x68");  // 汉 to 漢 within GBK
    EXPECT_EQ(textOf(other), "\xBA\xBA");
    EXPECT_TRUE(result.isNil());
}

TEST_F(Kodrin, AChosenReferenceConvertsItsBlockAndItsOwnAttributesOnly)
{
    const QString fixture = qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/codeconv/kodrin-big5.dxf");
    ASSERT_TRUE(cad::documentManager().openDocument(fixture));
    const std::vector<std::string> blocks{"VALVE", "INNER", "OUTER"};
    const std::vector<TextItem> before = drawingTexts(blocks);
    cad::ObjectId first;
    for (cad::ObjectId id = cad::entNext(); !id.isNull() && first.isNull(); id = cad::entNext(id)) {
        cad::EntityList list;
        cad::entGet(id, list, {}, cad::ListTexts::Bytes);
        if (typeOf(list) == "INSERT" && stringOf(list, 2) == "VALVE")
            first = id;
    }
    ASSERT_FALSE(first.isNull());
    cad::SelectionSetName set;
    ASSERT_EQ(cad::ssAdd(first, {}, &set), cad::RTNORM);
    ASSERT_EQ(cad::invokeLisp(QStringLiteral("tvkodrin"),
                              {cad::LispValue::integer(2), cad::LispValue::selectionSet({set.id, 0}), cad::LispValue::string(std::string("Standard"))}),
              cad::RTNORM);

    // The reference's two attributes and its block's three definitions are converted and take
    // the style; the texts after the reference that were not chosen (the second reference's
    // attributes, the other blocks) keep their style, and their characters in the drawing's new
    // code page.
    const std::vector<TextItem> after = drawingTexts(blocks);
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::string> changed;
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].bytes, iconv(before[i].bytes, "CP950", "CP936")) << after[i].where;
        if (after[i].style != before[i].style)
            changed.push_back(std::to_string(i) + " " + after[i].where);
    }
    EXPECT_EQ(changed, (std::vector<std::string>{"3 drawing ATTRIB 1", "4 drawing ATTRIB 2", "5 drawing ATTRIB 1",
                                                 "6 drawing ATTRIB 2", "11 VALVE ATTDEF 1", "12 VALVE ATTDEF 2",
                                                 "13 VALVE ATTDEF 3", "14 VALVE ATTDEF 1", "15 VALVE ATTDEF 2",
                                                 "16 VALVE ATTDEF 3"}));
}

TEST_F(Kodrin, WithoutItsCharacterMapAModeSaysWhyAndConvertsNothing)
{
    // The module's own configurations are beside it; a copy elsewhere without them maps nothing.
    bytesOf("ANSI_936");
    const cad::ObjectId text = addText("\xBA\xBA");
    const QString alone = work() + QStringLiteral("/alone/");
    QDir().mkpath(alone);
    QFile::remove(alone + "KodrinAlone.arx");
    ASSERT_TRUE(QFile::copy(kodrinModule(), alone + "KodrinAlone.arx"));
    ASSERT_TRUE(cad::unloadModule(kodrinModule()));
    ASSERT_TRUE(cad::loadModule(alone + "KodrinAlone.arx"));
    cad::clearCommandLineText();
    EXPECT_EQ(cad::evaluateLisp(QStringLiteral("(tvkodrin 3 nil \"Standard\")")), cad::RTNORM);
    EXPECT_TRUE(printed().startsWith(QStringLiteral("\nError: 2.\n"))) << printed().toStdString();
    EXPECT_EQ(textOf(text), "\xBA\xBA");
    // Big5 to GBK needs no map.
    bytesOf("ANSI_950");
    EXPECT_EQ(cad::evaluateLisp(QStringLiteral("(tvkodrin 2 nil \"Standard\")")), cad::RTNORM);
    EXPECT_EQ(textOf(text), iconv("\xBA\xBA", "CP950", "CP936"));
    ASSERT_TRUE(cad::unloadModule(alone + "KodrinAlone.arx"));
}

TEST_F(Kodrin, ADrawingOfBig5TextsBecomesGbkAndUTakesItBack)
{
    const QString fixture = qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/codeconv/kodrin-big5.dxf");
    cad::Document* doc = cad::documentManager().openDocument(fixture);
    ASSERT_TRUE(doc);
    const std::vector<std::string> blocks{"VALVE", "INNER", "OUTER"};
    const std::vector<TextItem> before = drawingTexts(blocks);
    // TEXT, MTEXT, DIMENSION, two references' 2 attributes x 2; VALVE's 2 definitions x 3; INNER's
    // TEXT and definition; OUTER's TEXT and its reference's attribute.
    ASSERT_EQ(before.size(), 24u);
    EXPECT_EQ(before[1].bytes.size(), 600u);
    EXPECT_EQ(dimensionBlockStyle().second, "Kai");

    cad::clearCommandLineText();
    type(QStringLiteral("(tvkodrin 2 nil \"Standard\")"));
    EXPECT_EQ(cad::getVarInt(QStringLiteral("CMDECHO"), 1), 0);

    // Saved and read again: each text as iconv makes it, once, in the style given.
    const QString saved = work() + QStringLiteral("/kodrin-gbk.dxf");
    QFile::remove(saved);
    ASSERT_EQ(cad::documentManager().saveDocumentAs(doc, saved), cad::Es::eOk);
    cad::documentManager().closeDocument(doc);
    doc = cad::documentManager().openDocument(saved);
    ASSERT_TRUE(doc);
    const std::vector<TextItem> after = drawingTexts(blocks);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const TextItem expected{before[i].where, iconv(before[i].bytes, "CP950", "CP936"), before[i].style.empty() ? "" : "Standard"};
        EXPECT_EQ(after[i], expected) << i;
    }
    EXPECT_EQ(dimensionBlockStyle().second, "Standard");
    // The MTEXT's pieces are cut between characters, each at most 250 bytes.
    for (cad::ObjectId id = cad::entNext(); !id.isNull(); id = cad::entNext(id)) {
        cad::EntityList list;
        cad::entGet(id, list, {}, cad::ListTexts::Bytes);
        if (typeOf(list) != "MTEXT")
            continue;
        int pieces = 0;
        for (const cad::EntityGroup& g : list) {
            if ((g.code != 3 && g.code != 1) || !g.string())
                continue;
            ++pieces;
            EXPECT_LE(g.string()->size(), 250u);
            EXPECT_EQ(iconv(*g.string(), "CP936", "UTF-8").size(), g.string()->size() / 2 * 3);
        }
        EXPECT_EQ(pieces, 3);
    }

    // The conversion is one step.
    cad::documentManager().closeDocument(doc);
    doc = cad::documentManager().openDocument(fixture);
    type(QStringLiteral("(tvkodrin 2 nil \"Standard\")"));
    ASSERT_NE(drawingTexts(blocks), before);
    type(QStringLiteral("U"));
    EXPECT_EQ(drawingTexts(blocks), before);
    EXPECT_EQ(dimensionBlockStyle().second, "Kai");
}

}  // namespace

// Blocks whose Big5 names decode alike when taken for UTF-8 (水管 and 風管) are two blocks: both
// definitions are converted.
TEST_F(Kodrin, BlocksOfBig5NamesThatLookAlikeAreEachConverted)
{
    ASSERT_TRUE(cad::documentManager().openDocument(qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/drawing/pipes-950.dxf")));
    // Found afterwards by their names in the drawing's new code page.
    const std::string water = iconv("水管", "UTF-8", "CP936"), wind = iconv("風管", "UTF-8", "CP936");
    ASSERT_EQ(cad::invokeLisp(QStringLiteral("tvkodrin"),
                              {cad::LispValue::integer(2), cad::LispValue(), cad::LispValue::string(std::string("Standard"))}),
              cad::RTNORM);
    std::vector<std::string> texts;
    for (const std::string& name : {water, wind})
        for (const TextItem& t : drawingTexts({name}))
            if (t.where.find("TEXT") != std::string::npos && t.where.rfind("drawing", 0) != 0)
                texts.push_back(t.bytes);
    EXPECT_EQ(texts, (std::vector<std::string>{iconv("水管", "UTF-8", "CP936"), iconv("風管", "UTF-8", "CP936")}));
}

// A drawing of R2007 (the first release whose drawings are UTF-8) or later holds UTF-8: modes 3
// and 4 map its characters, mode 5 turns \U+ sequences into characters (a character beyond
// U+FFFF from the sequences of its two halves), and modes 0 to 2 say that there is nothing to
// convert and change nothing. An MTEXT longer than one piece keeps every character, each piece
// whole UTF-8.
TEST_F(Kodrin, AUtf8DrawingIsConvertedOnItsCharactersOrLeftWithAWord)
{
    struct Case {
        int mode;
        const char* made;      // a TEXT made in the drawing, and 60 of it an MTEXT
        const char* madeThen;  // that text afterwards
        const char* wind;      // the block 風管's TEXT afterwards
    };
    const Case cases[] = {{0, "风管", "风管", "風管"},
                          {1, "风管", "风管", "風管"},
                          {2, "风管", "风管", "風管"},
                          {3, "閥門 AB", "阀门 AB", "风管"},
                          {4, "阀门 AB", "閥門 AB", "風管"},
                          {5, "\\U+95A5門\\U+D840\\U+DC00", "閥門\U00020000", "風管"}};
    const auto times60 = [](const char* text) {
        std::string out;
        for (int i = 0; i < 60; ++i)
            out += text;
        return out;
    };
    for (const char* drawing : {"pipes-2007.dxf", "pipes-2018.dxf"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(drawing) + " mode " + std::to_string(c.mode));
            cad::documentManager().closeAllDocuments();
            ASSERT_TRUE(cad::documentManager().openDocument(pipetest::PipePath(drawing)));
            const cad::ObjectId made = addText(c.made);
            cad::ObjectId mtext;
            ASSERT_EQ(cad::entMake({{0, "MTEXT"}, {10, cad::Point3d(0, 0, 0)}, {40, 2.5}, {1, times60(c.made)}}, &mtext), cad::Es::eOk);
            cad::clearCommandLineText();
            ASSERT_EQ(cad::invokeLisp(QStringLiteral("tvkodrin"),
                                      {cad::LispValue::integer(c.mode), cad::LispValue(), cad::LispValue::string(std::string("Standard"))}),
                      cad::RTNORM);
            EXPECT_EQ(textOf(made), c.madeThen);
            cad::EntityList list;
            ASSERT_EQ(cad::entGet(mtext, list, {}, cad::ListTexts::Bytes), cad::Es::eOk);
            std::string whole;
            for (const cad::EntityGroup& g : list)
                if ((g.code == 3 || g.code == 1) && g.string())
                    whole += *g.string();
            EXPECT_EQ(whole, times60(c.mode <= 2 ? c.made : c.madeThen));
            // Saved, each piece is whole characters.
            const QString saved = work() + QStringLiteral("/utf8-%1-").arg(c.mode) + QLatin1String(drawing);
            ASSERT_EQ(cad::curDoc()->database()->saveAs(saved.toStdString()), cad::Es::eOk);
            const std::vector<std::vector<std::string>> pieces = savedMTextPieces(saved);
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_GT(pieces[0].size(), 1u);
            std::string joined;
            for (const std::string& piece : pieces[0]) {
                EXPECT_TRUE(os::isValidUtf8(piece)) << piece.size() << " bytes";
                joined += piece;
            }
            EXPECT_EQ(joined, whole);
            std::string wind;
            for (const TextItem& t : drawingTexts({"風管"}))
                if (t.where == "風管 TEXT 1")
                    wind = t.bytes;
            EXPECT_EQ(wind, c.wind);
            EXPECT_EQ(printed().contains(QStringLiteral("no Big5 or GBK text")), c.mode <= 2) << printed().toStdString();
        }
}

// Each mode on the R2000 drawing it is meant for: the Big5 drawing becomes GBK (modes 1 and 2),
// the GBK drawing Big5 (mode 0) or its characters simplified or traditional (3 and 4); mode 5
// turns escapes, such as a drawing of another code page holds, into Big5 characters.
TEST_F(Kodrin, EachModeOnTheDrawingOfItsCodePage)
{
    struct Case {
        const char* drawing;
        int mode;
        const char* wind;      // the text of the block 風管 afterwards, as characters
        const char* windPage;  // ... in this code page
        const char* made;      // a TEXT made in the drawing (bytes), or none
        const char* madeThen;  // that text afterwards, as characters in Big5
    };
    const Case cases[] = {{"950", 1, "风管", "CP936", nullptr, nullptr},
                          {"950", 2, "風管", "CP936", nullptr, nullptr},
                          {"950", 5, "風管", "CP950", "\\U+95A5\\U+9580 A", "閥門 A"},
                          {"936", 0, "風管", "CP950", nullptr, nullptr},
                          {"936", 3, "风管", "CP936", nullptr, nullptr},
                          {"936", 4, "風管", "CP936", nullptr, nullptr},
                          {"1252", 5, "\\U+98a8\\U+7ba1", "CP1252", "\\U+98A8\\U+7BA1", "風管"}};
    for (const Case& c : cases) {
        const std::string page = c.drawing;
        SCOPED_TRACE("pipes-" + page + " mode " + std::to_string(c.mode));
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(qEnvironmentVariable("VANTREL_TEST_DATA") +
                                                        QStringLiteral("/drawing/pipes-%1.dxf").arg(QLatin1String(c.drawing))));
        const cad::ObjectId made = c.made ? addText(c.made) : cad::ObjectId{};
        ASSERT_EQ(cad::invokeLisp(QStringLiteral("tvkodrin"),
                                  {cad::LispValue::integer(c.mode), cad::LispValue(), cad::LispValue::string(std::string("Standard"))}),
                  cad::RTNORM);
        // Block names keep their characters, in the drawing's code page after the call.
        const std::string windName = page == "1252" ? "\\U+98a8\\U+7ba1" : iconv("風管", "UTF-8", c.windPage);
        std::string wind;
        for (const TextItem& t : drawingTexts({windName}))
            if (t.where.ends_with(" TEXT 1") && t.where.rfind("drawing", 0) != 0)
                wind = t.bytes;
        EXPECT_EQ(wind, iconv(c.wind, "UTF-8", c.windPage));
        if (c.made) {
            EXPECT_EQ(textOf(made), iconv(c.madeThen, "UTF-8", "CP950"));
        }
    }
}

// Big5 made GBK or GBK made Big5: the drawing takes the target's code page, so that ezdxf reads
// the converted texts as their characters, and the names and extended data, which the call does
// not convert, keep theirs. U takes the code page back with the texts.
TEST_F(Kodrin, ADrawingMadeGbkOrBig5IsLabelledSoAndKeepsItsNames)
{
    const pipetest::SystemLanguage system("zh_CN.UTF-8");
    std::string simplified = pipetest::kPipes;
    for (const auto& [from, to] : {std::pair{"ATTDEF 編號 輸入編號 閥-1", "ATTDEF 编号 输入编号 阀-1"},
                                   {"TEXT 風管", "TEXT 风管"}, {"ATTRIB 編號 閘閥-2", "ATTRIB 编号 闸阀-2"}})
        simplified.replace(simplified.find(from), std::string(from).size(), to);
    struct Case {
        const char* drawing;
        int mode;
        const char* codePage;  // afterwards
        std::string texts;
        const char* made;      // a TEXT made of an escape and 門, afterwards
    };
    const Case cases[] = {{"pipes-950.dxf", 2, "ANSI_936", pipetest::kPipes, "閥門"},
                          {"pipes-950.dxf", 1, "ANSI_936", simplified, "閥门"},
                          {"pipes-936.dxf", 0, "ANSI_950", pipetest::kPipes, "閥門"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drawing) + " mode " + std::to_string(c.mode));
        cad::documentManager().closeAllDocuments();
        cad::Document* doc = cad::documentManager().openDocument(pipetest::PipePath(c.drawing));
        ASSERT_TRUE(doc);
        const std::string before = doc->database()->dwgCodePage();
        const std::string made = "\\U+95A5" + iconv("門", "UTF-8", before == "ANSI_950" ? "CP950" : "CP936");
        const cad::ObjectId text = addText(made);
        cad::clearCommandLineText();
        type(QStringLiteral("(tvkodrin %1 nil \"Standard\")").arg(c.mode));
        EXPECT_TRUE(printed().endsWith(QStringLiteral("\")\nnil\nCommand: "))) << printed().toStdString();  // no word of lost characters
        pipetest::ExpectSavedPipes(*doc->database(), work() + QStringLiteral("/labelled-%1-%2").arg(c.mode).arg(QLatin1String(c.drawing)),
                                   std::string("CODEPAGE ") + c.codePage + "\n" + c.texts + "TEXT 0 " + c.made + "\n");
        type(QStringLiteral("U"));
        EXPECT_EQ(doc->database()->dwgCodePage(), before);
        EXPECT_EQ(textOf(text), made);  // its bytes as they were
        const QString back = work() + QStringLiteral("/undone-") + QLatin1String(c.drawing);
        ASSERT_EQ(doc->database()->saveAs(back.toStdString()), cad::Es::eOk);
        EXPECT_EQ(pipetest::EzdxfPipes(back), "CODEPAGE " + before + "\n" + pipetest::kPipes + "TEXT 0 閥門\n");
    }
}

// A style named in Chinese is given as the drawing keeps its name.
TEST_F(Kodrin, TheStyleGivenMayHaveAChineseName)
{
    for (const char* drawing : {"pipes-950.dxf", "pipes-936.dxf"}) {
        SCOPED_TRACE(drawing);
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(pipetest::PipePath(drawing)));
        {
            const cad::DocumentLock lock(cad::curDoc());
            cad::ObjectPtr<cad::TextStyleTable> styles(cad::curDoc()->database()->textStyleTableId(), cad::OpenMode::ForWrite);
            ASSERT_TRUE(styles);
            auto style = std::make_unique<cad::TextStyleTableRecord>();
            ASSERT_EQ(style->setName("楷體"), cad::Es::eOk);
            ASSERT_EQ(styles->add(style.get()), cad::Es::eOk);
            style.release()->close();
        }
        const cad::ObjectId text = addText("\xA4\xA4");
        type(QStringLiteral("(tvkodrin %1 nil \"楷體\")").arg(QLatin1String(drawing) == QLatin1String("pipes-950.dxf") ? 2 : 0));
        cad::EntityList list;
        ASSERT_EQ(cad::entGet(text, list), cad::Es::eOk);
        EXPECT_EQ(stringOf(list, 7), "楷體");
    }
}

// Characters the target lacks become "?", and the command line says how many, in the system's
// language: é, 𠀀 and 😀 as escapes, on a Big5 drawing.
TEST_F(Kodrin, CharactersTheTargetLacksAreCounted)
{
    const struct {
        const char* system;
        const char* message;
    } cases[] = {{"C", "3 character(s) could not be converted and became \"?\".\n"},
                 {"zh_TW.UTF-8", "有 3 個字元無法轉換，已變成「?」。\n"},
                 {"zh_CN.UTF-8", "有 3 个字符无法转换，已变成“?”。\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        const pipetest::SystemLanguage system(c.system);
        cad::documentManager().closeAllDocuments();
        ASSERT_TRUE(cad::documentManager().openDocument(pipetest::PipePath("pipes-950.dxf")));
        const cad::ObjectId text = addText("\\U+00E9 \\U+D840\\U+DC00 \\U+D83D\\U+DE00 \\U+95A5");
        cad::clearCommandLineText();
        type(QStringLiteral("(tvkodrin 5 nil \"Standard\")"));
        EXPECT_EQ(textOf(text), "? ? ? " + iconv("閥", "UTF-8", "CP950"));
        EXPECT_TRUE(printed().contains(QString::fromUtf8(c.message))) << printed().toStdString();
    }
}

// A mode that reads the one Chinese code page is refused on a drawing of the other, which it
// would turn into other characters: nothing changes, and the command line says why.
TEST_F(Kodrin, AModeForTheOtherChineseCodePageIsRefused)
{
    const struct {
        const char* drawing;
        int mode;
        const char* system;
        const char* message;
    } cases[] = {
        {"pipes-936.dxf", 2, "C", "The drawing's texts are GBK (ANSI_936): mode 2 converts Big5 texts. Nothing was converted.\n"},
        {"pipes-936.dxf", 1, "zh_TW.UTF-8", "圖面的文字是 GBK (ANSI_936)：模式 1 轉換的是 Big5 文字，未轉換任何文字。\n"},
        {"pipes-950.dxf", 0, "zh_CN.UTF-8", "图面的文字是 Big5 (ANSI_950)：模式 0 转换的是 GBK 文字，未转换任何文字。\n"},
        {"pipes-950.dxf", 3, "C", "The drawing's texts are Big5 (ANSI_950): mode 3 converts GBK texts. Nothing was converted.\n"},
        {"pipes-950.dxf", 4, "C", "The drawing's texts are Big5 (ANSI_950): mode 4 converts GBK texts. Nothing was converted.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.drawing) + " mode " + std::to_string(c.mode));
        const pipetest::SystemLanguage system(c.system);
        cad::documentManager().closeAllDocuments();
        cad::Document* doc = cad::documentManager().openDocument(pipetest::PipePath(c.drawing));
        ASSERT_TRUE(doc);
        const std::string page = c.drawing == std::string("pipes-936.dxf") ? "CP936" : "CP950";
        addText(iconv("嘰倉億", "UTF-8", page.c_str()));
        const std::vector<TextItem> before = drawingTexts({iconv("閥門", "UTF-8", page.c_str())});
        const std::string codePage = doc->database()->dwgCodePage();
        cad::clearCommandLineText();
        type(QStringLiteral("(tvkodrin %1 nil \"Standard\")").arg(c.mode));
        EXPECT_TRUE(printed().contains(QString::fromUtf8(c.message))) << printed().toStdString();
        EXPECT_EQ(drawingTexts({iconv("閥門", "UTF-8", page.c_str())}), before);
        EXPECT_EQ(doc->database()->dwgCodePage(), codePage);
    }
}
