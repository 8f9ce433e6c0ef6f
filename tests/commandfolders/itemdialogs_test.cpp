// The six item dialogs: folding, what a Modify dialog shows of a stored command, the checks of
// OK, the files it copies and moves, and the four command wizards.
#include "commandtest.h"
#include "../support/faultshim.h"

#include "bar/app/globals.h"
#include "bar/drawing/launchers.h"
#include "bar/drawing/runners.h"
#include "commandfolders/itemdialogs/modifylistitemdlg.h"
#include "commandfolders/itemdialogs/modifytabletitemdlg.h"
#include "commandfolders/itemdialogs/modifytreeitemdlg.h"
#include "commandfolders/itemdialogs/newlistitemdlg.h"
#include "commandfolders/itemdialogs/newtabletitemdlg.h"
#include "commandfolders/itemdialogs/newtreeitemdlg.h"

#include "bar/dialogs/devwizarddlg.h"
#include "bar/dialogs/mailcommandwizarddlg.h"
#include "cad/editor.h"
#include "os/language.h"
#include "ui/translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <sys/stat.h>

using namespace commandtest;

namespace {

using Kind = CCommandItemDlg::Folder;

// The dialogs here are built directly rather than through a folder. Prepare therefore hands each
// one what a folder would: the item's place, a list's small icon size and, for Modify, the stored
// values.
class ItemDialogs : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // Runs after the base SetUp, so the module subfolders exist under folder F's path before
        // any dialog writes there.
        CreateModuleSubfolders(FolderPath());
    }
    // A dialog of the kind with what a folder hands it; a Modify one for item `name` with the
    // stored values.
    void Prepare(CCommandItemDlg& d, const QString& name = {}, const StoredItem& stored = {})
    {
        // The owner, folder F's order key and folder F's path tell the dialog where a new or
        // renamed item will live.
        d.SetItemPlace(RootOwner(), OrderKey(), FolderPath());
        if (d.GetFolderKind() == Kind::CommandList)
            d.SetIconSize(CCommandItemDlg::kSmallIcon, QSize(16, 15));
        // A New dialog stops here; it gets no old name and no stored values.
        if (!d.IsModify())
            return;
        d.SetOldName(name);
        d.SetStoredCommand(stored.command);
        const QString item = FolderPath() + name + '/';
        // Stored file names are relative to the item's own folder, so they are joined to
        // FolderPath()/name/. An empty name gives an empty path rather than the item folder
        // itself.
        d.SetIconPath(0, stored.icon.isEmpty() ? QString() : item + stored.icon);
        if (d.GetFolderKind() == Kind::CommandList)
            d.SetIconPath(1, stored.small.isEmpty() ? QString() : item + stored.small);
        d.SetProgramPath(stored.program.isEmpty() ? QString() : item + stored.program);
        // Only a stored lock of exactly 1 counts as locked.
        d.SetLock(stored.lock == 1);
    }
    // Item `name` in folder F with icons of the right sizes and the files.
    void MakeItem(const QString& name, const StoredItem& stored, const QStringList& files = {}, bool list = true)
    {
        // Registry values go first, then the files. Icons are written at 32 x 32 and 16 x 15 to
        // match the sizes Prepare gives. Each extra file holds its own name as content, so later
        // checks can compare it with ReadFile.
        StoreItem(ItemKey(name), stored, list);
        const QString item = FolderPath() + name + '/';
        QDir().mkpath(item);
        if (!stored.icon.isEmpty())
            WriteBitmap(item + stored.icon, QSize(32, 32));
        if (!stored.small.isEmpty())
            WriteBitmap(item + stored.small, QSize(16, 15));
        for (const QString& file : files)
            WriteFile(item + file, file.toUtf8());
    }
    static bool Enabled(CCommandItemDlg& d, int id) { return d.Control(id)->isEnabled(); }
    // Lists which of these control ids are disabled, in this fixed order and joined by spaces, so
    // one string compares the whole set. For example, "228 402 404 405" for a mail command.
    static QString Disabled(CCommandItemDlg& d)
    {
        QStringList ids;
        for (int id : {228, 399, 400, 401, 327, 402, 403, 404, 405})
            if (!Enabled(d, id))
                ids << QString::number(id);
        return ids.join(' ');
    }
};

}  // namespace

