#include "fontdialog.h"

#include <QFontDialog>

namespace ui {
namespace {
FontDialogAnswerer& answerer()
{
    static FontDialogAnswerer a;
    return a;
}
}  // namespace

FontDialogAnswerer setFontDialogAnswerer(FontDialogAnswerer a)
{
    FontDialogAnswerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}

std::optional<QFont> getFont(QWidget* parent, const QFont& initial, const QString& caption)
{
    if (answerer())
        return answerer()({caption, initial});
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent, caption);
    if (!ok)
        return std::nullopt;
    return chosen;
}

}  // namespace ui
