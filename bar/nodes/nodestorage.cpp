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
#include "setupstub/setupconstants.h"
#include "ui/messagebox.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool PathExists(const QString& path)
{
    struct stat st;
    return ::lstat(Encoded(path).constData(), &st) == 0;
}

QString WithSeparator(const QString& path, QChar separator)
{
    return WithoutTrailing(path, separator) + separator;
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

// Whether one of the two paths is the other or lies inside it.
bool Overlap(const QString& a, const QString& b, QChar separator, Qt::CaseSensitivity cs)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString x = WithSeparator(a, separator);
    const QString y = WithSeparator(b, separator);
    return x.startsWith(y, cs) || y.startsWith(x, cs);
}

// The last name of a key path.
QString LastName(const QString& key)
{
    return WithoutTrailing(key, u'\\').section(u'\\', -1);
}

QString WithCause(const QString& text, const QString& cause)
{
    return cause.isEmpty() ? text : text + u'\n' + cause;
}

QString ErrnoText(int error)
{
    return qt_error_string(error ? error : EIO);
}

// ---- Identities ------------------------------------------------------------------------------

QString NodeIdName()
{
    return QLatin1String(setup::kNodeIdValue);
}

QString NewNodeId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The nodes read without an identity, until GiveNodeIds.
QList<QPointer<CBarNode>> g_withoutId;

// What the store holds of the node now; a node read without an identity whose key still holds
// none is given one when `give` (inside a transaction) and taken as held either way.
NodeCheck StoredNodeCheck(CBarNode& node, bool give)
{
    if (IsRootKey(node.GetRegKey()))
        return NodeCheck::Held;
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, node.GetRegKey()))
        return key.LastResult() == os::ERROR_FILE_NOT_FOUND ? NodeCheck::Gone : NodeCheck::Failed;
    QString stored;
    if (!key.GetString(NodeIdName(), stored)) {
        if (key.LastResult() != os::ERROR_FILE_NOT_FOUND)
            return NodeCheck::Failed;
        stored.clear();
    }
    if (!node.NodeId().isEmpty())
        return stored == node.NodeId() ? NodeCheck::Held : NodeCheck::Gone;
    if (!stored.isEmpty())
        return NodeCheck::Gone;
    if (give) {
        const QString id = NewNodeId();
        if (!key.SetString(NodeIdName(), id))
            return NodeCheck::Failed;
        node.SetNodeId(id);
    }
    return NodeCheck::Held;
}

}  // namespace

void ReadNodeId(CBarNode& node, CRegistryKey& key)
{
    QString id;
    if (!key.GetString(NodeIdName(), id))
        id.clear();
    node.SetNodeId(id);
    if (id.isEmpty())
        g_withoutId.append(&node);
}

void GiveNodeIds()
{
    if (g_withoutId.isEmpty())
        return;
    const QList<QPointer<CBarNode>> nodes = std::exchange(g_withoutId, {});
    // Without the store's write lock now, a node gets its identity at its first change.
    os::RegTransaction transaction;
    if (!transaction.active())
        return;
    QList<CBarNode*> given;
    bool written = true;
    for (const QPointer<CBarNode>& node : nodes) {
        CRegistryKey key;
        QString stored;
        if (!node || !node->NodeId().isEmpty() || !key.Open(os::HKEY_LOCAL_MACHINE, node->GetRegKey())
            || (key.GetString(NodeIdName(), stored) && !stored.isEmpty()))
            continue;
        const QString id = NewNodeId();
        written = key.SetString(NodeIdName(), id) && written;
        node->SetNodeId(id);
        given << node;
    }
    if (written && transaction.commit() == os::ERROR_SUCCESS)
        return;
    for (CBarNode* node : given)
        node->SetNodeId({});
}

NodeCheck CheckNode(CBarNode& node)
{
    return StoredNodeCheck(node, true);
}

bool NodeHeldOrSay(CBarNode& node)
{
    NodeCheck check;
    {
        // Under the store's write lock: a delete sets the node's folder aside before its key's
        // delete commits, and callers ask after they found a folder gone. When the lock cannot be
        // had, the store as last committed answers; none is held while the message waits.
        os::RegTransaction lock;
        check = StoredNodeCheck(node, false);
    }
    if (check != NodeCheck::Gone)
        return true;
    ReportNodeGone(node.GetNodeName());
    return false;
}

