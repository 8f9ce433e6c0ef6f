/*
 * Describes files and folders through lstat and statx, and collects them into a sorted array.
 * FindDataOf is where a path becomes a FindData. FindFile and CollectFiles both go through it and
 * then through FillFromFindData, which joins the folder to the name that FindDataOf took from the
 * path. Add keeps the order by a linear search and an insertion.
 */
#include "bar/base/fileentry.h"

#include "bar/base/pathutils.h"
#include "os/files.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Times before the year 1900 count as unknown.
constexpr int64_t kYear1900 = -2208988800LL;

int64_t KnownTime(int64_t seconds)
{
    return seconds < kYear1900 ? 0 : seconds;
}

}  // namespace

bool FindDataOf(const QString& path, FindData& data)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat own;
    // lstat tells whether the path itself is a link, which chooses the statx flags and sets the
    // link bit.
    if (path.isEmpty() || ::lstat(native.constData(), &own) != 0)
        return false;
    const bool link = S_ISLNK(own.st_mode);
    // A link is described by what it points at; a broken one by itself.
    struct statx st;
    if (::statx(AT_FDCWD, native.constData(), link ? 0 : AT_SYMLINK_NOFOLLOW,
                STATX_BASIC_STATS | STATX_BTIME, &st) != 0
        && ::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return false;

    const QString name = WithoutTrailing(path, u'/');
    // The trailing '/' is dropped first, so "/a/b/" gives the name "b".
    data.name = name.mid(name.lastIndexOf(u'/') + 1);
    int32_t attributes = 0;
    if (S_ISDIR(st.stx_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.stx_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (data.name.startsWith(u'.'))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (link)
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    // FILE_ATTRIBUTE_NORMAL only ever stands alone: a read-only file gets 0x01 and no 0x80.
    data.attributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    data.size = S_ISDIR(st.stx_mode) ? 0 : uint64_t(st.stx_size);
    // stx_mask lacks STATX_BTIME when the file system reports no birth time, and created is then
    // 0.
    data.created = (st.stx_mask & STATX_BTIME) ? KnownTime(st.stx_btime.tv_sec) : 0;
    data.accessed = KnownTime(st.stx_atime.tv_sec);
    data.written = KnownTime(st.stx_mtime.tv_sec);
    return true;
}

void FileEntry::FillFromFindData(const FindData& data, const QString& folder, int32_t newValue)
{
    path = folder + data.name;
    attributes = data.attributes;
    size = data.size;
    value = newValue;
    created = data.created;
    accessed = data.accessed;
    written = data.written;
    reserved3 = 0;
    reserved4 = 0;
}

bool FileEntry::FindFile(const QString& filePath, int32_t newValue)
{
    // "/x/y.dwg" splits into "/x/" and "y.dwg"; a path without '/' gives an empty folder and the
    // whole path as the name.
    const QString folder = filePath.left(filePath.lastIndexOf(u'/') + 1);
    const QString name = filePath.mid(folder.size());
    FindData data;
    bool found = FindDataOf(filePath, data);
    if (!found && !name.isEmpty()) {
        // A wildcard name, or a name that differs in case only: the first match of the listing.
        const QList<os::DirEntry> matches = os::listFolder(folder.isEmpty() ? QStringLiteral(".") : folder, name);
        // FindDataOf takes the name from the matched path, so the record holds the name with its
        // case on disk.
        found = !matches.isEmpty() && FindDataOf(folder + matches.first().name, data);
    }
    if (!found)
        return false;
    FillFromFindData(data, folder, newValue);
    return true;
}

QString FileEntry::GetTitle() const
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString FileEntry::GetExtension() const
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

int CFileEntryArray::Add(const FileEntry& entry, int mode)
{
    auto goesBefore = [&](const FileEntry& other) {
        switch (mode) {
        // With sizes 1, 5 and 9 and a new 5 in kSortSizeAscending, the existing 5 satisfies >=, so
        // the position is 1.
        case kSortSizeAscending: return other.size >= entry.size;
        case kSortSizeDescending: return other.size <= entry.size;
        case kSortPathAscending: return other.path.compare(entry.path, Qt::CaseSensitive) >= 0;
        case kSortPathDescending: return other.path.compare(entry.path, Qt::CaseSensitive) <= 0;
        default: return false;
        }
    };
    int position = 0;
    // The walk is linear, so each addition costs up to the array's length in comparisons.
    while (position < m_entries.size() && !goesBefore(m_entries[position]))
        ++position;
    m_entries.insert(position, entry);
    return position;
}

int CFileEntryArray::AddFile(const QString& path, int mode)
{
    FileEntry entry;
    // A record that is not found keeps attributes -1, which makes IsFolder false.
    entry.FindFile(path, 0);
    return Add(entry, mode);
}

int CFileEntryArray::CollectFiles(const QString& folder, const QString& pattern, bool recurse, int mode, bool folders,
                                  const std::atomic<int>* stop, std::atomic<int>* counter)
{
    int added = 0;
    auto addRecord = [&](const FindData& data) {
        FileEntry entry;
        entry.FillFromFindData(data, folder, 0);
        Add(entry, mode);
        ++added;
        if (counter)
            counter->fetch_add(1);
    };
    auto stopped = [stop] { return stop && stop->load() != 0; };

    // Subfolders first. A link to a folder is listed as a folder but never entered, so a link
    // that points back up the tree cannot make the walk endless.
    for (const os::DirEntry& e : os::listFolder(folder, QStringLiteral("*"))) {
        FindData data;
        if (FindDataOf(folder + e.name, data) && (data.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (folders)
                addRecord(data);
            if (recurse && e.isFolder)
                added += CollectFiles(folder + e.name + u'/', pattern, recurse, mode, folders, stop, counter);
        }
        if (stopped())
            return added;
    }
    for (const os::DirEntry& e : os::listFolder(folder, pattern)) {
        FindData data;
        if (FindDataOf(folder + e.name, data) && !(data.attributes & FILE_ATTRIBUTE_DIRECTORY))
            addRecord(data);
        // The stop flag also ends the file loop, and the records added so far stay in the array.
        if (stopped())
            break;
    }
    return added;
}
