#pragma once
// Dialog templates are laid out in dialog units of the dialog's font: 4 units across are the
// font's average character width and 8 units down its height. One place turns them into pixels
// for every dialog of the system, and scales the pixel widths given for the platform's font.
#include <QFont>
#include <QRect>
#include <QSize>

class QHeaderView;

namespace ui {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    // The font's average character width (over the Latin letters, rounded) and height in pixels.
    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

    // Units to pixels, rounded as the window system rounds them.
    int X(int units) const;
    int Y(int units) const;
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }
    // A template rectangle: both corners mapped, so that neighbours meet without gaps.
    QRect Rect(int x, int y, int width, int height) const;

    // A width given in pixels for the system's dialog font (base units 6 across,
    // 13 down) in this font: scaled as dialog units scale, so that what it was sized for fits.
    int ScaledX(int pixels) const;
    // A list column's width given so, and never narrower than the column's caption in the
    // header's font (another font or language makes captions wider).
    int ColumnWidth(QHeaderView& header, int column, int pixels) const;

private:
    int m_baseX;
    int m_baseY;
};

}  // namespace ui
