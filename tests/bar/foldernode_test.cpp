// The function folder node: its values by TYPE as read and written back, the content each TYPE
// makes and what it is handed, the directory rule, and moving the folder's storage.
#include "nodetest.h"

#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "blockfolders/blocklistctrl.h"
#include "blockfolders/blocktreewnd.h"
#include "blockfolders/doctreewnd.h"
#include "commandfolders/commandlist/commandlistctrl.h"
#include "commandfolders/commandtree/commandtreectrl.h"
#include "commandfolders/softtablet/softtabletwnd.h"
#include "commandfolders/wordbank/wordbankwnd.h"

#include <functional>

using namespace nodetest;

namespace {

// The page P of group G. Its folders live under its "Container\" subkey, so PageFolderKey("F") is
// kPageKey + "Container\F\".
const QString kPageKey = GroupKey("G") + "Container\\P\\";
QString PageFolderKey(const QString& name) { return kPageKey + "Container\\" + name + u'\\'; }

class FolderNodeTest : public NodeTest {
protected:
    // The tree without a bar: root, group G, out-bar page P and its folders.
    COutBarPage* LoadPage()
    {
        // Page TYPE 1 is stored before the root is built. The root reads the stored configuration,
        // and LoadPage takes the first page of the first group.
        SetNumber(kPageKey, "TYPE", 1);
        m_root = std::make_unique<CRootNode>(nullptr);
        return m_root->Groups().at(0)->Pages().at(0)->OutBarPage();
    }
    // Exact-name linear search over the page's folders; returns nullptr when none matches.
    CFolderNode* Folder(COutBarPage* page, const QString& name)
    {
        for (CFolderNode* folder : page->Folders())
            if (folder->GetName() == name)
                return folder;
        return nullptr;
    }
    // The page's folder on disk, matching the registry layout: Container() + group + "/" + page +
    // "/".
    QString PageFolder() const { return Container() + "G/P/"; }

    // Owns the node tree. Each case resets it before the next DeleteConfiguration, so no nodes
    // outlive their configuration.
    std::unique_ptr<CRootNode> m_root;
};

}  // namespace

TEST_F(FolderNodeTest, ValuesByTypeAreWrittenBackForTheirKindOnly)
{
    using Check = std::function<bool(CFolderNode*)>;
    struct Case {
        const char* label;
        // GetType is expected to report this same -1.
        int type;  // -1: no TYPE stored
        Check content;
        QStringList written;
    };
    // The values written for every kind, in this order, before the kind's own values.
    const QStringList head{"LOCK", "USRDWGPATH", "HIDE", "TYPE"};
    // TYPE 3 to 9 each create a content of a different class, while a missing TYPE or TYPE 10
    // creates none. Block List and Block Tree write the same list of values.
    const Case cases[] = {
        {"Block List", 3, [](CFolderNode* f) { return f->ContentAs<CBlockListCtrl>() != nullptr; },
         head + QStringList{"LIMGX", "LIMGY", "SIMGX", "SIMGY", "BKIMG", "DIR", "CUTIMG", "SMALLICON"}},
        {"Command List", 4, [](CFolderNode* f) { return f->ContentAs<CCommandListCtrl>() != nullptr; },
         head + QStringList{"LIMGX", "LIMGY", "SIMGX", "SIMGY", "BKIMG"}},
        {"Command Tree", 5, [](CFolderNode* f) { return f->ContentAs<CCommandTreeCtrl>() != nullptr; },
         head + QStringList{"LIMGX", "LIMGY"}},
        {"Software Tablet", 6, [](CFolderNode* f) { return f->ContentAs<CSoftTabletWnd>() != nullptr; },
         head + QStringList{"LIMGX", "LIMGY", "SIMGX", "SIMGY", "MAXCOL", "GAPX", "GAPY", "BMPPOS", "TEXTPOS"}},
        {"Block Tree", 7, [](CFolderNode* f) { return f->ContentAs<CBlockTreeWnd>() != nullptr; },
         head + QStringList{"LIMGX", "LIMGY", "SIMGX", "SIMGY", "BKIMG", "DIR", "CUTIMG", "SMALLICON"}},
        {"Document Tree", 8, [](CFolderNode* f) { return f->ContentAs<CDocTreeWnd>() != nullptr; },
         head + QStringList{"DIR", "SMALLICON", "BKIMG"}},
        {"Word Bank", 9, [](CFolderNode* f) { return f->ContentAs<CWordBankWnd>() != nullptr; }, head + QStringList{"DIR", "BKIMG"}},
        {"no TYPE", -1, [](CFolderNode* f) { return f->ContentWindow() == nullptr; }, head},
        {"unknown TYPE", 10, [](CFolderNode* f) { return f->ContentWindow() == nullptr; }, head},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from an empty configuration.
        DeleteConfiguration();
        const QString key = PageFolderKey("F");
        // Every value, none at its default.
        if (c.type >= 0)
            SetNumber(key, "TYPE", uint32_t(c.type));
        // LOCK is stored as 3 but is read, and later saved, as 1.
        SetNumber(key, "LOCK", 3);
        SetNumber(key, "USRDWGPATH", 1);
        SetNumber(key, "HIDE", 1);
        for (const char* name : {"LIMGX", "LIMGY", "SIMGX", "SIMGY", "CUTIMG", "MAXCOL", "GAPX", "GAPY", "BMPPOS", "TEXTPOS"})
            SetNumber(key, name, 40);
        SetNumber(key, "SMALLICON", 1);
        SetText(key, "BKIMG", "back.bmp");
        // Stored under the name "Dir" and still read by GetDir; the save writes it under "DIR".
        SetText(key, "Dir", "/shared/");

        COutBarPage* page = LoadPage();
        CFolderNode* folder = Folder(page, "F");
        ASSERT_TRUE(folder);
        EXPECT_TRUE(c.content(folder));
        EXPECT_EQ(folder->GetType(), c.type);
        EXPECT_EQ(folder->GetLock(), 1);
        EXPECT_EQ(folder->GetLimgX(), 40);
        EXPECT_EQ(folder->GetDir(), "/shared/");
        // The folder counts as modified right after loading; Save clears this, as checked below.
        EXPECT_TRUE(folder->IsModified());

        // Written anew into an empty key (which holds the folder's identity): only the values of
        // the kind, in their order.
        CRegistryKey k;
        // chopped(1) drops the trailing backslash to name the key. After the delete, only NODEID
        // is written back, so the save starts from an almost empty key.
        k.DeleteKey(os::HKEY_LOCAL_MACHINE, key.chopped(1));
        SetText(key, "NODEID", folder->NodeId());
        folder->Save();
        // ValueNames keeps the written order: NODEID, then head, then the kind's own values.
        EXPECT_EQ(ValueNames(key), QStringList{"NODEID"} + c.written);
        EXPECT_EQ(Number(key, "LOCK"), 1u);
        EXPECT_EQ(Number(key, "TYPE"), uint32_t(c.type));
        EXPECT_FALSE(folder->IsModified());
        // Saving also recreates the folder's Container subkey.
        EXPECT_TRUE(HasKey(key + "Container\\"));
        // The tree goes before the next case deletes and rewrites the configuration.
        m_root.reset();
    }
}

