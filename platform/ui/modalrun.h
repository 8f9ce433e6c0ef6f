#pragma once
// The modal runs of the system's windows: a dialog, a message box or a menu run in place turns
// the event loop inside the code that opened it, which goes on using its objects once the run
// ends. Work posted to run later (a tree read anew, which deletes the windows of the old one) must
// wait until no such run is open, or it would take those objects down under the code's feet.
#include <QObject>

#include <functional>

namespace ui {

// Marks a modal run for its scope: open from construction to destruction.
class ModalRun {
public:
    ModalRun();
    ~ModalRun();
    ModalRun(const ModalRun&) = delete;
    ModalRun& operator=(const ModalRun&) = delete;
};

// How many modal runs are open now.
int openModalRuns();

// Runs `work` from the event loop (never at once) once no modal run is open: at the next turn of
// the loop when none is, else after the last one that is open then or later has ended and its
// code has gone back to the loop. Dropped when `context` is deleted first.
void afterModalRuns(QObject* context, std::function<void()> work);

}  // namespace ui
