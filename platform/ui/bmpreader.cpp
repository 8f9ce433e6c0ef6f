/*
 * Parses and decodes Windows bitmaps from raw bytes. parseInfo reads and checks the info header,
 * the bitfield masks and the colour table into a Layout. decode then turns the pixel bits into a
 * Format_RGB32 QImage, plus one index byte per pixel for palette pictures. The public readers
 * differ only in where the info header and the bits come from: a whole file after its 14-byte
 * header and pixel offset, a packed DIB whose bits follow tableEnd, or the two given apart. Each
 * failure comes back as a BmpResult from fail, with an error kind and an English reason, and RLE
 * data is walked twice by decodeRle: once to check it, then to write it.
 */
#include "bmpreader.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <new>

namespace ui {
namespace {

// Little-endian reads, as BMP fields are stored; the caller must first check that the 2 or 4 bytes
// lie inside its data.
uint16_t u16(const uchar* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uchar* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
// The same four bytes read as signed, for width, height and resolution, so 0xFFFFFFFF reads as -1.
int32_t i32(const uchar* p) { return int32_t(u32(p)); }

const uchar* bytes(QByteArrayView v) { return reinterpret_cast<const uchar*>(v.data()); }

// A result with an error kind, a reason and a default Bmp; its operator bool is false.
BmpResult fail(BmpError error, const QString& reason)
{
    BmpResult r;
    r.error = error;
    r.reason = reason;
    return r;
}

// What the info header says, checked against the bytes that hold it.
struct Layout {
    BmpHeader header;
    qint64 tableEnd = 0;  // end of the colour table (and masks) within the info bytes
};

// Fills out with the header and tableEnd, and returns a result holding the header and the palette;
// on failure out may be partly filled and must not be used. Each offset is checked against have
// before it is read.
BmpResult parseInfo(QByteArrayView info, Layout& out)
{
    const qint64 have = info.size();
    if (have < 4)
        return fail(BmpError::Truncated, QStringLiteral("info header missing"));
    const uchar* p = bytes(info);
    BmpHeader& h = out.header;
    h.size = u32(p);
    if (h.size < 40)
        return fail(BmpError::HeaderSize, QStringLiteral("info header size %1 below 40").arg(h.size));
    if (qint64(h.size) > have)
        return fail(BmpError::Truncated, QStringLiteral("info header of %1 bytes, %2 given").arg(h.size).arg(have));
    h.width = i32(p + 4);
    h.height = i32(p + 8);
    h.planes = u16(p + 12);
    h.bitCount = u16(p + 14);
    h.compression = u32(p + 16);
    h.sizeImage = u32(p + 20);
    h.xPelsPerMeter = i32(p + 24);
    h.yPelsPerMeter = i32(p + 28);
    h.clrUsed = u32(p + 32);
    h.clrImportant = u32(p + 36);

    if (h.width < 1 || h.width > kMaxBmpSide)
        return fail(BmpError::Size, QStringLiteral("width %1 out of range").arg(h.width));
    // A negative height means top-down rows, so both signs up to kMaxBmpSide pass; 0 does not.
    if (h.height == 0 || h.height < -kMaxBmpSide || h.height > kMaxBmpSide)
        return fail(BmpError::Size, QStringLiteral("height %1 out of range").arg(h.height));

    const uint16_t bc = h.bitCount;
    if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32)
        return fail(BmpError::BitCount, QStringLiteral("bit count %1 not supported").arg(bc));

    bool compressionFits = false;
    switch (h.compression) {
    case BI_RGB: compressionFits = true; break;
    // RLE is accepted only for bottom-up rows, so a negative height with RLE is refused.
    case BI_RLE8: compressionFits = bc == 8 && h.height > 0; break;
    case BI_RLE4: compressionFits = bc == 4 && h.height > 0; break;
    case BI_BITFIELDS: compressionFits = bc == 16 || bc == 32; break;
    default: break;
    }
    if (!compressionFits)
        return fail(BmpError::Compression,
                    QStringLiteral("compression %1 with %2 bits and height %3").arg(h.compression).arg(bc).arg(h.height));

    qint64 entries = 0;
    if (bc <= 8) {
        const uint32_t most = 1u << bc;
        if (h.clrUsed > most)
            return fail(BmpError::ColorCount, QStringLiteral("%1 colours for %2 bits").arg(h.clrUsed).arg(bc));
        // For 1 to 8 bits the table holds clrUsed entries, or 2^bitCount when that is 0: 4 bits
        // with clrUsed 0 gives 16 entries, 64 bytes.
        entries = h.clrUsed ? h.clrUsed : most;
    } else {
        // Above 8 bits the table is optional and only becomes the palette; more than 256 entries
        // is refused.
        if (h.clrUsed > 256)
            return fail(BmpError::ColorCount, QStringLiteral("%1 colours in the table").arg(h.clrUsed));
        entries = h.clrUsed;
    }

    qint64 tableStart = h.size;
    if (h.compression == BI_BITFIELDS) {
        // Newer headers carry the masks inside; the 40-byte one has them right after it.
        const qint64 masksAt = h.size >= 52 ? 40 : h.size;
        if (masksAt + 12 > have)
            return fail(BmpError::ColorTable, QStringLiteral("colour masks past the end"));
        h.redMask = u32(p + masksAt);
        h.greenMask = u32(p + masksAt + 4);
        h.blueMask = u32(p + masksAt + 8);
        // A 40-byte header reads its masks from bytes 40..51, and the table then starts at 52; a
        // 108-byte header reads them from 40, inside itself, and its table starts at 108.
        if (h.size < 52)
            tableStart = masksAt + 12;
    } else if (bc == 16) {
        // BI_RGB at 16 bits is 5-5-5, and at 32 bits 8-8-8; these masks let decode treat it
        // exactly as BI_BITFIELDS.
        h.redMask = 0x7C00;
        h.greenMask = 0x03E0;
        h.blueMask = 0x001F;
    } else if (bc == 32) {
        h.redMask = 0x00FF0000;
        h.greenMask = 0x0000FF00;
        h.blueMask = 0x000000FF;
    }

    // tableEnd is where packed bits start (readDib) and the least pixel offset a file may give
    // (readBmp).
    out.tableEnd = tableStart + 4 * entries;
    if (out.tableEnd > have)
        return fail(BmpError::ColorTable,
                    QStringLiteral("colour table of %1 entries past the end").arg(entries));

    BmpResult ok;
    ok.bmp.header = h;
    ok.bmp.palette.reserve(entries);
    for (qint64 i = 0; i < entries; ++i) {
        const uchar* e = p + tableStart + 4 * i;
        // Table entries are stored blue, green, red, reserved.
        ok.bmp.palette.append(qRgb(e[2], e[1], e[0]));
    }
    return ok;
}

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // shift is the mask's lowest set bit and bits its span up to the highest; for 0x7C00, shift 10
    // and bits 32 - 17 - 10 = 5.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            bits = 32 - std::countl_zero(m) - shift;
        }
    }
    int operator()(uint32_t px) const
    {
        if (!bits)
            return 0;
        const uint64_t v = (px & mask) >> shift;
        // Wider channels keep their top 8 bits (a 10-bit value shifts right by 2). Narrower ones
        // are stretched so that their maximum gives 255: a 5-bit 16 gives 16 * 255 / 31 = 131.
        if (bits >= 8)
            return int(v >> (bits - 8));
        return int(v * 255 / ((uint64_t(1) << bits) - 1));
    }
};

