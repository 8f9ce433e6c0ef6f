// The table into the drawing: every text and line at exact coordinates, the picked point taken
// from the UCS to the world, the cases that stop early, and a picture of the table.
#include "bomexporttest.h"

#include "../support/dialogscript.h"
#include "bar/base/pathutils.h"
#include "bom/bomexport.h"
#include "bom/exportbomdwgdlg.h"

#include "cad/application.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "cad/inputstream.h"
#include "cad/render.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

using namespace bomtest;

QString Number(double v) { return QString::number(std::abs(v) < 5e-10 ? 0.0 : v, 'f', 4); }

QString Point(const cad::Point3d& p) { return Number(p.x) + ',' + Number(p.y); }

// Model space as lines of text: "TEXT <string> <alignment point> <justification> <height> <colour> <layer>"
// and "LINE <start> <end> <colour> <layer>".
QStringList ModelSpaceRows()
{
    QStringList rows;
    cad::ObjectPtr<cad::BlockTableRecord> space(cad::curDoc()->database()->modelSpaceId(), cad::OpenMode::ForRead);
    for (cad::ObjectId id : space->entityIds()) {
        cad::ObjectPtr<cad::Entity> e(id, cad::OpenMode::ForRead);
        const QString style = QString::number(e->colorIndex()) + ' ' + QString::fromStdString(e->layer());
        if (auto* text = dynamic_cast<const cad::Text*>(e.get())) {
            const bool centred = text->horizontalMode() == cad::TextHorzMode::Center &&
                                 text->verticalMode() == cad::TextVertMode::Middle;
            const bool topLeft =
                text->horizontalMode() == cad::TextHorzMode::Left && text->verticalMode() == cad::TextVertMode::Top;
            rows << QStringList{"TEXT",
                                QString::fromStdString(text->textString()),
                                Point(text->alignmentPoint()),
                                centred   ? "MC"
                                : topLeft ? "TL"
                                          : "?",
                                Number(text->height()),
                                style}
                        .join(' ');
        } else if (auto* line = dynamic_cast<const cad::Line*>(e.get())) {
            rows << "LINE " + Point(line->startPoint()) + ' ' + Point(line->endPoint()) + ' ' + style;
        } else {
            rows << QString::fromLatin1(e->dxfName());
        }
    }
    return rows;
}

QString ActiveLabel()
{
    const QString name = cad::curDoc()->fileName();
    return ExtractFileName(name) + " <" + ExtractFolderPath(name) + ">";
}

class BomDwgExport : public BomExportTest {
protected:
    void SetUp() override
    {
        BomExportTest::SetUp();
        cad::setHeadless(true);
        cad::setInteractive(false);
        cad::inputStream().clear();
        cad::clearCommandLineText();
        NewDrawing({"Bom"});
        counts = {{"Other.dwg </x/>", "9", "9", {Group("X", "Other", "9", "9")}},
                  {ActiveLabel(),
                   "3",
                   "12.5",
                   {Group("A1", "Pipe", "2", "12.500000", "memo"), Group("B2", "Valve", "1", "0.000000")}}};
    }
    void TearDown() override
    {
        cad::inputStream().clear();
        cad::setCurrentUcs({});
        BomExportTest::TearDown();
    }
    // The command with the dialog's defaults but colour 3 and layer BOM, and these answers.
    void Export(const QStringList& answers)
    {
        dialogtest::DialogScript script;
        script.Then<CExportBomDwgDlg>([&answers](CExportBomDwgDlg& d) {
            d.ColorEdit()->setText("3");
            d.LayerList()->setCurrentText("BOM");
            // Queued only now: the host's idle loop would run lines waiting during the dialog as commands.
            cad::queueInput(answers);
            d.accept();
        });
        ExportBomToDwg(nullptr, counts);
    }
    BomCounts counts;
};

// Widths by the host's measure, 0.6 of the height a character: titles 3.0, 6.0, 1.8, 1.8; the
// lengths 5.4. Columns start at 0, 5, 13 and 16.8; the table is 24.2 wide. Rows are 1.8 high.
const QStringList kTable = {
    "TEXT M. No 12.5000,19.1000 MC 1.0000 3 Bom", "TEXT M. Content 19.0000,19.1000 MC 1.0000 3 Bom",
    "TEXT Qty 24.9000,19.1000 MC 1.0000 3 Bom",   "TEXT Len 30.5000,19.1000 MC 1.0000 3 Bom",
    "TEXT A1 11.0000,17.8000 TL 1.0000 3 Bom",    "TEXT Pipe 16.0000,17.8000 TL 1.0000 3 Bom",
    "TEXT 2 24.0000,17.8000 TL 1.0000 3 Bom",     "TEXT 12.500000 27.8000,17.8000 TL 1.0000 3 Bom",
    "TEXT B2 11.0000,16.0000 TL 1.0000 3 Bom",    "TEXT Valve 16.0000,16.0000 TL 1.0000 3 Bom",
    "TEXT 1 24.0000,16.0000 TL 1.0000 3 Bom",     "TEXT 0.000000 27.8000,16.0000 TL 1.0000 3 Bom",
    "LINE 10.0000,20.0000 10.0000,14.6000 3 Bom", "LINE 15.0000,20.0000 15.0000,14.6000 3 Bom",
    "LINE 23.0000,20.0000 23.0000,14.6000 3 Bom", "LINE 26.8000,20.0000 26.8000,14.6000 3 Bom",
    "LINE 34.2000,20.0000 34.2000,14.6000 3 Bom", "LINE 10.0000,20.0000 34.2000,20.0000 3 Bom",
    "LINE 10.0000,18.2000 34.2000,18.2000 3 Bom", "LINE 10.0000,16.4000 34.2000,16.4000 3 Bom",
    "LINE 10.0000,14.6000 34.2000,14.6000 3 Bom",
};

