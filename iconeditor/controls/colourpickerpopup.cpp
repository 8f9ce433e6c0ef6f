/*
 * The colour popup: a grid of colour swatches whose choices report colours, not indices. Create
 * stores the colour table, the borrowed custom colours and the current colour, then hands the base
 * a Setup whose count is the table's size and whose current item is that colour's place. Each
 * choice first sets m_colour and then notifies the owner: CCN_CHOOSE with the colour, or
 * CCN_DEFAULT with 0 for the automatic entry. The extra entry runs the modal colour dialog, with
 * custom colours taken from the caller or asked of the owner, and writes them back afterwards.
 */
#include "iconeditor/controls/colourpickerpopup.h"

#include "ui/colordialog.h"
#include "ui/syscolors.h"

#include <QPainter>

CColourPickerPopup::CColourPickerPopup()
{
    // Holds only until Create, where the base takes the column count from setup.columns.
    m_columns = 8;
}

bool CColourPickerPopup::Create(QPoint at, QWidget* owner, unsigned id, const QList<COLORREF>& colours,
                                COLORREF current, const Setup& setup, COLORREF* customColours)
{
    m_colours = colours;
    m_customColours = customColours;
    m_colour = current;
    // FindColour needs the entries before the base lays them out.
    m_defaultText = setup.defaultText;
    m_extras = setup.extras;
    Setup s = setup;
    s.count = int(colours.size());
    s.current = FindColour(current);
    // With no pictures the base keeps count as the number of colours and draws each cell through
    // DrawItemContent.
    s.pictures.clear();
    return CCoolComboPopup::Create(at, owner, id, s);
}

int CColourPickerPopup::FindColour(COLORREF colour) const
{
    if (colour == kNoColour)
        return kDefault;
    const qsizetype index = m_colours.indexOf(colour);
    if (index >= 0)
        return int(index);
    // A colour outside the table marks the first extra entry, so the dialog entry shows as
    // current.
    return m_extras.isEmpty() ? kNone : kFirstExtra;
}

void CColourPickerPopup::SetColour(COLORREF colour)
{
    // m_created is set by the base's Create; before that only m_colour is stored, and Create
    // places it through FindColour.
    if (m_created && FindColour(colour) != m_current)
        SetCurrent(FindColour(colour));
    m_colour = colour;
}

void CColourPickerPopup::ChooseDefault()
{
    m_colour = kNoColour;
    Notify(CCN_DEFAULT, 0);
}

void CColourPickerPopup::ChooseItem(int index)
{
    // An index outside the table yields kNoColour.
    m_colour = m_colours.value(index, kNoColour);
    Notify(CCN_CHOOSE, int32_t(m_colour));
}

void CColourPickerPopup::OnHotItem(int)
{
    Notify(CCN_HOTITEM, int32_t(m_colour));
}

void CColourPickerPopup::ChooseExtra(int)
{
    COLORREF* custom = m_customColours;
    // The owner's answer is read as a pointer to the custom colours; an answer of 0 means the
    // dialog gets none.
    if (!custom)
        custom = reinterpret_cast<COLORREF*>(Notify(CPN_CUSTOMCOLOURS, int32_t(m_colour)));
    QList<QRgb> lent;
    if (custom)
        for (int i = 0; i < ui::kCustomColourSlots; ++i)
            lent.append(ColourOf(custom[i]).rgb());

    // The dialog is modal; a dropped-down popup steps aside for it and goes afterwards.
    QPointer<CColourPickerPopup> alive(this);
    m_colourDialogOpen = true;
    if (!m_floating)
        hide();
    const QColor initial = m_colour == kNoColour ? QColor(Qt::white) : ColourOf(m_colour);
    const std::optional<QColor> chosen = ui::getColor(nullptr, initial, custom ? &lent : nullptr);
    // The popup may be deleted while the dialog's event loop runs; after that no member may be
    // touched.
    if (!alive)
        return;
    m_colourDialogOpen = false;
    // The custom colours are copied back even when the dialog was cancelled.
    if (custom)
        for (int i = 0; i < ui::kCustomColourSlots && i < lent.size(); ++i)
            custom[i] = ColourRefOf(QColor::fromRgb(lent[i]));
    if (!chosen)
        return;
    m_colour = ColourRefOf(*chosen);
    Notify(CCN_CHOOSE, int32_t(m_colour));
}

void CColourPickerPopup::DrawItemContent(QPainter& p, int index, const QRect& r)
{
    if (index < 0 || index >= m_colours.size())
        return;
    // DrawItem passes the 18 x 18 cell shrunk by one on each side (16 x 16), so the swatch is 12 x
    // 12.
    const QRect swatch = r.adjusted(2, 2, -2, -2);
    p.fillRect(swatch, ColourOf(m_colours[index]));
    p.setPen(ui::GetSysColor(ui::COLOR_BTNSHADOW));
    p.setBrush(Qt::NoBrush);
    // One pixel smaller so that the outline's right and bottom lines fall on the swatch's own last
    // row and column.
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
}
