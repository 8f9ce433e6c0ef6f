// The Word Bank's frame and list as a person uses them: a category chosen in the tree, a new root
// folder, a double click that posts a word, and the texts in the three languages.
#include "wordbanktest.h"

#include "../bar/postrecorder.h"
#include "../support/dialogscript.h"
#include "../support/handinput.h"
#include "bar/dialogs/modifyitemdlg.h"
#include "commandfolders/browser/browserbuttons.h"
#include "commandfolders/wordbank/wordbankmanagedlg.h"
#include "commandfolders/wordbank/wordbankwnd.h"
#include "commandfolders/wordbank/wordeditdlg.h"
#include "folderpanes/dirtree.h"
#include "bar/texts/messagetable.h"
#include "ui/commandmenu.h"
#include "ui/translations.h"

#include <QDir>
#include <QMenu>
#include <QTest>

using namespace wordtest;

namespace {

// A real Word Bank frame rooted at the given folder, with its panes filled and shown at a fixed
// size, so tree and list rows have on-screen rectangles that mouse clicks can hit.
class Frame : public CWordBankWnd {
public:
    explicit Frame(const QString& root) : CWordBankWnd(0, QString(), nullptr)
    {
        SetRootPath(root);
        FillPanes();
        resize(300, 500);
        show();
    }
};

// Creates the folder and any missing parents first. A failed open returns from this helper only,
// not from the test that called it.
void WriteWords(const QString& folder, const QByteArray& words)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1String(kWordBankFile));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(words);
}

// Only the word column, in the list's display order.
QStringList Words(const CWordListCtrl* list)
{
    QStringList words;
    for (int i = 0; i < list->RowCount(); ++i)
        words << list->CellText(i, CWordListCtrl::kColText);
    return words;
}

class WordBankFrame : public WordBankTest {
protected:
    // The point on a category's label in the tree (its parents opened).
    static QPoint LabelOf(CDirTree* tree, const QString& name)
    {
        // Every parent is opened so the item is laid out; a hidden item would have no rectangle to
        // click.
        tree->RootItem()->setExpanded(true);
        QTreeWidgetItem* item = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        // A missing name fails the test but still yields a point built from an empty rectangle, so
        // the caller goes on.
        EXPECT_TRUE(item) << name.toStdString();
        for (QTreeWidgetItem* parent = item ? item->parent() : nullptr; parent; parent = parent->parent())
            parent->setExpanded(true);
        const QRect row = item ? tree->visualItemRect(item) : QRect();
        return QPoint(row.left() + 12, row.center().y());
    }
    // Manage, one word typed in, OK.
    static void AddWord(CWordListCtrl* list, const char* word)
    {
        using dialogtest::DialogScript;
        // The outer script answers the manage dialog. Inside it, the inner script answers the word
        // edit dialog that OnInput opens: it types the word and accepts. The manage dialog is
        // accepted only after that.
        DialogScript script;
        script.Then<CWordBankManageDlg>([word](CWordBankManageDlg& d) {
            DialogScript inner;
            inner.Then<CWordEditDlg>([word](CWordEditDlg& e) {
                dialogtest::Type(e, "word", word);
                e.accept();
            });
            d.OnInput();
            d.accept();
        });
        // Both scripts must be set up before this call, since ID_MANAGE opens the manage dialog
        // they answer.
        list->OnCommand(CWordListCtrl::ID_MANAGE);
    }
};

}  // namespace

