#include "regfileimport.h"

#include "grouporder.h"
#include "installertexts.h"
#include "setupconstants.h"

#include "os/codepage.h"
#include "os/registry.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace {

struct ValueLine {
    bool isText = false;
    QString name;
    QString data;  // the text, or the hexadecimal digits
};

std::optional<ValueLine> parseValueLine(const QString& line)
{
    static const QString textSplit = QStringLiteral("\"=\"");
    static const QString dwordSplit = QStringLiteral("\"=dword:");
    ValueLine value;
    if (line.size() >= 2 && line.endsWith(QLatin1Char('"'))) {
        const qsizetype at = line.indexOf(textSplit, 1);
        const qsizetype textBegin = at + textSplit.size();
        // The closing quote must be a quote of its own, not the one that opens the text.
        if (at < 0 || textBegin > line.size() - 1)
            return std::nullopt;
        value.isText = true;
        value.name = line.mid(1, at - 1);
        value.data = line.mid(textBegin, line.size() - 1 - textBegin);
        return value;
    }
    const qsizetype at = line.lastIndexOf(dwordSplit);
    if (at < 1)
        return std::nullopt;
    value.name = line.mid(1, at - 1);
    value.data = line.mid(at + dwordSplit.size());
    return value;
}

// A folder of the packing machine and where its files land below the install folder.
struct FolderMove {
    QString from;  // ends in '/'
    QString to;
};

// The folder that a "Plug-in folder:" or "Outside folder:" line names, ending in '/'; empty for
// any other line, or a folder that is not a full path.
QString packedFolderOf(const QString& line, bool* plugin)
{
    *plugin = line.startsWith(QLatin1String(kPluginFolderLine));
    if (!*plugin && !line.startsWith(QLatin1String(kOutsideFolderLine)))
        return QString();
    QString folder = line.mid(qsizetype(qstrlen(*plugin ? kPluginFolderLine : kOutsideFolderLine)));
    if (!folder.startsWith(QLatin1Char('/')))
        return QString();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

std::vector<FolderMove> folderMoves(const QStringList& lines, const QString& installFolder)
{
    std::vector<FolderMove> moves;
    for (const QString& line : lines) {
        bool plugin = false;
        const QString from = packedFolderOf(line, &plugin);
        if (!from.isEmpty())
            moves.push_back({from, plugin ? installFolder : installFolder + from.mid(1)});
    }
    // The longest first: an outside folder inside the plug-in's lands where its own files do.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const FolderMove& a, const FolderMove& b) { return a.from.size() > b.from.size(); });
    return moves;
}

QString moved(const QString& text, const std::vector<FolderMove>& moves)
{
    for (const FolderMove& m : moves) {
        if (text.startsWith(m.from))
            return m.to + text.mid(m.from.size());
        if (!text.isEmpty() && text.size() + 1 == m.from.size() && m.from.startsWith(text))
            return m.to.chopped(1);  // the folder itself, without its last '/'
    }
    return text;
}

// The file's bytes; false with errno when it cannot be read.
bool readWhole(const QString& path, QByteArray* bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ok = false;
    }
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n >= 0;
        if (n <= 0)
            break;
        bytes->append(buffer, n);
    }
    const int why = errno;
    ::close(fd);
    errno = why;
    return ok;
}

// A node an install brings is a new node to the hosts that run: no identity comes with it, and
// one the key held goes, so that the next host to read it gives it a new one.
int32_t dropNodeIdentity(const QString& keyPath)
{
    os::HKEY key = 0;
    int32_t rc = os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, keyPath, &key);
    if (rc != os::ERROR_SUCCESS)
        return rc;
    rc = os::RegDeleteValue(key, QLatin1String(kNodeIdValue));
    os::RegCloseKey(key);
    return rc == os::ERROR_FILE_NOT_FOUND ? os::ERROR_SUCCESS : rc;
}

}  // namespace

