// The group selector's menu and its commands New, Delete and Modify, checked against the
// registry, the disk and the selector's rows.
#include "groupstest.h"

#include "bar/controls/dragorderlistctrl.h"
#include "bar/dialogs/managegroupsdlg.h"
#include "bar/dockbar/groupselector.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/groupdialog/appgroupdlg.h"
#include "bar/groupdialog/eventlistpage.h"
#include "bar/groupdialog/newcommanddlg.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

using namespace groupstest;

namespace {

// Fixture for the group selector. It writes two 16 by 15 icons, red and green, into the module's
// pictures folder. New drives the selector's New command through a scripted dialog that picks one
// of these icons, and RowColour tells which one a row shows.
class GroupSelector : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        InstallEditor("Pixmerl.exe");
        WriteIcon(GetModuleFolder() + "pictures/red.bmp", qRgb(255, 0, 0));
        WriteIcon(GetModuleFolder() + "pictures/green.bmp", qRgb(0, 255, 0));
    }
    // Both accessors read the global main bar, so they are usable only after MakeBar.
    CGroupSelector* Selector() { return g_mainBar->GetRoot()->Selector(); }
    CRootNode* Root() { return g_mainBar->GetRoot(); }
    QStringList Rows()
    {
        QStringList rows;
        for (int i = 0; i < Selector()->count(); ++i)
            rows << Selector()->itemText(i);
        return rows;
    }
    // The colour in the middle of a row's image; black when it has none.
    QRgb RowColour(int row)
    {
        const QIcon icon = Selector()->itemIcon(row);
        // Pixel (8, 7) is the middle of a 16 by 15 image. The alpha bits are forced to opaque so
        // the result compares equal to a qRgb value whatever alpha the pixmap carries.
        return icon.isNull() ? qRgb(0, 0, 0) : icon.pixmap(16, 15).toImage().pixel(8, 7) | 0xFF000000;
    }
    // A group without a tab strip counts as not shown.
    static bool Shown(CAppGroupNode* group) { return group->TabStrip() && group->TabStrip()->isVisible(); }

    // New through the menu: the dialog gets the name, the icon and, unless `makeDefault`, the
    // Default box cleared.
    void New(const QString& name, const QString& icon, bool makeDefault = true)
    {
        // The answer is queued before the dialog opens and is taken by the browseIcon click below.
        fileAnswers.push_back({GetModuleFolder() + "pictures/" + icon});
        DialogScript script;
        script.Then<CAppGroupDlg>([&](CAppGroupDlg& d) {
            Type(d, "name", name);
            Type(d, "company", "Tolven");
            Click(d, "browseIcon");
            // The Default box starts checked for a new group, so a single click clears it.
            if (!makeDefault)
                Click(d, "defaultGroup");
            Click(d, "ok");
        });
        // The command runs the dialog to its end before returning, so the checks that follow see
        // the result.
        Selector()->OnMenuCommand(CGroupSelector::ID_NEW);
    }
};

}  // namespace

