// Bitmap files of the editor, built with AddressSanitizer: files of every depth load and save byte
// for byte, what the editor writes reads back in Qt's own reader, and hostile or cut files fail
// without reading outside their bytes.
#include "iconeditor/image/dibsection.h"
#include "ui/bmpreader.h"

#include "../support/bmpbuilder.h"
#include "workfolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace bmptest;

namespace {

// Every file of these tests is kept in the "dib" work folder, so a test that reuses a name
// overwrites the earlier file of that name.
QString WorkFile(const QString& name) { return icontest::WorkFile(QStringLiteral("dib"), name); }

QString Write(const QString& name, const QByteArray& bytes)
{
    return icontest::WriteWorkFile(QStringLiteral("dib"), name, bytes);
}

// An unreadable or missing file yields an empty array, so a failed save compares unequal to the
// expected bytes instead of stopping the test.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The third channel, 255 - i, differs for every i up to 255, so no two entries are equal and a
// pixel read through the wrong index shows as a different colour; the masks keep the other
// channels in 0..255.
QList<QRgb> Table(int n)
{
    QList<QRgb> t;
    for (int i = 0; i < n; ++i)
        t.append(qRgb((i * 53) & 0xFF, (i * 7 + 3) & 0xFF, 255 - i));
    return t;
}

// A file as a careful writer makes it: full table, biSizeImage filled in.
Spec Picture(int w, int h, int bits, bool topDown = false)
{
    // A negative height marks a top-down file, with rows() producing its rows in that order;
    // sizeImage is set to the real pixel byte count so the header matches what SaveFile writes
    // back.
    Spec s;
    s.width = w;
    s.height = topDown ? -h : h;
    s.bitCount = uint16_t(bits);
    s.table = Table(CDIBSection::ColourCountFor(bits));
    s.bits = rows(
        w, h, bits,
        [bits](int x, int y) -> uint32_t {
            // Palette depths take indices below 2^bits, 16 bits keeps bit 15 clear through the
            // 0x7FFF mask, and 24 and 32 bits take an RGB value.
            if (bits <= 8)
                return uint32_t(x * 3 + y * 5) % (1u << bits);
            if (bits == 16)
                return uint32_t(x * 977 + y * 131) & 0x7FFF;
            return qRgb(x * 20, y * 30, (x ^ y) * 9);
        },
        topDown);
    s.sizeImage = uint32_t(s.bits.size());
    return s;
}

}  // namespace

TEST(DibFile, EveryDepthLoadsAndSavesByteForByte)
{
    struct Case {
        int w, h, bits;
        bool topDown;
    } cases[] = {{13, 5, 1, false}, {7, 3, 4, false},  {16, 15, 8, false}, {5, 4, 8, true},
                 {5, 3, 16, false}, {5, 3, 24, false}, {3, 2, 32, false},  {6, 3, 24, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bits << (c.topDown ? " top-down" : ""));
        // The expected output is the input file itself, so SaveFile must reproduce header, table,
        // row padding and row order exactly, top-down files included.
        const QByteArray file = fileOf(Picture(c.w, c.h, c.bits, c.topDown));
        const QString in = Write(QStringLiteral("in.bmp"), file);
        CDIBSection d;
        ASSERT_TRUE(d.LoadFile(in));
        // The size comes back with a positive height even for a top-down file, whose header holds
        // -h.
        EXPECT_EQ(d.GetSize(), QSize(c.w, c.h));
        const QString out = WorkFile(QStringLiteral("out.bmp"));
        ASSERT_TRUE(d.SaveFile(out));
        EXPECT_EQ(Read(out), file);
    }
}