bool RenewNodeIds(const QString& keyPath)
{
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, keyPath))
        return false;
    QString id;
    bool written = !key.GetString(NodeIdName(), id) || key.SetString(NodeIdName(), NewNodeId());
    QStringList children;
    if (!CBarNode::ReadSubKeyNames(key, children))
        return false;
    key.Close();
    for (const QString& child : children)
        written = RenewNodeIds(WithSeparator(keyPath, u'\\') + child) && written;
    return written;
}

// ---- The door ----------------------------------------------------------------------------------

NodeKeyChange::NodeKeyChange(CBarNode& node)
    : m_transaction(std::in_place), m_nodeKey(WithSeparator(node.GetRegKey(), u'\\')), m_name(node.GetNodeName())
{
    NodeCheck check = m_transaction->active() ? CheckNode(node) : NodeCheck::Failed;
    if (check == NodeCheck::Held) {
        // The root is no node another host can rename or delete: its key is made when missing.
        if (IsRootKey(m_nodeKey) ? m_key.Create(os::HKEY_LOCAL_MACHINE, m_nodeKey)
                                 : m_key.Open(os::HKEY_LOCAL_MACHINE, m_nodeKey)) {
            m_held = true;
            return;
        }
        check = NodeCheck::Failed;
    }
    // The store's write lock goes before a message waits for the user.
    m_key.Close();
    m_transaction.reset();
    if (check == NodeCheck::Gone)
        ReportNodeGone(m_name);
    else
        ReportNodeNotWritten(m_name);
}

NodeKeyChange::~NodeKeyChange() = default;

bool NodeKeyChange::OpenBelow(const QString& keyPath, CRegistryKey& key)
{
    return m_held && WithSeparator(keyPath, u'\\').startsWith(m_nodeKey, Qt::CaseInsensitive)
           && key.Create(os::HKEY_LOCAL_MACHINE, keyPath);
}

bool NodeKeyChange::DeleteBelow(const QString& keyPath)
{
    const QString path = WithoutTrailing(keyPath, u'\\');
    if (!m_held || path.size() < m_nodeKey.size() || !WithSeparator(path, u'\\').startsWith(m_nodeKey, Qt::CaseInsensitive)
        || WithSeparator(path, u'\\').compare(m_nodeKey, Qt::CaseInsensitive) == 0)
        return false;
    CRegistryKey key;
    return key.DeleteKey(os::HKEY_LOCAL_MACHINE, path) || key.LastResult() == os::ERROR_FILE_NOT_FOUND;
}

bool NodeKeyChange::Commit(bool written)
{
    if (!m_held)
        return false;
    m_key.Close();
    m_held = false;
    const bool committed = written && m_transaction->commit() == os::ERROR_SUCCESS;
    m_transaction.reset();
    if (!committed)
        ReportNodeNotWritten(m_name);
    return committed;
}

bool WriteOrderValues(NodeKeyChange& change, const QString& orderKey, const QStringList& order)
{
    // Deleted and written anew together: a failure cannot leave the order half written.
    CRegistryKey key;
    if (!change.DeleteBelow(orderKey) || !change.OpenBelow(orderKey, key))
        return false;
    bool written = key.SetDword(QStringLiteral("ITEMNUM"), uint32_t(order.size())) == os::ERROR_SUCCESS;
    for (qsizetype i = 0; written && i < order.size(); ++i)
        written = key.SetString(QStringLiteral("ITEM%1").arg(i), order[i]);
    return written;
}

// ---- Key trees ---------------------------------------------------------------------------------

namespace {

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

}  // namespace

bool MoveNodeKey(const QString& oldKey, const QString& newKey)
{
    const QString fromKey = WithSeparator(oldKey, u'\\');
    const QString toKey = WithSeparator(newKey, u'\\');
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

// The records of moves left, as far as they can be read; an unreadable one keeps only its id.
// False when the list of records cannot be read.
bool ReadMoves(QList<RecordedMove>& moves, QStringList& unreadable)
{
    // At one moment: another host settles and removes records meanwhile.
    const os::RegReadSnapshot snapshot;
    CRegistryKey probe;
    if (!probe.KeyExists(os::HKEY_LOCAL_MACHINE, MovesKey()))
        return probe.LastResult() == os::ERROR_FILE_NOT_FOUND;
    QStringList ids;
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, MovesKey()) || !CBarNode::ReadSubKeyNames(key, ids))
        return false;
    for (const QString& id : ids) {
        RecordedMove move;
        if (ReadMove(id, move))
            moves << move;
        else
            unreadable << id;
    }
    return true;
}

