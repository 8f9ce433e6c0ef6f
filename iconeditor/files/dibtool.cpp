/*
 * Implements CDibTool. AttachMapFile maps the file private and read-only, checks the "BM" mark,
 * and hands the bytes after the file header to AttachMemory. AttachMemory copies the info header,
 * works out the image size and the number of table entries, and points m_colourTable and m_bits
 * into those bytes once they are proved to lie inside them. Uncompress decodes through ui::readDib
 * into buffers the tool owns and repoints both views at them. Write puts a file header in front of
 * the header, table and bits. The views always point into either the mapping or the owned buffers,
 * so Empty resets them together with that storage.
 */
#include "iconeditor/files/dibtool.h"

#include "ui/bmpreader.h"
#include "ui/messagebox.h"

#include <QIODevice>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Headers are copied as they lie in the file.
static_assert(std::endian::native == std::endian::little);

constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;

// Little-endian, low byte first: 0x1234 appends 0x34, then 0x12.
void Put16(QByteArray& out, uint32_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8 & 0xFF));
}
void Put32(QByteArray& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The rows of a header whose sides and bit count the bounded reader takes; 0 for any other,
// before anything is multiplied.
qint64 PlainImageSize(const BITMAPINFOHEADER& h)
{
    // Widened to 64 bits before abs, so a top-down height of INT32_MIN cannot overflow.
    const qint64 rows = std::abs(qint64(h.biHeight));
    if (h.biWidth < 1 || h.biWidth > ui::kMaxBmpSide || rows < 1 || rows > ui::kMaxBmpSide || h.biBitCount > 32)
        return 0;
    return CDIBSection::Stride(h.biWidth, h.biBitCount) * rows;
}

}  // namespace

void CDibTool::Message(const QString& text)
{
    ui::MessageBox(nullptr, text, {}, ui::MB_OK);
}

void CDibTool::ReportNoBitmap() { Message(QStringLiteral("AttachMemory error")); }

bool CDibTool::AttachMapFile(const QString& path, bool share)
{
    Q_UNUSED(share);
    // Cleared first so that every failure path below leaves the tool holding nothing.
    Empty();
    m_file.setFileName(path);
    uchar* view = nullptr;
    // A file that does not open, or is empty, leaves view null and is reported as "Empty bitmap
    // file".
    if (m_file.open(QIODevice::ReadOnly) && m_file.size() > 0)
        view = m_file.map(0, m_file.size(), QFileDevice::MapPrivateOption);
    if (!view) {
        m_file.close();
        Message(QStringLiteral("Empty bitmap file"));
        return false;
    }
    const qint64 size = m_file.size();
    if (size < 2 || view[0] != 'B' || view[1] != 'M') {
        m_file.unmap(view);
        m_file.close();
        Message(QStringLiteral("Invalid bitmap file"));
        return false;
    }
    // Clamped so a file shorter than the file header gives an empty view instead of a negative
    // length: a 10-byte file starts at offset 10 with length 0, and AttachMemory refuses it as
    // shorter than the info header.
    const QByteArrayView packed(reinterpret_cast<const char*>(view) + std::min<qint64>(size, kFileHeader),
                                std::max<qint64>(0, size - kFileHeader));
    // AttachMemory has already emptied the tool and shown its own message; only the local mapping
    // is released here.
    if (!AttachMemory(packed)) {
        m_file.unmap(view);
        m_file.close();
        return false;
    }
    // Stored only after AttachMemory, whose own call to Empty would otherwise reset m_view to
    // null.
    m_view = view;
    m_viewSize = size;
    return true;
}

