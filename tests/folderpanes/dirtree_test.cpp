// The directory tree: what it reads from the disk, its clicks, its menu's greying and what its
// commands do on the disk, all in a tree rooted outside the plug-in's folder.
#include "../support/qtprinters.h"
#include "bar/nodes/cliprecord.h"
#include "bar/texts/messagetable.h"
#include "cad/editor.h"
#include "folderpanes/dirtree.h"
#include "ui/execdialog.h"
#include "ui/messagebox.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Gives each test its own folder in the temp directory, named after the test, with the tree rooted
// at its "lib/" subfolder. Message boxes and dialogs are intercepted: each box text goes into
// boxes and is answered from yes; each dialog title goes into dialogs, and when names holds a name
// it is typed into the dialog's "name" field and the dialog accepted.
class DirTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_base = QDir::tempPath() + QStringLiteral("/dirtree_%1/").arg(QString::fromUtf8(info->name()));
        // Clears what an earlier run of the same test left behind before the root is made.
        QDir(m_base).removeRecursively();
        root = m_base + QStringLiteral("lib/");
        QDir().mkpath(root);
        // Deletes any clip record left from earlier tests, so Paste starts with nothing to paste.
        QFile::remove(ClipRecordPath());
        // The previous answerer is kept and put back in TearDown, so the capture lasts only for
        // this test.
        m_oldAnswerer = ui::setMessageBoxAnswerer([this](const ui::MessageBoxRequest& r) {
            boxes << r.text;
            return yes ? ui::IDYES : ui::IDNO;
        });
        m_oldHook = ui::setDialogHook([this](QDialog& dialog) {
            dialogs << dialog.windowTitle();
            // With no queued name the hook neither fills in nor accepts the dialog.
            if (names.empty())
                return;
            dialog.findChild<QLineEdit*>(QStringLiteral("name"))->setText(names.front());
            names.pop_front();
            dialog.accept();
        });
        tree = std::make_unique<CDirTree>();
        tree->SetRootPath(root);
        // The list pane is only a folder string here: the getter reports it and the setter stores
        // it and counts one reload, so tests can tell when a click pointed the list elsewhere.
        tree->SetListPane([this] { return listFolder; },
                          [this](const QString& folder) {
                              listFolder = folder;
                              ++reloads;
                          });
        // The tree is sized and shown so rows have screen rectangles that mouse clicks and
        // visualItemRect can use.
        tree->resize(300, 400);
        tree->show();
    }
    void TearDown() override
    {
        // The tree is destroyed before the hooks it might call are restored and before its folders
        // are deleted.
        tree.reset();
        ui::setMessageBoxAnswerer(m_oldAnswerer);
        ui::setDialogHook(m_oldHook);
        QDir(m_base).removeRecursively();
    }

    void Mk(const QString& relative) { ASSERT_TRUE(QDir().mkpath(root + relative)); }
    void Touch(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The item of a folder path below the root ("a/b"); the root item for "".
    QTreeWidgetItem* Item(const QString& relative)
    {
        QTreeWidgetItem* item = tree->RootItem();
        // Matches each part exactly against the item text; one missing part makes the result null,
        // and empty parts are skipped, so "" stays at the root item.
        for (const QString& name : relative.split(u'/', Qt::SkipEmptyParts)) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; item && i < item->childCount(); ++i)
                if (item->child(i)->text(0) == name)
                    next = item->child(i);
            item = next;
        }
        return item;
    }
    void ShowItem(QTreeWidgetItem* item)
    {
        // A row under a collapsed parent has no visible rectangle, so every ancestor is expanded
        // first.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(item);
    }
    QPoint Label(const QString& relative)
    {
        QTreeWidgetItem* item = Item(relative);
        EXPECT_NE(item, nullptr) << relative.toStdString();
        ShowItem(item);
        const QRect row = tree->visualItemRect(item);
        // 12 pixels in from the row's left edge falls on the item's label.
        return QPoint(row.left() + 12, row.center().y());
    }
    QPoint Button(const QString& relative)
    {
        QTreeWidgetItem* item = Item(relative);
        ShowItem(item);
        const QRect row = tree->visualItemRect(item);
        // Half an indentation left of the row is in the branch area, where Qt draws the expand
        // button.
        return QPoint(row.left() - tree->indentation() / 2, row.center().y());
    }
    // Near the bottom of the 400-pixel-high tree, below the few rows these tests create.
    QPoint EmptySpace() const { return QPoint(150, 390); }
    // The menu for a right click at the point: its commands' enabled states.
    std::map<int, bool> Enabled(const QPoint& at)
    {
        std::unique_ptr<QMenu> menu(tree->CreateContextMenu(at));
        std::map<int, bool> enabled;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                enabled[action->data().toInt()] = action->isEnabled();
        return enabled;
    }
    void Run(int id, const QPoint& at)
    {
        // Building the menu at the point decides which item the command acts on, as the tests
        // running it at different points rely on; the menu lives until the command returns.
        std::unique_ptr<QMenu> menu(tree->CreateContextMenu(at));
        tree->OnCommand(id);
    }
    void Clip(const char* tag, const QString& name, const QString& folder)
    {
        ClipRecord record;
        // Writes a clip record as if something had been copied, with any tag, name and folder a
        // test needs.
        ASSERT_TRUE(MakeClipRecord(QString::fromLatin1(tag), name, QString(), folder, record));
        ASSERT_TRUE(WriteClipRecord(record));
    }
    // Every entry below a folder, relative, sorted.
    static QStringList Entries(const QString& folder)
    {
        QStringList all;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next().mid(folder.size());
        all.sort();
        return all;
    }

    QString root;
    std::unique_ptr<CDirTree> tree;
    QString listFolder;
    int reloads = 0;
    QStringList boxes;
    QStringList dialogs;
    std::deque<QString> names;
    bool yes = true;
    QString m_base;  // the test's folder, which holds the root "lib/"

