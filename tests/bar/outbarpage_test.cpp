// The out-bar page: its folders in the stored order, the folder bar it fills and opens, the
// pictures of a group with an out-bar page, the purge of its folder, and Copy and Paste of
// folders, pages and groups through the clip record.
#include "nodetest.h"

#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/cliprecord.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "os/process.h"
#include "os/registry.h"

#include <QTest>

using namespace nodetest;

namespace {

const QString kPageKey = GroupKey("G") + "Container\\P\\";
QString OutbarFolderKey(const QString& name) { return kPageKey + "Container\\" + name + u'\\'; }

class OutBarPageTest : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        QFile::remove(ClipRecordPath());
    }
    void TearDown() override
    {
        m_root.reset();
        NodeTest::TearDown();
    }
    // A registry text of tests/data/bar/outbar, imported by the registry editor.
    static void Import(const QString& name)
    {
        // Other tests of this program show dialogs that read the files of the working folder,
        // the store's among them; closing them drops the store's file locks in this process,
        // and the editor would then take itself for the store's only user and drop the write
        // log that this process still reads. Opening the store anew takes the locks again.
        os::setRegistryPath(os::registryPath());
        const QString file = QFile::decodeName(qgetenv("VANTREL_TEST_DATA")) + "/bar/outbar/" + name;
        const os::ProcessResult r =
            os::runProgram({QFile::decodeName(qgetenv("VANTREL_BIN")) + "/cadreg", "import", file});
        ASSERT_TRUE(r.started);
        ASSERT_EQ(r.exitCode, 0);
    }
    COutBarPage* LoadPage()
    {
        SetNumber(kPageKey, "TYPE", 1);
        m_root = std::make_unique<CRootNode>(nullptr);
        return m_root->Groups().at(0)->Pages().at(0)->OutBarPage();
    }
    static QStringList Names(const COutBarPage* page) { return page->FolderNames(); }
    // The colour of caption `index` beside its text, in a picture of the whole bar.
    static QRgb CaptionColour(const QImage& shot, QWidget* bar, CGfxOutBarCtrl* control, int index)
    {
        QRect caption;
        EXPECT_TRUE(control->CaptionRect(index, caption));
        const QPoint inside(caption.left() + 6, caption.center().y());
        return shot.pixel(control->mapTo(bar, inside + control->contentsRect().topLeft())) & 0xFFFFFF;
    }

    std::unique_ptr<CRootNode> m_root;
};

}  // namespace

TEST_F(OutBarPageTest, FoldersFollowTheStoredOrderThenTheRest)
{
    for (const char* name : {"F1", "F2", "F3", "F4"})
        SetNumber(OutbarFolderKey(name), "TYPE", 4);
    SetOrder(kPageKey, {"F3", "Missing", "f1"});
    SetText(kPageKey, "Default", "F2");
    COutBarPage* page = LoadPage();
    // The listed names first; the others after them, the last enumerated first.
    EXPECT_EQ(Names(page), (QStringList{"F3", "F1", "F4", "F2"}));
    EXPECT_EQ(page->OrderList(), (QStringList{"F3", "Missing", "f1"}));
    EXPECT_EQ(page->GetDefault(), "F2");

    // Saving rewrites the order from the list: a name taken out of it is gone.
    page->OrderList().removeAll("Missing");
    page->Save();
    EXPECT_EQ(Number(kPageKey + "TL_ITEM_SEQUENCE\\", "ITEMNUM"), 2u);
    EXPECT_EQ(Text(kPageKey + "TL_ITEM_SEQUENCE\\", "ITEM1"), "f1");
    EXPECT_FALSE(Text(kPageKey + "TL_ITEM_SEQUENCE\\", "ITEM2"));
    EXPECT_EQ(Text(kPageKey, "Default"), "F2");
    for (const char* name : {"F1", "F2", "F3", "F4"})
        EXPECT_EQ(Number(OutbarFolderKey(name), "TYPE"), 4u);
}

