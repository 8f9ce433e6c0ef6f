#pragma once
// Moving a node's storage (its registry key tree and its disk folder tree) to a new name, so that
// a failure or a kill half way never costs the data, and a purge of another host never sees a
// folder that neither a key nor a recorded move names.
#include "bar/base/registrykey.h"

#include <QString>

#include <functional>
#include <optional>

enum class StorageMove {
    Moved,         // both trees are at the new places, the old ones are gone
    TargetExists,  // a key or a folder lies at a new place already: nothing was touched
    SourceGone,    // the store holds no key at the old place (another host renamed or deleted it)
    Failed,        // the folder or the key could not be moved: both stay where they were
};

// The key step of a move: in one registry transaction the key tree is copied (every value,
// whatever its type), compared value by value, and the old key tree deleted; nothing changes when
// any of it fails. Both keys (trailing '\\' optional) must lie below the plug-in's base key.
bool MoveNodeKey(const QString& oldKey, const QString& newKey);

// A key step of the caller's own, in place of MoveNodeKey of the two keys.
using KeyMove = std::function<bool()>;

// Refused when anything lies at the new key or the new folder. Otherwise one transaction of the
// store decides the move: the key moves (MoveNodeKey, or `moveKey` when given) and the folder's
// move is recorded with it. Then the folder follows under the store's write lock and the record
// goes; a folder that cannot follow sends the key back. A kill at any moment leaves nothing done
// or a record that SettleNodeMoves finishes or undoes. A missing old folder moves the key alone.
// Both keys must lie below the plug-in's base key and both folders strictly inside `rootFolder`.
StorageMove MoveNodeStorage(const QString& oldKey, const QString& newKey, const QString& oldFolder,
                            const QString& newFolder, const QString& rootFolder, const KeyMove& moveKey = {});

// Finishes or undoes what recorded moves left (a kill or a failure between a move's decision and
// its folder's move): each folder goes where its key is, or the key back to its folder. Joins the
// caller's transaction. True when no record is left, so that a purge may decide from the store
// which folders belong to nothing.
bool SettleNodeMoves();

// MoveNodeStorage for a rename: tells the user why it did not happen (the name is taken, or the
// move failed and the node keeps its old name) and answers whether the node may take the name.
bool MoveNodeStorageForRename(const QString& name, const QString& newName, const QString& oldKey,
                              const QString& newKey, const QString& oldFolder, const QString& newFolder,
                              const QString& rootFolder, const KeyMove& moveKey = {});

// A message about a change the store did not take: `text`, and below it, when another process kept
// the store's write lock past the wait, that the store is busy (never that it cannot be used).
QString StoreFailureMessage(const QString& text);

// Another host renamed or deleted the node `name` after this one read it: says so, below `before`
// when given (once while the bar has not yet read the tree again), and has the bar read its tree
// anew.
void ReportNodeGone(const QString& name, const QString& before = {});

// A change of a node's own key, named by what the store holds now: the store's write lock is
// taken and the node's key opened, never created, so that a node another host renamed or deleted
// since this host read it is said (ReportNodeGone) and nothing is written, no ghost key made under
// the old name. Every write of the change goes through key() and lands together at commit().
class NodeKeyChange {
public:
    NodeKeyChange(const QString& nodeKey, const QString& name);
    // Whether the key is held: false when the node is gone or the key cannot be opened (either
    // said already).
    bool Held() const { return m_held; }
    CRegistryKey& Key() { return m_key; }
    // Commits the writes; a failure is said. False also when the key was not held.
    bool Commit();

private:
    std::optional<os::RegTransaction> m_transaction;
    CRegistryKey m_key;
    QString m_nodeKey;
    bool m_held = false;
};

enum class NewNodeKey {
    Made,        // the key was created (inside the caller's transaction, when there is one)
    NameTaken,   // the store holds a node of that name already
    ParentGone,  // the parent node's key is gone (another host renamed or deleted it)
    Failed,      // the store did not take it
};
// Creates the key of a new node `name` below the node key `parentKey` (its child key is
// parentKey + "Container\"): asks the store, not this host's memory, whether the name is taken,
// and never recreates a parent that another host renamed or deleted. Says nothing.
NewNodeKey CreateNewNodeKey(const QString& parentKey, const QString& name);
// Says why a key of CreateNewNodeKey was not made ("Name exist", the parent is gone, the store
// failed) and answers whether it was. Called once the store's write lock is let go.
bool SayNewNodeKey(NewNodeKey result, const QString& parentKey, const QString& parentName, const QString& name);
// Both, for a New that needs no more of the transaction.
bool CreateNewNodeKeyOrSay(const QString& parentKey, const QString& parentName, const QString& name);

// A node's folder (and the levels above it below the module folder), made when it is shown only
// while the store still names the node: a node another host renamed or deleted meanwhile gets no
// folder under its old name. Nothing is written to the store.
void CreateShownNodeFolder(const QString& nodeKey, const QString& folder);

// Deletes a node's registry key tree (trailing '\' optional); a key shorter than the plug-in's
// base key is never touched.
void DeleteNodeKey(const QString& regKey);
