// Image buttons: where the image and the focus rectangle go, resources with a mapped colour, and
// the forwarding of right clicks.
#include "bar/controls/forwardbutton.h"
#include "bar/controls/imagebutton.h"
#include "ui/syscolors.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A one-colour pixmap, so the image's place can be found by pixel colour.
QPixmap solidPixmap(int w, int h, const QColor& c)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

}  // namespace

TEST(CImageButton, ImageIsCentredAndMovesWhenPressed)
{
    CImageButton button;
    button.resize(20, 20);
    ASSERT_TRUE(button.SetBitmap(solidPixmap(16, 16, Qt::red), 16, 16));
    QImage up = button.grab().toImage();
    // A 16 x 16 image in a 20 x 20 button starts at (20 - 16) / 2 = 2 and ends at 17.
    EXPECT_EQ(up.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(up.pixel(17, 17), qRgb(255, 0, 0));
    EXPECT_NE(up.pixel(18, 18), qRgb(255, 0, 0));
    EXPECT_NE(up.pixel(1, 1), qRgb(255, 0, 0));

    // When pressed, the image moves by one pixel on each axis, to the span 3 to 18.
    button.setDown(true);
    QImage down = button.grab().toImage();
    EXPECT_EQ(down.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(down.pixel(18, 18), qRgb(255, 0, 0));
    EXPECT_NE(down.pixel(2, 2), qRgb(255, 0, 0));
}

TEST(CImageButton, FocusRectangleInset)
{
    // The inset is 3 in every case except the 8-pixel-high one, where it is 2.
    const struct { int w, h, inset; } cases[] = {{20, 20, 3}, {16, 40, 3}, {60, 8, 2}, {12, 30, 3}, {15, 15, 3}};
    for (const auto& c : cases) {
        CImageButton button;
        button.resize(c.w, c.h);
        EXPECT_EQ(button.FocusRect(), QRect(c.inset, c.inset, c.w - 2 * c.inset, c.h - 2 * c.inset))
            << c.w << "x" << c.h;
    }
}

TEST(CImageButton, PlacementOfImageAndCaption)
{
    CImageButton button("Go");
    button.resize(100, 24);
    button.SetBitmap(solidPixmap(16, 16, Qt::blue), 16, 16);
    // Down the button the image is centred, at (24 - 16) / 2 = 4.
    EXPECT_EQ(button.ImageOrigin(), QPoint(4, 4));  // left edge + 4 beside a caption

    // SetImagePos returns the previous position, with -1 meaning no fixed value. A -1 on x centres
    // the image across: (100 - 16) / 2 = 42.
    EXPECT_EQ(button.SetImagePos(-1, 5), QPoint(-1, -1));
    EXPECT_EQ(button.ImageOrigin(), QPoint(42, 5));  // centred across, fixed down
    // The earlier fixed y of 5 comes back as the old position, and y returns to the centred 4.
    EXPECT_EQ(button.SetImagePos(3, -1), QPoint(-1, 5));
    EXPECT_EQ(button.ImageOrigin(), QPoint(3, 4));
    EXPECT_EQ(button.grab().toImage().pixel(3, 4), qRgb(0, 0, 255));
}

TEST(CImageButton, SettersKeepTheImageWhenACopyFails)
{
    CImageButton button;
    button.resize(20, 20);
    ASSERT_TRUE(button.SetBitmap(solidPixmap(4, 4, Qt::green), 8, 8));
    // A null pixmap and an unknown resource both fail and leave the earlier image in place.
    EXPECT_FALSE(button.SetBitmap(QPixmap(), 8, 8));
    EXPECT_FALSE(button.SetBitmapResource(9999, 8, 8));
    EXPECT_EQ(button.ImageSize(), QSize(8, 8));
    // The 4 x 4 source is drawn at 8 x 8, centred at (20 - 8) / 2 = 6.
    EXPECT_EQ(button.grab().toImage().pixel(6, 6), qRgb(0, 255, 0));  // scaled to 8 x 8 at 6, 6
}

TEST(CImageButton, MappedResourceTakesTheButtonFace)
{
    CImageButton button;
    button.resize(12, 12);
    ASSERT_TRUE(button.SetMappedBitmap(9001, 8, 8, QColor(255, 0, 255), true));
    const QImage mapped = button.grab().toImage();
    // (12 - 8) / 2 = 2 is the image's corner, where the magenta of the resource is replaced by the
    // button face.
    EXPECT_EQ(mapped.pixel(2, 2), ui::GetSysColor(ui::COLOR_BTNFACE).rgb());  // the magenta corner
    EXPECT_EQ(mapped.pixel(6, 6), qRgb(0, 0, 255));

    ASSERT_TRUE(button.SetBitmapResource(9001, 8, 8));  // no mapping
    // Without mapping, the same corner keeps its magenta.
    EXPECT_EQ(button.grab().toImage().pixel(2, 2), qRgb(255, 0, 255));
}

namespace {
// Records each press with its button, its local position and its global position, so the forwarded
// event can be compared with the original.
struct ClickRecorder : QWidget {
    std::vector<std::tuple<Qt::MouseButton, QPoint, QPoint>> presses;
    void mousePressEvent(QMouseEvent* e) override
    {
        presses.emplace_back(e->button(), e->position().toPoint(), e->globalPosition().toPoint());
    }
};
}  // namespace

TEST(CForwardButton, RightClicksReachTheParentAtTheSamePlace)
{
    ClickRecorder parent;
    parent.resize(200, 100);
    auto* button = new CForwardButton(&parent);
    button->setGeometry(20, 10, 30, 20);
    parent.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    // The button sits at (20, 10), so its point (5, 6) reaches the parent as (25, 16) with the
    // same global point. A right click does not emit clicked.
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 6));
    ASSERT_EQ(parent.presses.size(), 1u);
    EXPECT_EQ(std::get<0>(parent.presses[0]), Qt::RightButton);
    EXPECT_EQ(std::get<1>(parent.presses[0]), QPoint(25, 16));
    EXPECT_EQ(std::get<2>(parent.presses[0]), button->mapToGlobal(QPoint(5, 6)));
    EXPECT_EQ(clicks, 0);

    // A left click stays with the button: nothing new reaches the parent, and clicked fires once.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(parent.presses.size(), 1u);
    EXPECT_EQ(clicks, 1);
}
