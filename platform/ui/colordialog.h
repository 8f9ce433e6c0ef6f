#pragma once
// The colour dialog on Qt's, in the shape the system uses: a starting colour and the user's
// custom colours (the dialog's 16 custom slots, read and written back). A test or a headless host
// installs an answerer that is asked instead of showing a window (as with ui::setMessageBoxAnswerer).
#include <QColor>
#include <QList>
#include <QRgb>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

inline constexpr int kCustomColourSlots = 16;

struct ColorDialogRequest {
    QColor initial;
    QList<QRgb> customColours;  // empty when the caller keeps none
};

// The chosen colour, or none for Cancel.
using ColorDialogAnswerer = std::function<std::optional<QColor>(const ColorDialogRequest&)>;

// Installs an answerer; returns the one it replaces. An empty function restores the dialog.
ColorDialogAnswerer setColorDialogAnswerer(ColorDialogAnswerer answerer);

// Shows the dialog starting from `initial` (or asks the answerer); none for Cancel. With
// `customColours` the dialog's custom slots show them and what the user left there comes back.
std::optional<QColor> getColor(QWidget* parent, const QColor& initial, QList<QRgb>* customColours = nullptr);

}  // namespace ui
