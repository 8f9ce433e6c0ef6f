#pragma once
// Colours as the editor passes them around: 0x00BBGGRR, with the window system's two tagged forms
// (an index into the image's colour table, and a colour to be matched in that table) and the
// editor's "no colour".
#include <QColor>

#include <cstdint>

using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | COLORREF(g & 0xFF) << 8 | COLORREF(b & 0xFF) << 16;
}
// A colour to be matched to the nearest entry of the image's colour table.
constexpr COLORREF PALETTERGB(int r, int g, int b) { return 0x02000000 | RGB(r, g, b); }
// The entry of the image's colour table with this index.
constexpr COLORREF PALETTEINDEX(int i) { return 0x01000000 | COLORREF(i & 0xFFFF); }

constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int(c >> 8 & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int(c >> 16 & 0xFF); }

// No colour: no transparency colour set, a pixel outside the image.
inline constexpr COLORREF kNoColour = 0xFFFFFFFF;
// For text: the window-text system colour.
inline constexpr COLORREF kWindowTextColour = 0xFF000000;
// White as the erasers and the clear use it: the table entry nearest to white.
inline constexpr COLORREF kPaletteWhite = PALETTERGB(255, 255, 255);

// The red, green and blue of a colour (its tag ignored) for Qt, and a Qt colour as a plain one.
inline QColor ColourOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ColourRefOf(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
