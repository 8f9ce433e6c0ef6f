// Reading the preview picture of drawing files: the header walk with its edge cases, the black
// and white exchange, a bitmap only of a picture that holds together, and the two ways of
// bringing a picture to icon size.
#include "blockfolders/dwgthumbnail.h"

#include "../support/bmpbuilder.h"
#include "ui/bmpreader.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace bmptest;

namespace {

constexpr uint8_t kWhite[4] = {255, 255, 255, 0};

// A 4 x 2 picture of 8 bits: palette entry 0 black, 1 white, 2 red, 3 white with reserved 1;
// the top row shows entries 0, 2, 3, 1 and the rows below entry 1.
QByteArray previewPicture(int height = 2)
{
    Spec s;
    s.width = 4;
    s.height = height;
    s.bits = rows(4, height, 8, [](int x, int y) { return y == 0 ? uint32_t("\0\2\3\1"[x]) : 1u; });
    s.sizeImage = uint32_t(s.bits.size());
    QByteArray dib = dibOf(s);
    QByteArray palette(1024, '\0');
    palette.replace(4, 4, QByteArray(reinterpret_cast<const char*>(kWhite), 4));
    palette.replace(8, 4, QByteArray("\x00\x00\xff\x00", 4));
    palette.replace(12, 4, QByteArray("\xff\xff\xff\x01", 4));
    return dib + palette + s.bits;
}

struct Layout {
    QByteArray tag = "AC1015";
    QByteArray area;           // from P on: scanned for 2, 1 and then S, L
    QByteArray tail;           // after the area
    std::optional<uint32_t> p;  // default: right after the header
};

// The drawing file: tag, fill, P at byte 13, the preview area, then whatever follows.
QByteArray dwg(const Layout& l)
{
    QByteArray f = l.tag.leftJustified(13, '\x7f');
    put32(f, l.p.value_or(32));
    f = f.leftJustified(32, '\x7f');
    return f + l.area + l.tail;
}

// A well-formed file: P = 32, then filler, the entry count 2, the code 1, S and L of a header
// entry of 20 bytes, and the picture right after that entry's data.
QByteArray goodDwg(const QByteArray& tag = "AC1015", const QByteArray& picture = previewPicture(),
                   const QByteArray& after = QByteArray("\nSECTION\n", 9))
{
    Layout l;
    l.tag = tag;
    l.area = QByteArray("\x1f\x25\x6d\x07", 4);
    l.area.append('\x02').append('\x01');
    const uint32_t s = 32 + uint32_t(l.area.size()) + 8;
    put32(l.area, s);
    put32(l.area, 20);
    l.tail = QByteArray(20, '\x55') + picture + after;
    return dwg(l);
}

QString save(const QString& name, const QByteArray& bytes)
{
    const QString dir = QDir::tempPath() + "/thumbnail/";
    QDir().mkpath(dir);
    QFile f(dir + name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

CDwgThumbnail* readFile(const QString& name, const QByteArray& bytes, int* result)
{
    auto* t = new CDwgThumbnail;
    t->SetPath(save(name, bytes));
    *result = t->Read();
    return t;
}

QPixmap coordinates(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x, y, 99));
    return QPixmap::fromImage(image);
}

}  // namespace

TEST(CDwgThumbnail, ReadsThePictureAfterTheFirstEntryWithBlackAndWhiteExchanged)
{
    int result = 0;
    std::unique_ptr<CDwgThumbnail> t(readFile("good.dwg", goodDwg(), &result));
    ASSERT_EQ(result, 1);
    EXPECT_EQ(t->Version(), 15);
    EXPECT_EQ(t->InfoHeader()[0], 40);
    EXPECT_EQ(t->BitsSize(), 8u);
    EXPECT_EQ(t->BmpFileSize(), 8u + 1078);
    const auto& pal = t->PaletteBytes();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(pal.data()), 16),
              QByteArray("\xff\xff\xff\x00" "\x00\x00\x00\x00" "\x00\x00\xff\x00" "\xff\xff\xff\x01", 16));
    EXPECT_EQ(pal[1023], 0);  // an unused all-zero entry becomes white too
    EXPECT_EQ(pal[1020], 255);

    QPixmap bitmap;
    QList<QRgb> colours;
    ASSERT_EQ(t->MakeBitmap(bitmap, &colours), 1);
    ASSERT_EQ(colours.size(), 256);
    const QImage image = bitmap.toImage();
    ASSERT_EQ(image.size(), QSize(4, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));  // black drawn white
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255));  // white with reserved 1 stays white
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 0, 0));        // white drawn black
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
}

