/*
 * Keeps a list of equal-sized images, each optionally paired with a one-bit mask marking its
 * transparent pixels, and writes or reads the list in a binary form. The image and mask lists run
 * in parallel: masks are made only when the flags include ILC_MASK. Write emits a 28-byte head,
 * then the images laid four to a row in one BMP, and with masks a second one-bit BMP. Read parses
 * that layout through readBmp.
 */
#include "imagelist.h"

#include "bmpreader.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace ui {

namespace {

constexpr int kColumns = 4;          // images in a row of the stored picture
constexpr int kMaxSide = 1024;       // largest image width or height taken from a stream
constexpr int kMaxImages = 65535;    // the count is a 16-bit field
// The head Write emits: "IL", six 16-bit fields, one 32-bit field, the flags and four more 16-bit
// fields, that is 2 + 12 + 4 + 2 + 8 bytes.
constexpr qsizetype kHeadSize = 28;

void put16(QByteArray& out, uint32_t v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t get16(const char* p)
{
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8;
}

QImage::Format FormatOfDepth(int depth)
{
    switch (depth) {
    case 16:
        return QImage::Format_RGB555;
    case 32:
        return QImage::Format_RGB32;
    case 1:
        return QImage::Format_Mono;
    default:
        return QImage::Format_RGB888;
    }
}

// One picture of `columns` x `rows` images as a BMP file image of `depth` bits a pixel, bottom-up.
QByteArray BmpOf(const QList<QImage>& images, int width, int height, int rows, int depth)
{
    const int w = width * kColumns;
    const int h = height * rows;
    // Each row is padded to whole 32-bit words: 64 pixels at 24 bits give (1536 + 31) / 32 * 4 =
    // 192 bytes.
    const int stride = ((w * depth + 31) / 32) * 4;
    const uint32_t tableSize = depth == 1 ? 8 : 0;
    const uint32_t bitsSize = uint32_t(stride) * uint32_t(h);
    QByteArray bits(qsizetype(bitsSize), '\0');
    for (int i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        const int x0 = (i % kColumns) * width;
        const int y0 = (i / kColumns) * height;
        for (int y = 0; y < height; ++y) {
            // Rows are stored bottom-up, so the top row of the first slot row lands near the end
            // of the buffer.
            char* row = bits.data() + qsizetype(h - 1 - (y0 + y)) * stride;
            for (int x = 0; x < width; ++x) {
                const int px = x0 + x;
                if (depth == 1) {
                    // A nonzero index sets the pixel's bit, most significant bit first within each
                    // byte.
                    if (image.pixelIndex(x, y))
                        row[px / 8] = char(uint8_t(row[px / 8]) | (0x80 >> (px % 8)));
                    continue;
                }
                const QRgb c = image.pixel(x, y);
                if (depth == 16) {
                    // Five bits each of red, green and blue, red highest, written low byte first.
                    const uint32_t v = uint32_t(qRed(c) >> 3) << 10 | uint32_t(qGreen(c) >> 3) << 5 | uint32_t(qBlue(c) >> 3);
                    row[px * 2] = char(v & 0xFF);
                    row[px * 2 + 1] = char(v >> 8);
                } else {
                    const int bytes = depth / 8;
                    // Both 24 and 32 bits write blue, green, red; the fourth byte of a 32-bit
                    // pixel stays zero.
                    row[px * bytes] = char(qBlue(c));
                    row[px * bytes + 1] = char(qGreen(c));
                    row[px * bytes + 2] = char(qRed(c));
                }
            }
        }
    }
    QByteArray out;
    out.append("BM", 2);
    // File size: the 14-byte file header, the 40-byte info header, the colour table and the
    // pixels.
    put32(out, 14 + 40 + tableSize + bitsSize);
    put32(out, 0);
    put32(out, 14 + 40 + tableSize);
    put32(out, 40);
    put32(out, uint32_t(w));
    put32(out, uint32_t(h));
    put16(out, 1);
    put16(out, uint32_t(depth));
    put32(out, BI_RGB);
    put32(out, bitsSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    if (depth == 1) {
        // Two colour-table entries: black for index 0, white for 1.
        put32(out, 0x00000000);
        put32(out, 0x00FFFFFF);
    }
    out.append(bits);
    return out;
}

// Reads one stored picture; its size in bytes goes to `used`.
bool ReadPicture(QByteArrayView bytes, Bmp* bmp, qsizetype* used)
{
    BmpResult result = readBmp(bytes);
    if (!result.ok())
        return false;
    const BmpHeader& h = result.bmp.header;
    if (h.compression != BI_RGB && h.compression != BI_BITFIELDS)
        return false;
    // The file header's pixel-data offset, read little-endian from bytes 10 to 13.
    const uint32_t offset = uint32_t(uint8_t(bytes[10])) | uint32_t(uint8_t(bytes[11])) << 8
                            | uint32_t(uint8_t(bytes[12])) << 16 | uint32_t(uint8_t(bytes[13])) << 24;
    const qint64 stride = ((qint64(h.width) * h.bitCount + 31) / 32) * 4;
    // The picture ends after its pixel rows, which is where the next picture starts; a stream too
    // short for those rows is refused.
    const qint64 end = qint64(offset) + stride * std::abs(qint64(h.height));
    if (end > bytes.size())
        return false;
    *used = qsizetype(end);
    *bmp = std::move(result.bmp);
    return true;
}

}  // namespace

ImageList::ImageList(int width, int height, uint32_t flags, int grow)
{
    Create(width, height, flags, grow);
}

void ImageList::Create(int width, int height, uint32_t flags, int grow)
{
    // Negative sizes become 0, and Add then refuses every image.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_flags = flags;
    m_grow = grow;
    m_images.clear();
    m_masks.clear();
}

int ImageList::Depth() const
{
    // Only ILC_COLOR16 and the value 0x20 choose a depth other than 24; the lowest flag bit is
    // masked out.
    switch (m_flags & 0xFE) {
    case ILC_COLOR16:
        return 16;
    case 0x20:
        return 32;
    default:
        return 24;
    }
}

void ImageList::Make(const QImage& picture, QRgb maskColor, QImage& made, QImage& mask) const
{
    QImage image(m_width, m_height, QImage::Format_RGB32);
    // The black fill and Source mode mean a smaller picture leaves black around it, and a larger
    // one gives only its top-left width-by-height part.
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32), 0, 0, m_width, m_height);
    }
    if (m_flags & ILC_MASK) {
        mask = QImage(m_width, m_height, QImage::Format_Mono);
        mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // A mask bit is 1 where the pixel's RGB equals the mask colour's; alpha is ignored.
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                mask.setPixel(x, y, (image.pixel(x, y) & 0xFFFFFF) == (maskColor & 0xFFFFFF) ? 1 : 0);
    }
    made = image.convertToFormat(FormatOfDepth(Depth()));
}

