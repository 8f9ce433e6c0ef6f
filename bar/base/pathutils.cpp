/*
 * Keeps the plug-in's folder in a static slot that is filled on first use, and the folder
 * functions use it as a fence: creating, emptying and pruning act only on paths inside it.
 * Alongside sit splitters for '/'-separated paths, string-list helpers that compare without regard
 * to case, and a few fixed texts. SetModuleFolder overrides the slot and marks it known, so a
 * later GetModuleFolder no longer asks the system.
 */
#include "bar/base/pathutils.h"

#include "bar/base/registrykey.h"
#include "os/files.h"
#include "os/paths.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// statics in other files are initialised.
QString& ModuleFolderSlot()
{
    static QString folder;
    return folder;
}

// Kept apart from the slot because an empty folder is a remembered answer ("not found"), which an
// isEmpty test could not tell from "not asked yet".
bool& ModuleFolderKnown()
{
    static bool known = false;
    return known;
}

}  // namespace

QString GetModuleFolder()
{
    if (!ModuleFolderKnown()) {
        // The address of this very function locates the module that holds the code.
        ModuleFolderSlot() = os::moduleFolder(reinterpret_cast<const void*>(&GetModuleFolder));
        ModuleFolderKnown() = true;
    }
    return ModuleFolderSlot();
}

void SetModuleFolder(const QString& folder)
{
    ModuleFolderSlot() = os::withTrailingSlash(folder);
    ModuleFolderKnown() = true;
}

