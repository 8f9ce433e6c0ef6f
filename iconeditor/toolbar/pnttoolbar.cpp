/*
 * Builds and runs the paint control's tool palette. The static tables map the width drop-downs'
 * item indexes to widths and give the pickers their colours. Create lays out one button per
 * record, widens four separators to carry the drop-downs and pickers, and may delete the three
 * view buttons. Clicks and combo choices call the paint control at once, and OnUpdateCmdUI reads
 * its state back. The command paths act only with a control set and an id between kFirstId and
 * kLastId.
 */
#include "iconeditor/toolbar/pnttoolbar.h"

#include "iconeditor/paint/pntctrl.h"

#include <QCursor>

// Item i of a width drop-down stands for entry i here; PlaceOf maps back.
const int CPntToolBar::kPenWidths[5] = {1, 2, 3, 4, 5};
const int CPntToolBar::kEraserWidths[4] = {4, 6, 8, 10};

// OnUpdateCmdUI offers the first n of these to an image of n colours, for n from 1 to 16.
const CColourPicker::ColourRecord CPntToolBar::kStandardColours[16] = {
    {RGB(0, 0, 0), QStringLiteral("Black")},
    {RGB(255, 255, 255), QStringLiteral("White")},
    {RGB(0, 0, 255), QStringLiteral("Blue")},
    {RGB(0, 255, 0), QStringLiteral("Bright green")},
    {RGB(0, 255, 255), QStringLiteral("Cyan")},
    {RGB(255, 0, 0), QStringLiteral("Red")},
    {RGB(255, 0, 255), QStringLiteral("Magenta")},
    {RGB(255, 255, 0), QStringLiteral("Yellow")},
    {RGB(0, 0, 128), QStringLiteral("Dark Blue")},
    {RGB(0, 128, 0), QStringLiteral("Dark Green")},
    {RGB(0, 128, 128), QStringLiteral("Dark Cyan")},
    {RGB(128, 0, 0), QStringLiteral("Dark red")},
    {RGB(128, 0, 128), QStringLiteral("Dark Magenta")},
    {RGB(128, 128, 0), QStringLiteral("Dark yellow")},
    {RGB(128, 128, 128), QStringLiteral("Grey - 50%")},
    {RGB(192, 192, 192), QStringLiteral("Light grey")},
};

namespace {

// The tool mode each tool button sets.
int ModeOf(unsigned id)
{
    // Only the drawing-tool buttons have a mode; editing, view and control ids give ModeNone.
    switch (id) {
    case CPntToolBar::ID_SELECT: return CPntCtrl::ModeSelect;
    case CPntToolBar::ID_SAMPLER: return CPntCtrl::ModeSampler;
    case CPntToolBar::ID_FILL: return CPntCtrl::ModeFloodFill;
    case CPntToolBar::ID_TEXT: return CPntCtrl::ModeText;
    case CPntToolBar::ID_AIRBRUSH: return CPntCtrl::ModeAirbrush;
    case CPntToolBar::ID_ERASER: return CPntCtrl::ModeEraser;
    case CPntToolBar::ID_PEN: return CPntCtrl::ModePen;
    case CPntToolBar::ID_LINE: return CPntCtrl::ModeLine;
    case CPntToolBar::ID_RECTANGLE: return CPntCtrl::ModeRectangle;
    case CPntToolBar::ID_ROUNDRECT: return CPntCtrl::ModeRoundRect;
    case CPntToolBar::ID_ELLIPSE: return CPntCtrl::ModeEllipse;
    case CPntToolBar::ID_FILLEDRECT: return CPntCtrl::ModeFilledRect;
    case CPntToolBar::ID_FILLEDROUNDRECT: return CPntCtrl::ModeFilledRoundRect;
    case CPntToolBar::ID_FILLEDELLIPSE: return CPntCtrl::ModeFilledEllipse;
    default: return CPntCtrl::ModeNone;
    }
}

// The place of a width in its table; -1 when it is not there.
template <size_t N>
int PlaceOf(const int (&table)[N], int width)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i] == width)
            return int(i);
    return -1;
}

}  // namespace

CPntToolBar::CPntToolBar(QWidget* parent) : CToolBarEx(parent)
{
    m_records = ButtonRecords();
    // This order sets the widths in CreateControls and the order of placing and of the tool tip
    // lookup.
    m_controlIds = {ID_ERASERWIDTH, ID_PENWIDTH, ID_FOREGROUND, ID_TRANSPARENCY};
}

