// The application group dialog: the name checks, the icon and splash pictures, the packing
// folder, rights and lock, and the event-list pages of Modify.
#include "groupstest.h"

#include "bar/groupdialog/addcmdlistbox.h"
#include "bar/groupdialog/appgroupdlg.h"
#include "bar/groupdialog/eventlistpage.h"
#include "bar/groupdialog/newcommanddlg.h"
#include "bar/groupdialog/selfilelistbox.h"
#include "bar/texts/messagetable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace groupstest;

namespace {

// Fixture for the group dialog. SetUp installs two editors, and later tests read their runs back:
// Pixmerl.exe for icons, whose runs look like "16|15|path|", and paint.exe for splash pictures,
// whose runs look like "path|". NewDialog builds a dialog for a group below the Container.
// ModifyDialog builds one for the existing group "Tools", with every event list wired to a folder
// and a registry key.
class AppGroupDlg : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        InstallEditor("Pixmerl.exe");
        InstallEditor("paint.exe");
    }
    // A dialog for New below the Container folder.
    std::unique_ptr<CAppGroupDlg> NewDialog(const QStringList& others = {})
    {
        auto dialog = std::make_unique<CAppGroupDlg>();
        // The dialog refuses these names as the new group's name. The check ignores case, so
        // "tools" clashes with "TOOLS".
        dialog->SetOtherNames(others);
        dialog->SetBaseFolder(Container());
        return dialog;
    }
    // A dialog for Modify of group "Tools", whose icon is tools.bmp.
    std::unique_ptr<CAppGroupDlg> ModifyDialog()
    {
        // The icon is written before the dialog is built, so tools.bmp already sits in the group
        // folder. The previous icon path equals the current one; the same-name Modify test relies
        // on this so the group's own file is kept.
        const QString folder = Container() + "Tools/";
        WriteIcon(folder + "tools.bmp");
        // "OTHER" is the only other name, so "Tools" itself is not refused as a clash when OK is
        // pressed.
        auto dialog = NewDialog({"OTHER"});
        dialog->Values().name = "Tools";
        dialog->Values().iconPath = folder + "tools.bmp";
        dialog->SetPreviousIconPath(folder + "tools.bmp");
        dialog->SetGroupFolder(folder);
        // With Modify set, the advance button and the event pages can be reached. In New they stay
        // disabled, as the New test checks.
        dialog->SetModify(true);
        CAppGroupDlg::EventLists lists;
        // Each list key is the group key plus the list's subkey and a trailing backslash. New
        // creates the same five subkeys, as the selector test checks.
        const QString key = GroupKey("Tools");
        // Every folder ends with '/'. The pages test finds each one on disk once the dialog is
        // expanded, which means expanding creates them.
        lists.startFolder = folder + "StartLoad/";
        lists.endFolder = folder + "EndLoad/";
        lists.openDwgFolder = folder + "OpenDwgLoad/";
        lists.saveDwgFolder = folder + "SaveDwgLoad/";
        lists.depFilesFolder = folder + "DepFiles/";
        lists.switchFolder = folder + "SwitchAppLoad/";
        lists.startKey = key + "START_CMD\\";
        lists.endKey = key + "END_CMD\\";
        lists.openDwgKey = key + "DWGLOAD_CMD\\";
        lists.saveDwgKey = key + "DWGSAVE_CMD\\";
        lists.switchKey = key + "SWITCHAPP_CMD\\";
        lists.group = &RootOwner();  // the lists' writes go through a door that is always held
        dialog->SetEventLists(lists);
        return dialog;
    }
    // Looks a child up by object name. A missing child fails the test, naming it, and counts as
    // disabled, so a renamed widget cannot pass a "disabled" check unnoticed.
    static bool Enabled(QWidget& dialog, const char* name)
    {
        QWidget* w = dialog.findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w && w->isEnabled();
    }
};

}  // namespace

