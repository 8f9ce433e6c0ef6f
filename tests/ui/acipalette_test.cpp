/*
 * Checks that ui::aciColor gives fixed RGB values for chosen colour numbers, and black for the
 * numbers 0, 256 and -1.
 */
#include "ui/acipalette.h"

#include <gtest/gtest.h>

TEST(AciPalette, KnownColoursOfTheIndex)
{
    // Index 10 gives the same red as index 1, and 11 a paler red, so both must be checked.
    const struct { int number; QRgb rgb; } cases[] = {
        {1, qRgb(255, 0, 0)},     {7, qRgb(255, 255, 255)}, {8, qRgb(128, 128, 128)},
        {9, qRgb(192, 192, 192)}, {10, qRgb(255, 0, 0)},    {11, qRgb(255, 127, 127)},
        {20, qRgb(255, 63, 0)},   {21, qRgb(255, 159, 127)}, {29, qRgb(76, 47, 38)},
        {16, qRgb(127, 0, 0)},    {19, qRgb(76, 38, 38)},   // darker shades of hue 0
        {90, qRgb(0, 255, 0)},    {130, qRgb(0, 255, 255)}, {170, qRgb(0, 0, 255)},
        {210, qRgb(255, 0, 255)}, {249, qRgb(76, 38, 47)},  // last hue, darkest pale shade
        {250, qRgb(51, 51, 51)},  {255, qRgb(255, 255, 255)},
        {0, qRgb(0, 0, 0)},       {256, qRgb(0, 0, 0)},     {-1, qRgb(0, 0, 0)},
    };
    // Each failure names the number of its row.
    for (const auto& c : cases)
        EXPECT_EQ(ui::aciColor(c.number), c.rgb) << c.number;
}
