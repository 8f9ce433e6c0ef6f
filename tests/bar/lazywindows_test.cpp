// The windows of folders are made when they are first shown: a group nobody chose, a page whose
// tab was never clicked and a folder never opened cost no window, while what the nodes do to the
// disk and the registry stays the same for them.
#include "nodetest.h"

#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/groupselector.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"

using namespace nodetest;

namespace {

class LazyWindows : public NodeTest {
protected:
    // Groups "Shown" (the default) and "Other", each with out-bar pages P1 (the default) and P2
    // of a Command List A and a Block List B; P1 opens B, P2 the first folder.
    void StoreConfiguration()
    {
        SetNumber(kBase, "DYNALOAD", 1);
        SetText(kBase, "Default", "Shown");
        SetOrder(kBase, {"Shown", "Other"});
        for (const char* group : {"Shown", "Other"}) {
            SetText(GroupKey(group), "Default", "P1");
            SetOrder(GroupKey(group), {"P1", "P2"});
            for (const char* page : {"P1", "P2"}) {
                SetNumber(PageKey(group, page), "TYPE", 1);
                SetOrder(PageKey(group, page), {"A", "B"});
                SetNumber(FolderKey(group, page, "A"), "TYPE", CFolderNode::kCommandList);
                SetNumber(FolderKey(group, page, "B"), "TYPE", CFolderNode::kBlockList);
            }
            SetText(PageKey(group, "P1"), "Default", "B");
        }
    }
    static CAppGroupNode* Group(const QString& name)
    {
        for (CAppGroupNode* group : g_mainBar->GetRoot()->Groups())
            if (group->GetName() == name)
                return group;
        return nullptr;
    }
    static COutBarPage* Page(const QString& group, const QString& page)
    {
        for (CPageNode* node : Group(group)->Pages())
            if (node->GetName() == page)
                return node->OutBarPage();
        return nullptr;
    }
    static CFolderNode* Folder(const QString& group, const QString& page, const QString& folder)
    {
        for (CFolderNode* node : Page(group, page)->Folders())
            if (node->GetName() == folder)
                return node;
        return nullptr;
    }
    // "group/page/folder" of every folder whose content was made.
    static QStringList Made()
    {
        QStringList made;
        for (CAppGroupNode* group : g_mainBar->GetRoot()->Groups())
            for (CPageNode* page : group->Pages())
                for (CFolderNode* folder : page->OutBarPage()->Folders())
                    if (folder->IsContentMade())
                        made << group->GetName() + u'/' + page->GetName() + u'/' + folder->GetName();
        return made;
    }
    static void Choose(const QString& group)
    {
        CGroupSelector* selector = g_mainBar->GetRoot()->Selector();
        const int row = selector->findText(group);
        selector->setCurrentIndex(row);
        emit selector->activated(row);
    }
};

}  // namespace

TEST_F(LazyWindows, OnlyWhatIsShownHasWindows)
{
    StoreConfiguration();
    MakeBar();
    EXPECT_EQ(Made(), QStringList{"Shown/P1/B"});
    // The hidden page has its folder bar, with every folder, but no folder window yet.
    CGfxOutBarCtrl* hidden = Page("Shown", "P2")->Control();
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(hidden->FolderCount(), 2);
    EXPECT_FALSE(Group("Other")->TabStrip());

    // A click on the tab shows the page with its open folder; another folder opens when clicked.
    Group("Shown")->TabStrip()->setCurrentIndex(1);
    EXPECT_EQ(Made(), (QStringList{"Shown/P1/B", "Shown/P2/A"}));
    EXPECT_TRUE(Folder("Shown", "P2", "A")->ContentWindow()->isVisible());
    hidden->OpenFolder(1);
    hidden->FinishAnimation();
    EXPECT_EQ(Made(), (QStringList{"Shown/P1/B", "Shown/P2/A", "Shown/P2/B"}));
    EXPECT_TRUE(Folder("Shown", "P2", "B")->ContentWindow()->isVisible());
    EXPECT_FALSE(Folder("Shown", "P2", "A")->ContentWindow()->isVisible());

    // The other group: its default page's open folder only. A folder opened in a hidden bar
    // waits for the bar to be shown.
    Choose("Other");
    EXPECT_EQ(Made(), (QStringList{"Shown/P1/B", "Shown/P2/A", "Shown/P2/B", "Other/P1/B"}));
    Page("Other", "P2")->Control()->OpenFolder(1);
    EXPECT_FALSE(Folder("Other", "P2", "B")->IsContentMade());
    Group("Other")->TabStrip()->setCurrentIndex(1);
    EXPECT_TRUE(Folder("Other", "P2", "B")->IsContentMade());
    EXPECT_FALSE(Folder("Other", "P2", "A")->IsContentMade());

    // Asked for, a content is made at once, and a folder in a bar goes into it.
    CFolderNode* asked = Folder("Other", "P2", "A");
    ASSERT_TRUE(asked->Content());
    EXPECT_EQ(asked->ContentWindow()->parentWidget(), Page("Other", "P2")->Control());
    EXPECT_EQ(Page("Other", "P2")->Control()->FolderWindow(0), asked->ContentWindow());
    EXPECT_FALSE(asked->ContentWindow()->isVisible());
}

TEST_F(LazyWindows, FoldersNeverShownArePurgedAndSavedAsTheOthers)
{
    StoreConfiguration();
    SetNumber(FolderKey("Other", "P2", "B"), "SMALLICON", 1);
    SetNumber(FolderKey("Shown", "P2", "B"), "SMALLICON", 1);
    // Scratch files of a Block List: backups and the preview script go at the unload, for a
    // folder never shown as for a shown one; drawings and other files stay.
    const QStringList folders{Container() + "Other/P2/B/", Container() + "Shown/P1/B/"};
    for (const QString& folder : folders)
        for (const char* name : {"old.bak", "blkDwg.scr", "keep.dwg", "notes.txt"})
            WriteFile(folder + name);
    MakeBar();
    ASSERT_FALSE(Folder("Other", "P2", "B")->IsContentMade());

    // Saving the page of a folder never opened keeps the folder's small icons.
    Group("Shown")->Pages().at(1)->Save();
    EXPECT_EQ(Number(FolderKey("Shown", "P2", "B"), "SMALLICON"), 1u);

    DestroyHostWindow();
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_FALSE(QFile::exists(folder + "old.bak"));
        EXPECT_FALSE(QFile::exists(folder + "blkDwg.scr"));
        EXPECT_TRUE(QFile::exists(folder + "keep.dwg"));
        EXPECT_TRUE(QFile::exists(folder + "notes.txt"));
    }
    EXPECT_EQ(Number(FolderKey("Other", "P2", "B"), "SMALLICON"), 1u);
}