// A channel of fewer than 8 bits through a table of its scaled values, as Channel computes them:
// a picture of 16-bit pixels takes no division a pixel.
struct ScaledChannel {
    Channel channel;
    uchar scaled[256] = {};

    explicit ScaledChannel(uint32_t mask) : channel(mask)
    {
        // One entry per possible channel value (32 for 5 bits), filled by Channel itself, so a
        // lookup equals the computed value.
        if (channel.bits > 0 && channel.bits < 8)
            for (uint32_t v = 0; v < (1u << channel.bits); ++v)
                scaled[v] = uchar(channel(v << channel.shift));
    }
    int operator()(uint32_t px) const
    {
        // Masks of 0 or of 8 bits or more go to Channel, which then only masks and shifts.
        if (channel.bits > 0 && channel.bits < 8)
            return scaled[(px & channel.mask) >> channel.shift];
        return channel(px);
    }
};

// Walks RLE4 or RLE8 runs, checking each against the picture; with out, writes them into the
// index bytes (rows top-down, the runs go bottom-up). rowsReached: how many rows from the bottom
// a run or a move touched; the rows above keep index 0.
BmpResult decodeRle(QByteArrayView data, bool rle4, int width, int height, uchar* out, qint64& rowsReached)
{
    const uchar* d = bytes(data);
    const qint64 n = data.size();
    qint64 p = 0;
    qint64 x = 0;
    qint64 y = 0;  // counted from the bottom row
    rowsReached = 0;
    // With out null the walk only checks; py is flipped so that row 0 of out is the picture's top
    // row.
    auto put = [&](qint64 px, qint64 py, uchar v) {
        if (out)
            out[(height - 1 - py) * qint64(width) + px] = v;
    };
    for (;;) {
        if (p + 2 > n)
            return fail(BmpError::Rle, QStringLiteral("RLE data ends before its end mark"));
        const uchar a = d[p];
        const uchar b = d[p + 1];
        p += 2;
        // An encoded run: a pixels of value b. In RLE4, b holds two indices, high nibble first,
        // used in turn.
        if (a > 0) {
            if (y >= height || x + a > width)
                return fail(BmpError::Rle, QStringLiteral("RLE run beyond its row"));
            rowsReached = std::max(rowsReached, y + 1);
            for (int i = 0; i < a; ++i)
                put(x++, y, rle4 ? uchar(i & 1 ? b & 15 : b >> 4) : b);
        } else if (b == 0) {
            x = 0;
            ++y;
        } else if (b == 1) {
            // 0,1 ends the picture, possibly before the top rows; rowsReached tells decode which
            // rows runs wrote.
            break;
        } else if (b == 2) {
            if (p + 2 > n)
                return fail(BmpError::Rle, QStringLiteral("RLE delta past the end"));
            // 0,2 moves right by the next byte and up by the one after. A position equal to width
            // or height passes here, and a later run there is refused.
            x += d[p];
            y += d[p + 1];
            p += 2;
            if (x > width || y > height)
                return fail(BmpError::Rle, QStringLiteral("RLE delta beyond the picture"));
        } else {
            const qint64 count = b;
            // 0,n with n of 3 or more: n literal indices follow, two per byte in RLE4. RLE4 with n
            // = 5 reads 3 bytes, and the padding advances p by 4.
            const qint64 used = rle4 ? (count + 1) / 2 : count;
            if (p + used > n)
                return fail(BmpError::Rle, QStringLiteral("RLE absolute run past the end"));
            if (y >= height || x + count > width)
                return fail(BmpError::Rle, QStringLiteral("RLE run beyond its row"));
            rowsReached = std::max(rowsReached, y + 1);
            for (qint64 i = 0; i < count; ++i)
                put(x++, y, rle4 ? uchar(i & 1 ? d[p + i / 2] & 15 : d[p + i / 2] >> 4) : d[p + i]);
            p += (used + 1) & ~qint64(1);  // absolute runs end on a 16-bit boundary
        }
    }
    return {};
}