int ImageList::Add(const QImage& picture, QRgb maskColor)
{
    // Refused when the image size is zero or the count reaches what its 16-bit field holds.
    if (m_width <= 0 || m_height <= 0 || m_images.size() >= kMaxImages)
        return -1;
    QImage image, mask;
    Make(picture, maskColor, image, mask);
    if (m_flags & ILC_MASK)
        m_masks.append(mask);
    m_images.append(image);
    return int(m_images.size()) - 1;
}

bool ImageList::Replace(int index, const QImage& picture, QRgb maskColor)
{
    if (index < 0 || index >= m_images.size())
        return false;
    QImage image, mask;
    Make(picture, maskColor, image, mask);
    m_images[index] = image;
    // Only lists with masks have an entry here; otherwise the made mask is dropped.
    if (index < m_masks.size())
        m_masks[index] = mask;
    return true;
}

int ImageList::Add(const QPixmap& picture, QRgb maskColor)
{
    return Add(picture.toImage(), maskColor);
}

bool ImageList::Remove(int index)
{
    // -1 clears the whole list and counts as success.
    if (index == -1) {
        m_images.clear();
        m_masks.clear();
        return true;
    }
    if (index < 0 || index >= m_images.size())
        return false;
    m_images.removeAt(index);
    if (index < m_masks.size())
        m_masks.removeAt(index);
    return true;
}

QImage ImageList::Image(int index) const
{
    if (index < 0 || index >= m_images.size())
        return {};
    return m_images[index];
}

