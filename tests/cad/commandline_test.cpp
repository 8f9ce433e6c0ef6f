// The host's command-line window: keys typed in its input line reach the input stream as keys.
#include "testutil.h"

#include "commandlinewidget.h"
#include "drawingview.h"
#include "mainwindow.h"

#include "cad/commands.h"

#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

// A bar docked at the window's left holding a list of blocks, as a plug-in's bar does.
QListWidget* addBarList(QMainWindow& window)
{
    auto* bar = new QDockWidget(QStringLiteral("Bar"), &window);
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("VALVE"), QStringLiteral("PUMP")});
    bar->setWidget(list);
    window.addDockWidget(Qt::LeftDockWidgetArea, bar);
    return list;
}

}  // namespace

TEST(CommandLineWindow, TypedKeysRunCommandsAndShowInTheHistory)
{
    cad::setInteractive(false);
    cad::inputStream().clear();
    QStringList ran;
    cad::commandStack().addCommand(QStringLiteral("TEST_TYPED"), QStringLiteral("TYPED_CMD"), QString(), 0,
                                   [&] { ran << QStringLiteral("ran"); });
    CommandLineWidget line;
    line.show();
    CommandInput* input = line.input();

    QTest::keyClicks(input, QStringLiteral("typed_cmx"));
    EXPECT_EQ(input->text(), QStringLiteral("typed_cmx"));  // nothing complete yet: shown in the input line
    QTest::keyClick(input, Qt::Key_Backspace);
    QTest::keyClicks(input, QStringLiteral("d"));
    QTest::keyClick(input, Qt::Key_Space);  // a blank ends a command name
    EXPECT_EQ(ran, QStringList{QStringLiteral("ran")});
    EXPECT_TRUE(input->text().isEmpty());

    QTest::keyClicks(input, QStringLiteral("abc"));
    QTest::keyClick(input, Qt::Key_Escape);  // cancels what was typed
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(ran.size(), 1);
    EXPECT_TRUE(input->text().isEmpty());

    auto* history = line.findChild<QPlainTextEdit*>();
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->toPlainText().contains(QStringLiteral("Command: typed_cmd")));
    cad::commandStack().removeGroup(QStringLiteral("TEST_TYPED"));
}

TEST(CommandLineWindow, ProgressRowsShowOnceTheEventLoopRuns)
{
    // Nothing that ran before counts: what it left to the event loop (a prompt to show again, keys
    // to run) runs now, no "Command:" prompt comes back when this test prints (nobody watches),
    // and the history starts empty instead of full of earlier rows.
    cad::setInteractive(false);
    cad::inputStream().clear();
    QCoreApplication::processEvents();
    cad::clearCommandLineText();
    CommandLineWidget line;
    line.show();
    QPlainTextEdit* history = line.history();
    cad::print(QStringLiteral("\nCommand: SCAN\n"));
    const QString before = history->toPlainText();
    for (int i = 1; i <= 500; ++i)
        cad::printf("\r Process %d", i);
    EXPECT_EQ(history->toPlainText(), before);  // no repaint a row
    QCoreApplication::processEvents();
    EXPECT_EQ(history->toPlainText(), before + QStringLiteral(" Process 500"));
    cad::print(QStringLiteral("\r Process 501"));
    cad::print(QStringLiteral("\nDone"));  // any other text shows the waiting row first
    EXPECT_EQ(history->toPlainText(), before + QStringLiteral(" Process 501\nDone"));
}

// A script that runs itself prints without end: the host keeps the rows its window keeps, no more.
TEST(CommandLineWindow, KeepsTheRowsItsWindowShows)
{
    cad::clearCommandLineText();
    CommandLineWidget line;
    for (int pass = 1; pass <= 3 * cad::kCommandLineRows; ++pass)
        cad::printf("\nCommand: SCRIPT\nEnter script file name: self.scr pass %d", pass);
    const QString kept = cad::commandLineText();
    EXPECT_EQ(kept.count(u'\n') + 1, cad::kCommandLineRows);
    EXPECT_TRUE(kept.endsWith(QStringLiteral("\nEnter script file name: self.scr pass %1").arg(3 * cad::kCommandLineRows)));
    EXPECT_EQ(line.history()->toPlainText(), kept);
    cad::print(QStringLiteral("\r rewritten"));  // a row rewritten after the cut stays one row
    EXPECT_TRUE(cad::commandLineText().endsWith(QStringLiteral("\n rewritten")));
    cad::clearCommandLineText();
}

