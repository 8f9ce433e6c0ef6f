// The New Folder dialog with its seven settings pages, the folder's setting dialog and the
// button columns dialog: what they check, what they answer and what they make on disk.
#include "nodetest.h"

#include "bar/controls/arrowbar.h"
#include "bar/dialogs/buttoncolumnsdlg.h"
#include "bar/dialogs/foldersettingdlg.h"
#include "bar/dialogs/newfolderdlg.h"
#include "bar/dialogs/newpagedlg.h"
#include "bar/settingpages/blocklistfolderpage.h"
#include "bar/settingpages/blocktreefolderpage.h"
#include "bar/settingpages/commandlistfolderpage.h"
#include "bar/settingpages/commandtreefolderpage.h"
#include "bar/settingpages/doctreefolderpage.h"
#include "bar/settingpages/softtabletfolderpage.h"
#include "bar/texts/messagetable.h"
#include "ui/filedialogs.h"
#include "ui/translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace nodetest;

namespace {

// Fixture built on NodeTest. base is the page folder G/Container/P/ under the test container, and
// new folders are expected there. g_userMode is reset before and after each test so every dialog
// starts from mode 0.
class NewFolderDlg : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        // base ends in '/', so a name appended to it gives that folder's path, as base + "N/" in
        // the tests.
        base = Container() + "G/Container/P/";
        QDir().mkpath(base);
        g_userMode = 0;
    }
    void TearDown() override
    {
        g_userMode = 0;
        NodeTest::TearDown();
    }
    // A dialog as the New Folder command opens it, with the page's folders FOLDER and TOOLS.
    std::unique_ptr<CNewFolderDlg> Open(int row = 0)
    {
        auto dialog = std::make_unique<CNewFolderDlg>();
        // FOLDER and TOOLS are the sibling names a new name is checked against, without regard to
        // case.
        dialog->SetOtherNames({"FOLDER", "TOOLS"});
        dialog->SetBaseFolder(base);
        // The dialog is shown so the tests can check which page isVisible() and whether Confirm
        // closed it.
        dialog->show();
        // row is the combo row, not the type: row 0 holds type 3 (Block List) and row 6 holds type
        // 9 (Word Bank).
        dialog->TypeCombo()->setCurrentIndex(row);
        return dialog;
    }
    // Clicks OK; true when the dialog closed with OK.
    static bool Confirm(QDialog& dialog)
    {
        dialog.findChild<QPushButton*>("okButton")->click();
        // Accepted with the dialog hidden means OK passed every check; a refused value leaves the
        // dialog visible and its message in boxes.
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }
    QString base;
};

// Sets the whole text at once without key events; the dialogs read the boxes only when OK or an
// arrow is clicked.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
}

}  // namespace

TEST_F(NewFolderDlg, EachKindShowsItsOwnPageTextAndPicture)
{
    auto dialog = Open();
    // Rows 0 to 6 hold types 3 to 9 in order, and description is the message-table entry the
    // dialog shows for that kind.
    const struct {
        int type;
        const char* text;
        int description;
    } rows[] = {
        {3, "Block List", 105},    {4, "Command List", 107}, {5, "Command Tree", 109}, {6, "Software Tablet", 113},
        {7, "BLOCK Tree", 116},    {8, "Document Tree", 118},    {9, "Word Bank", 120},
    };
    ASSERT_EQ(dialog->TypeCombo()->count(), 7);
    for (int row = 0; row < 7; ++row) {
        dialog->TypeCombo()->setCurrentIndex(row);
        EXPECT_EQ(dialog->TypeCombo()->itemData(row).toInt(), rows[row].type);
        EXPECT_EQ(dialog->TypeCombo()->itemText(row), rows[row].text);
        EXPECT_EQ(dialog->Description()->text(), g_messageTable.Get(rows[row].description));
        EXPECT_FALSE(dialog->PreviewPicture()->pixmap().isNull()) << row;
        EXPECT_EQ(dialog->CurrentRow(), row);
        // Only the current row's page is visible; the other six are hidden.
        for (int other = 0; other < 7; ++other)
            EXPECT_EQ(dialog->Page(other)->isVisible(), other == row) << row << " " << other;
    }
    // Pages keep what was typed on them when the kind changes.
    dialog->TypeCombo()->setCurrentIndex(1);
    // Field 0 is the Command List page's first number box; switching kinds away and back must not
    // reset it.
    Type(dialog->CommandListPage()->NumberEdit(0), "77");
    dialog->TypeCombo()->setCurrentIndex(0);
    dialog->TypeCombo()->setCurrentIndex(1);
    EXPECT_EQ(dialog->CommandListPage()->NumberEdit(0)->text(), "77");
    // Built with Default on and Lock off.
    EXPECT_TRUE(dialog->DefaultCheck()->isChecked());
    EXPECT_FALSE(dialog->LockCheck()->isChecked());
}

