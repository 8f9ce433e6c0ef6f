// CPntCtrl: mouse, keys, focus and cursors. What each tool does with them is in pnttools.cpp
// and pntselection.cpp.
#include "iconeditor/paint/pntctrl.h"

#include "iconeditor/paint/pntcursors.h"
#include "iconeditor/paint/pnttextfmtbar.h"

#include <QKeyEvent>
#include <QMouseEvent>

// Every mouse event records its client position in m_lastMouse. Buttons other than the left go to
// the base class.
void CPntCtrl::mousePressEvent(QMouseEvent* event)
{
    m_lastMouse = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // A left press clears any earlier cancel. It starts the tool only at a zoom above 0 and when
    // no tracker drag runs, so a press during a drag is ignored.
    m_cancel = false;
    if (GetZoomPercent() > 0 && !m_track)
        OnLeftDown(m_lastMouse, event->modifiers());
}

void CPntCtrl::mouseMoveEvent(QMouseEvent* event)
{
    m_lastMouse = event->position().toPoint();
    // The focus follows the mouse: to the text being typed in text mode, else to the control.
    if (m_mode == ModeText && m_textBar->IsBarShown())
        m_textBar->FocusTextBox();
    else if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    UpdateCursor(m_lastMouse);
    // Once m_cancel is set, moves no longer reach OnDrag until a release or new press clears it.
    if ((event->buttons() & Qt::LeftButton) && !m_cancel && GetZoomPercent() > 0)
        OnDrag(m_lastMouse);
}

void CPntCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_lastMouse = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_buttonDown = false;
    // A tracker drag ends as accepted; otherwise the tool gets its button-up. m_cancel is cleared
    // afterwards, ready for the next press.
    if (m_track)
        EndTrack(true);
    else
        OnLeftUp(m_lastMouse);
    m_cancel = false;
}

void CPntCtrl::contextMenuEvent(QContextMenuEvent* event) { OnContextMenuAt(event->pos().x(), event->pos().y()); }

bool CPntCtrl::viewportEvent(QEvent* event)
{
    // The cursor is refreshed when the mouse enters the viewport, before any move arrives.
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove)
        UpdateCursor(viewport()->mapFromGlobal(QCursor::pos()));
    return QAbstractScrollArea::viewportEvent(event);
}

// The control wants every key, Tab included.
bool CPntCtrl::event(QEvent* event)
{
    // Tab and Backtab are taken here, before the base class can use them to move the focus, and
    // reported handled.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CPntCtrl::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Outside text mode, Delete clears the selection with an undo step and then selects the whole
    // image. In text mode the key falls through to the text box.
    if (key == Qt::Key_Delete && m_mode != ModeText) {
        ClearSelection(nullptr, true);
        SelectAll();
        viewport()->update();
        return;
    }
    // Ctrl+Z and Ctrl+Y are ignored while m_buttonDown is set. In text mode the text boxes are
    // emptied after either.
    if ((event->modifiers() & Qt::ControlModifier) && !m_buttonDown && (key == Qt::Key_Z || key == Qt::Key_Y)) {
        if (key == Qt::Key_Z)
            Undo();
        else
            Redo();
        if (m_mode == ModeText)
            m_textBar->ClearTextBoxes();
        return;
    }
    if (key == Qt::Key_Escape) {
        OnEscape();
        return;
    }
    // Typing in text mode goes to the text.
    if (m_mode == ModeText && m_textBar->IsBarShown() && m_liveItem) {
        m_textBar->FocusTextBox();
        m_textBar->ForwardKey(*event);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CPntCtrl::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

// The colours of the system changed: the image's palette is made again from its colour table.
void CPntCtrl::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        m_image.SyncPalette();
        viewport()->update();
    }
}

QCursor CPntCtrl::CursorFor(int id) const
{
    const int index = PntCursorIndex(id);
    // An id outside the table, or a list shorter than the table, gives the arrow.
    return index >= 0 && index < m_cursors.size() ? m_cursors[index] : QCursor(Qt::ArrowCursor);
}

void CPntCtrl::UpdateCursor(QPoint client)
{
    // While cancelled, the cursor stays as it is.
    if (m_cancel)
        return;
    switch (m_mode) {
    case ModeFloodFill: viewport()->setCursor(CursorFor(kCursorFill)); return;
    case ModePen: viewport()->setCursor(CursorFor(kCursorPen)); return;
    case ModeEraser: viewport()->setCursor(CursorFor(kCursorEraser)); return;
    case ModeSampler: viewport()->setCursor(CursorFor(kCursorSampler)); return;
    case ModeAirbrush: viewport()->setCursor(CursorFor(kCursorAirbrush)); return;
    case ModeSelect:
    case ModeMove:
    case ModeText: break;
    default: viewport()->setCursor(CursorFor(kCursorShape)); return;
    }
    // Select, move and text modes show handle cursors only while the selection is visible and the
    // mouse is within the image plus a kMargin border; elsewhere they show the arrow.
    const QRect area = ImageToClient(m_image.GetRect()).adjusted(-kMargin, -kMargin, kMargin, kMargin);
    if (!m_selectionVisible || !area.contains(client)) {
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    // The handle under the mouse, hit-tested on the selection in client pixels, picks the matching
    // resize cursor. A point on no handle gets the shape cursor.
    switch (CPntTracker::HitTest(ImageToClient(m_selection), client)) {
    case CPntTracker::hitTopLeft:
    case CPntTracker::hitBottomRight: viewport()->setCursor(Qt::SizeFDiagCursor); break;
    case CPntTracker::hitTopRight:
    case CPntTracker::hitBottomLeft: viewport()->setCursor(Qt::SizeBDiagCursor); break;
    case CPntTracker::hitTop:
    case CPntTracker::hitBottom: viewport()->setCursor(Qt::SizeVerCursor); break;
    case CPntTracker::hitLeft:
    case CPntTracker::hitRight: viewport()->setCursor(Qt::SizeHorCursor); break;
    case CPntTracker::hitMiddle: viewport()->setCursor(Qt::SizeAllCursor); break;
    default: viewport()->setCursor(CursorFor(kCursorShape)); break;
    }
}
