#pragma once
// A drawing surface with a fresh bitmap of its own, filled with one colour: draw on it, then take
// the bitmap. Previews of icon sizes, label pictures of drawings without a preview, buttons.
#include <QColor>
#include <QPainter>
#include <QPixmap>

class CMemBitmapDC : public QPainter {
public:
    // `reference` is the device the bitmap is meant for (the screen when null); a pixmap suits
    // every device here, so it only documents the caller's intent.
    CMemBitmapDC(int width, int height, const QPaintDevice* reference, const QColor& fill);
    ~CMemBitmapDC();

    // Ends the drawing and hands the bitmap over; a second call answers a null pixmap.
    QPixmap DetachBitmap();

    CMemBitmapDC(const CMemBitmapDC&) = delete;
    CMemBitmapDC& operator=(const CMemBitmapDC&) = delete;

private:
    QPixmap m_bitmap;
};