TEST_F(NewFolderDlg, NamesThatAreTakenEmptyOrNoFolderNameAreRefused)
{
    // emptied tells whether the name box is cleared after the refusal: names taken by a sibling
    // are cleared, while other refusals keep what was typed.
    const struct {
        const char* name;
        int message;
        bool emptied;
    } cases[] = {
        {"tools", 28, true},  // a sibling, case ignored
        {"Folder", 28, true},
        {"", 110, false},
        {"a/b", 26, false},
        {"a:b", 26, false},
        {".", MSG_ITEM_NAME_FORM, false},
        {"..", MSG_ITEM_NAME_FORM, false},
        {"name.", MSG_ITEM_NAME_FORM, false},
        {"name ", MSG_ITEM_NAME_FORM, false},
        {"a\tb", MSG_ITEM_NAME_FORM, false},
    };
    for (const auto& c : cases) {
        // Row 6 is the Word Bank kind, which makes a folder under base on OK, so the check after
        // the loop shows that no refused name made one.
        auto dialog = Open(6);
        // boxes is cleared per case so it holds only this Confirm's messages, which must be
        // exactly one.
        boxes.clear();
        Type(dialog->NameEdit(), QString::fromUtf8(c.name));
        EXPECT_FALSE(Confirm(*dialog)) << c.name;
        EXPECT_EQ(boxes, QStringList{g_messageTable.Get(c.message)}) << c.name;
        EXPECT_EQ(dialog->NameEdit()->text().isEmpty(), c.emptied || !*c.name) << c.name;
    }
    // No refused name left any folder in base.
    EXPECT_EQ(QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());

    auto dialog = Open(6);
    Type(dialog->NameEdit(), "Words 2");
    EXPECT_TRUE(Confirm(*dialog));
    EXPECT_EQ(dialog->GetName(), "Words 2");
}