QList<ToolButtonRecord> CPntToolBar::ButtonRecords()
{
    // The separator stands where 52788 would be, so each id still equals kFirstId plus its index:
    // ID_RECTANGLE (52789) is record 21 and ID_TRANSPARENCY (52796) is record 28, 29 records in
    // all.
    return {
        {ID_CUT, tr("Cut")},
        {ID_COPY, tr("Copy")},
        {ID_PASTE, tr("Paste")},
        {ID_CLEAR, tr("Clear")},
        {ID_UNDO, tr("Undo")},
        {ID_REDO, tr("Redo")},
        {ID_MAGNIFY, tr("Magnify")},
        {ID_SIZETOFIT, tr("Size to fit window")},
        {ID_RESIZE, tr("Resize")},
        {ID_SELECT, tr("Select Area")},
        {ID_SAMPLER, tr("Select Color")},
        {ID_FILL, tr("Flood Fill")},
        {ID_TEXT, tr("Add Text")},
        {ID_AIRBRUSH, tr("Air brush")},
        {ID_BLANK, QString()},
        {ID_ERASER, tr("Freehand Erase")},
        {ID_PEN, tr("Freehand Draw")},
        {ID_LINE, tr("Line")},
        {ID_ERASERWIDTH, tr("Eraser width")},
        {ID_PENWIDTH, tr("Pen Width")},
        {0, QStringLiteral("Separator1")},
        {ID_RECTANGLE, tr("Rectangle")},
        {ID_ROUNDRECT, tr("Rounded Rectangle")},
        {ID_ELLIPSE, tr("Ellipse")},
        {ID_FILLEDRECT, tr("Filled Rectangle")},
        {ID_FILLEDROUNDRECT, tr("Filled Rounded Rectangle")},
        {ID_FILLEDELLIPSE, tr("Filled Ellipse")},
        {ID_FOREGROUND, tr("Foreground Color")},
        {ID_TRANSPARENCY, tr("Transparency Color")},
    };
}

bool CPntToolBar::LoadButtonRecords()
{
    m_records = ButtonRecords();
    return m_records.size() == kRecordCount;
}

bool CPntToolBar::Create(QWidget* parent, CPntCtrl* control, int bitmapId)
{
    if (!CToolBarEx::Create(parent, 0))
        return false;
    setWindowTitle(QStringLiteral("Tools"));
    m_control = control;
    LoadButtonRecords();
    SetButtons(int(m_records.size()));
    LoadBitmap(bitmapId);
    // Each button gets image i; each separator (id 0) gets kSeparatorWidth as its width.
    for (int i = 0; i < m_records.size(); ++i) {
        if (m_records[i].id)
            SetButtonInfo(i, m_records[i].id, TBSTYLE_BUTTON, i);
        else
            SetButtonInfo(i, 0, TBSTYLE_SEP, kSeparatorWidth);
    }
    CreateControls(bitmapId);
    SetRows(11);
    if (m_hideViewButtons) {
        // The index is looked up anew for each id, because deleting a button shifts those after
        // it.
        for (unsigned id : {ID_MAGNIFY, ID_SIZETOFIT, ID_RESIZE})
            DeleteButton(CommandToIndex(id));
        SetRows(10);
    }
    // Passes the bar's current flat setting on to the four controls through the override.
    SetFlat(IsFlat());
    return true;
}

CCoolCombo* CPntToolBar::ControlOf(unsigned id)
{
    // Any other id gives nullptr; callers here pass only ids from m_controlIds.
    switch (id) {
    case ID_ERASERWIDTH: return &m_eraserWidth;
    case ID_PENWIDTH: return &m_penWidth;
    case ID_FOREGROUND: return &m_foreground;
    case ID_TRANSPARENCY: return &m_transparency;
    default: return nullptr;
    }
}

const CCoolCombo* CPntToolBar::ControlOf(unsigned id) const
{
    return const_cast<CPntToolBar*>(this)->ControlOf(id);
}

