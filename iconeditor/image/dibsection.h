#pragma once
// CDIBSection: the editor's image. Every picture of the editor (the edited image, the floating
// selection, the shape backup, each undo snapshot) is one.
//
// It holds what a bitmap file holds: the 40-byte info header, the colour table (2, 16 or 256
// entries for 1, 4 and 8 bits a pixel, none for 16, 24 and 32) and the pixel bytes in the file's
// layout (rows padded to 32 bits, bottom-up, or top-down for a negative height, kept as read).
// Qt cannot paint into such bytes, so the editor's own code works on them: every write is
// clipped to the image. Lines, shapes and text are rasterised by Qt, unantialiased, into a mask
// of the shape's bounds, which is then written into the bytes in the mapped colour. For showing,
// the image becomes a QImage (ToImage), remade after each change and stretched without smoothing.
#include "iconeditor/image/colorref.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>

class QFont;
class QPainter;
class QPainterPath;

// The info header of a device-independent bitmap, field for field as stored (little-endian).
struct BITMAPINFOHEADER {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // negative: rows stored top-down
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};

inline QRgb RgbOfQuad(const RGBQUAD& q) { return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue); }
inline RGBQUAD QuadOfRgb(QRgb c) { return RGBQUAD{uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c)), 0}; }

// The header with room for a full colour table.
struct DIBINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};

// Format flags of DrawTextIn.
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_BOTTOM = 0x8;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_NOPREFIX = 0x800;

class CDIBSection {
public:
    CDIBSection() = default;
    CDIBSection(const CDIBSection&) = delete;
    CDIBSection& operator=(const CDIBSection&) = delete;
    CDIBSection(CDIBSection&&) = default;
    CDIBSection& operator=(CDIBSection&&) = default;

    // The default palettes: 2, 16 or 256 entries (any other count gives the 256 one).
    static QList<QRgb> DefaultPalette(int entries);
    // Colour-table entries for a bit count: 2, 16, 256, or 0 for 16, 24 and 32 bits.
    static int ColourCountFor(int bitCount);
    // Bytes per row: the row padded to whole 32-bit words.
    static qint64 Stride(qint64 width, int bitCount) { return ((width * bitCount + 31) & ~qint64(31)) / 8; }

    // Lifetime and state.
    void Clear();
    bool IsEmpty() const { return !m_hasBitmap; }
    int GetWidth() const { return m_info.bmiHeader.biWidth; }
    // The number of rows, whichever way they are stored.
    int GetHeight() const;
    int GetPlanes() const { return m_info.bmiHeader.biPlanes; }
    int GetBitCount() const { return m_info.bmiHeader.biBitCount; }
    int GetColourCount() const { return m_colourCount; }
    const RGBQUAD* GetColourTable() const { return m_info.bmiColors; }
    QList<QRgb> GetColourTableRgb() const;
    const DIBINFO& GetInfo() const { return m_info; }
    const uchar* GetBits() const { return reinterpret_cast<const uchar*>(m_bits.constData()); }
    QByteArrayView GetBitsView() const { return m_bits; }
    QSize GetSize() const { return {GetWidth(), GetHeight()}; }
    QRect GetRect() const { return {0, 0, GetWidth(), GetHeight()}; }
    qint64 GetStride() const { return Stride(GetWidth(), GetBitCount()); }
    // The drawing-library flag: kept and copied; drawing here always goes through Qt.
    void SetDrawDib(bool on) { m_drawDib = on; }
    bool GetDrawDib() const { return m_drawDib; }

    // Creation.
    // The header and colour table of `info` and its pixels: biSizeImage bytes (stride x height
    // when 0), never more than the image holds nor than `bits` gives; the rest reads as zeros.
    bool CreateFromInfo(const DIBINFO& info, QByteArrayView bits);
    // A new image filled with white; `bits` (in this layout) copied over it when given.
    bool Create(int width, int height, int planes, int bitCount, QByteArrayView bits = {},
                const QList<QRgb>* palette = nullptr);
    bool CopyFrom(const CDIBSection& other);

    // Palette and colour table.
    bool SetColourTable(int count, const RGBQUAD* entries);
    // The palette rebuilt from the colour table, or the 256-entry default without one.
    void SyncPalette();
    // Up to 256 entries as the palette and the colour table; the default palette and false on
    // bad input.
    bool SetPalette(const QList<QRgb>& palette);
    const QList<QRgb>& GetPalette() const { return m_palette; }

