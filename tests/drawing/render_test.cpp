// Painting drawings and converting view pixels to world points.
#include "cad/render.h"
#include "cad/drawingfile.h"
#include "cad/dxf.h"
#include "cad/editor.h"
#include "drawingfixture.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <functional>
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
    const auto near = [&](const QPointF& at, QRgb color) {
        bool found = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                found |= exact.pixel(int(at.x()) + dx, int(at.y()) + dy) == color;
        return found;
    };
    EXPECT_TRUE(near(a, qRgb(255, 255, 255)));
    // Every copy of the array of doors (3 columns 10 apart, 4 rows 50 apart, turned a quarter)
    // shows its door's line along the turned X axis, and the view holds them all.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_TRUE(near(view.toPixel(Point3d(100 - 50 * row, -60 + 10 * column + 5, 0)), qRgb(255, 255, 255)))
                << column << "," << row;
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

namespace {

QImage paintWith(const Database& db, const ViewTransform& view, PaintCache* cache, bool antialias = false)
{
    QImage img(view.size(), QImage::Format_RGB32);
    QPainter p(&img);
    PaintOptions opt;
    opt.antialias = antialias;
    opt.cache = cache;
    paintDatabase(p, db, view, opt);
    return img;
}

// A block of these entities, for references.
ObjectId addBlock(Database& db, const char* name, std::initializer_list<Entity*> entities)
{
    BlockTable* bt = nullptr;
    db.getBlockTable(bt, OpenMode::ForWrite);
    auto* b = new BlockTableRecord;
    b->setName(name);
    ObjectId id;
    bt->add(id, b);
    bt->close();
    for (Entity* e : entities) {
        b->appendAcDbEntity(e);
        e->close();
    }
    b->close();
    return id;
}

// A block "B" (a circle of radius 2 about its origin and a line through it) for references.
ObjectId addCircleBlock(Database& db)
{
    return addBlock(db, "B", {new Circle({0, 0, 0}, {0, 0, 1}, 2), new Line({-3, 0}, {3, 0})});
}

// How many pixels of ink of either picture have none of the other within a pixel: a line cut at
// the edge of a picture may step a pixel aside where the same line whole does not.
int inkApart(const QImage& a, const QImage& b)
{
    const auto inkNear = [](const QImage& img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.valid(x + dx, y + dy) && img.pixel(x + dx, y + dy) != qRgb(0, 0, 0))
                    return true;
        return false;
    };
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            apart += (a.pixel(x, y) != qRgb(0, 0, 0) && !inkNear(b, x, y)) + (b.pixel(x, y) != qRgb(0, 0, 0) && !inkNear(a, x, y));
    return apart;
}
}  // namespace

