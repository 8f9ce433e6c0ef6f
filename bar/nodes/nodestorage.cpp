#include "bar/nodes/nodestorage.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/nodes/barnode.h"
#include "bar/nodes/treecopy.h"
#include "bar/texts/messagetable.h"
#include "os/files.h"
#include "os/registry.h"
#include "ui/messagebox.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// ---- Key trees -----------------------------------------------------------------------------

bool SameKey(const QString& original, const QString& copy)
{
    CRegistryKey a, b;
    if (!a.Open(os::HKEY_LOCAL_MACHINE, original) || !b.Open(os::HKEY_LOCAL_MACHINE, copy))
        return false;
    QList<RegistryValue> va, vb;
    QStringList ka, kb;
    if (!ReadRegistryValues(a.Handle(), va) || !ReadRegistryValues(b.Handle(), vb) || !CBarNode::ReadSubKeyNames(a, ka)
        || !CBarNode::ReadSubKeyNames(b, kb))
        return false;
    if (va.size() != vb.size() || ka.size() != kb.size())
        return false;
    for (qsizetype i = 0; i < va.size(); ++i)
        if (va[i].name != vb[i].name || va[i].type != vb[i].type || va[i].data != vb[i].data)
            return false;
    for (qsizetype i = 0; i < ka.size(); ++i)
        if (ka[i] != kb[i] || !SameKey(original + ka[i] + u'\\', copy + kb[i] + u'\\'))
            return false;
    return true;
}

bool BelowBaseKey(const QString& key)
{
    const QString base = QLatin1String(kRootRegistryKey);
    return key.size() > base.size() && key.startsWith(base, Qt::CaseInsensitive);
}

}  // namespace

bool MoveNodeKey(const QString& oldKey, const QString& newKey)
{
    const QString fromKey = WithoutTrailing(oldKey, u'\\') + u'\\';
    const QString toKey = WithoutTrailing(newKey, u'\\') + u'\\';
    if (!BelowBaseKey(fromKey) || !BelowBaseKey(toKey))
        return false;
    os::RegTransaction transaction;
    if (!CopyKeyTree(fromKey, toKey, TreeCopy::Exact) || !SameKey(fromKey, toKey))
        return false;  // the transaction rolls the partial copy back
    CRegistryKey key;
    if (!key.DeleteKey(os::HKEY_LOCAL_MACHINE, WithoutTrailing(fromKey, u'\\')))
        return false;
    return transaction.commit() == os::ERROR_SUCCESS;
}

StorageMove MoveNodeStorage(const QString& oldKey, const QString& newKey, const QString& oldFolder,
                            const QString& newFolder, const QString& rootFolder, const KeyMove& moveKey)
{
    const QString from = WithoutTrailing(oldFolder, u'/');
    const QString to = WithoutTrailing(newFolder, u'/');
    const QString fromKey = WithoutTrailing(oldKey, u'\\') + u'\\';
    const QString toKey = WithoutTrailing(newKey, u'\\') + u'\\';
    if (!BelowBaseKey(fromKey) || !BelowBaseKey(toKey))
        return StorageMove::Failed;

    // A purge of another host decides what belongs to nothing under the store's write lock: held
    // from the folder's move to the key's, it never sees the folder under a name no key gives.
    os::RegTransaction transaction;
    if (!transaction.active())
        return StorageMove::Failed;
    struct stat st;
    CRegistryKey probe;
    if (::lstat(Encoded(to).constData(), &st) == 0 || probe.KeyExists(os::HKEY_LOCAL_MACHINE, toKey))
        return StorageMove::TargetExists;

    const bool hasFolder = ::lstat(Encoded(from).constData(), &st) == 0;
    if (hasFolder) {
        if (!S_ISDIR(st.st_mode) || !os::isStrictlyInside(from, rootFolder) || !os::isStrictlyInside(to, rootFolder))
            return StorageMove::Failed;
        if (!os::renameToFreeName(from, to))
            return StorageMove::Failed;
    }
    if ((moveKey ? moveKey() : MoveNodeKey(fromKey, toKey)) && transaction.commit() == os::ERROR_SUCCESS)
        return StorageMove::Moved;
    // The key stays where it was: so does the folder.
    if (hasFolder)
        os::renameToFreeName(to, from);
    return StorageMove::Failed;
}

bool MoveNodeStorageForRename(const QString& name, const QString& newName, const QString& oldKey,
                              const QString& newKey, const QString& oldFolder, const QString& newFolder,
                              const QString& rootFolder, const KeyMove& moveKey)
{
    switch (MoveNodeStorage(oldKey, newKey, oldFolder, newFolder, rootFolder, moveKey)) {
    case StorageMove::Moved:
        return true;
    case StorageMove::TargetExists:
        ui::MessageBox(nullptr, g_messageTable.Get(28));
        return false;
    case StorageMove::Failed:
        ui::MessageBox(nullptr, StoreFailureMessage(QString::asprintf(g_messageTable.Get(MSG_RENAME_FAILED).toUtf8().constData(),
                                                                      name.toUtf8().constData(),
                                                                      newName.toUtf8().constData())));
        return false;
    }
    return false;
}

QString StoreFailureMessage(const QString& text)
{
    return os::registryBusy() ? text + u'\n' + g_messageTable.Get(MSG_STORE_BUSY) : text;
}

void DeleteNodeKey(const QString& regKey)
{
    const QString keyPath = WithoutTrailing(regKey, u'\\');
    if (keyPath.size() < qsizetype(qstrlen(kRootRegistryKey)))
        return;
    CRegistryKey key;
    key.DeleteKey(os::HKEY_LOCAL_MACHINE, keyPath);
}
