// The paint control driven by the mouse and the keys: the tools' pixels, the view (zoom, grid,
// scroll bars), undo and redo, and the keys.
#include "paintfixture.h"
#include "../support/handinput.h"

#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>

using namespace painttest;

TEST_F(PaintTest, PenClickSetsOnePixelAndDragsDrawConnectedStrokes)
{
    click(4, 5);
    EXPECT_EQ(PixelsOf(image(), kBlack), (Pixels{{4, 5}})) << Picture(image());

    drag({1, 1}, {8, 1});
    EXPECT_EQ(PixelsOf(image(), kBlack).size(), 1u + 8u) << Picture(image());
    EXPECT_TRUE(ctrl->IsModified());
    // As a hand gives them: a double click sets one pixel, a drag of many small moves one line.
    ctrl->Image().FillAll(kWhite);
    handinput::DoubleClick(surface(), at(10, 10));
    EXPECT_EQ(PixelsOf(image(), kBlack), (Pixels{{10, 10}})) << Picture(image());
    handinput::Drag(surface(), at(1, 12), at(12, 12));
    EXPECT_EQ(PixelsOf(image(), kBlack).size(), 1u + 12u) << Picture(image());
}

TEST_F(PaintTest, RectanglesIncludeBothCornerPoints)
{
    ctrl->SetMode(CPntCtrl::ModeRectangle);
    drag({2, 2}, {5, 6});
    Pixels edges;
    for (int x = 2; x <= 5; ++x)
        edges.insert({x, 2}), edges.insert({x, 6});
    for (int y = 2; y <= 6; ++y)
        edges.insert({2, y}), edges.insert({5, y});
    EXPECT_EQ(PixelsOf(image(), kBlack), edges) << Picture(image());

    ctrl->Undo();
    ctrl->SetMode(CPntCtrl::ModeFilledRect);
    drag({2, 2}, {5, 6});
    const Pixels filled = PixelsOf(image(), kBlack);
    EXPECT_EQ(filled.size(), 4u * 5u) << Picture(image());
    EXPECT_EQ(*filled.begin(), std::make_pair(2, 2));
    EXPECT_EQ(*filled.rbegin(), std::make_pair(5, 6));
}

