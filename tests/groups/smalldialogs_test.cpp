// The small dialogs: the overwrite question, the item name, the mail and developer wizards, About.
#include "groupstest.h"

#include "../support/textroom.h"
#include "bar/controls/selectcolordlg.h"
#include "bar/dialogs/buttoncolumnsdlg.h"
#include "bar/dialogs/dailytipdlg.h"
#include "bar/dialogs/foldersettingdlg.h"
#include "bar/dialogs/managefoldersdlg.h"
#include "bar/dialogs/managegroupsdlg.h"
#include "bar/dialogs/managepagesdlg.h"
#include "bar/dialogs/newfolderdlg.h"
#include "bar/dialogs/newpagedlg.h"
#include "bar/dialogs/pagesettingdlg.h"
#include "bar/packing/packgroupsdlg.h"
#include "blockfolders/blockfilterdlg.h"
#include "blockfolders/blockinsertsettingdlg.h"
#include "blockfolders/previewratiodlg.h"
#include "bom/exportbomdwgdlg.h"
#include "bom/exportbomestimatedlg.h"
#include "bom/exportbomtextdlg.h"
#include "bom/genbomruledlg.h"
#include "bom/modifybomdlg.h"
#include "bom/subitemdlg.h"
#include "commandfolders/itemdialogs/modifytreeitemdlg.h"
#include "commandfolders/itemdialogs/newlistitemdlg.h"
#include "commandfolders/wordbank/combineinsertdlg.h"
#include "commandfolders/wordbank/importtextdlg.h"
#include "commandfolders/wordbank/wordbankmanagedlg.h"
#include "commandfolders/wordbank/wordbanksettingdlg.h"
#include "commandfolders/wordbank/wordeditdlg.h"

#include "bar/controls/linkstatic.h"
#include "bar/dialogs/aboutboxdlg.h"
#include "bar/dialogs/additemdlg.h"
#include "bar/dialogs/devwizarddlg.h"
#include "bar/dialogs/fileexistdlg.h"
#include "bar/dialogs/mailcommandwizarddlg.h"
#include "bar/dialogs/modifyitemdlg.h"
#include "bar/dialogs/systemsettingdlg.h"
#include "bar/dockbar/groupselector.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/drawing/launchers.h"
#include "bar/groupdialog/appgroupdlg.h"
#include "bar/groupdialog/newcommanddlg.h"
#include "bar/texts/messagetable.h"
#include "ui/screenroom.h"
#include "ui/translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace groupstest;

namespace {
// Adds nothing to the group fixture. It only names the test group.
class SmallDialogs : public GroupsTest {};

// The page tab strip as a group makes it, at the group's tab height, with the pages of a group.
QDialog* PageTabStrip()
{
    // The host owns the strip and the layout through Qt parenting, so deleting the host frees them
    // all.
    auto* host = new QDialog;
    auto* strip = new CPageTabCtrl(host);
    strip->setObjectName(QStringLiteral("pageTabs"));
    // A fixed 22-pixel height and a minimum tab width of 20, so the text check measures the tabs
    // at the size a group gives them.
    strip->setFixedHeight(22);
    strip->SetMinTabWidth(20);
    for (const char* page : {"Blocks", "Commands", "BOM", "General BOM"})
        strip->AddPageTab(QString::fromLatin1(page), nullptr);
    // The last tab takes its text from the message table, so it changes when the table's language
    // changes.
    strip->AddPageTab(g_messageTable.Get(89), nullptr);
    auto* layout = new QVBoxLayout(host);
    layout->addWidget(strip);
    return host;
}
}  // namespace

