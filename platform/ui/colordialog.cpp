/*
 * Wraps QColorDialog::getColor with an optional program-wide answerer, held in one function-local
 * static, that replaces the window when set. It lends the caller's custom colours to Qt's shared
 * custom slots while the dialog runs, then restores Qt's own.
 */
#include "colordialog.h"

#include <QColorDialog>

namespace ui {
namespace {
ColorDialogAnswerer& colourAnswerer()
{
    static ColorDialogAnswerer a;
    return a;
}
}  // namespace

ColorDialogAnswerer setColorDialogAnswerer(ColorDialogAnswerer a)
{
    // Moving the old answerer out first lets it be returned while the new one takes its place.
    ColorDialogAnswerer old = std::move(colourAnswerer());
    colourAnswerer() = std::move(a);
    return old;
}

std::optional<QColor> getColor(QWidget* parent, const QColor& initial, QList<QRgb>* customColours)
{
    if (colourAnswerer())
        return colourAnswerer()({initial, customColours ? *customColours : QList<QRgb>()});
    // Qt keeps one set of custom colours for the whole program: the caller's are lent to it for
    // the time of the dialog.
    QList<QRgb> saved;
    if (customColours) {
        // Only the first min(Qt's count, 16) slots are saved and lent; caller entries beyond them
        // stay as they are.
        const int count = std::min(QColorDialog::customCount(), kCustomColourSlots);
        for (int i = 0; i < count; ++i) {
            saved.append(QColorDialog::customColor(i).rgb());
            if (i < customColours->size())
                QColorDialog::setCustomColor(i, QColor::fromRgb((*customColours)[i]));
        }
    }
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (customColours) {
        for (int i = 0; i < saved.size(); ++i) {
            if (i < customColours->size())
                (*customColours)[i] = QColorDialog::customColor(i).rgb();
            QColorDialog::setCustomColor(i, QColor::fromRgb(saved[i]));
        }
    }
    // An invalid colour means Cancel.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

}  // namespace ui
