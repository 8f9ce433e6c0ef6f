// The drop point under a pixel and the two drags of the insertions.
#include "insertionfixture.h"

#include "bar/drawing/docdatamanager.h"
#include "folderpanes/blockdrag.h"

#include <QTimer>

namespace {

// Snapped quarter turns come out rounded to ten digits, so the expected values here use this
// rounded constant rather than a multiple of kPi.
constexpr double kTenDigitQuarter = 1.570796327;

// Registers a 400 by 300 widget as the drawing view, with a view window of the same size, and adds
// a 10-unit line for the drags to show.
class Drags : public InsertionTest {
protected:
    void SetUp() override
    {
        InsertionTest::SetUp();
        view = std::make_unique<QWidget>();
        view->resize(400, 300);
        cad::registerDrawingView(view.get());
        // One drawing unit per pixel, so the pixel conversions have known results.
        cad::curDoc()->database()->setViewWindow(cad::Extents3d({0, 0, 0}, {400, 300, 0}));
        line = AddEntity(new cad::Line({0, 0, 0}, {10, 0, 0}));
    }
    void TearDown() override
    {
        cad::unregisterDrawingView(view.get());
        InsertionTest::TearDown();
    }
    std::unique_ptr<QWidget> view;
    cad::ObjectId line;
};

}  // namespace

TEST_F(Drags, PixelLandsOnTheUcsPlaneInUcsCoordinates)
{
    cad::Point3d world;
    ASSERT_TRUE(cad::coordFromPixelToWorld(view.get(), QPoint(100, 50), &world));
    cad::Point3d p;
    ASSERT_TRUE(PixelToUcsPoint(100, 50, p));
    ExpectNear(p, world);

    cad::CoordSystem ucs;
    ucs.origin = cad::Point3d(10, 20, 5);
    cad::setCurrentUcs(ucs);
    ASSERT_TRUE(PixelToUcsPoint(100, 50, p));
    // The point is projected onto the UCS plane. With the origin at (10,20,5), world (x,y) becomes
    // (x-10,y-20) and z becomes 0.
    ExpectNear(p, cad::Point3d(world.x - 10, world.y - 20, 0));
    cad::setCurrentUcs({});

    cad::unregisterDrawingView(view.get());
    // Once no view is registered, the conversion fails.
    EXPECT_FALSE(PixelToUcsPoint(100, 50, p));
}

TEST_F(Drags, OrthoSnapLeavesTheLimitsAlone)
{
    const struct {
        double in, out;
    } cases[] = {
        {0.3, 0}, {0.7853981635, 0.7853981635}, {0.7853981636, kTenDigitQuarter}, {2.3561944905, 2.3561944905},
        {2.4, 3.141592654}, {4.0, 4.712388981}, {5.4977871445, 5.4977871445}, {5.5, 0}, {-0.5, 0}, {7.0, 0},
    };
    // Each result is compared exactly. The odd eighth turns come back unchanged, while -0.5 and
    // 7.0 both land on 0.
    for (const auto& c : cases)
        EXPECT_EQ(SnapOrthoAngle(c.in), c.out) << c.in;
}

TEST_F(Drags, RotationFromTypedDegreesOrAPickedPoint)
{
    const struct {
        int ortho;
        const char* answer;
        double angle;
    } cases[] = {
        {0, "30", 30 * kDegreeToRadian},
        {0, "12.5abc", 12.5 * kDegreeToRadian},  // read as far as it is a number
        {1, "44", 0},
        {1, "46", kTenDigitQuarter},
        {1, "45", 45 * kDegreeToRadian},  // exactly the limit: left alone
        {1, "-30", 0},
        {1, "400", 0},
        {0, "0,1", cad::kPi / 2},
        {1, "1,1.19", kTenDigitQuarter},  // a point at 50 degrees
        {1, "1,1", 0},                    // exactly 45 degrees of the full pi lies below the limit
    };
    for (const auto& c : cases) {
        // ORTHOMODE is set per case: 0 keeps the typed or pointed angle, and 1 snaps it. For
        // example, the point (1,1.19), about 50 degrees, goes to a quarter turn.
        SCOPED_TRACE(c.answer);
        cad::setVar(QStringLiteral("ORTHOMODE"), c.ortho);
        cad::queueInput({QString::fromLatin1(c.answer)});
        double angle = -1;
        ASSERT_EQ(DragEntityRotation({0, 0, 0}, line, QStringLiteral("\nAngle: "), angle), cad::RTNORM);
        EXPECT_NEAR(angle, c.angle, 1e-12);
        EXPECT_TRUE(cad::temporaryVectors().empty());  // the last rubber band is taken away
    }
    // A cancel returns RTCAN and leaves the output angle as it was.
    cad::queueInput({"^C"});
    double angle = -1;
    EXPECT_EQ(DragEntityRotation({0, 0, 0}, line, QStringLiteral("\nAngle: "), angle), cad::RTCAN);
    EXPECT_EQ(angle, -1);
}

TEST_F(Drags, MoveShowsTheParkedEntityAtTheCursor)
{
    const cad::Point3d parking = ParkingPoint();
    EXPECT_EQ(parking, cad::Point3d(1e10, 1e10, 0));
    // The entity is drawn at the far-off parking point, and the drag transform carries it to the
    // cursor relative to the base (2,3).
    SetDragParking(parking, {2, 3, 0});
    cad::Matrix3d xform;
    cad::Point3d picked;
    cad::setInteractive(true);
    cad::Point3d shown;
    // This runs only once DragEntityToPoint is waiting in the event loop for input.
    QTimer::singleShot(0, [&] {
        cad::trackCursor({7, 8, 0});
        shown = parking.transformBy(cad::tracking().dragXform);
        EXPECT_EQ(cad::temporaryVectors().size(), 1u);  // the rubber band from the base point
        cad::trackCursor({9, 9, 0});
        EXPECT_EQ(cad::temporaryVectors().size(), 1u);  // the one before was taken away
        cad::pickPoint({9, 9, 0});
    });
    ASSERT_EQ(DragEntityToPoint({2, 3, 0}, line, QStringLiteral("\nPoint: "), picked), cad::RTNORM);
    ExpectNear(shown, cad::Point3d(7, 8, 0));
    ExpectNear(picked, cad::Point3d(9, 9, 0));
    EXPECT_TRUE(cad::temporaryVectors().empty());
    // The picked point is also stored as LASTPOINT.
    ExpectNear(cad::getVarPoint(QStringLiteral("LASTPOINT")), cad::Point3d(9, 9, 0));
}
