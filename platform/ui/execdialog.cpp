#include "execdialog.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace ui {
namespace {
DialogHook& hook()
{
    static DialogHook h;
    return h;
}
}  // namespace

DialogHook setDialogHook(DialogHook h)
{
    DialogHook old = std::move(hook());
    hook() = std::move(h);
    return old;
}

int execDialog(QDialog& dialog)
{
    if (!hook())
        return dialog.exec();

    // A copy: the hook may install another one while it runs (for a dialog it opens).
    const DialogHook answer = hook();
    auto running = std::make_shared<bool>(true);
    auto finished = std::make_shared<bool>(false);
    const QMetaObject::Connection done =
        QObject::connect(&dialog, &QDialog::finished, &dialog, [finished](int) { *finished = true; });
    QPointer<QDialog> guarded(&dialog);
    QTimer::singleShot(0, &dialog, [guarded, answer, running, finished] {
        if (!*running || !guarded)
            return;
        try {
            answer(*guarded);
        } catch (...) {
            // A failing hook must not leave the dialog waiting for a person.
        }
        // A dialog that refused to close (a check failed) or was not answered is cancelled.
        if (guarded && *running && !*finished)
            guarded->reject();
    });
    const int result = dialog.exec();
    *running = false;
    QObject::disconnect(done);
    return result;
}

}  // namespace ui