TEST_F(OutBarPageTest, TheDefaultFolderOpensAndAFolderWithoutContentTakesNoPlace)
{
    struct Case {
        const char* label;
        const char* defaultName;
        int open;
    };
    const Case cases[] = {{"default", "words", 1}, {"no such folder", "Nothing", 0}, {"no default", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DeleteConfiguration();
        SetOrder(kPageKey, {"Commands", "Broken", "Words"});
        SetNumber(OutbarFolderKey("Commands"), "TYPE", 4);
        MakeKey(OutbarFolderKey("Broken"));  // no TYPE
        SetNumber(OutbarFolderKey("Words"), "TYPE", 9);
        if (c.defaultName)
            SetText(kPageKey, "Default", c.defaultName);
        SetNumber(kPageKey, "TYPE", 1);
        MakeBar();
        COutBarPage* page = g_mainBar->GetRoot()->Groups().at(0)->Pages().at(0)->OutBarPage();
        CGfxOutBarCtrl* control = page->Control();
        ASSERT_TRUE(control);
        control->FinishAnimation();
        EXPECT_EQ(page->Folders().size(), 3);
        ASSERT_EQ(control->FolderCount(), 2);
        EXPECT_EQ(control->GetFolderNode(1)->GetName(), "Words");
        EXPECT_EQ(control->GetOpenFolder(), c.open);
        EXPECT_TRUE(control->FolderWindow(c.open)->isVisible());
        DeleteMainBar();
    }
}

TEST_F(OutBarPageTest, AGroupWithAnOutBarPageShowsItsTabsAndItsColouredCaptions)
{
    ASSERT_NO_FATAL_FAILURE(Import("twopages.reg"));
    CMainDockBar* bar = MakeBar();
    ASSERT_EQ(bar->GetRoot()->Groups().size(), 1);
    CAppGroupNode* group = bar->GetRoot()->Groups().at(0);
    CPageTabCtrl* strip = group->TabStrip();
    ASSERT_EQ(strip->count(), 2);
    EXPECT_EQ(strip->tabText(0), "Folders");
    EXPECT_EQ(strip->tabText(1), "Notes");
    EXPECT_EQ(strip->currentIndex(), 0);

    COutBarPage* page = group->Pages().at(0)->OutBarPage();
    CGfxOutBarCtrl* control = page->Control();
    ASSERT_TRUE(control);
    control->FinishAnimation();
    ASSERT_EQ(control->FolderCount(), 3);
    EXPECT_EQ(control->GetOpenFolder(), 1);  // the page's default folder
    EXPECT_TRUE(control->isVisible());
    EXPECT_FALSE(group->Pages().at(1)->OutBarPage()->Control()->isVisible());

    const QImage shot = bar->grab().toImage();
    shot.save(QFile::decodeName(qgetenv("VANTREL_TEST_WORK")) + "/outbar-page.png");
    EXPECT_EQ(CaptionColour(shot, bar, control, 0), 0xC0C0FFu);  // Block List
    EXPECT_EQ(CaptionColour(shot, bar, control, 1), 0xFFE0C0u);  // Command List
    EXPECT_EQ(CaptionColour(shot, bar, control, 2), 0xFFE0FFu);  // Word Bank
    // The open folder's window fills the space between its caption and the one below.
    QRect open, below;
    control->CaptionRect(1, open);
    control->CaptionRect(2, below);
    const QRect window = control->FolderWindow(1)->geometry().translated(-control->contentsRect().topLeft());
    EXPECT_TRUE(control->FolderWindow(1)->isVisible());
    EXPECT_EQ(window.top(), open.bottom() + 1);
    EXPECT_EQ(window.bottom(), below.top() - 1);
    EXPECT_LT(strip->mapTo(bar, QPoint(0, strip->height())).y(), control->mapTo(bar, QPoint(0, 0)).y() + 1);

    // A click on the last caption opens its folder.
    QRect last;
    control->CaptionRect(2, last);
    QTest::mouseClick(control, Qt::LeftButton, {}, last.center() + control->contentsRect().topLeft());
    control->FinishAnimation();
    EXPECT_EQ(control->GetOpenFolder(), 2);
    EXPECT_TRUE(control->FolderWindow(2)->isVisible());
    EXPECT_FALSE(control->FolderWindow(1)->isVisible());
    bar->grab().save(QFile::decodeName(qgetenv("VANTREL_TEST_WORK")) + "/outbar-page-words.png");

    // Choosing the second tab shows the second page in place of the first.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    EXPECT_FALSE(control->isVisible());
    EXPECT_TRUE(group->Pages().at(1)->OutBarPage()->Control()->isVisible());
}

TEST_F(OutBarPageTest, CopyAndPasteMakeNewKeysAndFoldersUnderFreeNames)
{
    ASSERT_NO_FATAL_FAILURE(Import("twopages.reg"));
    CMainDockBar* bar = MakeBar();
    CRootNode* root = bar->GetRoot();
    ASSERT_EQ(root->Groups().size(), 1);
    CAppGroupNode* group = root->Groups().at(0);
    CPageNode* pageNode = group->Pages().at(0);
    COutBarPage* page = pageNode->OutBarPage();
    const QString groupKey = GroupKey("Tools");
    const QString pageKey = groupKey + "Container\\Folders\\";
    const QString groupFolder = Container() + "Tools/";
    WriteFile(groupFolder + "Folders/Commands/Item/icon.bmp", "icon");
    SetText(pageKey + "Container\\Commands\\Container\\Item\\", "COMMAND", "LINE");

    // A folder, twice: the second takes the next free name.
    ASSERT_TRUE(page->Folders().at(1)->Copy());
    EXPECT_TRUE(CanPasteNode(kClipFolder));
    EXPECT_FALSE(CanPasteNode(kClipPage));
    for (const QString name : {"Copy Commands1", "Copy Commands2"}) {
        CFolderNode* folder = page->PasteFolder();
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->GetName(), name);
        EXPECT_EQ(folder->GetType(), CFolderNode::kCommandList);
        EXPECT_EQ(Text(pageKey + "Container\\" + name + "\\Container\\Item\\", "COMMAND"), "LINE");
        EXPECT_EQ(ReadFile(groupFolder + "Folders/" + name + "/Item/icon.bmp"), "icon");
        EXPECT_EQ(page->OrderList().last(), name);
        page->Control()->FinishAnimation();
        EXPECT_EQ(page->Control()->GetFolderNode(-1), folder);  // added and opened
    }
    EXPECT_EQ(page->Control()->FolderCount(), 5);

    // A page: its content comes along with its folders, and it gets its windows.
    ASSERT_TRUE(pageNode->Copy());
    CPageNode* pasted = group->PastePage();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->GetName(), "Copy Folders1");
    ASSERT_TRUE(pasted->OutBarPage());
    EXPECT_EQ(pasted->OutBarPage()->Folders().size(), 5);
    EXPECT_TRUE(pasted->HasWindows());
    EXPECT_EQ(pasted->OutBarPage()->Control()->FolderCount(), 5);
    EXPECT_EQ(ReadFile(groupFolder + "Copy Folders1/Commands/Item/icon.bmp"), "icon");
    EXPECT_EQ(group->Pages().last(), pasted);

    // A page record named like an event-list folder takes a copy name.
    ClipRecord record;
    ASSERT_TRUE(MakeClipRecord("VTL_TAB", "StartLoad", pageKey, groupFolder + "Folders/", record));
    ASSERT_TRUE(WriteClipRecord(record));
    CPageNode* event = group->PastePage();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->GetName(), "Copy StartLoad1");

    // A group, with its pages and its event-list folders.
    ASSERT_TRUE(group->Copy());
    CAppGroupNode* copy = root->PasteGroup();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "Copy Tools1");
    EXPECT_EQ(root->Groups().last(), copy);
    EXPECT_EQ(copy->Pages().size(), 4);
    EXPECT_EQ(copy->GetDefaultPage(), "Folders");
    EXPECT_TRUE(HasKey(GroupKey("Copy Tools1") + "Container\\Copy Folders1\\Container\\Words\\"));
    EXPECT_TRUE(QFileInfo(Container() + "Copy Tools1/StartLoad").isDir());
    EXPECT_EQ(ReadFile(Container() + "Copy Tools1/Folders/Commands/Item/icon.bmp"), "icon");
}

