#pragma once
// The font dialog in the shape the system uses: screen fonts with effects, that is a font and a
// text colour chosen together (the colour from the sixteen basic colours, or the one it started
// with). A test or a headless host installs an answerer that is asked instead of showing a
// window (as with ui::setMessageBoxAnswerer).
#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

struct FontDialogRequest {
    QString caption;
    QFont initial;
    QColor colour;  // the text colour the dialog starts with
};

struct FontChoice {
    QFont font;
    QColor colour;
};

// The chosen font and colour, or none for Cancel.
using FontDialogAnswerer = std::function<std::optional<FontChoice>(const FontDialogRequest&)>;

// Installs an answerer; returns the one it replaces. An empty function restores the dialog.
FontDialogAnswerer setFontDialogAnswerer(FontDialogAnswerer answerer);

// Shows the dialog starting from `initial` and `colour` (or asks the answerer); none for Cancel.
std::optional<FontChoice> getFont(QWidget* parent, const QFont& initial, const QColor& colour,
                                  const QString& caption = {});

}  // namespace ui
