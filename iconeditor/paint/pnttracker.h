#pragma once
// CPntTracker: the rectangle tracker of the paint control, which selects a part of the image
// (rubber band), resizes it (eight handles outside its frame) or moves it (inside), always on
// the image's pixel grid.
//
// A drag is driven by the control's mouse events: Begin at the press, MoveTo at each move, End
// at the release (accepted) or at Escape (not accepted). While the rectangle changes the tracker
// sets the control's selection to it, which re-places a live item.
#include <QPoint>
#include <QRect>

class CPntCtrl;
class QPainter;

class CPntTracker {
public:
    enum Hit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    // The control's selection is the tracker's rectangle; `client` (snapped to the pixel grid)
    // decides what a drag will do.
    CPntTracker(CPntCtrl& control, QPoint client);

    int HitCode() const { return m_hit; }
    QRect StartRect() const { return m_start; }
    // After End: the tracked rectangle in image pixels, the whole image when it came out empty
    // or the drag failed.
    QRect Rect() const { return m_rect; }

    void Begin(bool rubberBand);
    void MoveTo(QPoint client);
    // True on success: a rubber band must have spanned something.
    bool End(bool accepted);

    bool IsTracking() const { return m_tracking; }
    // The frame shown while dragging (client pixels, empty for none) and its thickness.
    QRect DragFrame() const;
    int DragFrameWidth() const;

    // A selection frame in client pixels: the blue dotted line one pixel outside the rectangle,
    // with the eight handles when asked.
    static void DrawFrame(QPainter& painter, const QRect& client, bool handles);
    static QRect HandleRect(const QRect& client, int handle);
    static int HitTest(const QRect& client, QPoint point);

private:
    QRect Tracked(QPoint client) const;

    CPntCtrl& m_control;
    int m_hit = hitNothing;
    QRect m_start;        // image pixels
    QRect m_imageBounds;  // 0, 0, width, height
    QRect m_rect;         // image pixels
    QRect m_last;         // the last tracked rectangle, image pixels
    QPoint m_down;        // client, snapped
    bool m_rubberBand = false;
    bool m_tracking = false;
    bool m_moved = false;
};