TEST_F(BomDwgExport, TheTableAtExactCoordinates)
{
    Export({"10,20"});
    EXPECT_EQ(ModelSpaceRows(), kTable) << cad::commandLineText().toStdString();
    EXPECT_TRUE(cad::commandLineText().endsWith("\ncommand:")) << cad::commandLineText().toStdString();
    EXPECT_FALSE(cad::curDoc()->isWriteLocked());

    // A picture of it, as the host paints the drawing.
    QImage picture(640, 200, QImage::Format_RGB32);
    QPainter painter(&picture);
    cad::Extents3d box;
    box.addPoint({10, 20, 0});
    box.addPoint({34.2, 14.6, 0});
    cad::paintDatabase(painter, *cad::curDoc()->database(), cad::ViewTransform::zoomExtents(box, picture.size()));
    painter.end();
    picture.save(QString::fromLocal8Bit(qgetenv("VANTREL_TEST_WORK")) + "/bomtable.png");
}

TEST_F(BomDwgExport, ThePickedPointIsTakenFromTheUcsToTheWorld)
{
    // A UCS turned a quarter left around (100, 0): the table runs up the world Y axis.
    cad::CoordSystem ucs;
    ucs.origin = {100, 0, 0};
    ucs.xAxis = {0, 2, 0};
    ucs.yAxis = {-1, 0, 0};
    cad::setCurrentUcs(ucs);
    Export({"0,0"});
    const QStringList rows = ModelSpaceRows();
    ASSERT_EQ(rows.size(), kTable.size()) << cad::commandLineText().toStdString();
    EXPECT_EQ(rows[0], "TEXT M. No 100.9000,2.5000 MC 1.0000 3 Bom");
    EXPECT_EQ(rows[4], "TEXT A1 102.2000,1.0000 TL 1.0000 3 Bom");
    EXPECT_EQ(rows[12], "LINE 100.0000,0.0000 105.4000,0.0000 3 Bom");
    EXPECT_EQ(rows.last(), "LINE 105.4000,0.0000 105.4000,24.2000 3 Bom");
}

TEST_F(BomDwgExport, StopsEarlyWhereItMust)
{
    // Cancelled point: nothing drawn.
    Export({"^C"});
    EXPECT_TRUE(ModelSpaceRows().isEmpty());
    // Cancelled dialog: no prompt either.
    {
        dialogtest::DialogScript script;
        script.ThenCancel<CExportBomDwgDlg>();
        ExportBomToDwg(nullptr, counts);
    }
    EXPECT_TRUE(ModelSpaceRows().isEmpty());
    // A drawing without a row: the four titles where they were made, no lines.
    counts.pop_back();
    Export({"0,0"});
    EXPECT_EQ(
        ModelSpaceRows(),
        (QStringList{"TEXT M. No 0.0000,-0.9000 MC 1.0000 3 Bom", "TEXT M. Content 0.0000,-0.9000 MC 1.0000 3 Bom",
                     "TEXT Qty 0.0000,-0.9000 MC 1.0000 3 Bom", "TEXT Len 0.0000,-0.9000 MC 1.0000 3 Bom"}));
    EXPECT_FALSE(cad::curDoc()->isWriteLocked());
}

TEST_F(BomDwgExport, EmptyCellsAndADrawingWithoutGroups)
{
    BomTableStyle style;
    style.layer = "BOM";
    style.color = 3;
    // A group with an empty name: its cell adds nothing; the name column stays as wide as its
    // title. A drawing without groups: the title row with its two lines and five short ones.
    const BomDrawingCount emptyName{ActiveLabel(), "1", "1", {Group("A1", "", "1", "1")}};
    {
        cad::DocumentLock lock(cad::curDoc());
        DrawBomTable(style, &emptyName, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    QStringList rows = ModelSpaceRows();
    ASSERT_EQ(rows.size(), 8 + 5 + 3);
    EXPECT_EQ(rows[5], "TEXT  6.0000,-2.2000 TL 1.0000 3 Bom");
    EXPECT_EQ(rows[8], "LINE 0.0000,0.0000 0.0000,-3.6000 3 Bom");

    NewDrawing({"Bom"});
    const BomDrawingCount noGroups{ActiveLabel(), "", "", {}};
    {
        cad::DocumentLock lock(cad::curDoc());
        DrawBomTable(style, &noGroups, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    rows = ModelSpaceRows();
    EXPECT_EQ(rows.mid(4),
              (QStringList{"LINE 0.0000,0.0000 0.0000,-1.8000 3 Bom", "LINE 5.0000,0.0000 5.0000,-1.8000 3 Bom",
                           "LINE 13.0000,0.0000 13.0000,-1.8000 3 Bom", "LINE 16.8000,0.0000 16.8000,-1.8000 3 Bom",
                           "LINE 20.6000,0.0000 20.6000,-1.8000 3 Bom", "LINE 0.0000,0.0000 20.6000,0.0000 3 Bom",
                           "LINE 0.0000,-1.8000 20.6000,-1.8000 3 Bom"}));
}

}  // namespace
