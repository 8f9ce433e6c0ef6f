// The editor's image: palettes, creation, colour matching and the pixel rules of its drawing
// primitives, on each bit depth, including writes that fall partly or wholly outside the image.
#include "iconeditor/image/dibsection.h"
#include "paintfixture.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include <set>

using namespace painttest;

namespace {

// EXPECT rather than ASSERT, since ASSERT cannot return a value; a failed Create is reported and
// the empty image is returned.
CDIBSection Blank(int w, int h, int bits)
{
    CDIBSection d;
    EXPECT_TRUE(d.Create(w, h, 1, bits));
    return d;
}

// Renders the image as text, '#' where a pixel equals ink and '.' elsewhere, one text line per
// row, for printing beside a failed expectation.
std::string Picture(const CDIBSection& d, COLORREF ink)
{
    std::string s;
    for (int y = 0; y < d.GetHeight(); ++y) {
        for (int x = 0; x < d.GetWidth(); ++x)
            s += d.GetPixelAt(x, y) == ink ? '#' : '.';
        s += '\n';
    }
    return s;
}

}  // namespace

TEST(DibPalettes, DefaultTablesHoldTheirEntries)
{
    EXPECT_EQ(CDIBSection::DefaultPalette(2), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    const QList<QRgb> p16 = CDIBSection::DefaultPalette(16);
    ASSERT_EQ(p16.size(), 16);
    EXPECT_EQ(p16[7], qRgb(192, 192, 192));
    EXPECT_EQ(p16[8], qRgb(128, 128, 128));
    EXPECT_EQ(p16[15], qRgb(255, 255, 255));

    const QList<QRgb> p = CDIBSection::DefaultPalette(256);
    ASSERT_EQ(p.size(), 256);
    EXPECT_EQ(p[9], qRgb(166, 202, 240));
    EXPECT_EQ(p[10], qRgb(44, 0, 0));        // the cube starts after black
    EXPECT_EQ(p[15], qRgb(0, 44, 0));        // red varies fastest
    EXPECT_EQ(p[222], qRgb(255, 255, 255));  // its last entry
    EXPECT_EQ(p[223], qRgb(17, 17, 17));
    EXPECT_EQ(p[245], qRgb(255, 255, 255));
    EXPECT_EQ(p[246], qRgb(255, 251, 240));
    EXPECT_EQ(p[255], qRgb(255, 255, 255));
    // Entries 10 to 222 must hold none of black, the 192 grey or pure cyan.
    for (int i = 10; i <= 222; ++i)
        EXPECT_TRUE(p[i] != qRgb(0, 0, 0) && p[i] != qRgb(192, 192, 192) && p[i] != qRgb(0, 255, 255)) << i;
    // Images without a table and unknown counts get the 256 one.
    EXPECT_EQ(CDIBSection::DefaultPalette(0), p);
}

TEST(DibCreate, StridesSizesAndWhiteFill)
{
    struct Case {
        int w, h, bits;
        qint64 stride;
        int colours;
    } cases[] = {{16, 15, 8, 16, 256}, {16, 15, 4, 8, 16}, {16, 15, 1, 4, 2}, {13, 3, 1, 4, 2},
                 {5, 2, 24, 16, 0},    {3, 2, 16, 8, 0},   {3, 2, 32, 12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bits);
        CDIBSection d = Blank(c.w, c.h, c.bits);
        // The stride is the row's bytes rounded up to a multiple of 4: 16 pixels at 1 bit are 2
        // bytes, stored in 4; 5 at 24 bits are 15, stored in 16; 3 at 16 bits are 6, stored in 8.
        // Palette depths count 2^bits colours, the others 0.
        EXPECT_EQ(d.GetStride(), c.stride);
        EXPECT_EQ(d.GetColourCount(), c.colours);
        EXPECT_EQ(d.GetInfo().bmiHeader.biSizeImage, c.stride * c.h);
        // A new image is all white: all w * h pixels read as kWhite.
        EXPECT_EQ(PixelsOf(d, kWhite).size(), size_t(c.w * c.h));
    }
}

TEST(DibCreate, RefusesWhatNoImageCanHold)
{
    CDIBSection d;
    // Zero or negative sides, a bit count of 3 and a width of 40000 are each refused, and the
    // image stays empty after each refusal.
    for (auto [w, h, bits] : {std::tuple{0, 15, 8}, {16, 0, 8}, {16, -3, 8}, {16, 15, 3}, {40000, 2, 8}}) {
        EXPECT_FALSE(d.Create(w, h, 1, bits));
        EXPECT_TRUE(d.IsEmpty());
    }
    // On an empty image, drawing returns false and reading a pixel yields kNoColour.
    EXPECT_FALSE(d.Line(0, 0, 3, 3, 1, kBlack));
    EXPECT_FALSE(d.FloodFill(0, 0, kBlack));
    EXPECT_EQ(d.GetPixelAt(0, 0), kNoColour);
}

TEST(DibColours, PaletteImagesTakeTheNearestEntryTheFirstOfEquals)
{
    CDIBSection d = Blank(4, 4, 8);
    EXPECT_EQ(d.MapColour(kWhite), 222u);              // the cube's white, before entry 255
    EXPECT_EQ(d.MapColour(kPaletteWhite), 222u);       // the same, asked palette-relative
    EXPECT_EQ(d.MapColour(RGB(250, 250, 250)), 222u);  // nearest
    EXPECT_EQ(d.MapColour(PALETTEINDEX(249)), 249u);
    // Dark red matches entry 1 exactly.
    EXPECT_EQ(d.MapColour(RGB(128, 0, 0)), 1u);

    CDIBSection mono = Blank(4, 4, 1);
    // The two mono entries are black and white, so light grey maps to 1 and dark grey to 0.
    EXPECT_EQ(mono.MapColour(RGB(200, 200, 200)), 1u);
    EXPECT_EQ(mono.MapColour(RGB(60, 60, 60)), 0u);

    CDIBSection rgb16 = Blank(2, 2, 16);
    rgb16.SetPixelAt(0, 0, 1, RGB(255, 128, 8));
    // 16-bit pixels hold five bits a channel, red highest: 255 gives 31, 128 gives 16 and 8 gives
    // 1, which for these values is each channel's top five bits.
    EXPECT_EQ(rgb16.GetPixelValue(0, 0), (31u << 10) | (16u << 5) | 1u);
    // The pixel left alone keeps the white fill.
    EXPECT_EQ(rgb16.GetPixelAt(1, 1), kWhite);

    CDIBSection rgb24 = Blank(2, 2, 24);
    rgb24.SetPixelAt(1, 0, 1, RGB(1, 2, 3));
    EXPECT_EQ(rgb24.GetPixelAt(1, 0), RGB(1, 2, 3));
}

// The pixel rules, the same on every depth.
class DibPrimitives : public testing::TestWithParam<int> {};

TEST_P(DibPrimitives, PointsLinesAndRectanglesFollowThePixelRules)
{
    const int bits = GetParam();
    CDIBSection d = Blank(16, 15, bits);

    // A line whose two ends coincide draws exactly one pixel.
    d.Line(3, 4, 3, 4, 1, kBlack);
    EXPECT_EQ(PixelsOf(d, kBlack), (std::set<std::pair<int, int>>{{3, 4}}));

    d.FillAll(kWhite);
    d.Line(1, 1, 6, 3, 1, kBlack);
    auto line = PixelsOf(d, kBlack);
    EXPECT_TRUE(line.count({1, 1}) && line.count({6, 3}));  // both ends
    // From (1, 1) to (6, 3) spans 6 columns but 3 rows, so the line steps along x and sets one
    // pixel in each of the 6 columns.
    EXPECT_EQ(line.size(), 6u);                             // one pixel a column

    d.FillAll(kWhite);
    d.RectangleShape(2, 2, 5, 6, 1, kBlack, false, false);
    std::set<std::pair<int, int>> edges;
    for (int x = 2; x <= 5; ++x)
        edges.insert({x, 2}), edges.insert({x, 6});
    for (int y = 2; y <= 6; ++y)
        edges.insert({2, y}), edges.insert({5, y});
    // The outline includes both corners' coordinates: columns 2..5 and rows 2..6, each edge one
    // pixel wide.
    EXPECT_EQ(PixelsOf(d, kBlack), edges) << Picture(d, kBlack);

    d.FillAll(kWhite);
    d.RectangleShape(5, 6, 2, 2, 3, kBlack, true, false);  // corners in any order; width unused
    // Swapped corners still give columns 2..5 and rows 2..6, 4 * 5 = 20 pixels filled; the ordered
    // set's first and last elements are those corners.
    EXPECT_EQ(PixelsOf(d, kBlack).size(), 4u * 5u);
    EXPECT_EQ(*PixelsOf(d, kBlack).begin(), std::make_pair(2, 2));
    EXPECT_EQ(*PixelsOf(d, kBlack).rbegin(), std::make_pair(5, 6));
}

TEST_P(DibPrimitives, EllipsesAndRoundedRectanglesStayInTheirBoxAndTouchItsSides)
{
    const int bits = GetParam();
    struct Case {
        const char* name;
        bool ellipse, filled;
        int width;
    } cases[] = {{"ellipse", true, false, 1},
                 {"filled ellipse", true, true, 1},
                 {"rounded", false, false, 1},
                 {"filled rounded", false, true, 1},
                 {"wide ellipse", true, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDIBSection d = Blank(16, 15, bits);
        if (c.ellipse)
            d.EllipseShape(2, 3, 13, 12, c.width, kBlack, c.filled);
        else
            d.RectangleShape(2, 3, 13, 12, c.width, kBlack, c.filled, true);
        // The box spans 2..13 and 3..12, each summing to 15, so a pixel mirrors to 15 - x and 15 -
        // y.
        const auto px = PixelsOf(d, kBlack);
        // An outline of width w grows w / 2 beyond the box on every side: 1 for width 3, 0 for
        // width 1.
        const int grow = c.width / 2;
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (auto [x, y] : px)
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        EXPECT_EQ(minX, 2 - grow) << Picture(d, kBlack);
        EXPECT_EQ(maxX, 13 + grow) << Picture(d, kBlack);
        EXPECT_EQ(minY, 3 - grow) << Picture(d, kBlack);
        EXPECT_EQ(maxY, 12 + grow) << Picture(d, kBlack);
        // A round shape leaves its box's corner and (outlines) its middle alone.
        EXPECT_FALSE(px.count({2, 3})) << Picture(d, kBlack);
        // (7, 7) lies within the box near its centre, inked only when the shape is filled.
        EXPECT_EQ(px.count({7, 7}), c.filled ? 1u : 0u) << Picture(d, kBlack);
        // Symmetric: mirrored across the box's middle, every pixel has its twin.
        for (auto [x, y] : px)
            EXPECT_TRUE(px.count({15 - x, y}) && px.count({x, 15 - y})) << x << "," << y << "\n" << Picture(d, kBlack);
    }
}

TEST_P(DibPrimitives, WideLinesHaveRoundEndsAndDotsTheirDiameter)
{
    CDIBSection d = Blank(16, 15, GetParam());
    d.Line(3, 7, 12, 7, 3, kBlack);
    // A width-3 horizontal line covers rows 6..8 along its whole length and leaves rows 5 and 9
    // white.
    for (int x = 3; x <= 12; ++x)
        for (int y = 6; y <= 8; ++y)
            EXPECT_EQ(d.GetPixelAt(x, y), kBlack) << x << "," << y << "\n" << Picture(d, kBlack);
    EXPECT_EQ(d.GetPixelAt(7, 5), kWhite);
    EXPECT_EQ(d.GetPixelAt(7, 9), kWhite);
    EXPECT_EQ(d.GetPixelAt(2, 7), kBlack);  // the round end reaches past the end point
    EXPECT_EQ(d.GetPixelAt(1, 6), kWhite);  // but stays round

    d.FillAll(kWhite);
    // Width 5 gives a round dot of diameter 5: it reaches two pixels out along each axis, (5, 7)
    // to (9, 7), but neither its box's corner (5, 5) nor a third pixel out.
    d.SetPixelAt(7, 7, 5, kBlack);
    const auto dot = PixelsOf(d, kBlack);
    EXPECT_TRUE(dot.count({5, 7}) && dot.count({9, 7}) && dot.count({7, 5}) && dot.count({7, 9})) << Picture(d, kBlack);
    EXPECT_FALSE(dot.count({5, 5}));
    EXPECT_FALSE(dot.count({4, 7}));
}

TEST_P(DibPrimitives, WritesOutsideTheImageAreClipped)
{
    CDIBSection d = Blank(16, 15, GetParam());
    // The diagonal from (-20, -20) to (40, 40) crosses the image from (0, 0) to (14, 14), 15
    // pixels limited by the 15 rows; a clipped draw still returns true.
    EXPECT_TRUE(d.Line(-20, -20, 40, 40, 1, kBlack));
    EXPECT_EQ(PixelsOf(d, kBlack).size(), 15u);
    d.FillAll(kWhite);
    EXPECT_TRUE(d.Line(-30, 5, -10, 5, 4, kBlack));
    EXPECT_TRUE(d.RectangleShape(-5, -5, 100, 100, 2, kBlack, false, false));
    EXPECT_TRUE(d.RectangleShape(-50, -50, -20, 100, 3, kBlack, false, true));
    EXPECT_TRUE(d.EllipseShape(20, 20, 30, 30, 1, kBlack, true));
    EXPECT_TRUE(d.SetPixelAt(16, 15, 1, kBlack));
    EXPECT_TRUE(d.FloodFill(-1, 3, kBlack));
    EXPECT_TRUE(d.FillRectangle(QRect(10, 10, 50, 50), kBlack));
    // Only the FillRectangle lands: QRect(10, 10, 50, 50) clipped to x 10..15 and y 10..14 is 6 by
    // 5, and every other call lies wholly outside, so any stray pixel would change this count.
    EXPECT_EQ(PixelsOf(d, kBlack).size(), 6u * 5u);
}

TEST_P(DibPrimitives, FloodFillTakesTheConnectedAreaOfTheColourFound)
{
    const bool mono = GetParam() == 1;
    // At 1 bit only black and white exist, so the roles swap: a black background, a white wall and
    // a white fill.
    const COLORREF wall = mono ? kWhite : kBlack;
    const COLORREF ink = mono ? kBlack : kRed;
    CDIBSection d = Blank(16, 15, GetParam());
    if (mono)
        d.FillAll(kBlack);
    d.RectangleShape(2, 2, 8, 8, 1, wall, false, false);
    d.SetPixelAt(8, 8, 1, mono ? kBlack : kWhite);  // a gap in a corner: diagonal neighbours do not leak
    const COLORREF inside = d.GetPixelAt(4, 4);
    // The interior, columns and rows 3..7, is 25 pixels; the rest of the inside colour lies
    // outside the wall, the gap pixel included.
    const size_t around = PixelsOf(d, inside).size() - 25;
    d.FloodFill(4, 4, mono ? kWhite : ink);
    if (mono) {
        // Filling the interior with white leaves exactly the outside black, so nothing leaked
        // through the gap.
        EXPECT_EQ(PixelsOf(d, kBlack).size(), around) << Picture(d, kBlack);
        return;
    }
    // The fill stays within the 5 x 5 interior although the corner is open, so it spreads only to
    // the four side neighbours.
    EXPECT_EQ(PixelsOf(d, ink).size(), 5u * 5u) << Picture(d, ink);
    d.FloodFill(0, 0, ink);
    EXPECT_EQ(PixelsOf(d, kWhite).size(), 0u) << Picture(d, kWhite);
    // From (0, 0) the fill reaches every white pixel outside and in the gap; the wall keeps its 24
    // outline pixels less the gap, 23.
    EXPECT_EQ(PixelsOf(d, wall).size(), 23u);
}

// Each TEST_P runs once for each depth, named "1bits" to "32bits".
INSTANTIATE_TEST_SUITE_P(Depths, DibPrimitives, testing::Values(1, 4, 8, 16, 24, 32),
                         [](const testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "bits"; });

TEST(DibText, TextLandsInsideItsRectangleAligned)
{
    CDIBSection d = Blank(60, 30, 8);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    const QRect box(5, 4, 50, 20);
    auto inkColumns = [&] {
        int lo = 99, hi = -1;
        for (auto [x, y] : PixelsOf(d, kBlack)) {
            // Every inked pixel must lie inside the box.
            EXPECT_TRUE(box.contains(x, y)) << x << "," << y;
            lo = std::min(lo, x), hi = std::max(hi, x);
        }
        return std::pair{lo, hi};
    };
    EXPECT_TRUE(d.DrawTextIn(QStringLiteral("Ab"), box, DT_WORDBREAK | DT_NOPREFIX, kBlack, &font));
    const auto left = inkColumns();
    // Left alignment puts the ink within 2 pixels of the box's left side; DT_RIGHT below puts it
    // within 2 of the right, with the ink's width equal within 1.
    EXPECT_LE(left.first, box.left() + 2);
    d.FillAll(kWhite);
    d.DrawTextIn(QStringLiteral("Ab"), box, DT_WORDBREAK | DT_NOPREFIX | DT_RIGHT, kBlack, &font);
    const auto right = inkColumns();
    EXPECT_GE(right.second, box.right() - 2);
    EXPECT_NEAR(right.second - right.first, left.second - left.first, 1);
    // Unantialiased: nothing but the ink and the white.
    EXPECT_EQ(PixelsOf(d, kBlack).size() + PixelsOf(d, kWhite).size(), 60u * 30u);
    // Empty text still returns true.
    EXPECT_TRUE(d.DrawTextIn(QString(), box, 0, kBlack, &font));
}

TEST(DibCopy, CopiesPartsAndLeavesOneColourOut)
{
    for (int bits : {4, 8, 24}) {
        SCOPED_TRACE(bits);
        CDIBSection src = Blank(6, 6, bits);
        src.FillRectangle(QRect(0, 0, 3, 6), kRed);
        src.SetPixelAt(3, 1, 1, kBlack);
        CDIBSection dst = Blank(10, 10, bits);
        dst.FillAll(RGB(0, 0, 255));
        // Source x 2..5, y 0..2 placed at (8, 8) in a 10 x 10 image keeps only 2 x 2: (8, 8) from
        // the red (2, 0), (9, 8) from the white (3, 0) and (9, 9) from the black (3, 1); 100 - 4 =
        // 96 blue remain.
        EXPECT_TRUE(dst.CopyRect(src, QRect(2, 0, 4, 3), QPoint(8, 8)));  // clipped to 2 x 2
        EXPECT_EQ(dst.GetPixelAt(8, 8), kRed);
        EXPECT_EQ(dst.GetPixelAt(9, 8), kWhite);
        EXPECT_EQ(dst.GetPixelAt(9, 9), kBlack);
        EXPECT_EQ(PixelsOf(dst, RGB(0, 0, 255)).size(), 96u);

        dst.FillAll(RGB(0, 0, 255));
        // With white left out, only the 18 red pixels of columns 0..2 and the one black replace
        // blue: 100 - 18 - 1 = 81.
        dst.CopyRect(src, src.GetRect(), QPoint(0, 0), kWhite);
        EXPECT_EQ(PixelsOf(dst, RGB(0, 0, 255)).size(), 100u - 18u - 1u);
    }
    // Another format is matched colour by colour.
    CDIBSection src = Blank(2, 1, 24);
    src.SetPixelAt(0, 0, 1, RGB(250, 5, 5));
    CDIBSection dst = Blank(2, 1, 4);
    dst.CopyRect(src, src.GetRect(), QPoint(0, 0));
    // The 24-bit (250, 5, 5) lands in the 4-bit image as its nearest entry, red.
    EXPECT_EQ(dst.GetPixelAt(0, 0), kRed);
}

TEST(DibCopy, CopyFromSharesNothingVisible)
{
    CDIBSection a = Blank(4, 4, 8);
    CDIBSection b;
    // After CopyFrom, a change to b leaves a untouched.
    ASSERT_TRUE(b.CopyFrom(a));
    b.SetPixelAt(1, 1, 1, kBlack);
    EXPECT_EQ(a.GetPixelAt(1, 1), kWhite);
    EXPECT_EQ(b.GetPixelAt(1, 1), kBlack);
    CDIBSection empty;
    // Copying from an empty image fails and empties the target.
    EXPECT_FALSE(b.CopyFrom(empty));
    EXPECT_TRUE(b.IsEmpty());
}

TEST(DibShow, TheShownPictureHasThePixelsOfEveryDepth)
{
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        CDIBSection d = Blank(7, 5, bits);
        d.SetPixelAt(0, 0, 1, kBlack);
        d.SetPixelAt(6, 4, 1, bits == 1 ? kBlack : kRed);
        QImage shown = d.ToImage();
        EXPECT_EQ(shown.size(), QSize(7, 5));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const COLORREF c = d.GetPixelAt(x, y);
                // Only the low 24 bits are compared, so alpha does not matter.
                EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF);
            }
        // Remade after a change.
        d.SetPixelAt(3, 3, 1, kBlack);
        // The image shown is rebuilt after a change, not kept from before it.
        EXPECT_EQ(d.ToImage().pixel(3, 3) & 0xFFFFFF, 0u);
    }
}

