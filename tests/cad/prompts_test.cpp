// Prompts for numbers, points, distances and angles, answered from a queue, by a click in the
// view, and cancelled.
#include "testutil.h"

#include "cad/commands.h"

#include <QTimer>
#include <QWidget>

#include <cmath>

using Prompts = HostTest;

namespace {

// One row per number prompt: flags and keywords go to initGet, answers are queued, and the rest is
// what the prompt must return and print.
struct NumberCase {
    const char* what;
    bool integer;
    // RSG_ bits passed to initGet.
    int flags;
    // Space-separated keywords; an answer may be an abbreviation, as "d" for "Default".
    const char* keywords;
    // Consumed in order, one answer per showing of the prompt.
    QStringList answers;
    int rc;
    double value;      // when rc is RTNORM
    QString input;     // getInput after RTKWORD
    int asksAgain;     // how often the prompt was shown again
};

}  // namespace

TEST_F(Prompts, NumbersFromAQueue)
{
    // "1,5" is rejected, so a comma is no decimal sign; in the last row 1.5 and 40000 are rejected
    // while -32768 is accepted; "nobody left to answer" asks once more after "x" and cancels when
    // the queue is empty.
    const NumberCase cases[] = {
        {"a real", false, 0, "", {"2.5"}, cad::RTNORM, 2.5, {}, 0},
        {"exponent and sign", false, 0, "", {"-1e-3"}, cad::RTNORM, -0.001, {}, 0},
        {"empty takes the caller's default", false, 0, "", {""}, cad::RTNONE, 0, {}, 0},
        {"no null asks again", false, cad::RSG_NONULL, "", {"", "3"}, cad::RTNORM, 3, {}, 1},
        {"text is no number", false, 0, "", {"abc", "1,5", "4"}, cad::RTNORM, 4, {}, 2},
        {"no zero", false, cad::RSG_NOZERO, "", {"0", "0.0", "7"}, cad::RTNORM, 7, {}, 2},
        {"no negative", false, cad::RSG_NONEG, "", {"-2", "0"}, cad::RTNORM, 0, {}, 1},
        {"a keyword", false, 0, "Default Other", {"d"}, cad::RTKWORD, 0, "Default", 0},
        {"any text under RSG_OTHER", false, cad::RSG_OTHER, "", {"0.35x"}, cad::RTKWORD, 0, "0.35x", 0},
        {"escape line cancels", false, 0, "", {"^C"}, cad::RTCAN, 0, {}, 0},
        {"nobody left to answer", false, 0, "", {"x"}, cad::RTCAN, 0, {}, 1},
        {"an integer", true, 0, "", {"12"}, cad::RTNORM, 12, {}, 0},
        {"not an integer", true, 0, "", {"1.5", "40000", "-32768"}, cad::RTNORM, -32768, {}, 2},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftover input and printed text from the previous case are cleared so counts start at
        // zero.
        cad::inputStream().clear();
        cad::clearCommandLineText();
        cad::queueInput(c.answers);
        cad::initGet(c.flags, QString::fromLatin1(c.keywords));
        // Sentinels left untouched unless the prompt writes a result.
        double real = -99;
        int integer = -99;
        const int rc = c.integer ? cad::getInt(QStringLiteral("\nValue: "), &integer)
                                 : cad::getReal(QStringLiteral("\nValue: "), &real);
        EXPECT_EQ(rc, c.rc);
        if (rc == cad::RTNORM) {
            EXPECT_DOUBLE_EQ(c.integer ? integer : real, c.value);
        }
        if (rc == cad::RTKWORD) {
            EXPECT_EQ(inputText(), c.input);
        }
        // Each rejected answer shows the prompt once more: two rejects mean three "\nValue: ".
        EXPECT_EQ(countOf(printed(), QStringLiteral("\nValue: ")), 1 + c.asksAgain) << printed().toStdString();
    }
}