// Takes the parse result by value and adds the picture to it, so the header and palette travel
// along; any problem returns a fail result instead.
BmpResult decode(const Layout& layout, QByteArrayView bits, BmpResult result)
{
    const BmpHeader& h = layout.header;
    const int width = h.width;
    const int height = h.height < 0 ? -h.height : h.height;
    const bool topDown = h.height < 0;
    const bool indexed = h.bitCount <= 8;
    Bmp& bmp = result.bmp;
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    // Rows are padded to 4 bytes: width 10 at 4 bits gives (40 + 31) / 32 * 4 = 8 bytes.
    const qint64 stride = (qint64(width) * h.bitCount + 31) / 32 * 4;

    // Uncompressed rows are checked before anything is allocated for them; runs are walked
    // once without writing, so that a few bytes claiming a huge picture cost nothing.
    if (!rle && stride * height > bits.size())
        return fail(BmpError::Rows,
                    QStringLiteral("%1 rows of %2 bytes need %3 bytes, %4 given")
                        .arg(height).arg(stride).arg(stride * height).arg(bits.size()));
    QByteArrayView runs = bits;
    // A non-zero sizeImage smaller than the bits bounds the runs; a zero or larger one is ignored.
    if (rle && h.sizeImage && qint64(h.sizeImage) < runs.size())
        runs = runs.first(h.sizeImage);
    // Uncompressed pictures fill every row, so all rows count as reached.
    qint64 rowsReached = height;
    if (rle) {
        BmpResult r = decodeRle(runs, h.compression == BI_RLE4, width, height, nullptr, rowsReached);
        if (!r)
            return r;
    }
    if (qint64(width) * height > kMaxBmpPixels)
        return fail(BmpError::Size, QStringLiteral("%1 x %2 pixels beyond the maximum of %3")
                                        .arg(width).arg(height).arg(kMaxBmpPixels));

    try {
        // A null image and a thrown bad_alloc both end as Memory.
        bmp.image = QImage(width, height, QImage::Format_RGB32);
        if (bmp.image.isNull())
            return fail(BmpError::Memory, QStringLiteral("no memory for %1 x %2 pixels").arg(width).arg(height));
        if (indexed)
            bmp.indices = QByteArray(qint64(width) * height, '\0');
    } catch (const std::bad_alloc&) {
        return fail(BmpError::Memory, QStringLiteral("no memory for %1 x %2 pixels").arg(width).arg(height));
    }

    if (rle) {
        // The result is not checked here: the first walk over the same bytes succeeded, and
        // writing does not change the path taken.
        decodeRle(runs, h.compression == BI_RLE4, width, height, reinterpret_cast<uchar*>(bmp.indices.data()),
                  rowsReached);
    } else {
        const ScaledChannel red(h.redMask), green(h.greenMask), blue(h.blueMask);
        for (qint64 r = 0; r < height; ++r) {
            // Stored rows are bottom-up unless the height was negative; y is the row in the
            // top-first image and indices.
            const qint64 y = topDown ? r : height - 1 - r;
            const uchar* src = bytes(bits) + r * stride;
            if (indexed) {
                uchar* dst = reinterpret_cast<uchar*>(bmp.indices.data()) + y * width;
                for (int x = 0; x < width; ++x) {
                    switch (h.bitCount) {
                    // At 1 bit the most significant bit is the leftmost pixel; at 4 bits the high
                    // nibble is.
                    case 1: dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1; break;
                    case 4: dst[x] = (src[x >> 1] >> (x & 1 ? 0 : 4)) & 15; break;
                    default: dst[x] = src[x]; break;
                    }
                }
                // Palette rows become colours below, for RLE and uncompressed pictures alike.
                continue;
            }
            QRgb* dst = reinterpret_cast<QRgb*>(bmp.image.scanLine(int(y)));
            switch (h.bitCount) {
            case 24:
                for (int x = 0; x < width; ++x)
                    dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            case 16:
                for (int x = 0; x < width; ++x) {
                    const uint32_t px = u16(src + 2 * x);
                    dst[x] = qRgb(red(px), green(px), blue(px));
                }
                break;
            default:
                for (int x = 0; x < width; ++x) {
                    const uint32_t px = u32(src + 4 * x);
                    dst[x] = qRgb(red(px), green(px), blue(px));
                }
                break;
            }
        }
    }

    if (indexed) {
        // Each index's colour looked up once; an index outside the table shows black.
        QRgb colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = i < bmp.palette.size() ? bmp.palette.at(i) : qRgb(0, 0, 0);
        const uchar* idx = reinterpret_cast<const uchar*>(bmp.indices.constData());
        // Rows that no run reached (the top ones, after an early end mark) are index 0 throughout.
        const qint64 untouched = height - rowsReached;
        for (int y = 0; y < height; ++y) {
            QRgb* dst = reinterpret_cast<QRgb*>(bmp.image.scanLine(y));
            if (y < untouched) {
                std::fill(dst, dst + width, colours[0]);
                continue;
            }
            const uchar* row = idx + qint64(y) * width;
            for (int x = 0; x < width; ++x)
                dst[x] = colours[row[x]];
        }
    }
    return result;
}

}  // namespace

