#include "codeconv/textconverter.h"

#include <QDir>
#include <cerrno>
#include <gtest/gtest.h>

using kodrin::TextConverter;

namespace {

QString configFolder()
{
    return qEnvironmentVariable("VANTREL_BIN") + QStringLiteral("/TVTLSYS/");
}

std::string hexOf(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

TEST(TextConverter, EachModeOnItsBytes)
{
    struct Case { int mode; std::string in; std::string out; size_t lost = 0; };
    const Case cases[] = {
        {2, "\xA4\xA4", "\xD6\xD0"},                       // 中, Big5 to GBK
        {2, "A\xA4\xA4 1", "A\xD6\xD0 1"},
        {2, "\xA4", "?", 1},                                // cut at the end
        {4, "\xBA\xBA", "\x9D\x68"},                       // 汉 to 漢 within GBK
        {3, "\x9D\x68\xD6\xD0", "\xBA\xBA\xD6\xD0"},       // 漢中 to 汉中 within GBK
        {0, "\xBA\xBA", "\xBA\x7E"},                       // 汉 in GBK to 漢 in Big5
        {0, "\x81\x40", "?", 1},                            // 丂: no Big5 character
        {0, "\xCD\xB7\xB7\xA2", "\xC0\x59\xB5\x6F"},       // 头发 to 頭發, one character at a time
        {0, "\x80", "\xA3\xE1"},                            // the euro sign: one byte becomes two
        {1, "\xBA\x7E", "\xBA\xBA"},                       // 漢 in Big5 to 汉 in GBK
        {1, "\xFF\xBA\x7E", "?\xBA\xBA", 1},               // a byte that is no Big5
        {5, "\\U+6C49", "\xBA\x7E"},                        // 汉 as Big5's 漢
        {5, "x\\U+6C49y\\U+4e2d", "x\xBA\x7Ey\\U+4e2d"},    // lower-case digits are no escape
        {5, "\\U+0041x", "Ax"},                             // a single-byte character
        {5, "\\U+4E0", "\\U+4E0"},                          // too short
        {5, "\\U+0000", "\\U+0000"},                        // a text holds no NUL
        {5, "\\U+4E02", "?", 1},                            // GBK has it, Big5 does not
        {5, "\\U+00E9", "?", 1},                            // é: GBK has it, Big5 does not
        {5, "\\U+D840\\U+DC00 \\U+D83D\\U+DE00", "? ?", 2},  // 𠀀 and 😀: one character each
        {5, "\\U+DC00\\U+D840", "??", 2},                   // halves without their pair
        {5, "\xB3\x5CU+6C49", "\xB3\x5CU+6C49"},            // 許's second byte is a backslash
        {5, "no escapes", "no escapes"},
        {6, "\xA4\xA4", "\xA4\xA4"},                       // no such mode
        {-1, "\xA4\xA4", "\xA4\xA4"},
    };
    for (const Case& c : cases) {
        const TextConverter converter(c.mode, configFolder());
        ASSERT_TRUE(converter.isOpen()) << c.mode << " " << converter.errorText().toStdString();
        size_t lost = 0;
        const std::string got = converter.ConvertText(c.in, &lost);
        EXPECT_EQ(hexOf(got), hexOf(c.out)) << "mode " << c.mode << ": " << hexOf(c.in);
        EXPECT_EQ(lost, c.lost) << "mode " << c.mode << ": " << hexOf(c.in);
    }
}

// One converter serves every text of a drawing: malformed bytes of one text (a stray trail byte,
// a sequence cut short, a too long form) leave the characters of the next as they map alone.
TEST(TextConverter, MalformedUtf8LeavesLaterTextsMappedAsTheyAre)
{
    struct Case { int mode; std::string before; std::string text; std::string out; };
    const Case cases[] = {
        {3, "\xA9", "\xC2\xA9", "\xC2\xA9"},                            // © after its trail byte alone
        {3, "\xE0\x82\xA9", "\xC2\xA9", "\xC2\xA9"},                  // after a too long form of it
        {3, "\xE9\xE0\xBD", "\xE9\xA0\xBD", "\xE9\xA2\x93"},          // 頽 to 颓
        {4, "\xE5\x40\xB4", "\xE5\x80\xB4", "\xE5\x80\xB4"},          // 倴 maps to itself
        {4, "\xE5\x24\xB4", "\xE5\xA4\xB4", "\xE9\xA0\xAD"},          // 头 to 頭
    };
    for (const Case& c : cases) {
        const TextConverter converter(c.mode, configFolder(), true);
        ASSERT_TRUE(converter.isOpen()) << converter.errorText().toStdString();
        converter.ConvertText(c.before);
        EXPECT_EQ(hexOf(converter.ConvertText(c.text)), hexOf(c.out)) << "after " << hexOf(c.before);
    }
}

TEST(TextConverter, ModesWithoutTheirCharacterMapRefuse)
{
    const QString empty = QDir::tempPath() + QStringLiteral("/no-configuration/");
    for (int mode : {0, 1, 3, 4, 5}) {
        const TextConverter converter(mode, empty);
        EXPECT_FALSE(converter.isOpen()) << mode;
        EXPECT_EQ(converter.error(), ENOENT) << mode;
        EXPECT_TRUE(converter.errorText().contains(QStringLiteral("Kodrin"))) << converter.errorText().toStdString();
        EXPECT_EQ(converter.ConvertText("\xBA\xBA"), "\xBA\xBA");
    }
    const TextConverter big5ToGbk(2, empty);
    EXPECT_TRUE(big5ToGbk.isOpen());
    EXPECT_EQ(big5ToGbk.ConvertText("\xA4\xA4"), "\xD6\xD0");
}

}  // namespace