TEST_F(Prompts, PointsTypedAbsoluteAndRelative)
{
    // A typed 2D point takes this elevation as its z.
    cad::setVar(QStringLiteral("ELEVATION"), 2.0);
    struct Case {
        QStringList answers;
        cad::Point3d last;  // LASTPOINT before the prompt
        int rc;
        cad::Point3d point;
        // How many "\nInvalid point." lines the answers cause.
        int invalid;
    };
    const Case cases[] = {
        {{"1,2"}, {}, cad::RTNORM, {1, 2, 2}, 0},  // a 2D point lies at the elevation
        {{"1.5,-2,3"}, {}, cad::RTNORM, {1.5, -2, 3}, 0},
        {{"@10,5"}, {100, 50, 7}, cad::RTNORM, {110, 55, 7}, 0},
        {{"@1,1,1"}, {100, 50, 7}, cad::RTNORM, {101, 51, 8}, 0},
        {{"@"}, {3, 4, 5}, cad::RTNORM, {3, 4, 5}, 0},
        {{"abc", "1,2,3,4", "1,", "5,6,0"}, {}, cad::RTNORM, {5, 6, 0}, 3},
        {{"^C"}, {}, cad::RTCAN, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.join(u'|').toStdString());
        cad::inputStream().clear();
        cad::clearCommandLineText();
        // Set per case, because an accepted point overwrites it.
        cad::setVar(QStringLiteral("LASTPOINT"), cad::SysVarPoint{c.last.x, c.last.y, c.last.z});
        cad::queueInput(c.answers);
        cad::Point3d p(-1, -1, -1);
        EXPECT_EQ(cad::getPoint(nullptr, QStringLiteral("\nPoint: "), &p), c.rc);
        EXPECT_EQ(countOf(printed(), QStringLiteral("\nInvalid point.")), c.invalid);
        if (c.rc == cad::RTNORM) {
            expectNear(p, c.point);
            expectNear(cad::getVarPoint(QStringLiteral("LASTPOINT")), c.point);  // the point answered becomes the last point
        } else {
            // A cancelled prompt leaves LASTPOINT as it was.
            expectNear(cad::getVarPoint(QStringLiteral("LASTPOINT")), c.last);
        }
    }
}

TEST_F(Prompts, PointPromptsTakeKeywordsAndComplainInTheirWords)
{
    // "x" is neither a point nor a keyword, so the prompt complains and reads "c", which
    // abbreviates Close.
    cad::queueInput({QStringLiteral("x"), QStringLiteral("c")});
    cad::initGet(0, QStringLiteral("Close Undo"));
    cad::Point3d p;
    EXPECT_EQ(cad::getPoint(nullptr, QStringLiteral("\nNext point or [Close/Undo]: "), &p), cad::RTKWORD);
    // inputText returns the full keyword, not the abbreviation typed.
    EXPECT_EQ(inputText(), QStringLiteral("Close"));
    EXPECT_TRUE(printed().contains(QStringLiteral("\nPoint or option keyword required.")));
}

TEST_F(Prompts, DistancesAndAnglesFromNumbersOrPoints)
{
    const cad::Point3d base(10, 10, 0);
    struct Case {
        bool angle;
        bool withBase;
        int flags;
        QStringList answers;
        int rc;
        double value;
    };
    const double deg = cad::kPi / 180;
    // From base (10,10), "13,14" is 3 across and 4 up, so 5; with RSG_NOZERO the point (10,10)
    // gives 0 and is rejected like "0". Angles come back in radians, wrapped into one turn: -90 is
    // 270 degrees, 400 is 40; (10,20) lies straight up from the base, 90 degrees; from (0,0) to
    // (-1,-1) is 225 degrees.
    const Case cases[] = {
        {false, true, 0, {"7.5"}, cad::RTNORM, 7.5},
        {false, true, 0, {"13,14"}, cad::RTNORM, 5},                   // from the base point
        {false, false, 0, {"0,0", "@3,4"}, cad::RTNORM, 5},             // two points when there is no base
        {false, true, cad::RSG_NOZERO, {"10,10", "0", "4"}, cad::RTNORM, 4},
        {false, false, 0, {"0,0", "^C"}, cad::RTCAN, 0},
        {true, true, 0, {"90"}, cad::RTNORM, 90 * deg},                 // typed in degrees
        {true, true, 0, {"-90"}, cad::RTNORM, 270 * deg},
        {true, true, 0, {"400"}, cad::RTNORM, 40 * deg},
        {true, true, 0, {"10,20"}, cad::RTNORM, 90 * deg},              // the direction from the base point
        {true, false, 0, {"0,0", "-1,-1"}, cad::RTNORM, 225 * deg},
        {true, true, 0, {""}, cad::RTNONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.join(u'|').toStdString());
        cad::inputStream().clear();
        cad::queueInput(c.answers);
        // Flags only, so no keywords linger from an earlier case.
        cad::initGet(c.flags);
        double v = -1;
        // Without a base point, a distance or angle is taken from two points answered in turn.
        const cad::Point3d* b = c.withBase ? &base : nullptr;
        const int rc = c.angle ? cad::getAngle(b, QStringLiteral("\nAngle: "), &v) : cad::getDist(b, QStringLiteral("\nDistance: "), &v);
        EXPECT_EQ(rc, c.rc);
        if (rc == cad::RTNORM) {
            EXPECT_NEAR(v, c.value, 1e-12);
        }
    }
}

