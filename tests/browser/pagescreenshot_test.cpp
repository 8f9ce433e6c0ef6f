// A page of the bar with a Block Tree, a Document Tree and a Word Bank folder, each opened, and a
// browser page on the product's home page, as a person sees them. The pictures go to the test's
// work folder.
#include "../bar/nodetest.h"
#include "../blockfolders/blocklistfiles.h"
#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "blockfolders/blocktreelistctrl.h"
#include "blockfolders/blocktreewnd.h"
#include "blockfolders/doctreelistctrl.h"
#include "blockfolders/doctreewnd.h"
#include "commandfolders/browser/browserpage.h"
#include "commandfolders/wordbank/wordbankwnd.h"
#include "commandfolders/wordbank/wordlistctrl.h"
#include "folderpanes/dirtree.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

using namespace nodetest;

namespace {

// Settings key of the page whose folders the test fills. Folder() puts each folder in its own
// Container sub-key beneath it, and the test sets its TYPE before building the bar.
const QString kFoldersKey = GroupKey("G") + "Container\\Folders\\";
// Settings key of the second page. After the bar is built, the test tells the two pages apart by
// the name Web.
const QString kWebKey = GroupKey("G") + "Container\\Web\\";

// Uses VANTREL_TEST_WORK when it is set and the system temporary folder otherwise. The result
// always ends in a slash, so a file name can be appended directly.
QString OutputFolder()
{
    const QString work = qEnvironmentVariable("VANTREL_TEST_WORK");
    return (work.isEmpty() ? QDir::tempPath() : work) + u'/';
}

// Copies only the plain files directly inside from, not subfolders. mkpath makes to and its
// parents first, and a file already at the target stays, because QFile::copy does not overwrite.
void CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + u'/' + name, to + u'/' + name);
}

class PageScreens : public NodeTest {
protected:
    // Writes one folder's settings under a sub-key named after it. The fixed numbers are the same
    // for every folder, so only the type and the Dir value differ between the three.
    void Folder(const char* name, int type, const QString& dir)
    {
        const QString key = kFoldersKey + "Container\\" + name + "\\";
        SetNumber(key, "TYPE", uint32_t(type));
        SetNumber(key, "USRDWGPATH", 1);
        SetText(key, "Dir", dir);
        SetNumber(key, "SMALLICON", 1);
        SetNumber(key, "LIMGX", 32);
        SetNumber(key, "LIMGY", 32);
        SetNumber(key, "SIMGX", 16);
        SetNumber(key, "SIMGY", 15);
    }
    // Runs pending events and waits 100 ms so layout and repaints land before the whole bar is
    // grabbed. The image is returned even if saving fails, for callers that inspect its pixels.
    QImage Shot(const char* name)
    {
        QCoreApplication::processEvents();
        QTest::qWait(100);
        const QImage image = g_mainBar->grab().toImage();
        EXPECT_TRUE(image.save(OutputFolder() + QLatin1String(name) + ".png"));
        return image;
    }
    // Expands every ancestor first, because an item under a collapsed parent has an empty visual
    // rect. The click lands 12 pixels in from the row's left edge, at its vertical centre.
    static void ClickLabel(CDirTree* tree, QTreeWidgetItem* item)
    {
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        const QRect row = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 12, row.center().y()));
    }
    // Holds the block, document and word-bank folders; the folder and everything in it are removed
    // when the fixture is destroyed.
    QTemporaryDir data;
};

}  // namespace

