#include "installer.h"

#include "extraction.h"
#include "fileroutines.h"
#include "hostcheck.h"
#include "installertexts.h"
#include "regfileimport.h"
#include "registryroutines.h"
#include "setupconstants.h"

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

void showCantExtract(const InstallerState& state)
{
    ui::MessageBox(nullptr, QString::fromLatin1(msg::kCantExtract).arg(state.packageName),
                   QString::fromLatin1(msg::kInstallCaption));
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
    if (!IsHostInstalled()) {
        ui::MessageBox(nullptr, texts.noHost);
        return false;
    }
    if (IsHostRunning()) {
        ui::MessageBox(nullptr, texts.hostRunning);
        return false;
    }
    const QString ownKey = QString::fromLatin1(kOwnKey);
    QString appPath;
    if (ReadRegistryValue(ownKey, QString::fromLatin1(kAppPathValue), &appPath) && !appPath.isEmpty() &&
        FileExists(withTrailingSeparator(appPath) + QString::fromLatin1(kPluginFileName))) {
        state.installed = true;
        state.recordedFolder = withTrailingSeparator(appPath);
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
    if (view)
        view->setStatus(QString::fromLatin1(msg::kStartInstalling));

    unzFile archive = folder.isEmpty() ? nullptr : OpenArchive(state.packagePath);
    if (!archive) {
        state.installDone = false;
        showCantExtract(state);
        return false;
    }
    const QString regFile = folder + QString::fromLatin1(kRegFileName);
    const auto regFileBefore = fileIdentity(regFile);
    const ExtractResult extracted = ExtractAllEntries(view, folder, archive, true, true, state.dataOnly);
    unzClose(archive);
    if (extracted != ExtractResult::Done) {
        // The registry text that this run extracted is not imported: it goes, so that nothing
        // takes it for a part of an install. One that was there before stays.
        if (const auto now = fileIdentity(regFile); now && now != regFileBefore)
            ::unlink(QFile::encodeName(regFile).constData());
        state.installDone = false;
        showCantExtract(state);
        return false;
    }

    if (view)
        view->setStatus(QString::fromLatin1(msg::kWriteRegistry));
    ImportRegFile(regFile);
    ::unlink(QFile::encodeName(regFile).constData());

    RegisterWithHost(folder + QString::fromLatin1(kPluginFileName));

    const QString ownKey = QString::fromLatin1(kOwnKey);
    if (CreateRegistryKey(ownKey)) {
        SetRegistryString(ownKey, QString::fromLatin1(kAppPathValue), folder);
        if (!state.dataOnly)
            SetRegistryString(ownKey, QString::fromLatin1(kVersionValue), QString::fromLatin1(kBuiltInVersion));
    }
    return true;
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