TEST_F(NewFolderDlg, ResultsOfEachKindAndTheFolderMadeForThem)
{
    // shared is an existing folder outside base, so a case that uses it makes nothing under base.
    const QString shared = GetModuleFolder() + "shared";
    QDir().mkpath(shared);
    // sizes holds the four Get*Size results. folder is the expected GetFolder(): "N/" means base +
    // "N/" made on disk, and empty means no folder. sharedFlag and cut are the expected
    // shared-folder flag and GetCutImage().
    struct Case {
        const char* label;
        int row;
        std::function<void(CNewFolderDlg&)> fill;
        int type;
        std::array<int32_t, 4> sizes;
        QString folder;  // empty: none
        int32_t sharedFlag;
        int32_t cut;
    };
    // Block list, block tree and word bank make N under base. With the shared box on and no folder
    // typed, block list still makes N but sets the flag; with a folder typed, it uses that folder
    // instead.
    const Case cases[] = {
        {"block list", 0, {}, 3, {50, 50, 30, 30}, "N/", 0, 1},
        {"block list, shared box on and no folder", 0,
         [](CNewFolderDlg& d) { d.BlockListPage()->SharedFolderCheck()->click(); }, 3, {50, 50, 30, 30}, "N/", 1, 1},
        {"block list in a shared folder", 0,
         [&](CNewFolderDlg& d) {
             d.BlockListPage()->SharedFolderCheck()->click();
             Type(d.BlockListPage()->SharedFolderEdit(), shared);
             // Field 2 is the third size, so 140 replaces the default 30.
             Type(d.BlockListPage()->NumberEdit(2), "140");
         },
         3, {50, 50, 140, 30}, shared + "/", 1, 1},
        {"command list", 1, {}, 4, {32, 32, 16, 15}, {}, 0, 0},
        {"command tree", 2, [](CNewFolderDlg& d) { Type(d.CommandTreePage()->NumberEdit(1), "50"); }, 5,
         {16, 50, 0, 0}, {}, 0, 0},
        {"software tablet", 3, {}, 6, {32, 32, 16, 16}, {}, 0, 0},
        {"block tree", 4, {}, 7, {50, 50, 30, 30}, "N/", 0, 1},
        {"document tree in a shared folder", 5,
         [&](CNewFolderDlg& d) {
             d.DocTreePage()->SharedFolderCheck()->click();
             Type(d.DocTreePage()->SharedFolderEdit(), shared);
         },
         8, {0, 0, 0, 0}, shared + "/", 1, 0},
        // A shared folder typed with its '/' is kept with one, not two.
        {"document tree in a shared folder typed with its '/'", 5,
         [&](CNewFolderDlg& d) {
             d.DocTreePage()->SharedFolderCheck()->click();
             Type(d.DocTreePage()->SharedFolderEdit(), shared + "/");
         },
         8, {0, 0, 0, 0}, shared + "/", 1, 0},
        {"block tree in a shared folder typed with its '/'", 4,
         [&](CNewFolderDlg& d) {
             d.BlockTreePage()->SharedFolderCheck()->click();
             Type(d.BlockTreePage()->SharedFolderEdit(), shared + "/");
         },
         7, {50, 50, 30, 30}, shared + "/", 1, 1},
        {"word bank", 6, {}, 9, {0, 0, 0, 0}, "N/", 0, 0},
    };
    for (const Case& c : cases) {
        // base is emptied before each case so the exists check sees only this case's folder.
        QDir(base).removeRecursively();
        QDir().mkpath(base);
        auto dialog = Open(c.row);
        Type(dialog->NameEdit(), "N");
        if (c.fill)
            c.fill(*dialog);
        ASSERT_TRUE(Confirm(*dialog)) << c.label << boxes.join('|').toStdString();
        EXPECT_EQ(dialog->GetType(), c.type) << c.label;
        EXPECT_EQ(dialog->GetName(), "N");
        EXPECT_EQ((std::array<int32_t, 4>{dialog->GetFirstSize(), dialog->GetSecondSize(), dialog->GetThirdSize(),
                                          dialog->GetFourthSize()}),
                  c.sizes)
            << c.label;
        // Cases expecting "N/" compare against its full path under base; the others compare
        // against their shared folder or an empty text.
        const QString folder = c.folder == "N/" ? base + "N/" : c.folder;
        EXPECT_EQ(dialog->GetFolder(), folder) << c.label;
        // N exists on disk exactly when the case expects its folder under base.
        EXPECT_EQ(QFileInfo::exists(base + "N"), c.folder == "N/") << c.label;
        EXPECT_EQ(dialog->GetSharedFolderFlag(), c.sharedFlag) << c.label;
        EXPECT_EQ(dialog->GetCutImage(), c.cut) << c.label;
        // Default on and Lock off come from the dialog as built, since no case touches them.
        EXPECT_EQ(dialog->GetDefault(), 1);
        EXPECT_EQ(dialog->GetLock(), 0);
    }

    // The tablet's own values.
    auto dialog = Open(3);
    Type(dialog->NameEdit(), "Pad");
    Type(dialog->SoftTabletPage()->NumberEdit(CSoftTabletFolderPage::kColumns), "80");  // typed: up to 80
    Type(dialog->SoftTabletPage()->NumberEdit(CSoftTabletFolderPage::kGapX), "100");
    // Clicking toggles both boxes from their built state, so Lock becomes 1 and Default 0.
    dialog->LockCheck()->click();
    dialog->DefaultCheck()->click();
    ASSERT_TRUE(Confirm(*dialog));
    EXPECT_EQ(dialog->GetColumns(), 80);
    EXPECT_EQ(dialog->GetGapX(), 100);
    // The untouched fields give the tablet's defaults: gap Y 0, image position 2 and text position
    // 19.
    EXPECT_EQ(dialog->GetGapY(), 0);
    EXPECT_EQ(dialog->GetImagePos(), 2);
    EXPECT_EQ(dialog->GetTextPos(), 19);
    EXPECT_EQ(dialog->GetLock(), 1);
    EXPECT_EQ(dialog->GetDefault(), 0);
}

