// Twenty drawings of the host in a Block List folder of the bar, as a person sees them, and the
// second opening of the folder from its quick-view cache.
#include "../bar/nodetest.h"
#include "../support/dialogscript.h"
#include "bar/dialogs/newfolderdlg.h"
#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/blocklistctrl.h"
#include "blocklistfiles.h"

#include <QImage>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QListView>
#include <QTemporaryDir>
#include <QTreeView>

using namespace blocklisttest;
using namespace nodetest;

namespace {

const QString kPageKey = GroupKey("G") + "Container\\P\\";
const QString kFolderKey = kPageKey + "Container\\Parts\\";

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

class BlockListFolder : public NodeTest {
protected:
    // The bar of a configuration whose only page holds the Block List folder "Parts" on `dir`.
    CBlockListCtrl* OpenBar(const QString& dir, QSize large = QSize(32, 32), bool smallIcons = true)
    {
        SetNumber(kPageKey, "TYPE", 1);
        SetNumber(kFolderKey, "TYPE", 3);
        SetNumber(kFolderKey, "USRDWGPATH", 1);
        SetText(kFolderKey, "Dir", dir);
        SetNumber(kFolderKey, "SMALLICON", smallIcons ? 1 : 0);
        SetNumber(kFolderKey, "LIMGX", uint32_t(large.width()));
        SetNumber(kFolderKey, "LIMGY", uint32_t(large.height()));
        SetNumber(kFolderKey, "SIMGX", 16);
        SetNumber(kFolderKey, "SIMGY", 15);
        MakeBar();
        COutBarPage* page = g_mainBar->GetRoot()->Groups().at(0)->Pages().at(0)->OutBarPage();
        EXPECT_EQ(page->Folders().size(), 1);
        return page->Folders().isEmpty() ? nullptr : page->Folders().at(0)->ContentAs<CBlockListCtrl>();
    }
    static QStringList Columns(CBlockListCtrl* list, const QString& name)
    {
        QStringList columns;
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i) == name)
                for (int c = 1; c < CBlockListCtrl::kColumnCount; ++c)
                    columns << list->GetItemText(i, c);
        return columns;
    }
};

}  // namespace

