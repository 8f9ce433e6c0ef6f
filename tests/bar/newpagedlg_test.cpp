// The New Page dialog with its settings pages and the page's setting dialog: the names they
// refuse, the home address and BOM values they answer, and the files they copy.
#include "nodetest.h"

#include "bar/dialogs/newpagedlg.h"
#include "bar/dialogs/pagesettingdlg.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/settingpages/bompagesetup.h"
#include "bar/settingpages/browserpagesetup.h"
#include "bar/settingpages/genbompagesetup.h"
#include "bar/texts/messagetable.h"
#include "ui/filedialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace nodetest;

namespace {

// Tests the New Page dialog and the page setting dialog by driving their widgets directly and
// pressing OK through Confirm. SetUp builds a root node over a registry holding the single group
// G, creates that group's folder, and installs a file dialog answerer that records each request in
// asked and returns chosen. TearDown puts the earlier answerer back before dropping the root. Open
// returns a dialog primed as the New Page command primes it, with one type row selected and the
// name Web. Each test then changes one thing and checks the getters, the messages gathered in
// boxes, or the files copied into the group's folder.
class NewPageDlg : public NodeTest {
protected:
    void SetUp() override
    {
        NodeTest::SetUp();
        // The setting dialog test sets the mode to 0 or 1, so each test starts from 0 and TearDown
        // resets it again.
        g_userMode = 0;
        // One group key with an empty Container is enough for the root to enumerate exactly one
        // group, which the next line checks.
        MakeKey(GroupKey("G") + "Container\\");
        root = std::make_unique<CRootNode>(nullptr);
        ASSERT_EQ(root->Groups().size(), 1);
        group = root->Groups().first();
        // Browser pages copy their files into a subfolder of this folder, so it must exist before
        // any test confirms.
        QDir().mkpath(group->GetFolder());
        // The lambda reads chosen when the dialog asks, so a test fills chosen just before
        // clicking Add Files.
        old = ui::setFileDialogAnswerer([this](const ui::FileDialogRequest& r) {
            asked.push_back(r);
            return chosen;
        });
    }
    void TearDown() override
    {
        ui::setFileDialogAnswerer(old);
        root.reset();
        g_userMode = 0;
        NodeTest::TearDown();
    }
    // The dialog as the New Page command opens it: the group has the pages MAIN and a hidden BOM.
    std::unique_ptr<CNewPageDlg> Open(int row)
    {
        auto dialog = std::make_unique<CNewPageDlg>();
        dialog->SetOtherNames({"MAIN", "BOM"});
        dialog->SetGroup(group);
        dialog->SetArcLength(1);
        dialog->SetCircleLength(1);
        dialog->show();
        // Rows 0 to 3 carry the types 1 to 4 (OutBar, Browser, Bill Of Material, General Bill Of
        // Material), as the table in the first test checks.
        dialog->TypeCombo()->setCurrentIndex(row);
        dialog->NameEdit()->setText("Web");
        return dialog;
    }
    static bool Confirm(QDialog& dialog)
    {
        dialog.findChild<QPushButton*>("okButton")->click();
        // A refused name leaves the dialog open and not accepted, so both conditions are needed to
        // tell acceptance from refusal.
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }
    QString Source(const QString& name, const QByteArray& content = "page")
    {
        // Sources live in the temporary module folder, outside the group folder, so confirming a
        // browser page makes real copies.
        const QString path = GetModuleFolder() + "source/" + name;
        WriteFile(path, content);
        return path;
    }

    std::unique_ptr<CRootNode> root;
    CAppGroupNode* group = nullptr;
    QStringList chosen;
    std::vector<ui::FileDialogRequest> asked;
    ui::FileDialogAnswerer old;
};

}  // namespace