bool CPntToolBar::CreateControls(int bitmapId)
{
    const int w = GetButtonSize().width();
    // a + b is exactly three button widths despite rounding: w = 23 gives a = 34 and b = 35. In
    // m_controlIds order, eraser and foreground get a, and pen and transparency get b.
    const int a = 3 * w / 2;
    const int b = 3 * w - a;
    const int widths[] = {a, b, a, b};
    for (int i = 0; i < m_controlIds.size(); ++i) {
        const unsigned id = m_controlIds[i];
        // The controls made so far are placed before the next separator is widened.
        if (i > 0)
            PlaceControls();
        const int index = CommandToIndex(id);
        SetButtonInfo(index, id, TBSTYLE_SEP, widths[i]);
        // Each control is made over its own widened separator; a failure stops the rest.
        if (!ControlOf(id)->Create(this, GetItemRect(index), id))
            return false;
    }
    // Face images 18, 19, 27 and 28 are the record indexes of these four controls' ids; the
    // drop-downs mask light grey where the pickers mask red.
    m_eraserWidth.SetFaceImage(bitmapId, 16, 18, RGB(192, 192, 192));
    m_eraserWidth.SetTitle(QStringLiteral("Eraser Width"));
    m_eraserWidth.SetFlat(false);
    m_eraserWidth.SetColumns(1);
    m_eraserWidth.SetItemCount(m_eraserWidthCount);
    m_eraserWidth.SetShowCurrentPicture(true);

    m_penWidth.SetFaceImage(bitmapId, 16, 19, RGB(192, 192, 192));
    m_penWidth.SetTitle(QStringLiteral("Line Width"));
    m_penWidth.SetFlat(false);
    m_penWidth.SetColumns(1);
    m_penWidth.SetItemCount(m_penWidthCount);
    m_penWidth.SetShowCurrentPicture(true);

    // The pickers' pictures are masked by red, given as a palette-relative colour.
    m_foreground.SetFaceImage(bitmapId, 16, 27, PALETTERGB(255, 0, 0));
    m_foreground.SetTitle(QStringLiteral("Foreground Color"));
    m_foreground.SetFlat(false);
    m_foreground.SetDefaultText(QString());
    m_foreground.SetColourInFaceImage(true);

    m_transparency.SetFaceImage(bitmapId, 16, 28, PALETTERGB(255, 0, 0));
    m_transparency.SetTitle(QStringLiteral("Transparency Color"));
    m_transparency.SetFlat(false);
    // A CCN_DEFAULT from this picker clears the control's transparent colour in OnComboNotify.
    m_transparency.SetDefaultText(QStringLiteral("None"));
    m_transparency.SetExtraEntries({});
    m_transparency.SetColourInFaceImage(true);

    PlaceControls();
    // With a control set, the transparency picker starts with all 16 colours; OnUpdateCmdUI resets
    // both pickers once it sees the image's colour count.
    if (m_control)
        m_transparency.SetColours(kStandardColours, 16);
    m_penWidth.SetItemImages(kPenBitmap, 32, RGB(192, 192, 192));
    m_eraserWidth.SetItemImages(kEraserBitmap, 16, RGB(192, 192, 192));
    return true;
}

void CPntToolBar::PlaceControls()
{
    for (unsigned id : m_controlIds) {
        CCoolCombo* control = ControlOf(id);
        // Skips controls that are not children of the bar, and items whose rect is null.
        if (control->parentWidget() != this)
            continue;
        const QRect r = GetItemRect(CommandToIndex(id));
        if (r.isNull())
            continue;
        control->move(r.topLeft());
        control->show();
    }
}

void CPntToolBar::moveEvent(QMoveEvent* event)
{
    CToolBarEx::moveEvent(event);
    update();
    PlaceControls();
}

void CPntToolBar::resizeEvent(QResizeEvent* event)
{
    CToolBarEx::resizeEvent(event);
    PlaceControls();
}

void CPntToolBar::SetFlat(bool flat)
{
    for (unsigned id : m_controlIds)
        ControlOf(id)->SetFlat(flat);
    CToolBarEx::SetFlat(flat);
}

CToolBarEx::CommandState CPntToolBar::UpdateCommandUI(unsigned id)
{
    // Without a control, or for ids outside the bar's range, the default state is returned.
    if (!m_control || id < kFirstId || id > kLastId)
        return {};
    switch (id) {
    case ID_CUT:
    case ID_COPY:
    // Cut, copy and clear stay enabled whatever the selection; the blank button is never enabled.
    case ID_CLEAR: return {true, false};
    case ID_PASTE: return {m_control->CanPaste(), false};
    case ID_UNDO: return {m_control->CanUndo(), false};
    case ID_REDO: return {m_control->CanRedo(), false};
    case ID_BLANK: return {false, false};
    case ID_SELECT: {
        const int mode = m_control->GetMode();
        // Select stays checked while the control is in move mode too.
        return {true, mode == CPntCtrl::ModeSelect || mode == CPntCtrl::ModeMove};
    }
    default: {
        const int mode = ModeOf(id);
        if (mode == CPntCtrl::ModeNone)
            return {};
        return {true, m_control->GetMode() == mode};
    }
    }
}

