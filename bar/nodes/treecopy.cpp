#include "bar/nodes/treecopy.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/nodes/barnode.h"
#include "os/files.h"
#include "os/registry.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An exact copy makes each folder new; a forgiving one takes the folder that is there.
bool MakeFolder(const QString& path, TreeCopy mode)
{
    if (mode == TreeCopy::Exact)
        return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0;
    MakeDirectories(path + u'/');
    return IsRealFolder(path);
}

// Another host may remove or replace a file between the listing and its open (a replace by
// rename, the scratch file a writer renames over its target). A file missing at its open is
// taken by its name again: a replaced one is copied as it is now, one gone for good no longer
// belongs to the folder and is left out. Any other failure stays a failure.
bool CopyListedFile(const QString& source, const QString& target, TreeCopy mode)
{
    const QByteArray path = QFile::encodeName(source);
    for (int attempt = 0; attempt < 3; ++attempt) {
        errno = 0;
        if (os::copyFile(source, target, mode == TreeCopy::Forgiving))
            return true;
        if (errno != ENOENT)
            return false;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            return errno == ENOENT;
    }
    return false;
}

bool CopyEntries(const QString& from, const QString& to, TreeCopy mode)
{
    bool whole = true;
    // The destination of a forgiving copy is made only for an entry that needs it.
    bool targetMade = mode == TreeCopy::Exact;
    auto makeTarget = [&] { return targetMade || (targetMade = MakeFolder(to, TreeCopy::Forgiving)); };
    for (const os::DirEntry& entry : os::listFolder(from)) {
        const QString source = from + u'/' + entry.name;
        const QString target = to + u'/' + entry.name;
        bool copied = false;
        if (entry.isLink) {
            QByteArray link;
            copied = makeTarget() && LinkTarget(source, link)
                     && ::symlink(link.constData(), QFile::encodeName(target).constData()) == 0;
        } else if (entry.isFolder) {
            copied = MakeFolder(target, mode) && CopyEntries(source, target, mode);
        } else if (entry.isFile) {
            copied = makeTarget() && CopyListedFile(source, target, mode);
        }
        if (!copied && mode == TreeCopy::Exact)
            return false;
        whole = whole && copied;
    }
    return whole;
}

bool CopyKeyLevel(const QString& from, const QString& to, TreeCopy mode)
{
    const bool exact = mode == TreeCopy::Exact;
    CRegistryKey source, target;
    if (!source.Open(os::HKEY_LOCAL_MACHINE, from) || !target.Create(os::HKEY_LOCAL_MACHINE, to))
        return false;
    QList<RegistryValue> values;
    QStringList subKeys;
    bool whole = ReadRegistryValues(source.Handle(), values) && CBarNode::ReadSubKeyNames(source, subKeys);
    if (!whole && exact)
        return false;
    auto copy = [&](const RegistryValue& value) {
        return os::RegSetValueEx(target.Handle(), value.name, value.type, value.data.constData(),
                                 uint32_t(value.data.size())) == os::ERROR_SUCCESS;
    };
    if (exact) {
        for (const RegistryValue& value : values)
            if (!copy(value))
                return false;
    } else {
        // Texts first, then numbers; other types stay behind.
        for (uint32_t type : {os::REG_SZ, os::REG_DWORD})
            for (const RegistryValue& value : values)
                if (value.type == type)
                    whole = copy(value) && whole;
    }
    source.Close();
    target.Close();
    for (const QString& name : subKeys) {
        const bool copied = CopyKeyLevel(from + name + u'\\', to + name + u'\\', mode);
        if (!copied && exact)
            return false;
        whole = whole && copied;
    }
    return whole;
}

}  // namespace

bool PathLiesWithin(const QString& path, const QString& container, QChar separator)
{
    const QString inner = WithoutTrailing(path, separator) + separator;
    const QString outer = WithoutTrailing(container, separator) + separator;
    return inner.startsWith(outer, Qt::CaseInsensitive);
}

bool ReadRegistryValues(os::HKEY key, QList<RegistryValue>& values)
{
    RegistryValue value;
    uint32_t index = 0;
    int32_t result = os::ERROR_SUCCESS;
    while ((result = os::RegEnumValue(key, index, &value.name, &value.type, &value.data)) == os::ERROR_SUCCESS) {
        values.append(value);
        ++index;
    }
    return result == os::ERROR_NO_MORE_ITEMS;
}

bool CopyKeyTree(const QString& from, const QString& to, TreeCopy mode)
{
    const QString source = WithoutTrailing(from, u'\\') + u'\\';
    const QString target = WithoutTrailing(to, u'\\') + u'\\';
    // A copy into its own subtree would find its own new keys and copy them again, for ever.
    if (PathLiesWithin(target, source, u'\\'))
        return false;
    CRegistryKey probe;
    if (!probe.KeyExists(os::HKEY_LOCAL_MACHINE, source))
        return false;
    return CopyKeyLevel(source, target, mode);
}

bool CopyFolderContents(const QString& from, const QString& to, TreeCopy mode)
{
    const QString source = WithoutTrailing(from, u'/');
    const QString target = WithoutTrailing(to, u'/');
    // Never into its own subtree, and never through a linked folder.
    if (PathLiesWithin(os::canonicalPath(target), os::canonicalPath(source), u'/') || !IsRealFolder(source))
        return false;
    if (mode == TreeCopy::Exact && !MakeFolder(target, mode))
        return false;
    return CopyEntries(source, target, mode);
}

bool CopyRegistryTree(const QString& source, const QString& destination)
{
    const qsizetype bound = qsizetype(qstrlen(kRootRegistryKey));
    if (source.size() < bound || destination.size() < bound)
        return false;
    return CopyKeyTree(source, destination, TreeCopy::Forgiving);
}

bool CopyFolderTree(const QString& source, const QString& destination)
{
    const QString module = GetModuleFolder();
    if (module.isEmpty() || source.size() < module.size() || destination.size() < module.size())
        return false;
    return CopyFolderContents(source, destination, TreeCopy::Forgiving);
}

bool LinkTarget(const QString& path, QByteArray& target)
{
    QByteArray buffer(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer.data(), size_t(buffer.size()));
    if (n < 0 || n >= buffer.size())
        return false;
    target = buffer.left(n);
    return true;
}
