/*
 * Builds BMP byte streams for tests. put16 and put32 append little-endian values, and with16 and
 * with32 return a copy with one field overwritten. Spec holds the header fields and pixel bytes.
 * dibOf writes the info header, masks and colour table, and fileOf puts the 14-byte file header in
 * front. A typical test fills Spec::bits with rows, calls fileOf, then breaks a field with with32
 * at one of the k offsets.
 */
#pragma once
// Writes BMP files and device-independent bitmaps byte by byte, so that tests can make good
// pictures of every kind and bad ones with any header field they like.
#include <QByteArray>
#include <QList>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace bmptest {

// Low byte first, as every BMP field is stored.
inline void put16(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
inline void put32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
// b is taken by value, so the caller's array is left unchanged; bytes at through at+3 must already
// exist.
inline QByteArray with32(QByteArray b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
inline QByteArray with16(QByteArray b, int at, uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
    return b;
}

// Offsets of header fields within a file.
constexpr int kOffBits = 10, kInfoSize = 14, kWidth = 18, kHeight = 22, kBitCount = 28,
              kCompression = 30, kSizeImage = 34, kClrUsed = 46;

// The defaults describe a valid 4 by 3, 8-bit, uncompressed image with a 40-byte header.
struct Spec {
    int32_t width = 4;
    int32_t height = 3;
    uint16_t bitCount = 8;
    uint32_t compression = 0;  // BI_RGB
    uint32_t headerSize = 40;
    uint32_t clrUsed = 0;
    uint32_t sizeImage = 0;
    std::vector<uint32_t> masks;  // inside a header of 52 bytes or more, else right after it
    QList<QRgb> table;
    QByteArray bits;
    // When empty, fileOf points the pixel data right after the colour table.
    std::optional<uint32_t> offset;
};

inline QByteArray dibOf(const Spec& s)
{
    QByteArray b;
    put32(b, s.headerSize);
    put32(b, uint32_t(s.width));
    put32(b, uint32_t(s.height));
    // The planes field is always 1; the two 2835 values are the resolutions, then clrUsed and a
    // zero important-colours count.
    put16(b, 1);
    put16(b, s.bitCount);
    put32(b, s.compression);
    put32(b, s.sizeImage);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, s.clrUsed);
    put32(b, 0);
    // Masks go inside the header at byte 40, and zeros pad it up to headerSize; for example,
    // headerSize 56 with three masks gives 52 bytes, then 4 zero bytes.
    if (s.headerSize >= 52) {
        for (uint32_t m : s.masks)
            put32(b, m);
        b.append(QByteArray(int(s.headerSize) - b.size(), '\0'));
    } else {
        for (uint32_t m : s.masks)
            put32(b, m);
    }
    for (QRgb c : s.table) {
        // Each entry is stored blue, green, red, then a zero byte.
        b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    return b;
}

inline QByteArray fileOf(const Spec& s)
{
    const QByteArray dib = dibOf(s);
    QByteArray b("BM");
    // The size field counts the whole file: file header, DIB and pixel bytes.
    put32(b, uint32_t(14 + dib.size() + s.bits.size()));
    put32(b, 0);
    put32(b, s.offset.value_or(uint32_t(14 + dib.size())));
    return b + dib + s.bits;
}

// Rows as stored: bottom-up unless topDown, each padded to 4 bytes.
inline QByteArray rows(int w, int h, int bitCount, const std::function<uint32_t(int, int)>& value, bool topDown = false)
{
    // Each row rounds up to a multiple of 4 bytes; for example, w 3 at 24 bits gives (72+31)/32*4
    // = 12 bytes, 9 of pixels and 3 of padding.
    const int stride = (w * bitCount + 31) / 32 * 4;
    QByteArray out;
    for (int r = 0; r < h; ++r) {
        // value always receives y counted from the top, whichever order the rows are stored in.
        const int y = topDown ? r : h - 1 - r;
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            const uint32_t v = value(x, y);
            // Any other bitCount leaves the row all zeros.
            switch (bitCount) {
            // The leftmost pixel takes the highest bit, so x 0 sets bit 7.
            case 1: row[x / 8] = char(row[x / 8] | (v & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] = char(row[x / 2] | (v & 15) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = char(v); break;
            case 16: row[2 * x] = char(v & 0xFF); row[2 * x + 1] = char(v >> 8); break;
            // v is read as a QRgb and stored blue, green, red; its alpha is dropped.
            case 24:
                row[3 * x] = char(qBlue(v));
                row[3 * x + 1] = char(qGreen(v));
                row[3 * x + 2] = char(qRed(v));
                break;
            case 32:
                // v is stored raw and low byte first, so a QRgb lands as blue, green, red, alpha.
                for (int i = 0; i < 4; ++i)
                    row[4 * x + i] = char((v >> (8 * i)) & 0xFF);
                break;
            }
        }
        out += row;
    }
    return out;
}

}  // namespace bmptest
