// The whole configuration built, changed and taken apart through the bar's own menus and their
// dialogs, as a user does it: groups, a page of each kind, a function folder of each kind. After
// every step the registry and the Container folder hold exactly what the nodes keep, and a new
// start of the bar shows what was there before.
#include "groupstest.h"

#include "bar/controls/dragorderlistctrl.h"
#include "bar/dialogs/foldersettingdlg.h"
#include "bar/dialogs/managefoldersdlg.h"
#include "bar/dialogs/managegroupsdlg.h"
#include "bar/dialogs/managepagesdlg.h"
#include "bar/dialogs/newfolderdlg.h"
#include "bar/dialogs/newpagedlg.h"
#include "bar/dialogs/pagesettingdlg.h"
#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/groupselector.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/groupdialog/appgroupdlg.h"
#include "bar/groupdialog/eventlistpage.h"
#include "bar/groupdialog/newcommanddlg.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/rootnode.h"
#include "bar/settingpages/genbompagesetup.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/blocklistctrl.h"
#include "commandfolders/wordbank/wordbankwnd.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QMenu>
#include <QPushButton>

using namespace groupstest;

namespace {

// Every key below `key`, as paths relative to it ending in a backslash, in name order.
QStringList KeyTree(const QString& key)
{
    // Walks the tree depth first: each subkey name is followed at once by everything below it, so
    // a key "A\" holding "B\" gives "A\", then "A\B\". If the key cannot be opened or its subkeys
    // cannot be listed, the result is empty, so a deleted key gives an empty list. `key` must end
    // in a backslash, because the recursion appends the child name straight onto it.
    QStringList tree;
    CRegistryKey k;
    QStringList names;
    if (!k.Open(os::HKEY_LOCAL_MACHINE, key) || !k.EnumSubKeys(names))
        return tree;
    // The key is closed before the recursion, so only one key is open at a time however deep the
    // tree goes.
    k.Close();
    for (const QString& name : names) {
        tree << name + u'\\';
        for (const QString& below : KeyTree(key + name + u'\\'))
            tree << name + u'\\' + below;
    }
    return tree;
}

// Every folder (with a trailing '/') and file below `folder`, relative to it, sorted.
QStringList DiskTree(const QString& folder)
{
    // `folder` must end in '/': mid(folder.size()) cuts the whole prefix, so
    // ".../Container/Tools/red.bmp" under ".../Container/" becomes "Tools/red.bmp". Hidden entries
    // are listed too, and the final sort makes the result independent of the iterator's order.
    QStringList tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = it.filePath().mid(folder.size());
        tree << (it.fileInfo().isDir() ? relative + u'/' : relative);
    }
    tree.sort();
    return tree;
}

// Takes the list by value, so the caller's list stays as it was.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// The keys of a stored display order, ITEM0 up.
QStringList Order(const QString& key)
{
    QStringList names;
    // When ITEMNUM is missing the loop does not run and the order is empty. A missing ITEMi shows
    // up as "?" rather than being skipped, so a gap in the stored order still makes the comparison
    // fail.
    const std::optional<uint32_t> count = Number(key + "TL_ITEM_SEQUENCE\\", "ITEMNUM");
    for (uint32_t i = 0; count && i < *count; ++i)
        names << Text(key + "TL_ITEM_SEQUENCE\\", QStringLiteral("ITEM%1").arg(i)).value_or("?");
    return names;
}

// Six folders on disk but only five command keys in the registry: DepFiles has no key. Both lists
// are sorted, matching the name order in which KeyTree and DiskTree return entries.
const QStringList kGroupFolders{"DepFiles/", "EndLoad/", "OpenDwgLoad/", "SaveDwgLoad/", "StartLoad/", "SwitchAppLoad/"};
const QStringList kGroupKeys{"DWGLOAD_CMD\\", "DWGSAVE_CMD\\", "END_CMD\\", "START_CMD\\", "SWITCHAPP_CMD\\"};

// The keys below the base key of a configuration that holds one group without pages.
QStringList OneGroupKeys(const QString& name)
{
    // Lists the keys in the depth-first name order that KeyTree returns: the group's Container,
    // then the five command keys, then its TL_ITEM_SEQUENCE, and last the root's own order key.
    // For "Tools" that makes ten entries.
    QStringList keys{"Container\\", "Container\\" + name + "\\", "Container\\" + name + "\\Container\\"};
    for (const QString& k : kGroupKeys)
        keys << "Container\\" + name + "\\" + k;
    keys << "Container\\" + name + "\\TL_ITEM_SEQUENCE\\" << "TL_ITEM_SEQUENCE\\";
    return keys;
}
// The folder of a new group: its icon and its six event-list folders.
QStringList NewGroupDisk(const QString& name, const QString& icon)
{
    // For "Tools" and "red.bmp": the group folder, the icon and the six event folders, eight
    // entries, sorted so they can be compared with DiskTree directly.
    QStringList files{name + u'/', name + u'/' + icon};
    for (const QString& f : kGroupFolders)
        files << name + u'/' + f;
    files.sort();
    return files;
}

