// Loading Lisp files through the host's file search.
#include "lisptest.h"
#include "../support/pipedrawings.h"
#include "../support/trailcharacters.h"

#include "os/codepage.h"
#include "os/language.h"

#include <QDir>
#include <QFile>
#include <functional>

// The support folder is pointed at the test data's lisp folder for each test, so loads given by
// bare name are found there.
class LispLoad : public LispTest {
protected:
    void SetUp() override
    {
        LispTest::SetUp();
        // The previous support folder is saved so that TearDown can put it back for the tests that
        // follow.
        m_support = cad::supportFolder();
        cad::setSupportFolder(qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/lisp/"));
    }
    void TearDown() override
    {
        cad::setSupportFolder(m_support);
        LispTest::TearDown();
    }
    QString m_support;
};

TEST_F(LispLoad, FindsTheFileAndGivesItsLastValue)
{
    const QString data = qEnvironmentVariable("VANTREL_TEST_DATA");
    struct Case {
        QString text;
        QString value;
    };
    // The same file is found with or without ".lsp", by absolute path, and with backslashes. A
    // missing file answers the second argument to load, and a folder path is an error rather than
    // a file.
    const Case cases[] = {
        {QStringLiteral("(load \"routines\")"), QStringLiteral("42")},  // ".lsp" added, found in the support folder
        {QStringLiteral("(load \"routines.lsp\")"), QStringLiteral("42")},
        {QStringLiteral("(Load \"%1/lisp/routines.lsp\")").arg(data), QStringLiteral("42")},
        {QStringLiteral("(load \"%1\\\\lisp\\\\routines.lsp\")").arg(data), QStringLiteral("42")},  // backslashes
        {QStringLiteral("(load \"missing\" 'none)"), QStringLiteral("NONE")},
        {QStringLiteral("(load \"%1/lisp\")").arg(data), QStringLiteral("error")},  // a folder is no file
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.text), c.value) << c.text.toStdString();
    // Four loads in the table found the file, and loaded-count is expected to read 4.
    EXPECT_EQ(value(QStringLiteral("loaded-count")), QStringLiteral("4"));
    EXPECT_EQ(value(QStringLiteral("(greet \"Vantrel\")")), QStringLiteral("\"Hello, Vantrel\\n\""));
}

TEST_F(LispLoad, AnErrorInAFileStopsTheLoadThere)
{
    // The error inside the file ends the caller's progn as well, so caller-went-on is never set.
    EXPECT_EQ(errorOf(QStringLiteral("(progn (load \"fails\") (setq caller-went-on t))")),
              QStringLiteral("bad argument type: consp: 1"));
    // The file's forms before the error took effect and the rest did not: half-loaded is T, never
    // stays nil, and broken-after is a user function.
    EXPECT_EQ(value(QStringLiteral("(list half-loaded never caller-went-on (type broken-after))")),
              QStringLiteral("(T nil nil USUBR)"));
}

TEST_F(LispLoad, APostedLoadLineRunsFromTheCommandLine)
{
    // Three escape characters come before the load line, and the echo, the value 42 and the next
    // prompt must still follow.
    cad::postCommand(QStringLiteral("\x1b\x1b\x1b(Load \"%1/lisp/routines.lsp\")\n").arg(qEnvironmentVariable("VANTREL_TEST_DATA")));
    EXPECT_TRUE(printed().endsWith(QStringLiteral("/lisp/routines.lsp\")\n42\nCommand: "))) << printed().toStdString();
}