// What the user is told of a move that is left: which rename, and why it is left.
QString UnsettledText(const RecordedMove& move, const QString& cause)
{
    return WithCause(g_messageTable.Format(MSG_MOVE_UNSETTLED, LastName(move.fromKey), LastName(move.toKey)), cause);
}

QString UnreadableText(const QString& id)
{
    return g_messageTable.Format(MSG_MOVE_RECORD_UNREADABLE, MovesKey() + id);
}

// Moves every entry of `from` into `to` where nothing of its name lies yet, into folders of both
// names entry by entry, and removes `from` once it is empty. False with the first entry that
// stays (and why) in `cause`.
bool MergeFolder(const QString& from, const QString& to, QString& cause)
{
    bool all = true;
    for (const os::DirEntry& entry : os::listFolder(from)) {
        const QString source = from + u'/' + entry.name;
        const QString target = to + u'/' + entry.name;
        struct stat st;
        bool moved = false;
        int why = EEXIST;
        if (::lstat(Encoded(target).constData(), &st) != 0)
            moved = os::renameToFreeName(source, target) || ((why = errno), false);
        else if (entry.isFolder && !entry.isLink && S_ISDIR(st.st_mode))
            moved = MergeFolder(source, target, cause) || ((why = 0), false);
        if (!moved && why && cause.isEmpty())
            cause = target + QStringLiteral(": ") + ErrnoText(why);
        all = moved && all;
    }
    if (all && ::rmdir(Encoded(from).constData()) != 0) {
        if (cause.isEmpty())
            cause = from + QStringLiteral(": ") + ErrnoText(errno);
        all = false;
    }
    return all;
}

enum class Follow {
    Done,      // the folder is where the key is (or the node has none)
    Unsynced,  // it is, but the system did not confirm its new name on the disk
    Blocked,   // it is not, or only in part
};

// Puts the folder where the store says it is. A folder made at the new place meanwhile (a file
// saved there) takes the old folder's entries. A folder that got there earlier is synced again:
// its move may not have reached the disk then.
Follow FolderFollows(const RecordedMove& move, QString& cause)
{
    os::takeUnsyncedRename();
    if (!PathExists(move.fromFolder)) {
        os::syncFolder(move.toFolder.left(move.toFolder.lastIndexOf(u'/')));
    } else if (!os::isStrictlyInside(move.fromFolder, move.rootFolder)
               || !os::isStrictlyInside(move.toFolder, move.rootFolder)) {
        cause = ErrnoText(EINVAL);
        return Follow::Blocked;
    } else if (PathExists(move.toFolder)) {
        if (!IsRealFolder(move.toFolder)) {
            cause = move.toFolder + QStringLiteral(": ") + ErrnoText(EEXIST);
            return Follow::Blocked;
        }
        if (!MergeFolder(move.fromFolder, move.toFolder, cause))
            return Follow::Blocked;
    } else if (!os::renameToFreeName(move.fromFolder, move.toFolder) && PathExists(move.fromFolder)) {
        cause = ErrnoText(errno);
        return Follow::Blocked;
    }
    if (const int unsynced = os::takeUnsyncedRename()) {
        cause = ErrnoText(unsynced);
        return Follow::Unsynced;
    }
    return Follow::Done;
}