TEST_F(NewFolderDlg, TypedNumbersOutsideTheirRangeKeepTheDialogOpen)
{
    // field indexes the page's number boxes, with the tablet's named by CSoftTabletFolderPage
    // constants; message is the exact text of the single message shown.
    const struct {
        int row;
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        {4, 0, "0", "Please enter an integer between 1 and 140."},  // Block Tree: the arrows' range
        {4, 3, "141", "Please enter an integer between 1 and 140."},
        {0, 1, "141", "Please enter an integer between 1 and 140."},
        {1, 2, "51", "Please enter an integer between 1 and 50."},
        {3, CSoftTabletFolderPage::kGapX, "-100", "Please enter an integer between 0 and 100."},
        {3, CSoftTabletFolderPage::kTextPos, "33", "Please enter an integer between 0 and 32."},
        {3, CSoftTabletFolderPage::kColumns, "81", "Please enter an integer between 1 and 80."},
        {2, 0, "wide", "Please enter an integer."},
    };
    for (const auto& c : cases) {
        auto dialog = Open(c.row);
        Type(dialog->NameEdit(), "N");
        // Page(row) picks the page of the current kind, so field numbers count within that page.
        Type(dialog->Page(c.row)->NumberEdit(c.field), c.text);
        boxes.clear();
        EXPECT_FALSE(Confirm(*dialog)) << c.row << " " << c.text;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(boxes, QStringList{c.message}) << c.row << " " << c.text;
        EXPECT_FALSE(QFileInfo::exists(base + "N")) << "nothing is made for a refused page";
    }
    // The position's range follows the button height typed before it.
    auto dialog = Open(3);
    Type(dialog->NameEdit(), "N");
    // With a button height of 60, a text position of 55 is accepted, while the default height of
    // 32 allows only 0 to 32, as in the case above.
    Type(dialog->SoftTabletPage()->NumberEdit(CSoftTabletFolderPage::kButtonHeight), "60");
    Type(dialog->SoftTabletPage()->NumberEdit(CSoftTabletFolderPage::kTextPos), "55");
    EXPECT_TRUE(Confirm(*dialog)) << boxes.join('|').toStdString();
    EXPECT_EQ(dialog->GetTextPos(), 55);
}

