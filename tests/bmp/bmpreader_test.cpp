// The bounded bitmap reader, built with AddressSanitizer: good pictures of every kind decode to
// the right pixels, and hostile headers, cut files and bad runs fail with their reason and never
// read outside the bytes given.
#include "ui/bmpreader.h"

#include "../support/bmpbuilder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

using ui::BmpError;
using namespace bmptest;

namespace {

// Builds a palette of n entries. The green channel is 255 - i, so the first 256 entries all
// differ, and a wrong index shows up as a wrong colour. For example, entry 2 is qRgb(74, 253, 22).
QList<QRgb> rampTable(int n)
{
    QList<QRgb> t;
    for (int i = 0; i < n; ++i)
        t.append(qRgb((i * 37) & 0xFF, 255 - i, (i * 11) & 0xFF));
    return t;
}

// One picture that must decode. Spec is what the builder writes. expect gives the colour at (x, y)
// with y counted from the top row. index is set only for palette pictures, and when it is unset
// expectPixels requires the indices buffer to be empty. qtToo is cleared where Qt's decoder gives
// other pixels.
struct Good {
    const char* name;
    Spec spec;
    std::function<QRgb(int, int)> expect;
    std::function<int(int, int)> index;  // palette pictures
    bool qtToo = true;                   // Qt's own reader must agree
};

// Gives one case per bit depth, compression and header form. Each palette case derives expect from
// the same idx lambda through its own table, so the colour and index expectations cannot disagree.
std::vector<Good> goodPictures()
{
    std::vector<Good> g;
    {
        Spec s;
        s.width = 13;
        s.height = 5;
        s.bitCount = 1;
        s.table = {qRgb(10, 20, 30), qRgb(200, 100, 50)};
        // The width is 13, so each row has 13 bits and its second byte is only partly used; this
        // checks that row padding is skipped.
        auto idx = [](int x, int y) { return (x + y) & 1; };
        s.bits = rows(13, 5, 1, idx);
        g.push_back({"1 bit", s, [t = s.table, idx](int x, int y) { return t[idx(x, y)]; }, idx});
    }
    {
        Spec s;
        s.width = 7;
        s.height = 3;
        s.bitCount = 4;
        s.table = rampTable(16);
        auto idx = [](int x, int y) { return (3 * x + y) % 16; };
        s.bits = rows(7, 3, 4, idx);
        g.push_back({"4 bits", s, [t = s.table, idx](int x, int y) { return t[idx(x, y)]; }, idx});
    }
    {
        Spec s;
        s.width = 6;
        s.height = 4;
        // Only 5 table entries are written, and the palette check compares against the first
        // clrUsed entries.
        s.clrUsed = 5;
        s.table = rampTable(5);
        auto idx = [](int x, int y) { return (x + y) % 5; };
        s.bits = rows(6, 4, 8, idx);
        g.push_back({"8 bits, 5 colours", s, [t = s.table, idx](int x, int y) { return t[idx(x, y)]; }, idx});
    }
    {
        Spec s;
        s.width = 5;
        // A negative height marks the rows as stored top row first, and the final true tells
        // rows() to write them in that order. idx reaches at most 24 here.
        s.height = -3;  // top-down
        s.table = rampTable(256);
        auto idx = [](int x, int y) { return 10 * y + x; };
        s.bits = rows(5, 3, 8, idx, true);
        g.push_back({"8 bits top-down", s, [t = s.table, idx](int x, int y) { return t[idx(x, y)]; }, idx});
    }
    {
        Spec s;
        s.width = 3;
        s.height = 2;
        s.bitCount = 16;
        // Packs x*31/2 into bits 10-14 as red, y*31 into bits 5-9 as green, and 31 as blue. For x
        // = 1 the red is 15, which widens to 15*255/31 = 123, and this is what expect computes.
        auto five = [](int x, int y) { return uint32_t(x * 31 / 2) << 10 | uint32_t(y * 31) << 5 | 31u; };
        s.bits = rows(3, 2, 16, five);
        g.push_back({"16 bits 5-5-5", s,
                     [](int x, int y) { return qRgb(x * 31 / 2 * 255 / 31, y * 255, 255); }, {}, false});
    }
    {
        Spec s;
        s.width = 2;
        s.height = 2;
        s.bitCount = 16;
        s.compression = ui::BI_BITFIELDS;
        s.masks = {0xF800, 0x07E0, 0x001F};
        // x = 1 holds the red mask. Otherwise y = 1 holds the green mask, and the remaining pixel
        // holds blue.
        s.bits = rows(2, 2, 16, [](int x, int y) { return x ? 0xF800u : y ? 0x07E0u : 0x001Fu; });
        g.push_back({"16 bits 5-6-5", s,
                     [](int x, int y) { return x ? qRgb(255, 0, 0) : y ? qRgb(0, 255, 0) : qRgb(0, 0, 255); }, {},
                     false});  // Qt widens 5 bits as 248, not 255
    }
    {
        Spec s;
        s.width = 5;
        s.height = 3;
        s.bitCount = 24;
        auto c = [](int x, int y) { return qRgb(x * 40, y * 60, 7); };
        // The same c gives both the stored pixel value and the expected colour.
        s.bits = rows(5, 3, 24, [c](int x, int y) { return uint32_t(c(x, y)); });
        g.push_back({"24 bits", s, c, {}});
    }
    {
        Spec s;
        s.width = 3;
        s.height = 3;
        s.bitCount = 24;
        // A 124-byte header is larger than 40 bytes, so the reader must use the header's own size
        // to find what follows it.
        s.headerSize = 124;
        auto c = [](int x, int y) { return qRgb(255 - x, y, x * y); };
        s.bits = rows(3, 3, 24, [c](int x, int y) { return uint32_t(c(x, y)); });
        g.push_back({"24 bits, 124-byte header", s, c, {}});
    }
    {
        Spec s;
        s.width = 3;
        s.height = 2;
        s.bitCount = 32;
        auto c = [](int x, int y) { return qRgb(x * 80, 255 - y, 33); };
        // The fourth byte is not alpha for BI_RGB and must not show.
        s.bits = rows(3, 2, 32, [c](int x, int y) { return (uint32_t(c(x, y)) & 0xFFFFFF) | 0x12000000u; });
        // qtToo is false here; only this reader's result is checked.
        g.push_back({"32 bits", s, c, {}, false});
    }
    {
        Spec s;
        s.width = 2;
        s.height = 1;
        s.bitCount = 32;
        s.compression = ui::BI_BITFIELDS;
        s.headerSize = 108;
        s.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};  // red in the low byte
        s.bits = rows(2, 1, 32, [](int x, int) { return x ? 0x00FF0000u : 0x000000FFu; });
        g.push_back({"32 bits, masks in a 108-byte header", s,
                     [](int x, int) { return x ? qRgb(0, 0, 255) : qRgb(255, 0, 0); }, {}});
    }
    {
        // RLE8, bottom row first: a run of 8, then an absolute run with padding and a run,
        // then a delta that skips into the top row, and the end mark.
        Spec s;
        s.width = 8;
        s.height = 3;
        s.compression = ui::BI_RLE8;
        s.table = rampTable(256);
        s.bits = QByteArray::fromHex("0801" "0000" "000302 0304 00" "0505" "0000" "0002 0300" "0209" "0001");
        // The grid is listed top row first, because expect takes y from the top, while the stream
        // starts with the bottom row. The top row keeps index 0 except where the run after the
        // delta wrote 9.
        const int grid[3][8] = {{0, 0, 0, 9, 9, 0, 0, 0}, {2, 3, 4, 5, 5, 5, 5, 5}, {1, 1, 1, 1, 1, 1, 1, 1}};
        auto idx = [grid](int x, int y) { return grid[y][x]; };
        // Qt leaves the pixels that a delta skips undefined.
        g.push_back({"RLE8", s, [t = s.table, idx](int x, int y) { return t[idx(x, y)]; }, idx, false});
    }
    {
        // An end mark in the bottom row: the rows above stay at index 0.
        Spec s;
        s.width = 4;
        s.height = 3;
        s.compression = ui::BI_RLE8;
        s.table = rampTable(256);
        s.bits = QByteArray::fromHex("0206" "0001");
        // y == 2 is the bottom row of three. Its first two pixels come from the run, and every
        // other pixel stays at index 0.
        auto idx = [](int x, int y) { return y == 2 && x < 2 ? 6 : 0; };
        g.push_back({"RLE8 ended early", s, [t = s.table, idx](int x, int y) { return t[idx(x, y)]; }, idx, false});
    }
    {
        Spec s;
        s.width = 5;
        s.height = 2;
        s.bitCount = 4;
        s.compression = ui::BI_RLE4;
        s.table = rampTable(16);
        // bottom: run of 5 alternating 1,2; top: absolute run of 3 (3,4,5) then a run of 2 of 7.
        s.bits = QByteArray::fromHex("0512" "0000" "0003 3450" "0277" "0001");
        // Again the top row comes first. The bottom row {1,2,1,2,1} is the run of 5 alternating
        // between two indices.
        const int grid[2][5] = {{3, 4, 5, 7, 7}, {1, 2, 1, 2, 1}};
        auto idx = [grid](int x, int y) { return grid[y][x]; };
        g.push_back({"RLE4", s, [t = s.table, idx](int x, int y) { return t[idx(x, y)]; }, idx});
    }
    return g;
}

