#pragma once
// An image list: pictures of one size kept under running indices, as the list and tree controls
// show them, and its stream, in which a list is stored in a file and read back.
//
// The stream (little-endian):
//   offset  size  content
//   0       2     "IL"
//   2       2     version 0x0101
//   4       2     the image count
//   6       2     the slots the pictures hold: the count rounded up to a multiple of 4, at least 4
//   8       2     the growth step
//   10      2     image width, 12  2  image height
//   14      4     background colour: 0xFFFFFFFF, none
//   18      2     flags: the colour depth (ILC_COLOR16 ...) and ILC_MASK
//   20      8     four overlay indices, each -1
//   28            the pictures as a BMP file image: the 14-byte file header, a 40-byte info header
//                 and the bits, 4 images a row from the top left, 4 x width by rows x height
//                 pixels, rows bottom-up; 16 bits a pixel (5-5-5) for ILC_COLOR16, else 24
//   then          with ILC_MASK, the mask the same way at 1 bit a pixel with a two-colour table
// A list is written whole; a stream read back keeps the image size, depth and count it holds.
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <cstdint>

namespace ui {

inline constexpr uint32_t ILC_MASK = 0x0001;
inline constexpr uint32_t ILC_COLOR16 = 0x0010;
inline constexpr uint32_t ILC_COLOR24 = 0x0018;

class ImageList {
public:
    ImageList() = default;
    ImageList(int width, int height, uint32_t flags, int grow = 4);

    // Empties the list and sets its image size and flags.
    void Create(int width, int height, uint32_t flags, int grow = 4);

    QSize ImageSize() const { return {m_width, m_height}; }
    uint32_t Flags() const { return m_flags; }
    int GetImageCount() const { return int(m_images.size()); }

    // Adds the picture (its top-left image-size part; the rest black) in the list's colour depth;
    // with ILC_MASK the pixels of the mask colour become transparent. The new index, -1 when the
    // list is full (65535 images) or was never created.
    int Add(const QImage& picture, QRgb maskColor = qRgb(0, 0, 0));
    int Add(const QPixmap& picture, QRgb maskColor = qRgb(0, 0, 0));
    // Puts the picture in place of image `index`, made as Add makes it. False for an index outside
    // the list.
    bool Replace(int index, const QImage& picture, QRgb maskColor = qRgb(0, 0, 0));
    // Removes one image (later indices move down); -1 removes them all.
    bool Remove(int index);
    // The image as the list holds it; null for an index outside the list.
    QImage Image(int index) const;
    QPixmap Pixmap(int index) const;

    // The stream of the whole list.
    QByteArray Write() const;
    // Reads a list from the start of the bytes; false, leaving this list as it was, when they do
    // not hold one. `used` gets the number of bytes the stream took.
    bool Read(QByteArrayView bytes, qsizetype* used = nullptr);

private:
    int Depth() const;
    // The picture in the list's size and depth, and its mask when the list has masks.
    void Make(const QImage& picture, QRgb maskColor, QImage& image, QImage& mask) const;

    int m_width = 0;
    int m_height = 0;
    uint32_t m_flags = ILC_COLOR16;
    int m_grow = 4;
    QList<QImage> m_images;  // each ImageSize(), in the list's depth
    QList<QImage> m_masks;   // with ILC_MASK: one 1-bit mask per image
};

}  // namespace ui
