#include "os/codepage.h"
#include "os/language.h"
#include "testutil.h"

#include <gtest/gtest.h>

using namespace os;

namespace {

TEST(CodePage, ConvertsBetweenBig5GbkWesternAndUtf8)
{
    struct Case { int from; std::string in; int to; std::string out; };
    const Case cases[] = {
        {CP_BIG5, "\xA4\xA4\xA4\xE5", CP_UTF8, "中文"},
        {CP_GBK, "\xD6\xD0\xCE\xC4", CP_UTF8, "中文"},
        {CP_UTF8, "圖塊", CP_BIG5, "\xB9\xCF\xB6\xF4"},
        {CP_UTF8, "图块", CP_GBK, "\xCD\xBC\xBF\xE9"},
        {CP_BIG5, "\xA4\xA4\xA4\xE5", CP_GBK, "\xD6\xD0\xCE\xC4"},  // the same characters in both
        {CP_WESTERN, "caf\xE9 \x80", CP_UTF8, "café €"},
        {CP_BIG5, "ABC 123", CP_UTF8, "ABC 123"},
        {CP_GBK, "", CP_UTF8, ""},
    };
    for (const Case& c : cases) {
        const auto got = convertCodePage(c.in, c.from, c.to);
        ASSERT_TRUE(got.has_value()) << c.from << "->" << c.to << " " << c.out;
        EXPECT_EQ(*got, c.out) << c.from << "->" << c.to;
    }
    EXPECT_EQ(toUtf8("\xA4\xA4", CP_BIG5), std::optional<std::string>("中"));
    EXPECT_EQ(fromUtf8("中", CP_GBK), std::optional<std::string>("\xD6\xD0"));
}

TEST(CodePage, BytesThatDoNotConvertFail)
{
    struct Case { int from; std::string in; int to; };
    const Case cases[] = {
        {CP_BIG5, "\xA4", CP_UTF8},            // a character cut at the end
        {CP_BIG5, "\xA4\x05", CP_UTF8},        // not a trail byte
        {CP_UTF8, "们", CP_BIG5},              // simplified only
        {CP_UTF8, "中", CP_WESTERN},
        {CP_UTF8, "\xE4\xB8", CP_GBK},         // broken UTF-8
        {CP_UTF8, "abc", 437},                 // a code page we do not carry
    };
    for (const Case& c : cases)
        EXPECT_FALSE(convertCodePage(c.in, c.from, c.to).has_value()) << c.from << "->" << c.to;
}

TEST(CodePage, ReplacingConverterPutsOneQuestionMarkForEachCharacterThatDoesNotConvert)
{
    struct Case { int from; std::string in; int to; std::string out; };
    const Case cases[] = {
        {CP_BIG5, "\xA4\xA4\xA4\xE5", CP_GBK, "\xD6\xD0\xCE\xC4"},  // converts as it stands
        {CP_GBK, "\x81\x40", CP_BIG5, "?"},                            // a GBK character Big5 lacks
        {CP_GBK, "A\xBA\xBA\xD6\xD0" "B", CP_BIG5, "A?\xA4\xA4" "B"},        // simplified only, between others
        {CP_GBK, "\x80", CP_BIG5, "\xA3\xE1"},                          // the euro sign of both
        {CP_UTF8, "们A们", CP_BIG5, "?A?"},
        {CP_BIG5, "\xA4\x05\xA4\xA4", CP_GBK, "?\x05\xD6\xD0"},         // a lead byte without its trail
        {CP_BIG5, "\xA4\xA4\xA4", CP_GBK, "\xD6\xD0?"},                 // a character cut at the end
        {CP_UTF8, "\xFF" "a\xE4\xB8", CP_GBK, "?a?"},                       // bad UTF-8, a cut character
        {CP_GBK, "", CP_BIG5, ""},
    };
    for (const Case& c : cases) {
        const auto got = convertCodePageReplacing(c.in, c.from, c.to);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.out) << c.from << "->" << c.to << " " << c.out;
    }

