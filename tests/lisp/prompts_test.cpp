// Prompts, system variables and alerts from Lisp, answered from a test's queue.
#include "lisptest.h"

#include "ui/messagebox.h"

using LispPrompts = LispTest;

// Each case empties the input stream and the command line, queues its answers and then evaluates.
// Invalid answers get their message and the prompt again; an answer of "^C", or no answer left in
// the queue, cancels with "Function cancelled".
TEST_F(LispPrompts, AnsweredFromTheQueue)
{
    struct Case {
        const char* text;
        QStringList answers;
        const char* value;
        const char* shown;  // a part of the command line that must show
    };
    const Case cases[] = {
        {R"((getstring "\nName: "))", {"first second"}, R"("first")", "\nName: first"},
        {R"((getstring T "\nText: "))", {"first second"}, R"("first second")", ""},
        {R"((getstring 1))", {"a b"}, R"("a b")", ""},
        {R"((getstring))", {""}, R"("")", ""},
        {R"((getint "\nN: "))", {"x", "1.5", "40000", "12"}, "12",
         "\nN: x\nRequires an integer value.\nN: 1.5\nRequires an integer value.\nN: 40000"
         "\nRequires an integer between -32768 and 32767.\nN: 12"},
        {R"((progn (initget 6) (getint)))", {"0", "-1", "3"}, "3", "\nValue must be positive and nonzero."},
        {R"((progn (initget 2) (getreal)))", {"0", "-1"}, "-1.0", "\nValue must be nonzero."},
        {R"((getreal))", {"2.5"}, "2.5", ""},
        {R"((getreal))", {"1e2"}, "100.0", ""},
        {R"((getreal))", {""}, "nil", ""},
        {R"((progn (initget "Yes No") (getint "\n? ")))", {"maybe", "n"}, R"("No")",
         "\nRequires an integer value or option keyword."},
        {R"((progn (initget 1 "Load Unload") (getkword "\nOption: ")))", {"", "u"}, R"("Unload")", ""},
        {R"((getkword))", {""}, "nil", ""},
        {R"((getstring))", {"^C"}, "error", "*Cancel*\n; error: Function cancelled"},
        {R"((getint))", {}, "error", "*Cancel*\n; error: Function cancelled"},  // nobody to answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cad::inputStream().clear();
        cad::clearCommandLineText();
        cad::queueInput(c.answers);
        EXPECT_EQ(value(QString::fromUtf8(c.text)), QString::fromUtf8(c.value));
        EXPECT_TRUE(printed().contains(QString::fromUtf8(c.shown))) << printed().toStdString();
        // No queued answer may be left over, so each case uses exactly the answers it lists.
        EXPECT_FALSE(cad::inputStream().hasLines());
    }
}

TEST_F(LispPrompts, SystemVariablesKeepTheirTypes)
{
    // System variables start from their defaults so that ORTHOMODE reads 0.
    cad::resetSysVars();
    EXPECT_EQ(value(QStringLiteral("(getvar \"orthomode\")")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("(setvar \"orthomode\" 1)")), QStringLiteral("1"));
    EXPECT_EQ(cad::getVarInt(QStringLiteral("ORTHOMODE")), 1);
    EXPECT_EQ(value(QStringLiteral("(getvar \"LastPoint\")")), QStringLiteral("(0.0 0.0 0.0)"));
    // setvar answers the 2D list as given, but LASTPOINT stores a 3D point with z set to 0.
    EXPECT_EQ(value(QStringLiteral("(setvar \"lastpoint\" '(1 2))")), QStringLiteral("(1 2)"));
    cad::SysVarValue v;
    ASSERT_EQ(cad::getVar(QStringLiteral("LASTPOINT"), &v), cad::RTNORM);
    EXPECT_EQ(std::get<cad::SysVarPoint>(v), (cad::SysVarPoint{1, 2, 0}));
    // An unknown name answers nil, not an error.
    EXPECT_EQ(value(QStringLiteral("(getvar \"nosuchvar\")")), QStringLiteral("nil"));
    // The defaults are restored so that later tests do not see the changed ORTHOMODE and
    // LASTPOINT.
    cad::resetSysVars();
}

TEST_F(LispPrompts, AlertShowsAMessageBox)
{
    QStringList shown;
    const auto previous = ui::setMessageBoxAnswerer([&](const ui::MessageBoxRequest& box) {
        shown << box.text;
        return ui::IDOK;
    });
    EXPECT_EQ(value(QStringLiteral("(alert \"Can't Load Quarnel.Arx\")")), QStringLiteral("nil"));
    // The previous answerer is put back before the check, so a failing expectation does not leave
    // this test's answerer in place.
    ui::setMessageBoxAnswerer(previous);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Can't Load Quarnel.Arx")});
}