TEST(DibShow, TransparentDrawingLeavesTheTargetUnderTheKeyColour)
{
    CDIBSection d = Blank(4, 4, 8);
    d.FillRectangle(QRect(0, 0, 2, 4), kRed);
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::green);
    QPainter p(&target);
    // The 4 x 4 image drawn at 8 x 8 doubles each pixel: target (1, 1) comes from the red (0, 0),
    // and (6, 6) from the white (3, 3), the key colour, so the green stays.
    d.StretchDrawTransparent(p, 0, 0, 8, 8, kWhite);
    p.end();
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(6, 6), qRgb(0, 255, 0));
}

TEST(DibClipboard, CopiedPartsPasteBackMatchedToTheTable)
{
    CDIBSection d = Blank(8, 8, 8);
    d.FillRectangle(QRect(2, 2, 3, 2), kRed);
    const QRect part(2, 2, 4, 3);
    // The part covers columns 2..5 and rows 2..4; red fills its first three columns in its first
    // two rows, 6 pixels.
    ASSERT_TRUE(d.CopyToClipboard(&part));
    EXPECT_TRUE(CDIBSection::IsPasteAvailable());
    EXPECT_EQ(CDIBSection::GetClipboardSize(), QSize(4, 3));
    // A part of an 8-bit image goes onto the clipboard as an indexed picture.
    EXPECT_EQ(QGuiApplication::clipboard()->image().format(), QImage::Format_Indexed8);

    CDIBSection other = Blank(8, 8, 4);
    const QRect at(5, 5, 2, 2);  // clipped to the rectangle
    // Into the 2 x 2 rectangle at (5, 5) only the part's top-left 2 x 2, all red, is pasted, and
    // the 4-bit image matches that red to its table.
    ASSERT_TRUE(other.PasteBitmap(&at, false));
    EXPECT_EQ(PixelsOf(other, kRed), (std::set<std::pair<int, int>>{{5, 5}, {6, 5}, {5, 6}, {6, 6}}));

    // Transparent: the picture's white leaves the image alone.
    other.FillAll(kBlack);
    const QRect all(0, 0, 8, 8);
    ASSERT_TRUE(other.PasteTransparent(&all, kWhite, false));
    EXPECT_EQ(PixelsOf(other, kRed).size(), 6u);
    // The part's white is left out, so only its 6 red pixels replace black: 64 - 6 = 58.
    EXPECT_EQ(PixelsOf(other, kBlack).size(), 58u);

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(CDIBSection::IsPasteAvailable());
    EXPECT_EQ(CDIBSection::GetClipboardSize(), QSize(0, 0));
    // With the clipboard cleared, pasting fails.
    EXPECT_FALSE(other.PasteBitmap(nullptr, true));
}

