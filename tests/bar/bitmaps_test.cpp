// Loading bitmap files and resources through the bounded reader, and the memory drawing surface.
#include "bar/base/bitmapresource.h"
#include "bar/base/loadbmpfile.h"
#include "bar/base/pathutils.h"
#include "bar/controls/membitmapdc.h"

#include "../support/bmpbuilder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace bmptest;

namespace {

// Creates the parent folders first, and returns the path so that a call can be passed straight to
// the loader.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Builds a 3 by 2 picture with 8 bits per pixel; clrUsed 0 writes a full 256-entry table,
// otherwise exactly clrUsed entries, and the pixel values x + 3y run from 0 to 5, so 6 entries
// cover them.
QByteArray eightBit(uint32_t clrUsed)
{
    Spec s;
    s.width = 3;
    s.height = 2;
    s.clrUsed = clrUsed;
    for (int i = 0; i < (clrUsed ? int(clrUsed) : 256); ++i)
        s.table.append(qRgb(i, 255 - i, 7));
    s.bits = rows(3, 2, 8, [](int x, int y) { return uint32_t(x + 3 * y); });
    return fileOf(s);
}

// Builds a 2 by 2 picture with 24 bits per pixel; the right column holds 0xFF0000, which the test
// reads back as red.
QByteArray twentyFourBit()
{
    Spec s;
    s.width = 2;
    s.height = 2;
    s.bitCount = 24;
    s.bits = rows(2, 2, 24, [](int x, int) { return x ? 0xFF0000u : 0x0000FFu; });
    return fileOf(s);
}

// Points the plug-in's folder elsewhere for one test.
struct ModuleFolderAt {
    // The default member initializer runs before the constructor body, so the previous folder is
    // saved before it is changed.
    QString saved = GetModuleFolder();
    explicit ModuleFolderAt(const QString& folder) { SetModuleFolder(folder); }
    ~ModuleFolderAt() { SetModuleFolder(saved); }
};

// Every test writes its files under this scratch folder in the temp directory.
QString work() { return QDir::tempPath() + "/bitmaps/"; }

}  // namespace

TEST(LoadBmpFile, RelativePathsAreTakenFromThePluginFolder)
{
    const QString module = work() + "module/";
    writeFile(module + "TVTLSYS/SplashScreen.bmp", twentyFourBit());
    ModuleFolderAt at(module);
    QPixmap bitmap;
    // The relative path, with backslashes, is resolved against the plug-in folder that
    // ModuleFolderAt set.
    ASSERT_TRUE(LoadBmpFile("TVTLSYS\\SplashScreen.bmp", bitmap));
    EXPECT_EQ(bitmap.size(), QSize(2, 2));
    EXPECT_EQ(bitmap.toImage().pixel(1, 0), qRgb(255, 0, 0));

    QPixmap absolute;
    EXPECT_TRUE(LoadBmpFile(module + "TVTLSYS/SplashScreen.bmp", absolute));
    QPixmap missing;
    EXPECT_FALSE(LoadBmpFile("TVTLSYS\\Missing.bmp", missing));
}

TEST(LoadBmpFile, PalettesOfPaletteAndTrueColourPictures)
{
    const struct { const char* name; QByteArray file; int entries; } cases[] = {
        {"8 bits, colour count 0", eightBit(0), 256},
        {"8 bits, colour count 6", eightBit(6), 6},
        {"24 bits", twentyFourBit(), 0},
    };
    for (const auto& c : cases) {
        const QString path = writeFile(work() + c.name + ".bmp", c.file);
        QPixmap bitmap;
        QList<QRgb> palette;
        ASSERT_TRUE(LoadBmpFile(path, bitmap, &palette)) << c.name;
        EXPECT_EQ(palette.size(), c.entries) << c.name;
    }
}

TEST(LoadBmpFile, FilesThatAreNoBitmapLeaveTheBitmapAsItWas)
{
    QByteArray cut = eightBit(0);
    // Dropping the last byte leaves the pixel data one byte short.
    cut.chop(1);
    const struct { const char* name; QByteArray bytes; } cases[] = {
        {"text.bmp", "This is a text file, not a bitmap.\n"},
        {"cut.bmp", cut},
        {"hostile.bmp", with32(eightBit(0), kWidth, 1u << 30)},
    };
    for (const auto& c : cases) {
        QPixmap bitmap;
        // The palette is filled in beforehand, so the test can check that a failed load leaves it
        // as it was.
        QList<QRgb> palette{qRgb(1, 2, 3)};
        EXPECT_FALSE(LoadBmpFile(writeFile(work() + c.name, c.bytes), bitmap, &palette)) << c.name;
        EXPECT_TRUE(bitmap.isNull()) << c.name;
        EXPECT_EQ(palette, QList<QRgb>{qRgb(1, 2, 3)}) << c.name;
    }
}

TEST(LoadBitmapResource, ReadsByNumber)
{
    const QImage image = LoadBitmapResource(9001);
    ASSERT_EQ(image.size(), QSize(4, 4));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
    // Number 9002 has no bitmap, which gives a null image.
    EXPECT_TRUE(LoadBitmapResource(9002).isNull());
}

TEST(CMemBitmapDC, GivesTheFilledAndDrawnBitmapOnce)
{
    CMemBitmapDC blank(32, 15, nullptr, Qt::white);
    const QImage white = blank.DetachBitmap().toImage();
    ASSERT_EQ(white.size(), QSize(32, 15));
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(white.pixel(x, y), qRgb(255, 255, 255));
    // The bitmap is handed over only once, so a second detach is null.
    EXPECT_TRUE(blank.DetachBitmap().isNull());

    CMemBitmapDC drawn(8, 8, nullptr, Qt::white);
    // The black square covers pixels 2 to 4 on each axis, so (3, 3) is black and (6, 6) keeps the
    // white fill.
    drawn.fillRect(2, 2, 3, 3, Qt::black);
    const QImage image = drawn.DetachBitmap().toImage();
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(6, 6), qRgb(255, 255, 255));
}
