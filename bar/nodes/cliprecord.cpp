#include "bar/nodes/cliprecord.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/base/scratchfolder.h"
#include "bar/nodes/barnode.h"
#include "bar/nodes/nodestorage.h"
#include "bar/nodes/treecopy.h"
#include "bar/texts/messagetable.h"
#include "os/files.h"
#include "os/paths.h"
#include "ui/messagebox.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ContainerFolder()
{
    const QString module = GetModuleFolder();
    return module.isEmpty() ? QString() : module + QStringLiteral("Container/");
}

bool StrictlyBelowBaseKey(const QString& key)
{
    const QString base = QLatin1String(kRootRegistryKey);
    const QString path = WithoutTrailing(key, u'\\');
    return path.size() >= base.size() && path.startsWith(base, Qt::CaseInsensitive);
}

bool NameTaken(const QString& name, const QStringList& taken)
{
    for (const QString& other : taken)
        if (other.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool StorageExists(const QString& key, const QString& folder)
{
    CRegistryKey probe;
    struct stat st;
    const QByteArray path = QFile::encodeName(folder.chopped(1));
    return probe.KeyExists(os::HKEY_LOCAL_MACHINE, key) || ::lstat(path.constData(), &st) == 0;
}

}  // namespace

QString ClipRecordPath()
{
    const QString folder = os::privateFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("VANTREL_COPYPASTE.REC");
}

bool SetClipField(char (&field)[128], const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() >= qsizetype(sizeof field))
        return false;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    return true;
}

bool ClipFieldText(const char (&field)[128], QString& text)
{
    const void* nul = std::memchr(field, 0, sizeof field);
    if (!nul)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(QByteArrayView(field, static_cast<const char*>(nul) - field));
    if (decoder.hasError())
        return false;
    text = decoded;
    return true;
}

bool MakeClipRecord(const QString& tag, const QString& name, const QString& key, const QString& folder,
                    ClipRecord& record)
{
    record = ClipRecord{};
    return SetClipField(record.tag, tag) && SetClipField(record.name, name) && SetClipField(record.key, key)
           && SetClipField(record.folder, folder);
}

bool WriteClipRecord(ClipRecord record)
{
    std::memset(record.head, 0, sizeof record.head);
    std::memcpy(record.head, "ACAD2004", 8);
    const QString path = ClipRecordPath();
    if (path.isEmpty())
        return false;
    return os::replaceFile(path, QByteArray(reinterpret_cast<const char*>(&record), sizeof record));
}

