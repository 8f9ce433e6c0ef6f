#include "files.h"

#include "codepage.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace os {

namespace {

QByteArray enc(const QString& path)
{
    return QFile::encodeName(path);
}

// realpath of an existing path; empty when it does not exist.
QString realPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    char* resolved = ::realpath(enc(path).constData(), nullptr);
    if (!resolved)
        return QString();
    QString result = QFile::decodeName(resolved);
    free(resolved);
    return result;
}

bool insideCanonical(const QString& path, const QString& root)
{
    if (path.isEmpty() || root.isEmpty())
        return false;
    if (root == u"/")
        return path.size() > 1 && path.startsWith(u'/');
    return path.size() > root.size() + 1 && path.startsWith(root) && path.at(root.size()) == u'/';
}

QString folderOf(const QString& target)
{
    const qsizetype slash = target.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : target.left(slash));
}

// The cause of the latest sync of a folder after a rename that failed, until it is taken.
thread_local int t_unsyncedRename = 0;

}  // namespace

void syncFolder(const QString& folder)
{
    const int saved = errno;
    const int dir = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0)
        t_unsyncedRename = errno;
    if (dir >= 0)
        ::close(dir);
    errno = saved;
}

namespace {

// The errno of the first step that failed, kept across the clean-up after it.
struct FirstError {
    int error = 0;
    bool fail()
    {
        if (error == 0)
            error = errno != 0 ? errno : EIO;
        return false;
    }
};

// The name of files beside a target, before their six letters: "." + the target's name + ".tmp",
// the name cut at a character so that the whole fits the file system's 255 bytes.
QByteArray besidePrefix(const QString& base)
{
    constexpr qsizetype kNameMax = 255, kAround = 1 + 4 + 6;
    return '.' + leftUtf8(enc(base), kNameMax - kAround) + ".tmp";
}

// Writes a new file beside `target` through `fill` (mode given, synced, closed); its path, or empty
// when it could not be written (nothing is left then, and error says why). `held` keeps a copy of
// its descriptor, and so its lock, until the caller has put it in place.
QByteArray makeBeside(const QString& target, mode_t mode, const std::function<bool(int)>& fill, FirstError& error,
                      int& held)
{
    held = -1;
    const QString folder = folderOf(target);
    const QString base = target.mid(target.lastIndexOf(u'/') + 1);
    if (base.isEmpty()) {
        errno = EISDIR;
        error.fail();
        return {};
    }
    // The file is "." + the target's name + ".tmp" + six letters, locked while it is written
    // (makeLockedTempFile): the ones of earlier writes that a kill left go first. A name too long
    // for that is cut at a character, so that the file beside it fits the file system's 255 bytes.
    const int dir = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error.fail();
        return {};
    }
    const QByteArray prefix = besidePrefix(base);
    removeStaleTempFilesAt(dir, prefix);
    ::close(dir);
    QByteArray temp;
    const int fd = makeLockedTempFileAt(AT_FDCWD, enc(folder + u'/') + prefix, 0600, &temp);
    if (fd < 0) {
        error.fail();
        return {};
    }
    bool ok = fill(fd) || error.fail();
    ok = (::fchmod(fd, mode & 07777) == 0 || error.fail()) && ok;
    ok = (::fsync(fd) == 0 || error.fail()) && ok;
    if (ok && (held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0)
        ok = error.fail();
    ok = (::close(fd) == 0 || error.fail()) && ok;
    if (!ok) {
        ::unlink(temp.constData());
        if (held >= 0)
            ::close(std::exchange(held, -1));
        return {};
    }
    return temp;
}

// Writes a new file beside `target` through `fill`, then renames it over the target. On failure
// errno says why.
bool writeBeside(const QString& target, mode_t mode, const std::function<bool(int)>& fill)
{
    FirstError error;
    int held = -1;
    const QByteArray temp = makeBeside(target, mode, fill, error, held);
    bool ok = !temp.isEmpty();
    if (ok && ::rename(temp.constData(), enc(target).constData()) != 0) {
        ok = error.fail();
        ::unlink(temp.constData());
    }
    if (held >= 0)
        ::close(held);
    if (ok)
        syncFolder(folderOf(target));
    errno = error.error;
    return ok;
}

std::function<bool(const QString&)> g_renameFault;

// The name still names the file open as `fd` (it was neither removed nor replaced meanwhile).
bool stillNamed(int folderFd, const char* name, int fd)
{
    struct stat byName, byFd;
    return ::fstatat(folderFd, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &byFd) == 0 &&
           byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

// While replaceFiles puts several files in place it keeps a record beside the first target: for
// each target whether it existed, the device, the inodes of its old and new files, its path and
// the temporary one (fields ended by NUL). A writer killed before its last target was in place
// leaves it, and the next one to look gives the targets already replaced their old files back.
QByteArray replaceRecordPath(const QByteArray& firstTarget)
{
    static constexpr char kSuffix[] = ".replacing";
    constexpr qsizetype kNameMax = 255;
    const qsizetype slash = firstTarget.lastIndexOf('/');
    return firstTarget.left(slash + 1) + '.' +
           leftUtf8(firstTarget.mid(slash + 1), kNameMax - 1 - qsizetype(sizeof kSuffix - 1)) + kSuffix;
}

// The record opened and locked: -1 when there is none (or, with `create`, none could be made),
// or when another writer holds it and `wait` is false.
int lockReplaceRecord(const QByteArray& path, bool create, bool wait)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = create ? ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)
                              : ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return -1;
        int locked;
        while ((locked = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            ::close(fd);
            return -1;
        }
        // The one who held it before may have settled it and taken it away meanwhile.
        if (stillNamed(AT_FDCWD, path.constData(), fd))
            return fd;
        ::close(fd);
        if (!create)
            return -1;
    }
    errno = EBUSY;
    return -1;
}

