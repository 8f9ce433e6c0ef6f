#include "execdialog.h"

#include "keepabove.h"
#include "modalrun.h"
#include "screenroom.h"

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

// Shared by the run and its answer, which may outlive it. A type of this file on purpose: the
// control block of a std::make_shared<bool> is a template that Qt WebEngine's library also
// exports, built without type information, and the dynamic linker may hand ours its vtable,
// which the sanitizers' type checks then take for a broken object.
struct RunState {
    bool running = true;
    bool finished = false;
};
}  // namespace

DialogHook setDialogHook(DialogHook h)
{
    DialogHook old = std::move(hook());
    hook() = std::move(h);
    return old;
}

int execDialog(QDialog& dialog)
{
    const KeepAbove above(dialog);
    const ModalRun run;
    keepDialogOnScreen(dialog);
    if (!hook())
        return dialog.exec();

    // A copy: the hook may install another one while it runs (for a dialog it opens).
    const DialogHook answer = hook();
    const auto state = std::make_shared<RunState>();
    const QMetaObject::Connection done =
        QObject::connect(&dialog, &QDialog::finished, &dialog, [state](int) { state->finished = true; });
    QPointer<QDialog> guarded(&dialog);
    // A timer rather than a posted call: a program the dialog's set-up waits for keeps the windows
    // painted meanwhile, which delivers posted calls but no timers, so the answer comes in the
    // dialog's own loop.
    auto* timer = new QTimer(&dialog);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, &dialog, [timer, guarded, answer, state] {
        timer->deleteLater();
        if (!state->running || !guarded)
            return;
        try {
            answer(*guarded);
        } catch (...) {
            // A failing hook must not leave the dialog waiting for a person.
        }
        // A dialog that refused to close (a check failed) or was not answered is cancelled.
        if (guarded && state->running && !state->finished)
            guarded->reject();
    });
    timer->start(0);
    const int result = dialog.exec();
    state->running = false;
    QObject::disconnect(done);
    return result;
}

}  // namespace ui
