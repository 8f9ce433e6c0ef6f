/*
 * Fills the host's colour combo with the wizard's ten items and keeps m_color, the current colour
 * index, in step with the selection. SelectColor maps an index to its item and appends an item for
 * an index not listed yet. OnSelChange records the index of the picked item; for "Other..." it
 * opens the colour dialog and selects what the dialog returns.
 */
#include "bomwizard/controls/wizardcolorcombo.h"

#include "bar/controls/selectcolordlg.h"
#include "os/language.h"
#include "ui/execdialog.h"
#include "bomwizard/wizardresources.h"

namespace {
struct Item {
    const char* english;
    const char* traditional;
    int swatch;  // the colour its picture shows; 0 none
    int value;
};
const Item kItems[] = {
    {"ByLayer", "依圖層", 7, 256}, {"ByBlock", "依圖塊", 7, 0}, {"Red", "紅", 1, 1},
    {"Yellow", "黃", 2, 2},        {"Green", "綠", 3, 3},       {"Cyan", "青", 4, 4},
    {"Blue", "藍", 5, 5},          {"Magenta", "紫紅", 6, 6},   {"White", "白", 7, 7},
    {"Other...", "其他...", 0, -1},
};
// Keeps "Other..." at the position the base class knows as kOtherItem.
static_assert(std::size(kItems) == CAciColorCombo::kOtherItem + 1);
}  // namespace

CWizardColorCombo::CWizardColorCombo(QWidget* parent) : CAciColorCombo(parent) {}

void CWizardColorCombo::FillWizard() { FillWizard(os::systemDefaultLanguage()); }

void CWizardColorCombo::FillWizard(uint16_t languageId)
{
    clear();
    setIconSize(QSize(16, 16));
    const bool traditional = ListsInTraditionalChinese(languageId);
    for (const Item& item : kItems) {
        const QString text = QString::fromUtf8(traditional ? item.traditional : item.english);
        if (item.swatch)
            addItem(Swatch(item.swatch), text, item.value);
        else
            addItem(text, item.value);
    }
    SelectColor(m_color);
}

void CWizardColorCombo::SelectColor(int colorIndex)
{
    int item = -1;
    // Example: index 3 is item 4, index 0 (ByBlock) is item 1, and 256 (ByLayer) is item 0,
    // following the order of kItems.
    if (colorIndex >= 1 && colorIndex <= 7)
        item = colorIndex + 1;
    else if (colorIndex == 0)
        item = 1;
    else if (colorIndex == 256)
        item = 0;
    else {
        // Any other index, such as 42, is looked up by the text "Color 42"; on first use it is
        // appended with its swatch.
        const QString text = QStringLiteral("Color %1").arg(colorIndex);
        for (int i = 0; i < count(); ++i)
            if (itemText(i) == text)
                item = i;  // the last one that matches
        if (item < 0) {
            addItem(Swatch(colorIndex), text, colorIndex);
            item = count() - 1;
        }
    }
    setCurrentIndex(item);
    m_color = colorIndex;
}

void CWizardColorCombo::OnSelChange(int index)
{
    if (index != kOtherItem) {
        m_color = itemData(index).toInt();
        return;
    }
    CSelectColorDlg dialog(this);
    const bool picked = ui::execDialog(dialog) == QDialog::Accepted && dialog.m_color != -1;
    // A cancelled dialog, or one returning -1, reselects the previous colour, so the combo does
    // not stay on "Other...".
    SelectColor(picked ? dialog.m_color : m_color);
}
