// Numbers read from texts as strtod reads them in the C locale, whatever the process's locale.
#include "os/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <random>
#include <string>

namespace {

// What strtod in the C locale makes of a text: its value and how much of it it read.
std::pair<double, size_t> strtodC(const std::string& text)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* stop = nullptr;
    const double v = strtod_l(text.c_str(), &stop, c);
    return {v, size_t(stop - text.c_str())};
}

void expectAsStrtod(const std::string& text)
{
    const auto [want, wantRead] = strtodC(text);
    double got = -12345;
    const size_t read = os::readNumber(text, got);
    EXPECT_EQ(read, wantRead) << text;
    if (read > 0)
        EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << text;
}

}  // namespace

TEST(Numbers, ReadAsStrtodReadsThem)
{
    for (const char* text : {"0", "-0", "-0.0", "1.", ".5", "-.5", "12.375", "-12.375", "  \t7.25", "+7.25", "0.1",
                             "0.30000000000000004", "123456789012345.6", "9007199254740991", "9007199254740993",
                             "1.0000000000000000000001", "0.0000000000000000000001", "1e5", "1.5e-3", "2E+10",
                             "1.5e", "0x1A", "0X10", "1.5x", "inf", "-nan", "1.5abc", "12,5", "1_000", ".", "-",
                             "+-1", "", "  ", "1e400", "-1e-400", "00012.50"})
        expectAsStrtod(text);
    // Around the most decimals read the plain way: each side of that limit.
    for (int decimals = 20; decimals <= 25; ++decimals)
        for (const char* last : {"1", "5", "9"}) {
            expectAsStrtod("0." + std::string(size_t(decimals - 1), '0') + last);
            expectAsStrtod("-3." + std::string(size_t(decimals - 1), '0') + last);
        }
    // Decimals of every length, up to more digits than a double holds exactly.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        const int whole = int(random() % 12), fraction = int(random() % 14);
        for (int k = 0; k < whole; ++k)
            text += char('0' + random() % 10);
        text += '.';
        for (int k = 0; k < fraction; ++k)
            text += char('0' + random() % 10);
        expectAsStrtod(text);
    }
}

// Numbers typed or pasted into dialogs: the C form, or the locale's with its decimal separator and
// its grouping; anything else is no number.
TEST(Numbers, TypedAsPeopleWriteThem)
{
    const QLocale german(QLocale::German, QLocale::Germany), french(QLocale::French, QLocale::France),
        taiwan(QLocale::Chinese, QLocale::Taiwan), c = QLocale::c();
    const double none = -99;
    const struct {
        const QLocale& locale;
        const char16_t* text;
        double value;  // none: no number
        const char16_t* plain = nullptr;
    } cases[] = {
        {german, u"2,5", 2.5, u"2.5"},
        {german, u"1.234,5", 1234.5, u"1234.5"},
        {german, u"-1.234.567,25", -1234567.25, u"-1234567.25"},
        {german, u"2,", 2, u"2."},  // on the way to "2,5"
        {german, u",5", 0.5},
        {german, u"1,5e2", 150},
        {german, u"2.5", 2.5, u"2.5"},    // the C form, as the dialogs show numbers
        {german, u"1.234", 1.234},        // both forms: the C form's
        {german, u"1.23,5", none},        // a group of two
        {german, u"1.2345,5", none},      // a group of four
        {german, u"1234.567,5", none},    // a first group of four
        {german, u".234,5", none},        // a separator with no digits before it
        {german, u"1..234,5", none},
        {german, u"1,234.5", none},
        {german, u"1 234,5", none},
        {french, u"1 234,5", 1234.5, u"1234.5"},
        {french, u"1\u00A0234,5", 1234.5},
        {french, u"-1\u202F234\u202F567,5", -1234567.5},
        {french, u"1 23,5", none},
        {french, u"12 mm", none},
        {french, u"5 ", none},
        {taiwan, u"1,234.5", 1234.5, u"1234.5"},
        {taiwan, u"1,234", 1234},
        {taiwan, u"2,5", none},
        {c, u"1,234,567.5", 1234567.5},
        {c, u"1e3", 1000, u"1e3"},
        {c, u"+7", 7},
        {c, u"12 mm", none},
        {c, u" 5", none},
        {c, u"", none},
        {c, u"-", none},
        {c, u".", none},
        {c, u"1e", none},
        {c, u"0x10", none},
        {c, u"inf", none},
        {c, u"1e400", none},
        // A Chinese input method's full-width forms are their digits, signs, points and commas.
        {c, u"１２", 12, u"12"},
        {taiwan, u"１２３．５", 123.5, u"123.5"},
        {taiwan, u"－１，２３４．５", -1234.5, u"-1234.5"},
        {german, u"１．２３４，５", 1234.5, u"1234.5"},
        {c, u"１ｅ３", 1000, u"1e3"},
        {c, u"１２　", none},  // an ideographic space after it
    };
    for (const auto& t : cases) {
        const QString text = QString::fromUtf16(t.text);
        double value = none;
        EXPECT_EQ(os::readTypedNumber(text, value, t.locale), t.value != none) << text.toStdString();
        EXPECT_EQ(value, t.value) << text.toStdString();
        if (t.plain)
            EXPECT_EQ(os::typedNumberText(text, t.locale), QString::fromUtf16(t.plain)) << text.toStdString();
    }

    // Integers: a sign and decimal digits, an input method's full-width ones as theirs; the whole
    // text, within a long long.
    const qlonglong noInteger = -99;
    const struct {
        const char16_t* text;
        qlonglong value;  // noInteger: none
    } integers[] = {
        {u"123", 123},      {u"-45", -45},     {u"+7", 7},          {u"007", 7},
        {u"１２３", 123},   {u"－４５", -45},  {u"＋７", 7},        {u"9223372036854775807", 9223372036854775807},
        {u"9223372036854775808", noInteger},   {u"1.0", noInteger}, {u"1,234", noInteger},
        {u"1e3", noInteger}, {u"0x10", noInteger}, {u"", noInteger}, {u"-", noInteger},
        {u" 5", noInteger}, {u"5 ", noInteger}, {u"１２　", noInteger}, {u"\u0663", noInteger},  // an Arabic-Indic 3
    };
    for (const auto& t : integers) {
        const QString text = QString::fromUtf16(t.text);
        qlonglong value = noInteger;
        EXPECT_EQ(os::readTypedInteger(text, value), t.value != noInteger) << text.toStdString();
        EXPECT_EQ(value, t.value) << text.toStdString();
    }
}