TEST(DibFile, ANewIconSavesWithTheFullTable)
{
    CDIBSection d;
    ASSERT_TRUE(d.Create(16, 15, 1, 8));
    const QString out = WorkFile(QStringLiteral("new.bmp"));
    ASSERT_TRUE(d.SaveFile(out));
    const QByteArray bytes = Read(out);
    // 1318 = 14 + 40 + a 256-entry table of 1024 bytes + 16 * 15 pixel bytes (16 pixels at 8 bits
    // fill a stride of exactly 16); bfSize at byte 2 must agree with it.
    EXPECT_EQ(bytes.size(), 1318);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 2), 1318u);
    // The pixels start at 14 + 40 + 1024 = 1078, after the full table, even for a newly created
    // image.
    EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + kOffBits), 1078u);

    CDIBSection rgb;
    ASSERT_TRUE(rgb.Create(5, 3, 1, 24));
    ASSERT_TRUE(rgb.SaveFile(out));
    // At 24 bits there is no table, so the pixels follow the two headers directly at 14 + 40 = 54.
    EXPECT_EQ(qFromLittleEndian<uint32_t>(Read(out).constData() + kOffBits), 54u);

    CDIBSection empty;
    // Saving fails for an image never created, for an empty path and for a folder that does not
    // exist.
    EXPECT_FALSE(empty.SaveFile(out));
    EXPECT_FALSE(d.SaveFile(QString()));
    EXPECT_FALSE(d.SaveFile(WorkFile(QStringLiteral("no/such/folder/x.bmp"))));
}

TEST(DibFile, WhatIsWrittenReadsInQtsOwnReader)
{
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        CDIBSection d;
        ASSERT_TRUE(d.Create(9, 7, 1, bits));
        d.Line(0, 0, 8, 6, 1, RGB(0, 0, 0));
        d.RectangleShape(1, 4, 3, 6, 1, bits == 1 ? RGB(0, 0, 0) : RGB(255, 0, 0), true, false);
        const QString out = WorkFile(QStringLiteral("qt%1.bmp").arg(bits));
        ASSERT_TRUE(d.SaveFile(out));
        QImage qt;
        ASSERT_TRUE(qt.load(out, "BMP"));
        ASSERT_EQ(qt.size(), QSize(9, 7));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) {
                const COLORREF c = d.GetPixelAt(x, y);
                EXPECT_EQ(qt.pixel(x, y) & 0xFFFFFF, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF)
                    << x << "," << y;
            }
    }
}

// An 8-bit file whose header counts 20 colours: the editor reads the full table of 256 entries
// after the header, as it always has, and writes the header back as it holds it, the count
// included, before the full table; the pixels lie where the file header's offset says. A 24-bit
// picture has no table to write, so its file counts none, whatever the file it came from said.
TEST(DibFile, TheHeaderIsWrittenBackAsHeldBeforeTheFullTable)
{
    Spec s = Picture(40, 30, 8);
    s.clrUsed = 20;
    s.table = Table(20);
    s.bits = rows(40, 30, 8, [](int x, int y) { return uint32_t(x + y) % 20; });
    s.sizeImage = uint32_t(s.bits.size());
    const QByteArray file = fileOf(s);
    // The file's 20-entry table of 80 bytes and its 40 * 30 = 1200 pixel bytes follow the header,
    // so reading a full 1024-byte table stays inside the file even though only 20 entries are
    // real.
    ASSERT_GE(file.size() - 54, 1024);
    CDIBSection d;
    ASSERT_TRUE(d.LoadFile(Write(QStringLiteral("counted.bmp"), file)));
    EXPECT_EQ(d.GetColourCount(), 256);
    // The first 20 entries are the file's table.
    EXPECT_EQ(RgbOfQuad(d.GetColourTable()[19]), Table(20)[19]);

    const QString out = WorkFile(QStringLiteral("counted-out.bmp"));
    ASSERT_TRUE(d.SaveFile(out));
    const QByteArray saved = Read(out);
    // The saved clrUsed keeps the 20 it was loaded with, while the table written is full length,
    // which puts the pixels at 14 + 40 + 1024 = 1078.
    EXPECT_EQ(qFromLittleEndian<uint32_t>(saved.constData() + kClrUsed), 20u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(saved.constData() + kOffBits), 1078u);
    // Both readers must find each pixel's index below 20 and its colour among the first 20
    // entries, the ones taken from the file.
    const ui::BmpResult back = ui::readBmp(saved);
    ASSERT_TRUE(back) << back.reason.toStdString();
    QImage qt;
    ASSERT_TRUE(qt.load(out, "BMP"));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(uchar(back.bmp.indices[y * 40 + x]), (x + y) % 20) << x << "," << y;
            ASSERT_EQ(qt.pixel(x, y) & 0xFFFFFF, Table(20)[(x + y) % 20] & 0xFFFFFF) << x << "," << y;
        }

    Spec rgb = Picture(6, 4, 24);
    rgb.clrUsed = 16;
    rgb.table = Table(16);
    CDIBSection d24;
    ASSERT_TRUE(d24.LoadFile(Write(QStringLiteral("counted24.bmp"), fileOf(rgb))));
    ASSERT_TRUE(d24.SaveFile(out));
    // The loaded file claimed and carried 16 colours, yet the saved 24-bit header counts none, and
    // the saved file must load again.
    EXPECT_EQ(qFromLittleEndian<uint32_t>(Read(out).constData() + kClrUsed), 0u);
    CDIBSection again;
    EXPECT_TRUE(again.LoadFile(out));
}