// A new dialog opens folded, with Advance showing message 75 and disabled until a name is typed.
// Each click on ctl242 toggles the fold: the text switches to message 74 and the height grows by
// more than 50, then returns to exactly the folded height.
TEST_F(ItemDialogs, NewDialogsOpenFoldedAndUnfoldWithAdvance)
{
    DialogScript script;
    script.Then<CNewListItemDlg>([](CNewListItemDlg& d) {
        EXPECT_TRUE(d.IsFolded());
        auto* advance = qobject_cast<QPushButton*>(d.Control(CCommandItemDlg::IDC_ADVANCE));
        EXPECT_EQ(advance->text(), g_messageTable.Get(75));
        EXPECT_FALSE(advance->isEnabled()) << "until a name is typed";
        EXPECT_EQ(qobject_cast<QLabel*>(d.Control(CCommandItemDlg::IDC_LARGE_SIZE))->text(), "32 X 32");
        EXPECT_EQ(qobject_cast<QLabel*>(d.Control(CCommandItemDlg::IDC_SMALL_SIZE))->text(), "16 X 15");
        const int folded = d.height();
        Type(d, "ctl227", "A");
        EXPECT_TRUE(advance->isEnabled());
        Click(d, "ctl242");
        EXPECT_FALSE(d.IsFolded());
        EXPECT_EQ(advance->text(), g_messageTable.Get(74));
        EXPECT_GT(d.height(), folded + 50);
        Click(d, "ctl242");
        EXPECT_EQ(d.height(), folded);
        // Rejected, so no OK check runs and no file is written.
        d.reject();
    });
    CNewListItemDlg dialog;
    Prepare(dialog);
    ui::execDialog(dialog);
    // The tablet's dialog shows its one icon's size too.
    CNewTabletItemDlg tablet;
    tablet.SetIconSize(0, QSize(24, 24));
    tablet.OnInitDialog();
    EXPECT_EQ(qobject_cast<QLabel*>(tablet.Control(CCommandItemDlg::IDC_SIZE))->text(), "24 X 24");
}

// Folding while the dialog opens keeps its place: each opens centred on the screen, as every
// other dialog does, not at the screen's corner.
TEST_F(ItemDialogs, EveryItemDialogOpensCentred)
{
    WriteFile(FolderPath() + "Bom/fn.lsp", ";;BOMLumeko\n");
    CNewListItemDlg newList;
    CNewTreeItemDlg newTree;
    CNewTabletItemDlg newTablet;
    CModifyListItemDlg modifyList;
    CModifyTreeItemDlg modifyTree;
    CModifyTabletItemDlg modifyTablet;
    // All six dialog kinds go through one loop. The handler is typed as the base CCommandItemDlg,
    // so it matches whichever dialog appears.
    for (CCommandItemDlg* d : std::initializer_list<CCommandItemDlg*>{&newList, &newTree, &newTablet, &modifyList,
                                                                     &modifyTree, &modifyTablet}) {
        SCOPED_TRACE(d->windowTitle().toStdString() + (d->IsModify() ? " (modify)" : ""));
        // Every dialog gets the same Modify data; New dialogs ignore it, because Prepare returns
        // before the stored values.
        Prepare(*d, "Bom", {"LINE\\n", {}, {}, {}, 0});
        QPoint centre, screenCentre;
        DialogScript script;
        script.Then<CCommandItemDlg>([&](CCommandItemDlg& shown) {
            centre = shown.frameGeometry().center();
            screenCentre = shown.screen()->availableGeometry().center();
            shown.reject();
        });
        ui::execDialog(*d);
        // A tolerance of 4 pixels in Manhattan distance allows for rounding of odd sizes and the
        // frame.
        EXPECT_LE((centre - screenCentre).manhattanLength(), 4) << centre.x() << "," << centre.y();
    }
}