    // One converter for many texts, and outputs longer than twice their input.
    const CodePageConverter western(CP_WESTERN, CP_UTF8);
    ASSERT_TRUE(western.isOpen());
    std::string euros, expected;
    for (int i = 0; i < 1000; ++i) {
        euros += '\x80';
        expected += "€";
    }
    EXPECT_EQ(western.convert(euros), expected);
    EXPECT_EQ(western.convert("caf\xE9"), "café");

    // A long text: characters across the converter's windows, bad bytes among them.
    std::string big5 = "A", gbk = "A";
    for (int i = 0; i < 1000; ++i) {
        big5 += i % 37 ? "\xA4\xA4" : "\xFF";
        gbk += i % 37 ? "\xD6\xD0" : "?";
    }
    big5 += "\xA4";
    gbk += "?";
    EXPECT_EQ(convertCodePageReplacing(big5, CP_BIG5, CP_GBK), std::optional<std::string>(gbk));

    const CodePageConverter unknown(CP_UTF8, 437);
    EXPECT_FALSE(unknown.isOpen());
    EXPECT_NE(unknown.error(), 0);
    EXPECT_EQ(unknown.convert("abc"), "");
    EXPECT_FALSE(convertCodePageReplacing("abc", 437, CP_UTF8).has_value());
}

TEST(CodePage, OutsideTextKeepsUtf8ElseUsesTheSystemCodePage)
{
    struct Case { QByteArray bytes; uint16_t lang; QString text; };
    const Case cases[] = {
        {"中文", LANG_CHINESE_PRC, QStringLiteral("中文")},  // valid UTF-8 is kept whatever the language
        {"\xA4\xA4\xA4\xE5", LANG_CHINESE_TAIWAN, QStringLiteral("中文")},
        {"\xA4\xA4\xA4\xE5", LANG_CHINESE_HONGKONG, QStringLiteral("中文")},
        {"\xD6\xD0\xCE\xC4", LANG_CHINESE_PRC, QStringLiteral("中文")},
        {"caf\xE9", LANG_ENGLISH_US, QStringLiteral("café")},
        {"\xA4\xA4\xFF", LANG_CHINESE_TAIWAN, QStringLiteral("中\uFFFD")},  // a bad byte, not the whole text
        {"", LANG_CHINESE_TAIWAN, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeOutsideText(c.bytes, c.lang), c.text) << c.text.toStdString();

    qputenv("LC_ALL", "zh_TW.UTF-8");
    EXPECT_EQ(decodeOutsideText("\xA4\xA4\xA4\xE5"), QStringLiteral("中文"));
    qunsetenv("LC_ALL");
}

// A byte order mark decides a text file's encoding; without one it is read as outside text. How
// the file was written (encoding, mark, line ends) is what it is written back in: a text read and
// written unchanged is the same bytes, and a form whose code page lacks a character writes nothing.
TEST(CodePage, TextFilesFollowTheirByteOrderMark)
{
    const auto utf16 = [](const QString& text, bool little) {
        QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
            bytes.append(little ? low : high).append(little ? high : low);
        }
        return bytes;
    };
    const QString text = QStringLiteral("[管線]\r\n\"名稱\"=\"😀\"\r\n");
    const QString lf = QStringLiteral("[管線]\n許功蓋\n");
    constexpr int kLittle = TextFileForm::kUtf16LittleEndian, kBig = TextFileForm::kUtf16BigEndian;
    struct Case {
        const char* what;
        QByteArray bytes;
        uint16_t lang;
        QString text;
        TextFileForm form;
        bool again = true;  // written back as the same bytes
    };
    const Case cases[] = {
        {"UTF-16, low byte first", utf16(text, true), LANG_CHINESE_PRC, text, {kLittle, true, true}},
        {"UTF-16, high byte first, LF", utf16(lf, false), LANG_CHINESE_TAIWAN, lf, {kBig, true, false}},
        {"UTF-16, a last half character", utf16(QStringLiteral("ab"), true) + 'c', LANG_ENGLISH_US, QStringLiteral("ab"),
         {kLittle, true, true}, false},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), LANG_CHINESE_TAIWAN, text, {CP_UTF8, true, true}},
        {"UTF-8, LF", lf.toUtf8(), LANG_ENGLISH_US, lf, {CP_UTF8, false, false}},
        {"Big5", "\xBA\xDE\xBDu", LANG_CHINESE_TAIWAN, QStringLiteral("管線"), {CP_BIG5, false, true}},
        {"Big5, LF", "\xB3\x5C\xA5\x5C\n\xBB\x5C\n", LANG_CHINESE_TAIWAN, QStringLiteral("許功\n蓋\n"),
         {CP_BIG5, false, false}},
        {"GBK, CR LF", "\xB9\xDC\xCF\xDF\r\n", LANG_CHINESE_PRC, QStringLiteral("管线\r\n"), {CP_GBK, false, true}},
        {"Western", "caf\xE9\r\n", LANG_ENGLISH_US, QStringLiteral("café\r\n"), {CP_WESTERN, false, true}},
        {"only a mark", "\xFF\xFE", LANG_ENGLISH_US, QString(), {kLittle, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextFileForm form;
        EXPECT_EQ(decodeTextFile(c.bytes, c.lang), c.text);
        EXPECT_EQ(decodeTextFile(c.bytes, c.lang, &form), c.text);
        EXPECT_EQ(form, c.form);
        if (c.again) {
            EXPECT_EQ(encodeTextFile(c.text, form), std::optional<QByteArray>(c.bytes));
        }
    }
    // Line ends follow the form, whichever the text has; a code page writes only what it holds.
    EXPECT_EQ(encodeTextFile(QStringLiteral("a\r\nb\n"), {CP_UTF8, false, false}), std::optional<QByteArray>("a\nb\n"));
    EXPECT_EQ(encodeTextFile(QStringLiteral("a\nb\r\n"), {CP_UTF8, false, true}), std::optional<QByteArray>("a\r\nb\r\n"));
    EXPECT_EQ(encodeTextFile(QStringLiteral("许"), {CP_BIG5, false, true}), std::nullopt);
    EXPECT_EQ(encodeTextFile(QStringLiteral("許"), {CP_WESTERN, false, true}), std::nullopt);
}