TEST_F(WordBankFrame, TheTreeChoosesTheCategoryAndANewRootShowsAtOnce)
{
    // There are three folders: the root's own words, a Valves category below it, and an Other
    // folder whose only subfolder, Inner, has no word file. Other becomes the root later.
    WriteWords(folder, "[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=Top\r\n");
    WriteWords(folder + "Valves/", "[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=閘閥\r\n");
    const QString other = folder + "Other/";
    WriteWords(other, "[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=Elsewhere\r\n");
    QDir().mkpath(other + "Inner");
    Frame frame(folder);
    EXPECT_EQ(Words(frame.WordList()), QStringList{"Top"});

    CDirTree* tree = frame.DirTree();
    tree->RootItem()->setExpanded(true);
    // Under the root, Other sorts before Valves, so Valves is child 1. The ASSERT stops the test
    // if that order differs.
    QTreeWidgetItem* valves = tree->RootItem()->child(1);
    ASSERT_EQ(valves->text(0), "Valves");
    const QRect row = tree->visualItemRect(valves);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 12, row.center().y()));
    EXPECT_EQ(Words(frame.WordList()), QStringList{"閘閥"});

    // A new root reloads the list from that folder at once and rebuilds the tree, which then holds
    // only Inner.
    frame.SetRootPath(other);
    EXPECT_EQ(frame.WordList()->GetFolderPath(), other);
    EXPECT_EQ(Words(frame.WordList()), QStringList{"Elsewhere"});
    ASSERT_EQ(tree->RootItem()->childCount(), 1);
    EXPECT_EQ(tree->RootItem()->child(0)->text(0), "Inner");
}

TEST_F(WordBankFrame, ADoubleClickPostsTheWord)
{
    // The file stores a backslash followed by n, and the posted word carries it as a real line
    // break.
    WriteWords(folder, "[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=LINE\\n\r\n");
    Frame frame(folder);
    CWordListCtrl* list = frame.WordList();
    PostRecorder recorder;
    const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(recorder.posts, QStringList{"LINE\n"});
    // Empty space posts nothing.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, list->viewport()->height() - 5));
    EXPECT_EQ(recorder.posts.size(), 1);
}

TEST_F(WordBankFrame, DialogsAndMenusSpeakTheSystemsLanguage)
{
    struct Case {
        uint16_t language;
        const char* manageTitle;
        const char* manageCommand;
        const char* treeAdd;
        const char* browserRefresh;
    };
    // Language IDs 0x0409, 0x0404 and 0x0804 select English, Traditional Chinese and Simplified
    // Chinese.
    const Case cases[] = {
        {0x0409, "WordBank Management", "Manage WordBank", "Add", "Refersh"},
        {0x0404, "詞庫管理", "管理詞庫", "新增", "更新網頁"},
        {0x0804, "词库管理", "管理词库", "新增", "更新网页"},
    };
    // The list and tree are built once. Each pass creates the dialog and menus anew, so those pick
    // up the language just installed.
    MakeList();
    CDirTree tree;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ui::installTranslations("TvTavelin", c.language);
        EXPECT_EQ(CWordBankManageDlg().windowTitle(), QString::fromUtf8(c.manageTitle));
        std::unique_ptr<QMenu> menu(list->CreateContextMenu(nullptr));
        EXPECT_EQ(ui::menuAction(*menu, CWordListCtrl::ID_MANAGE)->text(), QString::fromUtf8(c.manageCommand));
        std::unique_ptr<QMenu> treeMenu(tree.CreateContextMenu(QPoint()));
        EXPECT_EQ(ui::menuAction(*treeMenu, CDirTree::ID_ADD)->text(), QString::fromUtf8(c.treeAdd));
        CBrowserMenuButton button(nullptr);
        std::unique_ptr<QMenu> browserMenu(button.CreateMenu());
        EXPECT_EQ(ui::menuAction(*browserMenu, 32793)->text(), QString::fromUtf8(c.browserRefresh));
    }
    // English is put back so later tests start from the default texts.
    ui::installTranslations("TvTavelin", 0x0409);
}