private:
    ui::MessageBoxAnswerer m_oldAnswerer;
    ui::DialogHook m_oldHook;
};

}  // namespace

TEST_F(DirTreeTest, ReadsFoldersOnlyAndNeverEntersALink)
{
    // An empty root still gives one top-level item, labelled "/", with no children.
    tree->FillTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->RootItem()->text(0), "/");
    EXPECT_EQ(tree->RootItem()->childCount(), 0);

    Mk("Tools/Pipes/Deep");
    Mk("Parts");
    Touch(root + "readme.txt");
    // This link points back up to the root; its item having no children shows the tree did not
    // follow it.
    ASSERT_TRUE(QFile::link(root, root + "Tools/back"));  // leads back up to the root
    const QString outside = m_base + "outside/";
    QDir().mkpath(outside + "inner");
    ASSERT_TRUE(QFile::link(outside, root + "linked"));
    tree->FillTree();
    EXPECT_NE(Item("Tools/Pipes/Deep"), nullptr);
    EXPECT_NE(Item("Parts"), nullptr);
    // Files are not shown, only folders.
    EXPECT_EQ(Item("readme.txt"), nullptr);
    ASSERT_NE(Item("Tools/back"), nullptr);
    EXPECT_EQ(Item("Tools/back")->childCount(), 0);
    ASSERT_NE(Item("linked"), nullptr);
    EXPECT_EQ(Item("linked")->childCount(), 0);
    // Paths come back absolute with a trailing slash, and the root item gives the root itself.
    EXPECT_EQ(tree->GetItemPath(Item("Tools/Pipes")), root + "Tools/Pipes/");
    EXPECT_EQ(tree->GetItemPath(tree->RootItem()), root);
}

// A folder whose name is not UTF-8 text could be shown but never entered: it is left out, with one
// printed line naming it.
TEST_F(DirTreeTest, FoldersNamedInAnotherCodePageAreLeftOutWithOneLine)
{
    Mk("Pipes");
    // The name is made with raw bytes through mkdir, so it reaches the disk without going through
    // QString.
    ASSERT_EQ(::mkdir((QFile::encodeName(root) + "\xBA\xDE\xBDu").constData(), 0755), 0);  // 管線 in Big5
    const QString line = u'\n' + root + QStringLiteral("\\xBA\\xDE\\xBDu passed over: its name is not UTF-8 text");
    // Occurrences are counted before and after, so lines printed earlier do not matter and exactly
    // one new line is required.
    const qsizetype before = cad::commandLineText().count(line);
    tree->FillTree();
    // Only Pipes is shown; the other folder gets no item.
    EXPECT_EQ(tree->RootItem()->childCount(), 1);
    EXPECT_NE(Item("Pipes"), nullptr);
    EXPECT_EQ(cad::commandLineText().count(line), before + 1);
}