TEST_F(BlockListFolder, TwentyDrawingsShowAndTheSecondOpeningReadsTheCache)
{
    QTemporaryDir drawings;
    const QString dir = drawings.path() + u'/';
    for (int i = 0; i < 18; ++i)
        WriteDrawing(dir + QString::asprintf("part%02d.dwg", i), 1 + i % 6, i % 3 ? 10.0 * (i % 5) : 0.0);
    WriteBytes(dir + "r12.dwg", QByteArray("AC1009") + QByteArray(200, '\0'));
    WriteBytes(dir + "broken.dwg", QByteArray("AC1015\0\0\0\0\0\0\0\x10\0\0\0", 17) + QByteArray(8, '\x07'));
    for (int i : {1, 4, 7}) {
        ASSERT_TRUE(WriteInsertSettingFile(dir + QString::asprintf("part%02d.bid", i),
                                           Setting(i % 2, 0, i == 4, 1.5, i != 7, 45.0, 1, "valve DN50")));
        WriteBom(dir + QString::asprintf("part%02d.bom", i), "V-50");
    }
    WriteBom(dir + "part10.bom", "P-10");

    CBlockListCtrl* list = OpenBar(dir);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetItemCount(), 20);
    EXPECT_FALSE(list->LoadedFromQuickView());
    EXPECT_TRUE(list->IsSmallIcons());
    g_mainBar->resize(560, 560);
    QCoreApplication::processEvents();
    QTreeView* report = list->findChild<QTreeView*>();
    ASSERT_TRUE(report);
    const QImage barShot = g_mainBar->grab().toImage();
    ASSERT_TRUE(barShot.save(OutputFolder() + "blocklist-bar.png"));
    const QImage reportShot = list->grab().toImage();
    list->SetSmallIcons(false);
    QCoreApplication::processEvents();
    const QImage iconShot = list->grab().toImage();
    ASSERT_TRUE(iconShot.save(OutputFolder() + "blocklist-icons.png"));

    // The pale yellow of the list, and black preview lines on white pictures, in both views.
    for (const QImage& shot : {reportShot, iconShot}) {
        const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(CountColor(rgb, qRgb(253, 249, 198)), rgb.width() * rgb.height() / 4);
        EXPECT_GT(CountColor(rgb, qRgb(255, 255, 255)), 20 * 15 * 4);
        EXPECT_GT(CountColor(rgb, qRgb(0, 0, 0)), 20 * 8);
    }
    EXPECT_EQ(Columns(list, "part04"), QStringList({"v", "v", "", "", "u", "u", "v", "valve DN50"}));
    EXPECT_EQ(Columns(list, "part07"), QStringList({"v", "v", "", "v", "1.500000", "45.000000", "v", "valve DN50"}));
    EXPECT_EQ(Columns(list, "part10").at(1), "v");

    // Refresh writes the cache; the folder opened again reads it instead of the drawings, which a
    // drawing added since does not change.
    QList<QImage> pictures;
    for (int i = 0; i < 20; ++i)
        pictures << list->SmallImages().Image(list->GetItemImage(i)).convertToFormat(QImage::Format_RGB32);
    list->OnCommand(CBlockListCtrl::ID_REFRESH);
    EXPECT_EQ(boxes.value(0), g_messageTable.Get(138));
    WriteDrawing(dir + "added.dwg", 2, 5);
    DeleteMainBar();
    CBlockListCtrl* again = OpenBar(dir);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->LoadedFromQuickView());
    ASSERT_EQ(again->GetItemCount(), 20);
    EXPECT_EQ(Columns(again, "added"), QStringList());
    EXPECT_EQ(Columns(again, "part07"), QStringList({"v", "v", "", "v", "1.500000", "45.000000", "v", "valve DN50"}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(again->SmallImages().Image(again->GetItemImage(i)).convertToFormat(QImage::Format_RGB32), pictures[i]);
}

// Large icons: a name wider than the widest cell breaks between its letters onto the label's second
// line, as the platform's list shows it, instead of being cut short; a name that fits keeps one
// line. The long name is wider than the cell in the system font of every language.
TEST_F(BlockListFolder, ALongNameBreaksOntoASecondLineInsteadOfBeingCut)
{
    QTemporaryDir drawings;
    const QString dir = drawings.path() + u'/';
    for (const char* name : {"CheckValveBodyFlangedDN50PN16WithDrainAndVent", "Flange"})
        WriteDrawing(dir + name + ".dwg", 2, 0);
    CBlockListCtrl* list = OpenBar(dir, QSize(64, 48));
    ASSERT_TRUE(list);
    list->SetSmallIcons(false);
    g_mainBar->resize(250, 400);
    QCoreApplication::processEvents();
    auto* icons = list->findChild<QListView*>();
    ASSERT_TRUE(icons && icons->isVisible());
    const QImage shot = icons->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int line = icons->fontMetrics().height();
    ASSERT_GT(icons->fontMetrics().horizontalAdvance("CheckValveBodyFlangedDN50PN16WithDrainAndVent"), icons->gridSize().width());
    // The rows of dark ink below the picture, in the item's cell.
    auto inkRows = [&](const QString& name) {
        for (int row = 0; row < icons->model()->rowCount(); ++row) {
            const QModelIndex at = icons->model()->index(row, 0);
            if (at.data().toString() != name)
                continue;
            const QRect cell = icons->visualRect(at).intersected(shot.rect());
            int first = -1, last = -1;
            for (int y = cell.top() + icons->iconSize().height() + 2; y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (qGray(shot.pixel(x, y)) < 100) {
                        first = first < 0 ? y : first;
                        last = y;
                    }
            return first < 0 ? 0 : last - first + 1;
        }
        ADD_FAILURE() << "no item " << name.toStdString();
        return 0;
    };
    EXPECT_GT(inkRows("CheckValveBodyFlangedDN50PN16WithDrainAndVent"), line) << "two lines";
    EXPECT_GT(inkRows("Flange"), 0);
    EXPECT_LE(inkRows("Flange"), line) << "one line";
}

// Large icons in a pane 600 pixels wide: the cells are widened for the longest word of the names,
// so a name breaks at its spaces and each word is drawn whole on its line, as the ink under each
// picture shows; the pictures still flow into rows across the pane.
TEST_F(BlockListFolder, NamesBreakAtTheirSpacesAndKeepTheirWordsWhole)
{
    QTemporaryDir drawings;
    const QString dir = drawings.path() + u'/';
    const QStringList names = {"CheckValve", "Gate valve body", "Tee", "Elbow", "Cap", "Reducer"};
    for (const QString& name : names)
        WriteDrawing(dir + name + ".dwg", 2, 0);
    CBlockListCtrl* list = OpenBar(dir);
    ASSERT_TRUE(list);
    auto* window = qobject_cast<QMainWindow*>(g_mainBar->window());
    ASSERT_TRUE(window);
    window->resize(1000, 600);
    window->resizeDocks({g_mainBar}, {620}, Qt::Horizontal);
    list->SetSmallIcons(false);
    QCoreApplication::processEvents();
    auto* icons = list->findChild<QListView*>();
    ASSERT_TRUE(icons && icons->isVisible());
    ASSERT_GE(icons->viewport()->width(), 560);
    const QFontMetrics fm = icons->fontMetrics();
    // Wider than a label's line in a cell of the icon spacing alone: the word that was broken.
    ASSERT_GT(fm.horizontalAdvance("CheckValve"), 32 + 10 - 6);

    QSet<int> lefts;
    for (int row = 0; row < icons->model()->rowCount(); ++row)
        if (icons->visualRect(icons->model()->index(row, 0)).top() == icons->visualRect(icons->model()->index(0, 0)).top())
            lefts << icons->visualRect(icons->model()->index(row, 0)).left();
    EXPECT_GE(lefts.size(), 4) << "rows of pictures";

    const QImage shot = icons->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < icons->model()->rowCount(); ++row) {
        const QModelIndex at = icons->model()->index(row, 0);
        const QString name = at.data().toString();
        SCOPED_TRACE(name.toStdString());
        const QRect cell = icons->visualRect(at).intersected(shot.rect());
        // The bands of dark ink below the picture and the widest band's ink.
        int bands = 0, widest = 0;
        bool inBand = false;
        for (int y = cell.top() + icons->iconSize().height() + 2; y <= cell.bottom(); ++y) {
            int left = -1, right = -1;
            // Grey up to 160: some system fonts draw their thin strokes light.
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 160) {
                    left = left < 0 ? x : left;
                    right = x;
                }
            bands += left >= 0 && !inBand;
            inBand = left >= 0;
            widest = std::max(widest, left < 0 ? 0 : right - left + 1);
        }
        // No more lines than words, and no word cut or broken.
        const QStringList words = name.split(u' ');
        EXPECT_GE(bands, 1);
        EXPECT_LE(bands, words.size());
        int word = 0;
        for (const QString& w : words)
            word = std::max(word, fm.horizontalAdvance(w));
        EXPECT_GE(widest, word - 4);
    }
}