// Checks the size first, then each pixel and, for palette pictures, the raw index. Indices are
// stored row-major from the top row, so (x, y) is at y*w + x.
void expectPixels(const ui::Bmp& bmp, const Good& g)
{
    const int w = g.spec.width;
    // The image height is positive even when the header height is negative (top-down).
    const int h = std::abs(g.spec.height);
    ASSERT_EQ(bmp.width(), w);
    ASSERT_EQ(bmp.height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(bmp.image.pixel(x, y), g.expect(x, y)) << "at " << x << "," << y;
            if (g.index) {
                ASSERT_EQ(uchar(bmp.indices[y * w + x]), g.index(x, y)) << "index at " << x << "," << y;
            }
        }
    // An indices buffer must exist exactly when the case expects indices.
    EXPECT_EQ(bmp.indices.isEmpty(), !g.index);
}

// Each good picture is read three ways: as a whole file, as a packed DIB with its bits appended
// (this must give the same image), and as a header alone (this must give the same palette and a
// null image).
TEST(BmpReader, GoodPicturesOfEveryKindDecode)
{
    for (const Good& g : goodPictures()) {
        SCOPED_TRACE(g.name);
        const QByteArray file = fileOf(g.spec);
        ui::BmpResult r = ui::readBmp(file);
        ASSERT_TRUE(r.ok()) << r.reason.toStdString();
        expectPixels(r.bmp, g);
        EXPECT_EQ(r.bmp.header.bitCount, g.spec.bitCount);
        EXPECT_EQ(r.bmp.header.height, g.spec.height);
        if (g.spec.bitCount <= 8) {
            // With clrUsed set, the palette holds only that many entries. For example, "8 bits, 5
            // colours" gives 5 entries, while the top-down case with clrUsed 0 keeps all 256.
            EXPECT_EQ(r.bmp.palette, g.spec.clrUsed ? g.spec.table.first(g.spec.clrUsed) : g.spec.table);
        }
        if (g.qtToo) {
            // Qt's result is converted to RGB32 so that QImage equality compares pixels in one
            // format.
            QImage qt = QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(qt.isNull());
            EXPECT_EQ(qt, r.bmp.image);
        }
        // The same picture as a packed DIB in memory.
        ui::BmpResult packed = ui::readDib(dibOf(g.spec) + g.spec.bits);
        ASSERT_TRUE(packed.ok()) << packed.reason.toStdString();
        EXPECT_EQ(packed.bmp.image, r.bmp.image);
        // Its header alone: the same header and table, no picture.
        ui::BmpResult header = ui::readDibHeader(dibOf(g.spec));
        ASSERT_TRUE(header.ok()) << header.reason.toStdString();
        EXPECT_EQ(header.bmp.header.width, g.spec.width);
        EXPECT_EQ(header.bmp.palette, r.bmp.palette);
        EXPECT_TRUE(header.bmp.image.isNull());
    }
}

