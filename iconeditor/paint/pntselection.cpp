// CPntCtrl: the selection and the clipboard. A rubber band or a handle drag selects a part and
// lifts its pixels into the floating image; a drag inside moves them (or, with Ctrl, a copy),
// and repeated moves of one lifted or pasted item stay one undo step, since each move first
// takes back the item's last placement.
#include "iconeditor/paint/pntctrl.h"

#include "iconeditor/paint/pnttextfmtbar.h"
#include "ui/messagebox.h"

// Creates the track from the press point. In text mode the track is marked as text, so EndTrack
// hands it to FinishTrackText; otherwise the selection path decides between a move and a new
// rubber band.
void CPntCtrl::StartTrack(QPoint client, Qt::KeyboardModifiers modifiers)
{
    m_track = std::make_unique<Track>(*this, client);
    if (m_mode == ModeText) {
        m_track->text = true;
        BeginTrackText(*m_track);
    } else {
        BeginTrackSelection(*m_track, modifiers);
    }
    viewport()->update();
}

void CPntCtrl::EndTrack(bool accepted)
{
    // Taking the track out of m_track first means OnDrag stops feeding it while it finishes, and a
    // second EndTrack returns at once.
    std::unique_ptr<Track> track = std::move(m_track);
    if (!track)
        return;
    const std::optional<QRect> rect =
        track->text ? FinishTrackText(*track, accepted) : FinishTrackSelection(*track, accepted);
    // A cancelled or failed track selects the whole image.
    SetSelectionRect(rect.value_or(m_image.GetRect()), false);
}

void CPntCtrl::BeginTrackSelection(Track& track, Qt::KeyboardModifiers modifiers)
{
    const int hit = track.tracker.HitCode();
    // Any press off the selection's middle commits the live item: it stays in the image and is no
    // longer taken back at the next move.
    if (hit != CPntTracker::hitMiddle) {
        m_liveItem = false;
        SetSelectionVisible(false);
    }
    if (hit == CPntTracker::hitMiddle) {
        // Taking back the last placement returns the image to how it was before the item was put
        // down. m_cutMove keeps the value it had when the item was lifted, so a pasted item, with
        // false, leaves no hole.
        if (m_liveItem)
            track.undidLiveItem = UndoStep(true);
        else
            m_cutMove = !(modifiers & Qt::ControlModifier);
        track.savedMode = m_mode;
        m_mode = ModeMove;
        // The backup is taken before the hole is cleared and the item drawn, so each move can
        // restore it, then clear and draw again at the new place.
        BeginShape();
        if (m_cutMove)
            ClearSelection(&m_floatingRect, false);
        DrawFloating(m_selection);
    }
    OnBeginTrack();
    track.tracker.Begin(hit == CPntTracker::hitNothing);
}

std::optional<QRect> CPntCtrl::FinishTrackSelection(Track& track, bool accepted)
{
    const int hit = track.tracker.HitCode();
    bool ok = track.tracker.End(accepted);
    QRect rect = track.tracker.Rect();
    OnEndTrack();
    if (hit == CPntTracker::hitMiddle) {
        // Escape puts an item that was placed before back where it was, instead of leaving it
        // taken back (and lost at the next step).
        if (!accepted && track.undidLiveItem) {
            ok = true;
            rect = track.tracker.StartRect();
        }
        // Restoring drops the backup and returns the image to its state before the drag. The undo
        // snapshot is then taken of that state, so one undo step removes exactly this placement,
        // which is what the next move's UndoStep relies on.
        const bool restored = RestoreShape(true);
        if (restored && ok && m_mode == ModeMove) {
            SaveUndoState();
            if (m_cutMove)
                ClearSelection(&m_floatingRect, false);
            DrawFloating(rect);
            SetModified(true);
        }
        m_mode = track.savedMode;
        m_liveItem = true;
        SetSelectionVisible(true);
        return ok ? std::optional(rect) : std::nullopt;
    }
    // A new rubber band only copies its pixels into the floating image; the image itself is not
    // changed.
    if (ok)
        LiftSelection(rect);
    SetSelectionVisible(true);
    return ok ? std::optional(rect) : std::nullopt;
}

bool CPntCtrl::LiftSelection(const QRect& rect)
{
    // m_floatingRect is set even when lifting fails, so it always names the last selected
    // rectangle.
    m_floatingRect = rect;
    if (rect.isEmpty() || m_image.IsEmpty())
        return false;
    // The floating image takes the image's planes, bit count and palette, so CopyRect moves pixels
    // of the same format.
    if (!m_floating.Create(rect.width(), rect.height(), m_image.GetPlanes(), m_image.GetBitCount(), {},
                           &m_image.GetPalette()))
        return false;
    return m_floating.CopyRect(m_image, rect, QPoint(0, 0));
}

