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
    Erase(line);
    EXPECT_EQ(Rows(tree), QStringList({"dwg||0|0.000000|"}));
    Erase(line, false);
    EXPECT_EQ(Rows(tree), QStringList({"dwg||1|12.00|", "  A1|Pipe|1|12.00|steel", "    #|LINE|1|12.00|"}));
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
