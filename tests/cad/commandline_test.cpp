// The host's command-line window: keys typed in its input line reach the input stream as keys.
#include "testutil.h"

#include "commandlinewidget.h"

#include "cad/commands.h"

#include <QPlainTextEdit>
#include <QTest>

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
