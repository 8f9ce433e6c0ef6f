// The editor's functions in Lisp: point, distance and angle prompts, and selection sets.
#include "lisptest.h"

using LispEditor = LispTest;

TEST_F(LispEditor, PointPromptsAnsweredFromTheQueue)
{
    struct Case {
        const char* text;
        QStringList answers;
        const char* value;
    };
    // Worked values: getdist from (0,0) to 3,4 gives the hypotenuse 5.0; getangle from (0,0) to
    // 0,1 is 90 degrees, printed as 1.5708 radians, and a typed 180 gives pi.
    const Case cases[] = {
        {R"((getpoint "\nPoint: "))", {"1,2"}, "(1.0 2.0 0.0)"},
        {R"((getpoint '(1 1) "\nPoint: "))", {"@2,2,1"}, "(7.0 8.0 10.0)"},  // relative to LASTPOINT (5,6,9)
        {R"((progn (initget "Close") (getpoint "\nPoint: ")))", {"c"}, R"("Close")"},
        {R"((getpoint))", {""}, "nil"},
        {R"((getcorner '(0 0) "\nCorner: "))", {"4,5"}, "(4.0 5.0 0.0)"},
        {R"((getdist '(0 0)))", {"3,4"}, "5.0"},
        {R"((getdist))", {"0,0", "0,7"}, "7.0"},
        {R"((getangle '(0 0) "\nAngle: "))", {"0,1"}, "1.5708"},
        {R"((getangle))", {"180"}, "3.14159"},
        {R"((getpoint))", {"^C"}, "error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Answers left over by an earlier case would otherwise be taken by this one's prompts.
        cad::inputStream().clear();
        // LASTPOINT is reset on every pass because the "@2,2,1" case adds to (5,6,9), and an
        // earlier prompt may have moved it.
        cad::setVar(QStringLiteral("LASTPOINT"), cad::SysVarPoint{5, 6, 9});
        cad::queueInput(c.answers);
        EXPECT_EQ(value(QString::fromUtf8(c.text)), QString::fromUtf8(c.value));
    }
}

TEST_F(LispEditor, SelectionSetsOfTheDrawing)
{
    // Draws a line (0,0)-(10,0), ended by "", then a circle of radius 5 at (50,50): two entities,
    // so ssname index 2 is past the end.
    ASSERT_EQ(value(R"((command "LINE" '(0 0) '(10 0) "" "CIRCLE" '(50 50) 5))"), QStringLiteral("nil"));
    struct Case {
        const char* text;
        const char* value;
    };
    // The window (-1,-1)-(11,1) wholly holds only the line, so it gives 1.
    const Case cases[] = {
        {R"((sslength (ssget "X")))", "2"},
        {R"((sslength (ssget "_X" '((0 . "circle")))))", "1"},
        {R"((ssget "X" '((0 . "TEXT"))))", "nil"},
        {R"((sslength (ssget "W" '(-1 -1) '(11 1))))", "1"},
        {R"((type (ssname (ssget "L") 0)))", "ENAME"},
        {R"((ssname (ssget "X") 2))", "nil"},
        {R"((type (ssget "C" '(-1 -1) '(60 60) '((8 . "0")))))", "PICKSET"},
        {R"((ssget "Z"))", "error"},
        {R"((sslength 5))", "error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(value(QString::fromUtf8(c.text)), QString::fromUtf8(c.value));
    }
    // The name of the last entity names the circle.
    cad::LispValue name;
    ASSERT_EQ(cad::evaluateLisp(QStringLiteral("(ssname (ssget \"L\") 0)"), &name), cad::RTNORM);
    // The entity name's two words are turned back into an ObjectId to open the entity from C++.
    const cad::ObjectId id = cad::ObjectId::fromEntityName(name.words().w0, name.words().w1);
    cad::ObjectPtr<cad::Entity> e(id, cad::OpenMode::ForRead);
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->dxfName(), "CIRCLE");
}
