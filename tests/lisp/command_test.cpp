// The Lisp command function: host commands answered by the arguments, PAUSE, commands that go on
// after the arguments run out, and cancelling.
#include "lisptest.h"

#include "cad/commands.h"

#include <QFile>
#include <QTimer>

namespace {

const QString kGroup = QStringLiteral("LISPTEST");

class LispCommand : public LispTest {
protected:
    void SetUp() override
    {
        LispTest::SetUp();
        log.clear();
        add(QStringLiteral("ASK1"), 1);
        add(QStringLiteral("ASK3"), 3);
    }
    void TearDown() override
    {
        cad::commandStack().removeGroup(kGroup);
        LispTest::TearDown();
    }
    // A command asking `count` texts ("First: ", ...); it logs each answer and ends at a cancel.
    void add(const QString& name, int count)
    {
        ASSERT_EQ(cad::commandStack().addCommand(kGroup, name, name, cad::CMD_MODAL,
                                                 [this, count] {
                                                     static const char* prompts[] = {"\nFirst: ", "\nSecond: ", "\nThird: "};
                                                     for (int i = 0; i < count; ++i) {
                                                         QString s;
                                                         const int rc = cad::getString(false, QString::fromLatin1(prompts[i]), &s);
                                                         log << (rc == cad::RTNORM ? s : rc == cad::RTNONE ? QStringLiteral("<enter>")
                                                                                                           : QStringLiteral("<cancel>"));
                                                         if (rc == cad::RTCAN)
                                                             return;
                                                     }
                                                 }),
                  cad::Es::eOk);
    }
    QStringList log;
};

}  // namespace

TEST_F(LispCommand, PauseHandsOnePromptToTheQueuedLine)
{
    cad::queueInput({QStringLiteral("typed")});
    cad::postCommand(QStringLiteral("(command \"ASK3\" \"a b\" PAUSE 3)\n"));
    EXPECT_EQ(log, (QStringList{"a b", "typed", "3"}));
    EXPECT_EQ(printed(), QStringLiteral("\nCommand: (command \"ASK3\" \"a b\" PAUSE 3)"
                                        "\nFirst: a b\nSecond: typed\nThird: 3\nnil\nCommand: "));
}

TEST_F(LispCommand, WithCmdechoOffTheCommandsPromptsAndAnswersAreNotShown)
{
    // The Lisp's own prompts and messages still show; a command's prompts return with CMDECHO 1.
    cad::queueInput({QStringLiteral("typed"), QStringLiteral("me")});
    cad::postCommand(QStringLiteral("(progn (setvar \"CMDECHO\" 0) (command \"ASK3\" \"a\" PAUSE) (prompt \"\\nsaid\") "
                                    "(command \"c\") (getstring \"\\nName: \") (setvar \"CMDECHO\" 1) (command \"ASK1\" \"d\"))\n"));
    EXPECT_EQ(log, (QStringList{"a", "typed", "c", "d"}));
    EXPECT_TRUE(printed().endsWith(QStringLiteral("\nsaid\nName: me\nFirst: d\nnil\nCommand: "))) << printed().toStdString();
}

TEST_F(LispCommand, PauseAndWhatTheLispLeftOpenWaitForThePersonsKeys)
{
    cad::setInteractive(true);
    QTimer::singleShot(10, [] { cad::inputStream().type(QStringLiteral("typed\n")); });
    QTimer::singleShot(20, [] { cad::inputStream().type(QStringLiteral("la")); });
    QTimer::singleShot(30, [] { cad::inputStream().type(QStringLiteral("st\n")); });
    EXPECT_EQ(value(QStringLiteral("(progn (command \"ASK3\" \"a\" PAUSE) (setq between 1))")), QStringLiteral("1"));
    cad::setInteractive(false);
    EXPECT_EQ(log, (QStringList{"a", "typed", "last"}));
}

