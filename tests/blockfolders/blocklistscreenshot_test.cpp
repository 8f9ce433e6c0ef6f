// Twenty drawings of the host in a Block List folder, as a person sees them, and the second
// opening of the folder from its quick-view cache.
#include "blocklisttest.h"

#include <QImage>
#include <QTreeView>

using namespace blocklisttest;

namespace {

// Where the pictures of a test run go: the test's work folder, else the temporary folder.
QString OutputFolder()
{
    const QString work = qEnvironmentVariable("VANTREL_TEST_WORK");
    return (work.isEmpty() ? QDir::tempPath() : work) + u'/';
}

int CountColor(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return n;
}

}  // namespace

TEST_F(BlockListTest, TwentyDrawingsShowAndTheSecondOpeningReadsTheCache)
{
    for (int i = 0; i < 18; ++i)
        WriteDrawing(File(QString::asprintf("part%02d.dwg", i)), 1 + i % 6, i % 3 ? 10.0 * (i % 5) : 0.0);
    WriteBytes(File("r12.dwg"), QByteArray("AC1009") + QByteArray(200, '\0'));
    WriteBytes(File("broken.dwg"), QByteArray("AC1015\0\0\0\0\0\0\0\x10\0\0\0", 17) + QByteArray(8, '\x07'));
    for (int i : {1, 4, 7}) {
        ASSERT_TRUE(WriteInsertSettingFile(File(QString::asprintf("part%02d.bid", i)),
                                           Setting(i % 2, 0, i == 4, 1.5, i != 7, 45.0, 1, "valve DN50")));
        WriteBom(File(QString::asprintf("part%02d.bom", i)), "V-50");
    }
    WriteBom(File("part10.bom"), "P-10");

    CBlockListCtrl* list = MakeList();
    ASSERT_EQ(list->GetItemCount(), 20);
    EXPECT_FALSE(list->LoadedFromQuickView());
    list->resize(620, 420);
    list->show();
    QTreeView* report = list->findChild<QTreeView*>();
    ASSERT_TRUE(report);
    report->setColumnWidth(CBlockListCtrl::kColScript, 120);
    const QImage reportShot = list->grab().toImage();
    ASSERT_TRUE(reportShot.save(OutputFolder() + "blocklist-report.png"));
    list->SetSmallIcons(false);
    const QImage iconShot = list->grab().toImage();
    ASSERT_TRUE(iconShot.save(OutputFolder() + "blocklist-icons.png"));

    // The pale yellow of the list, and black preview lines on white pictures, in both views.
    for (const QImage& shot : {reportShot, iconShot}) {
        const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(CountColor(rgb, qRgb(253, 249, 198)), rgb.width() * rgb.height() / 4);
        EXPECT_GT(CountColor(rgb, qRgb(255, 255, 255)), 20 * 15 * 4);
        EXPECT_GT(CountColor(rgb, qRgb(0, 0, 0)), 20 * 8);
    }
    EXPECT_EQ(Columns("part04"), QStringList({"v", "v", "", "", "u", "u", "v", "valve DN50"}));
    EXPECT_EQ(Columns("part07"), QStringList({"v", "v", "", "v", "1.500000", "45.000000", "v", "valve DN50"}));
    EXPECT_EQ(Columns("part10").at(1), "v");

    // Refresh writes the cache; the next folder on it reads it instead of the drawings, which a
    // drawing added since does not change.
    QList<QImage> pictures;
    for (int i = 0; i < 20; ++i)
        pictures << list->SmallImages().Image(list->GetItemImage(i)).convertToFormat(QImage::Format_RGB32);
    answers = {ui::IDOK};
    list->OnCommand(CBlockListCtrl::ID_REFRESH);
    WriteDrawing(File("added.dwg"), 2, 5);
    CBlockListCtrl* again = MakeList();
    EXPECT_TRUE(again->LoadedFromQuickView());
    EXPECT_EQ(again->GetItemCount(), 20);
    EXPECT_EQ(Item("added"), -1);
    EXPECT_EQ(Columns("part07"), QStringList({"v", "v", "", "v", "1.500000", "45.000000", "v", "valve DN50"}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(again->SmallImages().Image(again->GetItemImage(i)).convertToFormat(QImage::Format_RGB32), pictures[i]);
}
