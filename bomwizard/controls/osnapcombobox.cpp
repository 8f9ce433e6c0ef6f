/*
 * Fills a combo box with the eleven object-snap items, in English or in Traditional Chinese, each
 * with its picture from bitmap strip 214. Each item's data is its OSMODE value, and Select and Get
 * map between that value and the selected item.
 */
#include "bomwizard/controls/osnapcombobox.h"

#include "os/language.h"
#include "bomwizard/wizardresources.h"

namespace {
struct Snap {
    const char* english;
    const char* traditional;
};
const Snap kSnaps[] = {
    {"NONe", "NONe 無"},
    {"ENDpoint", "ENDpoint 端點"},
    {"MIDpoint", "MIDpoint 中點"},
    {"CENter", "CENter 中心點"},
    {"NODe", "NODe 單點"},
    {"QUAdrant", "QUAdrant 四分點"},
    {"INTersection", "INTersection 交點"},
    {"INSertion", "INSertion 插入點"},
    {"PERpendicular", "PERpendicular 垂直點"},
    {"TANgent", "TANgent 相切點"},
    {"NEArest", "NEArest 最近點"},
};
}  // namespace

COsnapComboBox::COsnapComboBox(QWidget* parent) : QComboBox(parent) {}

void COsnapComboBox::Fill() { Fill(os::systemDefaultLanguage()); }

void COsnapComboBox::Fill(uint16_t languageId)
{
    clear();
    const bool traditional = ListsInTraditionalChinese(languageId);
    const QList<QIcon> pictures = WizardBitmapStrip(214);
    for (int i = 0; i < int(std::size(kSnaps)); ++i) {
        // Item 0 is no snap; item i snaps as OSMODE bit i - 1.
        const int value = i == 0 ? 0 : 1 << (i - 1);
        const QString text = QString::fromUtf8(traditional ? kSnaps[i].traditional : kSnaps[i].english);
        // A strip with fewer pictures than items leaves the remaining items without an icon.
        addItem(i < pictures.size() ? pictures[i] : QIcon(), text, value);
    }
}

void COsnapComboBox::Select(int osmode)
{
    const int index = findData(osmode);
    if (index >= 0)
        setCurrentIndex(index);
}

int COsnapComboBox::Get() const { return currentIndex() >= 0 ? currentData().toInt() : 0; }
