// The event lists' list boxes: commands kept in a registry key, programs kept as files in a
// folder, data file paths; and the New Command dialog that feeds the command list.
#include "groupstest.h"

#include "bar/groupdialog/addcmdlistbox.h"
#include "bar/groupdialog/cmddatalistbox.h"
#include "bar/groupdialog/newcommanddlg.h"
#include "bar/groupdialog/selfilelistbox.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"

#include <QLabel>
#include <QMenu>

using namespace groupstest;

namespace {

// Adds a root node built on first use, whose first group is Tools, plus two helpers: one selects
// entries by their text and one flattens a menu into its texts.
class ListBoxes : public GroupsTest {
protected:
    // A key below the Tools group key whose last part ends in "_CMD\", one of the forms that
    // IsCommandListKey accepts in the test further down.
    QString StartKey() const { return GroupKey("Tools") + "START_CMD\\"; }
    // The group Tools, whose key holds the command lists, as a host reads it.
    CAppGroupNode* Tools()
    {
        // The group key is made before the root node is built, so the root finds Tools among its
        // groups. The root is then reused for the rest of the test.
        if (!m_root) {
            MakeKey(GroupKey("Tools"));
            m_root = std::make_unique<CRootNode>(nullptr);
        }
        // QList::value(0) gives a null pointer, not a failure, when the root found no group.
        return m_root->Groups().value(0);
    }
    // Owns the root. The group pointers that Tools() hands to the list boxes stay valid only while
    // it lives.
    std::unique_ptr<CRootNode> m_root;
    // Selects the entries with these texts.
    static void Select(QListWidget& list, const QStringList& texts)
    {
        // Sets the state of every entry, so an entry not named is deselected. Entries that share a
        // text are all selected.
        for (int i = 0; i < list.count(); ++i)
            list.item(i)->setSelected(texts.contains(list.item(i)->text()));
    }
    // A separator becomes "-", so the expected lists show where separators sit among the commands.
    static QStringList MenuTexts(QMenu& menu)
    {
        QStringList texts;
        for (QAction* action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
};

// Types into the New Command dialog and accepts it.
void EnterCommand(DialogScript& script, const QString& command, bool function = false)
{
    // Captures by value because the step runs later, when the script meets the opened dialog and
    // the caller's arguments are gone.
    script.Then<CNewCommandDlg>([command, function](CNewCommandDlg& d) {
        // The kind is switched before the text is typed, so the full command is built in function
        // form from the first keystroke.
        if (function)
            Click(d, "kindFunction");
        Type(d, "command", command);
        Click(d, "ok");
    });
}

}  // namespace

// The full command is the typed text. For a function it is wrapped in parentheses, with %APPPATH%
// and %NOWPATH% added for each path box left ticked: "Setup" with both boxes cleared gives
// "(Setup)".
TEST_F(ListBoxes, NewCommandShowsTheFullCommandAsItIsTyped)
{
    struct Case {
        bool function, appPath, currentPath;
        const char* full;
    };
    const Case cases[] = {
        {false, true, true, "LINE"},  // the boxes act only for a function
        {true, true, true, "(Setup %APPPATH% %NOWPATH%)"},
        {true, true, false, "(Setup %APPPATH%)"},
        {true, false, true, "(Setup %NOWPATH%)"},
        {true, false, false, "(Setup)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        CNewCommandDlg dialog;
        QLabel* full = dialog.findChild<QLabel*>("fullCommand");
        // Both path boxes start ticked, so a false flag means one click that clears its box.
        if (!c.appPath)
            Click(dialog, "passAppPath");
        if (!c.currentPath)
            Click(dialog, "passCurrentPath");
        if (!c.function) {
            // keyClicks sends real key events, so the label can be checked between keystrokes and
            // not only after all the text is in.
            QTest::keyClicks(dialog.findChild<QLineEdit*>("command"), "LI");
            EXPECT_EQ(full->text(), "LI");  // at every keystroke
            QTest::keyClicks(dialog.findChild<QLineEdit*>("command"), "NE");
        } else {
            // Here the text comes first and the kind second, which checks that switching the kind
            // alone rebuilds the label.
            Type(dialog, "command", "Setup");
            Click(dialog, "kindFunction");
        }
        EXPECT_EQ(full->text(), c.full);
        dialog.accept();
        // After OK the command the dialog gives out matches what the label showed.
        EXPECT_EQ(dialog.GetFullCommand(), c.full);
    }
    // OK without a change gives no command: only a change builds it.
    CNewCommandDlg untouched;
    // The dialog builds a command only after a change, so accepting an untouched dialog leaves the
    // command empty.
    untouched.accept();
    EXPECT_TRUE(untouched.GetFullCommand().isEmpty());
}

TEST_F(ListBoxes, CommandsGoIntoTheKeyAtOnce)
{
    CAddCmdListBox list;
    list.SetKeyPath(StartKey(), Tools());
    ASSERT_FALSE(HasKey(StartKey()));
    {
        // Four scripted dialogs: three entries and then a cancel. The four AddCommand calls below
        // use them up in order.
        DialogScript script;
        EnterCommand(script, "ZOOM E");
        EnterCommand(script, "Setup", true);
        EnterCommand(script, "ZOOM E");  // no test for an equal command: a second entry
        script.ThenCancel<CNewCommandDlg>();
        // The fourth call meets the cancelled dialog and must add nothing.
        for (int i = 0; i < 4; ++i)
            list.AddCommand();
    }
    // The missing key was made.
    EXPECT_EQ(ValueNames(StartKey()), QStringList({"ZOOM E", "(Setup %APPPATH% %NOWPATH%)"}));
    // Each command is a value name in the key, holding the number 1.
    EXPECT_EQ(Number(StartKey(), "ZOOM E"), 1u);
    // The repeated "ZOOM E" shows twice in the list, but the key holds it once because value names
    // are unique.
    EXPECT_EQ(list.Entries(), QStringList({"(Setup %APPPATH% %NOWPATH%)", "ZOOM E", "ZOOM E"}));

    // A second list on the key shows what it holds; the key's default value is no command.
    SetNumber(StartKey(), "", 1);
    // A new list loads only from the key, so it sees each value name once.
    CAddCmdListBox reread;
    reread.SetKeyPath(StartKey(), Tools());
    reread.LoadFromKey();
    // The default value, set to 1 just above, is not read as a command.
    EXPECT_EQ(reread.Entries(), QStringList({"(Setup %APPPATH% %NOWPATH%)", "ZOOM E"}));

    // Nothing selected: the key stays as it is, default value included.
    reread.RemoveSelected();
    // Three names: the two commands and the default value.
    EXPECT_EQ(ValueNames(StartKey()).size(), 3);
    Select(reread, {"ZOOM E"});
    reread.RemoveSelected();
    EXPECT_EQ(ValueNames(StartKey()), QStringList({"(Setup %APPPATH% %NOWPATH%)"}));
    // RemoveAll deletes the values but keeps the key itself.
    reread.RemoveAll();
    EXPECT_TRUE(HasKey(StartKey()));
    EXPECT_TRUE(ValueNames(StartKey()).isEmpty());
    EXPECT_EQ(reread.count(), 0);
}

TEST_F(ListBoxes, ABlankCommandOrAKeyThatCannotBeMadeAddsNothing)
{
    CAddCmdListBox list;
    list.SetKeyPath(StartKey(), Tools());
    {
        DialogScript script;
        EnterCommand(script, "   ");
        // Pressing OK without typing gives an empty command, which counts as blank just like the
        // spaces above.
        script.Then<CNewCommandDlg>([](CNewCommandDlg& d) { Click(d, "ok"); });  // untouched: empty
        list.AddCommand();
        list.AddCommand();
    }
    // Both the blank and the empty command raise message 27. The key is not made for a command
    // that was refused.
    EXPECT_EQ(boxes, QStringList({g_messageTable.Get(27), g_messageTable.Get(27)}));
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(HasKey(StartKey()));

    boxes.clear();
    // A key name with a 300-character part, which the store cannot make. The expectations below
    // show the error that follows.
    const QString unmakeable = GroupKey("Tools") + QString(300, u'x') + "_CMD\\";
    list.SetKeyPath(unmakeable, Tools());
    {
        DialogScript script;
        EnterCommand(script, "LINE");
        list.AddCommand();
    }
    ASSERT_EQ(boxes.size(), 1);
    // Only the start of the message is compared, so anything appended after it does not matter.
    EXPECT_TRUE(boxes[0].startsWith("Can't save the changes to Tools: nothing of them was written.")) << boxes[0].toStdString();
    EXPECT_EQ(list.count(), 0);
}

// Accepted are keys below kBase whose last part ends in "_CMD", with or without a trailing
// backslash and in any letter case, and with a name before "_CMD". Empty keys, kBase itself, group
// keys, a bare "_CMD" and keys outside kBase are refused.
TEST_F(ListBoxes, OnlyACommandKeyBelowTheBaseKeyIsRewritten)
{
    struct Case {
        QString key;
        bool rewritten;
    };
    const Case cases[] = {
        {GroupKey("Tools") + "START_CMD\\", true},
        {GroupKey("Tools") + "switchapp_cmd", true},
        {kBase + "X_CMD\\", true},
        {QString(), false},
        {kBase, false},
        {kBase.chopped(1), false},
        {"Software\\Tolven\\Tavelin\\", false},
        {GroupKey("Tools"), false},  // the group key itself: not a command list
        {kBase + "_CMD\\", false},
        {"Software\\Other\\START_CMD\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(CAddCmdListBox::IsCommandListKey(c.key), c.rewritten);
    }
    // A refused key keeps its values and subkeys through SaveToKey and RemoveAll.
    SetText(GroupKey("Tools"), "Company", "Tolven");
    MakeKey(GroupKey("Tools") + "START_CMD\\");
    CAddCmdListBox list;
    // The list is pointed at the group key itself, which IsCommandListKey refuses.
    list.SetKeyPath(GroupKey("Tools"), Tools());
    list.addItem("LINE");
    list.SaveToKey();
    list.RemoveAll();
    // Only the values already there remain: no "LINE" value was added and none was removed.
    EXPECT_EQ(ValueNames(GroupKey("Tools")), QStringList({"Company", "NODEID"}));
    EXPECT_TRUE(HasKey(GroupKey("Tools") + "START_CMD\\"));
}

TEST_F(ListBoxes, ProgramsAreCopiedIntoAndDeletedFromTheirFolder)
{
    const QString folder = Container() + "Tools/StartLoad/";
    const QString outside = GetModuleFolder() + "outside/";
    WriteFile(outside + "setup.lsp", "(defun c:setup ())");
    WriteFile(outside + "tool.arx", "new module");
    WriteFile(folder + "tool.arx", "old module");
    WriteFile(folder + "own.lsp", "(princ)");

    CSelFileListBox list;
    list.SetFolderPath(folder);
    list.LoadFromFolder();
    EXPECT_EQ(list.Entries(), QStringList({"own.lsp", "tool.arx"}));

    // One new file, one whose name the folder already holds, and one that already lies in the
    // folder.
    fileAnswers.push_back({outside + "setup.lsp", outside + "tool.arx", folder + "own.lsp"});
    list.AddFiles();
    EXPECT_EQ(fileRequests.back().kind, ui::FileDialogKind::OpenMany);
    EXPECT_EQ(fileRequests.back().caption, g_messageTable.Get(76));
    EXPECT_EQ(fileRequests.back().filter, "Lisp File (*.lsp);;ARX File (*.arx);;Execute File (*.exe)");
    EXPECT_EQ(ReadFile(folder + "setup.lsp"), "(defun c:setup ())");
    // The copy replaces the old file, and the list gains a second "tool.arx" entry, since entries
    // are not merged.
    EXPECT_EQ(ReadFile(folder + "tool.arx"), "new module");  // overwritten, shown twice
    EXPECT_EQ(ReadFile(folder + "own.lsp"), "(princ)");      // chosen from its own folder: whole
    // Five entries: the two loaded plus the three added, with repeated names kept.
    EXPECT_EQ(list.Entries(), QStringList({"own.lsp", "own.lsp", "setup.lsp", "tool.arx", "tool.arx"}));

    Select(list, {"setup.lsp"});
    // Removing deletes the copy in the folder. The source outside is left untouched.
    list.RemoveSelected();
    EXPECT_FALSE(QFile::exists(folder + "setup.lsp"));
    EXPECT_TRUE(QFile::exists(outside + "setup.lsp"));

    // Remove All: the files of the folder and its subfolders; the folders stay.
    WriteFile(folder + "sub/deeper/data.txt");
    // Deletes files in the folder and all its subfolders, but no folders.
    list.RemoveAll();
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(QDir(folder + "sub/deeper").exists());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(folder + "sub/deeper/data.txt"));
}

TEST_F(ListBoxes, RemoveAllActsOnlyInsideTheContainerFolder)
{
    const QString outside = GetModuleFolder() + "TVTLSYS/";
    WriteFile(outside + "keep.lsp");
    WriteFile(outside + "sub/keep.txt");
    CSelFileListBox list;
    list.SetFolderPath(outside);
    list.LoadFromFolder();
    // The folder lies outside the container, so RemoveAll deletes nothing here.
    list.RemoveAll();
    EXPECT_TRUE(QFile::exists(outside + "keep.lsp"));
    EXPECT_TRUE(QFile::exists(outside + "sub/keep.txt"));
    // Nor through a link from inside.
    QDir().mkpath(Container() + "Tools");
    // A link inside the container that leads outside it. RemoveAll must not follow it into the
    // outside folder.
    ASSERT_TRUE(QFile::link(outside, Container() + "Tools/StartLoad"));
    list.SetFolderPath(Container() + "Tools/StartLoad/");
    list.RemoveAll();
    EXPECT_TRUE(QFile::exists(outside + "keep.lsp"));
    EXPECT_TRUE(QFile::exists(outside + "sub/keep.txt"));
}

TEST_F(ListBoxes, DataFileListKeepsEachPathOnce)
{
    CCmdDataListBox list;
    // "/data/Part.DWG" and "/data/part.dwg" differ only in letter case and count as one path, and
    // the first one is kept. "other.txt" sorts before "Part.DWG" only when case is ignored.
    fileAnswers.push_back({"/data/Part.DWG", "/data/part.dwg", "/data/other.txt"});
    list.AddFiles();
    EXPECT_EQ(fileRequests.back().filter, "All File (*)");
    EXPECT_EQ(list.Entries(), QStringList({"/data/other.txt", "/data/Part.DWG"}));
    Select(list, {"/data/other.txt"});
    list.RemoveSelected();
    EXPECT_EQ(list.Entries(), QStringList{"/data/Part.DWG"});
    list.RemoveAll();
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ListBoxes, MenusOfferTheirCommands)
{
    CAddCmdListBox commands;
    CSelFileListBox programs;
    CCmdDataListBox data;
    EXPECT_EQ(MenuTexts(*commands.BuildMenu()), QStringList({"New", "Remove", "Remove All", "Cancel"}));
    // The file lists put a separator before Cancel, and the command list has none.
    EXPECT_EQ(MenuTexts(*programs.BuildMenu()), QStringList({"Add", "Remove", "Remove All", "-", "Cancel"}));
    EXPECT_EQ(MenuTexts(*data.BuildMenu()), MenuTexts(*programs.BuildMenu()));
    // The menu's New runs the dialog.
    commands.SetKeyPath(StartKey(), Tools());
    DialogScript script;
    EnterCommand(script, "REGEN");
    // The menu's New takes the same path as AddCommand, including the scripted dialog.
    commands.OnMenuCommand(CAddCmdListBox::ID_NEW);
    EXPECT_EQ(commands.Entries(), QStringList{"REGEN"});
}