TEST(CDwgThumbnail, HeaderWalkEdgeCases)
{
    const QByteArray good = goodDwg();
    // Bytes after P that a wrong scan would take: 2, 2, 1 is no match; then S and L that add up
    // past the file, then the real pair.
    Layout twoTwoOne;
    twoTwoOne.area = QByteArray("\x02\x02\x01", 3);
    put32(twoTwoOne.area, 0x00ABCDEF);
    put32(twoTwoOne.area, 0x00ABCDEF);
    twoTwoOne.area.append('\x02').append('\x01');
    put32(twoTwoOne.area, 32 + uint32_t(twoTwoOne.area.size()) + 8);
    put32(twoTwoOne.area, 0);
    twoTwoOne.tail = previewPicture();

    Layout noPair;
    noPair.area = QByteArray("\x02\x03\x01\x02\x00\x01", 6) + QByteArray(1200, '\x09');
    Layout pairAtTheEnd;
    pairAtTheEnd.area = QByteArray(10, '\x09') + QByteArray("\x02\x01", 2);
    Layout wrapping;  // S + L wraps in 32 bits to the good picture's place
    wrapping.area = QByteArray("\x02\x01", 2);
    put32(wrapping.area, 0xFFFFFF00u);
    put32(wrapping.area, 0x100u + 32 + 10);
    wrapping.tail = previewPicture();
    Layout pAtLength;
    pAtLength.p = 32;

    const struct { const char* name; QByteArray file; int result; uint16_t version; } cases[] = {
        {"version 15", good, 1, 15},
        {"version 18", goodDwg("AC1018"), 1, 18},
        {"version 12", goodDwg("AC1012"), 0, 12},
        {"version 09", goodDwg("AC1009"), 0, 9},
        {"no digits", goodDwg("AC10AB"), 0, 0},
        {"a digit, then a letter", goodDwg("AC102X"), 0, 2},
        {"a negative number, as unsigned", goodDwg("AC10-1"), 1, 65535},
        {"only the tag", "AC1015", 0, 15},
        {"shorter than the tag", "AC1", 0, 0},
        {"preview position at the length", dwg(pAtLength), 0, 15},
        {"preview position far out", [&] { Layout l; l.p = 0xFFFFFFF0u; l.area = good.mid(32); return dwg(l); }(), 0, 15},
        {"no 2 followed by 1", dwg(noPair), 0, 15},
        {"the only pair ends the file", dwg(pairAtTheEnd), 0, 15},
        {"2, 2, 1 is no match", dwg(twoTwoOne), 1, 15},
        {"S + L beyond 32 bits", dwg(wrapping), 0, 15},
    };
    for (const auto& c : cases) {
        int result = -1;
        std::unique_ptr<CDwgThumbnail> t(readFile("walk.dwg", c.file, &result));
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(t->Version(), c.version) << c.name;
    }
}

TEST(CDwgThumbnail, MissingFileLeavesTheVersionAsItWas)
{
    CDwgThumbnail t;
    t.SetPath(QDir::tempPath() + "/thumbnail/none.dwg");
    EXPECT_EQ(t.Read(), 0);
    EXPECT_EQ(t.Version(), 0);
    t.SetPath(save("v15.dwg", goodDwg()));
    EXPECT_EQ(t.Read(), 1);
    t.SetPath(QDir::tempPath() + "/thumbnail/none.dwg");
    EXPECT_EQ(t.Read(), 0);
    EXPECT_EQ(t.Version(), 15);
}

