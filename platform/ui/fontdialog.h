#pragma once
// The font dialog on Qt's, in the shape the system uses. A test or a headless host installs an
// answerer that is asked instead of showing a window (as with ui::setMessageBoxAnswerer).
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

struct FontDialogRequest {
    QString caption;
    QFont initial;
};

// The chosen font, or none for Cancel.
using FontDialogAnswerer = std::function<std::optional<QFont>(const FontDialogRequest&)>;

// Installs an answerer; returns the one it replaces. An empty function restores the dialog.
FontDialogAnswerer setFontDialogAnswerer(FontDialogAnswerer answerer);

// Shows the dialog starting from `initial` (or asks the answerer); none for Cancel.
std::optional<QFont> getFont(QWidget* parent, const QFont& initial, const QString& caption = {});

}  // namespace ui
