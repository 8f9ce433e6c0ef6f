// CPntCtrl: state, settings, tool switching, notifications, and undo and redo.
#include "iconeditor/paint/pntctrl.h"

#include "iconeditor/paint/pntcursors.h"
#include "iconeditor/paint/pnttextfmtbar.h"
#include "iconeditor/paint/pnttracker.h"

#include <QMainWindow>
#include <QScrollBar>
#include <QStatusBar>

namespace {

// One text a mode, for modes 1 to 16 (mode 3 is no tool's).
const char* const kStatusTexts[] = {
    "Adjusts the selection rectangle for the image.",
    "Drag and drop the selected area within the image.",
    "Increases or decreases the magnification of the image.",
    "Fills an area.",
    "Draws using a pen with the current width.",
    "Erases using an eraser with the current width.",
    "Select a colour from the image",
    "Draws a line using the current pen width and colour.",
    "Draws text using the current pen colour.",
    "Paints with the airbrush in the current colour.",
    "Draws a rectangle using the current pen width and colour.",
    "Draws a rounded rectangle using the current pen width and colour.",
    "Draws an ellipse using the current pen width and colour.",
    "Draws a filled rectangle using the current pen width and colour.",
    "Draws a filled rounded rectangle using the current pen width and colour.",
    "Draws a filled ellipse using the current pen width and colour.",
};

}  // namespace

CPntCtrl::CPntCtrl(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_cropPrompt(QStringLiteral("Clipboard image is larger than the\nSelection area. Crop to selection area?"))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse tracking lets moves arrive with no button held, so the focus and cursor follow the
    // mouse.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    m_airbrush.setInterval(kAirbrushInterval);
    connect(&m_airbrush, &QTimer::timeout, this, &CPntCtrl::OnAirbrushTick);
    // The "System" face makes FontFromLogFont use the system's general font.
    m_textFont.lfFaceName = QStringLiteral("System");
    m_textBar = new CPntTextFmtBar(this);
    m_cursors = LoadPntCursors();
    // The selection starts as the whole image's rectangle.
    SelectAll();
}

CPntCtrl::~CPntCtrl()
{
    // Any drag in progress ends before the text bar is deleted.
    m_track.reset();
    delete m_textBar;
    m_textBar = nullptr;
    // A surrounding main window's status bar is left showing "Ready".
    ShowIdleStatus();
}

void CPntCtrl::InitControl()
{
    // The cursors are loaded again after the hook, on every call.
    OnInitControl();
    m_cursors = LoadPntCursors();
}

QString CPntCtrl::GetModeStatusText(int mode) const
{
    // Modes outside 1..16 give an empty text; mode 9 reads entry 8, the text tool's.
    if (mode < 1 || mode > int(std::size(kStatusTexts)))
        return {};
    return QString::fromLatin1(kStatusTexts[mode - 1]);
}

void CPntCtrl::SetStatusText(const QString& text)
{
    // When the top-level window is not a QMainWindow, nothing is shown.
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
        frame->statusBar()->showMessage(text);
}

void CPntCtrl::ShowIdleStatus() { SetStatusText(QStringLiteral("Ready")); }

void CPntCtrl::OnImageChanged() { emit imageChanged(); }
void CPntCtrl::OnZoomChanged() { emit zoomChanged(); }
void CPntCtrl::OnColourSampled() { emit colourSampled(); }

// The image.

bool CPntCtrl::LoadImageFile(const QString& path)
{
    // The view is reset even when loading fails, so undo, selection and centring always match the
    // image that is now held.
    const bool ok = m_image.LoadFile(path);
    ResetView();
    return ok;
}

bool CPntCtrl::SaveImageFile(const QString& path)
{
    const bool ok = m_image.SaveFile(path);
    viewport()->update();
    return ok;
}

bool CPntCtrl::CreateImage(int width, int height, int planes, int bits, QByteArrayView data, const QList<QRgb>* palette)
{
    const bool ok = m_image.Create(width, height, planes, bits, data, palette);
    ResetView();
    return ok;
}

void CPntCtrl::ResetView()
{
    // Clearing the modified flag also clears the undo list. The selection, centring and scroll
    // ranges are then remade for the new image size before the repaint.
    SetModified(false);
    ClearUndo();
    SelectAll();
    ApplyCentring();
    UpdateScrollBars();
    viewport()->update();
}

// Settings.

void CPntCtrl::SetMode(int mode)
{
    // Any live item and its typed text are dropped before the mode changes.
    m_liveItem = false;
    m_text.clear();
    m_textBar->ClearTextBoxes();
    SelectAll();
    // Select and text modes force the selection visible. The visibility from before is saved on
    // entry and restored on leaving.
    if (m_mode == ModeSelect || m_mode == ModeText)
        m_selectionVisible = m_savedSelectionVisible;
    // The previous mode is recorded even when the same mode is set again.
    m_previousMode = m_mode;
    m_mode = mode;
    SetStatusText(GetModeStatusText(mode));
    if (mode == ModeSelect || mode == ModeText) {
        m_savedSelectionVisible = m_selectionVisible;
        m_selectionVisible = true;
    }
    viewport()->update();
    emit modeChanged();
    // Text mode shows the format bar and at once has a live item; every other mode hides the bar.
    if (mode == ModeText) {
        m_textBar->ShowBar(this);
        m_liveItem = true;
    } else {
        m_textBar->HideBar();
    }
}