// Each test builds its configuration through the bar and checks it against the registry below
// kBase and against the Container folder. Node pointers taken from the bar belong to one bar only,
// so after each Restart they are fetched again.
class WholeBar : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        // The two icons and the LISP file are what the queued file answers point at when a group
        // icon or a start program is browsed for.
        InstallEditor("Pixmerl.exe");
        WriteIcon(GetModuleFolder() + "pictures/red.bmp", qRgb(255, 0, 0));
        WriteIcon(GetModuleFolder() + "pictures/green.bmp", qRgb(0, 255, 0));
        WriteFile(GetModuleFolder() + "programs/setup.lsp", "(defun c:setup () (princ))");
        SetUserMode(1);  // a developer builds the configuration
    }

    // Goes through g_mainBar on every call, so after Restart it already reaches the new bar.
    CRootNode* Root() { return g_mainBar->GetRoot(); }
    CGroupSelector* Selector() { return Root()->Selector(); }
    // Searches every group node, hidden ones included, by exact name. A miss records a non-fatal
    // failure and returns nullptr, so callers follow it with ASSERT_NE.
    CAppGroupNode* Group(const QString& name)
    {
        for (CAppGroupNode* group : Root()->Groups())
            if (group->GetName() == name)
                return group;
        ADD_FAILURE() << "no group " << name.toStdString();
        return nullptr;
    }
    CPageNode* Page(CAppGroupNode* group, const QString& name)
    {
        for (CPageNode* page : group->Pages())
            if (page->GetName() == name)
                return page;
        ADD_FAILURE() << "no page " << name.toStdString();
        return nullptr;
    }
    // The selector's rows, which is what the user sees: a hidden group has no row here even though
    // Group finds it.
    QStringList Rows()
    {
        QStringList rows;
        for (int i = 0; i < Selector()->count(); ++i)
            rows << Selector()->itemText(i);
        return rows;
    }
    // Tolerates a null group and a missing tab strip, returning an empty list in either case.
    static QStringList Tabs(CAppGroupNode* group)
    {
        QStringList tabs;
        for (int i = 0; group && group->TabStrip() && i < group->TabStrip()->count(); ++i)
            tabs << group->TabStrip()->tabText(i);
        return tabs;
    }
    // Gives an empty list for a null page, for a page without an out-bar page, and for one whose
    // control has not been made.
    static QStringList Captions(CPageNode* page)
    {
        QStringList captions;
        CGfxOutBarCtrl* control = page && page->OutBarPage() ? page->OutBarPage()->Control() : nullptr;
        for (int i = 0; control && i < control->FolderCount(); ++i)
            captions << control->FolderCaption(i);
        return captions;
    }

    // Chooses the command from the menu: it must be offered and enabled there.
    static void Choose(QMenu& menu, int id)
    {
        // Only checks that the command is offered and enabled. The action itself is not triggered;
        // the caller dispatches the id through OnMenuCommand, and it does so even after a failure
        // here.
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->data().toInt() == id) {
                EXPECT_TRUE(action->isEnabled()) << "command " << id << " greyed";
                return;
            }
        ADD_FAILURE() << "command " << id << " not in the menu";
    }
    void GroupCommand(int id)
    {
        // Builds the same menu a right click on the selector builds, so a command the menu would
        // grey out fails the test before it is run.
        std::unique_ptr<QMenu> menu = Selector()->BuildGroupMenu();
        Choose(*menu, id);
        Selector()->OnMenuCommand(id);
    }
    // A right click on the tab of page `tab` (the first tab when empty), then the command.
    static void TabCommand(CAppGroupNode* group, const QString& tab, int id)
    {
        CPageTabCtrl* strip = group->TabStrip();
        // indexOf gives -1 for an unknown tab. The ASSERT then returns from this helper only, and
        // the test goes on.
        const int index = tab.isEmpty() ? 0 : int(Tabs(group).indexOf(tab));
        ASSERT_GE(index, 0) << tab.toStdString();
        // The centre of the tab's rectangle, so the menu is built as for a click on that tab.
        std::unique_ptr<QMenu> menu = strip->BuildTabMenu(strip->tabRect(index).center());
        Choose(*menu, id);
        strip->OnMenuCommand(id);
    }
    // A right click on the caption of folder `caption` (anywhere when empty), then the command.
    static void FolderCommand(CPageNode* page, const QString& caption, int id)
    {
        CGfxOutBarCtrl* control = page->OutBarPage()->Control();
        ASSERT_NE(control, nullptr);
        // FinishAnimation is called before any caption rectangle is read and again after the
        // command. That way the click point and the state the caller checks next are both taken
        // from the control after the call.
        control->FinishAnimation();
        // With no caption the centre of the whole control is used.
        QRect r = control->rect();
        if (!caption.isEmpty()) {
            const int index = int(Captions(page).indexOf(caption));
            ASSERT_GE(index, 0) << caption.toStdString();
            // CaptionRect overwrites r with the caption's rectangle.
            control->CaptionRect(index, r);
        }
        std::unique_ptr<QMenu> menu = control->BuildFolderMenu(r.center());
        Choose(*menu, id);
        control->OnMenuCommand(id);
        control->FinishAnimation();
    }

    void NewGroup(const QString& name, const QString& icon, bool makeDefault)
    {
        // Queued before the dialog opens; the browseIcon click below takes this path as the chosen
        // icon.
        fileAnswers.push_back({GetModuleFolder() + "pictures/" + icon});
        DialogScript script;
        // The script is set up before GroupCommand because the dialog runs inside that call. This
        // is also why capturing locals by reference is sound: the lambda runs before NewGroup
        // returns.
        script.Then<CAppGroupDlg>([&](CAppGroupDlg& d) {
            Type(d, "name", name);
            Type(d, "company", "Tolven");
            Click(d, "browseIcon");
            // The click toggles the box, and it is only clicked when the group must not become the
            // default. In the test, "Tools" made with true becomes Default, while "Piping" made
            // with false leaves Default as it was.
            if (!makeDefault)
                Click(d, "defaultGroup");
            Click(d, "ok");
        });
        GroupCommand(CGroupSelector::ID_NEW);
    }
    void ShowGroup(const QString& name)
    {
        // Only visible groups have a row, so a hidden group cannot be shown this way. OnSelEndOk
        // is called by hand because setCurrentIndex alone does not reach it.
        const int row = int(Rows().indexOf(name));
        ASSERT_GE(row, 0);
        Selector()->setCurrentIndex(row);
        Selector()->OnSelEndOk();
    }

    // New Page with the kind's row of the dialog; `fill` sets the kind's own page.
    void NewPage(CAppGroupNode* group, int row, const QString& name, bool makeDefault,
                 const std::function<void(CNewPageDlg&)>& fill = {})
    {
        DialogScript script;
        script.Then<CNewPageDlg>([&](CNewPageDlg& d) {
            // The row picks the kind: rows 0 to 3 store TYPE 1 to 4, as the first test checks for
            // Parts, Web, Bom and General.
            d.findChild<QComboBox*>("typeCombo")->setCurrentIndex(row);
            Type(d, "nameEdit", name);
            if (!makeDefault)
                Click(d, "defaultCheck");
            if (fill)
                fill(d);
            Click(d, "okButton");
        });
        // New Page is offered on any tab, so the first tab is used.
        TabCommand(group, QString(), CPageTabCtrl::ID_NEW_PAGE);
    }
    void NewFolder(CPageNode* page, int row, const QString& name, bool makeDefault)
    {
        DialogScript script;
        script.Then<CNewFolderDlg>([&](CNewFolderDlg& d) {
            // The row follows kFolderKinds, so row r stores kFolderKinds[r].type.
            d.TypeCombo()->setCurrentIndex(row);
            Type(d, "nameEdit", name);
            if (!makeDefault)
                Click(d, "defaultCheck");
            Click(d, "okButton");
        });
        FolderCommand(page, QString(), CGfxOutBarCtrl::ID_NEW_FOLDER);
    }

    // The bar as the next start of the plug-in builds it from what was stored.
    void Restart()
    {
        // Every node, page and control of the old bar goes away here; the new bar reads only what
        // was stored.
        DeleteMainBar();
        MakeBar();
    }
};