// The stored command is split into the edit box (228) and the check boxes 285 and 286. A plain
// command leaves the dialog folded with nothing grey. A wizard-made command unfolds it and greys
// the command edit plus the buttons its kind rules out.
TEST_F(ItemDialogs, AModifyDialogShowsTheStoredCommandAndGreysWhatItsKindFixes)
{
    // fn.lsp starts with the BOM marker, so the third case, which names it as its program, is
    // classified as the BOM wizard's.
    WriteFile(FolderPath() + "Bom/fn.lsp", ";;BOMLumeko\n");
    struct Case {
        QString command;
        QString program;
        bool cancel, enter, folded;
        QString disabled;
    };
    const Case cases[] = {
        {"\\e\\e\\eLINE\\n", "", true, true, true, ""},
        {"LINE\\n", "", false, true, true, ""},
        {"(fn \"%NOWPATH%\")", "fn.lsp", false, false, false, "228 399 400 401 403 404 405"},
        {"(TVTL_SENDMAIL 0 \"a\" \"\" \"\" \"\")\\n", "", false, true, false, "228 402 404 405"},
        {"(TVTL_SHELLOPEN \"%NOWPATH%a.pdf\")", "", false, false, false, "228 399 400 401 327 402 403 405"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        DialogScript script;
        script.Then<CModifyListItemDlg>([&](CModifyListItemDlg& d) {
            // The expected text comes from ParseCommand itself, so it follows the same split the
            // dialog uses.
            EXPECT_EQ(qobject_cast<QLineEdit*>(d.Control(228))->text(), commandtext::ParseCommand(c.command).body);
            EXPECT_EQ(qobject_cast<QCheckBox*>(d.Control(285))->isChecked(), c.cancel);
            EXPECT_EQ(qobject_cast<QCheckBox*>(d.Control(286))->isChecked(), c.enter);
            EXPECT_EQ(d.IsFolded(), c.folded);
            EXPECT_EQ(Disabled(d), c.disabled);
            d.reject();
        });
        CModifyListItemDlg dialog;
        // Item "Bom" with the case's command and program, no icons, unlocked.
        Prepare(dialog, "Bom", {c.command, {}, {}, c.program, 0});
        ui::execDialog(dialog);
    }
}

// The item is locked, so its name and large icon start grey in both modes. In mode 0 the lock box
// is grey too. In mode 1 it is live, and clicking it (ctl257) ungreys the name, the large icon and
// the BOM wizard button.
TEST_F(ItemDialogs, TheLockBoxFollowsTheUserMode)
{
    MakeItem("Locked", {"LINE", "L.bmp", "S.bmp", "", 1});
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        SetUserMode(mode);
        DialogScript script;
        script.Then<CModifyListItemDlg>([&](CModifyListItemDlg& d) {
            EXPECT_EQ(Enabled(d, CCommandItemDlg::IDC_LOCK), mode == 1);
            EXPECT_FALSE(Enabled(d, CCommandItemDlg::IDC_ITEM_NAME));
            EXPECT_FALSE(Enabled(d, CCommandItemDlg::IDC_LARGE_EDIT));
            if (mode == 1) {
                Click(d, "ctl257");
                EXPECT_TRUE(Enabled(d, CCommandItemDlg::IDC_ITEM_NAME));
                EXPECT_TRUE(Enabled(d, CCommandItemDlg::IDC_LARGE_EDIT));
                EXPECT_TRUE(Enabled(d, CCommandItemDlg::IDC_BOM_WIZARD));
            }
            d.reject();
        });
        CModifyListItemDlg dialog;
        Prepare(dialog, "Locked", {"LINE", "L.bmp", "S.bmp", "", 1});
        ui::execDialog(dialog);
    }
}