    // Drawing the image onto a painter (false without an image). A colour of kNoColour draws
    // plainly; otherwise the pixels of that colour leave the target unchanged.
    bool Draw(QPainter& painter, int x, int y, const QPoint* sourceOrigin = nullptr, const QSize* size = nullptr) const;
    bool StretchDraw(QPainter& painter, int x, int y, int width, int height) const;
    bool DrawTransparent(QPainter& painter, int x, int y, COLORREF colour, const QPoint* sourceOrigin = nullptr,
                         const QSize* size = nullptr) const;
    bool StretchDrawTransparent(QPainter& painter, int x, int y, int width, int height, COLORREF colour) const;
    // The image for showing: palette images as Indexed8 with the table, rows top-down.
    const QImage& ToImage() const;

    // Drawing into the image (false without an image); everything is clipped to the image.
    bool SetPixelAt(int x, int y, int size, COLORREF colour);
    bool Line(int x1, int y1, int x2, int y2, int width, COLORREF colour);
    bool RectangleShape(int x1, int y1, int x2, int y2, int width, COLORREF colour, bool filled, bool rounded);
    bool EllipseShape(int x1, int y1, int x2, int y2, int width, COLORREF colour, bool filled);
    bool DrawTextIn(const QString& text, const QRect& rect, unsigned format, COLORREF colour, const QFont* font);
    bool FloodFill(int x, int y, COLORREF colour);
    bool FillAll(COLORREF colour);
    bool FillRectangle(const QRect& rect, COLORREF colour);
    // The colour of a pixel; kNoColour outside the image.
    COLORREF GetPixelAt(int x, int y) const;

    // Pixel values: the table index for palette images, else the stored bits.
    uint32_t MapColour(COLORREF colour) const;
    uint32_t GetPixelValue(int x, int y) const;
    // Copies the part `from` of `source` to `to` in this image, row by row, clipped to both; a
    // source of another format is converted colour by colour. With a colour other than
    // kNoColour, the source's pixels of that colour are left out.
    bool CopyRect(const CDIBSection& source, const QRect& from, QPoint to, COLORREF leaveOut = kNoColour);

    // Clipboard.
    static bool IsPasteAvailable();
    static QSize GetClipboardSize();
    // The part (the whole image without a rectangle) as a picture: Indexed8 with the colour
    // table for palette images.
    bool CopyToClipboard(const QRect* rect = nullptr) const;
    // The clipboard's picture at the rectangle's top-left corner, clipped to the rectangle, its
    // colours matched to this image's table. With `adoptPalette`, a picture that has a palette
    // of its own (an Indexed picture's colour table) first gives it to this palette image as its
    // palette and colour table (entries beyond the picture's stay), so its colours come through.
    bool PasteBitmap(const QRect* rect, bool adoptPalette);
    // As PasteBitmap, but through an image filled with `colour`, drawn in with that colour left
    // out; when adopting, this image takes over that image's table.
    bool PasteTransparent(const QRect* rect, COLORREF colour, bool adoptPalette);

    // Bitmap files.
    bool LoadFile(const QString& path);
    bool SaveFile(const QString& path) const;

private:
    // Takes the picture's colour table as this palette image's (see PasteBitmap); false when
    // there is none to take.
    bool AdoptPalette(const QImage& picture);
    uchar* RowAt(int y);
    const uchar* RowAt(int y) const;
    void SetPixelValue(int x, int y, uint32_t value);
    void FillSpan(int x0, int x1, int y, uint32_t value);
    QRgb RgbOfValue(uint32_t value) const;
    // Writes `value` where the mask (Alpha8, placed at `origin`) is set.
    void ApplyMask(const QImage& mask, QPoint origin, uint32_t value);
    void FillShape(const QPainterPath& shape, uint32_t value, bool outline);
    void Changed() { m_viewValid = false; }
    bool Allocate(const BITMAPINFOHEADER& header);
    bool PasteImage(const QImage& picture, const QRect& clip);
    // The part as a picture, with the pixels of `colour` made transparent.
    QImage MaskedImage(const QRect& part, COLORREF colour) const;

    bool m_hasBitmap = false;
    DIBINFO m_info{};
    QByteArray m_bits;
    int m_colourCount = 0;
    QList<QRgb> m_palette;
    bool m_drawDib = false;
    mutable QImage m_view;
    mutable bool m_viewValid = false;
};