TEST(Render, WhatLiesOutsideTheViewIsNotDrawnWhatIsInsideIs)
{
    // Each kind in the view and far outside it, seen close (the entity some 20 pixels across) and
    // from afar (less than a pixel): what is outside reaches the painter not at all, what is
    // inside shows where it is; so with a cache kept from paint to paint as without.
    struct Case {
        const char* kind;
        std::function<void(Database&, const Point3d&)> add;
    };
    const Case cases[] = {
        {"line", [](Database& db, const Point3d& at) { append(db, new Line(at, at + Vector3d(3, 2, 0))); }},
        {"arc", [](Database& db, const Point3d& at) { append(db, new Arc(at, 2.0, 0.5, 2.5)); }},
        {"circle", [](Database& db, const Point3d& at) { append(db, new Circle(at, {0, 0, 1}, 2)); }},
        {"ellipse", [](Database& db, const Point3d& at) { append(db, new Ellipse(at, {0, 0, 1}, {3, 0, 0}, 0.5)); }},
        {"polyline",
         [](Database& db, const Point3d& at) {
             auto* pl = new Polyline;
             pl->addVertexAt(0, {at.x, at.y}, 1);
             pl->addVertexAt(1, {at.x + 3, at.y});
             pl->setConstantWidth(0.5);
             append(db, pl);
         }},
        {"text", [](Database& db, const Point3d& at) { append(db, new Text(at, "AB", 2)); }},
        {"multiline text",
         [](Database& db, const Point3d& at) {
             auto* mt = new MText;
             mt->setLocation(at);
             mt->setTextHeight(1.5);
             mt->setContents("AB\\PCD");
             append(db, mt);
         }},
        {"attribute definition",
         [](Database& db, const Point3d& at) { append(db, new AttributeDefinition(at, "v", "TAG", "Tag", 2)); }},
        {"array of references, its first copy far to the left",
         [](Database& db, const Point3d& at) {
             ObjectId block = db.blockIdBytes("B");
             if (block.isNull())
                 block = addCircleBlock(db);
             auto* ref = new BlockReference(at - Vector3d(30, 0, 0), block);
             ref->setColumns(2);
             ref->setColumnSpacing(30);
             append(db, ref);
         }},
        {"reference with an attribute",
         [](Database& db, const Point3d& at) {
             ObjectId block = db.blockIdBytes("B");
             if (block.isNull())
                 block = addCircleBlock(db);
             auto* ref = new BlockReference(at, block);
             ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
             ms->appendAcDbEntity(ref);
             ms.close();
             auto* att = new Attribute(at + Vector3d(0, 3, 0), "V7", "NO", 1.5);
             ref->appendAttribute(att);
             att->close();
             ref->close();
         }},
    };
    const Point3d inside(20, 20), outside(-3000, 2500);
    const std::pair<const char*, ViewTransform> views[] = {{"close", ViewTransform({20, 20}, 40, QSize(200, 200))},
                                                           {"from afar", ViewTransform({20, 20}, 4000, QSize(200, 200))}};
    for (const Case& c : cases)
        for (const auto& [seen, view] : views)
            for (const bool cached : {false, true}) {
                SCOPED_TRACE(std::string(c.kind) + ", " + seen + (cached ? ", kept" : ""));
                Database db;
                c.add(db, inside);
                c.add(db, outside);
                PaintCache cache;
                for (int pass = 0; pass < (cached ? 2 : 1); ++pass) {
                    QPicture recorded;
                    QPainter p(&recorded);
                    PaintOptions opt;
                    opt.fillBackground = false;
                    opt.cache = cached ? &cache : nullptr;
                    paintDatabase(p, db, view, opt);
                    p.end();
                    const QRect drawn = recorded.boundingRect();
                    EXPECT_TRUE(QRect(QPoint(-2, -2), view.size() + QSize(4, 4)).contains(drawn))
                        << "drawn " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
                }
                // Each entity lies within 6 units of its point.
                const double reach = std::max(2.0, 6 * view.pixelsPerUnit()) + 2;
                const QRectF near(view.toPixel(inside) - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
                const QRect ink = paintedBox(paintWith(db, view, cached ? &cache : nullptr), qRgb(0, 0, 0));
                ASSERT_FALSE(ink.isNull());
                EXPECT_TRUE(near.contains(QRectF(ink)));
            }
}

TEST(Render, TextsAreShapedOnceAndKeptTextsFollowWhatChanges)
{
    // A Big5 text painted again with the same cache is not shaped again; after a change the
    // kept texts give the picture that a fresh paint gives.
    struct Case {
        const char* what;
        std::function<void(Database&, ObjectId, ViewTransform&, bool&)> change;
        bool shows;  // the picture changes
    };
    const Case cases[] = {
        {"its text", [](Database&, ObjectId t, ViewTransform&, bool&) {
             ObjectPtr<Text>(t, OpenMode::ForWrite)->setTextStringBytes("XY\xA4\xE5");
         }, true},
        {"the drawing's code page (the same bytes are other characters)",
         [](Database& db, ObjectId, ViewTransform&, bool&) { db.setDwgCodePage("ANSI_936"); }, true},
        {"the drawing's code page, seen where the text now ends (its box is measured anew)",
         [](Database& db, ObjectId, ViewTransform& view, bool&) {
             // Two wide characters in Big5 (the text ends at x = 14.8) are four narrow ones in
             // 1252 (it ends at 16.4): the view begins between the two ends.
             db.setDwgCodePage("ANSI_1252");
             view = ViewTransform({35.4, 5}, 16, QSize(400, 160));
         }, true},
        {"its width", [](Database&, ObjectId t, ViewTransform&, bool&) {
             ObjectPtr<Text>(t, OpenMode::ForWrite)->setWidthFactor(1.5);
         }, true},
        {"its style",
         [](Database& db, ObjectId t, ViewTransform&, bool&) {
             TextStyleTable* styles = nullptr;
             db.getTextStyleTable(styles, OpenMode::ForWrite);
             auto* style = new TextStyleTableRecord;
             style->setName("Narrow");
             style->setFileName("romans.shx");
             styles->add(style);
             style->close();
             styles->close();
             ObjectPtr<Text>(t, OpenMode::ForWrite)->setTextStyle("Narrow");
         }, false},
        {"the font's smoothing", [](Database&, ObjectId, ViewTransform&, bool& antialias) { antialias = false; }, true},
        {"the zoom", [](Database&, ObjectId, ViewTransform& view, bool&) { view = view.zoomed(1.7); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database db;
        db.setDwgCodePage("ANSI_950");
        auto* t = new Text({2, 2}, "", 4);
        append(db, t);
        const ObjectId text = t->objectId();
        // "AB" and two Chinese characters in Big5, as the drawing keeps them.
        ObjectPtr<Text>(text, OpenMode::ForWrite)->setTextStringBytes("AB\xA4\xA4\xA4\xE5");
        ViewTransform view({12, 5}, 16, QSize(400, 160));
        bool antialias = true;
        PaintCache cache;
        const QImage before = paintWith(db, view, &cache, antialias);
        ASSERT_FALSE(paintedBox(before, qRgb(0, 0, 0)).isNull());
        EXPECT_EQ(paintWith(db, view, &cache, antialias), before);
        EXPECT_EQ(cache.shapedTexts(), 1u);
        c.change(db, text, view, antialias);
        const QImage after = paintWith(db, view, &cache, antialias);
        PaintCache fresh;
        EXPECT_EQ(after, paintWith(db, view, &fresh, antialias));
        EXPECT_EQ(after != before, c.shows);
    }
}

TEST(Render, OfALongTextOnlyWhatTheViewShowsIsLaidOut)
{
    // A single line of a million characters (1.2 units each) under views of 40 units: at its
    // start, its middle and its end the ink runs from where the text or the view begins to
    // where the text or the view ends, from glyphs of what the view shows alone; off the view
    // nothing is shaped at all. A paragraph of a multiline text is the same line.
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += "0123456789";
    const double length = 1.2e6;
    struct Case {
        const char* where;
        Point2d center;
        double inkFrom, inkTo;  // world X; no ink when equal
    };
    const Case cases[] = {
        {"its start", {0, 1}, 0, 20},
        {"its middle", {600000, 1}, 600000 - 20, 600000 + 20},
        {"its end", {length, 1}, length - 20, length},
        {"past its end", {length + 100, 1}, 0, 0},
        {"above it", {600000, 500}, 0, 0},
    };
    std::vector<std::string> warnings;
    static std::vector<std::string>* seen = nullptr;
    seen = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type != QtDebugMsg)
            seen->push_back(m.toStdString());
    });
    for (const bool multiline : {false, true}) {
        Database db;
        if (multiline) {
            auto* mt = new MText;
            mt->setTextHeight(2);
            mt->setContentsBytes(bytes);
            mt->setLocation({0, 2});  // its first line's box lies from y = 0 to 2, as the text's
            append(db, mt);
        } else {
            append(db, new Text({0, 0}, bytes, 2));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + (multiline ? ", multiline" : ""));
            const ViewTransform view(c.center, 10, QSize(400, 100));
            PaintCache cache;
            const QRect ink = paintedBox(paintWith(db, view, &cache), qRgb(0, 0, 0));
            if (c.inkFrom == c.inkTo) {
                EXPECT_TRUE(ink.isNull());
                EXPECT_EQ(cache.glyphCount(), 0u);
                continue;
            }
            ASSERT_FALSE(ink.isNull());
            const double charPixels = 1.2 * view.pixelsPerUnit();
            EXPECT_NEAR(ink.left(), view.toPixel({c.inkFrom, 0}).x(), charPixels);
            EXPECT_NEAR(ink.right(), view.toPixel({c.inkTo, 0}).x(), charPixels);
            EXPECT_GE(ink.top(), view.toPixel({0, 2.5}).y());
            EXPECT_LE(ink.bottom(), view.toPixel({0, -0.5}).y());
            EXPECT_LT(cache.glyphCount(), 60u);  // the view shows some 34 characters
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST(Render, WhatReachesIntoTheViewFromOutsideItIsDrawnAsInAWiderView)
{
    // Entities whose points lie outside the view but whose lines, arcs, glyphs or block contents
    // cross it: the view shows what the middle of a view three times as wide (as many pixels to
    // a unit, the entity wholly or mostly in it) shows there, with a cache and without.
    struct Case {
        const char* what;
        std::function<void(Database&)> add;
    };
    const Case cases[] = {
        {"a line through it",
         [](Database& db) {
             append(db, new Line({-50, -5, 0}, {50, 5, 0}));
         }},
        {"the rim of a circle",
         [](Database& db) {
             append(db, new Circle({0, -45, 0}, {0, 0, 1}, 30));
         }},
        {"an arc",
         [](Database& db) {
             append(db, new Arc({-40, 0, 0}, 30, -0.5, 0.5));
         }},
        {"an ellipse",
         [](Database& db) {
             append(db, new Ellipse({45, 0, 0}, {0, 0, 1}, {35, 0, 0}, 0.3));
         }},
        {"the bulges of a polyline",
         [](Database& db) {
             // Half circles from above and from below the view, each way round.
             for (const double y : {30.0, -30.0}) {
                 auto* pl = new Polyline;
                 pl->addVertexAt(0, {-25 * y / 30, y}, 1);
                 pl->addVertexAt(1, {35 * y / 30, y});
                 pl->setConstantWidth(1);
                 append(db, pl);
             }
         }},
        {"a text from its left",
         [](Database& db) {
             append(db, new Text({-38, 1, 0}, "ABCDEFGHIJKLMNOPQRST", 4));
         }},
        {"a text turned up from below",
         [](Database& db) {
             append(db, new Text({2, -40, 0}, "ABCDEFGHIJKLMNOPQRST", 3, 1.5707963267948966));
         }},
        {"a multiline text",
         [](Database& db) {
             auto* mt = new MText;
             mt->setLocation({-45, 6, 0});
             mt->setTextHeight(3);
             mt->setContents("FIRST LINE OF THE NOTE\\PSECOND LINE OF IT");
             append(db, mt);
         }},
        {"a turned and scaled reference",
         [&](Database& db) {
             const ObjectId arm =
                 addBlock(db, "ARM", {new Line({0, 0, 0}, {30, 0, 0}), new Circle({30, 0, 0}, {0, 0, 1}, 3)});
             auto* r = new BlockReference({-45, 30, 0}, arm);
             r->setRotation(-0.5);
             r->setScaleFactors(Scale3d(1.5, 1.5, 1.5));
             append(db, r);
         }},
        {"a block drawn far from its origin, in a block",
         [&](Database& db) {
             const ObjectId far = addBlock(db, "FAR", {new Circle({100, 0, 0}, {0, 0, 1}, 5)});
             const ObjectId nest = addBlock(db, "NEST", {new BlockReference({-50, 0, 0}, far)});
             append(db, new BlockReference({-50, 2, 0}, nest));
         }},
        {"an attribute far from its reference",
         [&](Database& db) {
             const ObjectId dot = addBlock(db, "DOT", {new Circle({0, 0, 0}, {0, 0, 1}, 1)});
             auto* ref = new BlockReference({-45, -45, 0}, dot);
             append(db, ref);
             ObjectPtr<BlockReference> r(ref->objectId(), OpenMode::ForWrite);
             auto* att = new Attribute({-12, -3, 0}, "VALUE 1234", "NO", 3);
             r->appendAttribute(att);
             att->close();
         }},
    };
    const ViewTransform view({0, 0}, 40, QSize(200, 200)), wide({0, 0}, 120, QSize(600, 600));
    const QRect middle(QPoint(200, 200), view.size());
    for (const Case& c : cases)
        for (const bool cached : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (cached ? ", kept" : ""));
            Database db;
            c.add(db);
            PaintCache cache, wideCache;
            const QImage shown = paintWith(db, view, cached ? &cache : nullptr);
            ASSERT_FALSE(paintedBox(shown, qRgb(0, 0, 0)).isNull());
            EXPECT_EQ(inkApart(shown, paintWith(db, wide, cached ? &wideCache : nullptr).copy(middle)), 0);
        }
}

TEST(Render, AnArrayOfMoreCopiesThanTheWalkVisitsShowsWhole)
{
    // 65,535 x 65,535 copies of a short line, one unit apart: from afar, on the screen and in
    // the preview, the copies cover the whole square of the array; close up at its far corner,
    // the last copies show there as they are.
    Database db;
    auto* r = new BlockReference({0, 0, 0}, addBlock(db, "TICK", {new Line({0, 0, 0}, {0.4, 0, 0})}));
    ASSERT_EQ(r->setColumns(BlockReference::kMaxArraySide), ErrorStatus::eOk);
    ASSERT_EQ(r->setRows(BlockReference::kMaxArraySide), ErrorStatus::eOk);
    r->setColumnSpacing(1);
    r->setRowSpacing(1);
    append(db, r);
    const double side = BlockReference::kMaxArraySide - 1;
    const auto covered = [&](const QImage& img, const ViewTransform& view) {
        const QPointF from = view.toPixel({0, side, 0}), to = view.toPixel({side, 0, 0});
        const QRect square(QPoint(int(std::ceil(from.x())), int(std::ceil(from.y()))),
                           QPoint(int(std::floor(to.x())), int(std::floor(to.y()))));
        int lit = 0, black = 0;
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                (img.pixel(x, y) == qRgb(0, 0, 0) ? black : lit) += 1;
        EXPECT_GT(square.width(), 100);
        EXPECT_GT(square.height(), 100);
        EXPECT_EQ(black, 0) << "of " << lit + black << " pixels in the array's square";
        EXPECT_TRUE(square.adjusted(-2, -2, 2, 2).contains(paintedBox(img, qRgb(0, 0, 0))));
    };
    {
        SCOPED_TRACE("the screen, from afar");
        const ViewTransform view({side / 2, side / 2}, side * 1.2, QSize(300, 200));
        covered(paint(db, view), view);
    }
    {
        SCOPED_TRACE("the preview");
        covered(makePreviewImage(db), ViewTransform::zoomExtents(db.extents(), {kPreviewWidth, kPreviewHeight}, 0.05));
    }
    {
        SCOPED_TRACE("close up at the far corner");
        const ViewTransform view({side - 2, side - 2}, 10, QSize(100, 100));
        const QImage img = paint(db, view);
        // The view reaches 7 units in from the far corner: ticks 4 pixels long, 10 apart, in 8
        // columns and 8 rows, the last ending at the corner.
        const QRect ink = paintedBox(img, qRgb(0, 0, 0));
        ASSERT_FALSE(ink.isNull());
        EXPECT_NEAR(ink.right(), view.toPixel({side + 0.4, 0, 0}).x(), 1.5);
        EXPECT_NEAR(ink.top(), view.toPixel({0, side, 0}).y(), 1.5);
        const auto ticksAcross = [&](int y) {
            int ticks = 0;
            for (int x = 0; x < img.width(); ++x)
                ticks += img.pixel(x, y) != qRgb(0, 0, 0) && (x == 0 || img.pixel(x - 1, y) == qRgb(0, 0, 0));
            return ticks;
        };
        EXPECT_EQ(ticksAcross(ink.top()), 8);
        EXPECT_EQ(ticksAcross(ink.bottom()), 8);
    }
}

TEST(Render, WhatIsFinerThanAPixelIsDrawnLessButShowsTheSame)
{
    // Polylines of 200,000 vertices seen whole, and a multiline text of 20,000 lines from afar
    // (lines a tenth of a pixel apart) and close up: each lights the pixels that its pieces
    // drawn one by one light, give or take one at an edge. The polylines' pictures hold a tenth
    // of the segments or fewer.
    const int n = 200000;
    struct Case {
        const char* what;
        std::function<Point2d(int)> at;
    };
    const Case cases[] = {
        {"a spiral",
         [](int i) {
             const double t = i * 1e-3;
             return Point2d((1 + t) * std::cos(t), (1 + t) * std::sin(t));
         }},
        {"rows there and back", [](int i) { return Point2d(i % 1000 / 2.0, i / 1000 % 10); }},
        {"a wave with a ripple finer than a pixel",
         [](int i) { return Point2d(i * 0.005, 10 * std::sin(i * 1e-4) + 0.03 * std::sin(i * 0.7)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database db;
        auto* pl = new Polyline;
        for (int i = 0; i < n; ++i)
            pl->addVertexAt(unsigned(i), c.at(i));
        append(db, pl);
        const ViewTransform view = ViewTransform::zoomExtents(db.extents(), QSize(300, 200));
        QImage oneByOne(view.size(), QImage::Format_RGB32);
        oneByOne.fill(Qt::black);
        QPainter p(&oneByOne);
        QPen pen(Qt::white);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        for (int i = 0; i + 1 < n; ++i) {
            const Point2d a = c.at(i), b = c.at(i + 1);
            p.drawLine(view.toPixel({a.x, a.y, 0}), view.toPixel({b.x, b.y, 0}));
        }
        p.end();
        const QImage painted = paint(db, view);
        EXPECT_FALSE(paintedBox(painted, qRgb(0, 0, 0)).isNull());
        EXPECT_EQ(inkApart(painted, oneByOne), 0);
        QPicture recorded;
        QPainter r(&recorded);
        PaintOptions opt;
        opt.antialias = false;
        paintDatabase(r, db, view, opt);
        r.end();
        // A segment of a path takes some 40 bytes of a picture.
        EXPECT_LT(recorded.size(), 4 * n);
    }
    Database text, lines;
    auto* mt = new MText;
    mt->setTextHeight(1.5);
    mt->setAttachment(MText::TopCenter);
    std::string contents;
    for (int i = 0; i < 20000; ++i)
        contents += std::string(size_t(5 + i * 7 % 23), char('A' + i % 26)) + "\\P";
    mt->setContents(contents);
    std::vector<std::unique_ptr<Entity>> exploded;
    ASSERT_EQ(mt->explode(exploded), ErrorStatus::eOk);
    append(text, mt);
    for (std::unique_ptr<Entity>& e : exploded)
        append(lines, e.release());
    for (const ViewTransform& view : {ViewTransform::zoomExtents(text.extents(), QSize(300, 200)),
                                      ViewTransform({0, -1000}, 40, QSize(300, 200))}) {
        const QImage painted = paint(text, view);
        EXPECT_FALSE(paintedBox(painted, qRgb(0, 0, 0)).isNull());
        EXPECT_EQ(inkApart(painted, paint(lines, view)), 0);
    }
}