// For each bad name or command, OK shows exactly one message and the dialog stays open. nameAfter
// shows that a duplicate (message 28) empties the name edit, while the other refusals keep the
// text as typed.
TEST_F(ItemDialogs, OkRefusesWhatCannotBeAnItem)
{
    MakeItem("Drill", {"LINE", "L.bmp", "S.bmp", "", 0});
    QDir().mkpath(FolderPath() + "Stale");
    struct Case {
        Kind kind;
        QString name;
        QString command;
        int message;
        QString nameAfter;
    };
    // Message 28 compares the trimmed name, ignoring case, with the names from SetOtherNames and
    // with folders already present. Message 25 answers a name of blanks, 26 a slash, and 27 a
    // command of blanks. Message 206 answers the digit commands "0123" here and "42" below.
    const Case cases[] = {
        {Kind::CommandList, "  drill ", "LINE", 28, ""},  // trimmed, then the same as an item's
        {Kind::CommandTree, "stale", "LINE", 28, ""},     // a folder of that name is there
        {Kind::CommandList, "   ", "LINE", 25, "   "},
        {Kind::CommandList, "a/b", "LINE", 26, "a/b"},
        {Kind::SoftTablet, "x\ty", "LINE", MSG_ITEM_NAME_FORM, "x\ty"},
        {Kind::CommandList, "..", "LINE", MSG_ITEM_NAME_FORM, ".."},
        {Kind::SoftTablet, "tl_item_sequence", "LINE", MSG_ITEM_NAME_RESERVED, "tl_item_sequence"},
        {Kind::CommandList, "A", "0123", 206, "A"},
        {Kind::CommandList, "A", "   ", 27, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        boxes.clear();
        DialogScript script;
        // One step serves all three kinds. The dialog must still be visible after OK, because a
        // refusal keeps it open.
        auto step = [&](CCommandItemDlg& d) {
            Type(d, "ctl227", c.name);
            Type(d, "ctl228", c.command);
            Click(d, "okButton");
            EXPECT_TRUE(d.isVisible()) << "stays open";
            EXPECT_EQ(qobject_cast<QLineEdit*>(d.Control(227))->text(), c.nameAfter);
        };
        std::unique_ptr<CCommandItemDlg> dialog;
        switch (c.kind) {
        case Kind::CommandList:
            script.Then<CNewListItemDlg>(step);
            dialog = std::make_unique<CNewListItemDlg>();
            break;
        case Kind::SoftTablet:
            script.Then<CNewTabletItemDlg>(step);
            dialog = std::make_unique<CNewTabletItemDlg>();
            break;
        case Kind::CommandTree:
            script.Then<CNewTreeItemDlg>(step);
            dialog = std::make_unique<CNewTreeItemDlg>();
            break;
        }
        Prepare(*dialog);
        dialog->SetOtherNames({"Drill"});
        // OK was refused, so the run ends Rejected, with only the case's message shown.
        EXPECT_EQ(ui::execDialog(*dialog), QDialog::Rejected);
        EXPECT_EQ(boxes, QStringList{g_messageTable.Get(c.message)});
    }
    // A tree node may be called like the order key of a list; its empty command is taken.
    DialogScript script;
    script.Then<CNewTreeItemDlg>([](CNewTreeItemDlg& d) {
        Type(d, "ctl227", "TL_ITEM_SEQUENCE");
        Click(d, "okButton");
    });
    CNewTreeItemDlg tree;
    Prepare(tree);
    // Accepted with the default command, which a tree node may leave empty.
    EXPECT_EQ(ui::execDialog(tree), QDialog::Accepted);

    // A tablet item draws its missing icon before the command is checked; the icon stays.
    boxes.clear();
    script.Then<CNewTabletItemDlg>([](CNewTabletItemDlg& d) {
        Type(d, "ctl227", "Digits");
        Type(d, "ctl228", "42");
        Click(d, "okButton");
    });
    CNewTabletItemDlg tablet;
    Prepare(tablet);
    EXPECT_EQ(ui::execDialog(tablet), QDialog::Rejected);
    EXPECT_EQ(boxes, QStringList{g_messageTable.Get(206)});
    // The drawn icon is named after the item plus ".bmp", in the item's own folder, and it
    // survives the refusal.
    EXPECT_TRUE(QFileInfo::exists(FolderPath() + "Digits/Digits.bmp"));
}

// The Modify dialog unfolds, takes tool.lsp from the file-dialog queue through ctl399 and, on OK,
// copies it into the item folder. The icons, already in that folder, keep their bytes, and
// notes.txt is reported as the one data file.
TEST_F(ItemDialogs, OkCopiesTheFilesAndRefusesACopyThatFails)
{
    QTemporaryDir elsewhere;
    const QString program = elsewhere.path() + "/tool.lsp";
    WriteFile(program, "(princ)");
    // An icon picked in the item folder itself keeps its bytes.
    MakeItem("Drill", {"LINE", "L.bmp", "S.bmp", "", 0}, {"notes.txt"});
    const QByteArray large = ReadFile(FolderPath() + "Drill/L.bmp");
    DialogScript script;
    script.Then<CModifyListItemDlg>([&](CModifyListItemDlg& d) {
        Click(d, "ctl242");
        // The answer is queued before the click, because the file dialog that click opens takes it
        // from the front of the queue.
        fileAnswers.push_back({program});
        Click(d, "ctl399");
        Click(d, "okButton");
    });
    CModifyListItemDlg dialog;
    Prepare(dialog, "Drill", {"LINE", "L.bmp", "S.bmp", "", 0});
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(ReadFile(FolderPath() + "Drill/L.bmp"), large);
    EXPECT_EQ(dialog.GetIconFile(0), "L.bmp");
    EXPECT_EQ(dialog.GetProgramFile(), "tool.lsp");
    EXPECT_EQ(ReadFile(FolderPath() + "Drill/tool.lsp"), "(princ)");
    EXPECT_EQ(dialog.GetDataFiles(), QStringList{"notes.txt"});

    // An icon that cannot be read (a folder where the file should be) is refused.
    const QString unreadable = elsewhere.path() + "/icon.bmp";
    // A directory named icon.bmp stands where the file should be, so copying it fails.
    QDir().mkpath(unreadable);
    boxes.clear();
    script.Then<CNewTreeItemDlg>([&](CNewTreeItemDlg& d) {
        Type(d, "ctl227", "Valve");
        Type(d, "ctl230", unreadable);
        Click(d, "okButton");
        EXPECT_TRUE(d.isVisible());
    });
    CNewTreeItemDlg tree;
    Prepare(tree);
    EXPECT_EQ(ui::execDialog(tree), QDialog::Rejected);
    // The "%s" in the message is replaced by the path that could not be copied.
    EXPECT_EQ(boxes, QStringList{QString(g_messageTable.Get(MSG_ITEM_FILE_NOT_COPIED)).replace("%s", unreadable)});
}

// A tablet item without an icon shows an empty program box and a grey icon-edit button, and no
// editor runs. An item whose named icon file is absent instead gets one drawn at the tablet's 24 x
// 24 while the dialog opens.
TEST_F(ItemDialogs, ModifyOfAnItemWithoutIconStartsNoEditor)
{
    MakeItem("Plain", {"LINE", "", "", "", 0}, {}, false);
    DialogScript script;
    script.Then<CModifyTabletItemDlg>([](CModifyTabletItemDlg& d) {
        EXPECT_TRUE(qobject_cast<QLineEdit*>(d.Control(CCommandItemDlg::IDC_PROGRAM))->text().isEmpty());
        EXPECT_FALSE(Enabled(d, CCommandItemDlg::IDC_ICON_EDIT));
        d.reject();
    });
    CModifyTabletItemDlg dialog;
    Prepare(dialog, "Plain", {"LINE", "", "", "", 0});
    ui::execDialog(dialog);
    EXPECT_TRUE(EditorRuns().isEmpty());
    // A missing icon of another item is made while the dialog opens.
    MakeItem("Lost", {"LINE", "", "", "", 0}, {}, false);
    script.ThenCancel<CModifyTabletItemDlg>();
    CModifyTabletItemDlg lost;
    // gone.bmp is named as the icon, but MakeItem wrote no such file, since the icon it was given
    // was empty.
    Prepare(lost, "Lost", {"LINE", "gone.bmp", "", "", 0});
    lost.SetIconSize(0, QSize(24, 24));
    ui::execDialog(lost);
    EXPECT_EQ(EditorRuns(), QStringList{"24|24|" + FolderPath() + "Lost/gone.bmp|"});
}

TEST_F(ItemDialogs, RenamesMoveTheItemOrKeepItsFolder)
{
    // Another spelling of the same name keeps the item's own key, folder and files.
    MakeItem("Drill", {"LINE", "L.bmp", "S.bmp", "", 0}, {"data.dwg"});
    DialogScript script;
    script.Then<CModifyListItemDlg>([](CModifyListItemDlg& d) {
        // "drill" differs from "Drill" only in case, so GetName still gives "Drill" and no folder
        // "drill" appears.
        Type(d, "ctl227", "drill");
        Click(d, "okButton");
    });
    CModifyListItemDlg sameName;
    Prepare(sameName, "Drill", {"LINE", "L.bmp", "S.bmp", "", 0});
    ASSERT_EQ(ui::execDialog(sameName), QDialog::Accepted);
    EXPECT_EQ(sameName.GetName(), "Drill");
    EXPECT_TRUE(QFileInfo::exists(FolderPath() + "Drill/data.dwg"));
    EXPECT_FALSE(QFileInfo::exists(FolderPath() + "drill"));

    // A name whose folder was there already is refused.
    QDir().mkpath(FolderPath() + "Stale");
    boxes.clear();
    script.Then<CModifyListItemDlg>([](CModifyListItemDlg& d) {
        Type(d, "ctl227", "Stale");
        Click(d, "okButton");
        EXPECT_TRUE(d.isVisible());
    });
    CModifyListItemDlg stale;
    Prepare(stale, "Drill", {"LINE", "L.bmp", "S.bmp", "", 0});
    EXPECT_EQ(ui::execDialog(stale), QDialog::Rejected);
    EXPECT_EQ(boxes, QStringList{g_messageTable.Get(28)});

    // A move that fails (the folder cannot be renamed) leaves the old key and folder whole; what
    // this dialog drew for the new name stays in the new folder.
    boxes.clear();
    script.Then<CModifyListItemDlg>([](CModifyListItemDlg& d) {
        Type(d, "ctl227", "Borer");
        // With the large icon field (ctl239) emptied, OK draws a new icon named "L" plus the new
        // name. Here that is LBorer.bmp in Borer's folder.
        Type(d, "ctl239", "");
        Click(d, "okButton");
        EXPECT_TRUE(d.isVisible());
    });
    CModifyListItemDlg failing;
    Prepare(failing, "Drill", {"LINE", "L.bmp", "S.bmp", "", 0});
    {
        // While `armed` is in scope, renames of the Drill folder fail with EIO, so only this run
        // sees the fault.
        faultshim::Armed armed("path=" + FolderPath() + "Drill;ops=rename;errno=EIO");
        EXPECT_EQ(ui::execDialog(failing), QDialog::Rejected);
    }
    // One message, naming the new name "Borer".
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("Borer"));
    // Drill's key, command and files are untouched. The Borer folder holds only the drawn icon,
    // and no key for Borer exists.
    EXPECT_EQ(Text(ItemKey("Drill"), "COMMAND"), "LINE");
    EXPECT_FALSE(HasKey(ItemKey("Borer")));
    EXPECT_EQ(ReadFile(FolderPath() + "Drill/data.dwg"), "data.dwg");
    EXPECT_TRUE(QFileInfo::exists(FolderPath() + "Drill/L.bmp"));
    EXPECT_TRUE(QFileInfo::exists(FolderPath() + "Borer/LBorer.bmp"));
    EXPECT_FALSE(QFileInfo::exists(FolderPath() + "Borer/data.dwg"));

    // Without the fault the move goes through, and the new icon joins the old files.
    script.Then<CModifyListItemDlg>([](CModifyListItemDlg& d) {
        Type(d, "ctl227", "Reamer");
        Type(d, "ctl239", "");
        Click(d, "okButton");
    });
    CModifyListItemDlg moving;
    Prepare(moving, "Drill", {"LINE", "L.bmp", "S.bmp", "", 0});
    ASSERT_EQ(ui::execDialog(moving), QDialog::Accepted);
    EXPECT_FALSE(HasKey(ItemKey("Drill")));
    EXPECT_EQ(Text(ItemKey("Reamer"), "COMMAND"), "LINE");
    EXPECT_FALSE(QFileInfo::exists(FolderPath() + "Drill"));
    // The old icons L.bmp and S.bmp and the data file move with the folder, beside the new
    // LReamer.bmp, which becomes icon 0. The list is sorted by name.
    EXPECT_EQ(QDir(FolderPath() + "Reamer").entryList(QDir::Files, QDir::Name),
              QStringList({"L.bmp", "LReamer.bmp", "S.bmp", "data.dwg"}));
    EXPECT_EQ(moving.GetIconFile(0), "LReamer.bmp");
}