TEST(DibFile, TrailingBytesAreNeitherHeldNorWritten)
{
    Spec s = Picture(6, 4, 24);
    // The 300 extra bytes lie after the pixels, and bfSize includes them.
    s.bits += QByteArray(300, '\x5A');  // bfSize counts them
    const QByteArray file = fileOf(s);
    CDIBSection d;
    ASSERT_TRUE(d.LoadFile(Write(QStringLiteral("trailing.bmp"), file)));
    // 6 pixels of 3 bytes are 18, padded to a stride of 20; 4 rows give 80, computed from the
    // sides rather than taken from the bytes supplied.
    EXPECT_EQ(d.GetInfo().bmiHeader.biSizeImage, 4u * 20u);
    const QString out = WorkFile(QStringLiteral("trailing-out.bmp"));
    ASSERT_TRUE(d.SaveFile(out));
    const QByteArray saved = Read(out);
    EXPECT_EQ(saved.size(), 54 + 80);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(saved.constData() + kSizeImage), 80u);
    // The saved pixels are the first 80 bytes after the header, so the trailing 0x5A bytes are
    // dropped.
    EXPECT_EQ(saved.mid(54), file.mid(54, 80));
}

TEST(DibFile, PixelDataShortWithinTheLastRowReadsAsZerosAfterItsEnd)
{
    Spec s = Picture(4, 4, 8);
    s.table = Table(256);
    s.bits = QByteArray(13, '\x07');  // three of the four rows (bottom-up) and a byte of the top one
    s.sizeImage = 0;
    CDIBSection d;
    ASSERT_TRUE(d.LoadFile(Write(QStringLiteral("short.bmp"), fileOf(s))));
    // Rows are stored bottom-up at a stride of 4: the first 12 bytes fill rows 3, 2 and 1, the
    // 13th is (0, 0), and the rest of the top row reads as 0.
    EXPECT_EQ(d.GetPixelValue(0, 3), 7u);
    EXPECT_EQ(d.GetPixelValue(3, 1), 7u);
    EXPECT_EQ(d.GetPixelValue(0, 0), 7u);
    EXPECT_EQ(d.GetPixelValue(1, 0), 0u);
    EXPECT_EQ(d.GetPixelValue(3, 0), 0u);

    // Short by more than a row: the header claims what the file does not hold.
    s.bits = QByteArray(8, '\x07');
    // Eight bytes hold only rows 3 and 2, two whole rows short, so the load fails and leaves the
    // image empty.
    EXPECT_FALSE(d.LoadFile(Write(QStringLiteral("short.bmp"), fileOf(s))));
    EXPECT_TRUE(d.IsEmpty());
}