// Parses without decoding: the result holds only the header and the palette.
BmpResult readDibHeader(QByteArrayView info)
{
    Layout layout;
    return parseInfo(info, layout);
}

// RLE of width 100 and height 10 gives rows of 202 bytes (a two-byte run per pixel, then an end of
// line) and 2022 bytes with the end mark. An unreadable header yields the cap.
qint64 maxDibBitsSize(QByteArrayView info)
{
    constexpr qint64 most = kMaxDibBitsSize;
    Layout layout;
    if (!parseInfo(info, layout))
        return most;
    const BmpHeader& h = layout.header;
    const qint64 width = h.width;
    const qint64 height = h.height < 0 ? -qint64(h.height) : h.height;
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    const qint64 row = rle ? 2 * width + 2 : (width * h.bitCount + 31) / 32 * 4;
    return std::min(most, row * height + (rle ? 2 : 0));
}

BmpResult readDib(QByteArrayView info, QByteArrayView bits)
{
    Layout layout;
    BmpResult r = parseInfo(info, layout);
    if (!r)
        return r;
    return decode(layout, bits, std::move(r));
}

BmpResult readDib(QByteArrayView packed)
{
    Layout layout;
    BmpResult r = parseInfo(packed, layout);
    if (!r)
        return r;
    // The bits start right after the colour table, and after the masks of a 40-byte BI_BITFIELDS
    // header.
    return decode(layout, packed.sliced(layout.tableEnd), std::move(r));
}