// The module's dialog is recognised by its class name CLumekoDlg and filled through child widgets
// named id245 and id237. The script rejects its first run and accepts its second.
TEST_F(ItemDialogs, TheBomWizardWritesItsProgramAndTheCallReopensAsItsKind)
{
    // The wizard is the module's own dialog: answered by its class name and its controls' ids.
    LoadWizardModule();
    auto wizard = [](const std::function<void(QDialog&)>& answer) {
        return [answer](QDialog& d) {
            EXPECT_STREQ(d.metaObject()->className(), "CLumekoDlg");
            answer(d);
        };
    };
    DialogScript script;
    script
        .Then<CNewListItemDlg>([&](CNewListItemDlg& d) {
            Type(d, "ctl227", "Pipe");
            Type(d, "ctl228", "(drawpipe 1 2)");
            Click(d, "ctl402");  // cancelled: nothing changes
            EXPECT_EQ(qobject_cast<QLineEdit*>(d.Control(228))->text(), "(drawpipe 1 2)");
            // This run is accepted. "(drawpipe 1 2)" becomes the same text BomWizardCall gives for
            // the bare name drawpipe, and the command and name edits go grey.
            Click(d, "ctl402");
            EXPECT_EQ(qobject_cast<QLineEdit*>(d.Control(228))->text(), "(drawpipe \"%NOWPATH%\")");
            EXPECT_FALSE(Enabled(d, 228));
            EXPECT_FALSE(Enabled(d, 227));
            Click(d, "okButton");
        })
        .Then<QDialog>(wizard([](QDialog& d) { d.reject(); }))
        .Then<QDialog>(wizard([](QDialog& d) {
            d.findChild<QComboBox*>(QStringLiteral("id245"))->setEditText(QStringLiteral("PIPES"));
            d.findChild<QLineEdit*>(QStringLiteral("id237"))->setText(QStringLiteral("V-100"));
            d.accept();
        }));
    CNewListItemDlg dialog;
    Prepare(dialog);
    // On OK, drawpipe.lsp is written into the Pipe folder carrying the wizard's mark, with
    // drawpipe.BOM beside it.
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.GetCommand(), "(drawpipe \"%NOWPATH%\")");
    EXPECT_EQ(dialog.GetProgramFile(), "drawpipe.lsp");
    EXPECT_TRUE(IsBomWizardLispFile(FolderPath() + "Pipe/drawpipe.lsp"));
    EXPECT_TRUE(QFileInfo::exists(FolderPath() + "Pipe/drawpipe.BOM"));

    // Reopened for Modify with that command and program, the dialog classifies the item as
    // BomWizard. OnInitDialog alone is enough; no window is shown.
    CModifyListItemDlg again;
    Prepare(again, "Pipe", {"(drawpipe \"%NOWPATH%\")\\n", "", "", "drawpipe.lsp", 0});
    again.OnInitDialog();
    EXPECT_EQ(again.GetKind(), commandtext::CommandKind::BomWizard);
}