// A routine or a script declares no encoding: one written on a Chinese system is in its code
// page (Big5's 許功蓋 ends each character in a backslash byte, and the system's characters follow
// with every second byte that is ASCII), and its texts reach a drawing of any code page as their
// characters.
TEST_F(LispLoad, RoutinesAndScriptsOfTheSystemsCodePageGiveTheirCharacters)
{
    const QString work = qEnvironmentVariable("VANTREL_TEST_WORK");
    // Each drawing is opened while a Chinese system language is in effect.
    pipetest::ForEachPipeDrawing(pipetest::kChineseSystems, [&](const pipetest::PipeDrawing& d) {
        cad::Document* doc = cad::documentManager().openDocument(pipetest::PipePath(d.file));
        ASSERT_TRUE(doc);
        const int systemPage = os::codePageOfLanguage(os::systemDefaultLanguage());
        // The UTF-8 text is converted into bytes of the system code page, so the files carry no
        // mark of their encoding.
        const auto write = [&](const QString& path, const char* utf8) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray::fromStdString(os::fromUtf8(utf8, systemPage).value()));
        };
        // These characters are followed by the trail characters of the system code page.
        const std::string chinese = "許功蓋" + pipetest::TrailCharacters(systemPage);
        write(work + QStringLiteral("/chinese.lsp"),
              ("(setq s \"" + chinese + "\")\n(entmake (list '(0 . \"TEXT\") '(10 0.0 0.0 0.0) '(40 . 2.5) (cons 1 s)))\n").c_str());
        write(work + QStringLiteral("/chinese.scr"), ("TEXT\n0,5\n2.5\n0\n閥門 " + chinese + "\n").c_str());
        EXPECT_NE(value(QStringLiteral("(load \"%1/chinese.lsp\")").arg(work)), QStringLiteral("error"));
        // The loaded string must equal the original characters, not the raw code-page bytes.
        EXPECT_EQ(value(QStringLiteral("s")), QStringLiteral("\"%1\"").arg(QString::fromStdString(chinese)));
        cad::postCommand(QStringLiteral("SCRIPT\n%1/chinese.scr\n").arg(work));
        const QString saved = work + QStringLiteral("/scripted-") + QString::fromUtf8(d.file);
        ASSERT_EQ(doc->database()->saveAs(saved.toStdString()), cad::Es::eOk);
        // The saved drawing must keep its own code page and hold both texts, the one from the
        // routine and the one from the script, as the same characters.
        EXPECT_EQ(pipetest::EzdxfPipes(saved),
                  std::string("CODEPAGE ") + d.codePage + "\n" + pipetest::kPipes + "TEXT 0 " + chinese + "\nTEXT 0 閥門 " + chinese + "\n");
        cad::documentManager().closeDocument(doc);
    });
}

TEST_F(LispLoad, TheDrawingsCodePageIsASystemVariable)
{
    pipetest::ForEachPipeDrawing(pipetest::kAllSystems, [&](const pipetest::PipeDrawing& d) {
        cad::Document* doc = cad::documentManager().openDocument(pipetest::PipePath(d.file));
        ASSERT_TRUE(doc);
        // The drawing's code page is read back in the form stored for each test drawing.
        EXPECT_EQ(value(QStringLiteral("(getvar \"dwgcodepage\")")), QStringLiteral("\"%1\"").arg(QLatin1String(d.codePage)));
        // DWGCODEPAGE cannot be set, so the setvar counts as an error.
        EXPECT_EQ(value(QStringLiteral("(setvar \"DWGCODEPAGE\" \"ANSI_1252\")")), QStringLiteral("error"));
        cad::documentManager().closeDocument(doc);
    });
    // A new drawing's is the system's.
    const pipetest::SystemLanguage system("zh_TW.UTF-8");
    cad::documentManager().createNewDocument();
    // Under a zh_TW system language a new drawing reports ANSI_950.
    EXPECT_EQ(value(QStringLiteral("(getvar \"DWGCODEPAGE\")")), QStringLiteral("\"ANSI_950\""));
}

// A routine or a script saved with a byte order mark is read in the encoding the mark names,
// whatever the system's code page, and the mark is no part of its first line.
TEST_F(LispLoad, AByteOrderMarkNamesTheEncodingOfARoutineOrScript)
{
    // The system language is Chinese, so a file without a mark would be read in that code page;
    // the marks must override it.
    const pipetest::SystemLanguage system("zh_TW.UTF-8");
    const QString work = qEnvironmentVariable("VANTREL_TEST_WORK");
    // The encoder writes the byte order mark and then each UTF-16 code unit as two bytes; for 'A'
    // (0x0041) little-endian gives 41 00 and big-endian gives 00 41.
    const auto utf16 = [](const QString& text, bool little) {
        QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
            bytes.append(little ? low : high).append(little ? high : low);
        }
        return bytes;
    };
    struct Case {
        const char* what;
        std::function<QByteArray(const QString&)> encode;
    };
    const Case cases[] = {
        {"UTF-8", [](const QString& text) { return "\xEF\xBB\xBF" + text.toUtf8(); }},
        {"UTF-16LE", [&](const QString& text) { return utf16(text, true); }},
        {"UTF-16BE", [&](const QString& text) { return utf16(text, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto write = [&](const QString& path, const QString& text) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.encode(text));
        };
        write(work + QStringLiteral("/marked.lsp"), QStringLiteral("(setq routine \"許功蓋\")\n"));
        write(work + QStringLiteral("/marked.scr"), QStringLiteral("(setq script \"閥門\")\n"));
        // Both variables are cleared before each case, so a value left by an earlier encoding
        // cannot pass this one.
        value(QStringLiteral("(setq routine nil script nil)"));
        // load answers the value of the file's last form, which is the string itself.
        EXPECT_EQ(value(QStringLiteral("(load \"%1/marked.lsp\")").arg(work)), QStringLiteral("\"許功蓋\""));
        cad::postCommand(QStringLiteral("SCRIPT\n%1/marked.scr\n").arg(work));
        EXPECT_EQ(value(QStringLiteral("(list routine script)")), QStringLiteral("(\"許功蓋\" \"閥門\")"));
    }
}