TEST_F(NewFolderDlg, ArrowsStepWithinTheirRangeAndTheTabletIconStaysInItsButton)
{
    auto dialog = Open(3);
    CSoftTabletFolderPage* tablet = dialog->SoftTabletPage();
    // up and down click a field's arrow the given number of times.
    auto up = [&](int field, int times = 1) {
        for (int i = 0; i < times; ++i)
            tablet->NumberArrows(field)->UpButton()->click();
    };
    auto down = [&](int field, int times = 1) {
        for (int i = 0; i < times; ++i)
            tablet->NumberArrows(field)->DownButton()->click();
    };
    auto shown = [&](int field) { return tablet->NumberEdit(field)->text().toInt(); };

    up(CSoftTabletFolderPage::kColumns, 10);
    EXPECT_EQ(shown(CSoftTabletFolderPage::kColumns), 9);  // the arrows stop at 9
    // The icon width starts at 16, so forty steps would pass 32; the arrows stop it at the button
    // width.
    up(CSoftTabletFolderPage::kIconWidth, 40);
    EXPECT_EQ(shown(CSoftTabletFolderPage::kIconWidth), 32);  // the button width
    // Four steps down from 32 give 28, and the icon width, which stood at 32, is lowered to stay
    // within the button.
    down(CSoftTabletFolderPage::kButtonWidth, 4);
    EXPECT_EQ(shown(CSoftTabletFolderPage::kButtonWidth), 28);
    EXPECT_EQ(shown(CSoftTabletFolderPage::kIconWidth), 28);  // lowered with it
    // Twenty steps down from 32 stop at 21, and the icon height of 16 already fits, so it is
    // unchanged.
    down(CSoftTabletFolderPage::kButtonHeight, 20);
    EXPECT_EQ(shown(CSoftTabletFolderPage::kButtonHeight), 21);
    EXPECT_EQ(shown(CSoftTabletFolderPage::kIconHeight), 16);
    // From its default of 2, thirty steps stop at 21.
    up(CSoftTabletFolderPage::kImagePos, 30);
    EXPECT_EQ(shown(CSoftTabletFolderPage::kImagePos), 21);  // within the button
    // Gap Y starts at 0, so stepping down leaves it there.
    down(CSoftTabletFolderPage::kGapY, 3);
    EXPECT_EQ(shown(CSoftTabletFolderPage::kGapY), 0);

    // The arrows step from where they stand, not from a number typed since (which they
    // replace); a refused number stops them with its message.
    Type(tablet->NumberEdit(CSoftTabletFolderPage::kGapX), "50");
    // Gap X stood at 0, so one step gives 1 and replaces the typed 50.
    up(CSoftTabletFolderPage::kGapX);
    EXPECT_EQ(shown(CSoftTabletFolderPage::kGapX), 1);
    // An unreadable number in another field is refused when any arrow is clicked, so gap X keeps
    // 1.
    Type(tablet->NumberEdit(CSoftTabletFolderPage::kGapY), "x");
    boxes.clear();
    up(CSoftTabletFolderPage::kGapX);
    EXPECT_EQ(boxes, QStringList{"Please enter an integer."});
    EXPECT_EQ(shown(CSoftTabletFolderPage::kGapX), 1);

    // The icon pages' arrows, from the defaults 50, 50, 30, 30 where they stand.
    dialog->TypeCombo()->setCurrentIndex(0);
    CBlockListFolderPage* blocks = dialog->BlockListPage();
    Type(blocks->NumberEdit(0), "140");
    // The typed 140 is replaced: the arrow steps from 50 to 51.
    blocks->NumberArrows(0)->UpButton()->click();
    EXPECT_EQ(blocks->NumberEdit(0)->text(), "51");
    Type(blocks->NumberEdit(3), "1");
    // Down from 30 gives 29, replacing the typed 1.
    blocks->NumberArrows(3)->DownButton()->click();
    EXPECT_EQ(blocks->NumberEdit(3)->text(), "29");
    blocks->NumberArrows(2)->UpButton()->click();
    EXPECT_EQ(blocks->NumberEdit(2)->text(), "31");
    // The small preview takes fields 2 and 3 (31 by 29) and the large one fields 0 and 1 (51 by
    // 50).
    EXPECT_EQ(blocks->SmallPreview()->pixmap().size(), QSize(31, 29));
    EXPECT_EQ(blocks->LargePreview()->pixmap().size(), QSize(51, 50));
}

