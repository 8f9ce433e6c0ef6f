/*
 * Asks for a font together with a text colour. With an answerer installed, the request goes to it
 * and no window appears. Otherwise a QFontDialog is embedded in an outer dialog beside a colour
 * list and an OK and Cancel box, and the whole is run through execDialog. The answerer is a
 * function-local static that setFontDialogAnswerer swaps.
 */
#include "fontdialog.h"

#include "dialogbuttons.h"
#include "execdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {
namespace {

FontDialogAnswerer& fontAnswerer()
{
    static FontDialogAnswerer a;
    return a;
}

// The colours of the dialog's colour list, in its order.
struct NamedColour {
    const char* name;
    QRgb rgb;
};
// The names are only marked for translation here; they are translated when listed, in the same
// "ui::FontDialog" context.
constexpr NamedColour kBasicColours[] = {
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Black"), qRgb(0, 0, 0)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Maroon"), qRgb(128, 0, 0)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Green"), qRgb(0, 128, 0)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Olive"), qRgb(128, 128, 0)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Navy"), qRgb(0, 0, 128)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Purple"), qRgb(128, 0, 128)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Teal"), qRgb(0, 128, 128)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Gray"), qRgb(128, 128, 128)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Silver"), qRgb(192, 192, 192)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Red"), qRgb(255, 0, 0)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Lime"), qRgb(0, 255, 0)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Yellow"), qRgb(255, 255, 0)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Blue"), qRgb(0, 0, 255)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Fuchsia"), qRgb(255, 0, 255)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "Aqua"), qRgb(0, 255, 255)},
    {QT_TRANSLATE_NOOP("ui::FontDialog", "White"), qRgb(255, 255, 255)},
};

void addColour(QComboBox* list, const QString& name, const QColor& colour)
{
    QPixmap swatch(24, 12);
    swatch.fill(colour);
    // The colour goes in as item data, which findData matches against and the accepted answer
    // reads back.
    list->addItem(QIcon(swatch), name, colour);
}

}  // namespace

FontDialogAnswerer setFontDialogAnswerer(FontDialogAnswerer a)
{
    FontDialogAnswerer old = std::move(fontAnswerer());
    fontAnswerer() = std::move(a);
    return old;
}

std::optional<FontChoice> getFont(QWidget* parent, const QFont& initial, const QColor& colour, const QString& caption)
{
    if (fontAnswerer())
        return fontAnswerer()({caption, initial, colour});
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto* fonts = new QFontDialog(initial, &dialog);
    // Without its own buttons and turned into a plain non-native child widget, the font dialog
    // leaves the ending to the outer dialog's buttons. Its font is read from the widget
    // afterwards.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    auto* colours = new QComboBox(&dialog);
    colours->setObjectName(QStringLiteral("colour"));
    for (const NamedColour& c : kBasicColours)
        addColour(colours, QCoreApplication::translate("ui::FontDialog", c.name), QColor::fromRgb(c.rgb));
    // A starting colour that is none of the sixteen stays choosable as it is.
    int current = colours->findData(colour);
    // An invalid colour is neither found nor added, so the list falls back to its first entry,
    // black.
    if (current < 0 && colour.isValid()) {
        addColour(colours, QCoreApplication::translate("ui::FontDialog", "Custom"), colour);
        current = colours->count() - 1;
    }
    colours->setCurrentIndex(std::max(current, 0));
    auto* effects = new QFormLayout;
    effects->addRow(QCoreApplication::translate("ui::FontDialog", "Color:"), colours);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(effects);
    layout->addWidget(okCancelButtons(dialog, QCoreApplication::translate("ui::FontDialog", "OK"),
                                      QCoreApplication::translate("ui::FontDialog", "Cancel")));
    // Any result other than Accepted, including a hook that rejects the dialog, gives no choice.
    if (execDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The child widgets are still alive here because the outer dialog lives in this stack frame
    // until the return.
    return FontChoice{fonts->currentFont(), colours->currentData().value<QColor>()};
}

}  // namespace ui
