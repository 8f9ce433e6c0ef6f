// Dragging a set with a callback, and the temporary vectors over the view.
#include "testutil.h"

#include <QTimer>

namespace {

// Fixture whose SetUp adds one line from (0,0,0) to (10,0,0) and puts it alone in a selection set,
// so every drag below moves exactly that entity.
class Drag : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        line = addEntity(new cad::Line({0, 0, 0}, {10, 0, 0}));
        ASSERT_EQ(cad::ssAdd(line, {}, &set), cad::RTNORM);
    }

    // A callback that moves the set from the origin to the cursor, and records the cursors.
    cad::DragCallback mover()
    {
        // The translation carries the origin onto the cursor, so cursor (7,2,0) gives a matrix
        // that maps (0,0,0) to (7,2,0), as the interactive test checks.
        return [this](const cad::Point3d& cursor, cad::Matrix3d& xform) {
            cursors.push_back(cursor);
            xform = cad::Matrix3d::translation(cursor - cad::Point3d::kOrigin);
            return cad::RTNORM;
        };
    }

    cad::ObjectId line;
    cad::SelectionSetName set;
    std::vector<cad::Point3d> cursors;
};

}  // namespace

TEST_F(Drag, TheNextPointAnswerEndsTheDrag)
{
    // Each case gives initGet flags and keywords, the answers queued, the expected return code
    // and, where it applies, the point, the input text and how many callbacks ran.
    struct Case {
        int flags;
        const char* keywords;
        QStringList answers;
        int rc;
        cad::Point3d point;
        QString input;
        int callbacks;
    };
    const Case cases[] = {
        {0, "", {"5,6"}, cad::RTNORM, {5, 6, 0}, {}, 1},
        {0, "", {"text", "@1,1"}, cad::RTNORM, {3, 4, 4}, {}, 1},  // relative to LASTPOINT (2,3,4)
        {0, "Base", {"b"}, cad::RTKWORD, {}, "Base", 0},
        {cad::RSG_OTHER, "", {"45"}, cad::RTSTR, {}, "45", 0},
        {cad::RSG_NONULL, "", {"", "^C"}, cad::RTCAN, {}, {}, 0},
        {0, "", {""}, cad::RTNONE, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.join(u'|').toStdString());
        // Input, command line, recorded cursors and LASTPOINT are reset each time, so a case does
        // not inherit what the one before left.
        cad::inputStream().clear();
        cad::clearCommandLineText();
        cursors.clear();
        cad::setVar(QStringLiteral("LASTPOINT"), cad::SysVarPoint{2, 3, 4});
        cad::queueInput(c.answers);
        // Called just before dragGen so its flags and keywords govern that prompt: RSG_OTHER turns
        // "45" into RTSTR, and RSG_NONULL refuses "" so the following ^C cancels.
        cad::initGet(c.flags, QString::fromLatin1(c.keywords));
        cad::Point3d p;
        EXPECT_EQ(cad::dragGen(set, QStringLiteral("\nPlace it: "), mover(), &p), c.rc);
        // Only an accepted point reaches the callback; the refused "text", keywords, strings,
        // Enter and cancel add none.
        EXPECT_EQ(int(cursors.size()), c.callbacks);
        if (c.rc == cad::RTNORM) {
            expectNear(p, c.point);
            // The last cursor recorded is the point returned.
            expectNear(cursors.back(), c.point);
        }
        if (c.rc == cad::RTKWORD || c.rc == cad::RTSTR) {
            EXPECT_EQ(inputText(), c.input);
        }
    }
    // The drag shows, it does not move: the caller does.
    cad::ObjectPtr<cad::Line> l(line, cad::OpenMode::ForRead);
    expectNear(l->startPoint(), cad::Point3d(0, 0, 0));
    EXPECT_EQ(cad::tracking().kind, cad::Tracking::Kind::None);
    // A set name that ssAdd did not return here makes dragGen fail with RTERROR.
    cad::SelectionSetName none{12345};
    EXPECT_EQ(cad::dragGen(none, QStringLiteral("\nPlace it: "), mover(), nullptr), cad::RTERROR);
}

TEST_F(Drag, CursorMovesShowTheCallbacksTransformationUntilAClick)
{
    // Interactive mode lets the timer's trackCursor and pickPoint calls answer the prompt while
    // dragGen waits.
    cad::setInteractive(true);
    cad::Tracking during;
    QTimer::singleShot(10, [&] {
        cad::trackCursor(cad::Point3d(1, 1, 0));
        cad::trackCursor(cad::Point3d(7, 2, 0));
        // Tracking is copied mid-drag, because it is reset once the drag ends.
        during = cad::tracking();
        cad::pickPoint(cad::Point3d(8, 3, 0));
    });
    cad::Point3d p;
    const cad::Point3d base(1, 2, 0);
    EXPECT_EQ(cad::dragGen(set, QStringLiteral("\nPlace it: "), mover(), &p, &base), cad::RTNORM);
    cad::setInteractive(false);
    expectNear(p, cad::Point3d(8, 3, 0));
    ASSERT_EQ(cursors.size(), 3u);  // two moves and the click
    EXPECT_EQ(during.kind, cad::Tracking::Kind::Drag);
    ASSERT_TRUE(during.base);
    expectNear(*during.base, base);  // the rubber band's start
    EXPECT_EQ(during.dragIds, std::vector<cad::ObjectId>{line});
    // The last move, not the click, set this matrix.
    expectNear(cad::Point3d::kOrigin.transformBy(during.dragXform), cad::Point3d(7, 2, 0));
    EXPECT_EQ(cad::tracking().kind, cad::Tracking::Kind::None);
}

TEST_F(Drag, AComplementVectorDrawnTwiceIsGone)
{
    const cad::Point3d a(0, 0, 0), b(5, 5, 0), c(9, 1, 0);
    // Colour -1 draws a complement vector, which a second drawing of the same segment removes.
    cad::grDraw(a, b, -1, 0);
    cad::grDraw(b, c, 1, 1);
    EXPECT_EQ(cad::temporaryVectors().size(), 2u);
    cad::grDraw(b, a, -1, 0);  // the same vector the other way round takes the first away
    ASSERT_EQ(cad::temporaryVectors().size(), 1u);
    // Only the b-c vector remains, keeping its colour and highlight.
    EXPECT_EQ(cad::temporaryVectors()[0].color, 1);
    EXPECT_TRUE(cad::temporaryVectors()[0].highlight);
    cad::grDraw(b, c, 1, 1);  // a coloured vector does not take anything away
    EXPECT_EQ(cad::temporaryVectors().size(), 2u);
    cad::clearTemporaryVectors();
    EXPECT_TRUE(cad::temporaryVectors().empty());
}
