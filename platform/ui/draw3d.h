#pragma once
// Edges, scroll-bar buttons and embossed (disabled) pictures, drawn as the window system draws
// them, for the owner-drawn controls of the deliverables. Colours come from ui::GetSysColor.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>

class QPainter;

namespace ui {

// A frame one pixel wide: top and left in one colour, bottom and right in the other.
void Draw3dRect(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight);

// DrawEdge on all four sides: an outer and an inner one-pixel ring, each raised or sunken.
inline constexpr unsigned BDR_RAISEDOUTER = 0x1;
inline constexpr unsigned BDR_SUNKENOUTER = 0x2;
inline constexpr unsigned BDR_RAISEDINNER = 0x4;
inline constexpr unsigned BDR_SUNKENINNER = 0x8;
inline constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
void DrawEdge(QPainter& p, const QRect& r, unsigned edge);

// DrawFrameControl's scroll-bar button (DFC_SCROLL) with its arrow.
inline constexpr unsigned DFCS_SCROLLUP = 0x0000;
inline constexpr unsigned DFCS_SCROLLDOWN = 0x0001;
inline constexpr unsigned DFCS_INACTIVE = 0x0100;
inline constexpr unsigned DFCS_PUSHED = 0x0200;
inline constexpr unsigned DFCS_FLAT = 0x4000;
void DrawScrollButton(QPainter& p, const QRect& r, unsigned state);

// Draws something embossed, as disabled pictures and texts are drawn: `draw` is called twice,
// first to paint in the highlight colour one pixel right and down, then in the shadow colour in
// place.
void DrawEmbossed(const std::function<void(QPoint offset, const QColor& colour)>& draw);
// A picture embossed at `at`: its pixels that are neither white nor transparent make the shape
// (as the picture drawn into a white monochrome mask).
void DrawEmbossed(QPainter& p, QPoint at, const QImage& picture);

}  // namespace ui
