// The sort order of the tree list's rows: the pairs it promises, and a strict weak order that
// std::sort may rely on.
#include "bom/tree/rowkeyorder.h"
#include "os/codepage.h"
#include "os/language.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

TEST(RowKeyOrder, KeepsThePromisedPairsAndReversesThemDescending)
{
    const std::pair<const char*, const char*> before[] = {
        {"Pipe9", "Pipe10"},   {"pipe10", "PIPE9"},  {"abc", "abc5"},      {"Pipe09", "Pipe10"},
        {"a", "B"},            {"", "a"},            {"x2y", "x2z"},       {"pipe", "Pipe"},
        {"P0000000000000000000000009", "P1000000000000000000000000"},
        {"P999999999999999999999999", "P1000000000000000000000000"},
    };
    for (const auto& [a, b] : before) {
        EXPECT_EQ(CompareRowTexts(a, b), -1) << a << " before " << b;
        EXPECT_EQ(CompareRowTexts(b, a), 1) << b << " after " << a;
    }
    EXPECT_EQ(CompareRowTexts("Pipe9", "Pipe9"), 0);
    // Every letter is the same letter in either case: the next one decides.
    for (char c = 'a'; c <= 'z'; ++c) {
        const QString lower = QString(QChar(c)), upper = lower.toUpper();
        for (const auto& [a, b] : {std::pair{lower + u'a', upper + u'b'}, std::pair{upper + u'a', lower + u'b'}}) {
            EXPECT_EQ(CompareRowTexts(a, b), -1) << a.toStdString() << " before " << b.toStdString();
            EXPECT_EQ(CompareRowTexts(b, a), 1) << b.toStdString() << " after " << a.toStdString();
        }
    }
}

TEST(RowKeyOrder, IsAStrictWeakOrderOverMixedTexts)
{
    const QStringList texts = {"Pipe9", "Pipe10", "pipe10", "PIPE9", "abc", "abc5", "ABC", "abc05", "",
                               "9", "10", "a1b", "A1B", "a01b", "Pipe", "PIPE", "pipe9x", "Ω1", "ω1",
                               "乙", "兀", "丄", "乤", "给", "英A", "英a", "é"};
    for (const QString& a : texts) {
        EXPECT_EQ(CompareRowTexts(a, a), 0);
        for (const QString& b : texts) {
            EXPECT_EQ(CompareRowTexts(a, b), -CompareRowTexts(b, a)) << a.toStdString() << " " << b.toStdString();
            for (const QString& c : texts)
                if (CompareRowTexts(a, b) < 0 && CompareRowTexts(b, c) < 0)
                    EXPECT_LT(CompareRowTexts(a, c), 0) << a.toStdString() << " " << b.toStdString() << " " << c.toStdString();
        }
    }
}

// Names sort in the order of the system language's code page, as a drafter there expects it:
// Big5's by strokes, GBK's by sounds. Only ASCII letters are compared case-blind: a trail byte
// that looks like one (乙 is A4 41, 丄 81 41) keeps its place. A character the code page lacks
// comes after those it holds.
TEST(RowKeyOrder, SortsInTheSystemLanguagesCodePage)
{
    const int codePage = os::codePageOfLanguage(os::systemDefaultLanguage());
    const QStringList sorted = codePage == os::CP_BIG5
                                   ? QStringList{"a", "B", "一", "乙", "丁", "七", "人", "久", "乞", "兀", "给"}
                               : codePage == os::CP_GBK ? QStringList{"a", "B", "丄", "乕", "乛", "乤", "阿", "波", "次", "的"}
                                                        : QStringList{"a", "B", "é", "一", "丁"};
    QStringList rows = sorted;
    std::mt19937 random(3);
    for (int i = 0; i < 5; ++i) {
        std::shuffle(rows.begin(), rows.end(), random);
        std::sort(rows.begin(), rows.end(), [](const QString& a, const QString& b) { return CompareRowTexts(a, b) < 0; });
        EXPECT_EQ(rows, sorted) << codePage;
    }
}

TEST(RowKeyOrder, SortsFourThousandShuffledRowsIntoThePromisedOrder)
{
    const QStringList kinds = {"Pipe9", "Pipe10", "pipe10", "PIPE9", "abc", "abc5"};
    QStringList rows;
    for (int i = 0; i < 4000; ++i)
        rows << kinds[i % kinds.size()];
    std::mt19937 random(15);
    std::shuffle(rows.begin(), rows.end(), random);
    std::sort(rows.begin(), rows.end(), [](const QString& a, const QString& b) { return CompareRowTexts(a, b) < 0; });
    // Each kind in one run, in this order.
    QStringList runs;
    for (const QString& row : rows)
        if (runs.isEmpty() || runs.back() != row)
            runs << row;
    EXPECT_EQ(runs, QStringList({"abc", "abc5", "pipe10", "Pipe9", "Pipe10", "PIPE9"}));
}

}  // namespace