// A block dropped from a bar leaves the focus in the bar's list; while the insertion asks, the
// keys typed there (a point, Enters for the defaults) answer it on the command line, and an
// escape cancels. Keys typed while nothing asks stay where the focus is.
TEST(CommandLineWindow, KeysTypedAnywhereAnswerTheRunningPrompt)
{
    cad::setInteractive(false);
    cad::inputStream().clear();
    cad::documentManager().closeAllDocuments();
    cad::documentManager().createNewDocument();
    cad::Database& db = *cad::curDoc()->database();
    {
        const cad::DocumentLock lock(cad::curDoc());
        cad::ObjectPtr<cad::BlockTable> table(db.blockTableId(), cad::OpenMode::ForWrite);
        auto* block = new cad::BlockTableRecord;
        block->setName("VALVE");
        cad::ObjectId id;
        ASSERT_EQ(table->add(id, block), cad::Es::eOk);
        appendClosed(*block, new cad::Line({0, 0, 0}, {10, 0, 0}));
        block->close();
    }
    QMainWindow window;
    auto* line = new CommandLineWidget;
    window.setCentralWidget(line);
    QListWidget* list = addBarList(window);
    window.show();
    list->setFocus();

    cad::setInteractive(true);
    QTimer::singleShot(0, list, [list] {
        QTest::keyClicks(list, QStringLiteral("30,20"));
        for (int i = 0; i < 4; ++i)  // the point's end, then the defaults of X scale, Y scale, rotation
            QTest::keyClick(list, Qt::Key_Return);
    });
    QTimer::singleShot(5000, [] { cad::inputStream().type(QString(QChar(cad::kEscape))); });  // never stuck
    cad::postCommand(QStringLiteral("INSERT\nVALVE\n"));
    {
        cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForRead);
        ASSERT_EQ(ms->entityIds().size(), 1u) << cad::commandLineText().toStdString();
        cad::ObjectPtr<cad::BlockReference> ref(ms->entityIds()[0], cad::OpenMode::ForRead);
        ASSERT_TRUE(ref);
        expectNear(ref->position(), {30, 20, 0});
    }

    // An escape typed in the list cancels the prompt; nothing is inserted.
    QTimer::singleShot(0, list, [list] { QTest::keyClick(list, Qt::Key_Escape); });
    cad::postCommand(QStringLiteral("INSERT\nVALVE\n"));
    EXPECT_EQ(cad::ObjectPtr<cad::BlockTableRecord>(db.modelSpaceId(), cad::OpenMode::ForRead)->entityIds().size(), 1u);

    // With nothing asking, the list keeps its keys: they type no command.
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClicks(list, QStringLiteral("p"));
    EXPECT_TRUE(line->input()->text().isEmpty());
    cad::setInteractive(false);
}

// After work in a bar (a list item clicked, a web page), a click in the drawing takes the keys to
// the command line, and keys typed while the drawing or the host's window has the focus go there,
// whether a prompt waits or not.
TEST(CommandLineWindow, AClickInTheDrawingAndKeysOverTheWindowGoToTheCommandLine)
{
    cad::setInteractive(false);
    cad::inputStream().clear();
    cad::documentManager().closeAllDocuments();
    cad::documentManager().createNewDocument();
    MainWindow window;
    QListWidget* list = addBarList(window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    CommandInput* input = window.commandLine()->input();

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(list->hasFocus());
    QTest::mouseClick(window.view(), Qt::LeftButton, {}, window.view()->rect().center());
    EXPECT_TRUE(input->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("LIN"));
    EXPECT_EQ(input->text(), QStringLiteral("LIN"));

    // The focus on the window itself (no window of it holds it): its keys go on typing.
    window.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &window);
    QTest::keyClicks(&window, QStringLiteral("E"));
    EXPECT_EQ(input->text(), QStringLiteral("LINE"));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(input->text().isEmpty());
    // The list keeps the keys it takes.
    list->setFocus();
    QTest::keyClicks(list, QStringLiteral("p"));
    EXPECT_TRUE(input->text().isEmpty());
    cad::inputStream().clear();
}
