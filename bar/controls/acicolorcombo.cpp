/*
 * A colour list whose items carry colour numbers. Fill builds the fixed items, and the activated
 * signal sends each of the user's choices to OnSelChange. That method updates m_color; for the
 * Other item it opens the Select Color dialog, and it appends any colour outside the fixed ones as
 * a new item with a swatch.
 */
#include "bar/controls/acicolorcombo.h"

#include "bar/controls/membitmapdc.h"
#include "bar/controls/selectcolordlg.h"
#include "bar/texts/messagetable.h"
#include "ui/acipalette.h"
#include "ui/execdialog.h"

CAciColorCombo::CAciColorCombo(QWidget* parent) : QComboBox(parent)
{
    // Only a choice of the user's runs the handler, as the list's own selection notice did.
    connect(this, &QComboBox::activated, this, [this](int index) { OnSelChange(index); });
}

CAciColorCombo::~CAciColorCombo() = default;

QIcon CAciColorCombo::Swatch(int colour)
{
    // Builds a 16 x 16 white bitmap with a black frame covering pixels 1 to 14 and the colour
    // filling 2 to 13 inside it.
    CMemBitmapDC dc(16, 16, nullptr, Qt::white);
    dc.setPen(Qt::black);
    dc.setBrush(Qt::white);
    dc.drawRect(1, 1, 13, 13);
    dc.fillRect(2, 2, 12, 12, QColor::fromRgb(ui::aciColor(colour)));
    return QIcon(dc.DetachBitmap());
}

void CAciColorCombo::Fill()
{
    // Message 13 "By Block", 12 "By Layer", 5-11 the seven colours, 14 "Other...".
    addItem(g_messageTable.Get(13), 0);
    addItem(g_messageTable.Get(12), 256);
    // Colour c lands at index c + 1 (indexes 2 to 8), which OnSelChange relies on. The Other item
    // at index 9 carries no data.
    for (int c = 1; c <= 7; ++c)
        addItem(Swatch(c), g_messageTable.Get(4 + c), c);
    addItem(g_messageTable.Get(14));
}

void CAciColorCombo::OnSelChange(int index)
{
    if (index != kOtherItem) {
        m_color = itemData(index).toInt();
        return;
    }
    CSelectColorDlg dialog;
    // If the dialog is cancelled, m_color keeps its previous value.
    if (ui::execDialog(dialog) != QDialog::Accepted)
        return;
    const int c = dialog.m_color;
    // A fixed colour selects its existing item: colour 3 selects index 4, 0 selects By Block and
    // 256 selects By Layer. Any other colour, such as 40, gets a new item "Color 40" at the end.
    if (c >= 1 && c <= 7) {
        setCurrentIndex(c + 1);
    } else if (c == 0) {
        setCurrentIndex(0);
    } else if (c == 256) {
        setCurrentIndex(1);
    } else {
        addItem(Swatch(c), QStringLiteral("Color %1").arg(c), c);
        setCurrentIndex(count() - 1);
    }
    m_color = c;
}
