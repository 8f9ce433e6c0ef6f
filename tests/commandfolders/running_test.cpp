// One click on a Command List row, a Command Tree node's label or a Software Tablet button posts
// exactly the text RunItemCommand makes of the item's command, after loading its program, and the
// host runs it as typed keys.
#include "commandtest.h"
#include "../support/handinput.h"

#include "commandfolders/itemdialogs/commanditemdlg.h"
#include "commandfolders/softtablet/tabletbutton.h"

#include "bar/drawing/lisputils.h"

#include "cad/commands.h"
#include "cad/editor.h"
#include "cad/entitylist.h"
#include "cad/linker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace commandtest;

namespace {

// The form the "\e\e\e" prefix of an item's command takes once posted, as the expected load and
// run strings of the first test are built from it.
const QString ESC3(3, QChar(27));

// The command line's lines, to count what was printed apart from the echo of what was typed.
QStringList Lines(const QString& text)
{
    // Counting whole lines that equal a string skips the echo of the typed call: "(showfolder
    // ...)" contains "shown" nowhere as a full line, so only the program's printed output is
    // counted.
    return text.split(u'\n');
}

// A Lisp program that defines a function printing the folder it is given.
const QByteArray kShowProgram = "(defun showfolder (f) (princ (strcat \"\\nshown \" f)))\n";

// Every helper here builds one item named "Show" and clicks it the way a person would, so each
// test can run the same steps over the three folder kinds.
class Running : public CommandTest {
protected:
    // An item "Show" of the kind whose program and command are given; the folder's content is
    // made and the item's folder holds the program. Answers the item folder.
    QString MakeItem(int type, const QString& program, const QString& command, const QByteArray& programText)
    {
        const QString key = ItemKey(QStringLiteral("Show"));
        // The last argument is true only for the Command List kind; the record holds the command,
        // two empty fields, the program name and zero.
        StoreItem(key, {command, QString(), QString(), program, 0}, type == CFolderNode::kCommandList);
        // The item folder is what %NOWPATH% becomes in the first test: its expected run string is
        // built from this value.
        const QString folder = FolderPath() + QStringLiteral("Show/");
        // With an empty program name no file is written, which the 300-character test relies on.
        if (!program.isEmpty())
            WriteFile(folder + program, programText);
        // Both TYPE values must be stored before MakeBar, since the bar builds the folder's
        // content from them.
        SetNumber(kPageKey, "TYPE", 1);
        SetNumber(FolderKey("F"), "TYPE", uint32_t(type));
        MakeBar();
        return folder;
    }
    // A click where a person clicks the item: its row, its label, its button.
    void ClickItem(int type)
    {
        // Each case clicks the first item only; tests that use this helper store a single item, so
        // there is nothing else to hit.
        switch (type) {
        case CFolderNode::kCommandList: {
            auto* list = Content<CCommandListCtrl>();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            break;
        }
        case CFolderNode::kCommandTree: {
            auto* tree = Content<CCommandTreeCtrl>();
            // The label's centre is used because a click left of the label lands on the expand
            // button, which runs nothing.
            const QRect label = tree->visualItemRect(tree->topLevelItem(0));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, label.center());
            break;
        }
        case CFolderNode::kSoftTablet: {
            auto* tablet = Content<CSoftTabletWnd>();
            // The tablet's button widget is clicked directly rather than a point on the pane.
            QTest::mouseClick(tablet->Pane()->Button(0), Qt::LeftButton);
            break;
        }
        }
    }
};

// Each looping test runs once per kind, resetting the bar and configuration in between.
const int kKinds[] = {CFolderNode::kCommandList, CFolderNode::kCommandTree, CFolderNode::kSoftTablet};

}  // namespace