TEST_F(SmallDialogs, FileExistAnswersEachButtonAndEscapeAsNo)
{
    struct Case {
        const char* button;  // null: the Escape key
        int choice;
        int result;
    };
    // Every button but No ends the dialog accepted. "Not all" is accepted too, so callers must
    // read GetChoice and not only the result. Escape behaves as No.
    const Case cases[] = {
        {"yes", CFileExistDlg::kYes, QDialog::Accepted},
        {"yesToAll", CFileExistDlg::kYesToAll, QDialog::Accepted},
        {"no", CFileExistDlg::kNo, QDialog::Rejected},
        {"notAll", CFileExistDlg::kNotAll, QDialog::Accepted},
        {nullptr, CFileExistDlg::kNo, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Escape");
        DialogScript script;
        script.Then<CFileExistDlg>([&c](CFileExistDlg& d) {
            EXPECT_EQ(d.GetText(), "a.dwg file exist, Overwrite ?");
            if (c.button)
                Click(d, c.button);
            else
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        CFileExistDlg dialog;
        // Message 133 serves as a printf format with the file name filled in. The step above
        // checks the text that results.
        dialog.SetText(QString::asprintf(g_messageTable.Get(133).toUtf8().constData(), "a.dwg"));
        // execDialog runs the dialog modally while the script step acts on it.
        EXPECT_EQ(ui::execDialog(dialog), c.result);
        EXPECT_EQ(dialog.GetChoice(), c.choice);
    }
}

TEST_F(SmallDialogs, ItemNameIsTrimmedAndChecked)
{
    struct Case {
        const char* typed;
        int message;  // 0: accepted
        const char* left;  // the name field afterwards
    };
    // 28 is for a name already in the other names. The match ignores letter case (" nuts " against
    // "Nuts") and empties the field. 25 is for a blank name, 26 for a slash, and the form message
    // for a trailing dot, ".." or a tab.
    const Case cases[] = {
        {"  Bolts  ", 0, "Bolts"},
        {" nuts ", 28, ""},  // another name, in another case: emptied
        {"   ", 25, "   "},
        {"a/b", 26, "a/b"},
        {"x.", MSG_ITEM_NAME_FORM, "x."},
        {"..", MSG_ITEM_NAME_FORM, ".."},
        {"a\tb", MSG_ITEM_NAME_FORM, "a\tb"},
    };
    // Every case runs on both dialogs. CModifyItemDlg is used through its CAddItemDlg base, and
    // the same script step is expected to act on it.
    for (bool modify : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            boxes.clear();
            std::unique_ptr<CAddItemDlg> dialog(modify ? new CModifyItemDlg : new CAddItemDlg);
            dialog->SetOtherNames({"Nuts", "Screws"});
            DialogScript script;
            script.Then<CAddItemDlg>([&c](CAddItemDlg& d) {
                d.findChild<QLineEdit*>("name")->setText(QString::fromUtf8(c.typed));
                Click(d, "ok");
                // On acceptance the field holds the trimmed name, "Bolts". A refused name is left
                // as typed, or emptied for a name already in use.
                EXPECT_EQ(d.findChild<QLineEdit*>("name")->text(), QString::fromUtf8(c.left));
            });
            const int result = ui::execDialog(*dialog);
            if (c.message == 0) {
                EXPECT_EQ(result, QDialog::Accepted);
                EXPECT_TRUE(boxes.isEmpty());
                EXPECT_EQ(dialog->GetName(), "Bolts");
            } else {
                // A refused name ends the dialog rejected, with exactly the one message for its
                // fault.
                EXPECT_EQ(result, QDialog::Rejected);
                EXPECT_EQ(boxes, QStringList{g_messageTable.Get(c.message)});
            }
        }
    }
}

TEST_F(SmallDialogs, MailCommandIsBuiltAndReadBack)
{
    DialogScript script;
    script.Then<CMailCommandWizardDlg>([](CMailCommandWizardDlg& d) {
        Type(d, "to", "a@example.com");
        // Attaching the current drawing disables the choice to attach a selected entity.
        Click(d, "attachCurrentDwg");
        EXPECT_FALSE(d.findChild<QRadioButton*>("attachSelectEntity")->isEnabled());
        Click(d, "ok");
    });
    CMailCommandWizardDlg first;
    ASSERT_EQ(ui::execDialog(first), QDialog::Accepted);
    // TVTL_SENDMAIL with the attachment number, then To, Cc, Subject and Body as four quoted
    // strings, empty ones included.
    EXPECT_EQ(first.GetCommand(), R"((TVTL_SENDMAIL 1 "a@example.com" "" "" ""))");

    // Opened again on that command it shows the same values; all four fields come back.
    CMailCommandWizardDlg again;
    again.SetCommand(first.GetCommand());
    EXPECT_EQ(again.GetAttachment(), 1);
    EXPECT_EQ(again.GetTo(), "a@example.com");
    // The function name is matched in any letter case, and every field and the attachment number
    // are read back.
    again.SetCommand(R"((tvtl_sendmail 0 "t" "c" "s" "b, 2 lines"))");
    EXPECT_EQ(QStringList({again.GetTo(), again.GetCc(), again.GetSubject(), again.GetBody()}),
              QStringList({"t", "c", "s", "b, 2 lines"}));
    EXPECT_EQ(again.GetAttachment(), 0);
    // Another command leaves the fields as they were.
    again.SetCommand(R"((OTHER_MAIL 2 "x" "y" "z" "w"))");
    EXPECT_EQ(again.GetTo(), "t");
}

TEST_F(SmallDialogs, MailFieldsGoIntoTheLispCallWholeAndComeBack)
{
    // Quotes, backslashes and line breaks travel as octal escapes: the call keeps its form, no
    // "\e" or "\n" pair is left for the runner to turn into keys, and reading it back gives
    // what was typed.
    const QString texts[] = {
        QStringLiteral("a\") (command \"erase\" \"all\") (\""),
        QStringLiteral("C:\\new\\e.dwg"),
        QStringLiteral("two\nlines\tand a tab"),
        QStringLiteral("ends in a backslash\\"),
    };
    // Each text holds a quote, a backslash pair, a line break or tab, or a trailing backslash, all
    // of which must pass through the escaping.
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        DialogScript script;
        script.Then<CMailCommandWizardDlg>([&](CMailCommandWizardDlg& d) {
            Type(d, "subject", text);
            Type(d, "body", text);
            Click(d, "ok");
        });
        CMailCommandWizardDlg dialog;
        ASSERT_EQ(ui::execDialog(dialog), QDialog::Accepted);
        const QString command = dialog.GetCommand();
        // Eight quotes are exactly the delimiters of the four strings, so no quote inside a field
        // is left raw.
        EXPECT_EQ(command.count(u'"'), 8) << command.toStdString();
        // No backslash pair of these kinds is left in the call: the octal escapes replace them
        // all.
        EXPECT_FALSE(command.contains(QStringLiteral("\\e")) || command.contains(QStringLiteral("\\n"))
                     || command.contains(QStringLiteral("\\\\")))
            << command.toStdString();
        CMailCommandWizardDlg again;
        again.SetCommand(command);
        EXPECT_EQ(again.GetSubject(), text);
        EXPECT_EQ(again.GetBody(), text);
    }
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SmallDialogs, MailFieldThatNoLispStringCarriesIsRefused)
{
    DialogScript script;
    script.Then<CMailCommandWizardDlg>([&](CMailCommandWizardDlg& d) {
        // A NUL character in a field, which the quoted Lisp string cannot carry.
        Type(d, "to", QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        Click(d, "ok");
        EXPECT_TRUE(d.isVisible());  // stays open
    });
    CMailCommandWizardDlg dialog;
    // A command set beforehand, which the refused edit must not change.
    dialog.SetCommand(QStringLiteral("(TVTL_SENDMAIL 0 \"keep\" \"\" \"\" \"\")"));
    EXPECT_EQ(ui::execDialog(dialog), QDialog::Rejected);
    EXPECT_EQ(boxes, QStringList{g_messageTable.Get(MSG_MAIL_FIELD_FORM)});
    // The refused field leaves the command exactly as it was set.
    EXPECT_EQ(dialog.GetCommand(), "(TVTL_SENDMAIL 0 \"keep\" \"\" \"\" \"\")");
}

TEST_F(SmallDialogs, DevWizardPassesBothFoldersUnlessCleared)
{
    DialogScript script;
    // Two steps, used in order by the two exec calls. Both pass boxes start ticked, and the second
    // step clears one of them.
    script.Then<CDevWizardDlg>([](CDevWizardDlg& d) { Click(d, "ok"); })
        .Then<CDevWizardDlg>([](CDevWizardDlg& d) {
            Click(d, "passGroupPath");
            Click(d, "ok");
        });
    CDevWizardDlg both;
    ASSERT_EQ(ui::execDialog(both), QDialog::Accepted);
    EXPECT_TRUE(both.GetPassCommandPath());
    EXPECT_TRUE(both.GetPassGroupPath());
    CDevWizardDlg one;
    ASSERT_EQ(ui::execDialog(one), QDialog::Accepted);
    EXPECT_TRUE(one.GetPassCommandPath());
    EXPECT_FALSE(one.GetPassGroupPath());
}

TEST_F(SmallDialogs, MainMenuAboutOpensTheAboutBox)
{
    SetText(kBase, "WEBHOST", "www.example.org");
    DialogScript script;
    script.Then<CAboutBoxDlg>([](CAboutBoxDlg& d) {
        EXPECT_NE(d.findChild<QLabel*>("version")->text().indexOf("2:2005.07.30.0"), -1);
        EXPECT_EQ(d.Link(0)->GetURL(), "http://www.example.org");
        EXPECT_EQ(d.Link(3)->GetURL(), "mailto:service@example.org");
        Click(d, "ok");
    });
    CMainDockBar* bar = MakeBar();
    // The About box is opened from the main bar's menu. Opened() confirms that exactly one dialog
    // was shown.
    bar->OnMenuCommand(CMainDockBar::ID_ABOUT);
    EXPECT_EQ(script.Opened(), 1);
}

TEST_F(SmallDialogs, MainMenuSystemSettingSetsTheUserModeAndStoresTheSwitchesOnOkOnly)
{
    SetNumber(kBase, "DYNALOAD", 1);
    SetNumber(kBase, "DYNAGENBOM", 0);
    CMainDockBar* bar = MakeBar();
    DialogScript script;
    script
        .Then<CSystemSettingDlg>([](CSystemSettingDlg& d) {
            // Cancel stores nothing: the user mode stays 0 and both switches keep their stored
            // values.
            d.findChild<QComboBox*>("modeCombo")->setCurrentIndex(1);
            Click(d, "dynaGenBomCheck");
            Click(d, "cancelButton");
        })
        .Then<CSystemSettingDlg>([](CSystemSettingDlg& d) {
            // The second opening shows the stored switches, unchanged by the cancelled run.
            EXPECT_TRUE(d.DynaLoadCheck()->isChecked());
            EXPECT_FALSE(d.DynaGenBomCheck()->isChecked());
            d.findChild<QComboBox*>("modeCombo")->setCurrentIndex(1);
            Click(d, "dynaLoadCheck");
            Click(d, "dynaGenBomCheck");
            Click(d, "okButton");
        });
    bar->OnMenuCommand(CMainDockBar::ID_SYSTEM_SETTING);
    EXPECT_EQ(GetUserMode(), 0);
    bar->OnMenuCommand(CMainDockBar::ID_SYSTEM_SETTING);
    // OK stores the chosen mode and the two switches, each flipped from its stored value.
    EXPECT_EQ(GetUserMode(), 1);
    EXPECT_EQ(Number(kBase, "DYNALOAD"), 0u);
    EXPECT_EQ(Number(kBase, "DYNAGENBOM"), 1u);
}

TEST_F(SmallDialogs, DialogsAndTheGroupMenuSpeakTheSystemLanguage)
{
    struct Case {
        uint16_t language;
        const char* caption;
        const char* newApplication;
        const char* fullCommand;
    };
    const Case cases[] = {
        {0x0404, "新增應用群組", "新增應用群組", "完整命令:"},
        {0x0804, "新增应用群组", "新增应用群组", "完整命令:"},
        {0x0409, "New Application Group Dialog", "New Application", "Full Command:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The widgets below are built after the install, so they pick up the texts of that
        // language.
        ASSERT_TRUE(ui::installTranslations("TvTavelin", c.language));
        CAppGroupDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        CGroupSelector selector;
        EXPECT_EQ(selector.BuildGroupMenu()->actions().first()->text(), QString::fromUtf8(c.newApplication));
        CNewCommandDlg command;
        bool found = false;
        for (QLabel* label : command.findChildren<QLabel*>())
            found = found || label->text() == QString::fromUtf8(c.fullCommand);
        EXPECT_TRUE(found);
    }
    // Puts the English translations back, so later tests see English texts.
    ui::installTranslations("TvTavelin", 0x0409);
}

// Every dialog of the bar, in each language, shows its texts whole: no label, button, check box,
// group box title, list header or tab is narrower than its text, no tab's letters smaller than the
// desktop's. Kept on its screen as every modal dialog is, it lies within the screen with its
// frame and scrolls only where the screen has no more room (the screen's size and scale are those
// of the run).
TEST_F(SmallDialogs, EveryDialogShowsItsTextsWhole)
{
    using Make = std::function<QDialog*()>;
    // Each factory makes a fresh dialog with no parent. The loop owns it through a unique_ptr and
    // frees it after each check.
    const std::pair<const char*, Make> dialogs[] = {
        {"About", [] { return new CAboutBoxDlg; }},
        {"Add Item", [] { return new CAddItemDlg; }},
        {"Modify Item", [] { return new CModifyItemDlg; }},
        {"Button Columns", [] { return new CButtonColumnsDlg; }},
        {"Daily Tip", [] { return new CDailyTipDlg; }},
        {"Developer Wizard", [] { return new CDevWizardDlg; }},
        {"File Exists", [] { return new CFileExistDlg; }},
        {"Mail Wizard", [] { return new CMailCommandWizardDlg; }},
        {"Manage Application Group", [] { return new CManageGroupsDlg(nullptr); }},
        {"Manage Page", [] { return new CManagePagesDlg(nullptr, nullptr); }},
        {"Manage Function Folder", [] { return new CManageFoldersDlg(nullptr); }},
        {"New Folder", [] { return new CNewFolderDlg; }},
        {"New Page", [] { return new CNewPageDlg; }},
        {"Folder Setting", [] { return new CFolderSettingDlg; }},
        {"Page Setting", [] { return new CPageSettingDlg; }},
        {"System Setting", [] { return new CSystemSettingDlg; }},
        {"Application Group", [] { return new CAppGroupDlg; }},
        {"New Command", [] { return new CNewCommandDlg; }},
        {"Pack", [] { return new CPackGroupsDlg(nullptr); }},
        {"Select Colour", [] { return new CSelectColorDlg; }},
        {"Block Filter", [] { return new CBlockFilterDlg; }},
        {"Block Insert Setting", [] { return new CBlockInsertSettingDlg; }},
        {"Preview Ratio", [] { return new CPreviewRatioDlg; }},
        {"Export BOM To Drawing", [] { return new CExportBomDwgDlg; }},
        {"Export BOM Estimate", [] { return new CExportBomEstimateDlg; }},
        {"Export BOM Text", [] { return new CExportBomTextDlg; }},
        {"General BOM Rule", [] { return new CGenBomRuleDlg; }},
        {"Modify BOM", [] { return new CModifyBomDlg; }},
        {"Sub Item", [] { return new CSubItemDlg; }},
        {"New Command List Item", [] { return new CNewListItemDlg; }},
        {"Modify Command Tree Item", [] { return new CModifyTreeItemDlg; }},
        {"Combine Insert", [] { return new CCombineInsertDlg; }},
        {"Import Text", [] { return new CImportTextDlg; }},
        {"Word Bank Setting", [] { return new CWordBankSettingDlg; }},
        {"Word Bank Manage", [] { return new CWordBankManageDlg; }},
        {"Page tabs", [] { return PageTabStrip(); }},
        {"Word Edit", [] { return new CWordEditDlg; }},
    };
    // The global message table is replaced for each language, so the English one is copied here
    // and put back at the end.
    const CMessageTable english = g_messageTable;
    for (const uint16_t language : {uint16_t(0x0409), uint16_t(0x0404), uint16_t(0x0804)}) {
        ui::installTranslations("TvTavelin", language);
        // Texts taken from the message table, such as the page strip's last tab, follow the
        // language too.
        g_messageTable = CMessageTable(language);
        for (const auto& [name, make] : dialogs) {
            SCOPED_TRACE(QStringLiteral("%1 in %2").arg(QString::fromLatin1(name)).arg(language, 4, 16).toStdString());
            std::unique_ptr<QDialog> dialog(make());
            // The dialog is kept on its screen before it is shown, the same way modal dialogs are,
            // so the room check sees the same placement.
            ui::keepDialogOnScreen(*dialog);
            dialog->show();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();  // the room's wrap and placement come queued
            // Cut texts and room trouble are gathered into one list, and an empty list means the
            // dialog passes.
            const QStringList cut = textroom::CutTexts(*dialog) + textroom::RoomTrouble(*dialog);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
            // The screen as a person sees it, where VANTREL_DIALOG_SHOTS names a folder for it.
            const QString shots = qEnvironmentVariable("VANTREL_DIALOG_SHOTS");
            // A picture is taken only when the variable names a folder and the window has actually
            // been exposed.
            if (!shots.isEmpty() && QTest::qWaitForWindowExposed(dialog.get())) {
                QTest::qWait(200);  // painted
                // %3 is left open for the language, filled in below as four hexadecimal digits
                // padded with zeros, so 0x804 gives "0804".
                const QString file = QStringLiteral("%1/%2-%3.png").arg(shots, QString::fromLatin1(name));
                dialog->screen()->grabWindow(0).save(file.arg(language, 4, 16, QLatin1Char('0')));
            }
        }
    }
    // Puts back the English table and translations for the tests that follow.
    g_messageTable = english;
    ui::installTranslations("TvTavelin", 0x0409);
}