TEST_F(DirTreeTest, ClicksPointTheListOnlyAtAnotherFolder)
{
    Mk("Tools/Pipes");
    tree->FillTree();
    // The list already shows the root, so the first click on Tools is a real change.
    listFolder = root;

    // The expand button opens and closes the branch and leaves the list alone.
    tree->RootItem()->setExpanded(true);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Button("Tools"));
    EXPECT_TRUE(Item("Tools")->isExpanded());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Button("Tools"));
    EXPECT_FALSE(Item("Tools")->isExpanded());
    EXPECT_EQ(reloads, 0);

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Label("Tools"));
    EXPECT_EQ(listFolder, root + "Tools/");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(tree->currentItem(), Item("Tools"));
    // A click on a label selects the item without giving the tree focus.
    EXPECT_FALSE(tree->hasFocus());
    // The folder the list shows, in any case: no reload.
    listFolder = root + "TOOLS/";
    // The list's folder differs from Tools' path only in case, which the comparison ignores, so
    // the reload count stays at 1.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Label("Tools"));
    EXPECT_EQ(reloads, 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, EmptySpace());
    EXPECT_EQ(reloads, 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Label("Tools/Pipes"));
    EXPECT_EQ(listFolder, root + "Tools/Pipes/");
    EXPECT_EQ(reloads, 2);
}

TEST_F(DirTreeTest, TheMenuGreysWhatCannotApply)
{
    Mk("Tools/Pipes");
    Mk("Parts");
    tree->FillTree();
    // No selection: Copy is grey; nothing on the clip record: Paste is grey.
    std::map<int, bool> e = Enabled(EmptySpace());
    EXPECT_FALSE(e[CDirTree::ID_COPY]);
    EXPECT_FALSE(e[CDirTree::ID_PASTE]);
    EXPECT_TRUE(e[CDirTree::ID_ADD]);
    // The root item: neither Modify nor Remove, also when it stays selected and the click is
    // on empty space.
    for (const QPoint& at : {Label(""), EmptySpace()}) {
        e = Enabled(at);
        EXPECT_FALSE(e[CDirTree::ID_MODIFY]);
        EXPECT_FALSE(e[CDirTree::ID_REMOVE]);
        EXPECT_TRUE(e[CDirTree::ID_COPY]);
    }
    e = Enabled(Label("Parts"));
    EXPECT_TRUE(e[CDirTree::ID_MODIFY]);
    EXPECT_TRUE(e[CDirTree::ID_REMOVE]);

    struct Case {
        const char* label;
        const char* tag;
        QString name;
        QString folder;
        const char* at;
        bool enabled;
    };
    const QString linked = m_base + "link/";
    // The link lies outside the root and points at Parts; the last case puts it on the clip record
    // as the copied folder.
    QFile::link(root + "Parts", m_base + "link");
    const Case cases[] = {
        {"a tree folder, pasted elsewhere", "VTL_TLDIRTREE", "Tools", root + "Tools/", "Parts", true},
        {"its tag in another case", "vtl_tldirtree", "Tools", root + "Tools/", "Parts", true},
        {"a document", "VTL_DOCLIST", "Tools", root + "Tools/", "Parts", false},
        {"into itself", "VTL_TLDIRTREE", "Tools", root + "Tools/", "Tools", false},
        {"into a folder below it", "VTL_TLDIRTREE", "Tools", root + "Tools/", "Tools/Pipes", false},
        {"a name that climbs out", "VTL_TLDIRTREE", "..", root + "Tools/", "Parts", false},
        {"a name with a slash", "VTL_TLDIRTREE", "a/b", root + "Tools/", "Parts", false},
        {"a folder that is gone", "VTL_TLDIRTREE", "Gone", root + "Gone/", "Parts", false},
        {"a link", "VTL_TLDIRTREE", "link", linked, "Tools", false},
    };
    // Of all cases only a tree folder, with its tag in either case, pasted outside itself and its
    // own subfolders, enables Paste. Each case overwrites the one clip record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Clip(c.tag, c.name, c.folder);
        EXPECT_EQ(Enabled(Label(QString::fromLatin1(c.at)))[CDirTree::ID_PASTE], c.enabled);
    }
}

