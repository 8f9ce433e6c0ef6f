/*
 * Tests how the host runs commands: a registry of command groups looked up by either name, text
 * posted as if typed, Lisp expressions passed to a replaceable evaluator, queued input and script
 * files. The fixture registers commands that append to a shared log. Each test compares that log,
 * the text left pending in the input line and the printed command line with what it expects. SetUp
 * must register the commands before any text is posted. TearDown removes the group and puts back
 * the default Lisp evaluator, so later tests see the stock processor.
 */
#include "testutil.h"

#include "cad/commands.h"
#include "cad/inputstream.h"
#include "cad/lisp.h"

#include <QCoreApplication>
#include <QFile>
#include <stdexcept>

namespace {

// Every fixture command goes into this one group, so TearDown can drop them all with a single
// removeGroup call.
const QString kGroup = QStringLiteral("TEST_COMMANDS");

// Commands added here append to log as they run, so a test reads from log both which commands ran
// and their order.
class Commands : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        log.clear();
        add(QStringLiteral("CMD_A"), [this] { log << QStringLiteral("A"); });
        add(QStringLiteral("CMD_B"), [this] { log << QStringLiteral("B"); });
        // CMD_ASK prompts without blanks, so a space ends its answer; CMD_ASKB accepts blanks, so
        // only a line end does. The cases "CMD_ASK hello world" and "CMD_ASKB hello world" show
        // the difference.
        add(QStringLiteral("CMD_ASK"), [this] { ask(false); });
        add(QStringLiteral("CMD_ASKB"), [this] { ask(true); });
        // Throws, to check that the error is printed with the command's name and that the input
        // after it still runs.
        add(QStringLiteral("CMD_THROW"), [] { throw std::runtime_error("broken"); });
        // Posts at once while running: the text is type-ahead for its own prompt.
        add(QStringLiteral("CMD_POSTASK"), [this] {
            cad::postCommand(QStringLiteral("typed\n"));
            ask(false);
        });
        // Queues a command, then prompts: the queued text waits until the host is idle.
        add(QStringLiteral("CMD_QUEUEASK"), [this] {
            cad::postCommandQueued(QStringLiteral("CMD_A\n"));
            ask(false);
        });
    }
    void TearDown() override
    {
        // The command stack is the host's shared one, so the group is removed here to keep these
        // commands out of other tests.
        cad::commandStack().removeGroup(kGroup);
        // Two tests install evaluators that capture their local lists by reference; leaving one
        // installed would point at a finished test's stack.
        cad::commandProcessor().setLispEvaluator(cad::evaluateCommandLineLisp);
        HostTest::TearDown();
    }
    void add(const QString& name, cad::CommandFunction f)
    {
        // ASSERT in a void helper returns only from the helper, but a failed registration still
        // fails the test.
        ASSERT_EQ(cad::commandStack().addCommand(kGroup, name, name, cad::CMD_MODAL, std::move(f)), cad::Es::eOk);
    }
    void ask(bool blanks)
    {
        QString answer;
        // RTNORM carries an answer and RTCAN means cancelled; any other result is logged as
        // "ask:none", as with the empty line in "CMD_ASK\n\n".
        const int rc = cad::getString(blanks, QStringLiteral("\nText: "), &answer);
        log << (rc == cad::RTNORM ? QStringLiteral("ask:") + answer
                : rc == cad::RTCAN ? QStringLiteral("ask:cancel") : QStringLiteral("ask:none"));
    }
    QStringList log;
};

}  // namespace

