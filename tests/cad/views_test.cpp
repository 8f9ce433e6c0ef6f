// The drawing views as the API sees them: pixels to world points, the view under a screen
// point, and zooming.
#include "testutil.h"

#include "cad/commands.h"

#include <QWidget>

namespace {

// Fixture that gives each test a 200 by 100 pixel widget registered as a drawing view, and
// afterwards unregisters it and puts the UCS back to the world's.
class Views : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The size is set before registering; every expected point below assumes a view twice as
        // wide as tall.
        view.resize(200, 100);
        cad::registerDrawingView(&view);
    }
    void TearDown() override
    {
        cad::unregisterDrawingView(&view);
        // Resetting here as well keeps a tilted UCS from a failed case out of the next test.
        cad::setCurrentUcs({});
        HostTest::TearDown();
    }
    static cad::Database& db() { return *cad::curDoc()->database(); }
    static void expectWindow(const cad::Extents3d& expected)
    {
        ASSERT_TRUE(db().viewWindow());
        expectNear(db().viewWindow()->minPoint, expected.minPoint, 1e-9);
        expectNear(db().viewWindow()->maxPoint, expected.maxPoint, 1e-9);
    }

    QWidget view;
};

// Builds a UCS from an origin and two axes scaled to unit length; the axes are used as given, not
// made perpendicular.
cad::CoordSystem ucsOf(cad::Point3d origin, cad::Vector3d x, cad::Vector3d y)
{
    cad::CoordSystem u;
    u.origin = origin;
    u.xAxis = x.normal();
    u.yAxis = y.normal();
    return u;
}

}  // namespace

TEST_F(Views, PixelsToWorldPointsOnTheUcsPlane)
{
    // h makes (0, h, h) a unit axis at 45 degrees, so the UCS plane is y = z and the centre's (10,
    // 5) lands at z 5.
    const double h = std::sqrt(0.5);
    struct Case {
        const char* what;
        cad::Extents3d window;
        cad::CoordSystem ucs;
        QPoint pixel;
        cad::Point3d world;
    };
    const cad::Extents3d wide(cad::Point3d(0, 0, 0), cad::Point3d(20, 10, 0));
    const cad::Extents3d square(cad::Point3d(0, 0, 0), cad::Point3d(10, 10, 0));
    // The wide window maps 0.1 unit to a pixel with y flipped: pixel (50, 25) gives x 5, y 10 -
    // 2.5 = 7.5. The square window keeps 0.1 per pixel from its height, so 200 pixels span 20
    // units about x 5, from -5.
    const Case cases[] = {
        {"top left", wide, {}, {0, 0}, {0, 10, 0}},
        {"bottom right", wide, {}, {200, 100}, {20, 0, 0}},
        {"centre", wide, {}, {100, 50}, {10, 5, 0}},
        {"a quarter in", wide, {}, {50, 25}, {5, 7.5, 0}},
        {"a square window is letter-boxed", square, {}, {0, 0}, {-5, 10, 0}},
        {"letter-boxed centre", square, {}, {100, 50}, {5, 5, 0}},
        {"a raised UCS", wide, ucsOf({0, 0, 5}, {1, 0, 0}, {0, 1, 0}), {100, 50}, {10, 5, 5}},
        {"a UCS tilted about X", wide, ucsOf({0, 0, 0}, {1, 0, 0}, {0, h, h}), {100, 50}, {10, 5, 5}},
        {"a turned UCS keeps the plane", wide, ucsOf({3, 3, 0}, {0, 1, 0}, {-1, 0, 0}), {50, 25}, {5, 7.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().setViewWindow(c.window);
        cad::setCurrentUcs(c.ucs);
        cad::Point3d world;
        ASSERT_TRUE(cad::coordFromPixelToUcsPlane(&view, c.pixel, &world));
        expectNear(world, c.world, 1e-9);
        QPoint back;
        // Mapping the world point back must return the same pixel, so both directions agree.
        ASSERT_TRUE(cad::coordFromWorldToPixel(&view, world, &back));
        EXPECT_EQ(back, c.pixel);
    }
    cad::setCurrentUcs({});
    cad::Point3d world;
    // An unregistered widget is not a drawing view, so the conversion fails.
    QWidget stranger;
    stranger.resize(200, 100);
    EXPECT_FALSE(cad::coordFromPixelToWorld(&stranger, {0, 0}, &world));
    // With no document open, even the registered view converts nothing.
    cad::documentManager().closeAllDocuments();
    EXPECT_FALSE(cad::coordFromPixelToWorld(&view, {0, 0}, &world));
    EXPECT_EQ(cad::acadDwgView(), nullptr);  // no drawing, no view of one
}

TEST_F(Views, TheViewUnderAScreenPoint)
{
    // drawingViewAt takes global screen points, so the view is placed and shown; once hidden it is
    // no longer found.
    view.move(300, 200);
    view.show();
    EXPECT_EQ(cad::acadDwgView(), &view);
    EXPECT_EQ(cad::drawingViewAt(view.mapToGlobal(QPoint(10, 10))), &view);
    EXPECT_EQ(cad::drawingViewAt(view.mapToGlobal(QPoint(250, 10))), nullptr);
    EXPECT_EQ(cad::drawingViewAt(view.mapToGlobal(QPoint(10, -5))), nullptr);
    view.hide();
    EXPECT_EQ(cad::drawingViewAt(view.mapToGlobal(QPoint(10, 10))), nullptr);
}

TEST_F(Views, ZoomCommands)
{
    addEntity(new cad::Line({0, 0, 0}, {90, 90, 0}));  // extents 90 by 90; the view is twice as wide as tall
    struct Case {
        QString keys;
        cad::Extents3d window;
    };
    // ZOOM E: 90 units are 90 % of a height of 100, centred on (45, 45), width 200, giving
    // -55..145 by -5..95. A 40 by 10 window grows to 40 by 20 about (20, 5).
    const Case cases[] = {
        {"ZOOM\nE\n", {cad::Point3d(-55, -5, 0), cad::Point3d(145, 95, 0)}},       // 90 fills 90 % of the height
        {"ZOOM\n0.5x\n", {cad::Point3d(-155, -55, 0), cad::Point3d(245, 145, 0)}},  // twice as much about the centre
        {"ZOOM\n2XP\n", {cad::Point3d(-55, -5, 0), cad::Point3d(145, 95, 0)}},
        {"ZOOM\nW\n0,0\n40,10\n", {cad::Point3d(0, -5, 0), cad::Point3d(40, 15, 0)}},
        {"ZOOM\n10,10\n0,0\n", {cad::Point3d(-5, 0, 0), cad::Point3d(15, 10, 0)}},
        {"ZOOM\n1\n", {cad::Point3d(-55, -5, 0), cad::Point3d(145, 95, 0)}},  // a bare factor: of the whole drawing
        {"ZOOM\n-2x\n", {cad::Point3d(-55, -5, 0), cad::Point3d(145, 95, 0)}},  // refused: the view stays
        {"ZOOM\n\n", {cad::Point3d(-55, -5, 0), cad::Point3d(145, 95, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        cad::postCommand(c.keys);
        expectWindow(c.window);
    }
    // Printed by the refused -2x case.
    EXPECT_TRUE(printed().contains(QStringLiteral("\nRequires a point, a positive scale factor or an option keyword.")));
}
