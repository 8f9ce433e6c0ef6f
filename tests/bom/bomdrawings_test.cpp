// The drawing rows of the BOM and General BOM pages follow the drawings as files: names that
// differ only in case are two drawings, and a drawing saved under another name takes it.
#include "bomtest.h"
#include "bar/drawing/docreactor.h"
#include "os/profile.h"

#include <QFile>
#include <QTemporaryDir>

using namespace bomtest;

namespace {

// Every line counts on the General BOM page.
const QByteArray kLineRule = "[GENBOM_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nENTNAME=LINE\r\nUSINGBLK= \r\nLAYER=\r\n"
                             "COLOR=\r\nLINETYPE=\r\nBOMID=L\r\nBOMName=Line\r\nBOMMemo=\r\n";

class BomDrawings : public BomPageTest {
protected:
    void TearDown() override
    {
        DeleteDocReactor();
        BomPageTest::TearDown();
    }
    // A group with a BOM page and a General BOM page; their two trees.
    QList<CColumnTree*> OpenPages()
    {
        const QString rules = PageFolder("N") + "GENBOM.dat";
        QDir().mkpath(PageFolder("N"));
        os::FlushPrivateProfile(rules);
        QFile file(rules);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kLineRule);
        file.close();
        SetNumber(kBase, "DYNAGENBOM", 1);
        SetNumber(PageKey("B"), "TYPE", 3);
        SetNumber(PageKey("N"), "TYPE", 4);
        MakeBar();
        // The drawings come and go through the plug-in's document reactor.
        CreateDocReactor();
        ScanDrawingsForBom();
        QList<CColumnTree*> trees;
        for (CPageNode* page : g_mainBar->GetRoot()->Groups().at(0)->Pages()) {
            if (auto* bom = page->ContentAs<CBomPage>())
                trees.prepend(bom->Tree());
            else if (auto* general = page->ContentAs<CGenBomPage>())
                trees.append(general->Tree());
        }
        EXPECT_EQ(trees.size(), 2);
        return trees;
    }
    // "<file name>|<count>" of each drawing row, and under it "  <ID>|<count>" of each group.
    static QStringList Drawings(CColumnTree* tree)
    {
        QStringList rows;
        for (int d = 0; d < tree->topLevelItemCount(); ++d) {
            const ColumnTreeItem* drawing = tree->TopRow(d);
            rows << drawing->GetColumnText(0).section(QStringLiteral(" <"), 0, 0) + u'|' + drawing->GetColumnText(2);
            for (int g = 0; g < drawing->childCount(); ++g) {
                const ColumnTreeItem* group = CColumnTree::ChildRow(drawing, g);
                rows << "  " + group->GetColumnText(0) + u'|' + group->GetColumnText(2);
            }
        }
        return rows;
    }
    // Saves the current drawing as the file of the folder.
    void SaveAs(const QString& name)
    {
        ASSERT_EQ(cad::documentManager().saveDocumentAs(cad::curDoc(), dir.filePath(name)), cad::Es::eOk);
    }
    QTemporaryDir dir;
};

TEST_F(BomDrawings, NamesThatDifferOnlyInCaseAreTwoDrawings)
{
    cad::DocumentManager& dm = cad::documentManager();
    Append(NewLine(), Bom("A1"));
    SaveAs("Plant.dxf");
    dm.createNewDocument();
    Append(NewLine(), Bom("A1"));
    Append(NewLine(1), Bom("A1"));
    SaveAs("plant.dxf");
    dm.closeAllDocuments();
    const QList<CColumnTree*> trees = OpenPages();
    ASSERT_TRUE(dm.openDocument(dir.filePath("Plant.dxf")));
    ASSERT_TRUE(dm.openDocument(dir.filePath("plant.dxf")));
    EXPECT_EQ(Drawings(trees[0]), QStringList({"Plant.dxf|1", "  A1|1", "plant.dxf|2", "  A1|2"}));
    EXPECT_EQ(Drawings(trees[1]), QStringList({"Plant.dxf|1", "  L|1", "plant.dxf|2", "  L|2"}));
    // A click on a row brings up its own drawing.
    trees[0]->ActivateRow(trees[0]->TopRow(0));
    EXPECT_EQ(cad::curDoc()->fileName(), dir.filePath("Plant.dxf"));
    trees[0]->ActivateRow(trees[0]->TopRow(1));
    EXPECT_EQ(cad::curDoc()->fileName(), dir.filePath("plant.dxf"));
    // Closing one leaves the other counted.
    ASSERT_EQ(dm.closeDocument(dm.findDocument(dir.filePath("Plant.dxf"))), cad::Es::eOk);
    EXPECT_EQ(Drawings(trees[0]), QStringList({"plant.dxf|2", "  A1|2"}));
    EXPECT_EQ(Drawings(trees[1]), QStringList({"plant.dxf|2", "  L|2"}));
    Append(NewLine(2), Bom("A1"));
    EXPECT_EQ(Drawings(trees[0]), QStringList({"plant.dxf|3", "  A1|3"}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(BomDrawings, ADrawingSavedUnderAnotherNameTakesItsRows)
{
    cad::DocumentManager& dm = cad::documentManager();
    const QList<CColumnTree*> trees = OpenPages();
    Append(NewLine(), Bom("A1"));
    Append(NewLine(1), Bom("A1"));
    SaveAs("Plant.dwg");
    for (CColumnTree* tree : trees)
        EXPECT_EQ(tree->TopRow(0)->GetColumnText(0), "Plant.dwg <" + dir.path() + "/>");
    SaveAs("Plant2.dwg");
    Append(NewLine(2), Bom("A1"));
    ASSERT_TRUE(dm.openDocument(dir.filePath("Plant.dwg")));
    EXPECT_EQ(Drawings(trees[0]), QStringList({"Plant2.dwg|3", "  A1|3", "Plant.dwg|2", "  A1|2"}));
    EXPECT_EQ(Drawings(trees[1]), QStringList({"Plant2.dwg|3", "  L|3", "Plant.dwg|2", "  L|2"}));
    // Each drawing's changes reach its own row.
    Append(NewLine(3), Bom("A1"));
    EXPECT_EQ(Drawings(trees[0]), QStringList({"Plant2.dwg|3", "  A1|3", "Plant.dwg|3", "  A1|3"}));
    ASSERT_EQ(dm.closeDocument(dm.findDocument(dir.filePath("Plant2.dwg"))), cad::Es::eOk);
    EXPECT_EQ(Drawings(trees[1]), QStringList({"Plant.dwg|3", "  L|3"}));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

}  // namespace