TEST(CDwgThumbnail, PicturesThatDoNotHoldTogetherMakeNoBitmap)
{
    QByteArray picture = previewPicture();
    const struct { const char* name; QByteArray file; } cases[] = {
        {"header cut by the file's end", goodDwg("AC1015", picture.left(30))},
        {"width 2^30", goodDwg("AC1015", with32(picture, 4, 1u << 30))},
        {"300 colours", goodDwg("AC1015", with32(picture, 32, 300))},
        {"image size smaller than the rows", goodDwg("AC1015", with32(picture, 20, 4))},
        {"24 bits with a huge colour count", goodDwg("AC1015", with32(with16(picture, 14, 24), 32, 0x40000000))},
        {"RLE8 runs past the rows", goodDwg("AC1015", [&] {
             QByteArray p = with32(with32(picture, 16, 1), 20, 4);
             p.replace(1064, 4, QByteArray("\x09\x01\x00\x01", 4));
             return p;
         }())},
    };
    for (const auto& c : cases) {
        int result = 0;
        std::unique_ptr<CDwgThumbnail> t(readFile("bad.dwg", c.file, &result));
        EXPECT_EQ(result, 1) << c.name;  // what was read is only judged when a bitmap is made
        QPixmap bitmap;
        EXPECT_EQ(t->MakeBitmap(bitmap), 0) << c.name;
        EXPECT_TRUE(bitmap.isNull()) << c.name;
    }
}

// Other programs pad the image size beyond the picture's rows (an R14 drawing's 180 x 116 preview
// says 21,344 bytes where 20,880 hold its rows), and the file may end before the padding (that
// drawing holds 20,896 bytes after the palette, and nothing after them): the rows are read, the
// padding is neither taken nor needed. Only a claim beyond the largest picture is refused
// unallocated; what the picture can need (its rows; for RLE a run for every pixel and an end mark
// for every row) bounds what is taken.
TEST(CDwgThumbnail, APaddedImageSizeReadsTheRowsAndAnAbsurdOneIsRefused)
{
    const QByteArray picture = previewPicture();  // 4 x 2 pixels of 8 bits: rows of 4 bytes
    const QByteArray rle8 = with32(picture, 16, 1);
    const QByteArray unreadable = with32(picture, 4, 1u << 30);
    // The R14 preview, with `held` bytes after the palette.
    const auto r14 = [](int held) {
        Spec s;
        s.width = 180;
        s.height = 116;
        s.bits = rows(180, 116, 8, [](int x, int y) { return uint32_t(x == y); });
        s.sizeImage = 21344;
        return dibOf(s) + QByteArray(1024, '\0') + (s.bits + QByteArray(21344 - 20880, '\0')).left(held);
    };
    // After the picture's bits the file holds 9 more bytes, unless it ends with them.
    const struct {
        const char* name;
        QByteArray picture;
        int result;
        uint32_t bitsSize;
        bool bitmap;
        qint64 fileSize = 0;
        bool endsTheFile = false;
    } cases[] = {
        {"the rows", with32(picture, 20, 8), 1, 8, true},
        {"two bytes over", with32(picture, 20, 10), 1, 8, true},
        {"a row over", with32(picture, 20, 12), 1, 8, true},
        {"as an R14 drawing pads it", r14(21344), 1, 20880, true},
        {"as an R14 drawing ends, before its padding", r14(20896), 1, 20880, true, 0, true},
        {"an R14 picture whose last rows the file lacks", r14(20000), 1, 20880, true, 0, true},
        {"more than the rows and the file hold", with32(picture, 20, 8 + 9 + 1), 1, 8, true},
        {"a padded claim in a file that ends with the rows", with32(picture, 20, 64), 1, 8, true, 0, true},
        {"4 GB", with32(picture, 20, 0xFFFFFFFFu), 0, 0, false},
        {"beyond the largest picture, in a file that holds it", with32(picture, 20, uint32_t(ui::kMaxDibBitsSize) + 4), 0,
         0, false, ui::kMaxDibBitsSize + 4096},
        {"RLE8, the longest runs", with32(rle8, 20, 2 * (2 * 4 + 2) + 2), 1, 22, false},
        {"RLE8, more than the runs and the file hold", with32(rle8, 20, 2 * (2 * 4 + 2) + 3), 1, 22, false},
        {"an unreadable header, the largest picture", with32(unreadable, 20, 2048 * 2048 * 4), 1, 2048 * 2048 * 4, false},
        {"an unreadable header, more", with32(unreadable, 20, 0x80000000u), 0, 0, false},
    };
    for (const auto& c : cases) {
        const QString path = save("size.dwg", goodDwg("AC1015", c.picture, c.endsTheFile ? QByteArray() : QByteArray("\nSECTION\n", 9)));
        if (c.fileSize)
            ASSERT_TRUE(QFile::resize(path, c.fileSize)) << c.name;  // sparse: nothing is written
        CDwgThumbnail t;
        t.SetPath(path);
        EXPECT_EQ(t.Read(), c.result) << c.name;
        EXPECT_EQ(t.BitsSize(), c.bitsSize) << c.name;
        if (c.bitmap) {
            // The rows as the file holds them, its last byte too, and zeros for what it lacks.
            QByteArray rows = c.picture.mid(40 + 1024).left(qsizetype(c.bitsSize));
            rows += QByteArray(qsizetype(c.bitsSize) - rows.size(), '\0');
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(t.Bits()), qsizetype(t.BitsSize())), rows) << c.name;
        }
        QPixmap bitmap;
        EXPECT_EQ(t.MakeBitmap(bitmap), c.bitmap ? 1 : 0) << c.name;
    }
}

