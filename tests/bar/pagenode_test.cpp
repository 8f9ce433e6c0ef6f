// The page node: the content of each TYPE and the values written back, the BOM page counters,
// the browser page's home address, moving and deleting a page's storage, and the pages of an
// activated group.
#include "nodetest.h"
#include "../support/dialogscript.h"
#include "../support/faultshim.h"

#include "bar/dialogs/newpagedlg.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"
#include "bom/bompage.h"
#include "bom/genbompage.h"
#include "commandfolders/browser/browserpage.h"

#include <functional>

using namespace nodetest;

namespace {

// Builds the store key of page `name` in group G: the group key, "Container\\", the name and a
// closing backslash, so "P" gives GroupKey("G") + "Container\\P\\". Tests use it both to seed a
// page's values and to read back what Save wrote.
QString NodePageKey(const QString& name) { return GroupKey("G") + "Container\\" + name + u'\\'; }

// Loads the node tree straight from the store with no bar, and finds its pages by name.
class PageNodeTest : public NodeTest {
protected:
    void TearDown() override
    {
        // The tree is dropped before NodeTest's own teardown, so every page is destroyed ahead of
        // the base fixture's cleanup.
        m_root.reset();
        NodeTest::TearDown();
    }
    // The tree without a bar.
    CAppGroupNode* LoadGroup()
    {
        // Group G's key must exist before the root reads the store; without it Groups() could be
        // empty and at(0) would be out of range.
        MakeKey(GroupKey("G"));
        // Assigning builds the new tree before the old one is destroyed, which is why the looping
        // tests reset m_root at the end of each case.
        m_root = std::make_unique<CRootNode>(nullptr);
        return m_root->Groups().at(0);
    }
    static CPageNode* Page(CAppGroupNode* group, const QString& name)
    {
        // A linear, case-sensitive match on the name that returns the first hit, or nullptr when
        // no page has that name.
        for (CPageNode* page : group->Pages())
            if (page->GetName() == name)
                return page;
        return nullptr;
    }
    QString GroupFolder() const { return Container() + "G/"; }

    std::unique_ptr<CRootNode> m_root;
};

}  // namespace