TEST(DibFile, HostileAndCutFilesFailAndLeaveTheImageEmpty)
{
    // The good file is 14 + 40 + 1024 + 48 = 1126 bytes with its pixels at 1078; cuts at 300 and
    // 1077 fall inside the table, the last one byte short of the pixels.
    const QByteArray good = fileOf(Picture(8, 6, 8));
    std::vector<std::pair<std::string, QByteArray>> bad;
    // Cut at each header field.
    for (int cut : {0, 1, 2, 6, 10, 14, 18, 22, 26, 28, 30, 34, 38, 42, 46, 50, 53, 54, 300, 1077})
        bad.push_back({"cut at " + std::to_string(cut), good.left(cut)});
    bad.push_back({"no BM", with16(good, 0, 0x4D43)});
    bad.push_back({"bfSize 0", with32(good, 2, 0)});
    // 1000 is below the 1078 at which the pixels start.
    bad.push_back({"bfSize below bfOffBits", with32(good, 2, 1000)});
    bad.push_back({"bfSize past the end", with32(good, 2, uint32_t(good.size() + 1))});
    bad.push_back({"bfOffBits past the end", with32(good, kOffBits, uint32_t(good.size() + 10))});
    // 20 lies inside the 54 header bytes.
    bad.push_back({"bfOffBits inside the header", with32(good, kOffBits, 20)});
    bad.push_back({"width 2^30", with32(good, kWidth, 1u << 30)});
    bad.push_back({"negative width", with32(good, kWidth, uint32_t(-8))});
    bad.push_back({"height 0", with32(good, kHeight, 0)});
    bad.push_back({"height -2^31", with32(good, kHeight, 0x80000000u)});
    bad.push_back({"bit count 3", with16(good, kBitCount, 3)});
    bad.push_back({"bit count 0", with16(good, kBitCount, 0)});
    bad.push_back({"colour count 300", with32(good, kClrUsed, 300)});
    {
        Spec s = Picture(8, 6, 8);
        // Header sizes of 12 and 108 are both refused; only 40 loads in these tests.
        s.headerSize = 12;
        bad.push_back({"header size 12", fileOf(s)});
        s.headerSize = 108;
        bad.push_back({"header size 108", fileOf(s)});
    }
    {
        Spec s = Picture(4, 2, 8);
        s.compression = ui::BI_RLE8;
        s.bits = QByteArray::fromHex("04010000040200000001");
        s.sizeImage = uint32_t(s.bits.size());
        bad.push_back({"RLE8", fileOf(s)});
    }
    {
        Spec s = Picture(4, 2, 16);
        s.compression = ui::BI_BITFIELDS;
        s.masks = {0xF800, 0x07E0, 0x001F};
        bad.push_back({"bit fields", fileOf(s)});
    }
    {
        Spec s = Picture(4, 2, 8);
        // This file is 54 + 400 + 8 = 462 bytes, far short of the 1078 that a header followed by a
        // full table needs.
        s.table = Table(100);  // the full table would run past the end of this small file
        s.clrUsed = 100;
        bad.push_back({"table past the end", fileOf(s)});
    }

    for (const auto& [name, bytes] : bad) {
        SCOPED_TRACE(name);
        CDIBSection d;
        // Each load starts from a created 2 x 2 image, so IsEmpty afterwards shows that a failed
        // load clears what was there before.
        ASSERT_TRUE(d.Create(2, 2, 1, 8));
        EXPECT_FALSE(d.LoadFile(Write(QStringLiteral("bad.bmp"), bytes)));
        EXPECT_TRUE(d.IsEmpty());
    }
    CDIBSection d;
    EXPECT_FALSE(d.LoadFile(WorkFile(QStringLiteral("missing.bmp"))));
    // The temporary folder is a directory, not a file.
    EXPECT_FALSE(d.LoadFile(QDir::tempPath()));  // a folder
}