TEST(CDwgThumbnail, BitsTheFileDoesNotHoldReadAsZero)
{
    // The picture claims 4 rows; the file ends after the first one (the bottom row, all white).
    QByteArray picture = previewPicture(4);
    picture.truncate(1064 + 4);
    int result = 0;
    std::unique_ptr<CDwgThumbnail> t(readFile("short.dwg", goodDwg("AC1015", picture), &result));
    ASSERT_EQ(result, 1);
    EXPECT_EQ(t->BitsSize(), 16u);
    QPixmap bitmap;
    ASSERT_EQ(t->MakeBitmap(bitmap), 1);
    const QImage image = bitmap.toImage();
    EXPECT_EQ(image.pixel(0, 3), qRgb(0, 0, 0));        // the row that was read: white drawn black
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));  // index 0: black drawn white
}

TEST(CDwgThumbnail, CutTakesTheMiddle)
{
    const struct { int sw, sh, w, h, sx, sy, cw, ch; } cases[] = {
        {100, 60, 50, 50, 25, 5, 50, 50},
        {30, 30, 50, 50, 0, 0, 30, 30},
        {100, 100, 40, 60, 30, 20, 40, 60},
        {31, 20, 30, 30, 0, 0, 30, 20},
    };
    CDwgThumbnail t;
    for (const auto& c : cases) {
        QPixmap target;
        ASSERT_EQ(t.CutToSize(coordinates(c.sw, c.sh), target, c.w, c.h), 1);
        const QImage image = target.toImage();
        ASSERT_EQ(image.size(), QSize(c.w, c.h));
        EXPECT_EQ(image.pixel(0, 0), qRgb(c.sx, c.sy, 99)) << c.sw << "x" << c.sh;
        EXPECT_EQ(image.pixel(c.cw - 1, c.ch - 1), qRgb(c.sx + c.cw - 1, c.sy + c.ch - 1, 99));
        if (c.cw < c.w) {
            EXPECT_EQ(image.pixel(c.cw, 0), qRgb(0, 0, 0));
        }
        if (c.ch < c.h) {
            EXPECT_EQ(image.pixel(0, c.ch), qRgb(0, 0, 0));
        }
    }
}

TEST(CDwgThumbnail, StretchGivesTheSizeAndKeepsThinBlackLines)
{
    QImage drawing(100, 70, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    for (int x = 0; x < 100; ++x)
        drawing.setPixel(x, 37, qRgb(0, 0, 0));  // one pixel high
    CDwgThumbnail t;
    for (QSize size : {QSize(30, 30), QSize(32, 32), QSize(16, 15), QSize(200, 140)}) {
        QPixmap target;
        ASSERT_EQ(t.StretchToSize(QPixmap::fromImage(drawing), target, size.width(), size.height()), 1);
        const QImage image = target.toImage();
        ASSERT_EQ(image.size(), size);
        int blackRows = 0;
        for (int y = 0; y < size.height(); ++y)
            blackRows += image.pixel(size.width() / 2, y) == qRgb(0, 0, 0);
        EXPECT_GE(blackRows, 1) << size.width() << "x" << size.height();
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    }
    QPixmap none;
    EXPECT_EQ(t.StretchToSize(QPixmap(), none, 30, 30), 0);
}
