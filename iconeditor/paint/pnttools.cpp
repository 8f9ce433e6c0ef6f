// CPntCtrl: the drawing tools. A press starts a stroke or a shape (with an undo snapshot), moves
// draw on (shapes are redrawn from the backup taken at the press, as a live preview), the release
// puts a shape down; Escape takes back what the drag did.
#include "iconeditor/paint/pntctrl.h"

#include <cmath>

bool CPntCtrl::DragMode() const
{
    // Relies on the enum order: every mode from ModeAirbrush to ModeFilledEllipse counts as
    // drawing while dragged.
    return m_mode == ModeMove || m_mode == ModePen || m_mode == ModeEraser || m_mode == ModeLine ||
           (m_mode >= ModeAirbrush && m_mode <= ModeFilledEllipse);
}

bool CPntCtrl::DrawTool(int x1, int y1, int x2, int y2)
{
    if (m_image.IsEmpty())
        return false;
    switch (m_mode) {
    // Flood fill uses only the first point.
    case ModeFloodFill: return m_image.FloodFill(x1, y1, m_fillColour);
    case ModePen:
    case ModeLine: return m_image.Line(x1, y1, x2, y2, m_penWidth, m_penColour);
    case ModeEraser:
        // The eraser paints with the transparent colour, or palette white when there is none, the
        // same background ClearSelection uses.
        return m_image.Line(x1, y1, x2, y2, m_eraserWidth,
                            m_transparentColour != kNoColour ? m_transparentColour : kPaletteWhite);
    // The last two flags follow the case names: the first is set for the filled modes, the second
    // for the rounded ones.
    case ModeRectangle: return m_image.RectangleShape(x1, y1, x2, y2, m_penWidth, m_penColour, false, false);
    case ModeRoundRect: return m_image.RectangleShape(x1, y1, x2, y2, m_penWidth, m_penColour, false, true);
    case ModeFilledRect: return m_image.RectangleShape(x1, y1, x2, y2, m_penWidth, m_penColour, true, false);
    case ModeFilledRoundRect: return m_image.RectangleShape(x1, y1, x2, y2, m_penWidth, m_penColour, true, true);
    case ModeEllipse: return m_image.EllipseShape(x1, y1, x2, y2, m_penWidth, m_penColour, false);
    case ModeFilledEllipse: return m_image.EllipseShape(x1, y1, x2, y2, m_penWidth, m_penColour, true);
    default: return false;
    }
}

// The C library's generator as the platform has it (never seeded, so it starts from 1).
int CPntCtrl::Random()
{
    // The unsigned state wraps around, and bits 16 to 30 give results from 0 to 32767.
    m_randomState = m_randomState * 214013u + 2531011u;
    return int(m_randomState >> 16 & 0x7FFF);
}

void CPntCtrl::Spray(QPoint point, int radius)
{
    // A radius below 1 would make Random() % radius divide by zero.
    if (radius < 1)
        return;
    for (int i = 0; i < kDotsPerTick; ++i) {
        // The angle is a whole degree from 0 to 359, turned into radians for cos and sin. The
        // distance runs from 0 to radius - 1, and trunc moves each offset toward the centre.
        // Example: 90 degrees at distance 4 gives the offset (0, 4).
        const double angle = (Random() % 360) * 0.017453292519494328;
        const int distance = Random() % radius;
        m_image.SetPixelAt(point.x() + int(std::trunc(std::cos(angle) * distance)),
                           point.y() + int(std::trunc(std::sin(angle) * distance)), 1, m_penColour);
    }
}

bool CPntCtrl::BeginShape()
{
    auto backup = std::make_unique<CDIBSection>();
    // A failed copy also drops any older backup, so a later RestoreShape cannot bring back a stale
    // image.
    if (!backup->CopyFrom(m_image)) {
        m_shapeBackup.reset();
        return false;
    }
    m_shapeBackup = std::move(backup);
    return true;
}

bool CPntCtrl::RestoreShape(bool drop)
{
    if (!m_shapeBackup)
        return false;
    m_image.CopyFrom(*m_shapeBackup);
    if (drop)
        m_shapeBackup.reset();
    viewport()->update();
    return true;
}

