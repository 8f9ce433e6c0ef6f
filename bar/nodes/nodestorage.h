#pragma once
// The storage of the bar's nodes (application groups, pages, function folders): their registry
// key trees and disk folder trees. Other hosts share the store and may rename, delete or make
// nodes after this host read its tree; every change here acts on the node this host read, known
// by the identity its key holds, never on whatever bears its name now; what is found changed is
// said (message 266), nothing is written, and the bar reads its tree anew. A failure or a kill
// half way never costs the data.
//
// Every write under a node's key, the node's own values and its content's (items, settings,
// command lists), goes through one door: NodeKeyChange, which checks the node inside the store's
// write transaction and never makes the node's key. Deletes, moves, Pastes into a node and new
// nodes check their node the same way.
#include "bar/base/registrykey.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CBarNode;

// ---- Identities ---------------------------------------------------------------------------------
// A node's key holds its identity (the text value NODEID): written when the node is made, moved
// with its key by a rename, and new for every node a Paste copies; Pack leaves it out and an
// install drops it, so that a node an install brings is new to the hosts that run. A node read
// without one (a store of an older version, an install) gets one under the store's write lock.

// Reads the node's identity from its open key, as the node's Load does; a node whose key holds
// none waits for GiveNodeIds.
void ReadNodeId(CBarNode& node, CRegistryKey& key);
// In one transaction, gives each node read without an identity since the last call a new one,
// when its key still holds none. A key that holds one by now is another host's doing, maybe for
// another node: the node keeps none, and its first change is refused as made meanwhile.
void GiveNodeIds();

enum class NodeCheck {
    Held,    // the store holds the node as this host read it
    Gone,    // its key is gone, or holds another identity: another host renamed or deleted it
    Failed,  // the store could not be read
};
// Whether the store holds `node` (its key with the identity this host read) now; inside the
// caller's transaction for a change. A node read without an identity whose key still holds none is
// given one here (written when the caller's transaction is). The root is always held.
NodeCheck CheckNode(CBarNode& node);

// Whether the store still holds `node` as this host read it, before a dialog makes files for a
// change or after a folder of the node was found gone (read only, under the store's write lock, so
// that a delete under way is waited for; the change itself checks again in its transaction). A
// node found gone is said (ReportNodeGone): false then.
bool NodeHeldOrSay(CBarNode& node);

// ---- The door ------------------------------------------------------------------------------------

// A change of what lies under a node's key: the store's write lock is taken and the node checked
// (CheckNode); a node another host renamed or deleted is said (ReportNodeGone) and nothing is
// written, no key made under its old name. The writes go through Key() and OpenBelow() and land
// together at Commit(). Nested changes join the outer one's transaction.
class NodeKeyChange {
public:
    explicit NodeKeyChange(CBarNode& node);
    ~NodeKeyChange();
    NodeKeyChange(const NodeKeyChange&) = delete;
    NodeKeyChange& operator=(const NodeKeyChange&) = delete;

    // Whether the node is held: false when it is gone or the store failed (either said already).
    bool Held() const { return m_held; }
    // The node's own key, open.
    CRegistryKey& Key() { return m_key; }
    // Opens `key` at `keyPath`, a key below the node's key, made when missing. False when it lies
    // elsewhere or cannot be made.
    bool OpenBelow(const QString& keyPath, CRegistryKey& key);
    // Deletes the key tree at `keyPath` below the node's key; true when it is not there afterwards.
    bool DeleteBelow(const QString& keyPath);
    // Commits the writes, or, when `written` is false (a write failed), drops them. A failure is
    // said with its cause ("nothing of them was written"). False also when the node was not held.
    bool Commit(bool written = true);

private:
    std::optional<os::RegTransaction> m_transaction;
    CRegistryKey m_key;
    QString m_nodeKey;
    QString m_name;
    bool m_held = false;
};

// Writes an order key ("ITEMNUM", "ITEM0", ...) anew from `order`, inside the change, below its
// node. False when a value could not be written.
bool WriteOrderValues(NodeKeyChange& change, const QString& orderKey, const QStringList& order);

// ---- Moves ----------------------------------------------------------------------------------------

enum class StorageMove {
    Moved,         // both trees are at the new places, the old ones are gone
    TargetExists,  // a key or a folder lies at a new place already: nothing was touched
    SourceGone,    // the store does not hold the node as this host read it (another host's doing)
    Unsettled,     // a move left unfinished names either place and cannot be settled: nothing moved
    Failed,        // the folder or the key could not be moved: both stay where they were
};

// The key step of a move: in one registry transaction the key tree is copied (every value,
// whatever its type), compared value by value, and the old key tree deleted; nothing changes when
// any of it fails. Both keys (trailing '\\' optional) must lie below the plug-in's base key.
bool MoveNodeKey(const QString& oldKey, const QString& newKey);

// A key step of the caller's own, in place of MoveNodeKey of the two keys.
using KeyMove = std::function<bool()>;

// Moves the key tree and the folder of a node, or of an item below a function folder, to a new
// name. `owner` is the node itself, or the folder of the item: the store must hold it as this host
// read it. A move left unfinished by another host is settled first; one that cannot be, and names
// either place, refuses the move. Refused when anything lies at the new key or the new folder.
// Otherwise one transaction of the store decides the move: the key moves (MoveNodeKey, or
// `moveKey` when given) and the folder's move is recorded with it. Then the folder follows under
// the store's write lock and the record goes; a folder that cannot follow sends the key back. A
// kill at any moment leaves nothing done or a record that SettleNodeMoves finishes or undoes. A
// missing old folder moves the key alone. Both keys must lie below the plug-in's base key and both
// folders strictly inside `rootFolder`. `cause` (when given) gets why a move failed, or, for a
// move done whose folder's new name the disk did not confirm, why not.
StorageMove MoveNodeStorage(CBarNode& owner, const QString& oldKey, const QString& newKey, const QString& oldFolder,
                            const QString& newFolder, const QString& rootFolder, const KeyMove& moveKey = {},
                            QString* cause = nullptr);