// The function folders of the out-bar page, in the New Folder dialog's row order: name, TYPE
// and the values it stores, in the order they are written.
struct FolderKind {
    // The folder's name, used as caption, key name and folder name.
    const char* name;
    // The TYPE value this row stores.
    uint32_t type;
    // The value names expected under the folder's key, after NODEID, in the order they are
    // written.
    QStringList values;
};
// Row i of the New Folder dialog stores TYPE i + 3, from 3 for Blocks to 9 for Words. Block Tree
// lists LIMGX and LIMGY twice; the check removes duplicates and keeps each first place.
const FolderKind kFolderKinds[] = {
    {"Blocks", 3, {"LOCK", "USRDWGPATH", "HIDE", "TYPE", "LIMGX", "LIMGY", "SIMGX", "SIMGY", "BKIMG", "DIR", "CUTIMG", "SMALLICON"}},
    {"Commands", 4, {"LOCK", "USRDWGPATH", "HIDE", "TYPE", "LIMGX", "LIMGY", "SIMGX", "SIMGY", "BKIMG"}},
    {"Tree", 5, {"LOCK", "USRDWGPATH", "HIDE", "TYPE", "LIMGX", "LIMGY"}},
    {"Tablet", 6, {"LOCK", "USRDWGPATH", "HIDE", "TYPE", "LIMGX", "LIMGY", "SIMGX", "SIMGY", "MAXCOL", "GAPX", "GAPY", "BMPPOS", "TEXTPOS"}},
    {"Block Tree", 7, {"LOCK", "USRDWGPATH", "HIDE", "TYPE", "LIMGX", "LIMGY", "LIMGX", "LIMGY", "SIMGX", "SIMGY", "BKIMG", "DIR", "CUTIMG", "SMALLICON"}},
    {"Documents", 8, {"LOCK", "USRDWGPATH", "HIDE", "TYPE", "DIR", "SMALLICON", "BKIMG"}},
    {"Words", 9, {"LOCK", "USRDWGPATH", "HIDE", "TYPE", "DIR", "BKIMG"}},
};

}  // namespace