bool CDibTool::AttachMemory(QByteArrayView packed)
{
    Empty();
    // Refused before the copy so the copy never reads past the bytes.
    bool ok = packed.size() >= kInfoHeader;
    if (ok) {
        // The raw bytes become the fields directly, which the little-endian assertion above
        // allows.
        std::memcpy(&m_header, packed.data(), kInfoHeader);
        ok = ComputeMetrics();
    }
    if (ok) {
        ComputePaletteSize(m_header.biBitCount);
        // The bits follow a table of the entries counted; table and bits lie inside the bytes.
        const qint64 tableEnd = kInfoHeader + 4 * qint64(m_entries);
        // For an 8-bit header with no colour count, 256 entries give tableEnd = 40 + 1024 = 1064,
        // which must not pass the end of the bytes.
        ok = ui::readDibHeader(packed).ok() && tableEnd <= packed.size();
        if (ok) {
            const qint64 rest = packed.size() - tableEnd;
            const bool rle = m_header.biCompression == ui::BI_RLE8 || m_header.biCompression == ui::BI_RLE4;
            // Runs are as long as they are: without a size they reach to the end of the bytes.
            if (rle && m_header.biSizeImage == 0)
                m_imageSize = uint32_t(std::min<qint64>(rest, UINT32_MAX));
            // The claimed (or derived) size must fit in what follows the table, or the slice below
            // would run past the bytes.
            ok = qint64(m_imageSize) <= rest;
            // Plain rows must all be there but for part of the last one, whatever size the
            // header claims: a few bytes must not stand for a huge picture.
            const qint64 plain = PlainImageSize(m_header);
            // With a stride of 4 and 10 rows, plain is 40 and at least 36 bytes must follow the
            // table.
            if (!rle && rest < plain - CDIBSection::Stride(m_header.biWidth, m_header.biBitCount))
                ok = false;
            m_colourTable = packed.sliced(kInfoHeader, 4 * qint64(m_entries));
            // On failure the length is 0 so the slice stays in range; the tool is emptied just
            // after anyway.
            m_bits = packed.sliced(tableEnd, ok ? m_imageSize : 0);
        }
    }
    if (!ok) {
        Empty();
        ReportNoBitmap();
        return false;
    }
    // Set last, so GetInfoHeader and GetDimensions report nothing while any check can still fail.
    m_hasHeader = true;
    return true;
}

bool CDibTool::ComputeMetrics()
{
    if (m_header.biSize != uint32_t(kInfoHeader))
        return false;
    const qint64 plain = PlainImageSize(m_header);
    // Zero means the sides or the bit count are out of range; over UINT32_MAX the size could not
    // be held in the image-size field.
    if (plain == 0 || plain > UINT32_MAX)
        return false;
    // A nonzero header size wins; for RLE it is the length of the runs, not of the rows.
    m_imageSize = m_header.biSizeImage ? m_header.biSizeImage : uint32_t(plain);
    return true;
}

void CDibTool::ComputePaletteSize(int bitCount)
{
    if (m_header.biClrUsed) {
        // A count beyond any table is refused by the header check; keep it in range meanwhile.
        m_entries = int(std::min<uint32_t>(m_header.biClrUsed, 1u << 16));
        return;
    }
    switch (bitCount) {
    case 1: m_entries = 2; break;
    case 4: m_entries = 16; break;
    case 8: m_entries = 256; break;
    case 16:
    case 24:
    case 32: m_entries = 0; break;
    // Other bit counts leave m_entries as it is; Empty has set it to 0 before each attach.
    default: break;
    }
}

QSize CDibTool::GetDimensions() const
{
    if (!m_hasHeader)
        return {0, 0};
    // The height is returned with its sign, negative for a top-down picture.
    return {m_header.biWidth, m_header.biHeight};
}

