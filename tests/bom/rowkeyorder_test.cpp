// The sort order of the tree list's rows: the pairs it promises, and a strict weak order that
// std::sort may rely on.
#include "bom/tree/rowkeyorder.h"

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
}

TEST(RowKeyOrder, IsAStrictWeakOrderOverMixedTexts)
{
    const QStringList texts = {"Pipe9", "Pipe10", "pipe10", "PIPE9", "abc", "abc5", "ABC", "abc05", "",
                               "9", "10", "a1b", "A1B", "a01b", "Pipe", "PIPE", "pipe9x", "Ω1", "ω1"};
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
