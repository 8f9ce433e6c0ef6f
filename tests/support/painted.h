#pragma once
// Colours as they land in a 32-bit picture, to compare with its pixels: the palette's colours are
// kept with 16 bits a channel, and painting rounds them.
#include <QColor>
#include <QImage>

namespace painted {

inline QRgb Painted(const QColor& colour)
{
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(colour);
    return one.pixel(0, 0);
}

}  // namespace painted
