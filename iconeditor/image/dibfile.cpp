// CDIBSection: reading and writing bitmap files.
//
// The reader takes what the editor has always taken: a 40-byte info header, the full colour
// table right after it (2, 16 or 256 entries, whatever the header counts), and the pixels at the
// file header's offset, as many as its size field claims. Nothing of the header is trusted: the
// bounded reader of the platform checks it against the file first, and only uncompressed
// pictures are held. Pixel data that ends early, within the last row, is taken as far as it
// goes and the rest is zero; pixel data shorter than that is refused.
//
// The writer writes the header as held (its colour count too: the full table follows, and the
// pixels are where the file header's offset says), the full colour table, and exactly the
// pixels the image holds. A picture without a table counts none in the file.
#include "iconeditor/image/dibsection.h"

#include "ui/bmpreader.h"

#include <QFile>
#include <QSaveFile>

#include <cstdlib>

namespace {

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;

uint16_t U16(const uchar* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uchar* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Put16(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void Put32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i) & 0xFF));
}

BITMAPINFOHEADER ParseInfo(const uchar* p)
{
    BITMAPINFOHEADER h;
    h.biSize = U32(p);
    h.biWidth = int32_t(U32(p + 4));
    h.biHeight = int32_t(U32(p + 8));
    h.biPlanes = U16(p + 12);
    h.biBitCount = U16(p + 14);
    h.biCompression = U32(p + 16);
    h.biSizeImage = U32(p + 20);
    h.biXPelsPerMeter = int32_t(U32(p + 24));
    h.biYPelsPerMeter = int32_t(U32(p + 28));
    h.biClrUsed = U32(p + 32);
    h.biClrImportant = U32(p + 36);
    return h;
}

}  // namespace

bool CDIBSection::LoadFile(const QString& path)
{
    Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray all;
    try {
        all = file.readAll();
    } catch (const std::bad_alloc&) {
        return false;
    }
    const qint64 size = all.size();
    const uchar* p = reinterpret_cast<const uchar*>(all.constData());

    if (size < kFileHeader || U16(p) != 0x4D42)
        return false;
    const uint32_t bfSize = U32(p + 2);
    const uint32_t bfOffBits = U32(p + 10);
    if (size < kFileHeader + kInfoHeader || U32(p + kFileHeader) != kInfoHeader)
        return false;
    const BITMAPINFOHEADER header = ParseInfo(p + kFileHeader);

    // The full table directly after the header, whatever the header counts.
    const int entries = ColourCountFor(header.biBitCount);
    const qint64 tableAt = kFileHeader + kInfoHeader;
    if (tableAt + 4 * qint64(entries) > size)
        return false;

    // The pixels: bfSize - bfOffBits bytes at bfOffBits, all of them inside the file.
    if (bfSize <= bfOffBits || bfOffBits < tableAt || qint64(bfSize) > size)
        return false;
    const QByteArrayView pixels(all.constData() + bfOffBits, qint64(bfSize - bfOffBits));

    // The header checked by the platform's bounded reader, and held only uncompressed.
    const QByteArrayView info(all.constData() + kFileHeader, qint64(bfOffBits) - kFileHeader);
    const ui::BmpResult checked = ui::readDibHeader(info);
    if (!checked || header.biCompression != ui::BI_RGB)
        return false;
    // Pixels short of the image by more than its last row: the header claims what the file does
    // not hold (a few bytes for a huge picture), refused before anything is allocated.
    const qint64 stride = Stride(header.biWidth, header.biBitCount);
    if (pixels.size() < stride * (std::abs(qint64(header.biHeight)) - 1))
        return false;

    // The image holds exactly its rows: the pixels given, as far as they go, then zeros.
    DIBINFO dib{};
    dib.bmiHeader = header;
    dib.bmiHeader.biSizeImage = 0;
    for (int i = 0; i < entries; ++i) {
        const uchar* e = p + tableAt + 4 * i;
        dib.bmiColors[i] = RGBQUAD{e[0], e[1], e[2], e[3]};
    }
    return CreateFromInfo(dib, pixels);
}

bool CDIBSection::SaveFile(const QString& path) const
{
    if (IsEmpty() || path.isEmpty())
        return false;
    const BITMAPINFOHEADER& h = m_info.bmiHeader;
    const uint32_t headerSize = kInfoHeader + 4 * uint32_t(m_colourCount);
    const uint32_t imageSize = uint32_t(m_bits.size());

    QByteArray out;
    out.reserve(kFileHeader + headerSize + imageSize);
    out.append("BM", 2);
    Put32(out, kFileHeader + headerSize + imageSize);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, kFileHeader + headerSize);
    Put32(out, kInfoHeader);
    Put32(out, uint32_t(h.biWidth));
    Put32(out, uint32_t(h.biHeight));
    Put16(out, h.biPlanes);
    Put16(out, h.biBitCount);
    Put32(out, h.biCompression);
    Put32(out, imageSize);
    Put32(out, uint32_t(h.biXPelsPerMeter));
    Put32(out, uint32_t(h.biYPelsPerMeter));
    // A count without a table would make the file claim bytes it does not hold.
    Put32(out, m_colourCount ? h.biClrUsed : 0);
    Put32(out, h.biClrImportant);
    for (int i = 0; i < m_colourCount; ++i) {
        const RGBQUAD& q = m_info.bmiColors[i];
        out.append(char(q.rgbBlue)).append(char(q.rgbGreen)).append(char(q.rgbRed)).append(char(q.rgbReserved));
    }
    out.append(m_bits);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(out) != out.size())
        return false;
    return file.commit();
}