bool CDibTool::Uncompress()
{
    if (!m_hasHeader || (m_header.biBitCount != 4 && m_header.biBitCount != 8))
        return false;
    // readDib gets the header and table as one block, followed by the bits, still compressed or
    // not.
    const QByteArray info = QByteArray(reinterpret_cast<const char*>(&m_header), kInfoHeader) + m_colourTable.toByteArray();
    const ui::BmpResult read = ui::readDib(info, m_bits);
    if (!read.ok())
        return false;

    BITMAPINFOHEADER header = m_header;
    header.biCompression = ui::BI_RGB;
    // Nonzero here, since ComputeMetrics accepted these sides and this bit count when the bitmap
    // was attached.
    header.biSizeImage = uint32_t(PlainImageSize(header));
    const int width = read.bmp.width();
    const int height = read.bmp.height();
    const qint64 stride = CDIBSection::Stride(width, header.biBitCount);
    QByteArray bits;
    QByteArray ownedInfo;
    // Nothing has been changed yet, so a failed allocation leaves the tool as it was.
    try {
        // Zero-filled, because the 4-bit loop ORs nibbles into these bytes.
        bits = QByteArray(header.biSizeImage, '\0');
        ownedInfo = QByteArray(reinterpret_cast<const char*>(&header), kInfoHeader) + m_colourTable.toByteArray();
    } catch (const std::bad_alloc&) {
        return false;
    }
    const uchar* indices = reinterpret_cast<const uchar*>(read.bmp.indices.constData());
    const bool topDown = header.biHeight < 0;
    for (int y = 0; y < height; ++y) {
        const uchar* in = indices + qint64(y) * width;
        // A bottom-up header stores picture row y at height-1-y: with height 3, row 0 goes to
        // stored row 2.
        uchar* out = reinterpret_cast<uchar*>(bits.data()) + (topDown ? y : height - 1 - y) * stride;
        if (header.biBitCount == 8) {
            std::memcpy(out, in, size_t(width));
            continue;
        }
        for (int x = 0; x < width; ++x)
            out[x / 2] |= uchar((in[x] & 15) << (x & 1 ? 0 : 4));
    }

    // Saved because Empty below zeroes m_entries.
    const int entries = m_entries;
    // Releases the mapping before the views are pointed at the owned buffers.
    Empty();
    m_ownedInfo = std::move(ownedInfo);
    m_ownedBits = std::move(bits);
    std::memcpy(&m_header, m_ownedInfo.constData(), kInfoHeader);
    // Recomputes m_imageSize from the new, uncompressed size.
    ComputeMetrics();
    m_entries = entries;
    m_colourTable = QByteArrayView(m_ownedInfo).sliced(kInfoHeader);
    m_bits = m_ownedBits;
    m_hasHeader = true;
    return true;
}

bool CDibTool::Write(QIODevice& file)
{
    if (!m_hasHeader)
        return false;
    const uint32_t table = 4 * uint32_t(m_entries);
    QByteArray head;
    head.append("BM", 2);
    // File size = 14 + 40 + table + bits; 256 entries and 1000 bytes of bits give 2078.
    Put32(head, kFileHeader + kInfoHeader + table + m_imageSize);
    Put16(head, 0);
    Put16(head, 0);
    // The offset of the bits: 1078 in that example.
    Put32(head, kFileHeader + kInfoHeader + table);
    head.append(reinterpret_cast<const char*>(&m_header), kInfoHeader);
    head.append(m_colourTable.data(), m_colourTable.size());
    // Fails unless both writes take every byte.
    const bool ok = file.write(head) == head.size() && file.write(m_bits.data(), m_bits.size()) == m_bits.size();
    if (!ok) {
        Message(QStringLiteral("write error"));
        return false;
    }
    return true;
}

void CDibTool::CloseMapFile()
{
    // Unmaps only when a view is held; the reset below lets Empty and the destructor call this
    // repeatedly.
    if (m_view)
        m_file.unmap(m_view);
    m_view = nullptr;
    m_viewSize = 0;
    m_file.close();
}

void CDibTool::Empty()
{
    CloseMapFile();
    // The views are cleared with their storage, so none keeps pointing at freed bytes.
    m_ownedInfo.clear();
    m_ownedBits.clear();
    m_hasHeader = false;
    m_header = {};
    m_colourTable = {};
    m_bits = {};
    m_imageSize = 0;
    m_entries = 0;
}
