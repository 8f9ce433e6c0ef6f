#pragma once
// Moving a node's storage (its registry key tree and its disk folder tree) to a new name, so that
// a failure or a kill half way never costs the data, and a purge of another host never sees a
// folder that neither a key nor a recorded move names.
#include <QString>

#include <functional>

enum class StorageMove {
    Moved,         // both trees are at the new places, the old ones are gone
    TargetExists,  // a key or a folder lies at a new place already: nothing was touched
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

// Deletes a node's registry key tree (trailing '\' optional); a key shorter than the plug-in's
// base key is never touched.
void DeleteNodeKey(const QString& regKey);