QPixmap ImageList::Pixmap(int index) const
{
    const QImage image = Image(index);
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    if (index < m_masks.size()) {
        QImage alpha = image.convertToFormat(QImage::Format_ARGB32);
        // Pixels whose mask bit is 1 become fully transparent in the pixmap.
        for (int y = 0; y < alpha.height(); ++y)
            for (int x = 0; x < alpha.width(); ++x)
                if (m_masks[index].pixelIndex(x, y))
                    alpha.setPixel(x, y, 0);
        pixmap = QPixmap::fromImage(alpha);
    }
    return pixmap;
}

QByteArray ImageList::Write() const
{
    const int count = int(m_images.size());
    // The slots fill whole rows of four, with at least one row: 5 images take 8 slots in 2 rows,
    // and no images take 4 slots in 1 row.
    const int slotCount = std::max(kColumns, (count + kColumns - 1) / kColumns * kColumns);
    QByteArray out;
    out.append("IL", 2);
    put16(out, 0x0101);
    put16(out, uint32_t(count));
    put16(out, uint32_t(slotCount));
    put16(out, uint32_t(m_grow));
    put16(out, uint32_t(m_width));
    put16(out, uint32_t(m_height));
    // Read skips this field and the slot count.
    put32(out, 0xFFFFFFFF);
    put16(out, m_flags);
    for (int i = 0; i < 4; ++i)
        put16(out, 0xFFFF);
    out.append(BmpOf(m_images, m_width, m_height, slotCount / kColumns, Depth()));
    if (m_flags & ILC_MASK)
        out.append(BmpOf(m_masks, m_width, m_height, slotCount / kColumns, 1));
    return out;
}

bool ImageList::Read(QByteArrayView bytes, qsizetype* used)
{
    if (bytes.size() < kHeadSize || bytes[0] != 'I' || bytes[1] != 'L' || get16(bytes.data() + 2) != 0x0101)
        return false;
    const int count = int(get16(bytes.data() + 4));
    const int grow = int(get16(bytes.data() + 8));
    const int width = int(get16(bytes.data() + 10));
    const int height = int(get16(bytes.data() + 12));
    const uint32_t flags = get16(bytes.data() + 18);
    // Each side must be from 1 to kMaxSide pixels.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;

    qsizetype at = kHeadSize;
    // The images of a stored picture, in rows of as many as its width holds.
    auto pictures = [&](QList<QImage>& into, QImage::Format format) {
        Bmp bmp;
        qsizetype size = 0;
        if (!ReadPicture(bytes.sliced(at), &bmp, &size))
            return false;
        const int columns = bmp.width() / width;
        // There must be enough columns and rows for count images: a 64-pixel-wide picture of
        // 16-pixel images has 4 columns and needs count / 4 rows, rounded up.
        if (columns < 1 || qint64(bmp.height() / height) * columns < count)
            return false;
        // Converted once as a whole, so that each image is a plain copy of its rectangle.
        const QImage whole = format == QImage::Format_Mono ? bmp.image : bmp.image.convertToFormat(format);
        for (int i = 0; i < count; ++i) {
            const QImage part = whole.copy((i % columns) * width, (i / columns) * height, width, height);
            if (format == QImage::Format_Mono) {
                QImage mask(width, height, QImage::Format_Mono);
                mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
                // Pixels lighter than mid-grey get bit 1, the bit Pixmap makes transparent.
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        mask.setPixel(x, y, qGray(part.pixel(x, y)) > 127 ? 1 : 0);
                into.append(mask);
            } else {
                into.append(part);
            }
        }
        // `at` moves past this picture, so the mask picture is read straight after the images.
        at += size;
        return true;
    };

    // Built aside and moved in only when every picture reads, so a failed read leaves this list as
    // it was.
    ImageList list(width, height, flags, grow);
    if (!pictures(list.m_images, FormatOfDepth(list.Depth())))
        return false;
    if ((flags & ILC_MASK) && !pictures(list.m_masks, QImage::Format_Mono))
        return false;
    *this = std::move(list);
    if (used)
        *used = at;
    return true;
}

}  // namespace ui