TEST_F(LispCommand, ArgumentsBecomeTypedAnswers)
{
    struct Case {
        const char* text;
        QStringList answers;  // queued lines for what the arguments leave open
        QStringList log;
    };
    const Case cases[] = {
        {R"((command "ASK3" 1 2.5 -0.1))", {}, {"1", "2.5", "-0.1"}},
        {R"((command "_.ask1" '(1 2.5)))", {}, {"1,2.5"}},
        {R"((command "ASK1" (list 1 2 (/ 1.0 3))))", {}, {"1,2,0.3333333333333333"}},
        {R"((command "ASK3" "" nil "x" "z"))", {}, {"<enter>", "x", "z"}},  // nil is no answer
        // Arguments left when a command ends start the next command.
        {R"((command "ASK1" "a" "ASK1" "b" "" "ASK1" "c"))", {}, {"a", "b", "c"}},
        // Answers that run out: the command goes on with the normal input ...
        {R"((command "ASK3" "a"))", {"b", "c"}, {"a", "b", "c"}},
        // ... and when nobody answers it is cancelled.
        {R"((command "ASK3" "a"))", {}, {"a", "<cancel>"}},
        // A later (command) of the same evaluation goes on with the running command.
        {R"((progn (command "ASK3" "a") (setq x (strcat "b" "!")) (command x) (command "c" "ASK1" 4)))", {},
         {"a", "b!", "c", "4"}},
        // (command) alone cancels the running command.
        {R"((progn (command "ASK3" "a") (command) (command "ASK1" "d")))", {}, {"a", "<cancel>", "d"}},
        {R"((vl-cmdf "ASK1" "v"))", {}, {"v"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        cad::inputStream().clear();
        cad::queueInput(c.answers);
        EXPECT_NE(value(QString::fromUtf8(c.text)), QStringLiteral("error"));
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(cad::inputStream().hasLines());
    }
    EXPECT_EQ(errorOf(QStringLiteral("(command \"ASK1\" car)")), QStringLiteral("bad argument type: command: #<SUBR: CAR>"));
}

TEST_F(LispCommand, AnErrorOrACancelEndsTheRunningCommand)
{
    // An error in the Lisp cancels the command it left running.
    EXPECT_TRUE(errorOf(QStringLiteral("(progn (command \"ASK3\" \"a\") (car 1))")).startsWith(QStringLiteral("bad argument type: consp: 1")));
    EXPECT_TRUE(printed().endsWith(QStringLiteral("*Cancel*")));
    EXPECT_EQ(log, (QStringList{"a", "<cancel>"}));

    // The person cancelling a paused prompt cancels the command and then the Lisp.
    log.clear();
    cad::queueInput({QStringLiteral("^C"), QStringLiteral("left for later")});
    EXPECT_EQ(errorOf(QStringLiteral("(progn (command \"ASK3\" PAUSE \"b\") (setq after t))")),
              QStringLiteral("Function cancelled"));
    EXPECT_EQ(log, QStringList{"<cancel>"});
    EXPECT_EQ(value(QStringLiteral("after")), QStringLiteral("nil"));
    EXPECT_TRUE(cad::inputStream().hasLines());
}

TEST_F(LispCommand, ScriptLinesAnswerPausesAndWhatTheLispLeftOpen)
{
    const QString path = qEnvironmentVariable("VANTREL_TEST_WORK") + QStringLiteral("/pause.scr");
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("(setq n (getint \"\\nCount: \"))\r\n7\r\n(command \"ASK3\" n PAUSE)\r\ntwo\r\nthree\r\nASK1\r\nlast\r\n");
    script.close();
    cad::postCommand(QStringLiteral("(command \"_.script\" \"%1\")\n").arg(path));
    EXPECT_EQ(log, (QStringList{"7", "two", "three", "last"}));
    EXPECT_TRUE(printed().contains(QStringLiteral("\nCount: 7\n7\nCommand: (command \"ASK3\" n PAUSE)"
                                                  "\nFirst: 7\nSecond: two\nThird: three\nnil\nCommand: ASK1")))
        << printed().toStdString();
}

TEST_F(LispCommand, ACommandThatEvaluatesLispKeepsItsOwnAnswers)
{
    // A command whose prompt is answered by the Lisp, and which itself evaluates Lisp with a
    // prompt of its own: that inner prompt reads the normal input, not the outer answers.
    ASSERT_EQ(cad::commandStack().addCommand(kGroup, QStringLiteral("NESTED"), QStringLiteral("NESTED"), cad::CMD_MODAL,
                                             [this] {
                                                 QString s;
                                                 cad::getString(false, QStringLiteral("\nOuter: "), &s);
                                                 log << s;
                                                 cad::LispValue v;
                                                 cad::evaluateLisp(QStringLiteral("(getstring \"\\nInner: \")"), &v);
                                                 log << v.toQString();
                                                 cad::getString(false, QStringLiteral("\nOuter: "), &s);
                                                 log << s;
                                             }),
              cad::Es::eOk);
    cad::queueInput({QStringLiteral("inner")});
    EXPECT_EQ(value(QStringLiteral("(command \"NESTED\" \"o1\" \"o2\")")), QStringLiteral("nil"));
    EXPECT_EQ(log, (QStringList{"o1", "inner", "o2"}));
}

TEST_F(LispCommand, EditorReactorsHearEveryCommandAndItsEnd)
{
    ASSERT_EQ(cad::commandStack().addCommand(kGroup, QStringLiteral("PEEK"), QStringLiteral("PEEK"),
                                             cad::CMD_MODAL | cad::CMD_TRANSPARENT, [this] { log << "peek"; }),
              cad::Es::eOk);
    ASSERT_EQ(cad::commandStack().addCommand(kGroup, QStringLiteral("BREAKS"), QStringLiteral("BREAKS"), cad::CMD_MODAL,
                                             [] { throw std::runtime_error("broken"); }),
              cad::Es::eOk);
    // Quoted event names, a reactor made without arguments, callbacks by name and as lambdas.
    EXPECT_NE(value(QStringLiteral(
                  "(progn (vl-load-com) (setq heard nil)\r\n"
                  "  ; a comment line\r\n"
                  "  (defun hear (reactor data_list) (setq heard (cons (strcat \"will \" (car data_list)) heard)))\r\n"
                  "  (setq r1 (vlr-editor-reactor nil '((:vlr-commandWillStart . hear))))\r\n"
                  "  (setq r2 (vlr-editor-reactor))\r\n"
                  "  (defun note (what r d) (setq heard (cons (list what (car d) (eq r r2)) heard)))\r\n"
                  "  (vlr-reaction-set r2 ':vlr-commandEnded (function (lambda (r d) (note 'ended r d))))\r\n"
                  "  (vlr-reaction-set r2 ':vlr-commandCancelled (function (lambda (r d) (note 'cancelled r d))))\r\n"
                  "  (vlr-reaction-set r2 ':vlr-commandFailed (function (lambda (r d) (note 'failed r d))))\r\n"
                  "  (type r2))")),
              QStringLiteral("error"));
    const QString heard = QStringLiteral("(reverse heard)");
    cad::postCommand(QStringLiteral("ASK3 a 'PEEK b \x1b"));  // transparent inside, then cancelled
    cad::postCommand(QStringLiteral("BREAKS\n"));
    value(QStringLiteral("(command \"ASK1\" \"x\")"));
    EXPECT_EQ(log, (QStringList{"a", "peek", "b", "<cancel>", "x"}));
    EXPECT_EQ(value(heard), QStringLiteral("(\"will ASK3\" \"will PEEK\" (ENDED \"PEEK\" T) (CANCELLED \"ASK3\" T) "
                                           "\"will BREAKS\" (FAILED \"BREAKS\" T) \"will ASK1\" (ENDED \"ASK1\" T))"));

    // A removed reactor hears nothing more; the other goes on. A failing callback stops neither
    // the command nor the other reactors.
    value(QStringLiteral("(progn (setq heard nil) (vlr-remove r2) (setq r3 (vlr-editor-reactor nil '((:vlr-commandEnded . car)))))"));
    value(QStringLiteral("(command \"ASK1\" \"y\")"));
    EXPECT_EQ(value(heard), QStringLiteral("(\"will ASK1\")"));
    EXPECT_EQ(log.last(), QStringLiteral("y"));
    EXPECT_EQ(value(QStringLiteral("(vlr-remove r2)")), QStringLiteral("nil"));
    EXPECT_EQ(errorOf(QStringLiteral("(vlr-reaction-set 1 ':vlr-commandEnded 'car)")), QStringLiteral("bad argument type: VLR-object: 1"));
}

TEST_F(LispCommand, InitgetWaitsForTheNextLispInputNotTheCommandsPrompts)
{
    // The keywords set before a (command ...) belong to the getpoint after it, not to LINE.
    cad::queueInput({QStringLiteral("u")});
    EXPECT_EQ(value(QStringLiteral("(progn (command \"LINE\" \"0,0\") (initget \"U C\") (command \"5,0\")"
                                   " (setq r (getpoint '(5 0) \"\")) (command \"\") r)")),
              QStringLiteral("\"U\""));
    EXPECT_EQ(value(QStringLiteral("(cdr (assoc 11 (entget (entlast))))")), QStringLiteral("(5.0 0.0 0.0)"));
}
