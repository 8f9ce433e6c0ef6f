/*
 * Holds one bitmap read from a .bmp file, with its size, the header's bit count and the derived
 * row stride. Free resets them all, and Load starts with Free, so a failed read leaves the object
 * empty.
 */
#include "bar/filedialogs/previewdib.h"

#include "ui/bmpreader.h"

#include <QPainter>
#include <QRect>

CPreviewDib::CPreviewDib() = default;

CPreviewDib::~CPreviewDib() = default;

int32_t CPreviewDib::RowStride(int32_t width, int32_t bitCount)
{
    const int64_t bits = int64_t(width) * bitCount;
    // For example, a width of 10 at 24 bits is 240 bits; (240+31)/32 gives 8 words, which is 32
    // bytes.
    return int32_t((bits + 31) / 32 * 4);
}

bool CPreviewDib::Load(const QString& path)
{
    Free();
    const ui::BmpResult read = ui::readBmpFile(path);
    if (!read)
        return false;
    m_image = read.bmp.image;
    m_width = m_image.width();
    m_height = m_image.height();
    m_bitCount = read.bmp.header.bitCount;
    m_stride = RowStride(m_width, m_bitCount);
    return true;
}

void CPreviewDib::Draw(QPainter& painter, const QRect& target) const
{
    if (m_image.isNull())
        return;
    painter.drawImage(target, m_image);
}

void CPreviewDib::Free()
{
    m_image = QImage();
    m_height = m_width = m_bitCount = m_stride = 0;
}
