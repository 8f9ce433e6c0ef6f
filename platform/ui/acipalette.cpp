#include "acipalette.h"

#include <array>

namespace ui {
namespace {

// Numbers 10 to 249 run through 24 hues 15 degrees apart; within a hue, five values in pairs of
// full and half saturation. Channels are cut, not rounded (the halves and quarters are exact).
QRgb hueShade(int number)
{
    const int h = (number - 10) / 10;
    const int k = (number - 10) % 10;
    static constexpr double values[] = {255, 204, 153, 127, 76};
    const double v = values[k / 2];
    const double s = k % 2 ? 0.5 : 1.0;
    const double hue = 15.0 * h / 60.0;  // sextant and fraction
    const int sextant = int(hue);
    const double f = hue - sextant;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (sextant) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    return qRgb(int(r), int(g), int(b));
}

std::array<QRgb, 256> makeTable()
{
    std::array<QRgb, 256> t{};
    const QRgb first[] = {qRgb(255, 0, 0),   qRgb(255, 255, 0), qRgb(0, 255, 0),
                          qRgb(0, 255, 255), qRgb(0, 0, 255),   qRgb(255, 0, 255),
                          qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(192, 192, 192)};
    for (int n = 1; n <= 9; ++n)
        t[n] = first[n - 1];
    for (int n = 10; n <= 249; ++n)
        t[n] = hueShade(n);
    const int greys[] = {51, 91, 132, 173, 214, 255};
    for (int n = 250; n <= 255; ++n)
        t[n] = qRgb(greys[n - 250], greys[n - 250], greys[n - 250]);
    return t;
}

}  // namespace

QRgb aciColor(int number)
{
    static const std::array<QRgb, 256> table = makeTable();
    return number >= 1 && number <= 255 ? table[number] : qRgb(0, 0, 0);
}

}  // namespace ui