// Two clicks must give four posts in load, run, load, run order, so the program is loaded again on
// each click.
TEST_F(Running, AClickLoadsTheLispProgramThenPostsTheCommandOncePerClick)
{
    for (int type : kKinds) {
        SCOPED_TRACE(type);
        // Clearing the bar, configuration and command line keeps one kind's output from adding to
        // the next kind's counts.
        DeleteMainBar();
        DeleteConfiguration();
        cad::clearCommandLineText();
        const QString folder =
            MakeItem(type, QStringLiteral("show.lsp"), QStringLiteral("\\e\\e\\e(showfolder \"%NOWPATH%\")\\n"), kShowProgram);
        PostRecorder recorder;
        ClickItem(type);
        ClickItem(type);
        const QString load = ESC3 + QStringLiteral("(Load \"") + folder + QStringLiteral("show.lsp\")\n");
        // Worked from the stored command: "\e\e\e" becomes ESC3, %NOWPATH% becomes the item folder
        // and "\n" a real line end, so the posted text is ESC3 + (showfolder "folder") plus a
        // newline.
        const QString run = ESC3 + QStringLiteral("(showfolder \"") + folder + QStringLiteral("\")\n");
        ASSERT_EQ(recorder.posts.size(), 4);
        for (int i : {0, 2}) {
            EXPECT_EQ(Visible(recorder.posts[i]), Visible(load));
            EXPECT_EQ(Visible(recorder.posts[i + 1]), Visible(run));
        }
        // Two lines "shown <folder>" show the loaded function really ran once per click, not just
        // that text was posted.
        EXPECT_EQ(Lines(cad::commandLineText()).count(QStringLiteral("shown ") + folder), 2)
            << cad::commandLineText().toStdString();
    }
}

