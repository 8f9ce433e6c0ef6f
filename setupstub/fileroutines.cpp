/*
 * Makes folders, checks paths, and removes an install's own entries below a folder, using Qt's
 * file classes and the os layer's listing, wildcard matching and tree deletion.
 */
#include "fileroutines.h"

#include "setupconstants.h"

#include "os/files.h"

#include <QDir>
#include <QFileInfo>

namespace setup {

bool MakeDirectoryPath(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path) && QFileInfo(path).isDir();
}

bool FileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

void DeleteFolderTree(const QString& folder)
{
    QString root = folder;
    // Trailing separators are stripped so that "/opt/app/" is listed as "/opt/app"; a lone "/" is
    // kept, since the loop stops at one character.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return;
    for (const os::DirEntry& entry : os::listFolder(root)) {
        // Only these four kinds of name are deleted, and the match on "Vantrel.*" goes through the
        // os layer's wildcard rule; any other entry of the folder is left untouched.
        const bool ours = entry.name == QLatin1String(kPluginFileName) || entry.name == QLatin1String("TVTLSYS") ||
                          entry.name == QLatin1String("Container") ||
                          os::matchesWildcard(entry.name, QStringLiteral("Vantrel.*"));
        if (ours)
            os::deleteTree(root + QLatin1Char('/') + entry.name, root);
    }
}

}  // namespace setup
