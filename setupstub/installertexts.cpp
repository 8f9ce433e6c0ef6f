/*
 * Builds the installer's texts, each passed through QCoreApplication::translate in the
 * "InstallerTexts" context, so every returned string follows the translation installed when
 * installerTexts() is called. Placeholders stay in the strings, and the installer fills them later
 * with QString::arg.
 */
#include "installertexts.h"

#include <QCoreApplication>

namespace setup {

// A new struct is built on each call, so a change of translation shows in the next call; callers
// take a copy for the message they build.
InstallerTexts installerTexts()
{
    InstallerTexts t;
    // The English text is the lookup key. If no translation matches it, including after any change
    // to its wording or spacing, translate returns the English text unchanged.
    t.browseTitle = QCoreApplication::translate("InstallerTexts", "Select Output Directory");
    t.installFinished = QCoreApplication::translate("InstallerTexts", "Install Vantrel Successful !");
    t.titleFormat = QCoreApplication::translate("InstallerTexts", "Install Vantrel 2003    Ver: %1");
    t.uninstallQuestion =
        QCoreApplication::translate("InstallerTexts", "Are your sure to delete Vantrel and all application Group ?");
    t.noHost = QCoreApplication::translate(
        "InstallerTexts", "This version Vantrel must execute in AutoCAD 2004 , But in your system can't found AutoCAD "
                          "2004, Please install AutoCAD 2004 then run again !");
    t.packageNewer = QCoreApplication::translate(
        "InstallerTexts", "This version of Vantrel is higher than the one currently existed in your computer.  To "
                          "upgrade, it may require you to re-register.  Are you sure to continue installing?");
    t.packageOlder = QCoreApplication::translate(
        "InstallerTexts", "This version of Vantrel is lower than the one currently existed in your computer.  It "
                          "will install data only, not the main program.  The lower version might have the "
                          "unpredicable problems.  Are you sure to continue installing?");
    t.hostRunning = QCoreApplication::translate(
        "InstallerTexts", "Vantrel found you run AutoCAD Now , Please quit AutoCAD then run this program again !");
    // CheckBeforeInstall shows this after noHost and a blank line, with %1 the host process name.
    t.hostNeverRan = QCoreApplication::translate(
        "InstallerTexts", "If the host is installed but has never run, start %1 once, then run this program again.");
    t.targetNotWritable = QCoreApplication::translate("InstallerTexts", "Can't write into the folder %1: %2");
    t.fileNotWritable =
        QCoreApplication::translate("InstallerTexts", "Can't write %1: %2\nThe installation stopped there.");
    t.unsafeLeftOut =
        QCoreApplication::translate("InstallerTexts", "Left out, their names lead outside the folder: %1");
    t.registryKeyFailed = QCoreApplication::translate(
        "InstallerTexts", "Can't write the registry key %1. Nothing was written into the registry.");
    t.registryStoreFailed = QCoreApplication::translate(
        "InstallerTexts", "Can't write the registry store %1. Nothing was written into the registry.");
    t.registryCause = QCoreApplication::translate("InstallerTexts", "Cause: %1");
    // ImportFailureText fills %1 with the registry text's path and %2 with the read error's text.
    t.regTextUnreadable =
        QCoreApplication::translate("InstallerTexts", "Can't read %1: %2. Nothing of it was imported.");
    t.entryNameNotText = QCoreApplication::translate(
        "InstallerTexts", "Can't read the name %1 in %2: it is not text of this system's language. The installation "
                          "stopped there.");
    // extractionFailure puts this on the line after "Can't Extract Data from …", with %2 one of
    // the three reasons below or "minizip <code>" for any other reader code.
    t.entryUnreadable = QCoreApplication::translate("InstallerTexts", "%1 could not be read: %2.");
    t.archiveEntryDamaged = QCoreApplication::translate("InstallerTexts", "its compressed data is damaged");
    t.archiveCrcMismatch =
        QCoreApplication::translate("InstallerTexts", "its data does not match the checksum (CRC) the package holds");
    t.archiveDamaged = QCoreApplication::translate("InstallerTexts", "the package is damaged where it lists or holds it");
    return t;
}

}  // namespace setup