TEST_F(WholeBar, BuiltChangedAndTakenApartThroughTheMenus)
{
    // Starts from an empty configuration.
    MakeBar();

    // ---- A group with a start command and a start program ------------------------------------
    NewGroup("Tools", "red.bmp", true);
    EXPECT_EQ(Rows(), QStringList{"Tools"});
    // An exact comparison, so any extra key written by New Group fails here.
    EXPECT_EQ(KeyTree(kBase), OneGroupKeys("Tools"));
    EXPECT_EQ(Text(kBase, "Default"), "Tools");
    EXPECT_EQ(Order(kBase), QStringList{"Tools"});
    EXPECT_EQ(Text(GroupKey("Tools"), "Company"), "Tolven");
    EXPECT_EQ(Text(GroupKey("Tools"), "Image"), "red.bmp");
    EXPECT_EQ(DiskTree(Container()), NewGroupDisk("Tools", "red.bmp"));

    // The answer for the file dialog that addProgram opens.
    fileAnswers.push_back({GetModuleFolder() + "programs/setup.lsp"});
    {
        // The inner script answers the New Command dialog that addCommand opens, while the outer
        // one still drives the group dialog.
        DialogScript script;
        script.Then<CAppGroupDlg>([](CAppGroupDlg& d) {
            Click(d, "advance");
            DialogScript inner;
            inner.Then<CNewCommandDlg>([](CNewCommandDlg& n) {
                Type(n, "command", "ZOOM E");
                Click(n, "ok");
            });
            Click(*d.Page(0), "addCommand");
            Click(*d.Page(0), "addProgram");
            Click(d, "ok");
        });
        GroupCommand(CGroupSelector::ID_MODIFY);
    }
    // The command is stored as a value name under START_CMD.
    EXPECT_EQ(ValueNames(GroupKey("Tools") + "START_CMD\\"), QStringList{"ZOOM E"});
    EXPECT_EQ(Group("Tools")->StartCommands(), QStringList{"ZOOM E"});
    EXPECT_EQ(ReadFile(Container() + "Tools/StartLoad/setup.lsp"), "(defun c:setup () (princ))");
    // The program is copied into StartLoad, and the source file stays where it was.
    EXPECT_TRUE(QFile::exists(GetModuleFolder() + "programs/setup.lsp"));

    // ---- A page of each kind -----------------------------------------------------------------
    CAppGroupNode* tools = Group("Tools");
    ASSERT_NE(tools, nullptr);
    // Before any page exists the strip has a single tab, whose text is message 89.
    EXPECT_EQ(Tabs(tools), QStringList{g_messageTable.Get(89)});
    NewPage(tools, 0, "Parts", true);
    NewPage(tools, 1, "Web", false, [](CNewPageDlg& d) {
        Click(d, "internetSourceRadio");
        Type(d, "addressEdit", "www.example.org");
    });
    NewPage(tools, 2, "Bom", false);
    // Clicking arcCheck on the General page's setup stores ARCLEN 0, where Bom keeps its 1.
    // CIRCLELEN stays 1 on both.
    NewPage(tools, 3, "General", false,
            [](CNewPageDlg& d) { Click(*d.findChild<CGenBomPageSetup*>(), "arcCheck"); });
    EXPECT_EQ(Tabs(tools), QStringList({"Parts", "Web", "Bom", "General"}));
    EXPECT_EQ(Text(GroupKey("Tools"), "Default"), "Parts");
    EXPECT_EQ(Order(GroupKey("Tools")), QStringList({"Parts", "Web", "Bom", "General"}));
    const struct {
        const char* name;
        uint32_t type;
    } pages[] = {{"Parts", 1}, {"Web", 2}, {"Bom", 3}, {"General", 4}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(Number(PageKey("Tools", p.name), "TYPE"), p.type);
        EXPECT_EQ(Number(PageKey("Tools", p.name), "LOCK"), 0u);
        EXPECT_EQ(Number(PageKey("Tools", p.name), "HIDE"), 0u);
        EXPECT_TRUE(HasKey(PageKey("Tools", p.name) + "Container\\"));
        EXPECT_TRUE(QDir(Container() + "Tools/" + p.name).exists());
    }
    // The expected group tree: Container, then each page in name order (Bom, General, Parts, Web)
    // with its own Container. Only the out-bar page Parts has an order key yet, so it is inserted
    // right after Parts' Container. The five command keys and the group's order key follow.
    QStringList groupKeys{"Container\\"};
    for (const char* page : {"Bom", "General", "Parts", "Web"})
        groupKeys << QStringLiteral("Container\\%1\\").arg(page) << QStringLiteral("Container\\%1\\Container\\").arg(page);
    groupKeys.insert(groupKeys.indexOf("Container\\Parts\\Container\\") + 1, "Container\\Parts\\TL_ITEM_SEQUENCE\\");
    groupKeys += kGroupKeys;
    groupKeys << "TL_ITEM_SEQUENCE\\";
    EXPECT_EQ(KeyTree(GroupKey("Tools")), groupKeys);
    // Only General's folder holds a file at this point, GENBOM.dat.
    EXPECT_EQ(DiskTree(Container()), Sorted(NewGroupDisk("Tools", "red.bmp")
                                            + QStringList{"Tools/StartLoad/setup.lsp", "Tools/Parts/", "Tools/Web/",
                                                          "Tools/Bom/", "Tools/General/", "Tools/General/GENBOM.dat"}));
    // A new node's key holds its identity from the start.
    EXPECT_EQ(ValueNames(PageKey("Tools", "Parts")), QStringList({"NODEID", "LOCK", "HIDE", "TYPE"}));
    EXPECT_EQ(ValueNames(PageKey("Tools", "Web")), QStringList({"NODEID", "LOCK", "HIDE", "TYPE", "HOMEURL"}));
    EXPECT_EQ(ValueNames(PageKey("Tools", "Bom")),
              QStringList({"NODEID", "LOCK", "HIDE", "TYPE", "ARCLEN", "CIRCLELEN", "NUMACC"}));
    EXPECT_EQ(Text(PageKey("Tools", "Web"), "HOMEURL"), "Http://www.example.org");
    EXPECT_EQ(Number(PageKey("Tools", "Bom"), "ARCLEN"), 1u);
    EXPECT_EQ(Number(PageKey("Tools", "Bom"), "CIRCLELEN"), 1u);
    EXPECT_EQ(Number(PageKey("Tools", "Bom"), "NUMACC"), 6u);
    EXPECT_EQ(Number(PageKey("Tools", "General"), "ARCLEN"), 0u);
    EXPECT_EQ(Number(PageKey("Tools", "General"), "CIRCLELEN"), 1u);

    // ---- A function folder of each kind on the out-bar page ------------------------------------
    CPageNode* parts = Page(tools, "Parts");
    ASSERT_NE(parts, nullptr);
    // Only row 1, Commands, is made the default, which the stored Default confirms.
    for (int row = 0; row < 7; ++row)
        NewFolder(parts, row, kFolderKinds[row].name, row == 1);
    QStringList names;
    for (const FolderKind& kind : kFolderKinds)
        names << kind.name;
    EXPECT_EQ(Captions(parts), names);
    EXPECT_EQ(Order(PageKey("Tools", "Parts")), names);
    EXPECT_EQ(Text(PageKey("Tools", "Parts"), "Default"), "Commands");
    const QString partsFolder = Container() + "Tools/Parts/";
    for (const FolderKind& kind : kFolderKinds) {
        SCOPED_TRACE(kind.name);
        const QString key = FolderKey("Tools", "Parts", kind.name);
        EXPECT_EQ(Number(key, "TYPE"), kind.type);
        // NODEID goes first, and removeDuplicates collapses Block Tree's repeated LIMGX and LIMGY
        // to their first places.
        QStringList values = QStringList{"NODEID"} + kind.values;
        values.removeDuplicates();
        EXPECT_EQ(ValueNames(key), values);
        EXPECT_TRUE(HasKey(key + "Container\\"));
        EXPECT_TRUE(QDir(partsFolder + kind.name).exists());
    }
    EXPECT_EQ(Number(FolderKey("Tools", "Parts", "Blocks"), "LIMGX"), 50u);
    EXPECT_EQ(Number(FolderKey("Tools", "Parts", "Commands"), "SIMGY"), 15u);
    EXPECT_EQ(Number(FolderKey("Tools", "Parts", "Tablet"), "MAXCOL"), 4u);
    EXPECT_EQ(Number(FolderKey("Tools", "Parts", "Tablet"), "TEXTPOS"), 19u);
    // A Blocks folder stores an empty DIR, while the Word Bank stores its absolute folder path
    // with a trailing slash.
    EXPECT_EQ(Text(FolderKey("Tools", "Parts", "Blocks"), "DIR"), "");
    EXPECT_EQ(Text(FolderKey("Tools", "Parts", "Words"), "DIR"), partsFolder + "Words/");

    // The next start shows the same bar.
    Restart();
    tools = Group("Tools");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(Rows(), QStringList{"Tools"});
    EXPECT_EQ(Tabs(tools), QStringList({"Parts", "Web", "Bom", "General"}));
    parts = Page(tools, "Parts");
    EXPECT_EQ(Captions(parts), names);
    EXPECT_EQ(tools->StartCommands(), QStringList{"ZOOM E"});

    // ---- Renames ---------------------------------------------------------------------------
    const QStringList partsKeys = KeyTree(PageKey("Tools", "Parts"));
    const QStringList partsDisk = DiskTree(partsFolder);
    {
        DialogScript script;
        script.Then<CFolderSettingDlg>([](CFolderSettingDlg& d) {
            Type(d, "nameEdit", "Phrases");
            Click(d, "okButton");
        });
        // Renaming a folder moves its key and its disk folder, and rewrites DIR.
        FolderCommand(parts, "Words", CGfxOutBarCtrl::ID_MODIFY_FOLDER);
    }
    EXPECT_EQ(Captions(parts).last(), "Phrases");
    EXPECT_FALSE(HasKey(FolderKey("Tools", "Parts", "Words")));
    EXPECT_EQ(Number(FolderKey("Tools", "Parts", "Phrases"), "TYPE"), 9u);
    EXPECT_EQ(Text(FolderKey("Tools", "Parts", "Phrases"), "DIR"), partsFolder + "Phrases/");
    EXPECT_FALSE(QDir(partsFolder + "Words").exists());
    EXPECT_TRUE(QDir(partsFolder + "Phrases").exists());
    // The snapshot is sorted once the name is replaced, because "Phrases" takes another place in
    // name order than "Words".
    EXPECT_EQ(KeyTree(PageKey("Tools", "Parts")), Sorted(QStringList(partsKeys).replaceInStrings("Words\\", "Phrases\\")));

    {
        DialogScript script;
        script.Then<CPageSettingDlg>([](CPageSettingDlg& d) {
            Type(d, "nameEdit", "Library");
            Click(d, "okButton");
        });
        // A page rename moves the page's whole subtree. The Word Bank's DIR under it follows to
        // ".../Tools/Library/Phrases/".
        TabCommand(tools, "Parts", CPageTabCtrl::ID_PAGE_SETTING);
    }
    EXPECT_EQ(Tabs(tools), QStringList({"Library", "Web", "Bom", "General"}));
    EXPECT_FALSE(HasKey(PageKey("Tools", "Parts")));
    EXPECT_FALSE(QDir(Container() + "Tools/Parts").exists());
    EXPECT_EQ(Number(FolderKey("Tools", "Library", "Phrases"), "TYPE"), 9u);
    EXPECT_EQ(Text(FolderKey("Tools", "Library", "Phrases"), "DIR"), Container() + "Tools/Library/Phrases/");
    EXPECT_TRUE(QDir(Container() + "Tools/Library/Phrases").exists());

    {
        DialogScript script;
        script.Then<CAppGroupDlg>([](CAppGroupDlg& d) {
            Type(d, "name", "Mechanical");
            Click(d, "ok");
        });
        GroupCommand(CGroupSelector::ID_MODIFY);
    }
    EXPECT_EQ(Rows(), QStringList{"Mechanical"});
    EXPECT_FALSE(HasKey(GroupKey("Tools")));
    EXPECT_FALSE(QDir(Container() + "Tools").exists());
    // A group rename also rewrites the root's Default.
    EXPECT_EQ(Text(kBase, "Default"), "Mechanical");
    EXPECT_EQ(ValueNames(GroupKey("Mechanical") + "START_CMD\\"), QStringList{"ZOOM E"});
    EXPECT_EQ(ReadFile(Container() + "Mechanical/StartLoad/setup.lsp"), "(defun c:setup () (princ))");
    const QString library = Container() + "Mechanical/Library/";
    EXPECT_EQ(Text(FolderKey("Mechanical", "Library", "Phrases"), "DIR"), library + "Phrases/");
    // An empty DIR stays empty through both renames.
    EXPECT_EQ(Text(FolderKey("Mechanical", "Library", "Blocks"), "DIR"), "");
    // The Library folder holds exactly what Parts held, with only Words renamed.
    EXPECT_EQ(DiskTree(library), Sorted(QStringList(partsDisk).replaceInStrings("Words/", "Phrases/")));

    // A renamed node comes after the listed ones at the next start: the orders keep old names.
    Restart();
    CAppGroupNode* mechanical = Group("Mechanical");
    ASSERT_NE(mechanical, nullptr);
    EXPECT_EQ(Rows(), QStringList{"Mechanical"});
    EXPECT_EQ(Tabs(mechanical), QStringList({"Web", "Bom", "General", "Library"}));
    CPageNode* lib = Page(mechanical, "Library");
    EXPECT_EQ(Captions(lib), QStringList({"Blocks", "Commands", "Tree", "Tablet", "Block Tree", "Documents", "Phrases"}));
    EXPECT_EQ(lib->OutBarPage()->Folders().last()->GetDir(), library + "Phrases/");

    // ---- Reorder through Manage ---------------------------------------------------------------
    NewGroup("Piping", "green.bmp", false);
    EXPECT_EQ(Rows(), QStringList({"Mechanical", "Piping"}));
    {
        DialogScript script;
        script.Then<CManageGroupsDlg>([](CManageGroupsDlg& d) {
            // Row 1 is Piping. After the move it sits at row 0, so the check on row 0 makes Piping
            // the default.
            d.List()->MoveRow(1, 0);        // Piping first
            d.List()->SetChecked(0, true);  // and the default
            d.OkButton()->click();
        });
        GroupCommand(CGroupSelector::ID_MANAGE);
    }
    EXPECT_EQ(Order(kBase), QStringList({"Piping", "Mechanical"}));
    EXPECT_EQ(Text(kBase, "Default"), "Piping");

    // Mechanical is shown before its tab menu is used.
    ShowGroup("Mechanical");
    {
        DialogScript script;
        script.Then<CManagePagesDlg>([](CManagePagesDlg& d) {
            // After the restart the rows are Web, Bom, General, Library. Moving row 3 to 0 gives
            // Library, Web, Bom, General, and row 2 is then Bom.
            d.List()->MoveRow(3, 0);        // Library first again
            d.List()->SetChecked(2, true);  // Bom the default
            d.OkButton()->click();
        });
        TabCommand(mechanical, "Web", CPageTabCtrl::ID_MANAGE_PAGES);
    }
    EXPECT_EQ(Order(GroupKey("Mechanical")), QStringList({"Library", "Web", "Bom", "General"}));
    EXPECT_EQ(Text(GroupKey("Mechanical"), "Default"), "Bom");
    lib = Page(mechanical, "Library");
    {
        DialogScript script;
        script.Then<CManageFoldersDlg>([](CManageFoldersDlg& d) {
            // The rows are Blocks through Documents, then Phrases at row 6. Moving it first puts
            // Tree at row 3 (Phrases, Blocks, Commands, Tree).
            d.List()->MoveRow(6, 0);        // Phrases first
            d.List()->SetChecked(3, true);  // Tree the default
            d.OkButton()->click();
        });
        FolderCommand(lib, "Blocks", CGfxOutBarCtrl::ID_MANAGE_FOLDERS);
    }
    const QStringList folderOrder{"Phrases", "Blocks", "Commands", "Tree", "Tablet", "Block Tree", "Documents"};
    EXPECT_EQ(Order(PageKey("Mechanical", "Library")), folderOrder);
    EXPECT_EQ(Text(PageKey("Mechanical", "Library"), "Default"), "Tree");

    Restart();
    EXPECT_EQ(Rows(), QStringList({"Piping", "Mechanical"}));
    // The default group, Piping, is the current row at start.
    EXPECT_EQ(Selector()->currentIndex(), 0);
    mechanical = Group("Mechanical");
    ShowGroup("Mechanical");
    EXPECT_EQ(Tabs(mechanical), QStringList({"Library", "Web", "Bom", "General"}));
    // The default page, Bom, is the current tab at index 2.
    EXPECT_EQ(mechanical->TabStrip()->currentIndex(), 2);
    lib = Page(mechanical, "Library");
    EXPECT_EQ(Captions(lib), folderOrder);
    // The default folder, Tree at index 3, is the open one.
    EXPECT_EQ(lib->OutBarPage()->Control()->GetOpenFolder(), 3);

    // ---- Hidden nodes ----------------------------------------------------------------------------
    // The dialogs carry HIDE without offering it, so it is set as an installed configuration does.
    // A hidden group has no row and a hidden page no tab; their names stay taken. A folder is shown
    // whatever its HIDE, and its dialog keeps the value.
    SetNumber(GroupKey("Piping"), "HIDE", 1);
    SetNumber(PageKey("Mechanical", "General"), "HIDE", 1);
    SetNumber(FolderKey("Mechanical", "Library", "Tree"), "HIDE", 1);
    Restart();
    EXPECT_EQ(Rows(), QStringList{"Mechanical"});
    mechanical = Group("Mechanical");
    EXPECT_EQ(Tabs(mechanical), QStringList({"Library", "Web", "Bom"}));
    lib = Page(mechanical, "Library");
    EXPECT_TRUE(Captions(lib).contains("Tree"));
    // Clears the recorded message boxes so only the three refusals below are counted.
    boxes.clear();
    {
        DialogScript script;
        // The Then entries are queued one at a time, each just before the command that opens its
        // dialog.
        script.Then<CAppGroupDlg>([](CAppGroupDlg& d) {
            Type(d, "name", "PIPING");
            Click(d, "ok");
        });
        GroupCommand(CGroupSelector::ID_NEW);
        // "general" differs from the hidden General only in case and is refused as well. The page
        // count stays at 4.
        script.Then<CNewPageDlg>([](CNewPageDlg& d) {
            Type(d, "nameEdit", "general");
            Click(d, "okButton");
        });
        TabCommand(mechanical, "Web", CPageTabCtrl::ID_NEW_PAGE);
        // Renaming Tree to its own name goes through without a box, and it keeps HIDE 1.
        script.Then<CFolderSettingDlg>([](CFolderSettingDlg& d) {
            Type(d, "nameEdit", "Tree");
            Click(d, "okButton");
        });
        FolderCommand(lib, "Tree", CGfxOutBarCtrl::ID_MODIFY_FOLDER);
    }
    // Two boxes with message 28 for the three attempts. The counts below show that neither a group
    // named "PIPING" nor a page named "general" was added.
    EXPECT_EQ(boxes, QStringList(2, g_messageTable.Get(28)));
    EXPECT_EQ(Root()->Groups().size(), 2);
    EXPECT_EQ(mechanical->Pages().size(), 4);
    EXPECT_EQ(Number(GroupKey("Piping"), "HIDE"), 1u);
    EXPECT_EQ(Number(PageKey("Mechanical", "General"), "HIDE"), 1u);
    EXPECT_EQ(Number(FolderKey("Mechanical", "Library", "Tree"), "HIDE"), 1u);

    // ---- Deletes ------------------------------------------------------------------------------
    const QStringList libraryKeysBefore = KeyTree(PageKey("Mechanical", "Library"));
    FolderCommand(lib, "Documents", CGfxOutBarCtrl::ID_DELETE_FOLDER);
    EXPECT_FALSE(Captions(lib).contains("Documents"));
    EXPECT_FALSE(HasKey(FolderKey("Mechanical", "Library", "Documents")));
    EXPECT_FALSE(QDir(library + "Documents").exists());
    QStringList libraryKeys = libraryKeysBefore;
    // The prefix also matches "Container\Documents\" itself, so the folder's key and everything
    // below it are removed from the expected tree.
    libraryKeys.removeIf([](const QString& k) { return k.startsWith("Container\\Documents\\"); });
    EXPECT_EQ(KeyTree(PageKey("Mechanical", "Library")), libraryKeys);

    // General is hidden, so only Library and Bom keep a tab.
    TabCommand(mechanical, "Web", CPageTabCtrl::ID_DELETE_PAGE);
    EXPECT_EQ(Tabs(mechanical), QStringList({"Library", "Bom"}));
    EXPECT_FALSE(HasKey(PageKey("Mechanical", "Web")));
    EXPECT_FALSE(QDir(Container() + "Mechanical/Web").exists());

    Restart();
    mechanical = Group("Mechanical");
    EXPECT_EQ(Tabs(mechanical), QStringList({"Library", "Bom"}));
    lib = Page(mechanical, "Library");
    EXPECT_EQ(Captions(lib), QStringList({"Phrases", "Blocks", "Commands", "Tree", "Tablet", "Block Tree"}));

    // Deletes the current group, Mechanical. With no visible group left, the selector shows one
    // row with message 70's text.
    GroupCommand(CGroupSelector::ID_DELETE);
    EXPECT_EQ(Rows(), QStringList{g_messageTable.Get(70)});
    EXPECT_FALSE(HasKey(GroupKey("Mechanical")));
    EXPECT_FALSE(QDir(Container() + "Mechanical").exists());
    // The hidden group is untouched; the root keeps its order and default.
    EXPECT_EQ(KeyTree(kBase), OneGroupKeys("Piping"));
    EXPECT_EQ(DiskTree(Container()), NewGroupDisk("Piping", "green.bmp"));
    // Deleting a group leaves the root's order untouched, so the order still names Mechanical.
    EXPECT_EQ(Order(kBase), QStringList({"Piping", "Mechanical"}));

    Restart();
    EXPECT_EQ(Rows(), QStringList{g_messageTable.Get(70)});
}