TEST_F(DirTreeTest, AddRemoveAndModifyWorkOnTheDiskInsideTheRoot)
{
    Mk("Tools/Pipes");
    Touch(root + "Tools/valve.dwg");
    Mk("Stray");
    tree->FillTree();
    const QStringList before = Entries(m_base);

    struct Case {
        const char* label;
        int command;
        const char* at;
        QString name;
        QStringList messages;  // message entries shown, in order
        QStringList created;   // entries that must exist afterwards (relative to the root)
        QStringList gone;      // entries that must not
    };
    // The cases run in order on the same disk, so each starts from what the earlier ones left:
    // "rename" moves Tools, with its file and Pipes, to Parts, and "remove" then deletes that
    // Parts. A case-only rename shows no message and changes nothing on disk.
    const Case cases[] = {
        {"add", CDirTree::ID_ADD, "Tools", "Fittings", {}, {"Tools/Fittings"}, {}},
        {"add a name with a backslash", CDirTree::ID_ADD, "Tools", "a\\b", {g_messageTable.Get(26)}, {}, {"Tools/a\\b"}},
        {"add a name that climbs out", CDirTree::ID_ADD, "Tools", "..", {g_messageTable.Get(MSG_ITEM_NAME_FORM)}, {}, {}},
        {"add a child's name, in any case", CDirTree::ID_ADD, "Tools", "pipes", {g_messageTable.Get(28)}, {}, {}},
        {"rename in case only", CDirTree::ID_MODIFY, "Tools", "tools", {}, {"Tools/valve.dwg"}, {"tools"}},
        {"rename to ..", CDirTree::ID_MODIFY, "Tools", "..", {g_messageTable.Get(MSG_ITEM_NAME_FORM)}, {"Tools/valve.dwg"}, {}},
        {"rename onto a folder the tree does not show", CDirTree::ID_MODIFY, "Tools", "Unseen", {g_messageTable.Get(28)},
         {"Tools/valve.dwg", "Unseen/mine.txt"}, {}},
        {"rename", CDirTree::ID_MODIFY, "Tools", "Parts", {}, {"Parts/valve.dwg", "Parts/Pipes"}, {"Tools"}},
        {"remove", CDirTree::ID_REMOVE, "Parts", "", {g_messageTable.Format(207, "Parts")}, {"Stray"}, {"Parts"}},
    };
    // Unseen is made after the tree was read, so no item for it exists; the rename onto it must be
    // refused from what is on the disk, with the same message 28 as for an existing child's name,
    // and its file kept.
    Mk("Unseen");
    Touch(root + "Unseen/mine.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        boxes.clear();
        names.clear();
        // Remove asks with a message box, not a name dialog, so its case queues no name.
        if (!c.name.isEmpty())
            names.push_back(c.name);
        Run(c.command, Label(QString::fromLatin1(c.at)));
        EXPECT_EQ(boxes, c.messages);
        for (const QString& e : c.created)
            EXPECT_TRUE(QFileInfo::exists(root + e)) << e.toStdString();
        for (const QString& e : c.gone)
            EXPECT_FALSE(QFileInfo::exists(root + e)) << e.toStdString();
    }
    // The items follow the disk.
    EXPECT_EQ(Item("Parts"), nullptr);
    EXPECT_EQ(Item("Tools"), nullptr);
    EXPECT_NE(Item("Stray"), nullptr);
    // Nothing happened outside the root.
    QStringList outside;
    for (const QString& e : Entries(m_base))
        if (!e.startsWith("lib/"))
            outside << e;
    QStringList outsideBefore;
    for (const QString& e : before)
        if (!e.startsWith("lib/"))
            outsideBefore << e;
    EXPECT_EQ(outside, outsideBefore);
    // "No" keeps the folder.
    yes = false;
    Run(CDirTree::ID_REMOVE, Label("Stray"));
    EXPECT_TRUE(QFileInfo::exists(root + "Stray"));
}