TEST_F(FolderNodeTest, ContentsAreHandedTheirSettings)
{
    SetNumber(PageFolderKey("Blocks"), "TYPE", 3);
    SetNumber(PageFolderKey("Blocks"), "CUTIMG", 1);
    SetNumber(PageFolderKey("Blocks"), "LIMGX", 48);
    SetNumber(PageFolderKey("Commands"), "TYPE", 4);
    SetNumber(PageFolderKey("Commands"), "SIMGY", 20);
    SetNumber(PageFolderKey("Tablet"), "TYPE", 6);
    SetNumber(PageFolderKey("Tablet"), "GAPX", 2);
    SetNumber(PageFolderKey("Tablet"), "TEXTPOS", 9);
    SetNumber(PageFolderKey("Words"), "TYPE", 9);
    SetNumber(PageFolderKey("Docs"), "TYPE", 8);
    SetNumber(PageFolderKey("Docs"), "SMALLICON", 1);
    COutBarPage* page = LoadPage();

    CBlockListCtrl* blocks = Folder(page, "Blocks")->ContentAs<CBlockListCtrl>();
    // With only LIMGX stored, the height keeps 32. Likewise, with only SIMGY stored, the commands'
    // small size below keeps 16 as its width.
    EXPECT_EQ(blocks->LargeImageSize(), QSize(48, 32));
    EXPECT_EQ(blocks->CutImg(), 1);
    EXPECT_EQ(blocks->GetFolderPath(), PageFolder() + "Blocks/");  // no directory: its own folder
    EXPECT_EQ(blocks->FolderNode(), Folder(page, "Blocks"));
    CCommandListCtrl* commands = Folder(page, "Commands")->ContentAs<CCommandListCtrl>();
    EXPECT_EQ(commands->SmallIconSize(), QSize(16, 20));
    // The content works on the folder's key plus "Container\".
    EXPECT_EQ(commands->GetRegKey(), PageFolderKey("Commands") + "Container\\");
    EXPECT_EQ(Folder(page, "Tablet")->ContentAs<CSoftTabletWnd>()->TextPos(), 9);
    EXPECT_EQ(Folder(page, "Words")->ContentAs<CWordBankWnd>()->GetRootPath(), PageFolder() + "Words/");
    EXPECT_TRUE(Folder(page, "Docs")->ContentAs<CDocTreeWnd>()->IsSmallIcon());
    // The node reports the stored SMALLICON as 1, and the document tree shows small icons.
    EXPECT_EQ(Folder(page, "Docs")->IsSmallIconView(), 1);
}