// A page whose tab was never clicked has no folder windows; renaming its group or itself,
// copying, pasting and deleting it through the menus treat it as a shown one, and its folders
// show the right places when they are shown at last.
TEST_F(WholeBar, PagesNeverShownAreRenamedCopiedPastedAndDeletedAsShownOnes)
{
    // The configuration is written straight to the registry and to disk before the bar is made, so
    // the bar only ever sees it as stored.
    SetText(kBase, "Default", "Tools");
    SetText(GroupKey("Tools"), "Default", "Front");
    SetOrder(GroupKey("Tools"), {"Front", "Back"});
    SetNumber(PageKey("Tools", "Front"), "TYPE", 1);
    SetNumber(FolderKey("Tools", "Front", "Cmds"), "TYPE", CFolderNode::kCommandList);
    SetNumber(PageKey("Tools", "Back"), "TYPE", 1);
    SetOrder(PageKey("Tools", "Back"), {"Blocks", "Words"});
    SetNumber(FolderKey("Tools", "Back", "Blocks"), "TYPE", CFolderNode::kBlockList);
    SetText(FolderKey("Tools", "Back", "Blocks"), "DIR", "");
    SetNumber(FolderKey("Tools", "Back", "Words"), "TYPE", CFolderNode::kWordBank);
    SetText(FolderKey("Tools", "Back", "Words"), "DIR", Container() + "Tools/Back/Words/");
    WriteFile(Container() + "Tools/Back/Blocks/valve.dwg");
    WriteFile(Container() + "Tools/Back/Words/Pipes/words.txt");
    MakeBar();
    CAppGroupNode* tools = Group("Tools");
    ASSERT_NE(tools, nullptr);
    CPageNode* back = Page(tools, "Back");
    // Back was never shown, so none of its folders has made its content yet.
    for (CFolderNode* folder : back->OutBarPage()->Folders())
        ASSERT_FALSE(folder->IsContentMade()) << folder->GetName().toStdString();

    {
        DialogScript script;
        script.Then<CAppGroupDlg>([](CAppGroupDlg& d) {
            Type(d, "name", "Mech");
            Click(d, "ok");
        });
        // The group is renamed while the same node stays in use; `tools` is valid until the next
        // Restart.
        GroupCommand(CGroupSelector::ID_MODIFY);
    }
    {
        DialogScript script;
        script.Then<CPageSettingDlg>([](CPageSettingDlg& d) {
            Type(d, "nameEdit", "Rear");
            Click(d, "okButton");
        });
        TabCommand(tools, "Back", CPageTabCtrl::ID_PAGE_SETTING);
    }
    const QString rear = Container() + "Mech/Rear/";
    EXPECT_EQ(Tabs(tools), QStringList({"Front", "Rear"}));
    EXPECT_FALSE(HasKey(GroupKey("Tools")));
    EXPECT_FALSE(QDir(Container() + "Tools").exists());
    // The Block List's empty DIR stays empty, and its drawing moves with the page folder.
    EXPECT_EQ(Text(FolderKey("Mech", "Rear", "Blocks"), "DIR"), "");
    // The Word Bank keeps its directory at its folder: written at each rename, shown or not.
    EXPECT_EQ(Text(FolderKey("Mech", "Rear", "Words"), "DIR"), rear + "Words/");
    EXPECT_TRUE(QFile::exists(rear + "Blocks/valve.dwg"));

    // Copy and paste on the same tab append the pasted page as "Copy Rear1".
    TabCommand(tools, "Rear", CPageTabCtrl::ID_COPY_PAGE);
    TabCommand(tools, "Rear", CPageTabCtrl::ID_PASTE_PAGE);
    EXPECT_EQ(Tabs(tools), QStringList({"Front", "Rear", "Copy Rear1"}));
    const QString copy = Container() + "Mech/Copy Rear1/";
    // The same folders; below them, a Block List writes its values when it is first shown.
    auto folderKeys = [](const QString& page) {
        QStringList keys = KeyTree(page);
        keys.removeIf([](const QString& key) { return key.count(u'\\') > 2; });
        return keys;
    };
    EXPECT_EQ(folderKeys(PageKey("Mech", "Copy Rear1")),
              QStringList({"Container\\", "Container\\Blocks\\", "Container\\Words\\", "TL_ITEM_SEQUENCE\\"}));
    EXPECT_EQ(folderKeys(PageKey("Mech", "Copy Rear1")), folderKeys(PageKey("Mech", "Rear")));
    // The copy has the same files on disk as the source, drawing and word list included.
    EXPECT_EQ(DiskTree(copy), DiskTree(rear));

    // Shown at last, the renamed page's folders show their new places.
    tools->TabStrip()->setCurrentIndex(1);
    CPageNode* renamed = Page(tools, "Rear");
    auto* blocks = renamed->OutBarPage()->Folders().at(0)->ContentAs<CBlockListCtrl>();
    auto* words = renamed->OutBarPage()->Folders().at(1)->ContentAs<CWordBankWnd>();
    ASSERT_TRUE(blocks && words);
    EXPECT_TRUE(blocks->isVisible());
    EXPECT_EQ(blocks->GetFolderPath(), rear + "Blocks/");
    // The list shows the one drawing by its file name without the extension, "valve".
    ASSERT_EQ(blocks->GetItemCount(), 1);
    EXPECT_EQ(blocks->GetItemText(0), "valve");
    EXPECT_EQ(words->GetRootPath(), rear + "Words/");

    TabCommand(tools, "Rear", CPageTabCtrl::ID_DELETE_PAGE);
    EXPECT_EQ(Tabs(tools), QStringList({"Front", "Copy Rear1"}));
    EXPECT_FALSE(HasKey(PageKey("Mech", "Rear")));
    EXPECT_FALSE(QDir(rear).exists());
    // Deleting Rear leaves the copy's own drawing in place, so the copy does not depend on Rear's
    // folder.
    EXPECT_TRUE(QFile::exists(copy + "Blocks/valve.dwg"));

    // The next start: the pasted page's list shows its own drawing.
    Restart();
    tools = Group("Mech");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(Tabs(tools), QStringList({"Front", "Copy Rear1"}));
    // The pasted page is shown for the first time after the restart, and its list reads from its
    // own Blocks folder.
    tools->TabStrip()->setCurrentIndex(1);
    auto* pasted = Page(tools, "Copy Rear1")->OutBarPage()->Folders().at(0)->ContentAs<CBlockListCtrl>();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->GetFolderPath(), copy + "Blocks/");
    EXPECT_EQ(pasted->GetItemCount(), 1);
}