// Under the store's write lock: the folder follows its key, or, when it cannot and nothing lies at
// the new place, the key goes back; either way the record goes. False (and why in `cause`) when the
// store could not take it, when the folder could follow only in part, or when its new name was not
// confirmed on the disk (`unsynced`): then the record stays, for the next settling.
bool Settle(const RecordedMove& move, QString& cause, bool* unsynced = nullptr)
{
    switch (FolderFollows(move, cause)) {
    case Follow::Done:
        break;
    case Follow::Unsynced:
        if (unsynced)
            *unsynced = true;
        return false;
    case Follow::Blocked: {
        // A folder at the new place holds what was saved there: the move stays recorded, and
        // nothing of either name goes, until both can be made one.
        if (PathExists(move.toFolder))
            return false;
        CRegistryKey probe;
        if (probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.toKey) && !probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.fromKey)
            && !MoveNodeKey(move.toKey, move.fromKey)) {
            cause = StoreFailureCause(cause);
            return false;
        }
        break;
    }
    }
    CRegistryKey key;
    uint32_t records = 0;
    const bool gone = key.DeleteKey(os::HKEY_LOCAL_MACHINE, MovesKey() + move.id) && key.Open(os::HKEY_LOCAL_MACHINE, MovesKey())
                      && os::RegQueryInfoKey(key.Handle(), &records, nullptr) == os::ERROR_SUCCESS;
    key.Close();
    // The last record takes the key of the records with it: a start looks at nothing more.
    if (gone && (records > 0 || key.DeleteKey(os::HKEY_LOCAL_MACHINE, WithoutTrailing(MovesKey(), u'\\'))))
        return true;
    cause = StoreFailureCause();
    return false;
}

}  // namespace

bool SettleNodeMoves(QString* cause)
{
    QList<RecordedMove> moves;
    QStringList unreadable;
    if (!ReadMoves(moves, unreadable)) {
        if (cause)
            *cause = StoreFailureMessage(g_messageTable.Format(MSG_MOVE_RECORD_UNREADABLE, MovesKey()));
        return false;
    }
    if (moves.isEmpty() && unreadable.isEmpty())
        return true;
    QStringList told;
    for (const QString& id : unreadable)
        told << UnreadableText(id);  // its folders are unknown: nothing may be purged
    os::RegTransaction transaction;
    const QString busy = transaction.active() ? QString() : StoreFailureCause();
    bool settled = unreadable.isEmpty();
    QList<RecordedMove> done;
    for (const RecordedMove& move : moves) {
        QString why = busy;
        // Read again under the lock: another process may have settled it meanwhile.
        RecordedMove now;
        if (transaction.active() && (!ReadMove(move.id, now) || Settle(now, why))) {
            done << move;
            continue;
        }
        settled = false;
        told << UnsettledText(move, why);
    }
    // What was settled stays settled, whatever is left; a commit that fails leaves the records.
    if (transaction.active() && transaction.commit() != os::ERROR_SUCCESS) {
        settled = false;
        for (const RecordedMove& move : done)
            told << UnsettledText(move, StoreFailureCause());
    }
    if (cause)
        *cause = told.join(u'\n');
    return settled;
}

namespace {

// Whether `path` is `place` or lies inside it.
bool Within(const QString& path, const QString& place, QChar separator, Qt::CaseSensitivity cs)
{
    return !path.isEmpty() && !place.isEmpty()
           && WithSeparator(path, separator).startsWith(WithSeparator(place, separator), cs);
}

// Whether a move left (or a record that cannot be read) names the key or the folder: `around`
// counts a move inside them too.
bool UnsettledMove(const QString& key, const QString& folder, bool around)
{
    QList<RecordedMove> moves;
    QStringList unreadable;
    if (!ReadMoves(moves, unreadable) || !unreadable.isEmpty())
        return true;
    for (const RecordedMove& move : moves) {
        for (const QString& moved : {move.fromKey, move.toKey})
            if (around ? Overlap(key, moved, u'\\', Qt::CaseInsensitive) : Within(key, moved, u'\\', Qt::CaseInsensitive))
                return true;
        for (const QString& moved : {move.fromFolder, move.toFolder})
            if (around ? Overlap(folder, moved, u'/', Qt::CaseSensitive) : Within(folder, moved, u'/', Qt::CaseSensitive))
                return true;
    }
    return false;
}

}  // namespace

bool UnsettledMoveAt(const QString& key, const QString& folder)
{
    return UnsettledMove(key, folder, true);
}

bool UnsettledMoveHolds(const QString& key, const QString& folder)
{
    return UnsettledMove(key, folder, false);
}