void CPntToolBar::OnUpdateCmdUI()
{
    CToolBarEx::OnUpdateCmdUI();
    if (!m_control)
        return;
    const int colours = m_control->GetImage().GetColourCount();
    // The lists are rebuilt only when the image's colour count changes: a 2-colour image gets
    // black and white, and a count above 16 gets no list.
    if (colours != m_lastColourCount) {
        m_lastColourCount = colours;
        for (CColourPicker* picker : {&m_foreground, &m_transparency}) {
            if (colours >= 1 && colours <= 16)
                picker->SetColours(kStandardColours, colours);
            else
                picker->SetColours(nullptr, 0);
        }
    }
    m_foreground.SetColour(m_control->GetPenColour());
    m_transparency.SetColour(m_control->GetTransparentColour());
    m_penWidth.SetCurSel(PlaceOf(kPenWidths, m_control->GetPenWidth()));
    m_eraserWidth.SetCurSel(PlaceOf(kEraserWidths, m_control->GetEraserWidth()));
    for (unsigned id : m_controlIds) {
        CCoolCombo* control = ControlOf(id);
        if (control->parentWidget() == this)
            control->setEnabled(id != ID_TRANSPARENCY || m_control->GetTransparencyDisplay());
    }
}

void CPntToolBar::OnCommand(unsigned id)
{
    if (!m_control || id < kFirstId || id > kLastId)
        return;
    switch (id) {
    case ID_CUT: m_control->Cut(); break;
    case ID_COPY: m_control->Copy(); break;
    case ID_PASTE: m_control->Paste(); break;
    case ID_CLEAR: m_control->ClearSelection(nullptr, true); break;
    case ID_UNDO: m_control->Undo(); break;
    case ID_REDO: m_control->Redo(); break;
    default:
        // Other ids, such as the view buttons, have no mode and do nothing here.
        if (const int mode = ModeOf(id); mode != CPntCtrl::ModeNone)
            m_control->SetMode(mode);
        break;
    }
    // Reads the new state back at once, so the checked tool follows the click.
    OnUpdateCmdUI();
    update();
}

qintptr CPntToolBar::OnComboNotify(const ComboNotify& n)
{
    // Returns 1 for a handled choose or default notice, and 0 otherwise, including when no control
    // is set.
    if (n.code != CCN_CHOOSE && n.code != CCN_DEFAULT)
        return 0;
    if (!m_control)
        return 0;
    const int32_t v = n.value;
    if (n.code == CCN_CHOOSE) {
        switch (n.id) {
        case ID_ERASERWIDTH:
            // The index is checked against the item count before the table is read.
            if (v >= 0 && v < m_eraserWidthCount)
                m_control->SetEraserWidth(kEraserWidths[v]);
            break;
        case ID_PENWIDTH:
            if (v >= 0 && v < m_penWidthCount)
                m_control->SetPenWidth(kPenWidths[v]);
            break;
        case ID_FOREGROUND:
            // The value carries the colour itself; foreground sets both the pen and the fill
            // colour.
            m_control->SetPenColour(COLORREF(v));
            m_control->SetFillColour(COLORREF(v));
            break;
        case ID_TRANSPARENCY: m_control->SetTransparentColour(COLORREF(v)); break;
        default: break;
        }
    } else if (n.id == ID_TRANSPARENCY) {
        // A default notice from another control is still answered 1 but changes nothing.
        m_control->SetTransparentColour(kNoColour);
    }
    return 1;
}

bool CPntToolBar::GetToolTipText(bool isWindow, unsigned id, QPoint cursor, QString* text) const
{
    text->clear();
    if (isWindow) {
        id = 0;
        // Finds the control whose screen rectangle holds the cursor; with none, the text stays
        // empty and the result is still true.
        for (unsigned controlId : m_controlIds) {
            const CCoolCombo* control = ControlOf(controlId);
            if (control->parentWidget() == this
                && QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).contains(cursor))
                id = controlId;
        }
        if (!id)
            return true;
    }
    // The id is widened to 64 bits so an id below kFirstId gives a negative index instead of
    // wrapping: ID_PENWIDTH (52787) gives 19, "Pen Width". Ids map straight to records, so deleted
    // view buttons do not shift the labels.
    const qint64 index = qint64(id) - kFirstId;
    if (index >= 0 && index < m_records.size())
        *text = m_records[index].label;
    return true;
}

bool CPntToolBar::ToolTipAt(QPoint point, QString* text)
{
    const QPoint cursor = mapToGlobal(point);
    QWidget* child = childAt(point);
    // Controls sit on top of their separators, so the child under the point is checked before the
    // buttons.
    for (unsigned id : m_controlIds)
        if (child == ControlOf(id))
            return GetToolTipText(true, 0, cursor, text);
    const int button = ButtonAt(point);
    // No tool tip off the buttons or over a separator.
    if (button < 0 || (GetButton(button).style & TBSTYLE_SEP))
        return false;
    return GetToolTipText(false, GetButton(button).id, cursor, text);
}
