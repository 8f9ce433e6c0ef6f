/*
 * Binds the painter to its own filled pixmap when it is constructed. Painting ends on detach or on
 * destruction, whichever comes first.
 */
#include "bar/controls/membitmapdc.h"

#include <utility>

CMemBitmapDC::CMemBitmapDC(int width, int height, const QPaintDevice*, const QColor& fill)
    : m_bitmap(width, height)
{
    m_bitmap.fill(fill);
    begin(&m_bitmap);
}

CMemBitmapDC::~CMemBitmapDC()
{
    if (isActive())
        end();
}

QPixmap CMemBitmapDC::DetachBitmap()
{
    if (isActive())
        end();
    return std::exchange(m_bitmap, QPixmap());
}