TEST_F(Commands, StackLooksUpByEitherNameWithoutCase)
{
    // A local stack, separate from the host's, so this test neither sees nor disturbs the
    // fixture's commands.
    cad::CommandStack stack;
    auto noop = [] {};
    EXPECT_EQ(stack.addCommand(QStringLiteral("G1"), QStringLiteral("SHOWBAR"), QStringLiteral("ZEIGEN"), 3, noop), cad::Es::eOk);
    // The duplicate is found even though the group and the name differ only in case.
    EXPECT_EQ(stack.addCommand(QStringLiteral("g1"), QStringLiteral("showbar"), QStringLiteral("X"), 0, noop), cad::Es::eDuplicateKey);
    // A name with a space, an empty name and an empty function are each refused with
    // eInvalidInput.
    EXPECT_EQ(stack.addCommand(QStringLiteral("G1"), QStringLiteral("TWO WORDS"), QString(), 0, noop), cad::Es::eInvalidInput);
    EXPECT_EQ(stack.addCommand(QStringLiteral("G1"), QString(), QString(), 0, noop), cad::Es::eInvalidInput);
    EXPECT_EQ(stack.addCommand(QStringLiteral("G1"), QStringLiteral("NOFUNC"), QString(), 0, {}), cad::Es::eInvalidInput);

    struct Case { const char* name; bool found; };
    // A leading underscore looks up only the global name: "_showbar" finds SHOWBAR, but "_ZEIGEN"
    // finds nothing because ZEIGEN is the local name. A prefix such as "SHOW", an empty text and a
    // bare "_" find nothing.
    const Case cases[] = {{"SHOWBAR", true}, {"showBar", true}, {"zeigen", true}, {"_showbar", true},
                          {"_ZEIGEN", false}, {"SHOW", false}, {"", false}, {"_", false}};
    for (const Case& c : cases) {
        const auto cmd = stack.lookupCommand(QString::fromLatin1(c.name));
        EXPECT_EQ(cmd.has_value(), c.found) << c.name;
        if (cmd) {
            EXPECT_EQ(cmd->group, QStringLiteral("G1"));
            EXPECT_EQ(cmd->flags, 3);
        }
    }

    // The group added last wins a shared name; removing it uncovers the first again.
    ASSERT_EQ(stack.addCommand(QStringLiteral("G2"), QStringLiteral("SHOWBAR"), QString(), 0, noop), cad::Es::eOk);
    EXPECT_EQ(stack.lookupCommand(QStringLiteral("showbar"))->group, QStringLiteral("G2"));
    // Removing a group also ignores case: "g2" removes G2.
    EXPECT_EQ(stack.removeGroup(QStringLiteral("g2")), cad::Es::eOk);
    EXPECT_EQ(stack.lookupCommand(QStringLiteral("showbar"))->group, QStringLiteral("G1"));
    // Removing a group that is already gone reports eKeyNotFound.
    EXPECT_EQ(stack.removeGroup(QStringLiteral("G2")), cad::Es::eKeyNotFound);
    EXPECT_EQ(stack.removeGroup(QStringLiteral("G1")), cad::Es::eOk);
    EXPECT_FALSE(stack.lookupCommand(QStringLiteral("ZEIGEN")));
    EXPECT_TRUE(stack.groups().isEmpty());
}