// The file-open wizard (ctl404) puts its call into the command edit at once. The old data files
// are removed and the chosen file copied only on OK; after a reject, old.pdf and older.pdf stay
// and nothing new is copied.
TEST_F(ItemDialogs, TheFileOpenWizardReplacesDataFilesOnlyOnOk)
{
    MakeItem("Manual", {"LINE", "L.bmp", "S.bmp", "", 0}, {"old.pdf", "older.pdf"});
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.path() + "/new manual.pdf";
    WriteFile(chosen, "new");
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        DialogScript script;
        script.Then<CModifyListItemDlg>([&](CModifyListItemDlg& d) {
            fileAnswers.push_back({chosen});
            Click(d, "ctl404");
            EXPECT_EQ(qobject_cast<QLineEdit*>(d.Control(228))->text(),
                      "(TVTL_SHELLOPEN \"%NOWPATH%new manual.pdf\")");
            if (confirm)
                Click(d, "okButton");
            else
                d.reject();
        });
        CModifyListItemDlg dialog;
        Prepare(dialog, "Manual", {"LINE", "L.bmp", "S.bmp", "", 0});
        ui::execDialog(dialog);
        EXPECT_EQ(QFileInfo::exists(FolderPath() + "Manual/old.pdf"), !confirm);
        EXPECT_EQ(QFileInfo::exists(FolderPath() + "Manual/older.pdf"), !confirm);
        EXPECT_EQ(QFileInfo::exists(FolderPath() + "Manual/new manual.pdf"), confirm);
    }
    // A file name that would change the Lisp call is refused.
    const QString quoted = elsewhere.path() + "/say \"hi\".txt";
    WriteFile(quoted, "q");
    boxes.clear();
    DialogScript script;
    script.Then<CNewTabletItemDlg>([&](CNewTabletItemDlg& d) {
        Type(d, "ctl228", "LINE");
        fileAnswers.push_back({quoted});
        Click(d, "ctl404");
        EXPECT_EQ(qobject_cast<QLineEdit*>(d.Control(228))->text(), "LINE");
        d.reject();
    });
    CNewTabletItemDlg tablet;
    Prepare(tablet);
    ui::execDialog(tablet);
    EXPECT_EQ(boxes.size(), 1);
}