// MoveNodeStorage for a rename: tells the user why it did not happen (the name is taken, the node
// is gone, or the move failed, with its cause, and the node keeps its old name) or that the
// folder's new name may not have reached the disk, and answers whether the node may take the name.
bool MoveNodeStorageForRename(CBarNode& owner, const QString& name, const QString& newName, const QString& oldKey,
                              const QString& newKey, const QString& oldFolder, const QString& newFolder,
                              const QString& rootFolder, const KeyMove& moveKey = {});

// Finishes or undoes what recorded moves left (a kill or a failure between a move's decision and
// its folder's move): each folder goes where its key is (into a folder made there meanwhile, file
// by file, where nothing of that name lies yet), or, when it cannot and nothing lies at the new
// place, the key goes back to its folder. Joins the caller's transaction. True when no record is
// left, so that a purge may decide from the store which folders belong to nothing; else `cause`
// (when given) says which move is left and why, for the user.
bool SettleNodeMoves(QString* cause = nullptr);

// Whether a move left unsettled names the key or the folder, or lies inside or around either (or
// a record cannot be read): nothing may be made or removed there until it is settled.
bool UnsettledMoveAt(const QString& key, const QString& folder);
// Whether a move left unsettled (or a record that cannot be read) names the key or the folder, or
// lies around either: nothing may be made inside them until it is settled.
bool UnsettledMoveHolds(const QString& key, const QString& folder);
// What the user is told of the moves left that name one of the keys or folders (or lie inside or
// around them), one a line; empty when none does.
QString UnsettledMoveText(const QStringList& keys, const QStringList& folders);

// ---- Deletes --------------------------------------------------------------------------------------

enum class StorageDelete { Deleted, Gone, Failed };
// Deletes the key tree `key` and the folder `folder` (strictly inside `rootFolder`; none when
// empty) of a node, or of an item below a function folder, as one: `owner` is the node itself, or
// the folder of the item, and the store must hold it as this host read it. In one transaction the
// folder is put aside under a name of its own and the key deleted; once that is committed the
// folder goes (a kill leaves it aside, and the next purge removes it); when the commit fails, the
// folder comes back. `cause` (when given) gets why it failed.
StorageDelete DeleteNodeStorage(CBarNode& owner, const QString& key, const QString& folder, const QString& rootFolder,
                                QString* cause = nullptr);
// DeleteNodeStorage that says why nothing was deleted (the owner is gone, or the cause of the
// failure, with `name`, the deleted thing's); true when deleted.
bool DeleteNodeStorageOrSay(CBarNode& owner, const QString& name, const QString& key, const QString& folder,
                            const QString& rootFolder);

// ---- New nodes ------------------------------------------------------------------------------------

enum class NewNodeKey {
    Made,        // the key was created (inside the caller's transaction, when there is one)
    NameTaken,   // the store holds a node of that name already
    ParentGone,  // the store does not hold the parent as this host read it
    Failed,      // the store did not take it, or a move left unsettled names the place
};
// Creates the key of a new node `name` below `parent` (its child key is the parent's key +
// "Container\"), with a new identity: asks the store, not this host's memory, whether the name is
// taken, and never recreates a parent that another host renamed or deleted. Says nothing.
NewNodeKey CreateNewNodeKey(CBarNode& parent, const QString& name);
// Says why a key of CreateNewNodeKey was not made ("Name exist", the parent is gone, the store
// failed, with its cause) and answers whether it was. Called once the store's write lock is let go.
bool SayNewNodeKey(NewNodeKey result, CBarNode& parent, const QString& name);
// Both, for a New that needs no more of the transaction.
bool CreateNewNodeKeyOrSay(CBarNode& parent, const QString& name);

// A node's folder (and the levels above it below the module folder), made when it is shown only
// while the store still holds the node and no unsettled move names its folder: a node another
// host renamed or deleted meanwhile gets no folder under its old name. Nothing is written to the
// store.
void CreateShownNodeFolder(CBarNode& node);

// Gives every node identity in the key tree `key` (a Paste's copy) a new one, inside the caller's
// transaction. False when one could not be written.
bool RenewNodeIds(const QString& key);

// ---- Messages -------------------------------------------------------------------------------------

// A message about a change the store did not take: `text`, and below it, when another process kept
// the store's write lock past the wait, that the store is busy (never that it cannot be used).
QString StoreFailureMessage(const QString& text);
// Why the latest write to the store failed, in words for the user (the store's, or that another
// process keeps it busy); `fallback` when nothing is known.
QString StoreFailureCause(const QString& fallback = {});

// Another host renamed or deleted the node `name` after this one read it: says so, below `before`
// when given (once while the bar has not yet read the tree again), and has the bar read its tree
// anew.
void ReportNodeGone(const QString& name, const QString& before = {});
// The changes to the node `name` could not be written: says so with the store's cause.
void ReportNodeNotWritten(const QString& name);
// Says, once, at the start of a host, what SettleNodeMoves could not settle.
void ReportUnsettledMoves(const QString& cause);