// Settles what the record says: when its last target holds its new file the set was complete,
// and only the old files under the temporary names go; otherwise every target replaced gets its
// old file back and the new files go. Each step checks the inodes, so a settle that was itself
// cut short can be run again.
void settleReplaceRecord(int fd)
{
    QByteArray content;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        content.append(buffer, n);
        at += n;
    }
    struct RecordStep {
        bool existed;
        dev_t dev;
        ino_t oldIno, newIno;
        QByteArray target, temp;
    };
    std::vector<RecordStep> steps;
    const QList<QByteArray> fields = content.split('\0');
    for (qsizetype i = 0; i + 6 <= fields.size(); i += 6)
        steps.push_back({fields[i] == "1", dev_t(fields[i + 1].toULongLong()), ino_t(fields[i + 2].toULongLong()),
                         ino_t(fields[i + 3].toULongLong()), fields[i + 4], fields[i + 5]});
    if (steps.empty())
        return;
    auto holds = [](const QByteArray& path, dev_t dev, ino_t ino) {
        struct stat st;
        return ::lstat(path.constData(), &st) == 0 && st.st_dev == dev && st.st_ino == ino;
    };
    const bool complete = holds(steps.back().target, steps.back().dev, steps.back().newIno);
    for (const RecordStep& s : steps) {
        if (!complete && holds(s.target, s.dev, s.newIno)) {
            if (!s.existed)
                ::unlink(s.target.constData());
            else if (holds(s.temp, s.dev, s.oldIno))
                ::renameat2(AT_FDCWD, s.temp.constData(), AT_FDCWD, s.target.constData(), RENAME_EXCHANGE);
        }
        if (holds(s.temp, s.dev, s.newIno) || (s.existed && holds(s.temp, s.dev, s.oldIno)))
            ::unlink(s.temp.constData());
    }
    for (const RecordStep& s : steps)
        syncFolder(folderOf(QFile::decodeName(s.target)));
}

mode_t defaultFileMode()
{
    // The mode a plain new file would get: 0666 less the umask (read without changing it).
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return 0666 & ~mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    }
    return 0644;
}

// The mode a replaced file keeps, or a new one gets: `st` is what lstat says of the target, null
// when there is none.
mode_t modeFor(const struct stat* st)
{
    return st && S_ISREG(st->st_mode) ? st->st_mode : defaultFileMode();
}

mode_t modeFor(const QString& target)
{
    struct stat st;
    return modeFor(::lstat(enc(target).constData(), &st) == 0 ? &st : nullptr);
}

bool removeAt(int dirfd, const QByteArray& name);

// Deletes every entry of the open folder; true when all went.
bool emptyAt(int fd)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return false;
    }
    QList<QByteArray> names;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names << QByteArray(e->d_name);
    }
    ::closedir(dir);
    bool ok = true;
    for (const QByteArray& name : names)
        ok = removeAt(fd, name) && ok;
    return ok;
}