// The placeholder row (message 70) is shown only while there is no group. New writes the group's
// values (PACKING 1, LOCK 0, HIDE 0, TABDY 22), the five list keys, Default, the order entry and
// the folders. Delete undoes all of these except the order entry.
TEST_F(GroupSelector, NewAndDeleteKeepRegistryDiskAndRowsTogether)
{
    MakeBar();
    ASSERT_EQ(Rows(), QStringList{g_messageTable.Get(70)});

    New("Tools", "red.bmp");
    // The placeholder row made way; the group is saved, activated, shown and the default.
    EXPECT_EQ(Rows(), QStringList{"Tools"});
    // The row's icon is the chosen red.bmp, which is copied into the group folder.
    EXPECT_EQ(RowColour(0), qRgb(255, 0, 0));
    const QString key = GroupKey("Tools");
    EXPECT_EQ(Text(key, "Company"), "Tolven");
    EXPECT_EQ(Text(key, "Image"), "red.bmp");
    EXPECT_EQ(Number(key, "PACKING"), 1u);
    EXPECT_EQ(Number(key, "LOCK"), 0u);
    EXPECT_EQ(Number(key, "HIDE"), 0u);
    EXPECT_EQ(Number(key, "TABDY"), 22u);
    for (const char* list : {"START_CMD", "END_CMD", "DWGLOAD_CMD", "DWGSAVE_CMD", "SWITCHAPP_CMD"})
        EXPECT_TRUE(HasKey(key + list + "\\")) << list;
    EXPECT_EQ(Text(kBase, "Default"), "Tools");
    EXPECT_EQ(Text(kBase + "TL_ITEM_SEQUENCE\\", "ITEM0"), "Tools");
    EXPECT_TRUE(QFile::exists(Container() + "Tools/red.bmp"));
    for (const char* folder : {"StartLoad", "EndLoad", "OpenDwgLoad", "SaveDwgLoad", "DepFiles", "SwitchAppLoad"})
        EXPECT_TRUE(QDir(Container() + "Tools/" + folder).exists()) << folder;
    CAppGroupNode* tools = Root()->Groups().value(0);
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->IsActivated());
    EXPECT_TRUE(Shown(tools));

    // Piping is added with the Default box cleared. It becomes the current row and the previous
    // row (1), Tools is hidden, and Default still names Tools.
    New("Piping", "green.bmp", false);
    EXPECT_EQ(Rows(), QStringList({"Tools", "Piping"}));
    EXPECT_EQ(Selector()->currentIndex(), 1);
    EXPECT_EQ(Selector()->GetPreviousRow(), 1);
    CAppGroupNode* piping = Root()->Groups().value(1);
    EXPECT_FALSE(Shown(tools));
    EXPECT_TRUE(Shown(piping));
    EXPECT_EQ(Text(kBase, "Default"), "Tools");
    EXPECT_EQ(Text(kBase + "TL_ITEM_SEQUENCE\\", "ITEM1"), "Piping");

    // Delete asks first; Cancel keeps everything.
    boxes.clear();
    // This answerer records each question and answers Cancel, so the Delete below changes nothing.
    ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& box) {
        boxes << box.text;
        return ui::IDCANCEL;
    });
    Selector()->OnMenuCommand(CGroupSelector::ID_DELETE);
    EXPECT_EQ(boxes, QStringList{"Delete Piping application"});
    EXPECT_TRUE(HasKey(GroupKey("Piping")));
    // The answerer goes back to the default answers, under which the next Delete goes ahead.
    ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest& box) { return ui::defaultAnswer(box.type); });

    // Delete removes the key, the folder, the row and the node, then selects row 0 and shows Tools
    // again.
    Selector()->OnMenuCommand(CGroupSelector::ID_DELETE);
    EXPECT_FALSE(HasKey(GroupKey("Piping")));
    EXPECT_FALSE(QDir(Container() + "Piping").exists());
    EXPECT_EQ(Rows(), QStringList{"Tools"});
    EXPECT_EQ(Root()->Groups().size(), 1);
    EXPECT_EQ(Selector()->currentIndex(), 0);
    EXPECT_TRUE(Shown(tools));
    // The order still names the deleted group.
    EXPECT_EQ(Text(kBase + "TL_ITEM_SEQUENCE\\", "ITEM1"), "Piping");

    // Deleting the last group brings the placeholder row back, and that row has no group behind
    // it.
    Selector()->OnMenuCommand(CGroupSelector::ID_DELETE);
    EXPECT_EQ(Rows(), QStringList{g_messageTable.Get(70)});
    EXPECT_EQ(Selector()->GroupAt(0), nullptr);
    EXPECT_TRUE(Root()->Groups().isEmpty());
    // Without a group, Delete and Modify do nothing.
    Selector()->OnMenuCommand(CGroupSelector::ID_DELETE);
    Selector()->OnMenuCommand(CGroupSelector::ID_MODIFY);
    EXPECT_EQ(Rows(), QStringList{g_messageTable.Get(70)});
}