TEST_F(DirTreeTest, RemoveAndModifyUnlinkALinkAndNeverReachThroughIt)
{
    const QString outside = m_base + "outside/";
    QDir().mkpath(outside + "inner");
    Touch(outside + "inner/keep.txt");
    // Two links to the same outside folder, one renamed then removed and one removed directly.
    ASSERT_TRUE(QFile::link(m_base + "outside", root + "linked"));
    ASSERT_TRUE(QFile::link(m_base + "outside", root + "second"));
    tree->FillTree();

    names.push_back("renamed");
    Run(CDirTree::ID_MODIFY, Label("linked"));
    // Modify renames the link itself; it is still a link under the new name.
    EXPECT_TRUE(QFileInfo(root + "renamed").isSymLink());
    Run(CDirTree::ID_REMOVE, Label("renamed"));
    Run(CDirTree::ID_REMOVE, Label("second"));
    EXPECT_FALSE(QFileInfo(root + "renamed").isSymLink());
    EXPECT_FALSE(QFileInfo(root + "second").isSymLink());
    // Removing the links leaves the folder they pointed to, and its file, in place.
    EXPECT_TRUE(QFile::exists(outside + "inner/keep.txt"));
}

TEST_F(DirTreeTest, CopyAndPasteUnderAFreeName)
{
    Mk("Tools/Pipes");
    Touch(root + "Tools/valve.dwg");
    Mk("Parts/Tools");
    tree->FillTree();

    Run(CDirTree::ID_COPY, Label("Tools"));
    ClipRecord record;
    ASSERT_TRUE(ReadClipRecord(record));
    EXPECT_STREQ(record.tag, "VTL_TLDIRTREE");
    EXPECT_STREQ(record.name, "Tools");
    // The record keeps the folder as an absolute path with a trailing slash.
    EXPECT_EQ(QString::fromUtf8(record.folder), root + "Tools/");

    // Parts already holds a Tools, so the copy gets "Copy Tools" with the first free number, 1;
    // the next paste takes 2. Files and subfolders are copied too.
    Run(CDirTree::ID_PASTE, Label("Parts"));
    EXPECT_TRUE(QFile::exists(root + "Parts/Copy Tools1/valve.dwg"));
    EXPECT_TRUE(QFileInfo(root + "Parts/Copy Tools1/Pipes").isDir());
    Run(CDirTree::ID_PASTE, Label("Parts"));
    EXPECT_TRUE(QFile::exists(root + "Parts/Copy Tools2/valve.dwg"));
    // The tree is read again: all closed, nothing selected, the new folders there.
    EXPECT_NE(Item("Parts/Copy Tools2"), nullptr);
    EXPECT_EQ(tree->currentItem(), nullptr);

    // Into the copied folder itself or below it: nothing.
    const QStringList before = Entries(root);
    // Pasting into the copied folder or below it changes nothing on disk.
    Run(CDirTree::ID_PASTE, Label("Tools"));
    Run(CDirTree::ID_PASTE, Label("Tools/Pipes"));
    EXPECT_EQ(Entries(root), before);

    // Empty space: under the root.
    Run(CDirTree::ID_PASTE, EmptySpace());
    EXPECT_TRUE(QFile::exists(root + "Copy Tools1/valve.dwg"));

    // A category of another tree, outside this root, pastes in too.
    const QString other = m_base + "words/Notes/";
    QDir().mkpath(other);
    Touch(other + "WordBank.dat");
    // A source outside the root is accepted, and since Parts has no Notes yet the copy keeps its
    // own name.
    Clip("VTL_TLDIRTREE", "Notes", other);
    Run(CDirTree::ID_PASTE, Label("Parts"));
    EXPECT_TRUE(QFile::exists(root + "Parts/Notes/WordBank.dat"));

    // Records that would write elsewhere write nothing.
    const QStringList now = Entries(m_base);
    for (const QString& name : {QStringLiteral(".."), QStringLiteral("a/b")}) {
        SCOPED_TRACE(name.toStdString());
        Clip("VTL_TLDIRTREE", name, root + "Tools/");
        Run(CDirTree::ID_PASTE, Label("Parts"));
        EXPECT_EQ(Entries(m_base), now);
    }
}