TEST_F(PageNodeTest, TheContentFollowsTypeAndTheValuesAreWrittenAsRead)
{
    using Check = std::function<bool(CPageNode*)>;
    // An empty `type` means no TYPE value is written at all. A null `content` means the page is
    // expected to load with no content.
    struct Case {
        const char* label;
        std::optional<uint32_t> type;
        Check content;
    };
    const Case cases[] = {
        {"out-bar", 1, [](CPageNode* p) { return p->OutBarPage() != nullptr; }},
        {"browser", 2, [](CPageNode* p) { return p->ContentAs<CBrowserPage>() != nullptr; }},
        {"BOM", 3, [](CPageNode* p) { return p->ContentAs<CBomPage>() != nullptr; }},
        {"General BOM", 4, [](CPageNode* p) { return p->ContentAs<CGenBomPage>() != nullptr; }},
        {"TYPE 0", 0, nullptr},
        {"TYPE 5", 5, nullptr},
        {"no TYPE", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from an empty configuration so values from the case before cannot leak
        // into it.
        DeleteConfiguration();
        // LOCK is stored as 7 but is expected back as 1, both from GetLock and in the store after
        // Save: it is read as a switch.
        SetNumber(NodePageKey("P"), "LOCK", 7);
        if (c.type)
            SetNumber(NodePageKey("P"), "TYPE", *c.type);
        CPageNode* page = Page(LoadGroup(), "P");
        ASSERT_TRUE(page);
        const bool any = page->Content() != nullptr;
        EXPECT_EQ(any, c.content != nullptr);
        if (c.content) {
            EXPECT_TRUE(c.content(page));
        }
        // GetType reports the stored number even when no content matches it (0 and 5), and reports
        // 0 when TYPE is absent.
        EXPECT_EQ(page->GetType(), int32_t(c.type.value_or(0)));
        EXPECT_EQ(page->GetLock(), 1);
        // Because a freshly loaded page counts as modified, the Save below writes every value;
        // afterwards the flag is clear.
        EXPECT_TRUE(page->IsModified());  // loading marks it
        // Show and Layout must also work on a page that has no content, as in the last three
        // cases.
        EXPECT_TRUE(page->Show(5));
        page->Layout(QRect(0, 0, 200, 300), false);

        page->Save();
        EXPECT_EQ(Number(NodePageKey("P"), "LOCK"), 1u);
        EXPECT_EQ(Number(NodePageKey("P"), "HIDE"), 0u);
        EXPECT_EQ(Number(NodePageKey("P"), "TYPE"), c.type.value_or(0));
        // Save also creates the page's own Container subkey, even when the page has no content.
        EXPECT_TRUE(HasKey(NodePageKey("P") + "Container\\"));
        EXPECT_FALSE(page->IsModified());
        m_root.reset();
    }
}

TEST_F(PageNodeTest, BomPagesCountThemselvesWhileTheyExist)
{
    // Dynamic General BOM counting off: the General BOM counter stays 1000 lower.
    SetNumber(kBase, "DYNAGENBOM", 0);
    SetNumber(NodePageKey("B1"), "TYPE", 3);
    for (const char* name : {"G1", "G2", "G3"})
        SetNumber(NodePageKey(name), "TYPE", 4);
    const int bomBefore = GetBomPageCount();
    CAppGroupNode* group = LoadGroup();
    // One TYPE 3 page raises the BOM counter by one over its value before loading.
    EXPECT_EQ(GetBomPageCount(), bomBefore + 1);
    // With DYNAGENBOM at 0 the General BOM counter starts at -1000, so three TYPE 4 pages take it
    // to -1000 + 3 = -997.
    EXPECT_EQ(GetGenBomPageCount(), -997);

    // Deleting G1 lowers only the General BOM counter, to -998, and removes the page's key from
    // the store.
    group->DeletePage(Page(group, "G1"));
    EXPECT_EQ(GetGenBomPageCount(), -998);
    EXPECT_EQ(GetBomPageCount(), bomBefore + 1);
    EXPECT_FALSE(HasKey(NodePageKey("G1")));
    // Destroying the tree destroys the remaining pages, which brings both counters back to where
    // they started.
    m_root.reset();
    EXPECT_EQ(GetBomPageCount(), bomBefore);
    EXPECT_EQ(GetGenBomPageCount(), -1000);
}

TEST_F(PageNodeTest, BomSettingsAreReadAsSwitchesAndWrittenBack)
{
    SetNumber(NodePageKey("B"), "TYPE", 3);
    SetNumber(NodePageKey("B"), "ARCLEN", 5);
    SetNumber(NodePageKey("B"), "CIRCLELEN", 0);
    SetNumber(NodePageKey("B"), "NUMACC", 2);
    SetNumber(NodePageKey("N"), "TYPE", 4);
    CAppGroupNode* group = LoadGroup();
    CBomPage* bom = Page(group, "B")->ContentAs<CBomPage>();
    // A stored ARCLEN of 5 is read as the switch value 1. NUMACC, by contrast, keeps its stored
    // number, 2.
    EXPECT_EQ(bom->m_arcLen, 1);
    EXPECT_EQ(bom->m_circleLen, 0);
    EXPECT_EQ(bom->m_numAcc, 2);
    CGenBomPage* general = Page(group, "N")->ContentAs<CGenBomPage>();
    // Page N stores no BOM values, so these are the General BOM page's own starting values: arcLen
    // 1 and numAcc 6.
    EXPECT_EQ(general->m_arcLen, 1);
    EXPECT_EQ(general->m_numAcc, 6);

    Page(group, "N")->SetCircleLen(0);
    Page(group, "N")->SetNumAcc(3);
    Page(group, "N")->SetHomeAddress("ignored");  // not a browser page
    Page(group, "N")->Save();
    EXPECT_EQ(Number(NodePageKey("N"), "ARCLEN"), 1u);
    EXPECT_EQ(Number(NodePageKey("N"), "CIRCLELEN"), 0u);
    EXPECT_EQ(Number(NodePageKey("N"), "NUMACC"), 3u);
    // The home address is written only by browser pages, so this General BOM page leaves no
    // HOMEURL value.
    EXPECT_FALSE(Text(NodePageKey("N"), "HOMEURL"));
}

TEST_F(PageNodeTest, TheHomeAddressExpandsOnlyALeadingMacro)
{
    struct Case {
        const char* label;
        std::optional<QString> stored;
        QString home;
        QString expanded;
    };
    // Page W's folder in group G, with a trailing slash; this is what a leading %thispath% expands
    // to.
    const QString pageFolder = Container() + "G/W/";
    // Absent and empty HOMEURL values both fall back to the default %PATH% address. A macro that
    // is not at the very front is left exactly as it is.
    const Case cases[] = {
        {"none stored", std::nullopt, "%PATH%TVTLSYS/HomePage/root.htm",
         GetModuleFolder() + "TVTLSYS/HomePage/root.htm"},
        {"this page's folder", QString("%thispath%index.htm"), "%thispath%index.htm", pageFolder + "index.htm"},
        {"a macro not in front", QString("file:%PATH%a.htm"), "file:%PATH%a.htm", "file:%PATH%a.htm"},
        {"empty", QString(""), "%PATH%TVTLSYS/HomePage/root.htm", GetModuleFolder() + "TVTLSYS/HomePage/root.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DeleteConfiguration();
        SetNumber(NodePageKey("W"), "TYPE", 2);
        if (c.stored)
            SetText(NodePageKey("W"), "HOMEURL", *c.stored);
        CPageNode* page = Page(LoadGroup(), "W");
        CBrowserPage* browser = page->ContentAs<CBrowserPage>();
        EXPECT_EQ(browser->GetHomeUrl(), c.home);
        EXPECT_EQ(browser->GetExpandedHomeUrl(), c.expanded);
        page->Save();
        EXPECT_EQ(Text(NodePageKey("W"), "HOMEURL"), c.home);  // unexpanded
        m_root.reset();
    }
}

TEST_F(PageNodeTest, RenameMovesThePageOrRefusesAndChangesNothing)
{
    // P1 is an out-bar page with a nested TYPE 4 folder F below it, which has a file on disk; a
    // rename must move both the keys and the file.
    SetNumber(NodePageKey("P1"), "TYPE", 1);
    SetNumber(NodePageKey("P1") + "Container\\F\\", "TYPE", 4);
    WriteFile(GroupFolder() + "P1/F/icon.bmp");
    // P2 is hidden, yet its name still counts as taken: "p2" is refused in the list below, in a
    // different case.
    SetNumber(NodePageKey("P2"), "HIDE", 1);
    // StartLoad and Stray exist only as folders on disk, with no page keys; a rename must not land
    // on either of them.
    WriteFile(GroupFolder() + "StartLoad/start.lsp");
    WriteFile(GroupFolder() + "Stray/x.txt");
    CAppGroupNode* group = LoadGroup();
    CPageNode* page = Page(group, "P1");

    struct Refusal {
        const char* name;
        int message;
    };
    // A hidden page's name, an event-list folder's name (case ignored), no name, something in the way.
    const Refusal refusals[] = {{"p2", 28}, {"startload", 28}, {"DepFiles", 28}, {"a:b", 26}, {"x.", MSG_ITEM_NAME_FORM}, {"Stray", 28}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // The box list is cleared for each name, so each case sees only the box that its own
        // refusal produced.
        boxes.clear();
        EXPECT_FALSE(page->Rename(r.name));
        EXPECT_EQ(boxes, QStringList{g_messageTable.Get(r.message)});
        EXPECT_EQ(page->GetName(), "P1");
        EXPECT_TRUE(HasKey(NodePageKey("P1") + "Container\\F\\"));
        EXPECT_TRUE(QFile::exists(GroupFolder() + "P1/F/icon.bmp"));
    }
    EXPECT_TRUE(QFile::exists(GroupFolder() + "StartLoad/start.lsp"));
    EXPECT_TRUE(QFile::exists(GroupFolder() + "Stray/x.txt"));

    // A rename that succeeds moves the whole key subtree and the folder, removes the old ones, and
    // updates the out-bar page's key to match.
    ASSERT_TRUE(page->Rename("Tools"));
    EXPECT_EQ(page->GetRegKey(), NodePageKey("Tools"));
    EXPECT_EQ(page->GetFolder(), GroupFolder() + "Tools/");
    EXPECT_EQ(Number(NodePageKey("Tools") + "Container\\F\\", "TYPE"), 4u);
    EXPECT_TRUE(QFile::exists(GroupFolder() + "Tools/F/icon.bmp"));
    EXPECT_FALSE(HasKey(NodePageKey("P1")));
    EXPECT_FALSE(QFileInfo::exists(GroupFolder() + "P1"));
    EXPECT_EQ(page->OutBarPage()->GetRegKey(), NodePageKey("Tools"));
}

TEST_F(PageNodeTest, DeletingAPageNeverEmptiesAnEventListFolder)
{
    SetNumber(NodePageKey("P"), "TYPE", 1);
    WriteFile(GroupFolder() + "P/F/x.txt");
    // A page stored under an event-list folder's name, from before names were checked.
    SetNumber(NodePageKey("StartLoad"), "TYPE", 1);
    WriteFile(GroupFolder() + "StartLoad/start.lsp");
    CAppGroupNode* group = LoadGroup();

    // Deleting this page removes its key but leaves the event-list folder, and the start.lsp
    // inside it, on disk.
    group->DeletePage(Page(group, "StartLoad"));
    EXPECT_FALSE(HasKey(NodePageKey("StartLoad")));
    EXPECT_TRUE(QFile::exists(GroupFolder() + "StartLoad/start.lsp"));
    // Deleting an ordinary page removes its folder along with everything below it.
    group->DeletePage(Page(group, "P"));
    EXPECT_FALSE(HasKey(NodePageKey("P")));
    EXPECT_FALSE(QFileInfo::exists(GroupFolder() + "P"));
    EXPECT_TRUE(group->Pages().isEmpty());
}

TEST_F(PageNodeTest, PagesWithNamesThatAreNoNamesArePassedOver)
{
    SetNumber(NodePageKey("Good"), "TYPE", 1);
    // Neither "a:b" nor ".." is loaded as a page. "a:b" is reported on the command line, and ".."
    // is still recorded as a taken name, so no page can claim it.
    SetNumber(NodePageKey("a:b"), "TYPE", 1);
    SetNumber(NodePageKey(".."), "TYPE", 1);
    WriteFile(GroupFolder() + "a:b/kept.txt");
    CAppGroupNode* group = LoadGroup();
    ASSERT_EQ(group->Pages().size(), 1);
    EXPECT_EQ(group->Pages()[0]->GetName(), "Good");
    EXPECT_TRUE(cad::commandLineText().contains("a:b"));
    EXPECT_TRUE(group->TakenPageNames().contains(".."));
    // The folder of a page that was passed over survives PurgeFolders, together with its file.
    group->PurgeFolders();
    EXPECT_TRUE(QFile::exists(GroupFolder() + "a:b/kept.txt"));
}

TEST_F(PageNodeTest, AnActivatedGroupShowsItsDefaultPageAndHidesTheOthers)
{
    // The default "two" selects the page "Two", so this default is matched case-insensitively.
    SetText(GroupKey("G"), "Default", "two");
    SetOrder(GroupKey("G"), {"Hidden", "One", "Two"});
    SetNumber(NodePageKey("Hidden"), "TYPE", 3);
    SetNumber(NodePageKey("Hidden"), "HIDE", 1);
    SetNumber(NodePageKey("One"), "TYPE", 3);
    SetNumber(NodePageKey("Two"), "TYPE", 3);
    MakeBar();
    CAppGroupNode* group = g_mainBar->GetRoot()->Groups().at(0);
    CPageTabCtrl* strip = group->TabStrip();
    // The hidden page gets no tab, which leaves One at index 0 and the default page Two at index
    // 1.
    ASSERT_EQ(strip->count(), 2);
    EXPECT_EQ(strip->tabText(0), "One");
    EXPECT_EQ(strip->currentIndex(), 1);
    EXPECT_EQ(group->GetSelectedTab(), 1);
    // A hidden page has its content but no windows.
    EXPECT_FALSE(Page(group, "Hidden")->HasWindows());
    ASSERT_TRUE(Page(group, "Two")->ContentAs<CBomPage>()->TreeList());
    EXPECT_TRUE(Page(group, "Two")->ContentAs<CBomPage>()->TreeList()->isVisibleTo(g_mainBar));
    EXPECT_FALSE(Page(group, "One")->ContentAs<CBomPage>()->TreeList()->isVisibleTo(g_mainBar));
    // Activating the group created the folder of the shown page Two.
    EXPECT_TRUE(QFileInfo(GroupFolder() + "Two").isDir());

    // Show(0) hides the shown page's tree list, and Show(5) shows it again.
    group->Show(0);
    EXPECT_FALSE(Page(group, "Two")->ContentAs<CBomPage>()->TreeList()->isVisibleTo(g_mainBar));
    group->Show(5);
    EXPECT_TRUE(Page(group, "Two")->ContentAs<CBomPage>()->TreeList()->isVisibleTo(g_mainBar));

    // Every page is laid out, the hidden one too: the tree list takes the rectangle's right
    // coordinate as its width and its bottom less 75 as its height.
    group->Layout(QRect(3, 0, 200, 400), false);
    // Tracing QRect(3, 0, 200, 400): the width is 3 + 200 = 203, the height is 0 + 400 - 75 = 325,
    // the x stays 3, and the top is the group's content top.
    EXPECT_EQ(Page(group, "One")->ContentAs<CBomPage>()->TreeList()->geometry(),
              QRect(3, group->GetContentTop(), 203, 325));
}

// A change the store or the disk did not take, after a rename that was done or without one: the
// box says what was not written and why, never a raw registry path, and never as if the rename
// had failed; a rename whose folder's new name the disk did not confirm says that, with why.
TEST_F(PageNodeTest, AChangeTheStoreOrTheDiskDidNotTakeSaysWhatAndWhy)
{
    // The store's file comes from the environment; the fault shim targets it by path.
    const QString store = QFile::decodeName(qgetenv("CADHOST_REGISTRY"));
    // A page's or a folder's values written after its rename, while the store fails with `error`.
    const auto saveAfterRename = [&store](auto* node, const char* error) {
        // The rename must succeed before the fault is armed; the armed fault lasts only until the
        // lambda returns, so it covers just the save of the renamed node.
        ASSERT_TRUE(node->Rename("Heavy2"));
        faultshim::Armed armed("path=" + store + ";ops=write,fsync;errno=" + error);
        node->SetLockValue(1);
        node->SaveValues();
    };
    const struct {
        const char* what;
        QString fault;
        std::function<void(CAppGroupNode*)> change;
        QString said;  // the box begins with it; the cause follows on the next line
        // The errno whose system text must appear on the lines after the first line of the box.
        int cause;
    } cases[] = {
        {"a page's values after its rename", {},
         [&](CAppGroupNode* group) { saveAfterRename(Page(group, "P1"), "ENOSPC"); },
         "Can't save the changes to Heavy2: nothing of them was written.", ENOSPC},
        {"a folder's values after its rename", {},
         [&](CAppGroupNode* group) { saveAfterRename(Page(group, "P1")->OutBarPage()->Folders().value(0), "EIO"); },
         "Can't save the changes to Heavy2: nothing of them was written.", EIO},
        {"New Page", "path=" + store + ";ops=write,fsync;errno=ENOSPC",
         [](CAppGroupNode* group) {
             dialogtest::DialogScript script;
             // The dialog's answer is queued before OnNewPage opens it: type P3 into the name
             // field, then press OK.
             script.Then<CNewPageDlg>([](CNewPageDlg& d) {
                 dialogtest::Type(d, "nameEdit", "P3");
                 dialogtest::Click(d, "okButton");
             });
             group->TabStrip()->OnNewPage();
         },
         "Can't make P3: nothing was made.", ENOSPC},
        {"a rename whose folder the disk did not confirm", "path=" + Container() + "G;ops=fsync;errno=EIO",
         [](CAppGroupNode* group) { EXPECT_TRUE(Page(group, "P1")->Rename("Heavy2")); },
         "P1 was renamed to Heavy2, but the system did not confirm that the folder's new name reached the disk. It is "
         "checked again at the next start.",
         EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh store and disk, with P1, its folder F and a file, and a bar
        // showing group G.
        StartAfresh();
        SetText(kBase, "Default", "G");
        SetNumber(NodePageKey("P1"), "TYPE", 1);
        SetNumber(NodePageKey("P1") + "Container\\F\\", "TYPE", 4);
        WriteFile(GroupFolder() + "P1/F/f.txt");
        CMainDockBar* bar = MakeBar();
        CAppGroupNode* group = bar->GetRoot()->Groups().value(0);
        ASSERT_TRUE(group && group->TabStrip());
        boxes.clear();
        {
            // Cases 1 and 2 have no fault here, because they arm their own after the rename.
            // Leaving the block disarms the fault before the checks run.
            std::optional<faultshim::Armed> armed;
            if (!c.fault.isEmpty())
                armed.emplace(c.fault);
            c.change(group);
        }
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        // Equal only when the first line of the box is exactly `said`; the rest of the box is
        // compared with itself.
        EXPECT_EQ(boxes[0], c.said + "\n" + boxes[0].section('\n', 1)) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].section('\n', 1).contains(qt_error_string(c.cause))) << boxes[0].toStdString();
        // The box must never show a raw store path, and must never read as a failed rename.
        EXPECT_FALSE(boxes[0].contains("Software\\")) << boxes[0].toStdString();
        EXPECT_FALSE(boxes[0].contains("Can't rename")) << boxes[0].toStdString();
    }
}