ImportOutcome ImportRegText(const QString& path, const QString& installFolder)
{
    ImportOutcome outcome;
    QByteArray bytes;
    if (!readWhole(path, &bytes)) {
        if (errno == ENOENT) {
            outcome.status = ImportStatus::Missing;
        } else {
            outcome.status = ImportStatus::Unreadable;
            outcome.reason = qt_error_string(errno);
        }
        return outcome;
    }
    const QStringList lines = os::decodeTextLines(bytes);
    const std::vector<FolderMove> moves = folderMoves(lines, installFolder);

    const auto storeFailed = [&outcome](const QString& key) {
        outcome.status = ImportStatus::StoreFailed;
        outcome.failedAt = key;
        outcome.reason = os::registryWriteFailure();
        return outcome;
    };
    std::optional<QString> currentKey;
    QStringList groups;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        RegistryMessage message;
        int32_t rc = os::ERROR_SUCCESS;
        if (line.startsWith(QLatin1Char('['))) {
            // A key that cannot be made still takes the values below it: each says it cannot be
            // opened.
            currentKey = line.mid(1, line.size() - 2);
            rc = TryCreateRegistryKey(*currentKey, &message);
            if (rc == os::ERROR_SUCCESS && IsStoreFailure(dropNodeIdentity(*currentKey)))
                return storeFailed(*currentKey);
            if (IsStoreFailure(rc))
                return storeFailed(*currentKey);
            if (const QString group = GroupOfKey(*currentKey); rc == os::ERROR_SUCCESS && !group.isEmpty())
                groups << group;
        } else if (line.startsWith(QLatin1Char('"'))) {
            const std::optional<ValueLine> value = parseValueLine(line);
            if (!value) {
                // Neither a text nor a number after the first '=': not a value line at all.
                const qsizetype equals = line.indexOf(QLatin1Char('='), 1);
                const QChar after = equals > 0 && equals + 1 < line.size() ? line[equals + 1] : QChar();
                if (equals > 0 && after != QLatin1Char('"') && after != QLatin1Char('d'))
                    continue;
                outcome.lineMessages.push_back(
                    {QString::fromLatin1(msg::kCantCreateLine).arg(line), QString::fromLatin1(msg::kDataCaption)});
                continue;
            }
            if (!currentKey || value->name.compare(QLatin1String(kNodeIdValue), Qt::CaseInsensitive) == 0)
                continue;  // before the first key line, or an identity of the packing store
            rc = value->isText ? TrySetRegistryString(*currentKey, value->name, moved(value->data, moves), &message)
                               : TrySetRegistryDword(*currentKey, value->name, value->data, &message);
            if (IsStoreFailure(rc))
                return storeFailed(*currentKey);
        }
        if (rc != os::ERROR_SUCCESS)
            outcome.lineMessages.push_back(message);
    }
    QString orderKey;
    if (IsStoreFailure(AppendToGroupOrder(groups, &orderKey)))
        return storeFailed(orderKey);
    return outcome;
}

QStringList OutsideFolders(const QByteArray& regText)
{
    QStringList folders;
    for (const QString& line : os::decodeTextLines(regText)) {
        bool plugin = false;
        const QString folder = packedFolderOf(line, &plugin);
        if (!folder.isEmpty() && !plugin)
            folders << folder;
    }
    return folders;
}

QString ImportFailureText(const ImportOutcome& outcome, const QString& path)
{
    const InstallerTexts texts = installerTexts();
    switch (outcome.status) {
    case ImportStatus::Unreadable:
        return texts.regTextUnreadable.arg(path, outcome.reason);
    case ImportStatus::StoreFailed: {
        const QString failed = outcome.failedAt.isEmpty() ? texts.registryStoreFailed.arg(os::registryPath())
                                                          : texts.registryKeyFailed.arg(outcome.failedAt);
        return outcome.reason.isEmpty() ? failed : failed + u'\n' + texts.registryCause.arg(outcome.reason);
    }
    case ImportStatus::Imported:
    case ImportStatus::Missing:
        break;
    }
    return QString();
}

ImportStatus ImportRegFile(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash + 1);
    ImportOutcome outcome;
    {
        os::RegTransaction transaction;
        outcome = ImportRegText(path, folder);
        if (outcome.status == ImportStatus::Imported && transaction.commit() != os::ERROR_SUCCESS)
            outcome = {ImportStatus::StoreFailed, QString(), os::registryWriteFailure(), {}};
    }
    // The boxes wait for their clicks outside the transaction, so that nobody else waits on them.
    if (const QString failure = ImportFailureText(outcome, path); !failure.isEmpty())
        ui::MessageBox(nullptr, failure, QString::fromLatin1(msg::kDataCaption));
    else
        for (const RegistryMessage& message : outcome.lineMessages)
            ShowRegistryMessage(message);
    return outcome.status;
}

}  // namespace setup