TEST_F(Prompts, AClickInTheViewAnswersWithAPointOfTheUcs)
{
    // A UCS moved and turned a quarter: the view's world point comes back in its coordinates.
    {
        cad::CoordSystem ucs;
        // Origin at world (100,0,0), x along world Y, y along world -X: the click at (100,5,0) is
        // 5 along x and 0 along y, so the answer is (5,0,0).
        ucs.origin = cad::Point3d(100, 0, 0);
        ucs.xAxis = cad::Vector3d(0, 1, 0);
        ucs.yAxis = cad::Vector3d(-1, 0, 0);
        cad::setCurrentUcs(ucs);
    }
    cad::setInteractive(true);
    const cad::Point3d base(0, 0, 0);
    cad::Tracking seen;
    // The timer fires while getPoint waits, so the tracking state it records is the one the prompt
    // set up.
    QTimer::singleShot(10, [&] {
        seen = cad::tracking();
        cad::trackCursor(cad::Point3d(100, 5, 0));
        cad::pickPoint(cad::Point3d(100, 5, 0));
    });
    cad::Point3d p;
    EXPECT_FALSE(cad::isPointRequested());
    EXPECT_EQ(cad::getPoint(&base, QStringLiteral("\nPoint: "), &p), cad::RTNORM);
    expectNear(p, cad::Point3d(5, 0, 0));
    EXPECT_EQ(seen.kind, cad::Tracking::Kind::Point);
    ASSERT_TRUE(seen.base);
    // The UCS base (0,0,0) maps to world (100,0,0).
    expectNear(*seen.base, cad::Point3d(100, 0, 0));  // the rubber band starts at the base point, in the world
    // The request is cleared once the point is answered.
    EXPECT_FALSE(cad::isPointRequested());

    // A text prompt takes no clicks: the click is dropped and the keys answer.
    QTimer::singleShot(10, [] {
        // The click arrives while a text prompt waits and is ignored; the typed line answers.
        cad::pickPoint(cad::Point3d(1, 1, 0));
        cad::inputStream().type(QStringLiteral("typed\n"));
    });
    QString text;
    EXPECT_EQ(cad::getString(false, QStringLiteral("\nText: "), &text), cad::RTNORM);
    EXPECT_EQ(text, QStringLiteral("typed"));

    // Escape while a point prompt waits.
    QTimer::singleShot(10, [] { cad::inputStream().type(QString(QChar(cad::kEscape))); });
    EXPECT_EQ(cad::getCorner(base, QStringLiteral("\nCorner: "), &p), cad::RTCAN);
    cad::setInteractive(false);
    // Interactive mode and the UCS are reset so later tests start from the defaults.
    cad::setCurrentUcs({});
}

TEST_F(Prompts, UserBreakDropsWhatWasTypedBeforeTheEscape)
{
    // While the claim is held, typed keys stay pending instead of being handled at once.
    const cad::CommandProcessor::InputClaim claim;  // as while a command runs: the keys wait
    EXPECT_FALSE(cad::userBreak());
    cad::inputStream().type(QStringLiteral("abc") + QChar(cad::kEscape) + QStringLiteral("def"));
    // The escape is found among the pending keys; it and everything typed before it are dropped,
    // and "def" stays.
    EXPECT_TRUE(cad::userBreak());
    EXPECT_EQ(cad::inputStream().pendingText(), QStringLiteral("def"));
    // The escape was consumed by the first call, so a second call finds none.
    EXPECT_FALSE(cad::userBreak());
}