// What the user is told of the moves left that name one of the keys or folders.
QString UnsettledMoveText(const QStringList& keys, const QStringList& folders)
{
    QList<RecordedMove> moves;
    QStringList unreadable;
    if (!ReadMoves(moves, unreadable))
        return StoreFailureCause();
    QStringList told;
    for (const QString& id : unreadable)
        told << UnreadableText(id);
    for (const RecordedMove& move : moves) {
        bool names = false;
        for (const QString& key : keys)
            names = names || Overlap(key, move.fromKey, u'\\', Qt::CaseInsensitive)
                    || Overlap(key, move.toKey, u'\\', Qt::CaseInsensitive);
        for (const QString& folder : folders)
            names = names || Overlap(folder, move.fromFolder, u'/', Qt::CaseSensitive)
                    || Overlap(folder, move.toFolder, u'/', Qt::CaseSensitive);
        if (names)
            told << UnsettledText(move, {});
    }
    return told.join(u'\n');
}

// ---- Moves -------------------------------------------------------------------------------------

StorageMove MoveNodeStorage(CBarNode& owner, const QString& oldKey, const QString& newKey, const QString& oldFolder,
                            const QString& newFolder, const QString& rootFolder, const KeyMove& moveKey, QString* cause)
{
    QString why;
    auto failed = [&](StorageMove result, const QString& text) {
        if (cause)
            *cause = text;
        return result;
    };
    RecordedMove move{QUuid::createUuid().toString(QUuid::WithoutBraces), WithoutTrailing(oldFolder, u'/'),
                      WithoutTrailing(newFolder, u'/'), rootFolder, WithSeparator(oldKey, u'\\'),
                      WithSeparator(newKey, u'\\')};
    if (!BelowBaseKey(move.fromKey) || !BelowBaseKey(move.toKey))
        return failed(StorageMove::Failed, ErrnoText(EINVAL));

    // The store decides the move: in one transaction the key moves and the folder's move is
    // recorded. A kill at any moment leaves either nothing done or a record that the next start,
    // Rename or purge settles (SettleNodeMoves); a purge never sees a folder no key or record names.
    bool hasFolder = false;
    {
        os::RegTransaction transaction;
        if (!transaction.active())
            return failed(StorageMove::Failed, StoreFailureCause());
        // A move left before this one is settled first: one that names either place would be
        // undone or finished by the folders this move leaves, against the store.
        if (!SettleNodeMoves()
            && (UnsettledMoveAt(move.fromKey, move.fromFolder) || UnsettledMoveAt(move.toKey, move.toFolder)))
            return failed(StorageMove::Unsettled,
                          UnsettledMoveText({move.fromKey, move.toKey}, {move.fromFolder, move.toFolder}));
        // The node as this host read it: another host may have renamed or deleted it, or given its
        // name to another node.
        const NodeCheck check = CheckNode(owner);
        CRegistryKey probe;
        if (check == NodeCheck::Gone
            || (!probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.fromKey) && probe.LastResult() == os::ERROR_FILE_NOT_FOUND))
            return StorageMove::SourceGone;
        if (check != NodeCheck::Held || probe.LastResult() != os::ERROR_SUCCESS)
            return failed(StorageMove::Failed, StoreFailureCause());
        if (PathExists(move.toFolder) || probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.toKey))
            return StorageMove::TargetExists;
        struct stat st;
        hasFolder = ::lstat(Encoded(move.fromFolder).constData(), &st) == 0;
        if (hasFolder
            && (!S_ISDIR(st.st_mode) || !os::isStrictlyInside(move.fromFolder, rootFolder)
                || !os::isStrictlyInside(move.toFolder, rootFolder)))
            return failed(StorageMove::Failed, ErrnoText(S_ISDIR(st.st_mode) ? EINVAL : ENOTDIR));
        if (!(moveKey ? moveKey() : MoveNodeKey(move.fromKey, move.toKey)) || (hasFolder && !RecordMove(move))
            || transaction.commit() != os::ERROR_SUCCESS)
            return failed(StorageMove::Failed, StoreFailureCause());
    }
    if (!hasFolder)
        return StorageMove::Moved;

    // The folder follows (or the key goes back) and the record goes. When the store cannot take
    // that now, the folder follows all the same and the record waits for the next settling; when
    // the record is gone, another process settled it.
    bool unsynced = false;
    {
        os::RegTransaction transaction;
        RecordedMove recorded;
        if (!transaction.active())
            unsynced = FolderFollows(move, why) == Follow::Unsynced;
        else if (ReadMove(move.id, recorded) && Settle(recorded, why, &unsynced))
            transaction.commit();
    }
    // Undone when the key is back at its old place: its folder could not follow (here, or in
    // another host that settled the move first); not done while its record stays and the folder
    // is still at the old place. A folder of the old name without the record was made after the
    // move (by a host that still shows the node there), and the move is done. A key at neither
    // place was moved on by another host after this move was done (its group renamed): the node
    // is renamed, and what comes next finds it gone.
    CRegistryKey probe;
    RecordedMove left;
    if (probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.fromKey)
        || (probe.KeyExists(os::HKEY_LOCAL_MACHINE, move.toKey) && PathExists(move.fromFolder)
            && ReadMove(move.id, left)))
        return failed(StorageMove::Failed, why.isEmpty() ? StoreFailureCause() : why);
    // Done; a folder whose new name the disk did not confirm is said (its record stays).
    return unsynced ? failed(StorageMove::Moved, why) : StorageMove::Moved;
}