// While the mouse moves the shape is drawn from the backup: only the last one stays, and one
// step undoes it.
TEST_F(PaintTest, ShapesPreviewWhileDraggingAndLeaveOneStep)
{
    struct Case {
        int mode;
        bool filled;
    } cases[] = {{CPntCtrl::ModeLine, false},
                 {CPntCtrl::ModeRoundRect, false},
                 {CPntCtrl::ModeEllipse, false},
                 {CPntCtrl::ModeFilledRoundRect, true},
                 {CPntCtrl::ModeFilledEllipse, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ctrl->ResetView();
        ctrl->Image().FillAll(kWhite);
        const QByteArray before = Bytes(image());
        ctrl->SetMode(c.mode);
        press(1, 1);
        move(14, 13);  // far, then back: nothing of the far shape may stay
        move(8, 9);
        release(8, 9);
        const Pixels px = PixelsOf(image(), kBlack);
        ASSERT_FALSE(px.empty());
        for (auto [x, y] : px)
            EXPECT_TRUE(x >= 1 && x <= 8 && y >= 1 && y <= 9) << x << "," << y << "\n" << Picture(image());
        EXPECT_TRUE(px.count({8, 9}) || c.mode != CPntCtrl::ModeLine);
        EXPECT_EQ(px.count({4, 5}), c.filled ? 1u : 0u);
        EXPECT_TRUE(ctrl->Undo());
        EXPECT_EQ(Bytes(image()), before);
        EXPECT_FALSE(ctrl->CanUndo());
    }
}

TEST_F(PaintTest, ThickLinesFloodFillAndTheEraser)
{
    ctrl->SetMode(CPntCtrl::ModeLine);
    ctrl->SetPenWidth(3);
    drag({-2, 7}, {18, 7});  // the margin counts as outside from two pixels' width on
    for (int x = 0; x <= 15; ++x)
        for (int y = 6; y <= 8; ++y)
            EXPECT_EQ(image().GetPixelAt(x, y), kBlack) << x << "," << y << "\n" << Picture(image());
    EXPECT_EQ(image().GetPixelAt(7, 5), kWhite);

    // The band splits the image: the fill takes the upper part only.
    ctrl->SetMode(CPntCtrl::ModeFloodFill);
    ctrl->SetFillColour(kRed);
    click(0, 0);
    EXPECT_EQ(image().GetPixelAt(15, 0), kRed);
    EXPECT_EQ(image().GetPixelAt(0, 14), kWhite) << Picture(image());
    click(-2, 14);  // in the margin: nothing
    EXPECT_EQ(image().GetPixelAt(0, 14), kWhite);

    ctrl->SetMode(CPntCtrl::ModeEraser);
    ctrl->SetEraserWidth(4);
    click(7, 7);
    EXPECT_EQ(image().GetPixelAt(7, 7), kWhite);
    EXPECT_EQ(image().GetPixelAt(7, 8), kWhite);
    // Dragged, it erases all along the way.
    handinput::Drag(surface(), at(1, 7), at(14, 7));
    for (int x = 1; x <= 14; ++x)
        EXPECT_EQ(image().GetPixelAt(x, 7), kWhite) << x << "\n" << Picture(image());
    // With a transparency colour the eraser paints that colour.
    ctrl->SetTransparentColour(RGB(0, 255, 0));
    click(3, 3);
    EXPECT_EQ(image().GetPixelAt(3, 3), RGB(0, 255, 0));
}

TEST_F(PaintTest, DrawingGoesOnOutsideTheImageWhileTheMouseIsHeld)
{
    drag({8, 7}, {30, 7});
    for (int x = 8; x < 16; ++x)
        EXPECT_EQ(image().GetPixelAt(x, 7), kBlack);
    ctrl->SetMode(CPntCtrl::ModeEllipse);
    drag({-3, -3}, {20, 20});
    EXPECT_FALSE(PixelsOf(image(), kBlack).empty());
}

TEST_F(PaintTest, TheAirbrushSpraysTheSameDotsEveryRun)
{
    // Only the moves spray here: how often the 1-ms timer ticks between them depends on the
    // machine's load, so its events are held back while the two sprays are compared.
    struct HoldTimers : QObject {
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Timer; }
    } hold;
    auto spray = [&hold](CPntCtrl& c, QWidget* surface) {
        qApp->installEventFilter(&hold);
        const auto release = qScopeGuard([&hold] { qApp->removeEventFilter(&hold); });
        c.SetMode(CPntCtrl::ModeAirbrush);
        c.SetPenWidth(2);
        const QPoint p = c.ImageToClient(QPoint(8, 7)) + QPoint(3, 3);
        QTest::mousePress(surface, Qt::LeftButton, {}, p);
        for (int i = 0; i < 5; ++i)
            QTest::mouseMove(surface, p);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, p);
        return Bytes(c.GetImage());
    };
    const QByteArray first = spray(*ctrl, surface());
    const Pixels dots = PixelsOf(image(), kBlack);
    EXPECT_GE(dots.size(), 10u);
    for (auto [x, y] : dots)
        EXPECT_TRUE(std::abs(x - 8) < 8 && std::abs(y - 7) < 8);

    QWidget other;
    auto* second = new CPntCtrl(&other);
    second->setGeometry(0, 0, 240, 230);
    other.show();
    second->CreateImage(16, 15, 1, 8);
    second->SetZoomPercent(700);
    second->SetCentred(true);
    EXPECT_EQ(spray(*second, second->viewport()), first);

    // Held still, the timer sprays on; one undo takes the whole spray back.
    ctrl->ResetView();
    ctrl->Image().FillAll(kWhite);
    press(8, 7);
    // However long a loaded machine keeps the timer from its turn, it sprays while held.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !PixelsOf(image(), kBlack).empty(); }, 10000));
    release(8, 7);
    EXPECT_TRUE(ctrl->Undo());
    EXPECT_TRUE(PixelsOf(image(), kBlack).empty());
}

