#include "bar/nodes/nodestorage.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/dockbar/maindockbar.h"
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

bool IsRootKey(const QString& key)
{
    return WithoutTrailing(key, u'\\').compare(WithoutTrailing(QLatin1String(kRootRegistryKey), u'\\'), Qt::CaseInsensitive) == 0;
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
    // The node is named by what the store holds now: another host may have renamed or deleted it.
    if (!probe.KeyExists(os::HKEY_LOCAL_MACHINE, fromKey))
        return probe.LastResult() == os::ERROR_FILE_NOT_FOUND ? StorageMove::SourceGone : StorageMove::Failed;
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
    const StorageMove moved = MoveNodeStorage(oldKey, newKey, oldFolder, newFolder, rootFolder, moveKey);
    switch (moved) {
    case StorageMove::Moved:
        return true;
    case StorageMove::TargetExists:
        ui::MessageBox(nullptr, g_messageTable.Get(28));
        return false;
    case StorageMove::SourceGone:
    case StorageMove::Failed: {
        const QString failed = QString::asprintf(g_messageTable.Get(MSG_RENAME_FAILED).toUtf8().constData(),
                                                 name.toUtf8().constData(), newName.toUtf8().constData());
        if (moved == StorageMove::SourceGone)
            ReportNodeGone(name, failed);
        else
            ui::MessageBox(nullptr, StoreFailureMessage(failed));
        return false;
    }
    }
    return false;
}

namespace {

// Set from a report of a gone node until the bar has read its tree anew: one message for one
// stale tree, however many of its nodes the change touched.
bool g_treeStale = false;

}  // namespace

void ReportNodeGone(const QString& name, const QString& before)
{
    if (g_treeStale)
        return;
    const QString gone = g_messageTable.Format(MSG_NODE_GONE, name);
    ui::MessageBox(nullptr, before.isEmpty() ? gone : before + u'\n' + gone);
    if (!g_mainBar)
        return;
    g_treeStale = true;
    g_mainBar->ReloadTreeLater([] { g_treeStale = false; });
}

NodeKeyChange::NodeKeyChange(const QString& nodeKey, const QString& name) : m_transaction(std::in_place), m_nodeKey(nodeKey)
{
    // The root is no node another host can rename or delete: its key is made when missing.
    const bool opened = IsRootKey(nodeKey) ? m_key.Create(os::HKEY_LOCAL_MACHINE, nodeKey)
                                          : m_key.Open(os::HKEY_LOCAL_MACHINE, nodeKey);
    if (m_transaction->active() && opened) {
        m_held = true;
        return;
    }
    const bool gone = m_transaction->active() && m_key.LastResult() == os::ERROR_FILE_NOT_FOUND;
    // The store's write lock goes before a message waits for the user.
    m_key.Close();
    m_transaction.reset();
    if (gone)
        ReportNodeGone(name);
    else
        CBarNode::ReportCreateKeyFail(nodeKey);
}

bool NodeKeyChange::Commit()
{
    if (!m_held)
        return false;
    m_key.Close();
    m_held = false;
    const bool committed = m_transaction->commit() == os::ERROR_SUCCESS;
    m_transaction.reset();
    if (!committed)
        CBarNode::ReportCreateKeyFail(m_nodeKey);
    return committed;
}

NewNodeKey CreateNewNodeKey(const QString& parentKey, const QString& name)
{
    const QString parent = WithoutTrailing(parentKey, u'\\') + u'\\';
    const QString key = parent + QStringLiteral("Container\\") + name;
    os::RegTransaction transaction;
    if (!transaction.active())
        return NewNodeKey::Failed;
    CRegistryKey probe;
    if (!IsRootKey(parent) && !probe.KeyExists(os::HKEY_LOCAL_MACHINE, parent))
        return probe.LastResult() == os::ERROR_FILE_NOT_FOUND ? NewNodeKey::ParentGone : NewNodeKey::Failed;
    if (probe.KeyExists(os::HKEY_LOCAL_MACHINE, key))
        return NewNodeKey::NameTaken;
    if (probe.LastResult() != os::ERROR_FILE_NOT_FOUND)
        return NewNodeKey::Failed;
    if (!probe.Create(os::HKEY_LOCAL_MACHINE, key))
        return NewNodeKey::Failed;
    probe.Close();
    return transaction.commit() == os::ERROR_SUCCESS ? NewNodeKey::Made : NewNodeKey::Failed;
}

bool CreateNewNodeKeyOrSay(const QString& parentKey, const QString& parentName, const QString& name)
{
    return SayNewNodeKey(CreateNewNodeKey(parentKey, name), parentKey, parentName, name);
}

bool SayNewNodeKey(NewNodeKey result, const QString& parentKey, const QString& parentName, const QString& name)
{
    switch (result) {
    case NewNodeKey::Made:
        return true;
    case NewNodeKey::NameTaken:
        ui::MessageBox(nullptr, g_messageTable.Get(28));
        return false;
    case NewNodeKey::ParentGone:
        ReportNodeGone(parentName);
        return false;
    case NewNodeKey::Failed:
        CBarNode::ReportCreateKeyFail(WithoutTrailing(parentKey, u'\\') + QStringLiteral("\\Container\\") + name);
        return false;
    }
    return false;
}

void CreateShownNodeFolder(const QString& nodeKey, const QString& folder)
{
    CRegistryKey probe;
    if (probe.KeyExists(os::HKEY_LOCAL_MACHINE, nodeKey) || probe.LastResult() != os::ERROR_FILE_NOT_FOUND)
        CreateModuleSubfolders(folder);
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