bool MoveNodeStorageForRename(CBarNode& owner, const QString& name, const QString& newName, const QString& oldKey,
                              const QString& newKey, const QString& oldFolder, const QString& newFolder,
                              const QString& rootFolder, const KeyMove& moveKey)
{
    QString cause;
    const StorageMove moved = MoveNodeStorage(owner, oldKey, newKey, oldFolder, newFolder, rootFolder, moveKey, &cause);
    const QString failed = g_messageTable.Format(MSG_RENAME_FAILED, name, newName);
    switch (moved) {
    case StorageMove::Moved:
        if (!cause.isEmpty())
            ui::MessageBox(nullptr, WithCause(g_messageTable.Format(MSG_RENAME_UNSYNCED, name, newName), cause));
        return true;
    case StorageMove::TargetExists:
        ui::MessageBox(nullptr, g_messageTable.Get(28));
        return false;
    case StorageMove::SourceGone:
        ReportNodeGone(name, failed);
        return false;
    case StorageMove::Unsettled:
    case StorageMove::Failed:
        ui::MessageBox(nullptr, WithCause(failed, cause));
        return false;
    }
    return false;
}

// ---- Deletes -------------------------------------------------------------------------------------

StorageDelete DeleteNodeStorage(CBarNode& owner, const QString& key, const QString& folder, const QString& rootFolder,
                                QString* cause)
{
    auto failed = [cause](const QString& text) {
        if (cause)
            *cause = text;
        return StorageDelete::Failed;
    };
    const QString keyPath = WithoutTrailing(key, u'\\');
    const QString path = WithoutTrailing(folder, u'/');
    if (!BelowBaseKey(keyPath + u'\\'))
        return failed(ErrnoText(EINVAL));
    QString aside;
    {
        os::RegTransaction transaction;
        if (!transaction.active())
            return failed(StoreFailureCause());
        switch (CheckNode(owner)) {
        case NodeCheck::Held: break;
        case NodeCheck::Gone: return StorageDelete::Gone;
        case NodeCheck::Failed: return failed(StoreFailureCause());
        }
        // The folder goes aside under a name of its own while the key goes: no other host can make
        // a node of the name before the commit, whose folder this delete would take.
        if (!path.isEmpty() && PathExists(path)) {
            aside = path.left(path.lastIndexOf(u'/') + 1) + QStringLiteral(".gone-")
                    + QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Where the folder lies, not where a link in its place points: a link goes as a link.
            if (!os::isStrictlyInside(aside, rootFolder))
                return failed(ErrnoText(EINVAL));
            if (!os::renameToFreeName(path, aside))
                return failed(ErrnoText(errno));
        }
        CRegistryKey deleted;
        const bool keyGone =
            deleted.DeleteKey(os::HKEY_LOCAL_MACHINE, keyPath) || deleted.LastResult() == os::ERROR_FILE_NOT_FOUND;
        if (!keyGone || transaction.commit() != os::ERROR_SUCCESS) {
            const QString why = StoreFailureCause();
            if (!aside.isEmpty())
                os::renameToFreeName(aside, path);
            return failed(why);
        }
    }
    // A kill now leaves the folder aside, which the next purge removes: it belongs to nothing.
    if (!aside.isEmpty())
        os::deleteTree(aside, rootFolder);
    return StorageDelete::Deleted;
}

