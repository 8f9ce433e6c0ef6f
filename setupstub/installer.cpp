#include "installer.h"

#include "extraction.h"
#include "fileroutines.h"
#include "hostcheck.h"
#include "installertexts.h"
#include "regfileimport.h"
#include "registryroutines.h"
#include "setupconstants.h"

#include "os/files.h"
#include "os/registry.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

namespace setup {
namespace {

struct VersionParts {
    long edition = 0;
    QString date;
};

// The edition before the first colon among the first 10 characters, and the date text after it.
std::optional<VersionParts> splitVersion(const QString& text)
{
    const qsizetype colon = text.left(10).indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    VersionParts parts;
    // The leading decimal number: blanks skipped, an optional sign, digits up to anything else.
    const QString head = text.left(colon);
    qsizetype i = 0;
    while (i < head.size() && head[i].isSpace())
        ++i;
    bool negative = false;
    if (i < head.size() && (head[i] == QLatin1Char('+') || head[i] == QLatin1Char('-')))
        negative = head[i++] == QLatin1Char('-');
    for (; i < head.size() && head[i] >= QLatin1Char('0') && head[i] <= QLatin1Char('9'); ++i)
        parts.edition = parts.edition * 10 + (head[i].unicode() - u'0');
    if (negative)
        parts.edition = -parts.edition;
    parts.date = text.mid(colon + 1, 55);
    return parts;
}

// The file's identity on disk, or nothing when there is no file of that name.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return std::make_pair(st.st_dev, st.st_ino);
}

// A path short enough for a message box: a name may be as long as an archive lets it be.
QString elided(const QString& path)
{
    constexpr qsizetype kKept = 150;
    return path.size() <= 2 * kKept + 1 ? path : path.left(kKept) + QChar(0x2026) + path.right(kKept);
}

// The install's one message of a failure, with the line of the entries it left out.
void showFailure(const InstallerState& state, const QString& text)
{
    const QString unsafe = UnsafeEntriesLine(state.unsafe);
    ui::MessageBox(nullptr, unsafe.isEmpty() ? text : text + QLatin1Char('\n') + unsafe,
                   QString::fromLatin1(msg::kInstallCaption));
}

QString extractionFailure(const InstallerState& state, const ExtractReport& report)
{
    const InstallerTexts texts = installerTexts();
    if (!report.undecodableName.isEmpty())
        return texts.entryNameNotText.arg(elided(os::escapedName(report.undecodableName)), state.packageName);
    if (report.failedPath.isEmpty()) {
        const QString cant = QString::fromLatin1(msg::kCantExtract).arg(state.packageName);
        if (report.archiveError == 0)
            return cant;
        // What was wrong, in the user's words; the reader's code for anything else.
        const QString why = report.archiveError == UNZ_CRCERROR   ? texts.archiveCrcMismatch
                            : report.archiveError == Z_DATA_ERROR ? texts.archiveEntryDamaged
                            : report.archiveError == UNZ_BADZIPFILE
                                ? texts.archiveDamaged
                                : QStringLiteral("minizip %1").arg(report.archiveError);
        if (report.unreadEntry.isEmpty())
            return cant + QLatin1Char('\n') + why;
        return cant + QLatin1Char('\n') + texts.entryUnreadable.arg(elided(report.unreadEntry), why);
    }
    const QString why = qt_error_string(report.error);
    if (report.failedPath == state.targetFolder)
        return texts.targetNotWritable.arg(elided(state.targetFolder), why);
    return texts.fileNotWritable.arg(elided(report.failedPath), why);
}

// Registers the plug-in and records the install, in the open transaction: the key that could not
// be written, or nothing.
std::optional<QString> registerInstall(const InstallerState& state)
{
    QString failedKey;
    if (!RegisterWithHost(state.targetFolder + QString::fromLatin1(kPluginFileName), &failedKey))
        return failedKey;
    const QString ownKey = QString::fromLatin1(kOwnKey);
    RegistryMessage message;
    bool written = TryCreateRegistryKey(ownKey, &message) == os::ERROR_SUCCESS &&
                   TrySetRegistryString(ownKey, QString::fromLatin1(kAppPathValue), state.targetFolder, &message) ==
                       os::ERROR_SUCCESS;
    if (written && !state.dataOnly)
        written = TrySetRegistryString(ownKey, QString::fromLatin1(kVersionValue), QString::fromLatin1(kBuiltInVersion),
                                       &message) == os::ERROR_SUCCESS;
    if (!written)
        return ownKey;
    return std::nullopt;
}

}  // namespace

QString defaultTargetFolder()
{
    return withTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("TvTavelin/ACAD2004_5_6/");
}

QString withTrailingSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int CompareVersions(const QString& installed, const QString& builtIn)
{
    const std::optional<VersionParts> v = splitVersion(installed);
    const std::optional<VersionParts> b = splitVersion(builtIn);
    if (!v || !b)
        return 0;
    if (v->edition < b->edition)
        return 2;
    if (v->edition > b->edition)
        return 3;
    return v->date.compare(b->date, Qt::CaseInsensitive) > 0 ? 1 : 0;
}

