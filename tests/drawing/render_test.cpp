// Painting drawings and converting view pixels to world points.
#include "cad/render.h"
#include "cad/drawingfile.h"
#include "cad/dxf.h"
#include "cad/editor.h"
#include "drawingfixture.h"

#include <QImage>
#include <functional>
#include <QPainter>
#include <gtest/gtest.h>

using namespace cad;
using namespace drawingtest;

namespace {

// The box of the pixels that are not the background; null when there are none.
QRect paintedBox(const QImage& img, QRgb background)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != background)
                r |= QRect(x, y, 1, 1);
    return r;
}

QImage paint(const Database& db, const ViewTransform& view, bool antialias = false)
{
    QImage img(view.size(), QImage::Format_RGB32);
    QPainter p(&img);
    PaintOptions opt;
    opt.antialias = antialias;
    paintDatabase(p, db, view, opt);
    return img;
}

template <class T>
void append(Database& db, T* e)
{
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
    ms->appendAcDbEntity(e);
    ms.close();
    e->close();
}

}  // namespace

TEST(Render, ViewTransformAndPixelsToTheUcsPlane)
{
    const ViewTransform view({10, 20}, 100, QSize(200, 100));
    EXPECT_DOUBLE_EQ(view.pixelsPerUnit(), 1.0);
    EXPECT_EQ(view.toPixel({10, 20}), QPointF(100, 50));
    EXPECT_EQ(view.toPixel({20, 30}), QPointF(110, 40));  // world Y up, pixels down
    EXPECT_TRUE(view.toWorld(QPointF(110, 40)).isEqualTo({20, 30}));
    EXPECT_EQ(view.toPixelTransform().map(QPointF(20, 30)), QPointF(110, 40));
    EXPECT_TRUE(view.window().minPoint.isEqualTo({-90, -30}));

    // Extents fit with their margin whichever way the box is long.
    const ViewTransform wide = ViewTransform::zoomExtents(Extents3d({0, 0}, {100, 10}), QSize(200, 100), 0);
    EXPECT_DOUBLE_EQ(wide.height(), 50);
    const ViewTransform tall = ViewTransform::zoomExtents(Extents3d({0, 0}, {10, 100}), QSize(200, 100), 0.1);
    EXPECT_DOUBLE_EQ(tall.height(), 125);
    EXPECT_TRUE(Point3d(tall.center().x, tall.center().y).isEqualTo({5, 50}));

    struct Case {
        const char* name;
        CoordSystem ucs;
        Point3d world;  // under the pixel (110, 40), which shows (20, 30) of the view plane
    };
    const double r = std::sqrt(0.5);
    const Case cases[] = {
        {"world", {}, {20, 30, 0}},
        {"raised", {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}}, {20, 30, 5}},
        {"turned in its plane", {{3, 4, 0}, {0, 1, 0}, {-1, 0, 0}}, {20, 30, 0}},
        {"tilted 45 degrees about X", {{0, 0, 0}, {1, 0, 0}, {0, r, r}}, {20, 30, 30}},
        {"upright: seen edge on", {{0, 0, 7}, {1, 0, 0}, {0, 0, 1}}, {20, 30, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(pixelToUcsPlane(view, QPointF(110, 40), c.ucs).isEqualTo(c.world, 1e-9)) << c.name;
}

TEST(Render, PaintsEveryKindWithBlocksExpanded)
{
    Database db;
    buildSampleDrawing(db);
    const QSize size(900, 600);
    const ViewTransform view = ViewTransform::zoomExtents(db.extents(), size);
    const QImage img = paint(db, view, true);
    // A picture to look at.
    ASSERT_TRUE(img.save(QString::fromStdString(workPath("sample.png"))));

    const QImage exact = paint(db, view);
    // The green line (colour 3 on layer Wall) through its middle.
    const QPointF mid = view.toPixel({50, 25, 1.25});
    bool green = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            green |= exact.pixel(int(mid.x()) + dx, int(mid.y()) + dy) == qRgb(0, 255, 0);
    EXPECT_TRUE(green);
    // The polyline lies on a layer that is off: nothing where it runs alone.
    const QPointF pl = view.toPixel({10, -15});
    EXPECT_EQ(exact.pixel(pl.toPoint()), qRgb(0, 0, 0));
    // The reference's block is drawn where the reference puts it: the door's line runs from the
    // insertion point along the turned X axis (60 degrees), scaled 2.
    const Point3d along = Point3d(50, 20) + Vector3d(std::cos(kPi / 3), std::sin(kPi / 3), 0) * 10;
    const QPointF a = view.toPixel(along);
    bool white = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            white |= exact.pixel(int(a.x()) + dx, int(a.y()) + dy) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);
}

TEST(Render, TextLiesInItsBox)
{
    // A text turned, mirrored or aligned: what is painted lies where its extents say.
    struct Case {
        const char* name;
        std::function<Text*()> make;
    };
    const Case cases[] = {
        {"plain", [] { return new Text({0, 0}, "HELLO", 10); }},
        {"turned", [] { return new Text({0, 0}, "HELLO", 10, kPi / 2); }},
        {"wide characters", [] { return new Text({0, 0}, "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", 10); }},
        {"right aligned",
         [] {
             auto* t = new Text({0, 0}, "HELLO", 10);
             t->setHorizontalMode(TextHorzMode::Right);
             t->setAlignmentPoint({100, 0});
             return t;
         }},
        {"mirrored",
         [] {
             auto* t = new Text({50, 0}, "HELLO", 10);
             t->transformBy(Matrix3d::mirroring({0, 0}, {0, 1}));
             return t;
         }},
    };
    for (const Case& c : cases) {
        Database db;
        Text* t = c.make();
        Extents3d ext;
        t->getGeomExtents(ext);
        append(db, t);
        const ViewTransform view = ViewTransform::zoomExtents(ext, QSize(400, 400), 0.25);
        const QImage img = paint(db, view);
        const QRect box = paintedBox(img, qRgb(0, 0, 0));
        ASSERT_FALSE(box.isNull()) << c.name;
        const QRectF want = QRectF(view.toPixel(ext.minPoint), view.toPixel(ext.maxPoint)).normalized();
        const double slack = 0.15 * std::max(want.width(), want.height());
        EXPECT_NEAR(box.left(), want.left(), slack) << c.name;
        EXPECT_NEAR(box.right(), want.right(), slack) << c.name;
        EXPECT_NEAR(box.top(), want.top(), slack) << c.name;
        EXPECT_NEAR(box.bottom(), want.bottom(), slack) << c.name;
    }
}

TEST(Render, ABlockThatInsertsItselfOpensSavesAndDraws)
{
    // Block A holds a line and two references to A; model space holds one. Followed to 32 levels
    // that was 2^33 references for every walk; now the repeat is not followed and the reader
    // names the block.
    clearCommandLineText();
    Database db(false);
    ASSERT_EQ(readDxfFile(db, dataPath("selfinsert.dxf")), ErrorStatus::eOk);
    EXPECT_TRUE(commandLineText().contains("Block A references itself.")) << commandLineText().toStdString();

    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
    ObjectPtr<BlockReference> ref(ms->entityIds().at(0), OpenMode::ForRead);
    ASSERT_TRUE(ref);
    Extents3d ext;
    ASSERT_EQ(ref->getGeomExtents(ext), ErrorStatus::eOk);
    EXPECT_EQ(ext.minPoint, Point3d(0, 0, 0));  // the line alone
    EXPECT_EQ(ext.maxPoint, Point3d(1, 1, 0));
    EXPECT_EQ(ref->curvePieces().size(), 1u);
    ref.close();
    ms.close();

    EXPECT_EQ(writeDrawingFile(db, workPath("selfinsert.dwg")), ErrorStatus::eOk);
    const ViewTransform view = ViewTransform::zoomExtents(db.extents(), QSize(200, 200));
    EXPECT_FALSE(paintedBox(paint(db, view), qRgb(0, 0, 0)).isEmpty());
}