TEST_F(Commands, PostedTextsActAsTypedKeys)
{
    const QString esc(QChar(cad::kEscape));
    struct Case {
        QString text;
        QStringList ran;
        QString pending;   // what stays in the input line
        QString printed;   // a part of the command line that must show
    };
    // A text without a final line end stays pending. Escapes cancel whatever was typed before
    // them. Text after an answer that takes no blanks becomes the next command, so "world" is
    // reported as unknown.
    const Case cases[] = {
        {QStringLiteral("CMD_A\n"), {"A"}, {}, {}},
        {QStringLiteral("cmd_a cmd_b\n"), {"A", "B"}, {}, {}},
        {QStringLiteral("CMD_A"), {}, QStringLiteral("CMD_A"), {}},
        {esc + esc + esc + QStringLiteral("CMD_A\r\n"), {"A"}, {}, {}},
        {QStringLiteral("_.CMD_B\n"), {"B"}, {}, {}},
        {QStringLiteral("CMD_A\nCMD_"), {"A"}, QStringLiteral("CMD_"), {}},
        {QStringLiteral("CMD_ASK hello world\n"), {"ask:hello"}, {}, QStringLiteral("Unknown command \"WORLD\"")},
        {QStringLiteral("CMD_ASKB hello world\n"), {"ask:hello world"}, {}, {}},
        {QStringLiteral("CMD_ASK \"a b\"\n"), {"ask:a b"}, {}, {}},
        {QStringLiteral("CMD_ASK\n\n"), {"ask:none"}, {}, {}},
        {QStringLiteral("CMD_ASK hel") + esc + QStringLiteral("CMD_B\n"), {"ask:cancel", "B"}, {}, QStringLiteral("*Cancel*")},
        {QStringLiteral("CMD_ASK"), {}, QStringLiteral("CMD_ASK"), {}},
        {QStringLiteral("CMD_ASK\n"), {"ask:cancel"}, {}, {}},  // nobody can answer
        {QStringLiteral("CMD_POSTASK\n"), {"ask:typed"}, {}, {}},
        {QStringLiteral("xyz\n"), {}, {}, QStringLiteral("\nUnknown command \"XYZ\".  Press F1 for help.")},
        {QStringLiteral("(foo \"a b\"\n (bar 1))\n"), {}, {}, QStringLiteral("\n; error: no function definition: FOO")},
        {QStringLiteral("(foo (bar"), {}, QStringLiteral("(foo (bar"), {}},
        {QStringLiteral("CMD_THROW\nCMD_A\n"), {"A"}, {}, QStringLiteral("\nError in command CMD_THROW: broken")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        log.clear();
        // Both are cleared for each case so that pending text such as "CMD_A" without a line end
        // does not carry into the next case.
        cad::inputStream().clear();
        cad::clearCommandLineText();
        cad::postCommand(c.text);
        EXPECT_EQ(log, c.ran);
        EXPECT_EQ(cad::inputStream().pendingText(), c.pending);
        if (!c.printed.isEmpty()) {
            EXPECT_TRUE(printed().contains(c.printed)) << printed().toStdString();
        }
    }
}

// Script lines of an open Lisp expression join it, line ends and all, however the lines cut its
// strings and escapes; what follows the expression runs after it.
TEST_F(Commands, ScriptLinesOfAnOpenExpressionJoinIt)
{
    QStringList evaluated;
    // Records each expression instead of evaluating it; returning true reports it as handled, so
    // no error is printed.
    cad::commandProcessor().setLispEvaluator([&](const QString& expression) {
        evaluated << expression;
        return true;
    });
    struct Case {
        QStringList lines;
        QStringList evaluated;
        QStringList ran;
    };
    // The first case joins four lines into one expression with line ends: the string opened by "a
    // continues over the next lines, and the backslash at the end of "b\" escapes the line end,
    // not the quote that follows. CMD_A after the closing parenthesis then runs. In the third case
    // the "(" inside the string does not count, so ")" closes the first expression and "(b" opens
    // a second.
    const Case cases[] = {
        {{"(foo \"a", "b\\", "\" (bar", "1))", "CMD_A"}, {"(foo \"a\nb\\\n\" (bar\n1))"}, {"A"}},
        {{"  ", "(progn", "", "(x)", ") CMD_B"}, {"(progn\n\n(x)\n)"}, {"B"}},
        {{"(a \"(\"", ") (b", ")"}, {"(a \"(\"\n)", "(b\n)"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(u'|').toStdString());
        log.clear();
        evaluated.clear();
        cad::inputStream().clear();
        // Lines are fed straight into the input stream and run by the processor, the way a script
        // supplies them, not through postCommand.
        cad::inputStream().addLines(c.lines);
        cad::commandProcessor().run();
        EXPECT_EQ(evaluated, c.evaluated);
        EXPECT_EQ(log, c.ran);
    }
    // An expression left open over many lines takes each line once.
    QStringList lines{QStringLiteral("(progn")};
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("(x)");
    evaluated.clear();
    cad::inputStream().clear();
    cad::inputStream().addLines(lines);
    cad::commandProcessor().run();
    EXPECT_TRUE(evaluated.isEmpty());
    // "(progn" is 6 characters plus a line end, 7 in all, and each "(x)" plus a line end is 4,
    // giving 80007 pending characters. This shows each line is appended once and nothing is
    // evaluated while the expression stays open.
    EXPECT_EQ(cad::inputStream().pendingText().size(), 7 + 20000 * 4);
    // Clears the open expression so it cannot join input in later tests.
    cad::inputStream().clear();
}

TEST_F(Commands, CommandLineShowsPromptAndEcho)
{
    cad::print(QStringLiteral("\nready"));  // anything printed: the next command gets a fresh prompt
    cad::postCommand(QStringLiteral("CMD_ASK yes\n"));
    // After each "Command: " prompt the command name is echoed, the answer is echoed after its own
    // "Text: " prompt, and a fresh prompt follows.
    EXPECT_EQ(printed(), QStringLiteral("\nready\nCommand: CMD_ASK\nText: yes\nCommand: "));
}

// Where a person watches, a text printed while no command runs (a plug-in's timer or dialog) is
// followed by the prompt again once the host is idle; inside a command it is not.
TEST_F(Commands, ThePromptComesBackAfterTextsPrintedWhileIdle)
{
    // The prompt is printed again only in interactive mode; other tests rely on the default, where
    // "CMD_ASK\n" cancels because no answer comes.
    cad::setInteractive(true);
    cad::postCommand(QStringLiteral("CMD_A\n"));
    // Lets the host become idle after CMD_A, so the prints below happen while no command runs.
    QCoreApplication::processEvents();
    cad::clearCommandLineText();
    cad::print(QStringLiteral("\nScanning drawings..."));
    cad::print(QStringLiteral("\nDone."));
    QCoreApplication::processEvents();
    EXPECT_EQ(printed(), QStringLiteral("\nScanning drawings...\nDone.\nCommand: "));
    // A second pass through the event loop adds no further prompt: one prompt follows the two
    // prints.
    QCoreApplication::processEvents();
    EXPECT_EQ(printed(), QStringLiteral("\nScanning drawings...\nDone.\nCommand: "));  // once
    cad::setInteractive(false);
}

TEST_F(Commands, LispExpressionsGoToTheEvaluatorWhole)
{
    QStringList seen;
    // Only expressions starting with "(known" count as handled, so "(other)" is reported with its
    // name in capitals.
    cad::commandProcessor().setLispEvaluator([&](const QString& e) {
        seen << e;
        return e.startsWith(QStringLiteral("(known"));
    });
    cad::postCommand(QStringLiteral("(known \"a (b\" 1) (other)\n"));
    // The "(" inside the string does not split the first expression, and two expressions on one
    // line reach the evaluator separately and in order.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("(known \"a (b\" 1)"), QStringLiteral("(other)")}));
    EXPECT_EQ(countOf(printed(), QStringLiteral("no function definition")), 1);
    EXPECT_TRUE(printed().contains(QStringLiteral("no function definition: OTHER")));
}

TEST_F(Commands, QueuedTextsRunWhenTheHostIsIdle)
{
    cad::postCommandQueued(QStringLiteral("CMD_B\n"));
    EXPECT_TRUE(log.isEmpty());  // not yet: only through the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList{QStringLiteral("B")});

    // Queued from inside a command: its prompt does not take it, it runs after the command.
    log.clear();
    cad::postCommand(QStringLiteral("CMD_QUEUEASK\n"));
    // The prompt inside CMD_QUEUEASK finds no input and cancels; the queued CMD_A runs only after
    // the command ends.
    EXPECT_EQ(log, (QStringList{QStringLiteral("ask:cancel"), QStringLiteral("A")}));
}

TEST_F(Commands, ScriptLinesAnswerOneLineEach)
{
    const QString work = qEnvironmentVariable("VANTREL_TEST_WORK");
    QFile script(work + QStringLiteral("/answers.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Each CRLF line answers one prompt: "with blanks" answers CMD_ASKB whole, "^C" cancels
    // CMD_ASK, and QUIT stops the script, so CMD_B never runs.
    script.write("CMD_ASKB\r\nwith blanks\r\nCMD_ASK\r\n^C\r\nCMD_A\r\nQUIT\r\nCMD_B\r\n");
    script.close();
    bool quitCalled = false;
    // QUIT calls this handler, so the test records the call instead of stopping.
    cad::setQuitHandler([&] { quitCalled = true; });
    cad::postCommand(QStringLiteral("SCRIPT\n%1\n").arg(script.fileName()));
    cad::setQuitHandler({});
    EXPECT_EQ(log, (QStringList{QStringLiteral("ask:with blanks"), QStringLiteral("ask:cancel"), QStringLiteral("A")}));
    EXPECT_TRUE(quitCalled);

    cad::clearQuitRequest();
    cad::clearCommandLineText();
    // A script file that cannot be opened produces a message on the command line, and nothing
    // runs.
    cad::postCommand(QStringLiteral("SCRIPT\nno-such-script\n"));
    EXPECT_TRUE(printed().contains(QStringLiteral("\nCannot open script file \"no-such-script\".")));
}