TEST_F(Running, ADoubleClickPostsOnceADragNoneAndTheTreeNodeTurns)
{
    struct Case {
        int type;
        const char* gesture;
        int posts;
        // Empty for the tree, whose order lambda keeps its default of an empty list.
        QStringList order;  // the list's and the tablet's order afterwards
    };
    const Case cases[] = {
        {CFolderNode::kCommandList, "double", 1, {"Show", "Other"}},
        {CFolderNode::kCommandTree, "double", 1, {}},
        {CFolderNode::kSoftTablet, "double", 1, {"Show", "Other"}},
        // The list runs a row when it is pressed, and the drag that follows moves it.
        {CFolderNode::kCommandList, "drag", 1, {"Other", "Show"}},
        {CFolderNode::kCommandTree, "drag", 1, {}},
        {CFolderNode::kSoftTablet, "drag", 0, {"Other", "Show"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.gesture);
        DeleteMainBar();
        DeleteConfiguration();
        const bool list = c.type == CFolderNode::kCommandList;
        StoreItem(ItemKey("Show"), {"(princ \"show\")\\n", {}, {}, {}, 0}, list);
        // The tree gets a child under Show so a double click has something to expand; the other
        // kinds get a second item so a drag has a place to drop.
        if (c.type == CFolderNode::kCommandTree)
            StoreItem(ItemKey("Show") + "Container\\Child\\", {"(princ \"child\")\\n", {}, {}, {}, 0}, false);
        else
            StoreItem(ItemKey("Other"), {"(princ \"other\")\\n", {}, {}, {}, 0}, list);
        // Show is put first so item(0) and Button(0) are the item the gesture starts on.
        SetOrder(OrderKey(), {"Show", "Other"});
        SetNumber(kPageKey, "TYPE", 1);
        SetNumber(FolderKey("F"), "TYPE", uint32_t(c.type));
        MakeBar();

        QWidget* surface = nullptr;
        QPoint at, beyond;
        std::function<QStringList()> order = [] { return QStringList(); };
        if (auto* l = Content<CCommandListCtrl>()) {
            surface = l->viewport();
            at = l->visualItemRect(l->item(0)).center();
            // Ten pixels below the second row puts the drop after Other, so a moved Show ends
            // last: {"Other", "Show"}.
            beyond = QPoint(at.x(), l->visualItemRect(l->item(1)).bottom() + 10);
            order = [l] { return QStringList({l->item(0)->text(), l->item(1)->text()}); };
        } else if (auto* t = Content<CCommandTreeCtrl>()) {
            surface = t->viewport();
            at = t->visualItemRect(t->topLevelItem(0)).center();
            // The tree has no second top-level row, so the drag simply moves 40 pixels down from
            // the label.
            beyond = at + QPoint(0, 40);
        } else if (auto* tablet = Content<CSoftTabletWnd>()) {
            surface = tablet->Pane();
            at = tablet->Pane()->Button(0)->geometry().center();
            beyond = tablet->Pane()->Button(1)->geometry().center();
            order = [tablet] { return QStringList({tablet->Pane()->Button(0)->text(), tablet->Pane()->Button(1)->text()}); };
        }
        // A null surface means none of the three contents was built for this kind.
        ASSERT_TRUE(surface);
        PostRecorder recorder;
        if (std::string(c.gesture) == "double")
            handinput::DoubleClick(surface, at);
        else
            handinput::Drag(surface, at, beyond);
        // QStringList(n, s) repeats s n times: one post for a double click, one for a list drag
        // (the press runs the row), none for a tablet drag.
        EXPECT_EQ(recorder.posts, QStringList(c.posts, QStringLiteral("(princ \"show\")\n")));
        if (auto* t = Content<CCommandTreeCtrl>())
            EXPECT_EQ(t->topLevelItem(0)->isExpanded(), std::string(c.gesture) == "double") << "a double click turns the node";
        EXPECT_EQ(order(), c.order);
    }
}

TEST_F(Running, AModuleGetsOneInitOverTwoClicksAndAProgramEndsBeforeTheCommand)
{
    for (int type : kKinds) {
        SCOPED_TRACE(type);
        DeleteMainBar();
        DeleteConfiguration();
        cad::clearCommandLineText();
        QByteArray module;
        {
            // The module's bytes are copied into the item folder as tool.arx, so it is loaded from
            // there like any item program.
            QFile file(QStringLiteral(TEST_MODULE_PATH));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            module = file.readAll();
        }
        const QString folder = MakeItem(type, QStringLiteral("tool.arx"), QStringLiteral("(progn (terpri) (princ \"after\"))\\n"), module);
        ClickItem(type);
        ClickItem(type);
        // One "testmodule: msg 1" line over two clicks means the module is initialised only on its
        // first load, while "after" shows the command ran on both clicks.
        EXPECT_EQ(Lines(cad::commandLineText()).count(QStringLiteral("testmodule: msg 1")), 1);
        EXPECT_EQ(Lines(cad::commandLineText()).count(QStringLiteral("after")), 2);
        // Unloading here lets the next kind load the module afresh and print its init line again.
        cad::unloadModule(folder + QStringLiteral("tool.arx"), false, true);
    }

    // A program is started and waited for: its mark is there when the command arrives.
    DeleteMainBar();
    DeleteConfiguration();
    // The script sleeps 0.3 seconds and then touches ran.mark next to itself, so the mark exists
    // only if the click waited for it to end.
    const QString folder = MakeItem(CFolderNode::kCommandList, QStringLiteral("prep.exe"),
                                    QStringLiteral("(princ \"posted\")\\n"),
                                    "#!/bin/sh\nsleep 0.3\ntouch \"$(dirname \"$0\")/ran.mark\"\n");
    // The written file lacks the owner execute bit until it is added here, and it must have it to
    // be started.
    QFile::setPermissions(folder + "prep.exe", QFile::permissions(folder + "prep.exe") | QFile::ExeOwner);
    bool markFirst = false;
    PostRecorder recorder;
    QObject::connect(&cad::inputStream(), &cad::InputStream::pendingTextChanged, Content<CCommandListCtrl>(),
                     [&](const QString& text) {
                         // The mark is checked at the moment the command reaches the input line;
                         // markFirst stays false if the command arrives first.
                         if (text.contains(QStringLiteral("posted")))
                             markFirst = QFile::exists(folder + "ran.mark");
                     });
    ClickItem(CFolderNode::kCommandList);
    EXPECT_TRUE(markFirst);
    // Only the command is posted for a program of this kind; unlike the Lisp file, it is not
    // loaded through a posted text.
    EXPECT_EQ(recorder.posts, QStringList{QStringLiteral("(princ \"posted\")\n")});
}

TEST_F(Running, TheTextActsAsTypedKeys)
{
    StoreItem(ItemKey("Cancel"), {"\\e\\e\\e(progn (terpri) (princ \"cancelled first\"))\\n", {}, {}, {}, 0}, true);
    StoreItem(ItemKey("Waits"), {"ZOOM", {}, {}, {}, 0}, true);
    SetOrder(OrderKey(), {"Cancel", "Waits"});
    auto* list = OpenFolder<CCommandListCtrl>(CFolderNode::kCommandList);
    ASSERT_TRUE(list);

    // A command waiting at a prompt is cancelled by the three escapes, then the item runs.
    cad::setInteractive(true);
    QString activeAtClick;
    // The zero timer fires while postCommand is still waiting on LINE, so activeAtClick records
    // the command the escapes must cancel.
    QTimer::singleShot(0, list, [&] {
        activeAtClick = cad::commandProcessor().activeCommand();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    });
    cad::postCommand(QStringLiteral("LINE\n"));  // returns when LINE has ended
    // Interactive mode is switched off again so the second click's text does not wait at a prompt.
    cad::setInteractive(false);
    EXPECT_EQ(activeAtClick, QStringLiteral("LINE"));
    EXPECT_TRUE(cad::commandProcessor().activeCommand().isEmpty());
    EXPECT_EQ(Lines(cad::commandLineText()).count(QStringLiteral("cancelled first")), 1) << cad::commandLineText().toStdString();

    // Without a final line end the text stays in the input line.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    // With no final line end, "ZOOM" stays pending and no command starts.
    EXPECT_EQ(cad::inputStream().pendingText(), QStringLiteral("ZOOM"));
    EXPECT_TRUE(cad::commandProcessor().activeCommand().isEmpty());
}

TEST_F(Running, AClickOnAnExpandButtonRunsNothing)
{
    StoreItem(ItemKey("Parent"), {"(princ \"parent ran\")\\n", {}, {}, {}, 0}, false);
    StoreItem(ItemKey("Parent") + "Container\\Child\\", {"(princ \"child ran\")\\n", {}, {}, {}, 0}, false);
    auto* tree = OpenFolder<CCommandTreeCtrl>(CFolderNode::kCommandTree);
    ASSERT_TRUE(tree);
    QTreeWidgetItem* parent = tree->topLevelItem(0);
    ASSERT_EQ(parent->childCount(), 1);
    const QRect label = tree->visualItemRect(parent);
    PostRecorder recorder;
    // Half an indentation left of the label, at its vertical centre, is the expand button's place;
    // the assertion confirms this before the clicks rely on it.
    const QPoint button(label.left() - tree->indentation() / 2, label.center().y());
    ASSERT_TRUE(tree->IsOnExpandButton(parent, button));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(parent->isExpanded());
    EXPECT_TRUE(recorder.posts.isEmpty());
    // A second click on the button collapses the node again, and it still posts nothing.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, button);
    EXPECT_FALSE(parent->isExpanded());
    EXPECT_TRUE(recorder.posts.isEmpty());

    // The node's label runs it, a parent like any other; empty space below runs nothing.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, label.center());
    EXPECT_EQ(recorder.posts, QStringList{QStringLiteral("(princ \"parent ran\")\n")});
    // The label click also makes the parent the current item.
    EXPECT_EQ(tree->currentItem(), parent);
    // Two pixels above the viewport's bottom lies below the only row, because the child is
    // collapsed, so the post count stays at one.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(label.center().x(), tree->viewport()->height() - 2));
    EXPECT_EQ(recorder.posts.size(), 1);
}

TEST_F(Running, ACommandOf300CharactersSurvivesLoadAndSave)
{
    // Eight characters of (princ ", 288 x's, two for ") and two for the unexpanded "\n" make 8 +
    // 288 + 2 + 2 = 300.
    const QString command = "(princ \"" + QString(288, u'x') + "\")\\n";
    ASSERT_EQ(command.size(), 300);
    for (int type : kKinds) {
        SCOPED_TRACE(type);
        DeleteMainBar();
        DeleteConfiguration();
        MakeItem(type, QString(), command, {});
        const QString key = ItemKey("Show");
        CRegistryKey k;
        // Removing the item's stored key after the bar has loaded means the final check passes
        // only if saving wrote COMMAND back; chopped(1) drops the key's last character.
        k.DeleteKey(os::HKEY_LOCAL_MACHINE, key.chopped(1));
        switch (type) {
        case CFolderNode::kCommandList:
            EXPECT_EQ(Content<CCommandListCtrl>()->GetItem(0)->GetCommand(), command);
            Content<CCommandListCtrl>()->SaveItems();
            break;
        case CFolderNode::kCommandTree:
            EXPECT_EQ(Content<CCommandTreeCtrl>()->Record(Content<CCommandTreeCtrl>()->topLevelItem(0))->GetCommand(), command);
            Content<CCommandTreeCtrl>()->SaveItems();
            break;
        case CFolderNode::kSoftTablet: {
            // The tablet writes an item when it changes: a Modify confirmed as it stands.
            auto* tablet = Content<CSoftTabletWnd>();
            // The first button is selected so ID_MODIFY_ITEM opens that item's dialog, which the
            // script confirms with OK unchanged.
            tablet->Pane()->SelectButton(0);
            DialogScript script;
            script.Then<CCommandItemDlg>([](CCommandItemDlg& d) { Click(d, "okButton"); });
            tablet->OnCommand(CSoftTabletWnd::ID_MODIFY_ITEM);
            break;
        }
        }
        // The stored command must still be all 300 characters after loading and saving.
        EXPECT_EQ(Text(key, "COMMAND"), command);
    }
}

TEST_F(Running, AnItemOfTheBomWizardDrawsAndTagsWithOneClick)
{
    LoadWizardModule();
    const QString folder = MakeItem(CFolderNode::kCommandList, QStringLiteral("drawpipe.lsp"),
                                    QStringLiteral("(drawpipe \"%NOWPATH%\")\\n"), QByteArray());
    // The wizard writes the routine and its record into the item's folder: true on OK only.
    DialogScript script;
    // The first wizard dialog is rejected and the second filled in with PIPES and V-100, which is
    // why the two calls below return false and then true.
    script.Then<QDialog>([](QDialog& d) { d.reject(); }).Then<QDialog>([](QDialog& d) {
        EXPECT_STREQ(d.metaObject()->className(), "CLumekoDlg");
        d.findChild<QComboBox*>(QStringLiteral("id245"))->setEditText(QStringLiteral("PIPES"));
        d.findChild<QLineEdit*>(QStringLiteral("id237"))->setText(QStringLiteral("V-100"));
        d.accept();
    });
    EXPECT_FALSE(InvokeLumeko(folder + "drawpipe.lsp", QStringLiteral("drawpipe")));
    EXPECT_TRUE(InvokeLumeko(folder + "drawpipe.lsp", QStringLiteral("drawpipe")));

    // The person answers the routine's prompts once its call is on the command line.
    bool answered = false;
    QObject::connect(&cad::inputStream(), &cad::InputStream::pendingTextChanged, Content<CCommandListCtrl>(),
                     [&](const QString& text) {
                         // The flag makes the points queue only once, the first time the call
                         // shows up in the input line.
                         if (!answered && text.contains(u"(drawpipe")) {
                             answered = true;
                             // Two points and then an empty answer, given to the routine's
                             // prompts.
                             cad::queueInput({QStringLiteral("0,0"), QStringLiteral("10,0"), QString()});
                         }
                     });
    ClickItem(CFolderNode::kCommandList);
    EXPECT_TRUE(answered);
    cad::EntityList line;
    // Reading the last entity with its VANTREL data gives DXF groups: 0 is the entity type, 8 the
    // layer, and 1000 a string of extended data.
    ASSERT_EQ(cad::entGet(cad::entLast(), line, {"VANTREL"}), cad::Es::eOk) << cad::commandLineText().toStdString();
    EXPECT_EQ(*cad::findGroup(line, 0)->string(), "LINE");
    EXPECT_EQ(*cad::findGroup(line, 8)->string(), "PIPES");
    const cad::EntityGroup* id = cad::findGroup(line, 1000);
    ASSERT_TRUE(id);
    EXPECT_EQ(*id->string(), "V-100");
}
