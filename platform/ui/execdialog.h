#pragma once
// Every modal dialog of the system runs through execDialog, so that a test can fill and answer
// it and a headless host is never blocked by a window nobody sees. A hook (installed by a test,
// or by the headless host) gets each dialog once its modal run has begun: it may fill the fields
// and press the buttons. A dialog the hook leaves open is cancelled. A dialog that grows beyond its
// screen scrolls (screenroom.h).
#include <functional>

class QDialog;

namespace ui {

using DialogHook = std::function<void(QDialog& dialog)>;

// Installs a hook; returns the one it replaces. An empty function restores the plain modal run.
DialogHook setDialogHook(DialogHook hook);

// Runs the dialog modally and answers its result (QDialog::Accepted or QDialog::Rejected, or
// the code it was ended with). With a hook installed the hook answers it, from inside the run.
int execDialog(QDialog& dialog);

}  // namespace ui
