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
#include <QUuid>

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

namespace {

// ---- Recorded moves ----------------------------------------------------------------------------

// A move the store has decided (the key is at its new place) whose folder may not have followed
// yet: kept below the base key until the folder is where the key says.
struct RecordedMove {
    QString id;
    QString fromFolder;
    QString toFolder;
    QString rootFolder;  // both folders lie strictly inside it
    QString fromKey;
    QString toKey;
};

QString MovesKey()
{
    return QLatin1String(kRootRegistryKey) + QStringLiteral("PendingMoves\\");
}

bool PathExists(const QString& path)
{
    struct stat st;
    return ::lstat(Encoded(path).constData(), &st) == 0;
}

bool ReadMove(const QString& id, RecordedMove& move)
{
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, MovesKey() + id))
        return false;
    move.id = id;
    return key.GetString(QStringLiteral("FROM"), move.fromFolder) && key.GetString(QStringLiteral("TO"), move.toFolder)
           && key.GetString(QStringLiteral("ROOT"), move.rootFolder) && key.GetString(QStringLiteral("KEY"), move.fromKey)
           && key.GetString(QStringLiteral("NEWKEY"), move.toKey);
}

bool RecordMove(const RecordedMove& move)
{
    CRegistryKey key;
    return key.Create(os::HKEY_LOCAL_MACHINE, MovesKey() + move.id) && key.SetString(QStringLiteral("FROM"), move.fromFolder)
           && key.SetString(QStringLiteral("TO"), move.toFolder) && key.SetString(QStringLiteral("ROOT"), move.rootFolder)
           && key.SetString(QStringLiteral("KEY"), move.fromKey) && key.SetString(QStringLiteral("NEWKEY"), move.toKey);
}

// Puts the folder where the store says it is; true when it is there (or the node has none).
bool FolderFollows(const RecordedMove& move)
{
    if (!PathExists(move.fromFolder))
        return true;
    return os::isStrictlyInside(move.fromFolder, move.rootFolder) && os::isStrictlyInside(move.toFolder, move.rootFolder)
           && !PathExists(move.toFolder)
           && (os::renameToFreeName(move.fromFolder, move.toFolder) || !PathExists(move.fromFolder));
}

// Under the store's write lock: the folder follows its key, or, when it cannot, the key goes back;
// either way the record goes. False when the store could not take it.
bool Settle(const RecordedMove& move)
{
    if (!FolderFollows(move)) {
        CRegistryKey probe;
        if (probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.toKey) && !probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.fromKey)
            && !MoveNodeKey(move.toKey, move.fromKey))
            return false;
    }
    CRegistryKey key;
    if (!key.DeleteKey(os::HKEY_LOCAL_MACHINE, MovesKey() + move.id) || !key.Open(os::HKEY_LOCAL_MACHINE, MovesKey()))
        return false;
    // The last record takes the key of the records with it: a start looks at nothing more.
    uint32_t records = 0;
    if (os::RegQueryInfoKey(key.Handle(), &records, nullptr) != os::ERROR_SUCCESS)
        return false;
    key.Close();
    return records > 0 || key.DeleteKey(os::HKEY_LOCAL_MACHINE, WithoutTrailing(MovesKey(), u'\\'));
}

}  // namespace

bool SettleNodeMoves()
{
    CRegistryKey probe;
    if (!probe.KeyExists(os::HKEY_LOCAL_MACHINE, MovesKey()))
        return true;
    os::RegTransaction transaction;
    QStringList ids;
    CRegistryKey key;
    if (!transaction.active() || !key.Open(os::HKEY_LOCAL_MACHINE, MovesKey()) || !CBarNode::ReadSubKeyNames(key, ids))
        return false;
    key.Close();
    bool settled = true;
    for (const QString& id : ids) {
        RecordedMove move;
        if (!ReadMove(id, move))
            settled = false;  // its folders are unknown: nothing may be purged
        else if (!Settle(move))
            return false;
    }
    return transaction.commit() == os::ERROR_SUCCESS && settled;
}

StorageMove MoveNodeStorage(const QString& oldKey, const QString& newKey, const QString& oldFolder,
                            const QString& newFolder, const QString& rootFolder, const KeyMove& moveKey)
{
    RecordedMove move{QUuid::createUuid().toString(QUuid::WithoutBraces), WithoutTrailing(oldFolder, u'/'),
                      WithoutTrailing(newFolder, u'/'), rootFolder, WithoutTrailing(oldKey, u'\\') + u'\\',
                      WithoutTrailing(newKey, u'\\') + u'\\'};
    if (!BelowBaseKey(move.fromKey) || !BelowBaseKey(move.toKey))
        return StorageMove::Failed;

    // The store decides the move: in one transaction the key moves and the folder's move is
    // recorded. A kill at any moment leaves either nothing done or a record that the next start,
    // Rename or purge settles (SettleNodeMoves); a purge never sees a folder no key or record names.
    bool hasFolder = false;
    {
        os::RegTransaction transaction;
        SettleNodeMoves();  // what it cannot settle still names its keys and folders, checked below
        if (!transaction.active())
            return StorageMove::Failed;
        CRegistryKey probe;
        // The node is named by what the store holds now: another host may have renamed or deleted it.
        if (!probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.fromKey))
            return probe.LastResult() == os::ERROR_FILE_NOT_FOUND ? StorageMove::SourceGone : StorageMove::Failed;
        if (PathExists(move.toFolder) || probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.toKey))
            return StorageMove::TargetExists;
        struct stat st;
        hasFolder = ::lstat(Encoded(move.fromFolder).constData(), &st) == 0;
        if (hasFolder
            && (!S_ISDIR(st.st_mode) || !os::isStrictlyInside(move.fromFolder, rootFolder)
                || !os::isStrictlyInside(move.toFolder, rootFolder)))
            return StorageMove::Failed;
        if (!(moveKey ? moveKey() : MoveNodeKey(move.fromKey, move.toKey)) || (hasFolder && !RecordMove(move))
            || transaction.commit() != os::ERROR_SUCCESS)
            return StorageMove::Failed;
    }
    if (!hasFolder)
        return StorageMove::Moved;

    // The folder follows (or the key goes back) and the record goes. When the store cannot take
    // that now, the folder follows all the same and the record waits for the next settling; when
    // the record is gone, another process settled it.
    {
        os::RegTransaction transaction;
        RecordedMove recorded;
        if (!transaction.active())
            FolderFollows(move);
        else if (ReadMove(move.id, recorded) && Settle(recorded))
            transaction.commit();
    }
    CRegistryKey probe;
    return probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.toKey) && !PathExists(move.fromFolder) ? StorageMove::Moved
                                                                                              : StorageMove::Failed;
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