// ctl405 with no command shows message 27 and nothing else. With "(setup)", the developer wizard
// answered with OK adds both path arguments. ctl403 then opens the mail wizard with the fields of
// the existing TVTL_SENDMAIL call.
TEST_F(ItemDialogs, TheDeveloperAndMailWizardsBuildTheirCalls)
{
    DialogScript script;
    script.Then<CNewTreeItemDlg>([](CNewTreeItemDlg& d) {
        Click(d, "ctl405");  // no command yet: refused
        Type(d, "ctl228", "(setup)");
        Click(d, "ctl405");
        EXPECT_EQ(qobject_cast<QLineEdit*>(d.Control(228))->text(), "(setup \"%APPPATH%\" \"%NOWPATH%\")");
        Type(d, "ctl228", "(TVTL_SENDMAIL 1 \"a@b\" \"\" \"s\" \"\")");
        Click(d, "ctl403");
        d.reject();
    });
    // Accepted with its defaults, which give both the "%APPPATH%" and "%NOWPATH%" arguments.
    script.Then<CDevWizardDlg>([](CDevWizardDlg& d) { Click(d, "ok"); });
    // Every dialog hands the mail wizard its command, a new tree node's too.
    script.Then<CMailCommandWizardDlg>([](CMailCommandWizardDlg& d) {
        EXPECT_EQ(d.GetTo(), "a@b");
        EXPECT_EQ(d.GetSubject(), "s");
        d.reject();
    });
    CNewTreeItemDlg dialog;
    Prepare(dialog);
    ui::execDialog(dialog);
    EXPECT_EQ(boxes, QStringList{g_messageTable.Get(27)});
}