bool ReadClipRecord(ClipRecord& record)
{
    const QString path = ClipRecordPath();
    if (path.isEmpty())
        return false;
    // No link is followed, and a fifo or a device in its place neither blocks nor is read.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    bool whole = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == off_t(sizeof record);
    if (whole) {
        ClipRecord read{};
        size_t done = 0;
        auto* bytes = reinterpret_cast<char*>(&read);
        while (done < sizeof read) {
            const ssize_t n = ::read(fd, bytes + done, sizeof read - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        whole = done == sizeof read;
        if (whole)
            record = read;
    }
    ::close(fd);
    return whole;
}

bool CopyNodeToClip(const char* tag, const QString& name, const QString& key, const QString& folder)
{
    // The name must fit its field. A node's key and folder, which grow with every level of the
    // tree, go into theirs whole when they fit, else below the base key and the module folder
    // (which Paste puts in front again): deep nodes of a tree are copied too.
    QString keyField = key;
    QString folderField = folder;
    const QString base = QLatin1String(kRootRegistryKey);
    const QString module = GetModuleFolder();
    if (key.toUtf8().size() >= qsizetype(sizeof ClipRecord::key)
        && key.startsWith(base + QStringLiteral("Container\\"), Qt::CaseInsensitive))
        keyField = key.mid(base.size());
    if (!key.isEmpty() && folder.toUtf8().size() >= qsizetype(sizeof ClipRecord::folder) && !module.isEmpty()
        && folder.startsWith(module + QStringLiteral("Container/")))
        folderField = folder.mid(module.size());
    ClipRecord record;
    if (!MakeClipRecord(QLatin1String(tag), name, keyField, folderField, record)) {
        ui::MessageBox(nullptr, QString::asprintf(g_messageTable.Get(MSG_CLIP_FIELD_TOO_LONG).toUtf8().constData(),
                                                  name.toUtf8().constData()));
        return false;
    }
    if (WriteClipRecord(record))
        return true;
    // The Copy is said, and no earlier record stays behind for a Paste to take as this one.
    const QString cause = QString::fromLocal8Bit(std::strerror(errno));
    if (const QString path = ClipRecordPath(); !path.isEmpty())
        ::unlink(QFile::encodeName(path).constData());
    ui::MessageBox(nullptr, g_messageTable.Format(MSG_COPY_FAILED, name, cause));
    return false;
}

bool ReadNodeClip(const char* tag, ClipNode& node)
{
    ClipRecord record;
    if (!ReadClipRecord(record))
        return false;
    QString kind, name, key, folder;
    if (!ClipFieldText(record.tag, kind) || !ClipFieldText(record.name, name) || !ClipFieldText(record.key, key)
        || !ClipFieldText(record.folder, folder))
        return false;
    if (kind.compare(QLatin1String(tag), Qt::CaseInsensitive) != 0)
        return false;
    // A key and a folder too long for their fields were written below the base key and the module
    // folder (CopyNodeToClip), where every node lies in Container.
    if (key.startsWith(QStringLiteral("Container\\"), Qt::CaseInsensitive))
        key = QLatin1String(kRootRegistryKey) + key;
    if (folder.startsWith(QStringLiteral("Container/")))
        folder = GetModuleFolder() + folder;
    name = name.trimmed();
    const QString container = ContainerFolder();
    if (!IsValidItemName(name) || !StrictlyBelowBaseKey(key) || container.isEmpty()
        || !os::isStrictlyInside(folder, container))
        return false;
    node = {name, key, folder};
    return true;
}

bool CanPasteNode(const char* tag)
{
    ClipNode node;
    return ReadNodeClip(tag, node);
}

QString FreePasteName(const QString& name, const QStringList& taken, const QString& containerKey,
                      const QString& containerFolder)
{
    QString candidate = name;
    for (int n = 1; NameTaken(candidate, taken)
                    || StorageExists(containerKey + candidate + u'\\', containerFolder + candidate + u'/')
                    || UnsettledMoveAt(containerKey + candidate + u'\\', containerFolder + candidate + u'/');
         ++n)
        candidate = QStringLiteral("Copy %1%2").arg(name, QString::number(n));
    return candidate;
}

QString PasteNodeStorage(const char* tag, const QStringList& taken, CBarNode& container, const QString& containerKey,
                         const QString& containerFolder)
{
    ClipNode node;
    if (!ReadNodeClip(tag, node))
        return QString();
    // A node pasted into itself, or into one of its own children, would copy its copy for ever.
    if (PathLiesWithin(containerKey, node.key, u'\\')
        || PathLiesWithin(os::canonicalPath(containerFolder), os::canonicalPath(node.folder), u'/'))
        return QString();
    // Said with its cause: the system's, or the store's when it did not take the keys.
    auto failed = [&node](const QString& cause) {
        ui::MessageBox(nullptr, StoreFailureMessage(g_messageTable.Format(MSG_PASTE_FAILED, node.name, cause)));
        return QString();
    };
    // The files are copied first, into a folder of its own that no purge takes while this Paste
    // runs, without the store's write lock: other hosts write meanwhile. A node without a folder
    // of its own (or with a link in its place) has only its key to copy.
    const bool hasFolder = IsRealFolder(WithoutTrailing(node.folder, u'/'));
    std::optional<ScratchFolder> files;
    if (hasFolder) {
        files.emplace(containerFolder);
        errno = 0;
        if (!files->IsValid() || !CopyFolderTree(node.folder, files->Path())) {
            const int why = errno ? errno : EIO;
            // A folder went while it was copied: another host renamed or deleted the copied node,
            // or the node pasted into (which took the copy along). Asked under the store's write
            // lock, as NodeHeldOrSay asks: a delete sets the folder aside before its key's delete
            // commits.
            bool sourceGone = false;
            {
                os::RegTransaction lock;
                CRegistryKey source;
                sourceGone = !source.KeyExists(os::HKEY_LOCAL_MACHINE, node.key)
                             && source.LastResult() == os::ERROR_FILE_NOT_FOUND;
            }
            if (sourceGone) {
                ReportNodeGone(node.name);
                return QString();
            }
            if (!NodeHeldOrSay(container))
                return QString();
            return failed(qt_error_string(why));
        }
    }
    // The name is chosen, the keys written and the folder renamed into place inside one short
    // write transaction of the store: a Paste of another process waits for it and then finds the
    // name taken, and a Paste that fails or is killed half way leaves no key (a copied folder left
    // by a kill belongs to nothing, and the next purge removes it).
    std::optional<os::RegTransaction> transaction(std::in_place);
    CRegistryKey source;
    const NodeCheck into = transaction->active() ? CheckNode(container) : NodeCheck::Failed;
    if (into == NodeCheck::Gone
        || (transaction->active() && !source.KeyExists(os::HKEY_LOCAL_MACHINE, node.key)
            && source.LastResult() == os::ERROR_FILE_NOT_FOUND)) {
        // Another host renamed or deleted the node pasted into, or the copied node since the Copy
        // (the copied files go).
        transaction.reset();
        ReportNodeGone(into == NodeCheck::Gone ? container.GetNodeName() : node.name);
        return QString();
    }
    // A rename left unfinished is settled before a name is chosen; a name it still names is passed,
    // and nothing is pasted inside a node it still moves.
    if (!SettleNodeMoves() && UnsettledMoveHolds(containerKey, containerFolder)) {
        transaction.reset();
        ui::MessageBox(nullptr, UnsettledMoveText({containerKey}, {containerFolder}));
        return QString();
    }
    const QString name = FreePasteName(node.name, taken, containerKey, containerFolder);
    const QString key = containerKey + name + u'\\';
    const QString folder = containerFolder + name + u'/';
    errno = 0;
    // The copy is a node of its own, and so is every node within it: each gets a new identity.
    bool copied = into == NodeCheck::Held && CopyRegistryTree(node.key, key) && RenewNodeIds(key);
    QString cause = os::registryWriteFailure();
    if (copied && files && !files->PutInPlace(folder)) {
        copied = false;
        cause = qt_error_string(errno ? errno : EIO);
    }
    if (copied && transaction->commit() == os::ERROR_SUCCESS)
        return name;
    if (files)
        files->TakeBack();
    transaction.reset();  // the store's write lock goes before the message waits for the user
    if (cause.isEmpty())
        cause = os::registryWriteFailure();
    return failed(cause.isEmpty() ? qt_error_string(errno ? errno : EIO) : cause);
}
