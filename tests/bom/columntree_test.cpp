// The tree list's rows and columns, cutting, header clicks and sorting, and the index the
// pages find their rows with.
#include "bom/bomrows.h"
#include "bom/tree/cellcut.h"
#include "bom/tree/columntree.h"
#include "bom/tree/columntreeframe.h"
#include "bom/tree/sortheaderctrl.h"

#include <QStringList>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <random>

namespace {

QStringList Columns(const ColumnTreeItem* row, int n)
{
    QStringList texts;
    for (int c = 0; c < n; ++c)
        texts << row->GetColumnText(c);
    return texts;
}

// The rows depth first, two blanks a level, column 0 of each.
QStringList Outline(CColumnTree* tree)
{
    QStringList lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
        lines << QString(2 * level, u' ') + CColumnTree::Row(item)->GetColumnText(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), level + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

TEST(ColumnTreeItem, SettingAColumnPadsTheColumnsBeforeIt)
{
    ColumnTreeItem row;
    row.SetColumnText(0, "A");
    row.SetColumnText(3, "D");
    EXPECT_EQ(Columns(&row, 5), QStringList({"A", "", "", "D", ""}));
    ColumnTreeItem empty;
    empty.SetColumnText(1, "B");
    EXPECT_EQ(Columns(&empty, 2), QStringList({"", "B"}));
    EXPECT_EQ(empty.GetColumnText(5), "");
    EXPECT_EQ(empty.GetColumnText(-1), "");
}

// A length kept as a number shows its text rounded and reads back exact: a running sum that adds
// to it gathers no rounding of its texts.
TEST(ColumnTreeItem, LengthsKeptAsNumbersShowTheirTextsAndReadBackExact)
{
    struct Case {
        double length;
        int decimals;
    };
    const Case cases[] = {
        {0.125, 2},  {2.5, 0},       {0.005, 2},  {1.0049999999999999, 2}, {-0.001, 2}, {-2.675, 2},
        {1e17, 3},   {123.456789, 9}, {7.5, -1}, {0.1 + 0.2, 8},           {1e-9, 8},   {std::nan(""), 2},
    };
    for (const Case& c : cases) {
        ColumnTreeItem row;
        row.SetLength(3, c.length, c.decimals);
        EXPECT_EQ(row.GetColumnText(3), ColumnTreeItem::LengthText(c.length, c.decimals)) << c.length;
        EXPECT_EQ(std::bit_cast<uint64_t>(row.GetLength(3)), std::bit_cast<uint64_t>(c.length)) << c.length;
    }
    std::mt19937_64 random(15);
    for (int decimals = 0; decimals <= 8; ++decimals) {
        std::uniform_real_distribution<double> step(0, decimals % 2 ? 1000 : 0.01);
        ColumnTreeItem row;
        double sum = 0;
        for (int i = 0; i < 5000; ++i) {
            const double length = step(random);
            row.SetLength(3, row.GetLength(3) + length, decimals);
            sum += length;
            ASSERT_EQ(row.GetColumnText(3), ColumnTreeItem::LengthText(sum, decimals)) << decimals << " step " << i;
        }
    }
    // A written text gives way to nothing kept: it reads as itself.
    ColumnTreeItem row;
    row.SetLength(3, 3.14159, 2);
    row.SetColumnText(3, "3.14");
    EXPECT_EQ(row.GetLength(3), 3.14);
}

TEST(ColumnTreeItem, CountsKeptAsNumbersGiveWayToWrittenTexts)
{
    ColumnTreeItem row;
    row.SetColumnText(0, "P1");
    row.SetCount(2, 7);
    EXPECT_EQ(Columns(&row, 3), QStringList({"P1", "", "7"}));  // padded as a text would be
    row.SetCount(2, -3);
    EXPECT_EQ(row.GetColumnText(2), "0");
    EXPECT_EQ(row.GetCount(2), 0);
    row.SetColumnText(2, "0");
    row.SetCount(2, 7);
    row.SetColumnText(2, "0");  // the same text as before the number
    EXPECT_EQ(row.GetColumnText(2), "0");
    EXPECT_EQ(row.GetCount(2), 0);
    row.SetColumnText(2, "12");
    EXPECT_EQ(row.GetCount(2), 12);
}

TEST(CellCut, DropsCharactersUntilTheTextFitsThenOneMoreForTheDots)
{
    // Every character 10 pixels wide.
    const TextMeasure measure = [](const QString& t) { return int(t.size()) * 10; };
    struct Case {
        const char* text;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {"abcd", 48, "abcd"},  // fits into width - 8
        {"abcde", 48, "abc..."},  // fits only without its last character
        {"abcdefgh", 30, "a..."},
        {"ab", 8, "..."},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutCellText(c.text, c.width, measure), c.shown) << c.text << " in " << c.width;
    // A surrogate pair is never split.
    const QString clef = QString::fromUtf8("a\xF0\x9D\x84\x9E" "bc");  // a, U+1D11E, b, c: 5 units
    EXPECT_EQ(CutCellText(clef, 38, measure), "a...");
}

TEST(ColumnTreeFrame, ADraggedThumbRestsOnTheNextMultipleOfSixWithinTheLimit)
{
    const int cases[][3] = {
        // position, limit, resting place
        {0, 100, 0}, {1, 100, 6}, {5, 100, 6}, {6, 100, 12}, {13, 100, 18}, {97, 100, 99}, {50, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CColumnTreeFrame::ThumbPosition(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

class ColumnTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<CColumnTreeFrame>();
        tree = frame->Tree();
        tree->InsertColumn(0, "M. No", 0, 60);
        tree->InsertColumn(1, "M. Content", 0, 60);
    }
    std::unique_ptr<CColumnTreeFrame> frame;
    CColumnTree* tree = nullptr;
};

TEST_F(ColumnTreeTest, HeaderClicksSortAscendingThenDescendingAndMoveTheMark)
{
    CSortHeaderCtrl* header = tree->Header();
    EXPECT_EQ(header->GetSortState(0), 0);  // the up mark before any sort
    EXPECT_EQ(header->GetSortState(1), -1);
    for (const char* text : {"Pipe10", "abc5", "Pipe9", "abc"})
        tree->InsertRow(text, 0);
    emit header->sectionClicked(0);
    EXPECT_EQ(header->GetSortState(0), 1);
    EXPECT_EQ(Outline(tree), QStringList({"Pipe10", "Pipe9", "abc5", "abc"}));
    emit header->sectionClicked(0);
    EXPECT_EQ(header->GetSortState(0), 0);
    EXPECT_EQ(Outline(tree), QStringList({"abc", "abc5", "Pipe9", "Pipe10"}));
    emit header->sectionClicked(1);
    EXPECT_EQ(header->GetSortState(0), -1);
    EXPECT_EQ(header->GetSortState(1), 0);
    emit header->sectionClicked(1);
    EXPECT_EQ(header->GetSortState(1), 1);
}

TEST_F(ColumnTreeTest, SortingReachesEveryLevel)
{
    ColumnTreeItem* top = tree->InsertRow("d", 0);
    ColumnTreeItem* group = tree->InsertRow("G10", 1, top);
    tree->InsertRow("G9", 1, top);
    tree->InsertRow("2-2", 2, group);
    tree->InsertRow("10-1", 2, group);
    tree->InsertRow("a", 0);
    tree->SortAllLevels(0, true);
    EXPECT_EQ(Outline(tree), QStringList({"a", "d", "  G9", "  G10", "    2-2", "    10-1"}));
    tree->SortAllLevels(0, false);
    EXPECT_EQ(Outline(tree), QStringList({"d", "  G10", "    10-1", "    2-2", "  G9", "a"}));
}

TEST_F(ColumnTreeTest, TheIndexFollowsTextsAndDeletedRows)
{
    ColumnTreeItem* drawing = tree->InsertRow("A.dwg <C:\\D\\>", 0);
    ColumnTreeItem* group = tree->InsertRow("P1", 1, drawing);
    tree->SetCellText(group, 1, "Pipe");
    ColumnTreeItem* other = tree->InsertRow("P2", 1, drawing);
    ColumnTreeItem* e1 = tree->InsertRow("1-5", 2, group);
    ColumnTreeItem* e2 = tree->InsertRow("1-5", 2, other);
    // Drawing labels keep their case (two files may differ by it alone); groups ignore it.
    EXPECT_EQ(tree->FindDrawingRowByLabel("A.dwg <C:\\D\\>"), drawing);
    EXPECT_EQ(tree->FindDrawingRowByLabel("a.DWG <c:\\d\\>"), nullptr);
    EXPECT_EQ(tree->FindGroupRow(drawing, "p1", "PIPE"), group);
    EXPECT_EQ(tree->FindGroupRow(drawing, "P1", ""), nullptr);
    EXPECT_EQ(tree->FindEntity(group, "1-5")->row, e1);
    EXPECT_EQ(tree->FindEntities(drawing, "1-5").size(), 2);
    // Where an ID ends and a name begins is part of a group's key.
    ColumnTreeItem* split = tree->InsertRow(QStringList{"a", QString::fromUtf8("\xc3\xbf" "b")}, 1, drawing);
    EXPECT_EQ(tree->FindGroupRow(drawing, QString::fromUtf8("a\xc3\xbf"), "b"), nullptr);
    EXPECT_EQ(tree->FindGroupRow(drawing, "A", QString::fromUtf8("\xc5\xb8" "B")), split);

    tree->SetCellText(group, 0, "P3");
    EXPECT_EQ(tree->FindGroupRow(drawing, "P1", "Pipe"), nullptr);
    EXPECT_EQ(tree->FindGroupRow(drawing, "P3", "Pipe"), group);
    tree->DeleteRow(group);
    EXPECT_EQ(tree->FindEntities(drawing, "1-5"), QList<EntityEntry*>({e2->Entity()}));
    EXPECT_EQ(tree->FindGroupRow(drawing, "P3", "Pipe"), nullptr);
    // Two rows of one key in a group: the first sibling is found, the other once the first went.
    ColumnTreeItem* again = tree->InsertRow("1-5", 2, other);
    EXPECT_EQ(tree->FindEntity(other, "1-5")->row, e2);
    tree->DeleteRow(e2);
    EXPECT_EQ(tree->FindEntity(other, "1-5")->row, again);
    EXPECT_EQ(tree->FindEntities(drawing, "1-5"), QList<EntityEntry*>({again->Entity()}));
    tree->DeleteRow(drawing);
    EXPECT_EQ(tree->FindDrawingRowByLabel("A.dwg <C:\\D\\>"), nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

// Every text of the counts, a line a row.
QStringList Flat(const BomCounts& counts)
{
    QStringList lines;
    for (const BomDrawingCount& d : counts) {
        lines << QStringList{d.label, d.count, d.length}.join(u'|');
        for (const BomGroupCount& g : d.groups) {
            lines << QStringList{" ", g.id, g.name, g.count, g.length, g.memo}.join(u'|');
            for (const BomEntityCount& e : g.entities)
                lines << QStringList{"  ", e.key, e.kind, e.count, e.length}.join(u'|');
        }
    }
    return lines;
}

// Entities counted into closed groups are kept as records: opening the groups at the end shows
// the rows, in the order and with the texts, that groups open all along show after the same
// counting, moves, removals and sorts.
TEST(ColumnTreeEntities, GroupsOpenedLateShowWhatGroupsOpenAllAlongShow)
{
    struct Tree {
        std::unique_ptr<CColumnTreeFrame> frame = std::make_unique<CColumnTreeFrame>();
        CColumnTree* tree = frame->Tree();
        BomDrawingRef drawing{"A.dwg <C:\\D\\>"};
    } late, early;
    for (Tree* t : {&late, &early})
        for (int c = 0; c < 5; ++c)
            t->tree->InsertColumn(c, QString::number(c), 0, 50);
    const std::vector<BomGroupRef> g1 = {{"G1", "Pipe", "m"}}, g2 = {{"G2", "Rod", ""}},
                                   sub = {{"G1", "Pipe", "m"}, {"S1", "Sub", ""}};
    const auto both = [&](const std::function<void(Tree&)>& change) {
        change(late);
        change(early);
        early.tree->expandAll();
    };
    const auto add = [&](const char* key, const char* kind, double length, const std::vector<BomGroupRef>& groups) {
        both([&](Tree& t) { bomrows::AddEntity(t.tree, t.drawing, {key, kind, 1, length}, groups, 2); });
    };
    add("1-10", "LINE", 10, g1);
    add("1-9", "ARC", 2.5, g1);
    add("1-2", "LINE", 1.25, g1);
    add("-5-7", "TEXT", 0, g2);
    add("1-3", "CIRCLE", 3, sub);
    add("1-2", "LINE", 4, g2);  // moved, with a new length
    add("1-10", "LINE", 11, g1);  // stretched
    both([&](Tree& t) { bomrows::RemoveEntity(t.tree, t.drawing, "1-9", g1); });
    both([&](Tree& t) { t.tree->SortAllLevels(0, false); });
    add("1-4", "LINE", 1, g1);
    both([&](Tree& t) { t.tree->SortAllLevels(3, true); });

    ColumnTreeItem* group = late.tree->FindGroupRow(late.tree->TopRow(0), "G1", "Pipe");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->childCount(), 0);
    EXPECT_EQ(group->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(Flat(late.tree->GetCounts()), Flat(early.tree->GetCounts()));
    // Opened as a click on its button does.
    late.tree->expandItem(group);
    EXPECT_EQ(group->childCount(), 3);
    EXPECT_EQ(late.tree->FindEntity(group, "1-3")->row, group->child(1));  // sorted by length
    late.tree->expandAll();
    EXPECT_EQ(Outline(late.tree), Outline(early.tree));
    EXPECT_EQ(Flat(late.tree->GetCounts()), Flat(early.tree->GetCounts()));
    // An open group counts with rows at once.
    add("1-5", "LINE", 1, g1);
    EXPECT_EQ(group->childCount(), 4);
    EXPECT_EQ(Outline(late.tree), Outline(early.tree));
}

// The table finds every key left after keys went in any order (their slots moved back over
// the gaps), through its growth.
TEST(ColumnTreeEntities, TheTableFindsWhatIsLeftAfterRemovals)
{
    EntityTable table;
    std::vector<std::unique_ptr<EntityEntry>> entities;
    for (int i = 0; i < 3000; ++i) {
        entities.push_back(std::make_unique<EntityEntry>());
        entities.back()->key = RowKey(QStringLiteral("1-%1").arg(i % 2000));  // a thousand keys twice
        table.Push(entities.back().get());
    }
    std::vector<int> order(entities.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<bool> left(entities.size(), true);
    for (size_t n = 0; n < order.size(); ++n) {
        table.Remove(entities[order[n]].get());
        left[order[n]] = false;
        if (n % 500 != 0 && n + 1 != order.size())
            continue;
        for (size_t i = 0; i < entities.size(); ++i) {
            QList<EntityEntry*> found;
            for (EntityEntry* e = table.First(entities[i]->key); e; e = e->nextOfKey)
                found << e;
            ASSERT_EQ(found.contains(entities[i].get()), bool(left[i])) << "entity " << i << " after " << n;
        }
    }
}

// An entity's key text is kept as its two numbers; any other text as itself, case ignored.
TEST(ColumnTreeEntities, KeysOfEntityNamesAndOfOtherTexts)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"1-5", "1-5", true},    {"1-5", "1-6", false},  {"1-5", "5-1", false},   {"1-5", "01-5", false},
        {"1--5", "1--5", true},  {"-1-5", "1-5", false}, {"P-1", "p-1", true},    {"1-5", "1-5 ", false},
        {"-2147483648-2147483647", "-2147483648-2147483647", true}, {"2147483648-1", "2147483648-1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowKey(QString(c.a)) == RowKey(QString(c.b)), c.same) << c.a << " " << c.b;
    for (const char* text : {"1-5", "0-0", "1--5", "-2147483648-2147483647"}) {
        EXPECT_TRUE(RowKey(QString(text)).IsHandle()) << text;
        EXPECT_EQ(RowKey(QString(text)).HandleText(), text);
    }
    for (const char* text : {"01-5", "-0-1", "1-", "-1", "1-5x", "2147483648-1", "", "1+5"})
        EXPECT_FALSE(RowKey(QString(text)).IsHandle()) << text;
}

TEST_F(ColumnTreeTest, TheListShowsAndSortsByNumberCells)
{
    tree->InsertColumn(2, "Count", 1, 40);
    for (const char* id : {"P1", "P2", "P3"})
        tree->InsertRow(id, 1);
    tree->SetCellCount(tree->TopRow(0), 2, 10);
    tree->SetCellCount(tree->TopRow(1), 2, 9);
    tree->SetCellText(tree->TopRow(2), 2, "11");
    tree->SortAllLevels(2, true);
    EXPECT_EQ(Outline(tree), QStringList({"P2", "P1", "P3"}));
    EXPECT_EQ(tree->model()->index(1, 2).data().toString(), "10");
}

TEST_F(ColumnTreeTest, LevelsAndRowDataOfMissingRows)
{
    ColumnTreeItem* top = tree->InsertRow("d", 0);
    ColumnTreeItem* mid = tree->InsertRow("g", 1, top);
    ColumnTreeItem* low = tree->InsertRow("e", 2, mid);
    ColumnTreeItem* deeper = tree->InsertRow("x", 2, low);
    EXPECT_EQ(CColumnTree::GetRowLevel(top), 0);
    EXPECT_EQ(CColumnTree::GetRowLevel(mid), 1);
    EXPECT_EQ(CColumnTree::GetRowLevel(low), 2);
    EXPECT_EQ(CColumnTree::GetRowLevel(deeper), 0);
    EXPECT_EQ(tree->GetRowData(nullptr), -1);
    EXPECT_FALSE(tree->SetCellText(nullptr, 0, "x"));
    EXPECT_EQ(tree->GetCellText(nullptr, 0), "");
}

}  // namespace