TEST_F(FolderNodeTest, TheDirectoryIsStoredOnlyWhenTheUserChoseIt)
{
    struct Case {
        const char* label;
        int type;
        int usrDwgPath;
        std::optional<QString> stored;
        QString dir;      // as read
        QString written;  // DIR as saved
    };
    const QString own = Container() + "G/P/F/";
    // With USRDWGPATH 1 a Block List saves "/shared/"; with 0 it reads "/shared/" yet saves an
    // empty DIR. A Block Tree with an empty Dir reads and saves its own folder. A Document Tree
    // with no Dir stays empty. A Word Bank saves "/words/" even with USRDWGPATH 0.
    const Case cases[] = {
        {"user directory", 3, 1, QString("/shared/"), "/shared/", "/shared/"},
        {"own folder", 3, 0, QString("/shared/"), "/shared/", ""},
        {"present and empty", 7, 1, QString(""), own, own},
        {"missing", 8, 1, std::nullopt, "", ""},
        {"word bank, own folder", 9, 0, QString("/words/"), "/words/", "/words/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DeleteConfiguration();
        SetNumber(PageFolderKey("F"), "TYPE", uint32_t(c.type));
        SetNumber(PageFolderKey("F"), "USRDWGPATH", uint32_t(c.usrDwgPath));
        if (c.stored)
            SetText(PageFolderKey("F"), "Dir", *c.stored);
        CFolderNode* folder = Folder(LoadPage(), "F");
        EXPECT_EQ(folder->GetDir(), c.dir);
        folder->Save();
        EXPECT_EQ(Text(PageFolderKey("F"), "DIR"), c.written);
        m_root.reset();
    }
}

TEST_F(FolderNodeTest, TheBlockListStoresItsViewWhenItChanges)
{
    SetNumber(PageFolderKey("Blocks"), "TYPE", 3);
    SetNumber(PageFolderKey("Tablet"), "TYPE", 6);
    SetNumber(PageFolderKey("Tablet"), "LIMGX", 32);
    SetNumber(PageFolderKey("Tablet"), "GAPX", 2);
    SetNumber(PageFolderKey("Tablet"), "MAXCOL", 4);
    SetNumber(kPageKey, "TYPE", 1);
    // The stored order makes Blocks folder 0 and Tablet folder 1 in the bar.
    SetOrder(kPageKey, {"Blocks", "Tablet"});
    MakeBar();
    CPageNode* pageNode = g_mainBar->GetRoot()->Groups().at(0)->Pages().at(0);
    COutBarPage* page = pageNode->OutBarPage();
    ASSERT_TRUE(page->Control());

    // SMALLICON 0: the list shows large icons, and the view was saved as it changed.
    CBlockListCtrl* blocks = Folder(page, "Blocks")->ContentAs<CBlockListCtrl>();
    EXPECT_FALSE(blocks->IsSmallIcons());
    // SMALLICON is written at load and again on each change made through the list. The node's own
    // getter does not see the change.
    EXPECT_EQ(Number(PageFolderKey("Blocks"), "SMALLICON"), 0u);
    blocks->SetSmallIcons(true);
    EXPECT_EQ(Number(PageFolderKey("Blocks"), "SMALLICON"), 1u);
    EXPECT_EQ(Folder(page, "Blocks")->GetSmallIcon(), 0);  // the node's own field was never set

    // The tablet's cells hold a button and its gaps.
    CSoftTabletWnd* tablet = Folder(page, "Tablet")->ContentAs<CSoftTabletWnd>();
    // The width is 34, the LIMGX of 32 plus the GAPX of 2.
    EXPECT_EQ(tablet->CellSize(), QSize(34, 34));
    EXPECT_EQ(tablet->Columns(), 4);
    tablet->SetColumns(5);
    // SetColumns writes MAXCOL straight away.
    EXPECT_EQ(Number(PageFolderKey("Tablet"), "MAXCOL"), 5u);

    // Both were added to the folder bar, in order, and know their nodes.
    EXPECT_EQ(page->Control()->FolderCount(), 2);
    EXPECT_EQ(page->Control()->GetFolderNode(1), Folder(page, "Tablet"));
    // The tablet's folder exists on disk once the bar is built.
    EXPECT_TRUE(QFileInfo(PageFolder() + "Tablet").isDir());
}

TEST_F(FolderNodeTest, RenameMovesTheFolderAndItsContentFollows)
{
    SetNumber(PageFolderKey("Blocks"), "TYPE", 3);
    SetNumber(PageFolderKey("Shared"), "TYPE", 3);
    SetNumber(PageFolderKey("Shared"), "USRDWGPATH", 1);
    SetText(PageFolderKey("Shared"), "Dir", "/shared/");
    SetNumber(PageFolderKey("Commands"), "TYPE", 4);
    SetText(PageFolderKey("Commands") + "Container\\Item\\", "COMMAND", "LINE");
    // A file under the Commands folder on disk, which the rename must carry along.
    WriteFile(PageFolder() + "Commands/Item/icon.bmp");
    COutBarPage* page = LoadPage();

    CFolderNode* commands = Folder(page, "Commands");
    // A successful rename moves the registry key with its subkeys and the disk folder, and
    // re-points the content's key. The old key and old folder are then gone.
    ASSERT_TRUE(commands->Rename("Tools"));
    EXPECT_EQ(commands->GetRegKey(), PageFolderKey("Tools"));
    EXPECT_EQ(commands->ContentAs<CCommandListCtrl>()->GetRegKey(), PageFolderKey("Tools") + "Container\\");
    EXPECT_EQ(Text(PageFolderKey("Tools") + "Container\\Item\\", "COMMAND"), "LINE");
    EXPECT_TRUE(QFile::exists(PageFolder() + "Tools/Item/icon.bmp"));
    EXPECT_FALSE(HasKey(PageFolderKey("Commands")));
    EXPECT_FALSE(QFileInfo::exists(PageFolder() + "Commands"));

    // A Block List on its own folder follows the rename; one on a chosen directory stays.
    CFolderNode* blocks = Folder(page, "Blocks");
    ASSERT_TRUE(blocks->Rename("Parts"));
    EXPECT_EQ(blocks->ContentAs<CBlockListCtrl>()->GetFolderPath(), PageFolder() + "Parts/");
    CFolderNode* shared = Folder(page, "Shared");
    ASSERT_TRUE(shared->Rename("Common"));
    EXPECT_EQ(shared->ContentAs<CBlockListCtrl>()->GetFolderPath(), "/shared/");

    // Refused: the name of a sibling (case ignored), a name that is no name, a folder in the way.
    WriteFile(PageFolder() + "Stray/x.txt");
    // Each name is refused. "TOOLS" matches the sibling Tools when case is ignored, "a/b" and ".."
    // are not plain names, and "Stray" exists on disk without any node. Each refusal shows exactly
    // one message box and leaves the name and key as "Parts"; Stray's file survives.
    for (const QString& name : {QStringLiteral("TOOLS"), QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("Stray")}) {
        SCOPED_TRACE(name.toStdString());
        boxes.clear();
        EXPECT_FALSE(blocks->Rename(name));
        EXPECT_EQ(boxes.size(), 1);
        EXPECT_EQ(blocks->GetName(), "Parts");
        EXPECT_TRUE(HasKey(PageFolderKey("Parts")));
    }
    EXPECT_TRUE(QFile::exists(PageFolder() + "Stray/x.txt"));
}

TEST_F(FolderNodeTest, GroupAndPageRenamesCarryTheFoldersAlong)
{
    SetNumber(PageFolderKey("Commands"), "TYPE", 4);
    SetNumber(PageFolderKey("Words"), "TYPE", 9);
    SetNumber(PageFolderKey("Words"), "USRDWGPATH", 1);
    SetText(PageFolderKey("Words"), "Dir", "/words/");
    COutBarPage* page = LoadPage();
    CAppGroupNode* group = m_root->Groups().at(0);
    CPageNode* pageNode = group->Pages().at(0);

    // Renaming the page moves its folders' keys, and the command list's key follows at once.
    ASSERT_TRUE(pageNode->Rename("Q"));
    const QString pageKey = GroupKey("G") + "Container\\Q\\";
    EXPECT_EQ(Folder(page, "Commands")->ContentAs<CCommandListCtrl>()->GetRegKey(), pageKey + "Container\\Commands\\Container\\");
    ASSERT_TRUE(group->Rename("H"));
    // After the group rename, the folder keys sit under H\Q, and so does the content's key.
    const QString moved = GroupKey("H") + "Container\\Q\\Container\\";
    EXPECT_EQ(Folder(page, "Commands")->GetRegKey(), moved + "Commands\\");
    EXPECT_EQ(Folder(page, "Commands")->ContentAs<CCommandListCtrl>()->GetRegKey(), moved + "Commands\\Container\\");
    // A Word Bank follows its own folder, whatever directory it had.
    EXPECT_EQ(Folder(page, "Words")->ContentAs<CWordBankWnd>()->GetRootPath(), Container() + "H/Q/Words/");
    EXPECT_TRUE(HasKey(moved + "Words\\"));
}
