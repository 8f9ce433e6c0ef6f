#pragma once
// The one reader of Windows bitmaps in the system: BMP files, and device-independent bitmaps held
// in memory (the preview picture inside a drawing file, image-list streams).
//
// Nothing in a header is trusted. Sizes are computed in 64 bits; the info header, the colour
// table, the masks, the rows and every RLE run must lie inside the bytes given, and the picture's
// dimensions, bit count, compression and colour count must make sense, or the read fails with a
// reason. Nothing is thrown.
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>

namespace ui {

// Compression values of the info header.
inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_RLE8 = 1;
inline constexpr uint32_t BI_RLE4 = 2;
inline constexpr uint32_t BI_BITFIELDS = 3;

// Largest width or height, in either direction, that a picture may have.
inline constexpr int32_t kMaxBmpSide = 32767;
// Largest picture, in pixels, that a read gives its callers (icons, tool-bar bitmaps, drawing
// previews, folder backgrounds, the icon editor's images): 16 MB as 32-bit pixels. Run-length
// data can claim any size in a few bytes, so the size is refused before anything is allocated.
inline constexpr qint64 kMaxBmpPixels = qint64(2048) * 2048;
// The most bytes that the bits of a picture of kMaxBmpPixels pixels can take.
inline constexpr qint64 kMaxDibBitsSize = kMaxBmpPixels * 4;

// The info header as stored. For 16 and 32 bits per pixel the masks are those of the file
// (BI_BITFIELDS) or the fixed ones of BI_RGB (5-5-5, 8-8-8); 0 for palette pictures.
struct BmpHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative: the rows are stored top-down
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
};

struct Bmp {
    BmpHeader header;
    // The colour table: for 1, 4 and 8 bits per pixel clrUsed entries, or 2^bitCount when
    // clrUsed is 0; for more bits per pixel the clrUsed entries of the optional table.
    QList<QRgb> palette;
    // The picture, top row first, QImage::Format_RGB32 (the alpha byte of 32-bit pixels is not
    // used, as the window system does not use it). An index outside the table shows black.
    QImage image;
    // Palette pictures only: one index byte per pixel, width bytes a row, top row first, so
    // that code editing the indices has them whole; empty for 16, 24 and 32 bits.
    QByteArray indices;

    int width() const { return image.width(); }
    int height() const { return image.height(); }
    bool hasPalette() const { return header.bitCount <= 8; }
};

enum class BmpError {
    None,
    Open,         // the file could not be opened or read
    NotBmp,       // no "BM" signature
    Truncated,    // the file or info header ends early
    HeaderSize,   // info header size below 40
    Size,         // width or height 0 or beyond 32767, or more than kMaxBmpPixels pixels
    BitCount,     // not 1, 4, 8, 16, 24 or 32
    Compression,  // unknown, or not for this bit count
    ColorCount,   // more colours than the bit count or 256 allow
    ColorTable,   // colour table or masks beyond the bytes given
    PixelOffset,  // pixel bits start outside the bytes given or inside the colour table
    Rows,         // fewer bytes than the rows need
    Rle,          // a run beyond its row or the picture, or the data ends before its end mark
    Memory,       // the picture could not be allocated
};

struct BmpResult {
    BmpError error = BmpError::None;
    QString reason;  // English, for logs and tests; empty on success
    Bmp bmp;

    bool ok() const { return error == BmpError::None; }
    explicit operator bool() const { return ok(); }
};

// A BMP file on disk.
BmpResult readBmpFile(const QString& path);

// A BMP file image: the 14-byte file header ("BM", ..., offset of the bits), the info header,
// the colour table, and the bits at the offset that the file header gives.
BmpResult readBmp(QByteArrayView file);

// A packed device-independent bitmap: the info header, the colour table, and the bits right
// after the table (and after the masks of a BI_BITFIELDS picture).
BmpResult readDib(QByteArrayView packed);

// The info header with its colour table alone, checked as the readers above check it; the result
// holds the header and the palette, no picture.
BmpResult readDibHeader(QByteArrayView info);

// The most bytes that the bits of a picture with this info header (and colour table) can need:
// the rows of an uncompressed picture; for RLE the longest runs its pixels can be written as (a
// run of its own for every pixel, an end mark for every row). Never more than kMaxDibBitsSize,
// which is also the answer for a header that cannot be read. A reader that allocates what a
// header claims before reading the bits caps the claim with this.
qint64 maxDibBitsSize(QByteArrayView info);

// The info header with its colour table, and the bits given apart (as the window system's
// bitmap creation takes them).
BmpResult readDib(QByteArrayView info, QByteArrayView bits);

}  // namespace ui