// A folder made with New Folder slides in over the list, and the list slides back when its caption
// is clicked; the bar draws the hidden folders for its slide, after the new caption made the list
// shorter. The list then shows its blocks on the screen, not an empty folder until Refresh. What
// reaches the screen is read from the window's backing store, not drawn again for the test.
TEST_F(BlockListFolder, TheListDrawsItsBlocksAgainAfterANewFolderSlidIn)
{
    QTemporaryDir drawings;
    const QString dir = drawings.path() + u'/';
    for (const char* name : {"CheckValve", "Flange", "GateValve", "Pump"})
        WriteDrawing(dir + name + ".dwg", 2, 0);
    CBlockListCtrl* list = OpenBar(dir, QSize(32, 32), false);
    ASSERT_TRUE(list);
    auto* window = qobject_cast<QMainWindow*>(g_mainBar->window());
    auto* bar = qobject_cast<CGfxOutBarCtrl*>(list->parentWidget());
    ASSERT_TRUE(window && bar);
    QTest::qWait(100);
    auto onScreen = [&] {
        const QPoint at = list->mapTo(window, QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), list->width(), list->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // White pictures with black lines and labels on the list's yellow.
    auto expectBlocks = [&](const QImage& shot) {
        EXPECT_GT(CountColor(shot, qRgb(255, 255, 255)), 4 * 25 * 25);
        EXPECT_GT(CountColor(shot, qRgb(0, 0, 0)), 4 * 40);
    };
    {
        SCOPED_TRACE("before");
        expectBlocks(onScreen());
    }

    dialogtest::DialogScript script;
    script.Then<CNewFolderDlg>([](CNewFolderDlg& dialog) {
        dialog.show();
        dialog.TypeCombo()->setCurrentIndex(4);  // Block Tree
        dialog.NameEdit()->setText("Tree");
        dialog.findChild<QPushButton*>("okButton")->click();
    });
    bar->OnMenuCommand(CGfxOutBarCtrl::ID_NEW_FOLDER);
    ASSERT_EQ(bar->FolderCount(), 2);
    EXPECT_TRUE(bar->IsAnimating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->IsAnimating(); }, 5000));
    EXPECT_FALSE(list->isVisible());

    bar->OpenFolder(bar->GetFolderNode(0)->GetName() == "Parts" ? 0 : 1);
    EXPECT_TRUE(bar->IsAnimating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->IsAnimating(); }, 5000));
    QTest::qWait(200);
    ASSERT_TRUE(list->isVisible());
    const QImage after = onScreen();
    ASSERT_TRUE(after.save(OutputFolder() + "blocklist-after-new-folder.png"));
    SCOPED_TRACE("after");
    expectBlocks(after);
}