TEST_F(PaintTest, TheSamplerTakesAColourAndReturnsToThePreviousTool)
{
    ctrl->Image().SetPixelAt(6, 6, 1, kRed);
    ctrl->SetMode(CPntCtrl::ModeEllipse);
    ctrl->SetMode(CPntCtrl::ModeSampler);
    QSignalSpy sampled(ctrl, &CPntCtrl::colourSampled);
    click(6, 6);
    EXPECT_EQ(ctrl->GetPenColour(), kRed);
    EXPECT_EQ(ctrl->GetFillColour(), kRed);
    EXPECT_EQ(sampled.count(), 1);
    EXPECT_EQ(ctrl->GetMode(), CPntCtrl::ModeEllipse);
    // Beside the image there is no colour to take; the sampling still ends.
    ctrl->SetMode(CPntCtrl::ModeSampler);
    click(-2, 3);
    EXPECT_EQ(ctrl->GetPenColour(), kRed);
    EXPECT_EQ(ctrl->GetMode(), CPntCtrl::ModeEllipse);
}

TEST_F(PaintTest, SixStepsUndoToTheStateAfterTheFirst)
{
    std::vector<QByteArray> states{Bytes(image())};
    for (int i = 0; i < 6; ++i) {
        click(i, i);
        states.push_back(Bytes(image()));
    }
    int undone = 0;
    while (ctrl->CanUndo()) {
        ASSERT_TRUE(ctrl->Undo());
        ++undone;
    }
    EXPECT_EQ(undone, 5);
    EXPECT_FALSE(ctrl->Undo());
    EXPECT_EQ(Bytes(image()), states[1]);
    for (int i = 2; i <= 6; ++i) {
        ASSERT_TRUE(ctrl->Redo());
        EXPECT_EQ(Bytes(image()), states[i]);
    }
    EXPECT_FALSE(ctrl->CanRedo());

    // A new step after an undo drops what could have been redone.
    ctrl->Undo();
    ctrl->Undo();
    click(10, 2);
    EXPECT_FALSE(ctrl->CanRedo());
    EXPECT_FALSE(ctrl->Redo());
}

TEST_F(PaintTest, KeysUndoRedoEscapeAndDelete)
{
    click(1, 1);
    click(2, 2);
    const QByteArray two = Bytes(image());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PixelsOf(image(), kBlack), (Pixels{{1, 1}}));
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Bytes(image()), two);
    // Escape in pen mode without a drag undoes the last step.
    key(Qt::Key_Escape);
    EXPECT_EQ(PixelsOf(image(), kBlack), (Pixels{{1, 1}}));

    // Escape during a shape drag drops the shape, once; the release then does nothing.
    ctrl->SetMode(CPntCtrl::ModeRectangle);
    const QByteArray before = Bytes(image());
    press(3, 3);
    move(9, 9);
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);  // once per drag: no undo of the pen's step
    move(10, 10);
    release(10, 10);
    EXPECT_EQ(Bytes(image()), before);

    // Delete clears the selection to white (here, with nothing selected, the whole image).
    ctrl->SetMode(CPntCtrl::ModeSelect);
    key(Qt::Key_Delete);
    EXPECT_EQ(PixelsOf(image(), kWhite).size(), 16u * 15u);
    EXPECT_TRUE(ctrl->CanUndo());

    // Held down, Ctrl+Z undoes for the press and for each repeat: the Delete, then the first dot.
    handinput::HoldKey(ctrl, Qt::Key_Z, 1, Qt::ControlModifier);
    EXPECT_TRUE(PixelsOf(image(), kBlack).empty()) << Picture(image());
    EXPECT_FALSE(ctrl->CanUndo());
}

TEST_F(PaintTest, ModesNotifyAndKeepTheSelectionVisibleOnlyWhereItIsUsed)
{
    QSignalSpy changed(ctrl, &CPntCtrl::modeChanged);
    EXPECT_FALSE(ctrl->IsSelectionVisible());
    ctrl->SetMode(CPntCtrl::ModeSelect);
    EXPECT_TRUE(ctrl->IsSelectionVisible());
    ctrl->SetMode(CPntCtrl::ModeLine);
    EXPECT_FALSE(ctrl->IsSelectionVisible());
    EXPECT_EQ(ctrl->GetPreviousMode(), CPntCtrl::ModeSelect);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(ctrl->GetModeStatusText(CPntCtrl::ModeText), QStringLiteral("Draws text using the current pen colour."));
    EXPECT_EQ(ctrl->GetModeStatusText(0), QString());
}