TEST_F(NewPageDlg, EachKindShowsItsSettingsPage)
{
    auto dialog = Open(0);
    const struct {
        int type;
        const char* text;
        int description;
        QWidget* setup;
    } rows[] = {
        {1, "OutBar", 95, nullptr},
        {2, "Browser", 97, dialog->BrowserSetup()},
        {3, "Bill Of Material", 99, dialog->BomSetup()},
        {4, "General Bill Of Material", 101, dialog->GenBomSetup()},
    };
    // The OutBar row has no settings page, so for row 0 all three setups must be hidden.
    for (int row = 0; row < 4; ++row) {
        dialog->TypeCombo()->setCurrentIndex(row);
        EXPECT_EQ(dialog->TypeCombo()->itemData(row).toInt(), rows[row].type);
        EXPECT_EQ(dialog->TypeCombo()->itemText(row), rows[row].text);
        EXPECT_EQ(dialog->Description()->text(), g_messageTable.Get(rows[row].description));
        EXPECT_FALSE(dialog->PreviewPicture()->pixmap().isNull()) << row;
        EXPECT_EQ(dialog->ShownSetup(), rows[row].setup) << row;
        for (QWidget* setup : {static_cast<QWidget*>(dialog->BrowserSetup()), static_cast<QWidget*>(dialog->BomSetup()),
                               static_cast<QWidget*>(dialog->GenBomSetup())})
            EXPECT_EQ(setup->isVisible(), setup == rows[row].setup) << row;
    }
    // Both flags keep their initial values after every row has been shown.
    EXPECT_TRUE(dialog->DefaultCheck()->isChecked());
    EXPECT_FALSE(dialog->LockCheck()->isChecked());
}

TEST_F(NewPageDlg, NamesOfSiblingsAndOfTheGroupsListFoldersAreRefused)
{
    const struct {
        QString name;
        int message;
    } cases[] = {
        {"main", 28},      {"bom", 28},  // a hidden page's name too
        {"startload", 28}, {"DepFiles", 28}, {"", 90}, {"a*b", 26}, {"..", MSG_ITEM_NAME_FORM},
        {QString(86, QChar(0x9801)), MSG_NAME_TOO_LONG},  // 258 bytes on disk
    };
    // Each case uses a fresh dialog so that an earlier refusal cannot leave state behind.
    for (const auto& c : cases) {
        auto dialog = Open(0);
        dialog->NameEdit()->setText(c.name);
        // boxes holds every message box text since SetUp; clearing it makes the check see only
        // this case's message.
        boxes.clear();
        EXPECT_FALSE(Confirm(*dialog)) << c.name.toStdString();
        EXPECT_EQ(boxes, QStringList{g_messageTable.Get(c.message)}) << c.name.toStdString();
    }
    // 255 bytes make a name, and a folder.
    auto longest = Open(0);
    // 85 characters of three UTF-8 bytes each make 255 bytes, one character below the refused 86,
    // which make 258.
    longest->NameEdit()->setText(QString(85, QChar(0x9801)));
    EXPECT_TRUE(Confirm(*longest));
    auto dialog = Open(0);
    // Only whole names clash, so a name that starts with the sibling MAIN is accepted.
    dialog->NameEdit()->setText("Main 2");
    ASSERT_TRUE(Confirm(*dialog));
    EXPECT_EQ(dialog->GetType(), 1);
    EXPECT_EQ(dialog->GetName(), "Main 2");
    EXPECT_EQ(dialog->GetDefault(), 1);
    EXPECT_EQ(dialog->GetLock(), 0);
}

