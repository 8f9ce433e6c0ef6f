#pragma once
// The preview provider of the bitmap chooser: loads a .bmp file and draws it into a box, scaled
// down to fit and centred, never enlarged.
#include "bar/filedialogs/previewdib.h"

#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

class CBmpPreview {
public:
    CBmpPreview();
    virtual ~CBmpPreview();

    // A file that cannot be read leaves the preview empty.
    virtual void Load(const QString& path);
    // Draws the image fitted into the box at (x, y); nothing when there is no image.
    virtual void Draw(QPainter& painter, int x, int y, int width, int height);
    // The rectangle, inside a box of the given size, that the image takes; keeps the image size
    // as the size to show.
    virtual QRect FitRect(int imageWidth, int imageHeight, int boxWidth, int boxHeight);

    // The size of the image last drawn (0 before any).
    int32_t ImageWidth() const { return m_imageWidth; }
    int32_t ImageHeight() const { return m_imageHeight; }
    const CPreviewDib& Dib() const { return m_dib; }

private:
    int32_t m_imageWidth = 0;
    int32_t m_imageHeight = 0;
    CPreviewDib m_dib;
};
