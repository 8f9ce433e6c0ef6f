/*
 * Moves, deletes and writes item storage on top of the node-storage helpers. MoveItemFolder parks
 * what the dialog wrote into the new folder in a temporary directory under the root folder. It
 * then lets MoveNodeStorageForRename move the old storage and afterwards puts the parked entries
 * back over it. WriteItemKeys writes every item key and the order key through one NodeKeyChange,
 * which commits only when every write succeeded. GroupFolderOf walks from the folder through its
 * page and page node to the group.
 */
#include "commandfolders/items/itemstorage.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/pagenode.h"
#include "bar/nodes/nodestorage.h"
#include "bar/texts/messagetable.h"
#include "commandfolders/items/itemnames.h"
#include "commandfolders/items/itemrecord.h"

#include "os/files.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/stat.h>

namespace {

// lstat does not follow links, so a link, even a broken one, counts as existing.
bool Exists(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool Rename(const QString& from, const QString& to)
{
    // std::rename moves within one file system only; the stage lies under the root folder beside
    // the item folders.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Puts every entry of `staged` into `folder`, in place of an entry of the same name.
bool Unstage(const QString& staged, const QString& folder)
{
    bool all = true;
    for (const os::DirEntry& entry : os::listFolder(staged)) {
        const QString target = folder + u'/' + entry.name;
        // A same-named target is removed first, because renaming onto an existing non-empty folder
        // fails.
        if (Exists(target))
            os::deleteTree(target, folder);
        // A failed entry is noted and the remaining entries are still moved.
        all = Rename(staged + u'/' + entry.name, target) && all;
    }
    return all;
}

}  // namespace

bool MoveItemFolder(CBarNode& owner, const QString& name, const QString& newName, const QString& oldKey,
                    const QString& newKey, const QString& oldFolder, const QString& newFolder,
                    const QString& rootFolder, const KeyMove& renameKey)
{
    // For example, "/r/a/" becomes "/r/a" for lstat and rename.
    const QString to = WithoutTrailing(newFolder, u'/');
    // What the dialog wrote into the new folder waits aside while the old storage moves in.
    QTemporaryDir stage(WithoutTrailing(rootFolder, u'/') + QStringLiteral("/.moving-XXXXXX"));
    const QString staged = stage.path() + QStringLiteral("/new");
    const bool hasStaged = Exists(to);
    // When the new folder is not a real folder, the stage is invalid or the parking fails, the
    // user is told and nothing is moved.
    if (hasStaged && (!stage.isValid() || !IsRealFolder(to) || !Rename(to, staged))) {
        ui::MessageBox(nullptr, QString::asprintf(g_messageTable.Get(MSG_RENAME_FAILED).toUtf8().constData(),
                                                  name.toUtf8().constData(), newName.toUtf8().constData()));
        return false;
    }
    const bool moved =
        MoveNodeStorageForRename(owner, name, newName, oldKey, newKey, oldFolder, newFolder, rootFolder, renameKey);
    // Moved or not, what the dialog wrote stays in the new folder.
    if (hasStaged) {
        // A failed move may leave no new folder, so it is made before the parked entries return.
        if (!Exists(to))
            MakeDirectories(to + u'/');
        Unstage(staged, to);
    }
    return moved;
}

bool DeleteItemStorage(CBarNode& owner, const QString& name, const QString& key, const QString& folder,
                       const QString& rootFolder)
{
    return DeleteNodeStorageOrSay(owner, name, key, folder, rootFolder);
}

bool WriteItemKeys(CBarNode& folder, const QString& containerKey, const std::vector<const ItemRecord*>& items,
                   const QStringList& order)
{
    NodeKeyChange change(folder);
    if (!change.Held())
        return false;
    CRegistryKey key;
    bool written = change.OpenBelow(containerKey, key);
    // Opening only makes sure the container key exists; the key is closed at once, and a failure
    // skips every later write.
    key.Close();
    for (const ItemRecord* item : items)
        written = written && item->WriteKey(change, containerKey + item->GetName() + u'\\');
    written = written && WriteOrderValues(change, containerKey + QLatin1String(kItemOrderKeyName) + u'\\', order);
    return change.Commit(written);
}

QString GroupFolderOf(const CFolderNode* folder)
{
    // Each step is null-checked; a null folder or a missing link gives an empty path.
    const COutBarPage* page = folder ? folder->GetPage() : nullptr;
    const CPageNode* pageNode = page ? page->GetPage() : nullptr;
    const CAppGroupNode* group = pageNode ? pageNode->GetGroup() : nullptr;
    return group ? group->GetFolder() : QString();
}
