// The BOM page counts tagged entities live: event sequences and the rows they leave, exactly.
#include "bomtest.h"

using namespace bomtest;

namespace {

class BomPageEvents : public BomPageTest {
protected:
    CColumnTree* Open(uint32_t numAcc = 6)
    {
        SetNumber(PageKey("B"), "NUMACC", numAcc);
        page = OpenPage<CBomPage>("B", 3);
        return page ? page->Tree() : nullptr;
    }
    CBomPage* page = nullptr;
};

TEST_F(BomPageEvents, ALineIsCountedStretchedAndErasedAndTheSumsFollow)
{
    CColumnTree* tree = Open(2);
    ASSERT_TRUE(tree);
    EXPECT_EQ(Rows(tree), QStringList({"dwg||||"}));
    const cad::ObjectId line = Append(NewLine(), Bom("A1", "Pipe", "steel"));
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|10.00|", "  A1|Pipe|1|10.00|steel", "    #|LINE|1|10.00|"}));
    // Met again unchanged (a scan): nothing counted twice.
    ScanDrawingsForBom();
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|10.00|", "  A1|Pipe|1|10.00|steel", "    #|LINE|1|10.00|"}));
    Change<cad::Line>(line, [](cad::Line& l) { l.setEndPoint({12, 0, 0}); });
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|12.000000|", "  A1|Pipe|1|12.000000|steel", "    #|LINE|1|12.00|"}));
    // Reported with length 0, and back at 12: every row stays as it was.
    for (double end : {0.0, 12.0}) {
        Change<cad::Line>(line, [end](cad::Line& l) { l.setEndPoint({end, 0, 0}); });
        EXPECT_EQ(Rows(tree), QStringList({"dwg||1|12.000000|", "  A1|Pipe|1|12.000000|steel", "    #|LINE|1|12.00|"}))
            << end;
    }
    Erase(line);
    EXPECT_EQ(Rows(tree), QStringList({"dwg||0|0.000000|"}));
    Erase(line, false);
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|12.00|", "  A1|Pipe|1|12.00|steel", "    #|LINE|1|12.00|"}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

// Moves and rescans report lengths that did not change: the sums stay what a fresh count gives,
// however the rows round what they show, and the exports write them rounded from the exact sums.
TEST_F(BomPageEvents, MovesAndRescansLeaveTheSumsOfAFreshCount)
{
    CColumnTree* tree = Open(2);
    ASSERT_TRUE(tree);
    const cad::ObjectId lines[] = {Append(NewLine(), Bom("A1")),
                                   Append(std::make_unique<cad::Line>(cad::Point3d(0, 1, 0), cad::Point3d(3.14159, 1, 0)), Bom("A1")),
                                   Append(std::make_unique<cad::Line>(cad::Point3d(0, 2, 0), cad::Point3d(0, 2.718281, 0)), Bom("B2"))};
    // Stretched once: the sums are rewritten with six decimals from then on.
    Change<cad::Line>(lines[2], [](cad::Line& l) { l.setEndPoint({0, 4.718281, 0}); });
    // Each line moved across itself, so that its length stays exactly what it was.
    for (int i = 0; i < 100; ++i) {
        const cad::Vector3d across = i % 3 == 2 ? cad::Vector3d(1, 0, 0) : cad::Vector3d(0, 1, 0);
        Change<cad::Line>(lines[i % 3], [&](cad::Line& l) {
            l.setStartPoint(l.startPoint() + across);
            l.setEndPoint(l.endPoint() + across);
        });
    }
    for (int i = 0; i < 10; ++i)
        ScanDrawingsForBom();
    auto sums = [&] {
        std::vector<double> values;
        for (int d = 0; d < tree->topLevelItemCount(); ++d) {
            values.push_back(bomrows::LengthOf(tree->TopRow(d)));
            for (int g = 0; g < tree->TopRow(d)->childCount(); ++g)
                values.push_back(bomrows::LengthOf(CColumnTree::ChildRow(tree->TopRow(d), g)));
        }
        return values;
    };
    const std::vector<double> kept = sums();
    const BomCounts shown = tree->GetCounts();
    tree->DeleteAllRows();
    ScanDrawingsForBom();
    const std::vector<double> fresh = sums();
    ASSERT_EQ(kept.size(), 3u);
    ASSERT_EQ(fresh.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_NEAR(kept[i], fresh[i], 1e-9) << i;
    EXPECT_NEAR(fresh[0], 10 + 3.14159 + 2.718281, 1e-9);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].length, "15.859871");
    EXPECT_EQ(shown[0].groups[0].length, "13.14");
    EXPECT_EQ(shown[0].groups[0].entities[1].length, "3.14");
    EXPECT_EQ(shown[0].groups[1].length, "2.718281");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(BomPageEvents, AnEntityWhoseIdChangesIsCountedOnceUnderItsNewGroup)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    const cad::ObjectId line = Append(NewLine(), Bom("A1"));
    Append(NewLine(5), Bom("A1"));
    SetData(line, Bom("B2", "Rod"));
    EXPECT_EQ(Rows(tree), QStringList({"dwg||2|20.000000|", "  A1|Pipe|1|10.000000|", "    #|LINE|1|10.000000|",
                                       "  B2|Rod|1|10.000000|", "    #|LINE|1|10.000000|"}));
    // An emptied ID, and data taken away: the line reaches no group and its rows go.
    SetData(line, Bom(""));
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|10.000000|", "  A1|Pipe|1|10.000000|", "    #|LINE|1|10.000000|"}));
    SetData(line, Bom("B2", "Rod"));
    SetData(line, {{1001, kBomApplication}});
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|10.000000|", "  A1|Pipe|1|10.000000|", "    #|LINE|1|10.000000|"}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(BomPageEvents, SubItemsCountTheEntityInEachOfTheirGroups)
{
    CColumnTree* tree = Open(1);
    ASSERT_TRUE(tree);
    cad::XData data = {{1001, kBomApplication}};
    for (const char* id : {"A1", "S1", "S2"})
        for (const char* text : {id, "N", "", "", "", ""})
            data.push_back({1000, text});
    const cad::ObjectId line = Append(NewLine(), data);
    EXPECT_EQ(Rows(tree), QStringList({"dwg||3|30.0|", "  A1|N|1|10.0|", "    #|LINE|1|10.0|", "  S1|N|1|10.0|",
                                       "    #|LINE|1|10.0|", "  S2|N|1|10.0|", "    #|LINE|1|10.0|"}));
    // Without its sub-items it stays in its own group only.
    SetData(line, Bom("A1", "N"));
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|10.000000|", "  A1|N|1|10.0|", "    #|LINE|1|10.0|"}));
}

TEST_F(BomPageEvents, KindsAndLengthsFollowTheSwitches)
{
    SetNumber(PageKey("B"), "ARCLEN", 0);
    CColumnTree* tree = Open(1);
    ASSERT_TRUE(tree);
    Append(std::make_unique<cad::Arc>(cad::Point3d(0, 0, 0), 1.0, 0.0, 3.14159265358979), Bom("A"));
    Append(std::make_unique<cad::Circle>(cad::Point3d(0, 0, 0), cad::Vector3d(0, 0, 1), 1.0), Bom("C"));
    Append(std::make_unique<cad::Ellipse>(cad::Point3d(0, 0, 0), cad::Vector3d(0, 0, 1), cad::Vector3d(2, 0, 0), 0.5), Bom("E"));
    EXPECT_EQ(Rows(tree), QStringList({"dwg||3|6.3|", "  A|Pipe|1|0|", "    #|ARC|1|0.0|", "  C|Pipe|1|6.3|",
                                       "    #|CIRCLE|1|6.3|", "  E|Pipe|1|0|",
                                       "    #|UnSupport Entity Type, BOM Only Count Qty|1|0.0|"}));
}

TEST_F(BomPageEvents, AStoredNumAccAboveEightShowsEightDecimals)
{
    CColumnTree* tree = Open(4000000000u);
    ASSERT_TRUE(tree);
    EXPECT_EQ(page->m_numAcc, 8);
    Append(NewLine(), Bom("A1"));
    EXPECT_EQ(Rows(tree).value(2), "    #|LINE|1|10.00000000|");
}

TEST_F(BomPageEvents, ClosingADrawingTakesItsRowsAndAnErasureWithoutGroupShowsTheMessage)
{
    CColumnTree* tree = Open();
    ASSERT_TRUE(tree);
    const cad::ObjectId line = Append(NewLine(), Bom("A1"));
    // The group row is gone (deleted by hand): the erasure reports it once.
    tree->DeleteRow(CColumnTree::ChildRow(tree->TopRow(0), 0));
    Erase(line);
    EXPECT_EQ(boxes, QStringList({"BOM System wrong, Can't append Entity"}));
    // The drawing closes, and opens again with an empty row.
    g_mainBar->OnDrawingClosed(cad::curDoc()->fileName());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    g_mainBar->OnDrawingOpened(cad::curDoc()->fileName());
    EXPECT_EQ(Rows(tree), QStringList({"dwg||||"}));
}

}  // namespace
