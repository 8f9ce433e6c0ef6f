#pragma once
// The installer's texts in the language chosen at start: English here, Traditional and
// Simplified Chinese from the translations (ui::installTranslations("setupstub")).
#include <QString>

namespace setup {

struct InstallerTexts {
    QString browseTitle;        // the folder browser's title
    QString installFinished;
    QString titleFormat;        // the dialog's title, %1 the version
    QString uninstallQuestion;
    QString noHost;
    QString packageNewer;       // the package's edition is higher than the installed one
    QString packageOlder;       // lower: data only
    QString hostRunning;
    QString hostNeverRan;         // after noHost: %1 the host program to start once
    QString targetNotWritable;    // %1 the install folder, %2 why
    QString fileNotWritable;      // %1 a file or folder of the package, %2 why
    QString unsafeLeftOut;        // one line: %1 the entries whose names lead outside the folder
    QString registryKeyFailed;    // %1 the key that could not be written
    QString registryStoreFailed;  // %1 the registry store's file
    QString regTextUnreadable;    // %1 the registry text, %2 why
    QString registryCause;        // %1 why the store refused the write, in its own words
    QString entryNameNotText;     // %1 an entry's name by its bytes, %2 the package
    QString entryUnreadable;      // after "Can't Extract Data from": %1 the entry, %2 why
    QString archiveEntryDamaged;  // why: the entry's data do not inflate to its size
    QString archiveCrcMismatch;   // why: its data do not match its CRC
    QString archiveDamaged;       // why: the archive's directory, or the entry's place in it, is damaged
};

// The texts in the language of the translation installed now.
InstallerTexts installerTexts();

// Messages of the registry text, the extraction and the install that stay English in every
// language; %1, %2, %3 as the registry routines fill them.
namespace msg {
inline constexpr const char* kCantCreateKey = "Can't Create %1 Registry";
inline constexpr const char* kCantCreateKeyCaption = "Create Registry";
inline constexpr const char* kCantOpenKey = "Can't Open %1 Registry";
inline constexpr const char* kCantOpenKeyCaption = "Open Registry";
inline constexpr const char* kCantCreateString = "Can't Create %1\\%2 %3 Registry Data";
inline constexpr const char* kCantCreateDword = "Can't Create %1\\%2 DWORD:%3  Registry Data";
inline constexpr const char* kCantCreateLine = "Can't Create %1 Registry Data ";
inline constexpr const char* kDataCaption = "Create Registry Data";
inline constexpr const char* kCantExtract = "Can't Extract Data from %1";
inline constexpr const char* kInstallCaption = "Install";
inline constexpr const char* kNowExtracting = "Now Extracting %1";
inline constexpr const char* kStartInstalling = "Start Installing";
inline constexpr const char* kWriteRegistry = "Write Registry";
}  // namespace msg

}  // namespace setup
