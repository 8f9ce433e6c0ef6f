/*
 * A colour combo built on CCoolCombo. It holds a table of named colours, the built-in 40 unless a
 * caller gives its own, and draws the current colour as a swatch on its face. A drop-down builds a
 * CColourPickerPopup from that table. The popup's choices come back through OnPopupChoose and
 * OnPopupDefault, which set the colour, remember it as last chosen and notify the owner; a
 * custom-colours request from the popup is passed on as CPN_CUSTOMCOLOURS. m_current tells a set
 * colour (0) from the starting kNone and from kIndeterminate, which draws a highlighted, dithered
 * face.
 */
#include "iconeditor/controls/colourpicker.h"

#include "ui/syscolors.h"
#include "ui/sysmetrics.h"

#include <QPainter>

// Built once, on the first call, and shared by every picker; the popup receives the colours in
// this order.
const QList<CColourPicker::ColourRecord>& CColourPicker::DefaultColours()
{
    static const QList<ColourRecord> colours = {
        {RGB(0, 0, 0), QStringLiteral("Black")},
        {RGB(165, 42, 0), QStringLiteral("Brown")},
        {RGB(0, 64, 64), QStringLiteral("Dark Olive Green")},
        {RGB(0, 128, 0), QStringLiteral("Dark Green")},
        {RGB(0, 0, 94), QStringLiteral("Dark Teal")},
        {RGB(0, 0, 128), QStringLiteral("Dark Blue")},
        {RGB(75, 0, 130), QStringLiteral("Indigo")},
        {RGB(40, 40, 40), QStringLiteral("Dark grey")},
        {RGB(128, 0, 0), QStringLiteral("Dark red")},
        {RGB(255, 104, 32), QStringLiteral("Orange")},
        {RGB(128, 128, 0), QStringLiteral("Dark yellow")},
        {RGB(0, 147, 0), QStringLiteral("Green")},
        {RGB(0, 128, 128), QStringLiteral("Dark Cyan")},
        {RGB(0, 0, 255), QStringLiteral("Blue")},
        {RGB(123, 123, 192), QStringLiteral("Blue-grey")},
        {RGB(102, 102, 102), QStringLiteral("Grey - 40%")},
        {RGB(255, 0, 0), QStringLiteral("Red")},
        {RGB(255, 173, 91), QStringLiteral("Light orange")},
        {RGB(50, 205, 50), QStringLiteral("Lime")},
        {RGB(60, 179, 113), QStringLiteral("Sea green")},
        {RGB(0, 255, 255), QStringLiteral("Cyan")},
        {RGB(125, 158, 192), QStringLiteral("Light blue")},
        {RGB(128, 0, 128), QStringLiteral("Dark Magenta")},
        {RGB(128, 128, 128), QStringLiteral("Grey - 50%")},
        {RGB(255, 192, 203), QStringLiteral("Pink")},
        {RGB(255, 215, 0), QStringLiteral("Gold")},
        {RGB(255, 255, 0), QStringLiteral("Yellow")},
        {RGB(0, 255, 0), QStringLiteral("Bright green")},
        {RGB(64, 224, 208), QStringLiteral("Turquoise")},
        {RGB(128, 255, 255), QStringLiteral("Light Cyan")},
        {RGB(255, 0, 255), QStringLiteral("Magenta")},
        {RGB(192, 192, 192), QStringLiteral("Light grey")},
        {RGB(255, 228, 225), QStringLiteral("Rose")},
        {RGB(210, 180, 140), QStringLiteral("Tan")},
        {RGB(255, 255, 128), QStringLiteral("Light yellow")},
        {RGB(128, 255, 128), QStringLiteral("Light green ")},
        {RGB(175, 238, 238), QStringLiteral("Pale turquoise")},
        {RGB(104, 131, 139), QStringLiteral("Pale blue")},
        {RGB(230, 230, 250), QStringLiteral("Lavender")},
        {RGB(255, 255, 255), QStringLiteral("White")},
    };
    return colours;
}

CColourPicker::CColourPicker(QWidget* parent) : CCoolCombo(parent)
{
    m_current = kNone;
    m_title = QStringLiteral("Choose Color");
    m_tearOff = true;
    m_defaultText = QStringLiteral("Automatic");
    m_extras = {QStringLiteral("More Colors...")};
    SetColours(nullptr, 0);
}

bool CColourPicker::SetColours(const ColourRecord* table, int count)
{
    // A given table is copied, so the caller's array need not outlive the call; a negative count
    // copies nothing, and null means the defaults. The result is always true.
    if (table)
        m_colours = QList<ColourRecord>(table, table + std::max(0, count));
    else
        m_colours = DefaultColours();
    m_count = int(m_colours.size());
    return true;
}