// Each case gets a fresh dialog and an empty list of boxes. Pressing OK must show exactly one
// message and leave the dialog open, and the dialog ends Rejected.
TEST_F(AppGroupDlg, NamesOfOtherGroupsEmptyAndInvalidNamesAreRefused)
{
    struct Case {
        const char* name;
        QString message;
        const char* left;  // the name field afterwards
    };
    // Clashing names (hidden groups included) and the empty name empty the field. A colon, "..", a
    // trailing dot or space, and a control character leave the text in place so it can be edited.
    // Each kind of fault has its own message.
    const Case cases[] = {
        {"tools", g_messageTable.Get(28), ""},  // another group's name in another case: emptied
        {"HIDDEN", g_messageTable.Get(28), ""},  // a hidden group's name too
        {"", g_messageTable.Get(71), ""},
        {"a:b", g_messageTable.Get(26), "a:b"},
        {"..", g_messageTable.Get(MSG_ITEM_NAME_FORM), ".."},
        {"Tools.", g_messageTable.Get(MSG_ITEM_NAME_FORM), "Tools."},
        {"Tools ", g_messageTable.Get(MSG_ITEM_NAME_FORM), "Tools "},
        {"a\x01" "b", g_messageTable.Get(MSG_ITEM_NAME_FORM), "a\x01" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto dialog = NewDialog({"TOOLS", "HIDDEN"});
        dialog->Values().iconPath = "/none.bmp";  // no icon editor run
        DialogScript script;
        script.Then<CAppGroupDlg>([&c](CAppGroupDlg& d) {
            d.findChild<QLineEdit*>("name")->setText(QString::fromUtf8(c.name));
            Click(d, "ok");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.findChild<QLineEdit*>("name")->text(), QString::fromUtf8(c.left));
        });
        EXPECT_EQ(ui::execDialog(*dialog), QDialog::Rejected);
        EXPECT_EQ(boxes, QStringList{c.message});
        // A refused name creates nothing in the Container, not even a temporary folder.
        EXPECT_TRUE(QDir(Container()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
}

// With no icon chosen, OK runs the icon editor exactly once. The new group's defaults are: Default
// checked (1), packing 1, empty splash, and no start commands.
TEST_F(AppGroupDlg, NewGroupWithoutIconDrawsOneNamedAfterIt)
{
    auto dialog = NewDialog();
    DialogScript script;
    script.Then<CAppGroupDlg>([](CAppGroupDlg& d) {
        EXPECT_FALSE(Enabled(d, "advance"));  // a new group's pages are out of reach
        EXPECT_FALSE(Enabled(d, "modifyIcon"));
        EXPECT_FALSE(Enabled(d, "startWithoutLoad"));
        Type(d, "name", "Piping");
        Type(d, "company", "Tolven");
        Click(d, "ok");
    });
    ASSERT_EQ(ui::execDialog(*dialog), QDialog::Accepted);
    // The editor draws it in the folder of the group-to-be, which has a name of its own until the
    // caller has the group's key and puts it in place.
    const QStringList runs = EditorRuns("Pixmerl.exe");
    ASSERT_EQ(runs.size(), 1);
    // The run line is width|height|path|. The size 16|15 matches the "Image Size must be 16 * 15"
    // rule enforced by the browse test.
    EXPECT_TRUE(runs[0].startsWith("16|15|" + Container() + ".new-")) << runs[0].toStdString();
    EXPECT_TRUE(runs[0].endsWith("/Piping.bmp|")) << runs[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(Container() + "Piping"));
    // PutNewFolderInPlace moves the temporary folder, with the drawn icon, to the group's final
    // folder. Before this call no folder named after the group exists.
    ASSERT_TRUE(dialog->PutNewFolderInPlace(Container() + "Piping/"));
    EXPECT_TRUE(QFile::exists(Container() + "Piping/Piping.bmp"));
    // The fields are read after placement, and they keep the company as typed.
    const CAppGroupDlg::Fields& v = dialog->Values();
    EXPECT_EQ(v.iconPath, "Piping.bmp");  // the node keeps names relative to its folder
    EXPECT_EQ(v.splashPath, "");
    EXPECT_EQ(v.company, "Tolven");
    EXPECT_EQ(v.isDefault, 1);
    EXPECT_EQ(v.packing, 1);
    EXPECT_TRUE(dialog->StartCommands().isEmpty());
}

// The icon is browsed three times: a 16 by 15 picture is accepted and previewed, a 32 by 32 one is
// refused, and a name that does not exist yet is drawn by the editor. A new splash name gets a
// copy of SysFolder()/SplashScreen.bmp, and only then does its Modify button become enabled.
TEST_F(AppGroupDlg, ChosenPicturesAreCheckedAndCopiedIntoTheNewGroupFolder)
{
    const QString pictures = GetModuleFolder() + "pictures/";
    WriteIcon(pictures + "good.bmp");
    QImage big(32, 32, QImage::Format_RGB32);
    big.fill(Qt::green);
    ASSERT_TRUE(big.save(pictures + "big.bmp", "BMP"));
    WriteFile(SysFolder() + "SplashScreen.bmp", "default splash");

    auto dialog = NewDialog();
    // fileAnswers is taken in order, one answer per browse click: three for the icon, one for the
    // splash, and "/" for the packing folder.
    fileAnswers = {{pictures + "good.bmp"}, {pictures + "big.bmp"}, {pictures + "drawn.bmp"},
                   {pictures + "new splash.bmp"}, {"/"}};
    DialogScript script;
    script.Then<CAppGroupDlg>([&](CAppGroupDlg& d) {
        auto* iconPath = d.findChild<QLineEdit*>("iconPath");
        Click(d, "browseIcon");
        EXPECT_EQ(iconPath->text(), pictures + "good.bmp");
        EXPECT_TRUE(Enabled(d, "modifyIcon"));
        EXPECT_FALSE(d.findChild<QLabel*>("iconPreview")->pixmap().isNull());

        Click(d, "browseIcon");  // 32 x 32: refused, the preview cleared, the path kept
        EXPECT_EQ(boxes, QStringList{"Image Size must be 16 * 15"});
        EXPECT_EQ(iconPath->text(), pictures + "good.bmp");
        EXPECT_TRUE(d.findChild<QLabel*>("iconPreview")->pixmap().isNull());

        Click(d, "browseIcon");  // a new name: the icon editor makes it
        EXPECT_EQ(iconPath->text(), pictures + "drawn.bmp");
        EXPECT_EQ(EditorRuns("Pixmerl.exe"), QStringList{"16|15|" + pictures + "drawn.bmp|"});

        EXPECT_FALSE(Enabled(d, "modifySplash"));
        Click(d, "browseSplash");  // a new name: a copy of the default splash
        EXPECT_EQ(d.findChild<QLineEdit*>("splashPath")->text(), pictures + "new splash.bmp");
        EXPECT_EQ(ReadFile(pictures + "new splash.bmp"), "default splash");
        EXPECT_TRUE(Enabled(d, "modifySplash"));
        Click(d, "modifySplash");
        EXPECT_EQ(EditorRuns("paint.exe"), QStringList{pictures + "new splash.bmp|"});

        Click(d, "browsePackingFolder");  // the root keeps one trailing separator
        EXPECT_EQ(d.findChild<QLineEdit*>("packingFolder")->text(), "/");
        Type(d, "name", "Piping");
        Click(d, "ok");
    });
    ASSERT_EQ(ui::execDialog(*dialog), QDialog::Accepted);
    // After OK the values hold file names relative to the group folder, not the chosen full paths.
    // The packing folder "/" is kept as given.
    EXPECT_EQ(dialog->Values().iconPath, "drawn.bmp");
    EXPECT_EQ(dialog->Values().splashPath, "new splash.bmp");
    EXPECT_EQ(dialog->Values().packingFolder, "/");
    // Placing the folder copies both chosen pictures in, so the group folder holds drawn.bmp and a
    // copy of the splash with the default contents.
    ASSERT_TRUE(dialog->PutNewFolderInPlace(Container() + "Piping/"));
    EXPECT_TRUE(QFile::exists(Container() + "Piping/drawn.bmp"));
    EXPECT_EQ(ReadFile(Container() + "Piping/new splash.bmp"), "default splash");
}

// In Modify, both chosen pictures have the same names as files already in Tools. OK keeps those
// names, but the group's own files are not overwritten: tools.bmp keeps its bytes even though the
// chosen one is green, and splash.bmp still reads "old splash".
TEST_F(AppGroupDlg, ModifyKeepsAPictureOfTheSameNameInTheGroupFolder)
{
    const QString pictures = GetModuleFolder() + "pictures/";
    WriteIcon(pictures + "tools.bmp", qRgb(0, 255, 0));  // same name as the group's own icon
    WriteFile(pictures + "splash.bmp", "new splash");
    WriteFile(Container() + "Tools/splash.bmp", "old splash");
    auto dialog = ModifyDialog();
    // The group's icon bytes are read before the dialog runs and compared after OK.
    const QByteArray ownIcon = ReadFile(Container() + "Tools/tools.bmp");
    fileAnswers = {{pictures + "tools.bmp"}, {pictures + "splash.bmp"}};
    DialogScript script;
    script.Then<CAppGroupDlg>([](CAppGroupDlg& d) {
        Click(d, "browseIcon");
        Click(d, "browseSplash");
        Click(d, "ok");
    });
    ASSERT_EQ(ui::execDialog(*dialog), QDialog::Accepted);
    EXPECT_EQ(dialog->Values().iconPath, "tools.bmp");
    EXPECT_EQ(dialog->Values().splashPath, "splash.bmp");
    EXPECT_EQ(ReadFile(Container() + "Tools/tools.bmp"), ownIcon);
    EXPECT_EQ(ReadFile(Container() + "Tools/splash.bmp"), "old splash");
}

// With lock set, both user modes keep the identity fields and the icon buttons disabled, while
// splash, packing folder, default and advance stay enabled. Only Developer mode (1) may change
// lock and enablePacking, and startWithoutLoad is disabled in both modes.
TEST_F(AppGroupDlg, ALockedGroupOpenedByAUserKeepsNameOwnerAndIcon)
{
    const char* const locked[] = {"name", "company", "address", "tel", "url", "email", "browseIcon", "modifyIcon"};
    const char* const open[] = {"browseSplash", "clearSplash", "browsePackingFolder", "clearPackingFolder",
                                "defaultGroup", "advance"};
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode ? "Developer" : "User");
        SetUserMode(mode);
        auto dialog = ModifyDialog();
        dialog->Values().lock = 1;
        DialogScript script;
        script.Then<CAppGroupDlg>([&](CAppGroupDlg& d) {
            for (const char* name : locked)
                EXPECT_FALSE(Enabled(d, name)) << name;
            for (const char* name : open)
                EXPECT_TRUE(Enabled(d, name)) << name;
            EXPECT_EQ(Enabled(d, "lock"), mode == 1);
            EXPECT_EQ(Enabled(d, "enablePacking"), mode == 1);
            EXPECT_FALSE(Enabled(d, "startWithoutLoad"));
        });
        // The script only inspects the widgets; how the dialog ends is not checked.
        ui::execDialog(*dialog);
    }
}

// Clicking advance expands the dialog, creates every event folder, and fills the pages from the
// keys and the folders. A command added on a page is written to its key at once, so rejecting the
// dialog does not undo it.
TEST_F(AppGroupDlg, ModifyPagesEditTheGroupListsAtOnceAndCancelKeepsTheirChanges)
{
    const QString key = GroupKey("Tools");
    // Each command is stored as a value name with the number 1. QSAVE is written before AUDIT, yet
    // the page lists AUDIT first, while OK hands the list over as QSAVE, AUDIT.
    SetNumber(key + "START_CMD\\", "ZOOM E", 1);
    SetNumber(key + "DWGSAVE_CMD\\", "QSAVE", 1);
    SetNumber(key + "DWGSAVE_CMD\\", "AUDIT", 1);
    WriteFile(Container() + "Tools/SwitchAppLoad/switch.lsp");

    auto dialog = ModifyDialog();
    DialogScript script;
    script.Then<CAppGroupDlg>([&](CAppGroupDlg& d) {
        auto* advance = d.findChild<QPushButton*>("advance");
        // The advance button shows message 75 while collapsed and message 74 once expanded, and
        // the dialog grows taller.
        EXPECT_EQ(advance->text(), g_messageTable.Get(75));
        EXPECT_FALSE(d.IsExpanded());
        const int collapsed = d.height();
        Click(d, "advance");
        EXPECT_TRUE(d.IsExpanded());
        EXPECT_EQ(advance->text(), g_messageTable.Get(74));
        EXPECT_GT(d.height(), collapsed);

        // Every event folder exists now; the lists show what the folders and keys hold.
        for (const char* folder : {"StartLoad", "EndLoad", "OpenDwgLoad", "SaveDwgLoad", "DepFiles", "SwitchAppLoad"})
            EXPECT_TRUE(QDir(Container() + "Tools/" + folder).exists()) << folder;
        // Page 0 reads START_CMD and page 2 reads DWGSAVE_CMD. Page 5 lists the files of
        // SwitchAppLoad, and page 4 has no command list at all.
        EXPECT_EQ(d.Page(0)->CommandList()->Entries(), QStringList{"ZOOM E"});
        EXPECT_EQ(d.Page(2)->CommandList()->Entries(), QStringList({"AUDIT", "QSAVE"}));
        EXPECT_EQ(d.Page(5)->ProgramList()->Entries(), QStringList{"switch.lsp"});
        EXPECT_EQ(d.Page(4)->CommandList(), nullptr);

        // The inner script is set up before the click, so its step is ready to answer the New
        // Command dialog that addCommand opens.
        DialogScript inner;
        inner.Then<CNewCommandDlg>([](CNewCommandDlg& n) {
            Type(n, "command", "REGEN");
            Click(n, "ok");
        });
        Click(*d.Page(0), "addCommand");
        d.reject();
    });
    EXPECT_EQ(ui::execDialog(*dialog), QDialog::Rejected);
    // REGEN is now stored after ZOOM E, even though the outer dialog ended Rejected.
    EXPECT_EQ(ValueNames(key + "START_CMD\\"), QStringList({"ZOOM E", "REGEN"}));

    // OK hands the lists over, each from its last entry to its first.
    auto again = ModifyDialog();
    // The same script gets one more step, which answers the second dialog with OK.
    script.Then<CAppGroupDlg>([](CAppGroupDlg& d) { Click(d, "ok"); });
    ASSERT_EQ(ui::execDialog(*again), QDialog::Accepted);
    // The second dialog reads REGEN back from the key. OpenDwgCommands is empty because
    // DWGLOAD_CMD holds no values.
    EXPECT_EQ(again->StartCommands(), QStringList({"ZOOM E", "REGEN"}));
    EXPECT_EQ(again->CloseDwgCommands(), QStringList({"QSAVE", "AUDIT"}));
    EXPECT_TRUE(again->OpenDwgCommands().isEmpty());
}