void CPntCtrl::OnLeftDown(QPoint client, Qt::KeyboardModifiers modifiers)
{
    if (m_mode == ModeNone || m_mode == ModeSampler || m_image.IsEmpty())
        return;
    const QPoint p = ClientToImage(client);
    m_start = m_last = p;
    switch (m_mode) {
    case ModeSelect:
    case ModeText:
    case ModeMove:
        // The tracker starts only while the selection is shown and the press lies within kMargin
        // of the image, so handles just outside its edge can still be grabbed.
        if (m_selectionVisible && m_image.GetRect().adjusted(-kMargin, -kMargin, kMargin, kMargin).contains(p))
            StartTrack(client, modifiers);
        break;
    case ModeFloodFill:
    case ModePen:
    case ModeEraser:
        m_buttonDown = true;
        // The snapshot comes before the first dot, so one undo takes back the whole stroke.
        SaveUndoState();
        DrawTool(p.x(), p.y(), p.x(), p.y());
        SetModified(true);
        break;
    case ModeAirbrush:
        m_buttonDown = true;
        SaveUndoState();
        // The press itself sprays nothing; spraying starts at the first tick or move.
        m_airbrush.start();
        break;
    default:  // the line and the shapes
        m_buttonDown = true;
        // Shapes take no undo snapshot here. The backup lets each move redraw the preview, and
        // lets Escape drop it.
        if (!BeginShape())
            return;
        DrawTool(p.x(), p.y(), p.x(), p.y());
        break;
    }
    viewport()->update();
}

void CPntCtrl::OnDrag(QPoint client)
{
    if (m_track) {
        m_track->tracker.MoveTo(client);
        return;
    }
    if (!DragMode() || !m_buttonDown)
        return;
    const QPoint p = ClientToImage(client);
    switch (m_mode) {
    case ModePen:
    case ModeEraser:
        DrawTool(m_last.x(), m_last.y(), p.x(), p.y());
        SetModified(true);
        break;
    case ModeAirbrush:
        Spray(p, kSpreadFactor * m_penWidth);
        SetModified(true);
        break;
    default:
        // The backup is kept for the next move, and the shape is drawn from the press point each
        // time.
        if (!RestoreShape(false))
            return;
        DrawTool(m_start.x(), m_start.y(), p.x(), p.y());
        break;
    }
    m_last = p;
    viewport()->update();
}

void CPntCtrl::OnLeftUp(QPoint client)
{
    if (m_mode == ModeAirbrush)
        m_airbrush.stop();
    // After Escape, the release draws nothing. The airbrush timer has already been stopped, so it
    // never keeps running.
    if (m_cancel || GetZoomPercent() <= 0)
        return;
    const QPoint p = ClientToImage(client);
    if (m_mode == ModeSampler) {
        // A click beside the image samples nothing, but still ends the sampling.
        const COLORREF colour = m_image.GetPixelAt(p.x(), p.y());
        if (colour != kNoColour) {
            m_penColour = colour;
            m_fillColour = colour;
            OnColourSampled();
        }
        SetMode(m_previousMode);
        return;
    }
    if (m_mode == ModeLine || (m_mode >= ModeRectangle && m_mode <= ModeFilledEllipse)) {
        // Restoring drops the preview, and the snapshot is then taken of the image without it, so
        // one undo removes the shape. With no backup, after Escape or a failed BeginShape, nothing
        // is drawn.
        if (!RestoreShape(true))
            return;
        SaveUndoState();
        DrawTool(m_start.x(), m_start.y(), p.x(), p.y());
        SetModified(true);
        viewport()->update();
    }
}

void CPntCtrl::OnAirbrushTick()
{
    // Sprays at the last mouse position, so holding the mouse still keeps spraying.
    Spray(ClientToImage(m_lastMouse), kSpreadFactor * m_penWidth);
    viewport()->update();
    SetModified(true);
}

// Escape, once per drag: a tracker drag fails; a shape goes back to its backup; the airbrush
// stops (and takes back its spray); anything else undoes the last step.
void CPntCtrl::OnEscape()
{
    if (m_cancel)
        return;
    if (m_track) {
        // The track ends as not accepted, which puts a live item back where it was.
        m_cancel = true;
        EndTrack(false);
        return;
    }
    const bool dragging = m_buttonDown;
    if (dragging)
        m_cancel = true;
    switch (m_mode) {
    case ModeSampler:
    case ModeLine:
    case ModeRectangle:
    case ModeRoundRect:
    case ModeEllipse:
    case ModeFilledRect:
    case ModeFilledRoundRect:
    case ModeFilledEllipse:
        RestoreShape(true);
        viewport()->update();
        break;
    case ModeAirbrush:
        m_airbrush.stop();
        // The airbrush is undone only during a drag, back to the snapshot its press took;
        // otherwise Escape does nothing for it.
        if (dragging)
            Undo();
        break;
    // For the pen and eraser during a drag, this takes back the stroke since the press.
    default: Undo(); break;
    }
}
