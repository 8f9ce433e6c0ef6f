// CDIBSection: creation, colour table and palette, and showing the image.
#include "iconeditor/image/dibsection.h"

#include "ui/bmpreader.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kBiRgb = 0;

// These are the only bit counts a header may name; any other value makes Allocate fail.
bool ValidBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

QList<QRgb> Palette256()
{
    QList<QRgb> p = {qRgb(0, 0, 0),       qRgb(128, 0, 0),    qRgb(0, 128, 0),   qRgb(128, 128, 0),
                     qRgb(0, 0, 128),     qRgb(128, 0, 128),  qRgb(0, 128, 128), qRgb(192, 192, 192),
                     qRgb(192, 220, 192), qRgb(166, 202, 240)};
    // The colour cube, red fastest, without the three colours that the fixed entries hold.
    constexpr int levels[] = {0, 44, 86, 135, 192, 255};
    for (int b : levels)
        for (int g : levels)
            for (int r : levels) {
                const QRgb c = qRgb(r, g, b);
                // The cube holds 216 colours; leaving out three leaves 213. With the 10 leading
                // entries, the 23 greys and the 10 trailing entries, the list comes to exactly
                // 256, the size of an 8-bit colour table.
                if (c != qRgb(0, 0, 0) && c != qRgb(192, 192, 192) && c != qRgb(0, 255, 255))
                    p.append(c);
            }
    for (int grey :
         {17, 24, 30, 37, 44, 52, 60, 68, 77, 86, 95, 105, 114, 125, 146, 157, 168, 180, 204, 216, 229, 242, 255})
        p.append(qRgb(grey, grey, grey));
    p += {qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),
          qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return p;
}

}  // namespace

QList<QRgb> CDIBSection::DefaultPalette(int entries)
{
    // Only 2 and 16 have their own tables; every other count, including 0, falls through to the
    // 256-entry palette.
    if (entries == 2)
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    if (entries == 16)
        return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    // The palette is built once, on the first call, and every later call returns a copy of it.
    static const QList<QRgb> p256 = Palette256();
    return p256;
}

int CDIBSection::ColourCountFor(int bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    // A return of 0 is how callers tell an image without a colour table (16, 24 or 32 bits, or an
    // unknown count).
    default: return 0;
    }
}

int CDIBSection::GetHeight() const
{
    const int32_t h = m_info.bmiHeader.biHeight;
    // A negative height marks rows stored top-down; for example, -32 and 32 both give 32 rows.
    return h < 0 ? -h : h;
}

QList<QRgb> CDIBSection::GetColourTableRgb() const
{
    QList<QRgb> t;
    t.reserve(m_colourCount);
    // Only the first m_colourCount entries are read, so an image with 16 or more bits a pixel
    // gives an empty list.
    for (int i = 0; i < m_colourCount; ++i)
        t.append(RgbOfQuad(m_info.bmiColors[i]));
    return t;
}

void CDIBSection::Clear()
{
    // Every member is reset, including the cached view, so IsEmpty is true afterwards and the next
    // ToImage gives a null image.
    m_hasBitmap = false;
    m_info = DIBINFO{};
    m_bits.clear();
    m_colourCount = 0;
    m_palette.clear();
    m_drawDib = false;
    m_view = QImage();
    m_viewValid = false;
}