TEST_F(OutBarPageTest, DeleteAndPurgeKeepOnlyWhatBelongsToAFolder)
{
    SetNumber(OutbarFolderKey("Blocks"), "TYPE", 3);
    SetNumber(OutbarFolderKey("Words"), "TYPE", 9);
    SetNumber(OutbarFolderKey("a:b"), "TYPE", 9);  // passed over: no valid name
    SetOrder(kPageKey, {"Blocks", "Words"});
    const QString folder = Container() + "G/P/";
    for (const char* file : {"Blocks/a.bak", "Blocks/B.BAK", "Blocks/blkDwg.scr", "Blocks/b.dwg", "Words/w/WordBank.dat",
                             "Stale/x.txt", "a:b/kept.txt", "loose.txt"})
        WriteFile(folder + file);
    COutBarPage* page = LoadPage();
    ASSERT_EQ(Names(page), (QStringList{"Blocks", "Words"}));

    page->PurgeFolders();
    EXPECT_FALSE(QFileInfo::exists(folder + "Stale"));
    EXPECT_FALSE(QFile::exists(folder + "Blocks/a.bak"));
    EXPECT_FALSE(QFile::exists(folder + "Blocks/B.BAK"));
    EXPECT_FALSE(QFile::exists(folder + "Blocks/blkDwg.scr"));
    for (const char* kept : {"Blocks/b.dwg", "Words/w/WordBank.dat", "a:b/kept.txt", "loose.txt"})
        EXPECT_TRUE(QFile::exists(folder + kept)) << kept;

    page->DeleteFolder(page->Folders().at(1));
    EXPECT_EQ(Names(page), QStringList{"Blocks"});
    EXPECT_FALSE(HasKey(OutbarFolderKey("Words")));
    EXPECT_FALSE(QFileInfo::exists(folder + "Words"));
    EXPECT_EQ(page->OrderList(), (QStringList{"Blocks", "Words"}));
}
