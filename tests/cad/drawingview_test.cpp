// The drawing view keeps a picture of the drawing and paints what a prompt shows over it.
#include "testutil.h"

#include "drawingview.h"

#include <QImage>
#include <QTest>
#include <QTimer>

namespace {

class KeptPicture : public HostTest {
protected:
    void TearDown() override
    {
        cad::setInteractive(false);
        HostTest::TearDown();
    }

    // What a view that never painted shows of the same state: the drawing painted in full.
    static QImage fullPaint(const QSize& size)
    {
        DrawingView fresh;
        fresh.resize(size);
        return fresh.grab().toImage();
    }

    static cad::ObjectId addBlock()
    {
        const cad::DocumentLock lock(cad::curDoc());
        cad::BlockTable* blocks = nullptr;
        cad::curDoc()->database()->getBlockTable(blocks, cad::OpenMode::ForWrite);
        auto* block = new cad::BlockTableRecord;
        block->setName("VALVE");
        cad::ObjectId id;
        blocks->add(id, block);
        blocks->close();
        appendClosed(*block, new cad::Circle({0, 0, 0}, {0, 0, 1}, 6));
        appendClosed(*block, new cad::Line({-10, 0, 0}, {10, 0, 0}));
        appendClosed(*block, new cad::Text({-4, 8, 0}, "V", 5));
        block->close();
        return id;
    }
};

}  // namespace

TEST_F(KeptPicture, ABlockDraggedOverTheKeptPictureShowsWhatAFullPaintShows)
{
    // Each step of a block dragged across the view, and each change while it is dragged (a
    // highlight, an entity moved, the drawing grown, the view panned, an entity moved in from
    // outside the view), shows in the view what a paint of the whole drawing shows, and differs
    // from the step before.
    DrawingView view;
    view.resize(300, 200);
    view.show();
    const cad::ObjectId line = addEntity(new cad::Line({0, 0, 0}, {120, 80, 0}));
    const cad::ObjectId text = addEntity(new cad::Text({10, 50, 0}, "ABC", 10));
    const cad::ObjectId ref = addEntity(new cad::BlockReference({60, 20, 0}, addBlock()));
    cad::SelectionSetName set;
    ASSERT_EQ(cad::ssAdd(ref, {}, &set), cad::RTNORM);

    cad::Database& db = *cad::curDoc()->database();
    const auto worldAt = [&](QPoint pixel) {
        cad::Point3d world;
        EXPECT_TRUE(cad::coordFromPixelToWorld(&view, pixel, &world));
        return world;
    };
    cad::ObjectId circle;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"the block under the cursor", [&] { cad::trackCursor(worldAt({100, 100})); }},
        {"the block moved on", [&] { cad::trackCursor(worldAt({220, 60})); }},
        {"a line highlighted",
         [&] {
             cad::ObjectPtr<cad::Line>(line, cad::OpenMode::ForRead)->highlight();
             cad::updateDisplay();
         }},
        {"a text moved",
         [&] {
             const cad::DocumentLock lock(cad::curDoc());
             cad::ObjectPtr<cad::Text>(text, cad::OpenMode::ForWrite)->setPosition({30, 20, 0});
         }},
        {"the drawing grown (a drawing without a view window shows its extents)",
         [&] { circle = addEntity(new cad::Circle({400, 150, 0}, {0, 0, 1}, 20)); }},
        {"the view panned, the circle left out",
         [&] {
             db.setViewWindow(cad::Extents3d({-50, -20, 0}, {250, 180, 0}));
             view.update();
         }},
        {"the circle moved into the view",
         [&] {
             const cad::DocumentLock lock(cad::curDoc());
             cad::ObjectPtr<cad::Circle>(circle, cad::OpenMode::ForWrite)->setCenter({200, 120, 0});
         }},
        {"the block moved again", [&] { cad::trackCursor(worldAt({150, 150})); }},
    };
    ASSERT_FALSE(db.viewWindow());
    cad::setInteractive(true);
    QTimer::singleShot(0, [&] {
        QImage before = view.grab().toImage();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act();
            const QImage shown = view.grab().toImage();
            EXPECT_EQ(shown, fullPaint(view.size()));
            EXPECT_NE(shown, before);
            before = shown;
        }
        cad::pickPoint(worldAt({150, 150}));
    });
    cad::Point3d placed;
    EXPECT_EQ(cad::dragGen(
                  set, QStringLiteral("\nPlace it: "),
                  [](const cad::Point3d& cursor, cad::Matrix3d& xform) {
                      xform = cad::Matrix3d::translation(cursor - cad::Point3d(60, 20, 0));
                      return cad::RTNORM;
                  },
                  &placed),
              cad::RTNORM);
    cad::ssFree(set);
}

// A drawing just opened, saved without a view window, shows its extents; when it grows the view
// stays where the person first saw it: a click at a pixel gives the same point before and after.
TEST_F(KeptPicture, ADrawingJustOpenedKeepsItsViewWhenItGrows)
{
    const QString path = qEnvironmentVariable("VANTREL_TEST_WORK") + QStringLiteral("/opened.dxf");
    {
        cad::Database db;
        cad::ObjectPtr<cad::BlockTableRecord> ms(db.modelSpaceId(), cad::OpenMode::ForWrite);
        appendClosed(*ms, new cad::Line({0, 0, 0}, {200, 100, 0}));
        ms.close();
        ASSERT_FALSE(db.viewWindow());
        ASSERT_EQ(db.saveAs(path.toStdString()), cad::Es::eOk);
    }
    cad::documentManager().closeAllDocuments();
    ASSERT_TRUE(cad::documentManager().openDocument(path));
    DrawingView view;
    view.resize(300, 200);
    view.show();
    const QPoint pixel(200, 150);
    const auto clicked = [&] {
        view.grab();  // the view as the person sees it now
        cad::setInteractive(true);
        QTimer::singleShot(20, [&] { QTest::mouseClick(&view, Qt::LeftButton, {}, pixel); });
        cad::Point3d world;
        EXPECT_EQ(cad::getPoint(nullptr, QStringLiteral("\nPoint: "), &world), cad::RTNORM);
        cad::setInteractive(false);
        return world;
    };
    const cad::Point3d before = clicked();
    addEntity(new cad::Line({0, 0, 0}, {5000, 3000, 0}));
    expectNear(clicked(), before, 1e-9);
}