void CPntCtrl::SetPenColour(COLORREF colour)
{
    m_penColour = colour;
    // Text being placed is drawn again in the new colour.
    if (m_mode == ModeText)
        RenderText(m_text);
}

void CPntCtrl::SetTransparentColour(COLORREF colour)
{
    m_transparentColour = colour;
    // The transparent colour only shows on screen while transparency display is on.
    if (m_transparencyDisplay)
        viewport()->update();
}

void CPntCtrl::SetTransparencyDisplay(bool on)
{
    m_transparencyDisplay = on;
    viewport()->update();
}

void CPntCtrl::SetGrid(bool on, int minimumZoomPercent)
{
    m_grid = on;
    m_gridMinimum = minimumZoomPercent;
    viewport()->update();
}

void CPntCtrl::SetZoomPercent(int percent)
{
    // The percent is stored as a factor: 150 becomes 1.5. GetZoomPercent truncates it back to
    // whole percent.
    m_zoom = percent * 0.01;
    // Centring and scroll ranges depend on the zoom, so they are recomputed before zoomChanged is
    // emitted.
    ApplyCentring();
    UpdateScrollBars();
    OnZoomChanged();
    viewport()->update();
}

void CPntCtrl::SetCentred(bool on)
{
    m_centred = on;
    ApplyCentring();
    viewport()->update();
}

void CPntCtrl::SetSelectionVisible(bool visible)
{
    m_selectionVisible = visible;
    viewport()->update();
}

void CPntCtrl::SelectAll() { m_selection = m_image.GetRect(); }

void CPntCtrl::SetSelectionRect(const QRect& rect, bool replaceLiveItem)
{
    m_selection = rect;
    // With replaceLiveItem, the live item also moves to the new rectangle.
    if (replaceLiveItem)
        MoveLiveItem(rect);
    viewport()->update();
}

void CPntCtrl::SetModified(bool modified)
{
    m_modified = modified;
    // Marking modified emits imageChanged; marking clean discards all undo history.
    if (modified)
        OnImageChanged();
    else
        ClearUndo();
}

// Undo and redo. The list holds at most five snapshots, oldest first; the first undo appends the
// current image, so that redo can come back to it.

bool CPntCtrl::SaveUndoState()
{
    // A new save first drops the redo tail. With snapshots A B C, one undo appends the current
    // image D and steps to C (m_redo 2). Saving then erases C and D and pushes the image, giving A
    // B C again.
    if (m_redo >= 0) {
        m_undo.erase(m_undo.begin() + m_redo, m_undo.end());
        m_redo = -1;
    }
    auto snapshot = std::make_unique<CDIBSection>();
    // When the copy fails, nothing is added and false is returned.
    if (!snapshot->CopyFrom(m_image))
        return false;
    // At kUndoDepth (5) snapshots the oldest is dropped, so a sixth save removes the first.
    if (m_undo.size() >= size_t(kUndoDepth))
        m_undo.erase(m_undo.begin());
    m_undo.push_back(std::move(snapshot));
    return true;
}

bool CPntCtrl::Undo()
{
    if (m_undo.empty())
        return false;
    // Unlike a tool's own undo, this one also clears the text boxes and, through UndoStep, selects
    // the whole image.
    m_liveItem = false;
    if (m_mode == ModeText)
        m_textBar->ClearTextBoxes();
    return UndoStep(false);
}

// The undo of the tools themselves, which take back their own last rendering: the text boxes
// keep what is being typed, and the selection may stay.
bool CPntCtrl::UndoStep(bool keepSelection)
{
    if (m_undo.empty())
        return false;
    m_liveItem = false;
    // The first undo appends the current image so that redo can return to it. With A B C this
    // gives A B C D and m_redo 3, then the step back shows C.
    if (m_redo < 0) {
        auto current = std::make_unique<CDIBSection>();
        if (!current->CopyFrom(m_image))
            return false;
        m_undo.push_back(std::move(current));
        m_redo = int(m_undo.size()) - 1;
    }
    // Index 0 is the oldest snapshot, and nothing lies before it.
    if (m_redo == 0)
        return false;
    --m_redo;
    m_image.CopyFrom(*m_undo[m_redo]);
    OnImageChanged();
    if (!keepSelection)
        SelectAll();
    viewport()->update();
    return true;
}

bool CPntCtrl::Redo()
{
    // Redo needs an earlier undo and a position below the newest entry.
    if (m_redo < 0 || m_undo.empty() || m_redo == int(m_undo.size()) - 1)
        return false;
    ++m_redo;
    m_image.CopyFrom(*m_undo[m_redo]);
    OnImageChanged();
    viewport()->update();
    return true;
}

bool CPntCtrl::CanUndo() const { return !m_undo.empty() && m_redo != 0; }

bool CPntCtrl::CanRedo() const { return m_redo >= 0 && !m_undo.empty() && m_redo != int(m_undo.size()) - 1; }

// Every snapshot and the redo position are dropped together.
void CPntCtrl::ClearUndo()
{
    m_undo.clear();
    m_redo = -1;
}