// Registry texts, scripts and the installer's registry text are read into lines by one rule:
// every carriage return before a line feed ends the line with it, so a text converted to CR LF
// twice reads as the text itself, and a line continued by a trailing backslash still ends in it.
TEST(CodePage, TextFileLinesEndAtTheLineFeedWithTheCarriageReturnsBeforeIt)
{
    QByteArray utf16("\xFF\xFE");
    for (const char c : QByteArray("[k]\r\r\n\"v\"=\"a\"\r\r\n"))
        utf16.append(c).append('\0');
    struct Case { const char* what; QByteArray bytes; QStringList lines; };
    const Case cases[] = {
        {"CR LF", "[k]\r\n\"v\"=\"a\"\r\n", {"[k]", "\"v\"=\"a\""}},
        {"converted to CR LF twice", "[k\\]\r\r\n\"v\"=\"a\"\r\r\n", {"[k\\]", "\"v\"=\"a\""}},
        {"a continued line converted twice", "\"b\"=hex:01,\\\r\r\n  02\r\r\n", {"\"b\"=hex:01,\\", "  02"}},
        {"UTF-16 converted twice", utf16, {"[k]", "\"v\"=\"a\""}},
        {"LF, a blank line, no final line end", "a\n\nb", {"a", "", "b"}},
        {"a carriage return inside a line", "a\rb\r\n", {"a\rb"}},
        {"a blank last line", "a\r\n\r\n", {"a", ""}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeTextLines(c.bytes), c.lines) << c.what;
}

TEST(CodePage, Utf8Validation)
{
    for (const char* good : {"", "abc", "中文", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"})
        EXPECT_TRUE(isValidUtf8(good)) << good;
    for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\x80", "\xA4\xA4"})
        EXPECT_FALSE(isValidUtf8(bad));
}

}  // namespace
