#pragma once
// The preview picture that a drawing file carries, read straight from the file: the version
// number from the file's version tag, the preview's bitmap header, palette and bits, made into
// a bitmap and brought to the size of a list icon (scaled, or cut from its middle).
//
// The drawing file as read (little-endian):
//   bytes 4-5   the last two characters of the six-character version tag ("AC1015": "15")
//   byte 13     4 bytes: the position P of the preview area
//   from P      the first byte 2 directly followed by a byte 1 (the entry count 2 and the code 1
//               of the first entry), then 4 bytes S and 4 bytes L: the first entry's data
//   S + L       the preview: a 40-byte bitmap information header, 1024 bytes of palette, and
//               biSizeImage bytes of bits (which other programs pad beyond the rows)
// Nothing of it is trusted: the bits kept are no more than the picture's rows, a part the file
// does not hold reads as zeros, and the picture goes through the bounded bitmap reader before a
// bitmap is made of it.
#include <QList>
#include <QPixmap>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

class CDwgThumbnail {
public:
    CDwgThumbnail();
    virtual ~CDwgThumbnail();

    void SetPath(const QString& path) { m_path = path; }
    QString Path() const { return m_path; }
    // The decimal value of the version tag's last two characters; kept when a read fails after
    // the header was read; 0 on a new object.
    uint16_t Version() const { return m_version; }

    // 1 when the preview was read, 0 when not. Nothing is shown or printed.
    int Read();
    // Exchanges pure white (255, 255, 255, 0) and all-zero palette entries. Returns 1.
    int SwapBlackWhite();
    // 1 and the preview as a bitmap (and its colours, when a list is given), or 0 with `bitmap`
    // left as it was when no bitmap could be made of what was read.
    int MakeBitmap(QPixmap& bitmap, QList<QRgb>* palette = nullptr) const;
    // The whole source scaled to width x height; shrinking keeps dark pixels over light ones (a
    // bitwise AND of the pixels that fall together), so thin black lines survive.
    int StretchToSize(const QPixmap& source, QPixmap& target, int width, int height) const;
    // The middle of the source at its own scale in a width x height target; a smaller source lies
    // in the top-left corner and the rest of the target stays black.
    int CutToSize(const QPixmap& source, QPixmap& target, int width, int height) const;

    // What the last read took from the file.
    const std::array<uint8_t, 40>& InfoHeader() const { return m_infoHeader; }
    const std::array<uint8_t, 1024>& PaletteBytes() const { return m_palette; }
    // The bits kept: biSizeImage bytes, or what the picture can need when it claims more.
    uint32_t BitsSize() const { return m_bitsSize; }
    const uint8_t* Bits() const { return m_bits.get(); }
    // biSizeImage + 1078: the size of the picture laid out as a BMP file.
    uint32_t BmpFileSize() const { return m_bmpFileSize; }

    CDwgThumbnail(const CDwgThumbnail&) = delete;
    CDwgThumbnail& operator=(const CDwgThumbnail&) = delete;

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };

    QString m_path;
    uint16_t m_version = 0;
    std::array<uint8_t, 40> m_infoHeader{};
    std::array<uint8_t, 1024> m_palette{};
    std::unique_ptr<uint8_t[], Free> m_bits;
    uint32_t m_bitsSize = 0;
    uint32_t m_bmpFileSize = 0;
};
