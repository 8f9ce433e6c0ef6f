#pragma once
// Moves and deletes of an item's storage: its key tree in the registry and its folder tree on
// disk. A move copies both, checks the copies and only then deletes the old ones, so a failure
// half way costs nothing; files that the renaming dialog wrote into the new folder before the
// move (a new icon, the BOM wizard's files) stay there.
#include "bar/nodes/nodestorage.h"

#include <QString>
#include <QStringList>

#include <vector>

class CFolderNode;
class ItemRecord;

// The Modify dialogs' move of a renamed item (`name`, key `oldKey`, folder `oldFolder`) to
// `newName` at `newKey` and `newFolder`; every folder lies strictly inside `rootFolder`. The new
// key must not exist; the new folder holds at most what the renaming dialog wrote into it, which
// wins over a file of the same name in the old folder. In this order: the old folder is copied
// and checked, the key is renamed (`renameKey`, the list's or the tree's step; without one the
// key tree is moved as it is), and only then the old folder deleted. On failure the user is
// told, the old key and folder stay as they were and the copies are gone. True when moved.
// `owner` is the function folder of the item: the store must still hold it as this host read it.
bool MoveItemFolder(CBarNode& owner, const QString& name, const QString& newName, const QString& oldKey,
                    const QString& newKey, const QString& oldFolder, const QString& newFolder,
                    const QString& rootFolder, const KeyMove& renameKey = {});

// Deletes the item's key tree (below the plug-in's base key only) and its folder with
// everything in it (strictly inside `rootFolder`; links are removed, never followed), as one,
// while the store holds `owner` (the item's function folder) as this host read it. False, said
// (with the item's `name`), when nothing was deleted.
bool DeleteItemStorage(CBarNode& owner, const QString& name, const QString& key, const QString& folder,
                       const QString& rootFolder);

// Writes the items' keys below `containerKey` and the order key beside them anew from `order`, in
// one change through the door of `folder`, the items' function folder (nodestorage.h): nothing is
// written when the store does not hold it as this host read it. False, said, when nothing was.
bool WriteItemKeys(CBarNode& folder, const QString& containerKey, const std::vector<const ItemRecord*>& items,
                   const QStringList& order);

// The folder of the application group that holds the function folder (it replaces %APPPATH%);
// empty when there is none.
QString GroupFolderOf(const CFolderNode* folder);