BmpResult readBmp(QByteArrayView file)
{
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
        return fail(BmpError::NotBmp, QStringLiteral("no BM signature"));
    if (file.size() < 14)
        return fail(BmpError::Truncated, QStringLiteral("file header cut short"));
    // The info header follows the 14-byte file header; parseInfo checks it against the rest of the
    // file.
    const QByteArrayView info = file.sliced(14);
    Layout layout;
    BmpResult r = parseInfo(info, layout);
    if (!r)
        return r;
    // The pixel offset at byte 10 must lie past the colour table and within the file. An offset
    // equal to the size leaves no bits, which decode then refuses.
    const qint64 offset = u32(bytes(file) + 10);
    if (offset < 14 + layout.tableEnd || offset > file.size())
        return fail(BmpError::PixelOffset,
                    QStringLiteral("pixel offset %1 outside %2..%3").arg(offset).arg(14 + layout.tableEnd).arg(file.size()));
    return decode(layout, file.sliced(offset), std::move(r));
}

BmpResult readBmpFile(const QString& path)
{
    // Reads the whole file into memory and hands it to readBmp; open and read errors both report
    // as Open.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(BmpError::Open, QStringLiteral("cannot open %1: %2").arg(path, f.errorString()));
    QByteArray all;
    try {
        all = f.readAll();
    } catch (const std::bad_alloc&) {
        return fail(BmpError::Memory, QStringLiteral("no memory to read %1").arg(path));
    }
    if (f.error() != QFileDevice::NoError)
        return fail(BmpError::Open, QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return readBmp(all);
}

}  // namespace ui