// A picture with a palette of its own: adopted, that palette becomes the image's (its colours
// come through exactly, through the transparent paste too); not adopted, they are matched to the
// image's table as it is.
TEST(DibClipboard, APastedPictureBringsItsPaletteWhenAdopted)
{
    // Pixel x uses entry x, so the picture's white, entry 3, is its rightmost pixel.
    const QList<QRgb> own{qRgb(200, 100, 50), qRgb(0, 0, 0), qRgb(250, 250, 5), qRgb(255, 255, 255)};
    QImage picture(4, 1, QImage::Format_Indexed8);
    picture.setColorTable(own);
    for (int x = 0; x < 4; ++x)
        picture.setPixel(x, 0, uint(x));
    QGuiApplication::clipboard()->setImage(picture);
    const auto colours = [](const CDIBSection& d) {
        QList<QRgb> row;
        for (int x = 0; x < 4; ++x) {
            const COLORREF c = d.GetPixelAt(x, 0);
            row << qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        }
        return row;
    };
    CDIBSection adopted = Blank(4, 1, 8);
    ASSERT_TRUE(adopted.PasteBitmap(nullptr, true));
    EXPECT_EQ(colours(adopted), own);
    EXPECT_EQ(adopted.GetColourTableRgb().mid(0, 4), own);
    EXPECT_EQ(adopted.GetPalette().mid(0, 4), own);
    // The adopted table keeps 256 entries, its first four the picture's.
    EXPECT_EQ(adopted.GetColourTableRgb().size(), 256);

    CDIBSection matched = Blank(4, 1, 8);
    ASSERT_TRUE(matched.PasteBitmap(nullptr, false));
    EXPECT_NE(colours(matched), own);
    // Without adoption the table equals a new image's.
    EXPECT_EQ(matched.GetColourTableRgb(), Blank(4, 1, 8).GetColourTableRgb());

    // Transparent: the picture's white is left out, the rest keeps its own colours, and the
    // image's pixels there keep theirs under the adopted table.
    CDIBSection transparent = Blank(4, 1, 8);
    transparent.FillAll(kBlack);
    ASSERT_TRUE(transparent.PasteTransparent(nullptr, kWhite, true));
    EXPECT_EQ(colours(transparent).mid(0, 3), own.mid(0, 3));
    // Pixel 3 is the picture's white, left out, so it keeps the image's black.
    EXPECT_EQ(colours(transparent)[3], qRgb(0, 0, 0));
    // Cleared so this picture does not reach a later test through the shared clipboard.
    QGuiApplication::clipboard()->clear();
}