// At the rectangle's top-left corner; a rectangle reaching past the left or top edge places the
// floating image by its right or bottom side instead.
void CPntCtrl::DrawFloating(const QRect& rect)
{
    if (m_floating.IsEmpty())
        return;
    // Example: a 5-wide rectangle at x 0 with an 8-wide floating image gives x = 0 + 5 - 8 = -3,
    // so the image's right side meets the rectangle's. A rectangle starting at exactly 0 counts as
    // reaching past the edge too.
    const int x = rect.left() <= 0 ? rect.x() + rect.width() - m_floating.GetWidth() : rect.left();
    const int y = rect.top() <= 0 ? rect.y() + rect.height() - m_floating.GetHeight() : rect.top();
    // With transparency display on, the transparent colour is passed as the key; otherwise
    // kNoColour is passed.
    const COLORREF key = m_transparencyDisplay ? m_transparentColour : kNoColour;
    m_image.CopyRect(m_floating, m_floating.GetRect(), QPoint(x, y), key);
    viewport()->update();
}

void CPntCtrl::MoveLiveItem(const QRect& rect)
{
    if (m_mode == ModeMove) {
        // Restoring without dropping keeps the backup for the next move. Text is redrawn only when
        // there is some.
        RestoreShape(false);
        if (m_cutMove)
            ClearSelection(&m_floatingRect, false);
        DrawFloating(rect);
    } else if (m_mode == ModeText && !m_text.isEmpty()) {
        RestoreShape(false);
        DrawTextAt(rect);
    }
    OnTrackMoved();
}

bool CPntCtrl::ClearSelection(const QRect* rect, bool withUndo)
{
    // The snapshot is popped again when the fill fails, so a failed clear leaves no empty undo
    // step. The move paths pass false because their own backup and snapshot cover the change.
    const bool pushed = withUndo && SaveUndoState();
    const COLORREF background = m_transparentColour != kNoColour ? m_transparentColour : kPaletteWhite;
    if (!m_image.FillRectangle(rect ? *rect : m_selection, background)) {
        if (pushed)
            m_undo.pop_back();
        return false;
    }
    if (withUndo)
        SetModified(true);
    viewport()->update();
    return true;
}

bool CPntCtrl::Copy()
{
    if (m_mode == ModeText) {
        m_textBar->CopyText();
        return true;
    }
    return m_image.CopyToClipboard(&m_selection);
}

bool CPntCtrl::Cut()
{
    if (m_mode == ModeText) {
        m_textBar->CutText();
        return true;
    }
    // Clearing happens only after a successful copy, and as its own undo step.
    return Copy() && ClearSelection(nullptr, true);
}

bool CPntCtrl::CanPaste() const
{
    return m_mode == ModeText ? m_textBar->CanPasteText() : CDIBSection::IsPasteAvailable();
}

bool CPntCtrl::Paste()
{
    if (m_mode == ModeText) {
        m_textBar->PasteText();
        return true;
    }
    const QRect selection = m_selection;
    if (selection.isEmpty())
        return false;
    const QSize picture = CDIBSection::GetClipboardSize();
    if (picture.isEmpty() || m_image.IsEmpty())
        return false;

    // Example: take a 16 by 16 selection at (4, 4) in a 32 by 32 image, with a 32 by 32 picture.
    // No keeps the picture but stops it at the image's edge, giving 28 by 28. Yes, or any answer
    // other than No or Cancel, crops it to the selection, giving 16 by 16. A hidden selection, or
    // one covering the whole image, takes the picture at full size with no question.
    const bool larger = picture.width() > selection.width() || picture.height() > selection.height();
    const bool whole = !m_selectionVisible || selection == m_image.GetRect();
    QRect rect(selection.topLeft(), picture);
    if (larger && !whole) {
        switch (ui::MessageBox(this, m_cropPrompt, {}, ui::MB_ICONQUESTION | ui::MB_YESNOCANCEL)) {
        case ui::IDCANCEL: return false;
        case ui::IDNO:
            rect.setRight(std::min(rect.right(), m_image.GetWidth() - 1));
            rect.setBottom(std::min(rect.bottom(), m_image.GetHeight() - 1));
            break;
        default:
            rect.setSize(
                QSize(std::min(selection.width(), picture.width()), std::min(selection.height(), picture.height())));
            break;
        }
    }

    SetSelectionRect(rect, false);
    if (!m_floating.Create(rect.width(), rect.height(), m_image.GetPlanes(), m_image.GetBitCount(), {},
                           &m_image.GetPalette()))
        return false;
    m_floatingRect = rect;
    const QRect all = m_floating.GetRect();
    // The transparent paste is used only when transparency is shown and a transparent colour is
    // set.
    const bool ok = m_transparencyDisplay && m_transparentColour != kNoColour
                        ? m_floating.PasteTransparent(&all, m_transparentColour, m_pasteAdoptsPalette)
                        : m_floating.PasteBitmap(&all, m_pasteAdoptsPalette);
    SaveUndoState();
    DrawFloating(rect);
    SetModified(true);
    // A pasted item has no hole to leave behind, so its moves never clear under it. Being live,
    // its next drag takes back this placement first.
    m_cutMove = false;
    m_liveItem = true;
    return ok;
}