TEST_F(NewFolderDlg, PreviewsDrawTheSizesAndTheButtonLayout)
{
    // A 5 by 5 preview shows the frame and both diagonals in black on white; the 50 by 30 size
    // check shows the width is the first argument.
    const QImage icon = CFolderKindPage::IconSizePreview(5, 5).toImage();
    const char* rows[] = {"XXXXX", "XX.XX", "X.X.X", "XX.XX", "XXXXX"};  // frame and both diagonals
    EXPECT_EQ(CFolderKindPage::IconSizePreview(50, 30).size(), QSize(50, 30));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(icon.pixel(x, y), rows[y][x] == 'X' ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;

    // Button 32 x 32, icon 16 x 16 from the image position 2, text line at 19.
    const QImage button = CSoftTabletFolderPage::ButtonPreviewPicture(32, 32, 16, 16, 2, 19).toImage();
    EXPECT_EQ(button.size(), QSize(32, 32));
    EXPECT_EQ(button.pixel(8, 2), qRgb(0, 255, 255));    // the icon's corner: left (32 - 16) / 2
    EXPECT_EQ(button.pixel(23, 17), qRgb(0, 255, 255));  // and its opposite corner
    // A point inside the icon but off its diagonals stays white.
    EXPECT_EQ(button.pixel(12, 9), qRgb(255, 255, 255));
    EXPECT_EQ(button.pixel(15, 10), qRgb(0, 255, 255));  // on a diagonal
    // The text line at y 19 runs the full button width.
    EXPECT_EQ(button.pixel(0, 19), qRgb(255, 0, 255));
    EXPECT_EQ(button.pixel(31, 19), qRgb(255, 0, 255));
    // The frame corner is black, unlike the frame's top where the icon meets it.
    EXPECT_EQ(button.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(button.pixel(10, 0), qRgb(255, 255, 255));  // the frame opened where the icon's top lies
}

TEST_F(NewFolderDlg, SharedFolderBoxEnablesItsFolderAndTheBrowserFillsIt)
{
    auto dialog = Open(0);
    CBlockListFolderPage* blocks = dialog->BlockListPage();
    EXPECT_FALSE(blocks->SharedFolderEdit()->isEnabled());
    EXPECT_FALSE(blocks->BrowseButton()->isEnabled());
    EXPECT_TRUE(blocks->CutRadio()->isChecked());
    EXPECT_FALSE(blocks->ScaleRadio()->isEnabled());
    blocks->SharedFolderCheck()->click();
    EXPECT_TRUE(blocks->SharedFolderEdit()->isEnabled());
    EXPECT_TRUE(blocks->BrowseButton()->isEnabled());

    // The answerer replaces the folder browser for the click, and the previous one is restored
    // right after so later tests are not affected.
    ui::FileDialogAnswerer old = ui::setFileDialogAnswerer([](const ui::FileDialogRequest& r) {
        EXPECT_EQ(r.kind, ui::FileDialogKind::Folder);
        return QStringList{"/data/blocks/"};
    });
    blocks->BrowseButton()->click();
    ui::setFileDialogAnswerer(old);
    // The trailing '/' of the chosen folder is dropped in the box.
    EXPECT_EQ(blocks->SharedFolderEdit()->text(), "/data/blocks");

    // The Document Tree page leaves its folder open until its box is clicked.
    dialog->TypeCombo()->setCurrentIndex(5);
    EXPECT_TRUE(dialog->DocTreePage()->SharedFolderEdit()->isEnabled());
    // Two clicks return the box to off, which disables the folder box that was enabled before any
    // click.
    dialog->DocTreePage()->SharedFolderCheck()->click();
    dialog->DocTreePage()->SharedFolderCheck()->click();
    EXPECT_FALSE(dialog->DocTreePage()->SharedFolderEdit()->isEnabled());

    // The shared-folder flag given by the caller starts the boxes.
    CNewFolderDlg started;
    // The flag also reaches pages that are not shown, such as the Block Tree page.
    started.SetSharedFolderFlag(1);
    EXPECT_TRUE(started.BlockTreePage()->SharedFolderCheck()->isChecked());
    EXPECT_TRUE(started.BlockTreePage()->SharedFolderEdit()->isEnabled());
}

TEST_F(NewFolderDlg, SettingDialogGuardsLockAndName)
{
    // g_userMode is set before each dialog is built, and the fixture resets it afterwards; hide is
    // set to 1 so the test can show it is carried through to GetHide().
    auto open = [](int mode, int lock) {
        g_userMode = mode;
        auto dialog = std::make_unique<CFolderSettingDlg>();
        dialog->SetName("Tools");
        dialog->SetLock(lock);
        dialog->SetHide(1);
        dialog->SetOtherNames({"FOLDER", "WORDS"});
        dialog->show();
        return dialog;
    };
    auto user = open(0, 1);
    // A locked folder in mode 0 allows changing neither the lock nor the name.
    EXPECT_FALSE(user->LockCheck()->isEnabled());
    EXPECT_FALSE(user->NameEdit()->isEnabled());
    auto developer = open(1, 1);
    EXPECT_TRUE(developer->LockCheck()->isEnabled());
    // In mode 1 the lock can be cleared, and with it off the name can be edited.
    developer->LockCheck()->click();
    EXPECT_TRUE(developer->NameEdit()->isEnabled());

    const struct {
        const char* name;
        int message;
    } refused[] = {{"folder", 28}, {"", 110}, {"a|b", 26}, {"x.", MSG_ITEM_NAME_FORM}};
    for (const auto& c : refused) {
        auto dialog = open(1, 0);
        boxes.clear();
        Type(dialog->NameEdit(), c.name);
        EXPECT_FALSE(Confirm(*dialog)) << c.name;
        EXPECT_EQ(boxes, QStringList{g_messageTable.Get(c.message)}) << c.name;
    }
    auto renamed = open(1, 0);
    Type(renamed->NameEdit(), "TOOLS");  // its own name in another case
    renamed->DefaultCheck()->click();
    ASSERT_TRUE(Confirm(*renamed));
    EXPECT_EQ(renamed->GetName(), "TOOLS");
    EXPECT_EQ(renamed->GetDefault(), 1);
    EXPECT_EQ(renamed->GetHide(), 1);  // carried
    EXPECT_EQ(renamed->GetLock(), 0);
}

TEST_F(NewFolderDlg, ButtonColumnsFromOneToTwenty)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0", false}, {"21", false}, {"x", false}, {"", false}, {"1", true}, {"20", true}, {" 7 ", true}};
    for (const auto& c : cases) {
        CButtonColumnsDlg dialog;
        dialog.SetColumns(3);
        EXPECT_EQ(dialog.ColumnsEdit()->text(), "3");
        dialog.show();
        boxes.clear();
        Type(dialog.ColumnsEdit(), c.text);
        EXPECT_EQ(Confirm(dialog), c.accepted) << c.text;
        // Each refusal shows exactly one message and an accepted value shows none.
        EXPECT_EQ(boxes.size(), c.accepted ? 0 : 1) << c.text;
        if (c.accepted) {
            EXPECT_EQ(dialog.GetColumns(), QString(c.text).trimmed().toInt());
        }
    }
}

TEST_F(NewFolderDlg, TextsInTheSystemLanguageWithAPictureOfTheDialog)
{
    const struct {
        uint16_t language;
        const char* folderTitle;
        const char* typeLabel;
        const char* pageTitle;
    } languages[] = {
        {0x0404, "新增功能匣", "功能匣類型：", "新增頁面"},
        {0x0804, "新建功能夹", "功能夹类型：", "新建页面"},
        {0x0409, "New Function Folder Dialog ", "Function Folder Type:", "New Page Dialog"},
    };
    for (const auto& l : languages) {
        // Each language id is installed before the dialogs are built, so their titles and labels
        // come out in that language.
        ui::installTranslations("TvTavelin", l.language);
        CNewFolderDlg folder;
        EXPECT_EQ(folder.windowTitle(), QString::fromUtf8(l.folderTitle)) << std::hex << l.language;
        QStringList labels;
        for (const QLabel* label : folder.findChildren<QLabel*>())
            labels << label->text();
        // The type label may be any of the dialog's labels, so all their texts are gathered and
        // printed on failure.
        EXPECT_TRUE(labels.contains(QString::fromUtf8(l.typeLabel))) << labels.join(u'|').toStdString();
        EXPECT_EQ(CNewPageDlg().windowTitle(), QString::fromUtf8(l.pageTitle));
    }

    // The dialog as the system's language shows it (LANG=zh_TW.UTF-8 for Traditional Chinese),
    // written into the test's work folder to be looked at.
    ui::installTranslations("TvTavelin");
    {
        CNewFolderDlg dialog;
        dialog.show();
        // VANTREL_TEST_WORK names the folder for the picture, falling back to the system temporary
        // folder.
        const QString work = qEnvironmentVariable("VANTREL_TEST_WORK", QDir::tempPath());
        const char* names[] = {"en", "zh_TW", "zh_CN"};
        const QString file = QStringLiteral("%1/newfolderdlg-%2.png").arg(work, names[int(ui::uiLanguage())]);
        EXPECT_TRUE(dialog.grab().save(file));
    }
    // English is installed again so that later tests see English texts.
    ui::installTranslations("TvTavelin", 0x0409);
}