// Another host quits while the user draws a new group's icon: its purge finds the folder being
// filled before the group's key exists, and leaves it; the group gets its folder with the icon.
TEST_F(GroupSelector, NewKeepsTheIconItDrawsFromAPurgeMeanwhile)
{
    // The script's step runs inside the dialog. After OK has made the editor draw Piping.bmp, it
    // purges with a second root node, as a quitting host would. Afterwards the Container holds
    // only Piping, hidden entries included, so no temporary folder is left behind.
    MakeBar();
    DialogScript script;
    script.Then<CAppGroupDlg>([](CAppGroupDlg& d) {
        Type(d, "name", "Piping");
        Click(d, "ok");  // the editor draws Piping.bmp
        CRootNode quitting(nullptr);
        quitting.PurgeFolders();
    });
    Selector()->OnMenuCommand(CGroupSelector::ID_NEW);
    EXPECT_EQ(Rows(), QStringList{"Piping"});
    EXPECT_EQ(Text(GroupKey("Piping"), "Image"), "Piping.bmp");
    EXPECT_TRUE(QFile::exists(Container() + "Piping/Piping.bmp"));
    EXPECT_EQ(QDir(Container()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Piping"});
}

TEST_F(GroupSelector, NewRefusesTheNameOfAHiddenGroup)
{
    // The hidden group exists only as a key with HIDE 1, yet the root still holds it as a node,
    // which is why Groups() counts one.
    SetNumber(GroupKey("Hidden"), "HIDE", 1);
    MakeBar();
    DialogScript script;
    script.Then<CAppGroupDlg>([](CAppGroupDlg& d) {
        Type(d, "name", "hidden");
        Click(d, "ok");
    });
    Selector()->OnMenuCommand(CGroupSelector::ID_NEW);
    // "hidden" clashes with "Hidden" despite the different case, and it is refused with message
    // 28. Nothing is added, and the hidden group's HIDE value is left as it was.
    EXPECT_EQ(boxes, QStringList{g_messageTable.Get(28)});
    EXPECT_EQ(Root()->Groups().size(), 1);
    EXPECT_EQ(Number(GroupKey("Hidden"), "HIDE"), 1u);
}

// The menu's items and separators are the same in every case. New, Delete, Modify, Manage and
// Cancel are always enabled. Copy needs a group with PACKING 1 and LOCK 0, and Paste stays greyed
// because nothing has been copied.
TEST_F(GroupSelector, MenuGreysWhatCannotBeDone)
{
    struct Case {
        const char* label;
        int groups;  // 0: the placeholder row only
        uint32_t packing, lock;
        bool copy;
    };
    const Case cases[] = {
        {"no group", 0, 1, 0, false},
        {"a group", 1, 1, 0, true},
        {"not for packing", 1, 0, 0, false},
        {"locked", 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with no bar and no configuration, so the previous case's group is gone.
        DeleteMainBar();
        DeleteConfiguration();
        if (c.groups) {
            SetNumber(GroupKey("G1"), "PACKING", c.packing);
            SetNumber(GroupKey("G1"), "LOCK", c.lock);
        }
        MakeBar();
        // The menu is built but not shown, and the test owns it.
        std::unique_ptr<QMenu> menu = Selector()->BuildGroupMenu();
        QStringList texts, enabled;
        for (QAction* action : menu->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->text();
        }
        EXPECT_EQ(texts, QStringList({"New Application", "Delete Application", "Modify", "-", "Manage", "Copy",
                                      "Paste", "-", "Cancel"}));
        QStringList expected{"New Application", "Delete Application", "Modify", "Manage"};
        if (c.copy)
            expected << "Copy";
        expected << "Cancel";
        EXPECT_EQ(enabled, expected);
    }
}

// Renaming Alpha to First changes only its own row. The key and the folder move with their
// contents, TABDY falls from 30 to 22, START_CMD gains REGEN, Default follows the new name, and
// the stored order keeps the old name.
TEST_F(GroupSelector, ModifyChangesItsOwnRowAndMovesARenamedGroup)
{
    SetText(GroupKey("Alpha"), "Image", "red.bmp");
    SetNumber(GroupKey("Alpha"), "TABDY", 30);
    SetNumber(GroupKey("Alpha") + "START_CMD\\", "ZOOM E", 1);
    SetText(GroupKey("Beta"), "Image", "red.bmp");
    WriteIcon(Container() + "Alpha/red.bmp");
    WriteIcon(Container() + "Beta/red.bmp");
    WriteFile(Container() + "Alpha/StartLoad/start.lsp");
    // Gamma is named in the order but has no key, so it gets no row.
    SetOrder(kBase, {"Alpha", "Beta", "Gamma"});
    SetText(kBase, "Default", "Alpha");
    MakeBar();
    ASSERT_EQ(Rows(), QStringList({"Alpha", "Beta"}));
    // Row 0 is current because Default names Alpha.
    ASSERT_EQ(Selector()->currentIndex(), 0);
    // The node pointer is kept to show that the same node is renamed in place.
    CAppGroupNode* alpha = Root()->Groups()[0];

    // This icon answer is taken by the browseIcon click inside the dialog.
    fileAnswers.push_back({GetModuleFolder() + "pictures/green.bmp"});
    DialogScript script;
    script.Then<CAppGroupDlg>([](CAppGroupDlg& d) {
        EXPECT_TRUE(d.findChild<QCheckBox*>("defaultGroup")->isChecked());
        EXPECT_EQ(d.findChild<QLineEdit*>("name")->text(), "Alpha");
        Click(d, "browseIcon");
        Type(d, "name", "First");
        Type(d, "tel", "02-1234");
        Click(d, "advance");
        DialogScript inner;
        inner.Then<CNewCommandDlg>([](CNewCommandDlg& n) {
            Type(n, "command", "REGEN");
            Click(n, "ok");
        });
        Click(*d.Page(0), "addCommand");
        Click(d, "ok");
    });
    Selector()->OnMenuCommand(CGroupSelector::ID_MODIFY);

    // Its own row only; the new name; the key and the folder moved with everything in them.
    EXPECT_EQ(Rows(), QStringList({"First", "Beta"}));
    EXPECT_EQ(RowColour(0), qRgb(0, 255, 0));
    EXPECT_EQ(RowColour(1), qRgb(255, 0, 0));
    EXPECT_EQ(alpha->GetName(), "First");
    EXPECT_FALSE(HasKey(GroupKey("Alpha")));
    EXPECT_FALSE(QDir(Container() + "Alpha").exists());
    const QString key = GroupKey("First");
    EXPECT_EQ(Text(key, "TEL"), "02-1234");
    EXPECT_EQ(Text(key, "Image"), "green.bmp");
    EXPECT_EQ(Number(key, "TABDY"), 22u);
    EXPECT_EQ(ValueNames(key + "START_CMD\\"), QStringList({"ZOOM E", "REGEN"}));
    EXPECT_EQ(alpha->StartCommands(), QStringList({"ZOOM E", "REGEN"}));
    EXPECT_TRUE(QFile::exists(Container() + "First/StartLoad/start.lsp"));
    EXPECT_TRUE(QFile::exists(Container() + "First/green.bmp"));
    EXPECT_EQ(Text(kBase, "Default"), "First");
    // The stored order is left as it was: it still names the old name.
    EXPECT_EQ(Text(kBase + "TL_ITEM_SEQUENCE\\", "ITEM0"), "Alpha");

    // So at the next start the renamed group follows the groups that the order lists.
    DeleteMainBar();
    // At the next start, the groups listed in the order come first (Beta), then the rest (First).
    // Default names First, so row 1 is current.
    MakeBar();
    EXPECT_EQ(Rows(), QStringList({"Beta", "First"}));
    EXPECT_EQ(RowColour(1), qRgb(0, 255, 0));
    EXPECT_EQ(Selector()->currentIndex(), 1);
}

// A name that differs only in case is not a rename. The row and the key keep "Alpha", the folder's
// files stay, only Company changes, and no message appears.
TEST_F(GroupSelector, ModifyWithoutAChangeOfNameKeepsKeyAndFolder)
{
    SetText(GroupKey("Alpha"), "Company", "Old");
    WriteFile(Container() + "Alpha/DepFiles/manual.pdf");
    MakeBar();
    DialogScript script;
    script.Then<CAppGroupDlg>([](CAppGroupDlg& d) {
        Type(d, "name", "ALPHA");  // another case only: no rename
        Type(d, "company", "New");
        Click(d, "ok");
    });
    Selector()->OnMenuCommand(CGroupSelector::ID_MODIFY);
    EXPECT_EQ(Rows(), QStringList{"Alpha"});
    EXPECT_EQ(Text(GroupKey("Alpha"), "Company"), "New");
    EXPECT_TRUE(QFile::exists(Container() + "Alpha/DepFiles/manual.pdf"));
    EXPECT_TRUE(boxes.isEmpty());
}

// Copy, then two Pastes, make "Copy Tools1" and "Copy Tools2". Each has its own key with the start
// commands and its own folder holding start.lsp and SwitchAppLoad. The last paste is selected and
// shown.
TEST_F(GroupSelector, CopyAndPasteMakeNumberedCopiesWithTheirOwnStorage)
{
    SetText(GroupKey("Tools"), "Image", "red.bmp");
    SetNumber(GroupKey("Tools") + "START_CMD\\", "ZOOM E", 1);
    WriteIcon(Container() + "Tools/red.bmp");
    WriteFile(Container() + "Tools/StartLoad/start.lsp", "(princ)");
    SetOrder(kBase, {"Tools"});
    MakeBar();
    // Finds Paste by the id in its data, and returns false if the menu has no such action.
    auto pasteEnabled = [this] {
        std::unique_ptr<QMenu> menu = Selector()->BuildGroupMenu();
        for (QAction* action : menu->actions())
            if (action->data().toInt() == CGroupSelector::ID_PASTE)
                return action->isEnabled();
        return false;
    };
    // Paste is greyed until something has been copied.
    EXPECT_FALSE(pasteEnabled());
    Selector()->OnMenuCommand(CGroupSelector::ID_COPY);
    EXPECT_TRUE(pasteEnabled());
    Selector()->OnMenuCommand(CGroupSelector::ID_PASTE);
    Selector()->OnMenuCommand(CGroupSelector::ID_PASTE);

    EXPECT_EQ(Rows(), QStringList({"Tools", "Copy Tools1", "Copy Tools2"}));
    EXPECT_EQ(Selector()->currentIndex(), 2);
    EXPECT_EQ(RowColour(1), qRgb(255, 0, 0));
    CAppGroupNode* second = Root()->Groups().value(2);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Shown(second));
    EXPECT_FALSE(Shown(Root()->Groups()[0]));
    for (const char* name : {"Copy Tools1", "Copy Tools2"}) {
        EXPECT_EQ(ValueNames(GroupKey(name) + "START_CMD\\"), QStringList{"ZOOM E"}) << name;
        EXPECT_EQ(ReadFile(Container() + name + "/StartLoad/start.lsp"), "(princ)") << name;
        EXPECT_TRUE(QDir(Container() + name + "/SwitchAppLoad").exists()) << name;
    }
    EXPECT_EQ(second->StartCommands(), QStringList{"ZOOM E"});
    // Paste writes nothing but the copy: the order names the original only.
    EXPECT_EQ(Number(kBase + "TL_ITEM_SEQUENCE\\", "ITEMNUM"), 1u);
    // The original's START_CMD is unchanged by the copies.
    EXPECT_EQ(ValueNames(GroupKey("Tools") + "START_CMD\\"), QStringList{"ZOOM E"});
}

// MoveRow(2, 0) puts Gamma first, and checking row 1 makes Alpha, now second, the default. The new
// order is written and takes effect at the next start, where the current row is the default's.
TEST_F(GroupSelector, ManageReordersTheGroupsAndSetsTheDefaultForTheNextStart)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        MakeKey(GroupKey(name));
    SetOrder(kBase, {"Alpha", "Beta", "Gamma"});
    MakeBar();
    DialogScript script;
    script.Then<CManageGroupsDlg>([](CManageGroupsDlg& d) {
        d.List()->MoveRow(2, 0);  // Gamma first
        d.List()->SetChecked(1, true);  // Alpha, now second
        d.OkButton()->click();
    });
    Selector()->OnMenuCommand(CGroupSelector::ID_MANAGE);
    // Default is written as soon as OK is clicked, before the restart.
    EXPECT_EQ(Text(kBase, "Default"), "Alpha");
    DeleteMainBar();
    MakeBar();
    EXPECT_EQ(Rows(), QStringList({"Gamma", "Alpha", "Beta"}));
    EXPECT_EQ(Selector()->currentIndex(), 1);
}