void CColourPicker::SetColour(COLORREF colour)
{
    // Repaints only when the face changes: a new colour, or leaving the none or indeterminate
    // state even with the same colour.
    if (colour != m_colour || m_current != 0)
        update();
    m_colour = colour;
    m_current = 0;
    // An open popup of this kind follows the new colour; otherwise the cast gives null and nothing
    // is passed on.
    if (auto* popup = qobject_cast<CColourPickerPopup*>(m_popup.data()))
        popup->SetColour(colour);
}

void CColourPicker::DropDown()
{
    // Any popup already open is closed first; the records are split into parallel colour and name
    // lists for the new popup.
    ClosePopup();
    QList<COLORREF> colours;
    QStringList names;
    for (const ColourRecord& record : m_colours) {
        colours.append(record.colour);
        names.append(record.name);
    }
    CCoolComboPopup::Setup setup = PopupSetup();
    setup.names = names;
    auto* popup = new CColourPickerPopup;
    m_popup = popup;
    popup->Create(PopupPosition(), this, kPopupId, colours, m_colour, setup, m_customColours);
}

qintptr CColourPicker::OnComboNotify(const ComboNotify& n)
{
    // Only a custom-colours request from this picker's own popup id is handled here; every other
    // notification goes to the base combo.
    if (n.code == CPN_CUSTOMCOLOURS && n.id == kPopupId)
        return OnCustomColours();
    return CCoolCombo::OnComboNotify(n);
}

qintptr CColourPicker::OnCustomColours()
{
    return Notify(CPN_CUSTOMCOLOURS, 0);
}

// The popup sends the colour as a signed 32-bit value; it is cast back to COLORREF, and the owner
// gets CCN_CHOOSE with it.
void CColourPicker::OnPopupChoose(int32_t value)
{
    SetColour(COLORREF(value));
    m_lastChosen = COLORREF(value);
    Notify(CCN_CHOOSE, int32_t(m_colour));
}

void CColourPicker::OnPopupDefault()
{
    SetColour(kNoColour);
    m_lastChosen = kNoColour;
    // Automatic is stored as kNoColour and reported to the owner as -1.
    Notify(CCN_DEFAULT, -1);
}

void CColourPicker::DrawFace(QPainter& p, const QRect& rect, bool disabled)
{
    const int cx = ui::GetSystemMetrics(ui::SM_CXEDGE), cy = ui::GetSystemMetrics(ui::SM_CYEDGE);
    // The face is inset by the edge metrics on every side, and all drawing is clipped to it.
    const QRect r = rect.adjusted(cx, cy, -cx, -cy);
    p.save();
    p.setClipRect(r);
    p.fillRect(r, ui::GetSysColor(m_current == kIndeterminate ? ui::COLOR_BTNHIGHLIGHT : ui::COLOR_BTNFACE));
    if (!m_faceImage.isNull()) {
        const QRect image(QPoint(r.left() + (r.width() - m_faceImage.width()) / 2,
                                 r.top() + (r.height() - m_faceImage.height()) / 2),
                          m_faceImage.size());
        // Without m_colourInFaceImage the colour is a band two edge heights tall along the bottom
        // of the face, under a centred picture; with 2-pixel edges that band is 4 pixels tall.
        const QRect swatch = m_colourInFaceImage ? image : QRect(r.left(), r.bottom() + 1 - 2 * cy, r.width(), 2 * cy);
        DrawSwatch(p, swatch, disabled);
        DrawPicture(p, image, m_faceImage, disabled);
    } else {
        DrawSwatch(p, r, disabled);
    }
    if (m_current == kIndeterminate && !disabled)
        Dither(p, r);
    p.restore();
}

void CColourPicker::DrawSwatch(QPainter& p, const QRect& r, bool disabled)
{
    // An indeterminate state is drawn as automatic, in the face colour.
    const COLORREF colour = m_current == kIndeterminate ? kNoColour : m_colour;
    const bool automatic = colour == kNoColour;
    const QColor face = ui::GetSysColor(ui::COLOR_BTNFACE);
    const QColor fill = automatic ? face : ColourOf(colour);
    const int dr = fill.red() - face.red(), dg = fill.green() - face.green(), db = fill.blue() - face.blue();
    // Squared distance from the face colour: face (212,208,200) against fill (220,212,200) gives
    // 64 + 16 + 0 = 80, at most 254, so that swatch gets a frame.
    const int d = dr * dr + dg * dg + db * db;
    if (disabled) {
        // A disabled swatch is etched: the highlight fills the rectangle and the shadow covers all
        // but its last column and row, leaving a one-pixel highlight line at the right and bottom.
        p.fillRect(r, ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT));
        p.fillRect(r.adjusted(0, 0, -1, -1), ui::GetSysColor(ui::COLOR_BTNSHADOW));
        return;
    }
    p.fillRect(r, fill);
    // A colour close to the face colour gets a frame, so that it stays visible.
    if (automatic || m_current == kIndeterminate || d <= 254) {
        // The automatic swatch is framed in the shadow colour, any other swatch in black.
        const QColor line = automatic ? ui::GetSysColor(ui::COLOR_BTNSHADOW) : QColor(Qt::black);
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}