// The subject contains backslash pairs that a reader could take as escapes. The composed command
// runs through RunItemCommand and the Lisp reader, and the recorded TVTL_SENDMAIL call must
// receive the subject whole. ParseSendMailCommand must also read it back unchanged.
TEST_F(ItemDialogs, AMailSubjectWithBackslashesArrivesWhole)
{
    // Through the wizard, the stored command, RunItemCommand and the host's Lisp reader.
    const QString subject = "C:\\new\\e.dwg";
    DialogScript script;
    script.Then<CNewListItemDlg>([](CNewListItemDlg& d) {
        Type(d, "ctl227", "Mail");
        Click(d, "ctl403");
        Click(d, "okButton");
    });
    script.Then<CMailCommandWizardDlg>([&](CMailCommandWizardDlg& d) {
        Type(d, "to", "desk@example.com");
        Type(d, "subject", subject);
        Type(d, "body", "see\nattached");
        // With the drawing attached, the recorded call's first argument is 1.
        Click(d, "attachCurrentDwg");
        Click(d, "ok");
    });
    CNewListItemDlg dialog;
    Prepare(dialog);
    ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
    // Composed with both options, as a saved item would be. RunItemCommand gets the item folder,
    // the group folder and the item folder again.
    const QString command = commandtext::ComposeCommand(dialog.GetCommand(), true, true);
    RunItemCommand(FolderPath() + "Mail/", GroupPath(), FolderPath() + "Mail/", command);
    // The empty field between the address and the subject is cc. The body's line break arrives as
    // a real one.
    EXPECT_EQ(lispCalls, std::vector<QString>{"TVTL_SENDMAIL|1|desk@example.com||" + subject + "|see\nattached"});
    int attachment = -1;
    QString to, cc, readSubject, body;
    ASSERT_TRUE(ParseSendMailCommand(dialog.GetCommand(), attachment, to, cc, readSubject, body));
    EXPECT_EQ(readSubject, subject);
    EXPECT_EQ(body, "see\nattached");
}

// The dialog is captured folded and unfolded in English and in the Taiwan Chinese language. The
// PNGs go to VANTREL_TEST_WORK, or the temp folder when that is unset. Translations and the
// message table are restored afterwards, so later tests see English.
TEST_F(ItemDialogs, ScreenshotsOfTheNewListItemDialogFoldedAndUnfolded)
{
    const QString out = qEnvironmentVariable("VANTREL_TEST_WORK", QDir::tempPath()) + '/';
    struct Language {
        const char* tag;
        uint16_t id;
        QString caption;
    };
    const Language languages[] = {
        {"en", os::LANG_ENGLISH_US, "New Command List Dialog"},
        {"zh_TW", os::LANG_CHINESE_TAIWAN, "新增命令清單項目"},
    };
    // A copy of the English table, put back at the end.
    const CMessageTable english = g_messageTable;
    QImage shots[2][2];
    for (int l = 0; l < 2; ++l) {
        SCOPED_TRACE(languages[l].tag);
        ASSERT_TRUE(ui::installTranslations("TvTavelin", languages[l].id));
        g_messageTable = CMessageTable(languages[l].id);
        CNewListItemDlg dialog;
        Prepare(dialog);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), languages[l].caption);
        Type(dialog, "ctl227", "Drill");
        Type(dialog, "ctl228", "LINE");
        // Lets layout and painting finish before the grab.
        QCoreApplication::processEvents();
        shots[l][0] = dialog.grab().toImage();
        Click(dialog, "ctl242");
        QCoreApplication::processEvents();
        shots[l][1] = dialog.grab().toImage();
        for (int f = 0; f < 2; ++f)
            EXPECT_TRUE(shots[l][f].save(out + QString("newlistitemdlg_%1_%2.png").arg(languages[l].tag, f ? "unfolded" : "folded")));
        EXPECT_GT(shots[l][1].height(), shots[l][0].height() + 50);
        dialog.reject();
    }
    ui::installTranslations("TvTavelin", os::LANG_ENGLISH_US);
    g_messageTable = english;
    // The two unfolded shots must differ, which shows the translation reached the dialog's texts.
    EXPECT_NE(shots[0][1], shots[1][1]);
}