// Takes the header (with its dimensions checked) and makes room for the pixels, all zero.
bool CDIBSection::Allocate(const BITMAPINFOHEADER& header)
{
    const int32_t w = header.biWidth;
    // The height is widened to 64 bits before it is negated, so that even the most negative 32-bit
    // height gives a positive row count.
    const int64_t h = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
    if (w < 1 || w > ui::kMaxBmpSide || h < 1 || h > ui::kMaxBmpSide || !ValidBitCount(header.biBitCount) ||
        header.biCompression != kBiRgb)
        return false;
    // For example, width 33 at 4 bits is 132 bits, rounded up to 160 bits, which is a stride of 20
    // bytes; a height of 32 then needs 640 bytes.
    const qint64 bytes = Stride(w, header.biBitCount) * h;
    try {
        m_bits = QByteArray(bytes, '\0');
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    // A buffer of any size other than the one asked for is treated like a failed allocation, and
    // the object is left empty.
    if (m_bits.size() != bytes) {
        Clear();
        return false;
    }
    m_info.bmiHeader = header;
    // The computed size always replaces the caller's biSizeImage.
    m_info.bmiHeader.biSizeImage = uint32_t(bytes);
    m_colourCount = ColourCountFor(header.biBitCount);
    m_hasBitmap = true;
    // Marks the cached view as stale, so ToImage rebuilds it.
    Changed();
    return true;
}

bool CDIBSection::CreateFromInfo(const DIBINFO& info, QByteArrayView bits)
{
    Clear();
    if (bits.data() == nullptr)
        return false;
    // The declared size is read before Allocate, because Allocate overwrites biSizeImage.
    const uint32_t declared = info.bmiHeader.biSizeImage;
    if (!Allocate(info.bmiHeader))
        return false;
    std::copy(info.bmiColors, info.bmiColors + m_colourCount, m_info.bmiColors);
    const qint64 held = m_bits.size();
    // For example, with 500 bytes declared, 640 held and 600 given, 500 bytes are copied and the
    // other 140 stay zero; with nothing declared, up to 640 bytes are copied.
    const qint64 count = std::min({declared ? qint64(declared) : held, held, qint64(bits.size())});
    std::memcpy(m_bits.data(), bits.data(), size_t(count));
    // For an image without a table, this sets the 256-entry default palette.
    SyncPalette();
    return true;
}

bool CDIBSection::Create(int width, int height, int planes, int bitCount, QByteArrayView bits,
                         const QList<QRgb>* palette)
{
    Clear();
    BITMAPINFOHEADER h;
    // The compression field keeps its default of 0, so it passes the check in Allocate; a height
    // below 1 is refused, so Create only makes bottom-up images.
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = uint16_t(bitCount);
    if (height < 1 || planes < 1 || !Allocate(h))
        return false;
    // For example, 1 plane at 4 bits gives 16 entries; 24 bits gives 0, and then the 256-entry
    // default becomes the palette even though the image has no table.
    const int entries = ColourCountFor(planes * bitCount);
    m_palette = palette && !palette->isEmpty() ? palette->mid(0, 256) : DefaultPalette(entries ? entries : 256);
    for (int i = 0; i < m_colourCount; ++i)
        m_info.bmiColors[i] = QuadOfRgb(i < m_palette.size() ? m_palette[i] : qRgb(0, 0, 0));
    // The image is first made all white, so `bits` shorter than the image leaves the rest of the
    // pixels white.
    FillAll(RGB(255, 255, 255));
    if (!bits.isEmpty())
        std::memcpy(m_bits.data(), bits.data(), size_t(std::min<qint64>(bits.size(), m_bits.size())));
    return true;
}

bool CDIBSection::CopyFrom(const CDIBSection& other)
{
    // Copying an image onto itself changes nothing and only reports whether it has an image.
    if (&other == this)
        return !IsEmpty();
    Clear();
    if (other.IsEmpty())
        return false;
    // The pixel bytes are shared until either side writes (undo snapshots cost nothing more).
    m_hasBitmap = true;
    m_info = other.m_info;
    m_bits = other.m_bits;
    m_colourCount = other.m_colourCount;
    m_palette = other.m_palette;
    m_drawDib = other.m_drawDib;
    // The cached view and its validity flag are copied as well, so the copy does not need to
    // rebuild the view.
    m_view = other.m_view;
    m_viewValid = other.m_viewValid;
    return true;
}

bool CDIBSection::SetColourTable(int count, const RGBQUAD* entries)
{
    if (IsEmpty() || !entries || count <= 0 || m_colourCount == 0 || count > 256)
        return false;
    // Entries past the table's size are ignored; for example, 256 entries given to a 16-colour
    // image copy only 16. m_palette is left as it was.
    std::copy(entries, entries + std::min(count, m_colourCount), m_info.bmiColors);
    Changed();
    return true;
}

void CDIBSection::SyncPalette()
{
    if (IsEmpty() || m_colourCount == 0) {
        m_palette = DefaultPalette(256);
        return;
    }
    m_palette = GetColourTableRgb();
}

bool CDIBSection::SetPalette(const QList<QRgb>& palette)
{
    if (palette.isEmpty() || palette.size() > 256) {
        // On bad input the colour table stays untouched; only the palette falls back to the
        // default of the table's size.
        m_palette = DefaultPalette(m_colourCount ? m_colourCount : 256);
        return false;
    }
    m_palette = palette;
    // A palette longer than the table keeps its extra entries in m_palette only; a shorter one
    // leaves the remaining table entries as they were.
    for (int i = 0; i < m_colourCount && i < palette.size(); ++i)
        m_info.bmiColors[i] = QuadOfRgb(palette[i]);
    Changed();
    return true;
}

const QImage& CDIBSection::ToImage() const
{
    if (m_viewValid)
        return m_view;
    // The view is marked valid before it is built, so a null result is cached too, and is returned
    // until Changed is called.
    m_viewValid = true;
    m_view = QImage();
    if (IsEmpty())
        return m_view;
    const int w = GetWidth();
    const int h = GetHeight();
    const int bits = GetBitCount();
    // Images of 1, 4 and 8 bits all become Indexed8, one byte of table index for each pixel.
    QImage::Format format = QImage::Format_Indexed8;
    switch (bits) {
    case 16: format = QImage::Format_RGB555; break;
    case 24: format = QImage::Format_BGR888; break;
    case 32: format = QImage::Format_RGB32; break;
    default: break;
    }
    QImage img(w, h, format);
    if (img.isNull())
        return m_view;
    if (m_colourCount)
        img.setColorTable(GetColourTableRgb());
    const qint64 stride = GetStride();
    for (int y = 0; y < h; ++y) {
        const uchar* src = RowAt(y);
        uchar* dst = img.scanLine(y);
        switch (bits) {
        case 1:
            for (int x = 0; x < w; ++x)
                dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                dst[x] = (src[x >> 1] >> (x & 1 ? 0 : 4)) & 15;
            break;
        case 32: {
            auto* px = reinterpret_cast<QRgb*>(dst);
            std::memcpy(dst, src, size_t(4 * w));
            for (int x = 0; x < w; ++x)
                px[x] |= 0xFF000000;
            break;
        }
        // The 8-, 16- and 24-bit rows are copied as they are, taking no more bytes than both the
        // stored row and the QImage row hold.
        default: std::memcpy(dst, src, size_t(std::min<qint64>(stride, img.bytesPerLine()))); break;
        }
    }
    m_view = img;
    return m_view;
}

namespace {

// The part of the image that a source origin and size name, clipped to the image; where it
// lands moves with what the clip cut off at the top and left.
QRect SourcePart(QSize imageSize, const QPoint* origin, const QSize* size, QPoint* shift)
{
    const QRect whole(QPoint(0, 0), imageSize);
    // With neither an origin nor a size, the whole image is drawn with no shift.
    if (!origin && !size) {
        *shift = {};
        return whole;
    }
    const QRect wanted(origin ? *origin : QPoint(0, 0), size ? *size : imageSize);
    // For example, origin (-2,-3) with size 10x10 on a 16x16 image clips to (0,0,8,7) with a shift
    // of (2,3), so the clipped pixels land where they would have been.
    const QRect part = wanted & whole;
    *shift = part.topLeft() - wanted.topLeft();
    return part;
}

}  // namespace

bool CDIBSection::Draw(QPainter& painter, int x, int y, const QPoint* sourceOrigin, const QSize* size) const
{
    return DrawTransparent(painter, x, y, kNoColour, sourceOrigin, size);
}

QImage CDIBSection::MaskedImage(const QRect& part, COLORREF colour) const
{
    if (colour == kNoColour)
        return part == GetRect() ? ToImage() : ToImage().copy(part);
    QImage masked = ToImage().copy(part).convertToFormat(QImage::Format_ARGB32);
    // The comparison is made on stored pixel values (the table index or the raw bits), not on the
    // shown RGB, so a second table entry with the same RGB stays visible.
    const uint32_t key = MapColour(colour);
    for (int row = 0; row < part.height(); ++row) {
        auto* px = reinterpret_cast<QRgb*>(masked.scanLine(row));
        for (int col = 0; col < part.width(); ++col)
            if (GetPixelValue(part.x() + col, part.y() + row) == key)
                px[col] = 0;
    }
    return masked;
}

bool CDIBSection::DrawTransparent(QPainter& painter, int x, int y, COLORREF colour, const QPoint* sourceOrigin,
                                  const QSize* size) const
{
    if (IsEmpty())
        return false;
    QPoint shift;
    const QRect part = SourcePart(GetSize(), sourceOrigin, size, &shift);
    // A part clipped away entirely draws nothing but still returns true.
    if (!part.isEmpty())
        painter.drawImage(QPoint(x, y) + shift, MaskedImage(part, colour));
    return true;
}

bool CDIBSection::StretchDraw(QPainter& painter, int x, int y, int width, int height) const
{
    return StretchDrawTransparent(painter, x, y, width, height, kNoColour);
}

bool CDIBSection::StretchDrawTransparent(QPainter& painter, int x, int y, int width, int height, COLORREF colour) const
{
    if (IsEmpty())
        return false;
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    // Smoothing is turned off so that pixels stretch as hard-edged blocks, and the painter's own
    // setting is restored afterwards.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(x, y, width, height), MaskedImage(GetRect(), colour));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    return true;
}