bool removeAt(int dirfd, const QByteArray& name)
{
    struct stat st;
    if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        // O_NOFOLLOW: should the folder have been swapped for a link meanwhile, the open fails.
        const int fd = ::openat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            emptyAt(fd);
            ::close(fd);
        }
        return ::unlinkat(dirfd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
    }
    return ::unlinkat(dirfd, name.constData(), 0) == 0 || errno == ENOENT;
}

}  // namespace

bool sameFile(const QString& a, const QString& b)
{
    struct stat sa, sb;
    if (a.isEmpty() || b.isEmpty() || ::stat(enc(a).constData(), &sa) != 0 || ::stat(enc(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool copyFile(const QString& from, const QString& to, bool overwrite)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    const int src = ::open(enc(from).constData(), O_RDONLY | O_CLOEXEC);
    if (src < 0)
        return false;
    struct stat ss, st;
    bool ok = ::fstat(src, &ss) == 0 && S_ISREG(ss.st_mode);
    // Without overwrite an existing target refuses the copy, even when it is the source itself:
    // the caller asks before it overwrites.
    if (ok && !overwrite && ::lstat(enc(to).constData(), &st) == 0)
        ok = false;
    if (ok && ::stat(enc(to).constData(), &st) == 0 && st.st_dev == ss.st_dev && st.st_ino == ss.st_ino) {
        ::close(src);
        return true;  // onto itself: writing would truncate the source
    }
    if (ok) {
        ok = writeBeside(to, ss.st_mode, [src](int fd) {
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::read(src, buffer, sizeof buffer);
                if (n == 0)
                    return true;
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    return false;
                }
                if (!writeAll(fd, buffer, size_t(n)))
                    return false;
            }
        });
    }
    ::close(src);
    return ok;
}

bool replaceFile(const QString& target, const QByteArray& content)
{
    if (target.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    return writeBeside(target, modeFor(target), [&content](int fd) {
        return writeAll(fd, content.constData(), size_t(content.size()));
    });
}

namespace {

// Moves all the bytes through step(bytes, count), which moves some of them (none: the file ended
// before them, EIO) or fails (-1 with errno set), again after an interruption or a short move.
template <class Byte, class Step>
bool moveAll(Byte* data, size_t size, Step step)
{
    while (size > 0) {
        const ssize_t n = step(data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

bool writeAll(int fd, const char* data, size_t size)
{
    return moveAll(data, size, [fd](const char* p, size_t n) { return ::write(fd, p, n); });
}

bool writeAllAt(int fd, const char* data, size_t size, uint64_t at)
{
    return moveAll(data, size, [fd, &at](const char* p, size_t n) {
        const ssize_t written = ::pwrite(fd, p, n, off_t(at));
        if (written > 0)
            at += uint64_t(written);
        return written;
    });
}

bool readAllAt(int fd, char* data, size_t size, uint64_t at)
{
    return moveAll(data, size, [fd, &at](char* p, size_t n) {
        const ssize_t got = ::pread(fd, p, n, off_t(at));
        if (got > 0)
            at += uint64_t(got);
        return got;
    });
}

void startWritingOut(int fd, uint64_t at, uint64_t size)
{
    ::sync_file_range(fd, off_t(at), off_t(size), SYNC_FILE_RANGE_WRITE);
}

bool replaceFileWith(const QString& target, const std::function<bool(int fd)>& fill)
{
    if (target.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    return writeBeside(target, modeFor(target), fill);
}

bool replaceFiles(const QList<std::pair<QString, QByteArray>>& files)
{
    struct Step {
        QByteArray target, temp;
        mode_t mode = 0;
        bool existed = false;
        bool done = false;
        int held = -1;  // the new file, locked until the end
        int old = -1;   // the old one, locked once it lies under the temporary name
    };
    FirstError error;
    // The record of several files, locked throughout: a writer of the same files waits, and what a
    // killed one left is settled before anything is looked at.
    struct Record {
        QByteArray path;
        int fd = -1;
        ~Record()
        {
            if (fd >= 0) {
                ::unlink(path.constData());
                ::close(fd);
            }
        }
    } record;
    if (files.size() > 1 && !files.front().first.isEmpty()) {
        record.path = replaceRecordPath(enc(files.front().first));
        if ((record.fd = lockReplaceRecord(record.path, true, true)) < 0)
            return false;
        settleReplaceRecord(record.fd);
    }
    // One look at each target. Anything but a file or a link where a file goes fails the whole
    // before anything is written.
    std::vector<Step> steps;
    steps.reserve(size_t(files.size()));
    for (const auto& [target, content] : files) {
        if (target.isEmpty()) {
            errno = ENOENT;
            return false;
        }
        Step s;
        s.target = enc(target);
        struct stat st;
        s.existed = ::lstat(s.target.constData(), &st) == 0;
        if (s.existed && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
            return false;
        }
        s.mode = modeFor(s.existed ? &st : nullptr);
        steps.push_back(std::move(s));
    }
    auto finish = [&steps] {
        for (Step& s : steps) {
            if (!s.temp.isEmpty())
                ::unlink(s.temp.constData());
            for (int fd : {s.held, s.old})
                if (fd >= 0)
                    ::close(fd);
        }
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const QByteArray& content = files[qsizetype(i)].second;
        steps[i].temp = makeBeside(
            files[qsizetype(i)].first, steps[i].mode,
            [&content](int fd) { return writeAll(fd, content.constData(), size_t(content.size())); }, error,
            steps[i].held);
        if (steps[i].temp.isEmpty()) {
            finish();
            errno = error.error;
            return false;
        }
        // The old file will lie under the temporary name for a while: locked, it is no leftover.
        if (steps[i].existed && (steps[i].old = ::open(steps[i].target.constData(),
                                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) >= 0)
            ::flock(steps[i].old, LOCK_EX | LOCK_NB);
    }
    if (record.fd >= 0) {
        QByteArray text;
        for (Step& s : steps) {
            struct stat now, fresh;
            if (::fstat(s.held, &fresh) != 0 || (s.existed && ::lstat(s.target.constData(), &now) != 0)) {
                error.fail();
                finish();
                errno = error.error;
                return false;
            }
            text += (s.existed ? "1" : "0") + QByteArray(1, '\0') + QByteArray::number(qulonglong(fresh.st_dev)) + '\0' +
                    QByteArray::number(qulonglong(s.existed ? now.st_ino : 0)) + '\0' +
                    QByteArray::number(qulonglong(fresh.st_ino)) + '\0' + s.target + '\0' + s.temp + '\0';
        }
        if (::ftruncate(record.fd, 0) != 0 || ::pwrite(record.fd, text.constData(), size_t(text.size()), 0) != text.size() ||
            ::fsync(record.fd) != 0) {
            error.fail();
            finish();
            errno = error.error;
            return false;
        }
    }
    // An existing target is exchanged with its new file, so that its old file stays at hand
    // (under the temporary name) until every target is in place.
    bool ok = true;
    for (Step& s : steps) {
        if (g_renameFault && g_renameFault(QFile::decodeName(s.target))) {
            errno = EIO;
            ok = error.fail();
            break;
        }
        const unsigned flags = s.existed ? RENAME_EXCHANGE : RENAME_NOREPLACE;
        if (::renameat2(AT_FDCWD, s.temp.constData(), AT_FDCWD, s.target.constData(), flags) != 0) {
            ok = error.fail();
            break;
        }
        s.done = true;
    }
    if (!ok) {
        for (const Step& s : steps) {
            if (!s.done)
                continue;
            if (s.existed)
                ::renameat2(AT_FDCWD, s.temp.constData(), AT_FDCWD, s.target.constData(), RENAME_EXCHANGE);
            else
                ::unlink(s.target.constData());
        }
    }
    finish();  // the old files (or the unused new ones)
    // Each folder once: the files replaced together mostly lie side by side.
    QStringList synced;
    for (const auto& [target, content] : files) {
        if (const QString folder = folderOf(target); !synced.contains(folder)) {
            syncFolder(folder);
            synced << folder;
        }
    }
    errno = error.error;
    return ok;
}

void setRenameFaultForTests(std::function<bool(const QString& target)> fault) { g_renameFault = std::move(fault); }

void settleReplacedFiles(const QString& firstTarget)
{
    if (firstTarget.isEmpty())
        return;
    const QByteArray path = replaceRecordPath(enc(firstTarget));
    const int fd = lockReplaceRecord(path, false, false);
    if (fd < 0)
        return;  // none, or its writer is at work
    settleReplaceRecord(fd);
    ::unlink(path.constData());
    ::close(fd);
}

QString canonicalPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString absolute = path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path;
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    // The longest part that exists is resolved on disk; the rest cannot hold links.
    QString result = QStringLiteral("/");
    qsizetype done = 0;
    for (qsizetype n = parts.size(); n > 0; --n) {
        const QString resolved = realPath(u'/' + parts.mid(0, n).join(u'/'));
        if (!resolved.isEmpty()) {
            result = resolved;
            done = n;
            break;
        }
    }
    for (qsizetype i = done; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part == u".")
            continue;
        if (part == u"..") {
            const qsizetype slash = result.lastIndexOf(u'/');
            result = slash <= 0 ? QStringLiteral("/") : result.left(slash);
            continue;
        }
        if (!result.endsWith(u'/'))
            result += u'/';
        result += part;
    }
    return result;
}

bool isStrictlyInside(const QString& path, const QString& root)
{
    return insideCanonical(canonicalPath(path), realPath(root));
}

bool deleteTree(const QString& path, const QString& root)
{
    const QString canonicalRoot = realPath(root);
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    const QString name = trimmed.mid(slash + 1);
    if (canonicalRoot.isEmpty() || name.isEmpty() || name == u"." || name == u"..")
        return false;
    // The folder that holds the entry is resolved; the entry itself is not, so a link is removed
    // as a link.
    const QString parent = canonicalPath(slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : trimmed.left(slash)));
    const QString full = (parent == u"/" ? QString() : parent) + u'/' + name;
    if (!insideCanonical(full, canonicalRoot))
        return false;
    const int dir = ::open(enc(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno == ENOENT;
    const bool ok = removeAt(dir, enc(name));
    ::close(dir);
    return ok;
}

bool deleteFolderContents(const QString& folder, const QString& root)
{
    const QString canonicalRoot = realPath(root);
    const QString canonicalFolder = realPath(folder);
    if (!insideCanonical(canonicalFolder, canonicalRoot))
        return false;
    const int fd = ::open(enc(canonicalFolder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    emptyAt(fd);
    ::close(fd);
    return true;
}

bool matchesWildcard(const QString& name, const QString& pattern)
{
    if (pattern == u"*" || pattern == u"*.*")
        return true;
    const QList<uint> n = name.toCaseFolded().toUcs4();
    const QList<uint> p = pattern.toCaseFolded().toUcs4();
    qsizetype i = 0, j = 0, star = -1, mark = 0;
    while (i < n.size()) {
        if (j < p.size() && (p[j] == '?' || p[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == '*') {
            star = j++;
            mark = i;
        } else if (star >= 0) {
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == '*')
        ++j;
    return j == p.size();
}

QList<DirEntry> listFolder(const QString& folder, const QString& pattern, ListFilter filter, QList<QByteArray>* notText)
{
    QList<DirEntry> entries;
    const int fd = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return entries;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return entries;
    }
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (!isValidUtf8(e->d_name)) {
            if (notText)
                *notText << QByteArray(e->d_name);
            continue;
        }
        DirEntry entry;
        entry.name = QString::fromUtf8(e->d_name);
        if (!matchesWildcard(entry.name, pattern))
            continue;
        struct stat st;
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entry.isLink = S_ISLNK(st.st_mode);
        entry.isFolder = S_ISDIR(st.st_mode);
        entry.isFile = S_ISREG(st.st_mode);
        if (entry.isLink && ::fstatat(fd, e->d_name, &st, 0) == 0)
            entry.isFile = S_ISREG(st.st_mode);
        if ((filter & ListFiles && entry.isFile) || (filter & ListFolders && entry.isFolder) || filter == ListAll)
            entries << entry;
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        const int c = a.name.toCaseFolded().compare(b.name.toCaseFolded());
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}

QString escapedName(const QByteArray& name)
{
    QString out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            out += QLatin1Char(c);
        else
            out += QString::asprintf("\\x%02X", byte);
    }
    return out;
}

int openForWriting(const QString& path, WriteMode mode, unsigned perms)
{
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    switch (mode) {
    case WriteMode::Truncate: flags |= O_TRUNC; break;
    case WriteMode::Append: flags |= O_APPEND; break;
    case WriteMode::CreateNew: flags |= O_EXCL; break;
    }
    if (path.isEmpty())
        return -1;
    return ::open(enc(path).constData(), flags, mode_t(perms));
}

bool openForWriting(QFile& file, const QString& path, WriteMode mode, unsigned perms)
{
    const int fd = openForWriting(path, mode, perms);
    if (fd < 0)
        return false;
    QIODevice::OpenMode how = QIODevice::WriteOnly;
    if (mode == WriteMode::Append)
        how |= QIODevice::Append;
    if (!file.open(fd, how, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

namespace {

constexpr int kTempNameTail = 6;

bool isTempNameOf(const char* name, const QByteArray& prefix)
{
    const size_t length = std::strlen(name);
    if (length != size_t(prefix.size()) + kTempNameTail || std::memcmp(name, prefix.constData(), prefix.size()) != 0)
        return false;
    for (size_t i = size_t(prefix.size()); i < length; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

QByteArray tempCandidate(const QByteArray& prefix)
{
    static const char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QByteArray candidate = prefix;
    for (int i = 0; i < kTempNameTail; ++i)
        candidate += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return candidate;
}

}  // namespace

int makeLockedTempFileAt(int folderFd, const QByteArray& prefix, unsigned perms, QByteArray* name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = tempCandidate(prefix);
        const int fd = ::openat(folderFd, candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                mode_t(perms));
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Another writer's clean-up may have taken the file between its making and its lock: then
        // it is made again under another name.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(folderFd, candidate.constData(), fd)) {
            *name = candidate;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

QString makeLockedTempFile(const QString& folder, const QString& prefix, unsigned perms, int* fd)
{
    const int dir = ::open(enc(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return QString();
    QByteArray name;
    const int file = makeLockedTempFileAt(dir, enc(prefix), perms, &name);
    ::close(dir);
    if (file < 0)
        return QString();
    *fd = file;
    return withTrailingSlash(folder) + QFile::decodeName(name);
}

int removeStaleTempFilesAt(int folderFd, const QByteArray& prefix)
{
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTempNameOf(entry->d_name, prefix))
            continue;
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // Held by a running writer: its lock says so.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            stillNamed(folderFd, entry->d_name, fd) && ::unlinkat(folderFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

FolderLock::FolderLock(const QString& folder)
    : m_fd(::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd >= 0)
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString makeLockedTempFolder(const QString& parent, const QString& prefix, int* fd)
{
    const int dir = ::open(enc(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return QString();
    QString made;
    for (int attempt = 0; attempt < 100 && made.isEmpty(); ++attempt) {
        const QByteArray candidate = tempCandidate(enc(prefix));
        if (::mkdirat(dir, candidate.constData(), 0777) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        // A clean-up may have taken the folder between its making and its lock: then another is
        // made under another name.
        const int held = ::openat(dir, candidate.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0 && stillNamed(dir, candidate.constData(), held)) {
            *fd = held;
            made = withTrailingSlash(parent) + QFile::decodeName(candidate) + u'/';
        } else if (held >= 0) {
            ::close(held);
        }
    }
    ::close(dir);
    return made;
}

bool removeUnheldFolder(const QString& path, const QString& root)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const int fd = ::open(enc(trimmed).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return deleteTree(trimmed, root);  // a link goes as a link
    // The lock is kept while the tree goes, so that no maker takes the folder meanwhile.
    const bool gone = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && deleteTree(trimmed, root);
    ::close(fd);
    return gone;
}

int takeUnsyncedRename()
{
    return std::exchange(t_unsyncedRename, 0);
}

bool renameToFreeName(const QString& from, const QString& to)
{
    const QString source = from.endsWith(u'/') && from.size() > 1 ? from.chopped(1) : from;
    const QString target = to.endsWith(u'/') && to.size() > 1 ? to.chopped(1) : to;
    if (::renameat2(AT_FDCWD, enc(source).constData(), AT_FDCWD, enc(target).constData(), RENAME_NOREPLACE) != 0)
        return false;
    syncFolder(folderOf(target));
    if (folderOf(source) != folderOf(target))
        syncFolder(folderOf(source));
    return true;
}

int removeStaleTempFiles(const QString& folder, const QString& prefix)
{
    const int dir = ::open(enc(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    const int removed = removeStaleTempFilesAt(dir, enc(prefix));
    ::close(dir);
    return removed;
}

}  // namespace os
