#pragma once
// File helpers that are safe by construction: no copy of a file onto itself, files replaced
// atomically, deletes only strictly inside a named root and never through a symbolic link,
// names matched without case as the system's wildcard patterns expect.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

class QFile;

namespace os {

// Both paths name the same file (device and inode, links followed); false when either is missing.
bool sameFile(const QString& a, const QString& b);

// Copies a regular file with its permission bits, through a file beside the target and a rename
// (a link at the target is replaced, not followed). With `overwrite` false an existing target
// makes it fail, the source itself included; with `overwrite` a copy onto the same file does
// nothing and succeeds.
bool copyFile(const QString& from, const QString& to, bool overwrite = true);

// Replaces (or makes) `target` with `content`: written beside it, synced, then renamed over it, so
// a reader sees the old file or the new one, never a part. An existing target keeps its mode. On
// failure errno says why (ENOSPC, EROFS, EISDIR for a folder in the way, ...). The file beside it
// is the target's name after a dot, ".tmp" and letters; the ones that writers killed part-way
// left behind are removed (a writer at work holds a lock on its own).
bool replaceFile(const QString& target, const QByteArray& content);

// Writes all the bytes to a descriptor, again after an interruption or a short write; false with
// errno set when a write fails.
bool writeAll(int fd, const char* data, size_t size);
// The same at byte `at` of the file, its position left as it was.
bool writeAllAt(int fd, const char* data, size_t size, uint64_t at);
// Reads size bytes from byte `at` of the file, its position left as it was; false with errno set
// when a read fails or the file ends before (EIO).
bool readAllAt(int fd, char* data, size_t size, uint64_t at);
// Sets the bytes [at, at + size) written to a file on their way to the disk, without waiting for
// them: the sync that ends the file's writing then waits for little. Nothing where the system
// cannot.
void startWritingOut(int fd, uint64_t at, uint64_t size);

// replaceFile with the content that `fill` writes to the descriptor of the new file (false, with
// errno set, when it cannot), for a content too large to be held whole.
bool replaceFileWith(const QString& target, const std::function<bool(int fd)>& fill);

// Replaces (or makes) several files as one: every new content is first written beside its
// target; only when all are written are they put in place. When one cannot be put in place, the
// targets already replaced get their old files back; no temporary file is left either way. A
// target that exists as anything but a file or a link fails the whole before anything changes.
// Failures set errno as replaceFile's do. The files are put in place in the order given; a kill
// part-way leaves a record beside the first, and the next replaceFiles of the same first file, or
// settleReplacedFiles, gives the targets already replaced their old files back. So a reader sees
// the last file old until all are new, and the others as the last once settled.
bool replaceFiles(const QList<std::pair<QString, QByteArray>>& files);
// What a replaceFiles whose first target was `firstTarget` left when it was killed before its last
// file was in place: the files it had replaced get their old contents back (nothing is done while
// that writer is still at work). A reader of any file but the last calls it before it reads.
void settleReplacedFiles(const QString& firstTarget);
// Tests: makes replaceFiles fail when it is about to put the target in place (true: fail).
void setRenameFaultForTests(std::function<bool(const QString& target)> fault);

// The absolute path with every link and "." or ".." resolved, for paths whose last levels do not
// exist yet too (the existing part is resolved on disk, the rest by name). Empty for "".
QString canonicalPath(const QString& path);

// `path` lies below `root` (canonical paths, so links and ".." cannot lead out); the root itself is
// not inside. False when the root does not exist or is empty.
bool isStrictlyInside(const QString& path, const QString& root);

// Deletes a file, a link or a folder with everything below it. `path` must lie strictly inside
// `root`; a link is unlinked, never followed. True when the path no longer exists.
bool deleteTree(const QString& path, const QString& root);

// Empties a folder that lies strictly inside `root`, the same way; the folder stays. Entries that
// cannot be deleted are skipped. True when the folder could be listed.
bool deleteFolderContents(const QString& folder, const QString& root);

// Wildcard match of a file name without case: '*' any run, '?' one character; "*.*" matches
// every name, with or without a dot.
bool matchesWildcard(const QString& name, const QString& pattern);

struct DirEntry {
    QString name;
    bool isFolder = false;  // a real folder (a link to a folder is not one)
    bool isFile = false;    // a regular file, also when reached through a link
    bool isLink = false;
};
enum ListFilter { ListFiles = 1, ListFolders = 2, ListAll = 3 };

// The entries of `folder` whose names match `pattern`, "." and ".." left out, in name order
// without case. ListFiles gives regular files, ListFolders real folders, ListAll everything.
// A name that is not UTF-8 text is left out, since no path of ours reaches it (paths are UTF-8);
// its bytes go to `notText` when given.
QList<DirEntry> listFolder(const QString& folder, const QString& pattern = QStringLiteral("*"),
                           ListFilter filter = ListAll, QList<QByteArray>* notText = nullptr);

// A file name's bytes for a message: printable ASCII as it is, every other byte as \xNN.
QString escapedName(const QByteArray& name);

// Temporary files of a writer that puts its file in place with a rename: named by a prefix that
// only this writer uses and six letters or digits, made in a folder (a descriptor, or a path),
// and locked (flock) while the returned descriptor or a copy of it stays open. A writer that was
// killed leaves its file unlocked behind, and removeStaleTempFiles takes it away; a file that a
// running writer still holds stays. -1 (or empty) when no file could be made.
int makeLockedTempFileAt(int folderFd, const QByteArray& prefix, unsigned perms, QByteArray* name);
QString makeLockedTempFile(const QString& folder, const QString& prefix, unsigned perms, int* fd);
// Removes the regular files "<prefix>XXXXXX" of the folder that no writer holds; never follows
// a link. The number removed.
int removeStaleTempFilesAt(int folderFd, const QByteArray& prefix);
int removeStaleTempFiles(const QString& folder, const QString& prefix);

// Folders filled under a name of their own before a rename puts them in place (a pasted node's
// copy, a new group's folder): "<prefix>XXXXXX" made in `parent` and locked (flock) while the
// returned descriptor stays open. Empty (and no descriptor) when none could be made.
QString makeLockedTempFolder(const QString& parent, const QString& prefix, int* fd);
// deleteTree of a folder that belongs to nothing, unless a maker still holds it (a folder of
// makeLockedTempFolder whose descriptor is open, in this process or another): a folder being
// filled stays, one whose maker was killed goes. True when the path no longer exists.
bool removeUnheldFolder(const QString& path, const QString& root);

// Renames a file or folder to a name where nothing lies (refused with EEXIST otherwise), on the
// same file system; the folders that hold both names are synced, so the new name lasts.
bool renameToFreeName(const QString& from, const QString& to);
// Syncs the folder, so that the renames inside it last a crash of the system; a failure is kept
// for takeUnsyncedRename (errno is left as it was).
void syncFolder(const QString& folder);
// The cause (an errno) of the latest sync of a folder after a rename of this thread that failed
// (renameToFreeName, replaceFile, replaceFiles), taken: 0 when none failed since the last call. The
// rename took place, but a crash of the system may still undo it.
int takeUnsyncedRename();

// An exclusive lock (flock) on a folder for the scope, waiting for the process that holds it: the
// writers of a file that is replaced as a whole take it, one after the other. Without a lock (the
// folder cannot be opened) the scope goes on unlocked.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

enum class WriteMode { Truncate, Append, CreateNew };

// Opens a file for writing without following a link in its last component (a link there makes
// the open fail). Returns the descriptor, -1 on failure.
int openForWriting(const QString& path, WriteMode mode = WriteMode::Truncate, unsigned perms = 0666);
// The same into a QFile, which then owns the descriptor.
bool openForWriting(QFile& file, const QString& path, WriteMode mode = WriteMode::Truncate, unsigned perms = 0666);

}  // namespace os