TEST_F(WordBankFrame, TheListFollowsItsCategoryThroughRenameAndRemove)
{
    // Tools holds Wrench and its subfolder Sub holds Spanner. Other has no word file; renaming it
    // only checks that an unrelated rename leaves the list alone.
    WriteWords(folder + "Tools/", "[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=Wrench\r\n");
    WriteWords(folder + "Tools/Sub/", "[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=Spanner\r\n");
    QDir().mkpath(folder + "Other");
    Frame frame(folder);
    CDirTree* tree = frame.DirTree();
    CWordListCtrl* list = frame.WordList();

    // Renamed: the list shows the category at its new path, whatever the new name's length, also
    // when a folder above it is renamed; the rename of another category leaves it where it is.
    const struct {
        const char* shown;  // the category clicked first
        const char* renamed;
        const char* to;
        const char* follows;  // the list's folder afterwards, below the root
        const char* word;
    } renames[] = {
        {"Tools", "Tools", "Equipment", "Equipment/", "Wrench"},
        {"Sub", "Equipment", "Tools", "Tools/Sub/", "Spanner"},
        {"Sub", "Other", "Others", "Tools/Sub/", "Spanner"},
        {"Tools", "Tools", "Parts", "Parts/", "Wrench"},
    };
    // The rows run in order on one tree. Row 1 turns Tools into Equipment. Row 2 turns it back
    // while Sub is shown, so Sub's path changes through its parent. Row 3 renames Other to Others.
    // Row 4 leaves Tools as Parts, which the steps after the loop rely on.
    for (const auto& r : renames) {
        SCOPED_TRACE(std::string(r.renamed) + " -> " + r.to);
        handinput::Click(tree->viewport(), LabelOf(tree, r.shown));
        ASSERT_EQ(Words(list), QStringList{r.word});
        dialogtest::DialogScript script;
        script.Then<CModifyItemDlg>([&r](CModifyItemDlg& d) {
            d.SetName(r.to);
            d.accept();
        });
        // The menu is created at the label to rename so that the following ID_MODIFY acts on that
        // item. It stays alive until the end of the pass.
        std::unique_ptr<QMenu> menu(tree->CreateContextMenu(LabelOf(tree, r.renamed)));
        tree->OnCommand(CDirTree::ID_MODIFY);
        EXPECT_EQ(list->GetFolderPath(), folder + r.follows);
        EXPECT_EQ(Words(list), QStringList{r.word});
    }

    // Words added go to the category's new path.
    AddWord(list, "NewWord");
    // Rows are sorted by word, so NewWord comes before Wrench.
    EXPECT_EQ(Words(list), QStringList({"NewWord", "Wrench"}));
    QFile stored(folder + "Parts/" + kWordBankFile);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("STRING=NewWord"));
    EXPECT_FALSE(QFileInfo::exists(folder + "Tools"));
    // No message box was raised by any rename or by the add.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();

    // Removed: the list is empty and grey until another category is chosen.
    {
        // The block ends the menu's life right after the remove command.
        std::unique_ptr<QMenu> menu(tree->CreateContextMenu(LabelOf(tree, "Parts")));
        tree->OnCommand(CDirTree::ID_REMOVE);
    }
    ASSERT_FALSE(QFileInfo::exists(folder + "Parts"));
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_FALSE(list->isEnabled());
    // The root's label in the tree is "/".
    handinput::Click(tree->viewport(), LabelOf(tree, "/"));
    EXPECT_EQ(list->GetFolderPath(), folder);
    EXPECT_TRUE(list->isEnabled());
}

// A plain file named Blocked sits where the category folder would be, so the word file inside it
// cannot be created and the error is ENOTDIR.
TEST_F(WordBankFrame, AWordFileThatCannotBeWrittenIsReportedAndShowsNoPhantomWord)
{
    // The list points at a category whose folder is a file.
    Frame frame(folder);
    CWordListCtrl* list = frame.WordList();
    const QString blocked = folder + "Blocked/";
    {
        QFile file(folder + "Blocked");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The list is pointed at the blocked path directly, since the tree has no item for a file.
    frame.ShowListFolder(blocked);
    AddWord(list, "Phantom");
    const QString file = blocked + kWordBankFile;
    // Exactly one box is expected. Its text is the not-written message built from the file path
    // and the system's text for ENOTDIR.
    EXPECT_EQ(boxes, QStringList{g_messageTable.Format(MSG_WORD_FILE_NOT_WRITTEN, file, qt_error_string(ENOTDIR))});
    // The word whose save failed is not left showing in the list.
    EXPECT_EQ(Words(list), QStringList());
    EXPECT_TRUE(ReadWordTexts(file).isEmpty());
}
