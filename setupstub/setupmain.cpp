/*
 * Runs the installer: the pre-install checks on a fresh InstallerState, then the modal install
 * dialog, whose outcome gives the exit code.
 */
#include "setupmain.h"

#include "installdialog.h"
#include "installer.h"

#include "ui/execdialog.h"

namespace setup {

int WinMain(const QString& packagePath, const QString& packageName)
{
    InstallerState state;
    if (!CheckBeforeInstall(state))
        return 0;
    state.packagePath = packagePath;
    state.packageName = packageName;
    InstallDialog dialog(state);
    ui::execDialog(dialog);
    return state.installDone ? 0 : -1;
}

}  // namespace setup
