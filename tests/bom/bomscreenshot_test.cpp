// Screenshots of a BOM page and a General BOM page as the bar shows them, with the colours a
// person sees: the pale yellow rows, the red drawing row, the magenta group rows.
#include "bomtest.h"
#include "bom/tree/columntreeframe.h"
#include "bom/genbomrulewnd.h"

#include <QDir>
#include <QImage>

using namespace bomtest;

namespace {

// Screenshots go to the folder named by VANTREL_TEST_WORK, or to the system temp folder when it is
// unset or empty, always ending in a slash so a file name can follow.
QString OutputFolder()
{
    const QString work = qEnvironmentVariable("VANTREL_TEST_WORK");
    return (work.isEmpty() ? QDir::tempPath() : work) + u'/';
}

// Pixels within a small distance of the colour (text is drawn smoothed).
int CountColor(const QImage& image, QRgb color)
{
    // RGB32 makes pixel() return opaque colours whatever format the grab came in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            // The channel distances add up, and the comparison adds 1 or 0: (250,240,200) against
            // (253,249,198) is 3+9+2=14, so it counts.
            n += std::abs(qRed(p) - qRed(color)) + std::abs(qGreen(p) - qGreen(color)) + std::abs(qBlue(p) - qBlue(color)) < 90;
        }
    return n;
}

class BomScreenshot : public BomPageTest {};

TEST_F(BomScreenshot, ABomPageShowsItsRowsInTheirColours)
{
    CBomPage* page = OpenPage<CBomPage>("B", 3);
    ASSERT_TRUE(page && page->Frame());
    // Two lines under one ID give one group row with two entity rows; the circle makes a second
    // group.
    Append(NewLine(), Bom("P-100", "Pipe DN50", "steel"));
    Append(NewLine(2), Bom("P-100", "Pipe DN50", "steel"));
    Append(std::make_unique<cad::Circle>(cad::Point3d(0, 0, 0), cad::Vector3d(0, 0, 1), 2.0), Bom("F-20", "Flange", ""));
    // Expanding draws the entity rows as well, not only the drawing row.
    page->Tree()->expandAll();
    g_mainBar->resize(420, 500);
    // The resize is laid out before the grab.
    QCoreApplication::processEvents();
    const QImage shot = page->Frame()->grab().toImage();
    ASSERT_TRUE(shot.save(OutputFolder() + "bompage.png"));
    EXPECT_GT(CountColor(shot, qRgb(253, 249, 198)), 1000);
    EXPECT_GT(CountColor(shot, qRgb(255, 0, 0)), 10);
    EXPECT_GT(CountColor(shot, qRgb(255, 0, 255)), 10);
}

TEST_F(BomScreenshot, AGeneralBomPageShowsItsRulesAboveItsCounts)
{
    QDir().mkpath(PageFolder("N"));
    QFile file(PageFolder("N") + "GENBOM.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two rules, so the rule list holds two rows; the second counts lines on layer 0.
    file.write("[GENBOM_INFO]\r\nITEMNUM=2\r\n[ITEM0]\r\nENTNAME=\r\nUSINGBLK=V\r\n"
               "[ITEM1]\r\nENTNAME=Line\r\nUSINGBLK= \r\nLAYER=0\r\nCOLOR=\r\nLINETYPE=\r\nBOMID=L1\r\nBOMName=Lines\r\nBOMMemo=\r\n");
    file.close();
    CGenBomPage* page = OpenPage<CGenBomPage>("N", 4);
    ASSERT_TRUE(page && page->RuleWnd());
    // The line has no BOM data: only the General BOM rule can count it.
    Append(NewLine());
    page->Tree()->expandAll();
    g_mainBar->resize(420, 500);
    QCoreApplication::processEvents();
    const QImage shot = page->RuleWnd()->grab().toImage();
    ASSERT_TRUE(shot.save(OutputFolder() + "genbompage.png"));
    EXPECT_EQ(page->RuleWnd()->List()->topLevelItemCount(), 2);
    EXPECT_GT(CountColor(shot, qRgb(255, 0, 255)), 10);
}

}  // namespace
