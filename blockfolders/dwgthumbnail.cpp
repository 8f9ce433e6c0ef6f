#include "blockfolders/dwgthumbnail.h"

#include "ui/bmpreader.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

// Reads up to `size` bytes; what the file does not hold stays zero.
void readZeroFilled(QFile& f, void* into, qint64 size)
{
    std::memset(into, 0, size_t(size));
    const qint64 got = f.read(static_cast<char*>(into), size);
    Q_UNUSED(got);
}

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The decimal value of the version characters: an optional sign, then digits up to the first
// other character; no digit gives 0.
int versionValue(const char* text, int length)
{
    int i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// The info header followed by the whole palette, as the bitmap reader takes them.
QByteArray infoBytes(const std::array<uint8_t, 40>& header, const std::array<uint8_t, 1024>& palette)
{
    QByteArray bytes(reinterpret_cast<const char*>(header.data()), qsizetype(header.size()));
    bytes.append(reinterpret_cast<const char*>(palette.data()), qsizetype(palette.size()));
    return bytes;
}

}  // namespace

CDwgThumbnail::CDwgThumbnail() = default;

CDwgThumbnail::~CDwgThumbnail() = default;

int CDwgThumbnail::Read()
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const qint64 length = f.size();

    char tag[2] = {0, 0};
    if (!f.seek(4))
        return 0;
    const qint64 got = std::max<qint64>(0, f.read(tag, 2));
    m_version = uint16_t(versionValue(tag, int(got)));
    if (m_version < 13)
        return 0;

    uint8_t word[8];
    if (!f.seek(13))
        return 0;
    readZeroFilled(f, word, 4);
    const qint64 previewArea = le32(word);
    if (previewArea >= length || !f.seek(previewArea))
        return 0;

    // The entry count 2 followed by the first entry's code 1; a byte read as the partner of a
    // 2 is not taken as a first byte itself.
    for (;;) {
        char c;
        if (!f.getChar(&c) || f.pos() >= length)
            return 0;
        if (c != 2)
            continue;
        if (!f.getChar(&c) || f.pos() >= length)
            return 0;
        if (c == 1)
            break;
    }

    readZeroFilled(f, word, 8);
    const qint64 preview = qint64(le32(word)) + qint64(le32(word + 4));  // S + L without wrapping
    if (preview >= length || !f.seek(preview))
        return 0;

    readZeroFilled(f, m_infoHeader.data(), qint64(m_infoHeader.size()));
    readZeroFilled(f, m_palette.data(), qint64(m_palette.size()));
    const uint32_t sizeImage = le32(m_infoHeader.data() + 20);
    m_bits.reset();
    m_bitsSize = 0;
    // Drawings saved by other programs pad the image size and may end before the padding, and a
    // few bytes of header can claim gigabytes: the bits are what the picture can need (never more
    // than the largest picture), and the padding is neither taken nor looked for in the file. Only
    // a claim beyond the largest picture is refused.
    const qint64 needed = ui::maxDibBitsSize(infoBytes(m_infoHeader, m_palette));
    if (sizeImage > ui::kMaxDibBitsSize)
        return 0;
    const qint64 bitsSize = std::min<qint64>(sizeImage, needed);
    // Zeroed memory; only what the file holds is read into it.
    m_bits.reset(static_cast<uint8_t*>(std::calloc(std::max<size_t>(size_t(bitsSize), 1), 1)));
    if (!m_bits)
        return 0;
    m_bitsSize = uint32_t(bitsSize);
    f.read(reinterpret_cast<char*>(m_bits.get()), std::min<qint64>(bitsSize, length - f.pos()));
    m_bmpFileSize = uint32_t(uint64_t(sizeImage) + 1078);
    f.close();
    SwapBlackWhite();
    return 1;
}

int CDwgThumbnail::SwapBlackWhite()
{
    static constexpr uint8_t white[4] = {255, 255, 255, 0};
    static constexpr uint8_t black[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < m_palette.size(); i += 4) {
        uint8_t* entry = m_palette.data() + i;
        if (std::memcmp(entry, white, 4) == 0)
            std::memcpy(entry, black, 4);
        else if (std::memcmp(entry, black, 4) == 0)
            std::memcpy(entry, white, 4);
    }
    return 1;
}

int CDwgThumbnail::MakeBitmap(QPixmap& bitmap, QList<QRgb>* palette) const
{
    if (m_version < 13 || !m_bits)
        return 0;
    // The header and the full palette as the picture's information, the bits apart: the bits
    // of the BMP file image begin at 1078, right after the 1024 palette bytes.
    const QByteArray info = infoBytes(m_infoHeader, m_palette);
    const QByteArrayView bits(reinterpret_cast<const char*>(m_bits.get()), qsizetype(m_bitsSize));
    const ui::BmpResult read = ui::readDib(info, bits);
    if (!read)
        return 0;
    QPixmap made = QPixmap::fromImage(read.bmp.image);
    if (made.isNull())
        return 0;
    if (palette)
        *palette = read.bmp.palette;
    bitmap = made;
    return 1;
}

int CDwgThumbnail::StretchToSize(const QPixmap& source, QPixmap& target, int width, int height) const
{
    if (source.isNull() || width <= 0 || height <= 0)
        return 0;
    const QImage from = source.toImage().convertToFormat(QImage::Format_RGB32);
    const int sw = from.width();
    const int sh = from.height();
    QImage to(width, height, QImage::Format_RGB32);
    for (int ty = 0; ty < height; ++ty) {
        const int y0 = int(qint64(ty) * sh / height);
        const int y1 = std::max(y0 + 1, int(qint64(ty + 1) * sh / height));
        QRgb* line = reinterpret_cast<QRgb*>(to.scanLine(ty));
        for (int tx = 0; tx < width; ++tx) {
            const int x0 = int(qint64(tx) * sw / width);
            const int x1 = std::max(x0 + 1, int(qint64(tx + 1) * sw / width));
            QRgb pixel = 0xFFFFFFFF;
            for (int y = y0; y < y1; ++y) {
                const QRgb* src = reinterpret_cast<const QRgb*>(from.constScanLine(y));
                for (int x = x0; x < x1; ++x)
                    pixel &= src[x];
            }
            line[tx] = pixel;
        }
    }
    target = QPixmap::fromImage(to);
    return 1;
}

int CDwgThumbnail::CutToSize(const QPixmap& source, QPixmap& target, int width, int height) const
{
    if (source.isNull() || width <= 0 || height <= 0)
        return 0;
    const QImage from = source.toImage().convertToFormat(QImage::Format_RGB32);
    const int cw = std::min(width, from.width());
    const int ch = std::min(height, from.height());
    const int sx = (from.width() - cw) / 2;
    const int sy = (from.height() - ch) / 2;
    QImage to(width, height, QImage::Format_RGB32);
    to.fill(Qt::black);
    for (int y = 0; y < ch; ++y)
        std::memcpy(to.scanLine(y), from.constScanLine(sy + y) + 4 * sx, size_t(cw) * 4);
    target = QPixmap::fromImage(to);
    return 1;
}