bool DeleteNodeStorageOrSay(CBarNode& owner, const QString& name, const QString& key, const QString& folder,
                            const QString& rootFolder)
{
    QString cause;
    switch (DeleteNodeStorage(owner, key, folder, rootFolder, &cause)) {
    case StorageDelete::Deleted:
        return true;
    case StorageDelete::Gone:
        ReportNodeGone(owner.GetNodeName());
        return false;
    case StorageDelete::Failed:
        ui::MessageBox(nullptr, WithCause(g_messageTable.Format(MSG_DELETE_FAILED, name), cause));
        return false;
    }
    return false;
}

// ---- New nodes ---------------------------------------------------------------------------------

NewNodeKey CreateNewNodeKey(CBarNode& parent, const QString& name)
{
    const QString key = parent.GetChildKey() + name + u'\\';
    os::RegTransaction transaction;
    if (!transaction.active())
        return NewNodeKey::Failed;
    switch (CheckNode(parent)) {
    case NodeCheck::Held: break;
    case NodeCheck::Gone: return NewNodeKey::ParentGone;
    case NodeCheck::Failed: return NewNodeKey::Failed;
    }
    // A rename left unfinished that names the place would give the new node another's folder.
    if (!SettleNodeMoves() && UnsettledMoveAt(key, parent.GetFolder() + name))
        return NewNodeKey::Failed;
    CRegistryKey probe;
    if (probe.KeyExists(os::HKEY_LOCAL_MACHINE, key))
        return NewNodeKey::NameTaken;
    if (probe.LastResult() != os::ERROR_FILE_NOT_FOUND || !probe.Create(os::HKEY_LOCAL_MACHINE, key)
        || !probe.SetString(NodeIdName(), NewNodeId()))
        return NewNodeKey::Failed;
    probe.Close();
    return transaction.commit() == os::ERROR_SUCCESS ? NewNodeKey::Made : NewNodeKey::Failed;
}

bool CreateNewNodeKeyOrSay(CBarNode& parent, const QString& name)
{
    return SayNewNodeKey(CreateNewNodeKey(parent, name), parent, name);
}

bool SayNewNodeKey(NewNodeKey result, CBarNode& parent, const QString& name)
{
    switch (result) {
    case NewNodeKey::Made:
        return true;
    case NewNodeKey::NameTaken:
        ui::MessageBox(nullptr, g_messageTable.Get(28));
        return false;
    case NewNodeKey::ParentGone:
        ReportNodeGone(parent.GetNodeName());
        return false;
    case NewNodeKey::Failed: {
        QString cause = UnsettledMoveText({parent.GetChildKey() + name}, {parent.GetFolder() + name});
        if (cause.isEmpty())
            cause = StoreFailureCause();
        ui::MessageBox(nullptr, WithCause(g_messageTable.Format(MSG_NEW_NODE_FAILED, name), cause));
        return false;
    }
    }
    return false;
}

void CreateShownNodeFolder(CBarNode& node)
{
    if (StoredNodeCheck(node, false) != NodeCheck::Gone && !UnsettledMoveAt(node.GetRegKey(), node.GetFolder()))
        CreateModuleSubfolders(node.GetFolder());
}

// ---- Messages ----------------------------------------------------------------------------------

QString StoreFailureCause(const QString& fallback)
{
    if (os::registryBusy())
        return g_messageTable.Get(MSG_STORE_BUSY);
    const QString failure = os::registryWriteFailure();
    return failure.isEmpty() ? fallback : failure;
}

QString StoreFailureMessage(const QString& text)
{
    return os::registryBusy() ? text + u'\n' + g_messageTable.Get(MSG_STORE_BUSY) : text;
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

void ReportNodeNotWritten(const QString& name)
{
    ui::MessageBox(nullptr, WithCause(g_messageTable.Format(MSG_NODE_NOT_WRITTEN, name), StoreFailureCause()));
}

void ReportUnsettledMoves(const QString& cause)
{
    if (!cause.isEmpty())
        ui::MessageBox(nullptr, cause);
}
