// CPntCtrl: the text tool. The live text is drawn into its rectangle (the selection) again at
// every change of the text, font, alignment or colour: the last rendering is taken back first,
// so the image holds one rendering and one undo step removes it. A click outside the rectangle
// commits the text; the tracker moves and sizes the rectangle with the text in it.
#include "iconeditor/paint/pntctrl.h"

#include "iconeditor/paint/pnttextfmtbar.h"

void CPntCtrl::SetTextFont(const LOGFONT& font)
{
    m_textFont = font;
    if (m_mode == ModeText)
        RenderText(m_text);
}

void CPntCtrl::SetTextFormat(unsigned flags)
{
    m_textFormat = flags;
    if (m_mode == ModeText)
        RenderText(m_text);
}

void CPntCtrl::OnTextChanged(const QString& text) { RenderText(text); }

void CPntCtrl::DrawTextAt(const QRect& rect)
{
    const QFont font = FontFromLogFont(m_textFont);
    m_image.DrawTextIn(m_text, rect, m_textFormat, m_penColour, &font);
    viewport()->update();
}

void CPntCtrl::RenderText(const QString& text)
{
    if (m_mode != ModeText || !m_liveItem)
        return;
    if (!m_text.isEmpty()) {
        UndoStep(true);
        m_liveItem = true;
    }
    m_text = text;
    if (m_text.isEmpty())
        return;
    SaveUndoState();
    DrawTextAt(m_selection);
    SetModified(true);
}

void CPntCtrl::BeginTrackText(Track& track)
{
    const int hit = track.tracker.HitCode();
    if (hit == CPntTracker::hitNothing)
        m_liveItem = false;  // the text stays where it is
    if (m_liveItem && !m_text.isEmpty()) {
        track.undidLiveItem = UndoStep(true);
        m_liveItem = true;
    } else {
        m_text.clear();
        m_textBar->ClearTextBoxes();
        m_textBar->ShowBar(this);
    }
    if (!m_text.isEmpty()) {
        BeginShape();
        DrawTextAt(m_selection);
        track.withText = true;
    }
    SetSelectionVisible(false);
    OnBeginTrack();
    track.tracker.Begin(hit == CPntTracker::hitNothing);
}

std::optional<QRect> CPntCtrl::FinishTrackText(Track& track, bool accepted)
{
    bool ok = track.tracker.End(accepted);
    QRect rect = track.tracker.Rect();
    OnEndTrack();
    if (track.withText) {
        // Escape leaves the live text where it was, instead of taken back (and lost at the next
        // step).
        if (!accepted) {
            ok = true;
            rect = track.tracker.StartRect();
        }
        ok = RestoreShape(true) && ok;
        if (ok) {
            SaveUndoState();
            DrawTextAt(rect);
            SetModified(true);
        }
    }
    SetSelectionVisible(true);
    m_liveItem = true;
    return ok ? std::optional(rect) : std::nullopt;
}