QString ExtractFileName(const QString& path)
{
    // Without a '/', lastIndexOf gives -1 and mid(0) returns the whole path; for "a/b.dwg" it
    // gives 1 and the result is "b.dwg".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString ExtractFolderPath(const QString& path)
{
    // The same -1 case gives left(0), an empty text; "a/b/c.dwg" gives "a/b/".
    return path.left(path.lastIndexOf(u'/') + 1);
}

bool CreateModuleSubfolders(const QString& path)
{
    const QString module = GetModuleFolder();
    if (module.isEmpty() || !path.startsWith(module))
        return true;
    // Nearly always there already, and then its parents are too.
    if (path.endsWith(u'/')) {
        // A single mkdir of the whole path: EEXIST means the full chain is there, so the
        // level-by-level walk below is skipped.
        const int made = ::mkdir(QFile::encodeName(path).constData(), 0777);
        if (made == 0 || errno == EEXIST)
            return true;
    }
    QString folder = module;
    const QString rest = path.mid(module.size());
    // Each '/'-ended piece of the remainder is made in turn, e.g. module "/m/" and path "/m/a/b/"
    // give "/m/a/" then "/m/a/b/"; a last piece without '/' is not made, and mkdir results are
    // ignored.
    for (qsizetype start = 0, slash; (slash = rest.indexOf(u'/', start)) >= 0; start = slash + 1) {
        folder += rest.mid(start, slash - start + 1);
        ::mkdir(QFile::encodeName(folder).constData(), 0777);
    }
    return true;
}

bool DeleteFolderContents(const QString& folder)
{
    const QString module = GetModuleFolder();
    // A folder that is a link, or no folder at all, is refused here, so the delete never starts
    // through a link; the module folder is passed on as the bound.
    if (module.isEmpty() || !IsRealFolder(folder))
        return false;
    return os::deleteFolderContents(folder, module);
}

void RemoveStaleSubfolders(const QString& folder, const QStringList& keep)
{
    const QString module = GetModuleFolder();
    // The third guard keeps the module folder itself from ever being pruned, since it is not
    // strictly inside itself.
    if (module.isEmpty() || !IsRealFolder(folder) || !os::isStrictlyInside(folder, module))
        return;
    // The trailing '/' is dropped so entry paths are joined with exactly one '/'.
    const QString base = WithoutTrailing(folder, u'/');
    for (const os::DirEntry& entry : os::listFolder(base)) {
        if (StringArrayContains(entry.name, keep))
            continue;
        // A link to a folder counts as a subfolder: the link goes, what it points at stays.
        const bool linkedFolder = entry.isLink && QFileInfo(base + u'/' + entry.name).isDir();
        // A folder still being filled under a name of its own (a Paste, a new group) stays.
        if (entry.isFolder || linkedFolder)
            os::removeUnheldFolder(base + u'/' + entry.name, module);
    }
}

void CopyStringArray(QStringList& destination, const QStringList& source)
{
    destination = source;
}

void RemoveStringFromArray(QStringList& array, const QString& text)
{
    // Goes backwards so that removeAt does not shift the elements still to be checked.
    for (qsizetype i = array.size() - 1; i >= 0; --i)
        if (array[i].compare(text, Qt::CaseInsensitive) == 0)
            array.removeAt(i);
}

void SortBySequence(QStringList& names, const QStringList& order)
{
    // Matches are moved out of a working copy in the order's sequence, each order entry taking
    // every match from the back; e.g. names [b, A, c] with order [a, b] give [A, b, c].
    QStringList work = names;
    names.clear();
    for (const QString& entry : order) {
        for (qsizetype i = work.size() - 1; i >= 0; --i) {
            if (work[i].compare(entry, Qt::CaseInsensitive) == 0) {
                names.append(work[i]);
                work.removeAt(i);
            }
        }
    }
    // Leftovers are appended from the back, so they are reversed: leftovers [x, y] come out as y,
    // x.
    for (qsizetype i = work.size() - 1; i >= 0; --i)
        names.append(work[i]);
}

bool StringArrayContains(const QString& text, const QStringList& array)
{
    for (const QString& element : array)
        if (element.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ExtractLispFunctionName(const QString& command)
{
    const QString text = command.trimmed();
    if (!text.startsWith(u'('))
        return text;
    // The name ends at the first blank, or at the closing parenthesis of a call without
    // arguments such as "(name)".
    qsizetype end = 1;
    // For "(setq a 1)" the scan stops at the blank at 5 and mid(1, 4) gives "setq"; "(f)" stops at
    // ')' giving "f"; a lone "(" gives an empty name.
    while (end < text.size() && !text[end].isSpace() && text[end] != u')')
        ++end;
    return text.mid(1, end - 1);
}

QString GetPathFromDrawingLabel(const QString& label)
{
    // For "b.dwg <C:/x/>" the mark is 5, the folder becomes "C:/x/" once '>' is chopped, and the
    // result is "C:/x/b.dwg"; a label without " <" is taken as the path.
    const qsizetype mark = label.indexOf(QLatin1String(" <"));
    if (mark < 0)
        return label;
    QString folder = label.mid(mark + 2);
    if (folder.endsWith(u'>'))
        folder.chop(1);
    return folder + label.left(mark);
}

QString GetUserModeName(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("User");
    case 1: return QStringLiteral("Developer");
    default: return {};
    }
}

QString GetDefaultHomeUrl()
{
    return QStringLiteral("%PATH%TVTLSYS/HomePage/root.htm");
}

QString GetDefaultWebHost()
{
    CRegistryKey key;
    QString host;
    // KeyExists closes the key again, so Open is still needed to read it; a missing, empty or
    // blank value falls back to the fixed host.
    if (key.KeyExists(os::HKEY_LOCAL_MACHINE, QLatin1String(kRootRegistryKey))
        && key.Open(os::HKEY_LOCAL_MACHINE, QLatin1String(kRootRegistryKey))
        && key.GetString(QStringLiteral("WEBHOST"), host) && !host.trimmed().isEmpty())
        return host.trimmed();
    return QStringLiteral("www.tolven.com.tw");
}

QString WithoutTrailing(QString path, QChar separator)
{
    // The size > 1 test keeps a lone separator, so "/" stays "/" while "a//" becomes "a".
    while (path.size() > 1 && path.endsWith(separator))
        path.chop(1);
    return path;
}

bool IsRealFolder(const QString& folder)
{
    struct stat st;
    // lstat, not stat: a symbolic link to a folder reports as a link and so fails S_ISDIR.
    return ::lstat(QFile::encodeName(WithoutTrailing(folder, u'/')).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
