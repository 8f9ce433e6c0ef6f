// Edges and embossing as the owner-drawn controls draw them.
#include "ui/draw3d.h"
#include "ui/syscolors.h"

#include "../support/painted.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using painted::Painted;

// Every canvas starts grey, so a pixel that no drawing touched compares equal to
// Painted(Qt::gray), the `none` of the cases below; the default 8 x 6 size leaves a 4 x 2 middle
// that two rings of edge never reach.
QImage Canvas(QSize size = {8, 6})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

TEST(Draw3d, EdgesPutTheirColoursOnTheRightSides)
{
    const QRgb light = Painted(ui::GetSysColor(ui::COLOR_3DLIGHT)), dark = Painted(ui::GetSysColor(ui::COLOR_3DDKSHADOW)),
               highlight = Painted(ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT)),
               shadow = Painted(ui::GetSysColor(ui::COLOR_BTNSHADOW));
    // For each edge flag, the colour expected on the outer ring's top and left sides, on its
    // bottom and right sides, and the same for the inner ring; a flag that draws only one ring
    // expects `none` inside.
    struct Case {
        unsigned edge;
        QRgb outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    const QRgb none = Painted(Qt::gray);
    const Case cases[] = {
        {ui::EDGE_RAISED, light, dark, highlight, shadow},
        {ui::EDGE_SUNKEN, shadow, highlight, dark, light},
        {ui::BDR_RAISEDINNER, highlight, shadow, none, none},
        {ui::BDR_SUNKENOUTER, shadow, highlight, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        QImage image = Canvas();
        QPainter p(&image);
        ui::DrawEdge(p, image.rect(), c.edge);
        p.end();
        // On the 8 x 6 canvas the outer ring is columns 0 and 7 and rows 0 and 5, the inner ring
        // columns 1 and 6 and rows 1 and 4, and (3, 2) lies within both.
        EXPECT_EQ(image.pixel(0, 0), c.outerTopLeft);
        EXPECT_EQ(image.pixel(0, 4), c.outerTopLeft);
        EXPECT_EQ(image.pixel(7, 0), c.outerBottomRight);  // the top-right corner is the far side's
        EXPECT_EQ(image.pixel(3, 5), c.outerBottomRight);
        EXPECT_EQ(image.pixel(1, 1), c.innerTopLeft);
        EXPECT_EQ(image.pixel(6, 4), c.innerBottomRight);
        EXPECT_EQ(image.pixel(3, 2), none);
    }
}

// The picture is drawn at (2, 2): its black pixel should give the shadow colour there and the
// highlight colour one pixel down and right at (3, 3), while its white and transparent pixels
// leave (3, 2), (4, 2) and (4, 3) grey, so neither copy draws them.
TEST(Draw3d, EmbossDrawsTheShapeTwiceAndLeavesWhiteOut)
{
    // A 3 x 1 picture: black, white, transparent.
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    picture.setPixel(2, 0, qRgba(0, 0, 0, 0));
    QImage image = Canvas();
    QPainter p(&image);
    ui::DrawEmbossed(p, QPoint(2, 2), picture);
    p.end();
    EXPECT_EQ(image.pixel(2, 2), Painted(ui::GetSysColor(ui::COLOR_BTNSHADOW)));
    EXPECT_EQ(image.pixel(3, 3), Painted(ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(image.pixel(3, 2), Painted(Qt::gray));
    EXPECT_EQ(image.pixel(4, 2), Painted(Qt::gray));
    EXPECT_EQ(image.pixel(4, 3), Painted(Qt::gray));
}

// On an 11 x 22 button, column 5 runs through the arrow's middle; only rows 2 to 19 are searched,
// so that the edges at top and bottom are not taken for the arrow.
TEST(Draw3d, ScrollButtonArrowPointsDownAndIsGreyedWhenInactive)
{
    for (unsigned state : {ui::DFCS_SCROLLDOWN, ui::DFCS_SCROLLDOWN | ui::DFCS_INACTIVE}) {
        QImage image = Canvas({11, 22});
        QPainter p(&image);
        ui::DrawScrollButton(p, image.rect(), state);
        p.end();
        const QRgb ink = Painted(state & ui::DFCS_INACTIVE ? ui::GetSysColor(ui::COLOR_BTNSHADOW)
                                                           : ui::GetSysColor(ui::COLOR_BTNTEXT));
        int top = -1, bottom = -1;
        for (int y = 0; y < 22; ++y)
            if (image.pixel(5, y) == ink && y > 1 && y < 20) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        ASSERT_GE(top, 0);
        // Wider at the top than at the bottom.
        int topWidth = 0, bottomWidth = 0;
        // The arrow's first and last rows are counted only inside the button's edge; a downward
        // arrow is broadest at its first row and ends in a tip one pixel wide.
        for (int x = 2; x < 9; ++x) {  // inside the button's edge
            topWidth += image.pixel(x, top) == ink;
            bottomWidth += image.pixel(x, bottom) == ink;
        }
        EXPECT_GT(topWidth, bottomWidth);
        EXPECT_EQ(bottomWidth, 1);
    }
}

}  // namespace