bool CheckBeforeInstall(InstallerState& state)
{
    const InstallerTexts texts = installerTexts();
    const bool hostInstalled = IsHostInstalled();
    // That first use of the store checked its file: what was wrong with it, and what was done, is
    // told before anything is decided from what the store holds.
    const os::RegistryNotice notice = os::takeRegistryNotice();
    if (notice.trouble != os::RegistryTrouble::None)
        ui::MessageBox(nullptr, notice.text, {}, ui::MB_OK | ui::MB_ICONWARNING);
    if (!hostInstalled) {
        // The host makes its keys when it first starts: one that never ran is not found either.
        ui::MessageBox(nullptr, texts.noHost + QStringLiteral("\n\n") +
                                    texts.hostNeverRan.arg(QString::fromLatin1(kHostProcessName)));
        return false;
    }
    const QString ownKey = QString::fromLatin1(kOwnKey);
    QString appPath;
    if (ReadRegistryValue(ownKey, QString::fromLatin1(kAppPathValue), &appPath) && !appPath.isEmpty() &&
        FileExists(withTrailingSeparator(appPath) + QString::fromLatin1(kPluginFileName))) {
        state.installed = true;
        state.recordedFolder = withTrailingSeparator(appPath);
    }
    // The folder the dialog offers; the install asks again about the one chosen.
    if (IsHostRunning(state.installed ? state.recordedFolder : defaultTargetFolder())) {
        ui::MessageBox(nullptr, texts.hostRunning);
        return false;
    }
    QString version;
    if (ReadRegistryValue(ownKey, QString::fromLatin1(kVersionValue), &version) && !version.isEmpty()) {
        switch (CompareVersions(version, QString::fromLatin1(kBuiltInVersion))) {
        case 1:
            state.dataOnly = true;
            break;
        case 2:
            if (ui::MessageBox(nullptr, texts.packageNewer, {}, ui::MB_YESNO) != ui::IDYES)
                return false;
            break;
        case 3:
            if (ui::MessageBox(nullptr, texts.packageOlder, {}, ui::MB_YESNO) != ui::IDYES)
                return false;
            state.dataOnly = true;
            break;
        default:
            break;
        }
    }
    return true;
}

bool InstallPackage(InstallerState& state, ExtractionView* view)
{
    // A folder relative to where the installer runs would make a registration that loads nothing.
    const QString folder = state.targetFolder.isEmpty()
                               ? QString()
                               : withTrailingSeparator(QDir::cleanPath(QDir().absoluteFilePath(state.targetFolder)));
    state.targetFolder = folder;
    state.installDone = true;
    state.unsafe.clear();
    if (view)
        view->setStatus(QString::fromLatin1(msg::kStartInstalling));

    if (!folder.isEmpty() && IsHostRunning(folder)) {
        state.installDone = false;
        showFailure(state, installerTexts().hostRunning);
        return false;
    }
    unzFile archive = folder.isEmpty() ? nullptr : OpenArchive(state.packagePath);
    if (!archive) {
        state.installDone = false;
        showFailure(state, QString::fromLatin1(msg::kCantExtract).arg(state.packageName));
        return false;
    }
    const QString regFile = folder + QString::fromLatin1(kRegFileName);
    const auto regFileBefore = fileIdentity(regFile);
    ExtractReport report;
    const ExtractResult extracted = ExtractAllEntries(view, folder, archive, true, true, state.dataOnly, &report);
    unzClose(archive);
    state.unsafe = report.unsafe;
    if (extracted != ExtractResult::Done) {
        // The registry text that this run extracted is not imported: it goes, so that nothing
        // takes it for a part of an install. One that was there before stays.
        if (const auto now = fileIdentity(regFile); now && now != regFileBefore)
            ::unlink(QFile::encodeName(regFile).constData());
        state.installDone = false;
        showFailure(state, extracted == ExtractResult::ArchiveUnreadable
                               ? QString::fromLatin1(msg::kCantExtract).arg(state.packageName)
                               : extractionFailure(state, report));
        return false;
    }

    if (view)
        view->setStatus(QString::fromLatin1(msg::kWriteRegistry));
    ImportOutcome imported;
    {
        // The registry text, the registration and the install's own values land together.
        os::RegTransaction transaction;
        imported = ImportRegText(regFile, folder);
        if (imported.status == ImportStatus::Imported || imported.status == ImportStatus::Missing) {
            if (const std::optional<QString> failedKey = registerInstall(state))
                imported = {ImportStatus::StoreFailed, *failedKey, os::registryWriteFailure(), {}};
            else if (transaction.commit() != os::ERROR_SUCCESS)
                imported = {ImportStatus::StoreFailed, QString(), os::registryWriteFailure(), {}};
        }
    }
    ::unlink(QFile::encodeName(regFile).constData());
    if (const QString failure = ImportFailureText(imported, regFile); !failure.isEmpty()) {
        state.installDone = false;
        showFailure(state, failure);
        return false;
    }
    for (const RegistryMessage& message : imported.lineMessages)
        ShowRegistryMessage(message);
    return true;
}

QString UnsafeEntriesLine(const QStringList& names)
{
    constexpr qsizetype kNamed = 5;
    if (names.isEmpty())
        return QString();
    QStringList shown;
    for (qsizetype i = 0; i < names.size() && i < kNamed; ++i)
        shown << elided(names[i]);
    QString list = shown.join(QStringLiteral(", "));
    if (names.size() > kNamed)
        list += QStringLiteral(", ") + QChar(0x2026);
    return installerTexts().unsafeLeftOut.arg(list);
}

void Uninstall(const QString& folder)
{
    DeleteFolderTree(folder);
    QString root = folder;
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (!root.isEmpty())
        ::rmdir(QFile::encodeName(root).constData());  // only when nothing else is left
    DeleteRegistryTree(QString::fromLatin1(kOwnKey));
    UnregisterFromHost();
}

}  // namespace setup