// The DIB is a 40-byte info header followed by a 256-entry table of 4 bytes each. Each mutation
// below breaks one check that a whole file would also fail.
TEST(BmpReader, AHeaderAloneIsCheckedAsInAFile)
{
    Spec s;
    s.table = QList<QRgb>(256, qRgb(1, 2, 3));
    const QByteArray dib = dibOf(s);
    // Leaves the table one byte short of its 1024 bytes.
    EXPECT_EQ(ui::readDibHeader(dib.first(40 + 1023)).error, BmpError::ColorTable);
    // Offset 0 is the header's size field; 12 is refused.
    EXPECT_EQ(ui::readDibHeader(with32(dib, 0, 12)).error, BmpError::HeaderSize);
    // Offset 14 is the bit count field, and 3 is not an accepted depth.
    EXPECT_EQ(ui::readDibHeader(with16(dib, 14, 3)).error, BmpError::BitCount);
    // Cuts inside the 40-byte header itself.
    EXPECT_EQ(ui::readDibHeader(dib.first(20)).error, BmpError::Truncated);
}

TEST(BmpReader, FilesWrittenByQtReadBack)
{
    QImage mono(19, 7, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    QImage indexed(9, 5, QImage::Format_Indexed8);
    indexed.setColorTable(rampTable(256));
    QImage rgb(7, 4, QImage::Format_RGB32);
    QImage argb(3, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 19; ++x)
            mono.setPixel(x, y, (x * y) % 3 == 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            indexed.setPixel(x, y, (x * 29 + y * 7) % 256);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            rgb.setPixel(x, y, qRgb(x * 30, y * 50, 255 - x));
    // The ARGB picture is filled with an opaque colour, so comparing after conversion to RGB32
    // loses nothing.
    argb.fill(qRgb(12, 34, 56));
    for (const QImage& src : {mono, indexed, rgb, argb}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(src.save(&buffer, "BMP"));
        ui::BmpResult r = ui::readBmp(bytes);
        ASSERT_TRUE(r.ok()) << r.reason.toStdString();
        EXPECT_EQ(r.bmp.image, src.convertToFormat(QImage::Format_RGB32)) << src.format();
    }
}

// Index 7 lies past the two colours in use, yet decoding still succeeds.
TEST(BmpReader, IndexOutsideTheTableShowsBlackAndKeepsItsByte)
{
    Spec s;
    s.width = 2;
    s.height = 1;
    s.clrUsed = 2;
    s.table = {qRgb(1, 2, 3), qRgb(4, 5, 6)};
    s.bits = rows(2, 1, 8, [](int x, int) { return x ? 7u : 1u; });
    ui::BmpResult r = ui::readBmp(fileOf(s));
    ASSERT_TRUE(r.ok());
    // Index 1 takes the second table entry.
    EXPECT_EQ(r.bmp.image.pixel(0, 0), qRgb(4, 5, 6));
    EXPECT_EQ(r.bmp.image.pixel(1, 0), qRgb(0, 0, 0));
    // The out-of-range byte 7 is kept as it was, not clamped.
    EXPECT_EQ(r.bmp.indices, QByteArray::fromHex("0107"));
}

TEST(BmpReader, ReadsAFileAndReportsAMissingOne)
{
    const QString path = QString::fromLocal8Bit(qgetenv("TMPDIR")) + "/picture.bmp";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Index 2 of goodPictures is the "8 bits, 5 colours" case.
    f.write(fileOf(goodPictures()[2].spec));
    f.close();
    EXPECT_TRUE(ui::readBmpFile(path).ok());
    // No file with the ".none" suffix was written, so opening it fails.
    EXPECT_EQ(ui::readBmpFile(path + ".none").error, BmpError::Open);
}

// A base 8-bit file of 4 x 3 pixels with a full table, mutated field by field.
QByteArray base8()
{
    Spec s;
    s.table = rampTable(256);
    // The pixel indices x + y run from 0 to 5, all within the full table.
    s.bits = rows(4, 3, 8, [](int x, int y) { return uint32_t(x + y); });
    return fileOf(s);
}

TEST(BmpReader, HostileHeadersFailWithTheirReason)
{
    const QByteArray b = base8();
    // The table ends after the 14-byte file header, the 40-byte info header and 1024 table bytes,
    // at 1078.
    const int tableEnd = 14 + 40 + 1024;
    Spec bitfields24;
    bitfields24.bitCount = 24;
    bitfields24.compression = ui::BI_BITFIELDS;
    bitfields24.masks = {0xFF, 0xFF00, 0xFF0000};
    // Only the combination of bit fields with 24 bits matters here; the 36 zero bytes of pixels
    // are never reached.
    bitfields24.bits = QByteArray(36, '\0');
    Spec masksMissing;
    masksMissing.bitCount = 32;
    masksMissing.compression = ui::BI_BITFIELDS;
    // Keeping 8 bytes after the info header leaves fewer than the three 4-byte masks that a 32-bit
    // bit-fields picture needs.
    const QByteArray masksMissingFile = fileOf(masksMissing);

    // Each case changes one field of base8 through with32 or with16, so its expected error
    // isolates a single check. Huge or negative values such as 0x7FFFFFFF, 0xFFFFFFF0 and INT_MIN
    // must fail with their reason rather than wrap.
    struct Case { const char* name; QByteArray file; BmpError error; };
    const Case cases[] = {
        {"empty", {}, BmpError::NotBmp},
        {"text file", "Hello, this is not a picture.\n", BmpError::NotBmp},
        {"file header cut", b.first(9), BmpError::Truncated},
        {"info header cut", b.first(30), BmpError::Truncated},
        {"info header 12 bytes", with32(b, kInfoSize, 12), BmpError::HeaderSize},
        {"info header larger than the file", with32(b, kInfoSize, 0x7FFFFFFF), BmpError::Truncated},
        {"height 0", with32(b, kHeight, 0), BmpError::Size},
        {"width 0", with32(b, kWidth, 0), BmpError::Size},
        {"width negative", with32(b, kWidth, uint32_t(-4)), BmpError::Size},
        {"width 2^30", with32(b, kWidth, 1u << 30), BmpError::Size},
        {"width 32768", with32(b, kWidth, 32768), BmpError::Size},
        {"height -32768", with32(b, kHeight, uint32_t(-32768)), BmpError::Size},
        {"height INT_MIN", with32(b, kHeight, 0x80000000u), BmpError::Size},
        {"bit count 0", with16(b, kBitCount, 0), BmpError::BitCount},
        {"bit count 2", with16(b, kBitCount, 2), BmpError::BitCount},
        {"bit count 64", with16(b, kBitCount, 64), BmpError::BitCount},
        {"RLE4 with 8 bits", with32(b, kCompression, ui::BI_RLE4), BmpError::Compression},
        {"RLE8 top-down", with32(with32(b, kCompression, ui::BI_RLE8), kHeight, uint32_t(-3)), BmpError::Compression},
        {"PNG compression", with32(b, kCompression, 5), BmpError::Compression},
        {"bit fields with 24 bits", fileOf(bitfields24), BmpError::Compression},
        {"257 colours", with32(b, kClrUsed, 257), BmpError::ColorCount},
        {"huge colour count", with32(b, kClrUsed, 0xFFFFFFFF), BmpError::ColorCount},
        {"17 colours for 4 bits", with32(with16(b, kBitCount, 4), kClrUsed, 17), BmpError::ColorCount},
        {"colour table cut", b.first(tableEnd - 4), BmpError::ColorTable},
        {"masks missing", masksMissingFile.first(14 + 40 + 8), BmpError::ColorTable},
        {"pixel offset past the end", with32(b, kOffBits, uint32_t(b.size() + 1)), BmpError::PixelOffset},
        {"pixel offset near 2^32", with32(b, kOffBits, 0xFFFFFFF0u), BmpError::PixelOffset},
        {"pixel offset inside the table", with32(b, kOffBits, 100), BmpError::PixelOffset},
        {"last row cut", b.first(b.size() - 1), BmpError::Rows},
        // 32767 rows of 131068 bytes overflow 32-bit arithmetic; the file holds 48 bytes.
        {"largest 32-bit picture in a small file",
         with16(with32(with32(b, kWidth, 32767), kHeight, 32767), kBitCount, 32), BmpError::Rows},
        {"more rows than given", with32(b, kHeight, 4), BmpError::Rows},
    };
    // Every failure must carry its error code, a non-empty reason and a null image.
    for (const Case& c : cases) {
        ui::BmpResult r = ui::readBmp(c.file);
        EXPECT_EQ(r.error, c.error) << c.name << ": " << r.reason.toStdString();
        // This passes only when the result is not ok and the reason is non-empty.
        EXPECT_FALSE(r.ok() || r.reason.isEmpty()) << c.name;
        EXPECT_TRUE(r.bmp.image.isNull()) << c.name;
    }
}

// Each stream below is built into an otherwise valid file, with a table as large as its depth
// allows, so only the runs are wrong and the error must be Rle.
TEST(BmpReader, BadRunsFail)
{
    struct Case { const char* name; int width; int height; uint32_t compression; const char* hex; };
    const Case cases[] = {
        {"run past the row", 4, 2, ui::BI_RLE8, "0501 0001"},
        {"runs adding up past the row", 4, 2, ui::BI_RLE8, "0301 0201 0001"},
        {"absolute run past the row", 4, 2, ui::BI_RLE8, "0005 0102030405 00 0001"},
        {"absolute run past the data", 8, 2, ui::BI_RLE8, "0006 0102"},
        {"delta past the right edge", 4, 2, ui::BI_RLE8, "0002 0500 0001"},
        {"delta past the top", 4, 2, ui::BI_RLE8, "0002 0003 0001"},
        {"delta cut", 4, 2, ui::BI_RLE8, "0002 01"},
        {"rows past the top", 2, 1, ui::BI_RLE8, "0000 0000 0201 0001"},
        {"no end mark", 2, 1, ui::BI_RLE8, "0201"},
        {"odd byte at the end", 2, 1, ui::BI_RLE8, "020100"},
        {"RLE4 run past the row", 3, 1, ui::BI_RLE4, "0412 0001"},
        {"RLE4 absolute run past the data", 8, 1, ui::BI_RLE4, "0007 1234"},
    };
    for (const Case& c : cases) {
        Spec s;
        s.width = c.width;
        s.height = c.height;
        // RLE4 goes with 4 bits and RLE8 with 8, since any other pairing fails earlier with
        // Compression.
        s.bitCount = c.compression == ui::BI_RLE4 ? 4 : 8;
        s.compression = c.compression;
        s.table = rampTable(c.compression == ui::BI_RLE4 ? 16 : 256);
        s.bits = QByteArray::fromHex(c.hex);
        ui::BmpResult r = ui::readBmp(fileOf(s));
        EXPECT_EQ(r.error, BmpError::Rle) << c.name << ": " << r.reason.toStdString();
    }
}

TEST(BmpReader, AFewBytesOfRunsClaimingAHugePictureFailBeforeAllocating)
{
    // 60 bytes: one colour and an end mark for 32767 x 32767 pixels (it used to take 5 GB).
    struct Case { const char* name; int width; int height; uint32_t compression; const char* hex; BmpError error; };
    // The last case claims the same huge size as the first, yet reports Rle. Its stream is checked
    // first, so a bad stream is found before the size is judged.
    const Case cases[] = {
        {"RLE8 end mark at once", 32767, 32767, ui::BI_RLE8, "0001", BmpError::Size},
        {"RLE4 end mark at once", 32767, 32767, ui::BI_RLE4, "0001", BmpError::Size},
        {"just beyond the maximum", 2049, 2048, ui::BI_RLE8, "0001", BmpError::Size},
        {"bad runs are found first", 32767, 32767, ui::BI_RLE8, "0000", BmpError::Rle},
    };
    for (const Case& c : cases) {
        Spec s;
        s.width = c.width;
        s.height = c.height;
        s.bitCount = c.compression == ui::BI_RLE4 ? 4 : 8;
        s.compression = c.compression;
        // A one-colour table keeps the whole file to a few dozen bytes, whatever size the header
        // claims.
        s.clrUsed = 1;
        s.table = {qRgb(1, 2, 3)};
        s.bits = QByteArray::fromHex(c.hex);
        const QByteArray file = fileOf(s);
        ui::BmpResult r = ui::readBmp(file);
        EXPECT_EQ(r.error, c.error) << c.name << ": " << r.reason.toStdString();
        // A refused picture must leave neither an image nor an index buffer.
        EXPECT_TRUE(r.bmp.image.isNull() && r.bmp.indices.isEmpty()) << c.name;
    }
}

TEST(BmpReader, RunsStopAtTheImageSizeGiven)
{
    // The end mark lies beyond biSizeImage: the runs must not be read past it.
    Spec s;
    s.width = 2;
    s.height = 1;
    s.compression = ui::BI_RLE8;
    s.table = rampTable(256);
    s.bits = QByteArray::fromHex("0203 0001");
    s.sizeImage = 2;
    // A sizeImage of 2 covers only the first run and not the end mark that follows it, so the
    // stream ends without a mark.
    EXPECT_EQ(ui::readBmp(fileOf(s)).error, BmpError::Rle);
    s.sizeImage = 4;
    // With 4 bytes the end mark falls inside the given size, and the file decodes.
    EXPECT_TRUE(ui::readBmp(fileOf(s)).ok());
}

// Every proper prefix of each good file and of each packed DIB must be refused, including cuts
// inside the pixel data.
TEST(BmpReader, EveryCutOfAGoodFileFailsCleanly)
{
    for (const Good& g : goodPictures()) {
        SCOPED_TRACE(g.name);
        const QByteArray file = fileOf(g.spec);
        for (int n = 0; n < file.size(); ++n) {
            // A copy of exactly n bytes, so that AddressSanitizer sees any read past it.
            const QByteArray cut(file.constData(), n);
            EXPECT_FALSE(ui::readBmp(cut).ok()) << "cut at " << n;
        }
        // The packed DIB has no file header, so its cuts reach other offsets than the file's cuts
        // do.
        const QByteArray dib = dibOf(g.spec) + g.spec.bits;
        for (int n = 0; n < dib.size(); ++n)
            EXPECT_FALSE(ui::readDib(QByteArray(dib.constData(), n)).ok()) << "DIB cut at " << n;
    }
}

TEST(BmpReader, ScrambledFilesNeverReadOutOfBounds)
{
    // A fixed seed makes the scrambles the same on every run, so a failure can be reproduced.
    std::mt19937 random(20050730);
    for (const Good& g : goodPictures()) {
        const QByteArray file = fileOf(g.spec);
        for (int round = 0; round < 300; ++round) {
            QByteArray bad(file.constData(), file.size());
            // One to four random bytes are overwritten at random positions, and a position may be
            // hit twice.
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                bad[int(random() % uint32_t(bad.size()))] = char(random());
            ui::BmpResult r = ui::readBmp(bad);
            // A scramble that lands in pixel data can still decode. The result must then be
            // consistent: at least one column, and indices only for palette pictures.
            if (r.ok()) {
                EXPECT_GE(r.bmp.width(), 1);
                // The product is taken in qint64, so large dimensions cannot overflow int.
                EXPECT_EQ(r.bmp.indices.size(), r.bmp.hasPalette() ? qint64(r.bmp.width()) * r.bmp.height() : 0);
            }
        }
    }
}

}  // namespace