TEST_F(PaintTest, WithoutAnImageNothingIsDrawnOrPushed)
{
    QSignalSpy changed(ctrl, &CPntCtrl::imageChanged);
    EXPECT_FALSE(ctrl->LoadImageFile(QStringLiteral("/nonexistent.bmp")));
    EXPECT_TRUE(image().IsEmpty());
    QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(ctrl->CanUndo());
    EXPECT_FALSE(ctrl->DrawTool(0, 0, 1, 1));
    EXPECT_FALSE(ctrl->SaveImageFile(QStringLiteral("/tmp/never.bmp")));
    EXPECT_FALSE(ctrl->horizontalScrollBar()->isVisible());
    EXPECT_EQ(changed.count(), 0);
    ctrl->grab();  // paints the empty surface
}

TEST_F(PaintTest, ZoomCentringAndScrollBars)
{
    QSignalSpy zoomed(ctrl, &CPntCtrl::zoomChanged);
    EXPECT_EQ(ctrl->GetZoomPercent(), 700);
    // Centred in the client area.
    const QRect shown = ctrl->ImageToClient(image().GetRect());
    EXPECT_EQ(shown.size(), QSize(112, 105));
    const QSize client = ctrl->viewport()->size();
    EXPECT_NEAR(shown.center().x(), client.width() / 2, 1);
    EXPECT_NEAR(shown.center().y(), client.height() / 2, 1);
    EXPECT_FALSE(ctrl->verticalScrollBar()->isVisible());

    // Larger than the client area: both bars, and the image scrolls.
    ctrl->SetZoomPercent(2000);
    EXPECT_EQ(zoomed.count(), 1);
    EXPECT_TRUE(ctrl->verticalScrollBar()->isVisible());
    EXPECT_TRUE(ctrl->horizontalScrollBar()->isVisible());
    EXPECT_EQ(ctrl->ImageOrigin(), QPoint(CPntCtrl::kMargin, CPntCtrl::kMargin));
    const QPoint before = ctrl->ImageToClient(QPoint(10, 10));
    ctrl->verticalScrollBar()->setValue(40);
    EXPECT_EQ(ctrl->ImageToClient(QPoint(10, 10)), before - QPoint(0, 40));
    EXPECT_EQ(ctrl->ClientToImage(ctrl->ImageToClient(QPoint(10, 10)) + QPoint(5, 5)), QPoint(10, 10));

    // Only a taller image: the vertical bar alone.
    ctrl->CreateImage(4, 60, 1, 8);
    EXPECT_TRUE(ctrl->verticalScrollBar()->isVisible());
    EXPECT_FALSE(ctrl->horizontalScrollBar()->isVisible());
}

// The grid lies on every pixel boundary at 700 %, and nowhere at 500 or 650 %.
TEST_F(PaintTest, TheGridIsDrawnAtWholeZoomsFromItsMinimum)
{
    auto gridPixels = [&] {
        const QImage shot = ctrl->viewport()->grab().toImage();
        const QRect shown = ctrl->ImageToClient(image().GetRect());
        int notWhite = 0;
        for (int y = shown.top() + 1; y < shown.bottom(); ++y)
            for (int x = shown.left(); x < shown.left() + shown.width(); ++x)
                if ((shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    ++notWhite;
        return notWhite;
    };
    ctrl->SetMode(CPntCtrl::ModeSelect);  // no frame around the image
    ctrl->SetSelectionVisible(false);
    const int at700 = gridPixels();
    EXPECT_GT(at700, 16 * 100);
    ctrl->SetZoomPercent(500);
    EXPECT_EQ(gridPixels(), 0);
    ctrl->SetZoomPercent(650);
    EXPECT_EQ(gridPixels(), 0);
    ctrl->SetZoomPercent(700);
    ctrl->SetGrid(false, 600);
    EXPECT_EQ(gridPixels(), 0);
}