TEST_F(NewPageDlg, BrowserFilesAreCopiedAndTheLastWebPageBecomesHome)
{
    auto dialog = Open(1);
    CBrowserPageSetup* setup = dialog->BrowserSetup();
    // Default source: the file and internet controls are off.
    EXPECT_TRUE(setup->SourceRadio(CBrowserPageSetup::kDefault)->isChecked());
    EXPECT_FALSE(setup->HomeCombo()->isEnabled());
    EXPECT_FALSE(setup->AddFilesButton()->isEnabled());
    EXPECT_FALSE(setup->AddressEdit()->isEnabled());
    setup->SourceRadio(CBrowserPageSetup::kFile)->click();
    EXPECT_TRUE(setup->HomeCombo()->isEnabled());
    EXPECT_TRUE(setup->AddFilesButton()->isEnabled());
    EXPECT_FALSE(setup->AddressEdit()->isEnabled());

    // Chosen order is b.HTM, C.txt, a.html, d.png. The last web page in that order is a.html,
    // although b.HTM sorts after it.
    chosen = {Source("b.HTM", "home"), Source("C.txt", "notes"), Source("a.html", "index"), Source("d.png", "pic")};
    setup->AddFilesButton()->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ui::FileDialogKind::OpenMany);
    EXPECT_EQ(asked[0].caption, g_messageTable.Get(103));
    EXPECT_EQ(setup->HomeCombo()->count(), 4);
    EXPECT_EQ(setup->HomeCombo()->currentText(), "a.html");  // the last web page, case ignored
    // The list is sorted without regard to case, as a sorted list box is.
    EXPECT_EQ(setup->GetFiles(), QStringList({chosen[2], chosen[0], chosen[1], chosen[3]}));
    // Index 0 gives b.HTM, the first file chosen, so the combo keeps the chosen order while
    // GetFiles is sorted.
    setup->HomeCombo()->setCurrentIndex(0);
    ASSERT_TRUE(Confirm(*dialog));
    EXPECT_EQ(dialog->GetType(), 2);
    EXPECT_EQ(dialog->GetHomeAddress(), "%THISPATH%b.HTM");
    // Files are copied into a folder named after the page, below the group folder.
    const QString folder = group->GetFolder() + "Web/";
    EXPECT_EQ(ReadFile(folder + "b.HTM"), "home");
    EXPECT_EQ(ReadFile(folder + "C.txt"), "notes");
    EXPECT_EQ(ReadFile(folder + "a.html"), "index");
    EXPECT_EQ(ReadFile(folder + "d.png"), "pic");

    // Without a web page the first file added is the home page.
    auto plain = Open(1);
    plain->NameEdit()->setText("Docs");
    plain->BrowserSetup()->SourceRadio(CBrowserPageSetup::kFile)->click();
    chosen = {Source("x.txt"), Source("y.pdf")};
    plain->BrowserSetup()->AddFilesButton()->click();
    EXPECT_EQ(plain->BrowserSetup()->HomeCombo()->currentText(), "x.txt");
}

TEST_F(NewPageDlg, AFileChosenFromThePagesOwnFolderIsNotTruncated)
{
    // A folder of the new page's name may be left over on disk; its files are chosen.
    const QString folder = group->GetFolder() + "Web/";
    WriteFile(folder + "index.htm", "<html>kept</html>");
    auto dialog = Open(1);
    dialog->BrowserSetup()->SourceRadio(CBrowserPageSetup::kFile)->click();
    // The source and the destination are the same file, so the copy must not empty it.
    chosen = {folder + "index.htm"};
    dialog->BrowserSetup()->AddFilesButton()->click();
    ASSERT_TRUE(Confirm(*dialog));
    EXPECT_EQ(dialog->GetHomeAddress(), "%THISPATH%index.htm");
    EXPECT_EQ(ReadFile(folder + "index.htm"), "<html>kept</html>");
}

TEST_F(NewPageDlg, HomeAddressOfEachSource)
{
    const QString defaultHome = GetDefaultHomeUrl();
    const struct {
        const char* label;
        CBrowserPageSetup::Source source;
        const char* typed;  // null: the address as offered
        QString home;
    } cases[] = {
        {"default", CBrowserPageSetup::kDefault, nullptr, defaultHome},
        {"file without files", CBrowserPageSetup::kFile, nullptr, defaultHome},
        {"internet as offered", CBrowserPageSetup::kInternet, nullptr, "Http://" + GetDefaultWebHost()},
        {"internet typed", CBrowserPageSetup::kInternet, "example.org/a", "Http://example.org/a"},
        {"internet typed with its scheme", CBrowserPageSetup::kInternet, "http://example.org", "Http://http://example.org"},
        {"internet emptied", CBrowserPageSetup::kInternet, "", "http://" + GetDefaultWebHost()},
    };
    for (const auto& c : cases) {
        auto dialog = Open(1);
        EXPECT_EQ(dialog->BrowserSetup()->AddressEdit()->text(), GetDefaultWebHost());
        dialog->BrowserSetup()->SourceRadio(c.source)->click();
        if (c.typed)
            dialog->BrowserSetup()->AddressEdit()->setText(c.typed);
        ASSERT_TRUE(Confirm(*dialog)) << c.label;
        EXPECT_EQ(dialog->GetHomeAddress(), c.home) << c.label;
    }
    // No case added files, so confirming must not have created the page's folder.
    EXPECT_FALSE(QFileInfo::exists(group->GetFolder() + "Web"));
}

