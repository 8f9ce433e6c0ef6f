#pragma once
// The installer's run: the checks before the dialog, the version comparison, and what the
// dialog's Install and UnInstall buttons do.
#include <QString>
#include <QStringList>

namespace setup {

class ExtractionView;

// Program-wide state of one run.
struct InstallerState {
    bool installed = false;   // the plug-in file exists in the recorded folder
    QString recordedFolder;   // APPPATH of the installed plug-in, with a trailing '/'
    bool dataOnly = false;    // extract only the group data and the registry text
    bool installDone = false;
    QString packagePath;      // the file opened as the archive
    QString packageName;      // the package as messages name it
    QString targetFolder;     // with a trailing '/'
    QStringList unsafe;       // entries the install left out: their names lead outside the folder
};

// Installed version text V against the built-in B: 0 install normally (also when V has no colon
// among its first 10 characters); 1 data only without asking (same edition, V's date text
// greater, ignoring case); 2 ask, the package is newer (V's edition lower); 3 ask, the package
// is older (V's edition higher).
int CompareVersions(const QString& installed, const QString& builtIn);

// The checks before the dialog: the host installed, the installed plug-in and its version, no
// host using the registry store or the folder the dialog offers (IsHostRunning); questions where
// the versions differ. False when the program is to end (the
// reason was shown).
bool CheckBeforeInstall(InstallerState& state);

// Install into state.targetFolder, unless a host uses the store or that folder (the message says
// so, and nothing is written): extract the package, import the registry text, register with
// the host, record APPPATH and VERSION (VERSION not in data-only mode). The registry's part is
// one transaction: all of it is written, or nothing. A failure shows one message and changes
// nothing in the registry: "Can't Extract Data from <package>" for a package or an entry that
// cannot be read, the folder or file that cannot be written and why, the registry text that
// cannot be read, or the registry key that cannot be written. True when installed; sets
// state.installDone accordingly. Entries left out for their names are in state.unsafe, and the
// message of a failure says so in its last line.
bool InstallPackage(InstallerState& state, ExtractionView* view);

// The line that names the entries left out for their names; empty when there are none.
QString UnsafeEntriesLine(const QStringList& names);

// Removes an installation: TvTavelin.arx, TVTLSYS/, Container/ and Vantrel.* of the folder (other
// files stay, no link is followed), then the folder when it is empty; the own key with its
// subkeys, and the registration under every host product.
void Uninstall(const QString& folder);

// A folder path with one trailing '/'.
QString withTrailingSeparator(const QString& folder);

}  // namespace setup
