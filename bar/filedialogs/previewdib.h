#pragma once
// A device-independent bitmap held in memory for the preview of the bitmap chooser: read from a
// .bmp file through the bounded reader, drawn stretched into a box.
#include <QImage>
#include <QString>
#include <cstdint>

class QPainter;
class QRect;

class CPreviewDib {
public:
    CPreviewDib();
    virtual ~CPreviewDib();

    // False, and empty, when the file cannot be read as a bitmap.
    bool Load(const QString& path);
    // The whole picture stretched onto the target rectangle.
    void Draw(QPainter& painter, const QRect& target) const;
    void Free();

    bool IsEmpty() const { return m_image.isNull(); }
    int32_t Height() const { return m_height; }
    int32_t Width() const { return m_width; }
    int32_t BitCount() const { return m_bitCount; }
    // Bytes of one stored row: the row's bits rounded up to whole 32-bit words.
    int32_t Stride() const { return m_stride; }
    const QImage& Image() const { return m_image; }

    static int32_t RowStride(int32_t width, int32_t bitCount);

private:
    QImage m_image;
    int32_t m_height = 0;
    int32_t m_width = 0;
    int32_t m_bitCount = 0;
    int32_t m_stride = 0;
};
