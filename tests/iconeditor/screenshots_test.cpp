// Pictures of the paint control as a user sees it, written to the test's work folder
// (screens/*.png) to be looked at: the grid, a drawing, the selection tracker, and the text tool
// with its bar. Each is checked for what must show.
#include "paintfixture.h"
#include "workfolder.h"

#include "iconeditor/dialogs/pixmerlprofile.h"
#include "iconeditor/paint/pnttextfmtbar.h"
#include "os/profile.h"

#include <QPainter>

using namespace painttest;

namespace {

QString ShotFile(const QString& name) { return icontest::WorkFile(QStringLiteral("screens"), name); }

// Whether any pixel of the picture has this colour.
bool Shows(const QImage& shot, QRgb colour)
{
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

}  // namespace

TEST_F(PaintTest, Screenshots)
{
    ctrl->SetMode(CPntCtrl::ModePen);
    QImage grid = ctrl->grab().toImage();
    ASSERT_FALSE(grid.isNull());
    EXPECT_TRUE(grid.save(ShotFile(QStringLiteral("grid.png"))));

    // A drawing: a red filled ellipse in a black frame, a line, a few pen dots.
    ctrl->SetMode(CPntCtrl::ModeRectangle);
    drag({1, 1}, {14, 13});
    ctrl->SetPenColour(kRed);
    ctrl->SetMode(CPntCtrl::ModeFilledEllipse);
    drag({3, 3}, {12, 11});
    ctrl->SetPenColour(RGB(0, 0, 255));
    ctrl->SetMode(CPntCtrl::ModeLine);
    drag({3, 12}, {12, 3});
    const QImage drawing = ctrl->grab().toImage();
    EXPECT_TRUE(Shows(drawing, qRgb(255, 0, 0)));
    EXPECT_TRUE(Shows(drawing, qRgb(0, 0, 255)));
    EXPECT_TRUE(drawing.save(ShotFile(QStringLiteral("drawing.png"))));

    // The tracker around a selection, with its handles.
    ctrl->SetMode(CPntCtrl::ModeSelect);
    const QByteArray drawn = Bytes(image());
    drag({4, 4}, {10, 9});
    EXPECT_EQ(Bytes(image()), drawn) << Picture(image());
    const QImage tracker = ctrl->grab().toImage();
    EXPECT_TRUE(Shows(tracker, qRgb(0, 0, 255)));
    const QPoint handle =
        CPntTracker::HandleRect(ctrl->ImageToClient(ctrl->GetSelectionRect()), CPntTracker::hitBottomRight).center();
    EXPECT_EQ(tracker.pixel(ctrl->viewport()->mapTo(ctrl, handle)) & 0xFFFFFF, 0u);
    EXPECT_TRUE(tracker.save(ShotFile(QStringLiteral("tracker.png"))));

    // The text tool: the bar beside the control, the text rendered in the image.
    os::DeletePrivateProfileSection(QStringLiteral("Text Tool"), PixmerlProfilePath());
    ctrl->CreateImage(40, 24, 1, 8);
    ctrl->SetZoomPercent(500);
    ctrl->SetMode(CPntCtrl::ModeText);
    LOGFONT font;
    font.lfHeight = -11;
    font.lfFaceName = QStringLiteral("DejaVu Sans");
    ctrl->GetTextBar()->SetBarFont(font, true);
    drag({2, 3}, {38, 21});
    QTest::keyClicks(ctrl, QStringLiteral("Icon"));
    const QImage control = ctrl->grab().toImage();
    const QImage bar = ctrl->GetTextBar()->grab().toImage();
    QImage both(control.width() + bar.width() + 10, std::max(control.height(), bar.height()), QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter p(&both);
    p.drawImage(0, 0, control);
    p.drawImage(control.width() + 10, 0, bar);
    p.end();
    EXPECT_FALSE(PixelsOf(image(), RGB(0, 0, 255)).empty());  // in the pen colour
    EXPECT_TRUE(both.save(ShotFile(QStringLiteral("text.png"))));
}
