/*
 * Loads a bitmap into the held preview bitmap and draws it centred in a box, scaled down to fit
 * with its proportions kept. FitRect records the image size that the size texts read later, so
 * that size changes only when a bitmap is actually drawn.
 */
#include "bar/filedialogs/bmppreview.h"

#include <QPainter>

#include <algorithm>

CBmpPreview::CBmpPreview() = default;

CBmpPreview::~CBmpPreview() = default;

void CBmpPreview::Load(const QString& path)
{
    // An empty path or an unreadable file frees the bitmap, so the next Draw draws nothing and
    // leaves the recorded size as it was.
    if (path.isEmpty() || !m_dib.Load(path))
        m_dib.Free();
}

QRect CBmpPreview::FitRect(int imageWidth, int imageHeight, int boxWidth, int boxHeight)
{
    m_imageWidth = imageWidth;
    m_imageHeight = imageHeight;
    int w = 0;
    int h = 0;
    // The longer side is clamped to the box and the other side is scaled in 64-bit arithmetic. For
    // example, a 200x100 image in a 102x102 box takes the else branch: w=102, h=100*102/200=51,
    // placed at (0, 25).
    if (imageWidth < imageHeight) {
        h = std::min(imageHeight, boxHeight);
        w = int(int64_t(imageWidth) * h / imageHeight);
    } else {
        w = std::min(imageWidth, boxWidth);
        h = imageWidth > 0 ? int(int64_t(imageHeight) * w / imageWidth) : 0;
    }
    const int left = (boxWidth - w) / 2;
    const int top = (boxHeight - h) / 2;
    return QRect(left, top, w, h);
}

void CBmpPreview::Draw(QPainter& painter, int x, int y, int width, int height)
{
    // The picture stays after drawing: a window here is repainted whenever it is uncovered,
    // not only after a new selection.
    if (m_dib.IsEmpty() || m_dib.Width() <= 0 || m_dib.Height() <= 0)
        return;
    const QRect fit = FitRect(m_dib.Width(), m_dib.Height(), width, height);
    m_dib.Draw(painter, fit.translated(x, y));
}