TEST_F(PageScreens, TreeFoldersAndTheHomePage)
{
    const QString blocks = data.path() + "/Blocks/";
    for (const char* level : {"Valves", "Valves/Gate", "Valves/Gate/Flanged"})
        QDir().mkpath(blocks + level);
    QDir().mkpath(blocks + "Pumps");
    blocklisttest::WriteDrawing(blocks + "Frame.dwg", 4, 0);
    blocklisttest::WriteDrawing(blocks + "Valves/Check.dwg", 3, 20);
    // Writes six drawings, DN25 to DN150 in steps of 25, all only in Valves/Gate/Flanged. The
    // second argument runs 2 to 7 and the third repeats 0, 10, 20.
    for (int i = 0; i < 6; ++i)
        blocklisttest::WriteDrawing(blocks + QStringLiteral("Valves/Gate/Flanged/DN%1.dwg").arg(25 * (i + 1)), 2 + i, 10.0 * (i % 3));
    const QString docs = data.path() + "/Docs/";
    QDir().mkpath(docs + "Manuals");
    // Writes five files, one of them without an extension, beside an empty Manuals subfolder. The
    // Document Tree list is later expected to hold 5 items.
    for (const char* name : {"readme.txt", "datasheet.pdf", "layout.png", "Makefile", "notes.txt"})
        WriteFile(docs + name, "x");
    const QString words = data.path() + "/Words/";
    QDir().mkpath(words + "Notes");
    // Word bank in INI form declaring ITEMNUM=5, matching the 5 rows expected later. Some items
    // carry height, angle and BOM values; others have only STRING and DEFINE.
    WriteFile(words + "WordBank.dat",
              "[WORDBANK_INFO]\r\nITEMNUM=5\r\nDEFHEIGHT=2.5\r\n"
              "[ITEM0]\r\nSTRING=GATE VALVE\r\nDEFINE=v\r\nHEIGHT=3.5\r\nANGLE=0\r\nBOMID=GV-50\r\nBOMName=Gate valve\r\n"
              "[ITEM1]\r\nSTRING=閘閥\r\nDEFINE=*\r\n[ITEM2]\r\nSTRING=止回閥\r\nDEFINE=u\r\n"
              "[ITEM3]\r\nSTRING=FLANGE DN50\r\nDEFINE=v\r\nHEIGHT=2\r\nANGLE=90\r\n[ITEM4]\r\nSTRING=法蘭\r\nDEFINE=*\r\n");
    // The browser page is expected on TVTLSYS/HomePage/root.htm beside the module, so the home
    // page files are copied there from VANTREL_BIN. The assert stops the test if root.htm did not
    // arrive.
    CopyFolder(QFile::decodeName(qgetenv("VANTREL_BIN")) + "/TVTLSYS/HomePage", GetModuleFolder() + "TVTLSYS/HomePage");
    ASSERT_TRUE(QFile::exists(GetModuleFolder() + "TVTLSYS/HomePage/root.htm"));

    // All settings are written before MakeBar, which builds the bar the rest of the test inspects.
    SetNumber(kFoldersKey, "TYPE", 1);
    Folder("Block Tree", 7, blocks);
    Folder("Document Tree", 8, docs);
    Folder("Word Bank", 9, words);
    SetNumber(kWebKey, "TYPE", 2);
    MakeBar();
    // A fixed 300 by 560 size gives every picture the same extent.
    g_mainBar->resize(300, 560);
    CAppGroupNode* group = g_mainBar->GetRoot()->Groups().at(0);
    ASSERT_EQ(group->Pages().size(), 2);
    CPageNode* foldersPage = nullptr;
    CPageNode* webPage = nullptr;
    // Two pages were asserted, so whichever page is not named Web becomes the folders page.
    for (CPageNode* p : group->Pages())
        (p->GetName() == "Web" ? webPage : foldersPage) = p;
    ASSERT_TRUE(foldersPage && foldersPage->OutBarPage());
    COutBarPage* page = foldersPage->OutBarPage();
    ASSERT_EQ(page->Folders().size(), 3);
    // The folders by name, and their places in the folder bar.
    auto folder = [page](const QString& name) -> CFolderNode* {
        for (CFolderNode* f : page->Folders())
            if (f->GetName() == name)
                return f;
        return nullptr;
    };
    // Opens a folder by its index in the bar and ends the animation at once, so its content is
    // laid out before the next check or shot.
    auto open = [page](CFolderNode* f) {
        page->Control()->OpenFolder(int(page->Folders().indexOf(f)));
        page->Control()->FinishAnimation();
        QCoreApplication::processEvents();
    };

    // Makes the folders page current before its folders' contents are looked up and opened.
    group->TabStrip()->setCurrentIndex(int(group->Pages().indexOf(foldersPage)));
    QCoreApplication::processEvents();
    auto* blockTree = folder("Block Tree")->ContentAs<CBlockTreeWnd>();
    ASSERT_TRUE(blockTree);
    open(folder("Block Tree"));
    // Clicks the folder reached by child indices 1, 0, 0 from the root. The list must then show 6
    // items, the count of drawings written only in Valves/Gate/Flanged.
    ClickLabel(blockTree->DirTree(), blockTree->DirTree()->RootItem()->child(1)->child(0)->child(0));
    EXPECT_EQ(blockTree->List()->GetItemCount(), 6);
    Shot("blocktree");

    auto* docTree = folder("Document Tree")->ContentAs<CDocTreeWnd>();
    ASSERT_TRUE(docTree);
    open(folder("Document Tree"));
    EXPECT_EQ(docTree->List()->GetItemCount(), 5);
    Shot("doctree");

    auto* wordBank = folder("Word Bank")->ContentAs<CWordBankWnd>();
    ASSERT_TRUE(wordBank);
    open(folder("Word Bank"));
    EXPECT_EQ(wordBank->WordList()->RowCount(), 5);
    Shot("wordbank");

    // Showing the page may already have made the web view. CreateWindows runs only when it has
    // not.
    auto* browser = webPage->ContentAs<CBrowserPage>();
    ASSERT_TRUE(browser);
    group->TabStrip()->setCurrentIndex(int(group->Pages().indexOf(webPage)));
    QCoreApplication::processEvents();
    if (!browser->Browser())
        browser->CreateWindows();
    ASSERT_TRUE(browser->Browser());
    // The spy waits up to 15 s for loadFinished, whose first argument is the success flag checked
    // next.
    QSignalSpy loaded(browser->Browser(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    // The loaded page must be the copied root.htm, addressed as a local file URL.
    EXPECT_EQ(browser->Browser()->url(), QUrl::fromLocalFile(GetModuleFolder() + "TVTLSYS/HomePage/root.htm"));
    QTest::qWait(1000);  // the page is drawn
    const QImage web = Shot("browser");
    // The header of the home page: its dark blue band.
    int dark = 0;
    // Counts pixels with blue above 60 and red below 40. More than 2000 of them means the dark
    // header band was drawn rather than a blank view.
    const QImage rgb = web.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            dark += qBlue(rgb.pixel(x, y)) > 60 && qRed(rgb.pixel(x, y)) < 40;
    EXPECT_GT(dark, 2000);
}
