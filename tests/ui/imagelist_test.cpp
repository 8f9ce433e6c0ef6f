/*
 * Tests the image list's stream: the exact bytes it writes, reading back what it wrote, and
 * refusing malformed bytes without changing the list. Put16 and Put32 build the expected bytes by
 * hand.
 */
#include "ui/imagelist.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage Solid(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Little-endian: the low byte goes first, so 0x0101 gives 01 01 and Put32(70) gives 46 00 00 00.
void Put16(QByteArray& b, uint32_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void Put32(QByteArray& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

}  // namespace

// The stream of a list of two 2 x 1 images at 16 bits, laid out by hand.
TEST(ImageList, WritesTheStreamByteForByte)
{
    // With 4 as the last argument, the header below expects 4 in both its slot and growth fields.
    ui::ImageList list(2, 1, ui::ILC_COLOR16, 4);
    ASSERT_EQ(list.Add(Solid(2, 1, qRgb(255, 0, 0))), 0);
    // A wider picture gives its left part; 5 bits a channel keep the top bits only.
    QImage two = Solid(3, 1, qRgb(0, 0, 255));
    // At 5 bits a channel, (7, 255, 15) becomes 7 >> 3 = 0, 255 >> 3 = 31 and 15 >> 3 = 1, so 31
    // << 5 | 1 = 0x03E1; pure red gives 0x7C00 and pure blue 0x001F.
    two.setPixel(0, 0, qRgb(7, 255, 15));
    ASSERT_EQ(list.Add(two), 1);

    // The header: magic, version, image count, slots, growth, image width and height, a 0xFFFFFFFF
    // field, the flags and four 0xFFFF fields, 28 bytes in all.
    QByteArray expected("IL", 2);
    Put16(expected, 0x0101);
    Put16(expected, 2);  // images
    Put16(expected, 4);  // slots
    Put16(expected, 4);  // growth
    Put16(expected, 2);
    Put16(expected, 1);
    Put32(expected, 0xFFFFFFFF);
    Put16(expected, ui::ILC_COLOR16);
    for (int i = 0; i < 4; ++i)
        Put16(expected, 0xFFFF);
    // 8 x 1 pixels at 16 bits: one 16-byte row.
    expected.append("BM", 2);
    // 70 bytes of file, with pixels starting at 14 + 40 = 54.
    Put32(expected, 14 + 40 + 16);
    Put32(expected, 0);
    Put32(expected, 54);
    Put32(expected, 40);
    Put32(expected, 8);
    Put32(expected, 1);
    Put16(expected, 1);
    Put16(expected, 16);
    Put32(expected, 0);
    Put32(expected, 16);
    for (int i = 0; i < 4; ++i)
        Put32(expected, 0);
    // Both of image 0's pixels are red and image 1 holds its picture's two left pixels; the third
    // pixel is dropped, and slots 2 and 3 stay zero.
    for (uint32_t pixel : {0x7C00u, 0x7C00u, 0x03E1u, 0x001Fu, 0u, 0u, 0u, 0u})
        Put16(expected, pixel);
    // Comparing hex text makes a failure show where the bytes differ.
    EXPECT_EQ(list.Write().toHex(' '), expected.toHex(' '));
}

TEST(ImageList, ReadsBackWhatItWrote)
{
    struct Case {
        const char* label;
        uint32_t flags;
        int count;
    };
    const Case cases[] = {
        {"empty", ui::ILC_COLOR16, 0},
        {"one row of tiles", ui::ILC_COLOR16, 4},
        {"a second row", ui::ILC_COLOR16, 6},
        {"24 bits with a mask", ui::ILC_COLOR24 | ui::ILC_MASK, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ui::ImageList list(5, 3, c.flags);
        for (int i = 0; i < c.count; ++i) {
            QImage picture = Solid(5, 3, qRgb(8 * i, 255 - 8 * i, 128));
            // Each picture gets one black pixel, at a different place for each image; with
            // ILC_MASK, black reads back transparent and the rest opaque.
            picture.setPixel(i % 5, i % 3, qRgb(0, 0, 0));  // the mask colour
            list.Add(picture);
        }
        // The 8 trailing bytes check that Read reports how much of the stream it used and stops at
        // the list's end.
        const QByteArray stream = list.Write() + "trailing";
        ui::ImageList back;
        qsizetype used = 0;
        ASSERT_TRUE(back.Read(stream, &used));
        EXPECT_EQ(used, stream.size() - 8);
        EXPECT_EQ(back.ImageSize(), QSize(5, 3));
        EXPECT_EQ(back.Flags(), c.flags);
        ASSERT_EQ(back.GetImageCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(back.Image(i).convertToFormat(QImage::Format_RGB32), list.Image(i).convertToFormat(QImage::Format_RGB32));
            if (c.flags & ui::ILC_MASK) {
                EXPECT_EQ(qAlpha(back.Pixmap(i).toImage().pixel(i % 5, i % 3)), 0);
                EXPECT_EQ(qAlpha(back.Pixmap(i).toImage().pixel((i + 1) % 5, (i + 1) % 3)), 255);
            }
        }
        // Writing the list read back gives the same bytes again.
        EXPECT_EQ(back.Write(), list.Write());
    }
}

TEST(ImageList, RefusesBytesThatHoldNoList)
{
    ui::ImageList good(4, 4, ui::ILC_COLOR16);
    good.Add(Solid(4, 4, qRgb(1, 2, 3)));
    good.Add(Solid(4, 4, qRgb(1, 2, 3)));
    const QByteArray stream = good.Write();

    // A copy of the good stream with bytes overwritten at the offset: 0 magic, 2 version, 4 image
    // count, 10 width, 12 height.
    auto patched = [&](int at, QByteArray bytes) {
        QByteArray s = stream;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"no magic", patched(0, "LI")},
        {"other version", patched(2, QByteArray("\x02\x01", 2))},
        {"zero width", patched(10, QByteArray("\0\0", 2))},
        {"huge height", patched(12, QByteArray("\xFF\x7F", 2))},
        {"more images than the picture holds", patched(4, QByteArray("\x05\x00", 2))},
        {"picture cut short", stream.left(stream.size() - 1)},
        {"no picture", stream.left(28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ui::ImageList list(9, 9, ui::ILC_COLOR16);
        list.Add(Solid(9, 9, qRgb(0, 0, 0)));
        EXPECT_FALSE(list.Read(c.bytes));
        // A refused stream leaves the one 9 x 9 image that was there before.
        EXPECT_EQ(list.GetImageCount(), 1);  // left as it was
        EXPECT_EQ(list.ImageSize(), QSize(9, 9));
    }
}
