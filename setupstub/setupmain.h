#pragma once
// The installer program's run, apart from the process: the checks, then the dialog.
#include <QString>

namespace setup {

// `packagePath` is opened as the archive, `packageName` names it in messages. 0 after an install
// or when a check ended the run; -1 when the dialog ended without an install (Cancel, UnInstall,
// closing, a failed install).
int WinMain(const QString& packagePath, const QString& packageName);

}  // namespace setup