TEST_F(NewPageDlg, BomPagesCountLengthsWithTheirPrecision)
{
    auto bom = Open(2);
    // Nine entries cover 0 to 8 decimal places, and the default chosen is the one with 6.
    EXPECT_EQ(bom->BomSetup()->PrecisionCombo()->count(), 9);
    EXPECT_EQ(bom->BomSetup()->PrecisionCombo()->itemText(0), "0");
    EXPECT_EQ(bom->BomSetup()->PrecisionCombo()->itemText(8), "0.00000000");
    ASSERT_TRUE(Confirm(*bom));
    EXPECT_EQ(bom->GetType(), 3);
    // Both lengths come from the SetArcLength(1) and SetCircleLength(1) calls in Open.
    EXPECT_EQ(bom->GetArcLength(), 1);
    EXPECT_EQ(bom->GetCircleLength(), 1);
    EXPECT_EQ(bom->GetPrecision(), 6);

    auto general = Open(3);
    // The click turns the arc box off (1 to 0), and index 2 gives precision 2.
    general->GenBomSetup()->ArcCheck()->click();
    general->GenBomSetup()->PrecisionCombo()->setCurrentIndex(2);
    general->BomSetup()->CircleCheck()->click();  // the other kind's page is not read
    ASSERT_TRUE(Confirm(*general));
    EXPECT_EQ(general->GetType(), 4);
    EXPECT_EQ(general->GetArcLength(), 0);
    EXPECT_EQ(general->GetCircleLength(), 1);
    EXPECT_EQ(general->GetPrecision(), 2);

    // The flags the caller passes start the boxes.
    CNewPageDlg off;
    off.SetArcLength(0);
    EXPECT_FALSE(off.BomSetup()->ArcCheck()->isChecked());
    EXPECT_FALSE(off.GenBomSetup()->ArcCheck()->isChecked());
    EXPECT_TRUE(off.GenBomSetup()->CircleCheck()->isChecked());
}

TEST_F(NewPageDlg, SettingDialogGuardsLockAndName)
{
    auto open = [](int mode) {
        // The mode is set before the dialog is built and shown, and it decides whether the lock
        // box is enabled: off for 0, on for 1.
        g_userMode = mode;
        auto dialog = std::make_unique<CPageSettingDlg>();
        dialog->SetName("Main");
        dialog->SetLock(0);
        dialog->SetOtherNames({"BOM"});
        dialog->show();
        return dialog;
    };
    EXPECT_FALSE(open(0)->LockCheck()->isEnabled());
    EXPECT_TRUE(open(1)->LockCheck()->isEnabled());
    const struct {
        const char* name;
        int message;
    } refused[] = {{"bom", 28}, {"EndLoad", 28}, {"", 90}, {"a<b", 26}};
    for (const auto& c : refused) {
        auto dialog = open(1);
        dialog->NameEdit()->setText(c.name);
        boxes.clear();
        EXPECT_FALSE(Confirm(*dialog)) << c.name;
        EXPECT_EQ(boxes, QStringList{g_messageTable.Get(c.message)}) << c.name;
    }
    auto dialog = open(1);
    dialog->NameEdit()->setText("Start");
    // Locking disables the name field, but the name typed before the lock is still returned.
    dialog->LockCheck()->click();
    EXPECT_FALSE(dialog->NameEdit()->isEnabled());
    ASSERT_TRUE(Confirm(*dialog));
    EXPECT_EQ(dialog->GetName(), "Start");
    EXPECT_EQ(dialog->GetLock(), 1);
}
