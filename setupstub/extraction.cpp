#include "extraction.h"

#include "fileroutines.h"
#include "installertexts.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace setup {
namespace {

constexpr size_t kCopyBufferSize = 8192;
constexpr uLong kMaxNameBytes = 255;
constexpr uLong kUnixHost = 3;  // "version made by", high byte

// A descriptor closed on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Where an entry goes: its folder levels and, for a file, its name.
struct EntryPath {
    std::vector<QByteArray> folders;
    QByteArray fileName;  // empty for a folder entry
};

// The path of an entry below the target folder, or nothing when the entry is to be skipped.
std::optional<EntryPath> entryPath(QByteArray name)
{
    if (name.contains('\0') || uLong(name.size()) > kMaxNameBytes)
        return std::nullopt;
    name.replace('\\', '/');
    if (name.startsWith('/') || (name.size() >= 2 && name[1] == ':'))
        return std::nullopt;
    const bool isFolder = name.endsWith('/');
    EntryPath path;
    for (const QByteArray& part : name.split('/')) {
        if (part == "..")
            return std::nullopt;
        if (!part.isEmpty() && part != ".")
            path.folders.push_back(part);
    }
    if (path.folders.empty())
        return std::nullopt;
    if (!isFolder) {
        path.fileName = path.folders.back();
        path.folders.pop_back();
    }
    return path;
}

enum class Walk { Opened, ThroughLink, Failed };

bool isLinkAt(int dir, const QByteArray& name)
{
    struct stat st;
    return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Opens the folders one level after the other below `dir`, making the missing ones, and never
// following a link.
Walk openFolders(int dir, const std::vector<QByteArray>& folders, Fd* result)
{
    Fd current(::dup(dir));
    if (current.get() < 0)
        return Walk::Failed;
    for (const QByteArray& folder : folders) {
        if (::mkdirat(current.get(), folder.constData(), 0777) != 0 && errno != EEXIST)
            return Walk::Failed;
        const int next = ::openat(current.get(), folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return isLinkAt(current.get(), folder) ? Walk::ThroughLink : Walk::Failed;
        current.reset(next);
    }
    result->reset(current.release());
    return Walk::Opened;
}

// A new file of a name of its own in `dir`, for writing; -1 on failure.
int createTemporaryFile(int dir, mode_t mode, QByteArray* name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = ".setupstub-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::openat(dir, name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The mode a file is made with: the run bits only when the archive gave its owner one, for a
// regular file made on a system that keeps modes. The process's umask applies.
mode_t fileMode(const unz_file_info64& info)
{
    if ((info.version >> 8) != kUnixHost)
        return 0666;
    const mode_t mode = mode_t(info.external_fa >> 16);
    const bool regular = (mode & S_IFMT) == 0 || S_ISREG(mode);
    return regular && (mode & S_IXUSR) ? 0777 : 0666;
}

// Copies the open entry into a temporary file in `dir` and renames it to `name` once the CRC
// has been checked. The entry is closed here.
int writeFileEntry(unzFile archive, const unz_file_info64& info, int dir, const QByteArray& name)
{
    QByteArray temporary;
    Fd out(createTemporaryFile(dir, fileMode(info), &temporary));
    if (out.get() < 0) {
        unzCloseCurrentFile(archive);
        return UNZ_ERRNO;
    }
    std::vector<char> buffer(kCopyBufferSize);
    int result = UNZ_OK;
    while (true) {
        const int n = unzReadCurrentFile(archive, buffer.data(), unsigned(buffer.size()));
        if (n < 0) {
            result = n;
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(out.get(), buffer.data(), size_t(n))) {
            result = UNZ_ERRNO;
            break;
        }
    }
    // Closing the entry checks its CRC.
    const int closed = unzCloseCurrentFile(archive);
    if (result == UNZ_OK)
        result = closed;
    if (result == UNZ_OK && !SetExtractedFileDate(out.get(), info.tmu_date))
        result = UNZ_ERRNO;
    if (::close(out.release()) != 0 && result == UNZ_OK)
        result = UNZ_ERRNO;
    if (result == UNZ_OK && ::renameat(dir, temporary.constData(), dir, name.constData()) != 0)
        result = UNZ_ERRNO;
    if (result != UNZ_OK)
        ::unlinkat(dir, temporary.constData(), 0);
    return result;
}

// The package file held in memory, read and sought as minizip's file functions would.
struct MemoryFile {
    QByteArray bytes;
    quint64 pos = 0;
};

voidpf ZCALLBACK memoryOpen(voidpf, const void* path, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    QFile file(QFile::decodeName(static_cast<const char*>(path)));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto* memory = new MemoryFile;
    memory->bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        delete memory;
        return nullptr;
    }
    return memory;
}

uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* memory = static_cast<MemoryFile*>(stream);
    const quint64 length = quint64(memory->bytes.size());
    const quint64 count = memory->pos < length ? std::min<quint64>(size, length - memory->pos) : 0;
    std::memcpy(buffer, memory->bytes.constData() + memory->pos, size_t(count));
    memory->pos += count;
    return uLong(count);
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream)
{
    return static_cast<MemoryFile*>(stream)->pos;
}

long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* memory = static_cast<MemoryFile*>(stream);
    quint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = memory->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = quint64(memory->bytes.size()); break;
    default: return -1;
    }
    if (offset > quint64(memory->bytes.size()) - base)
        return -1;
    memory->pos = base + offset;
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf stream)
{
    delete static_cast<MemoryFile*>(stream);
    return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf)
{
    return 0;
}

}  // namespace

bool IsDataOnlyEntry(const QByteArray& name)
{
    return name.compare("Vantrel.reg", Qt::CaseInsensitive) == 0 ||
           name.left(9).compare("Container", Qt::CaseInsensitive) == 0;
}

bool SetExtractedFileDate(int fd, const tm_unz& date)
{
    std::tm local{};
    local.tm_sec = int(date.tm_sec);
    local.tm_min = int(date.tm_min);
    local.tm_hour = int(date.tm_hour);
    local.tm_mday = int(date.tm_mday);
    local.tm_mon = int(date.tm_mon);
    local.tm_year = int(date.tm_year) - 1900;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == std::time_t(-1))
        return false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // the last access stays
    times[1].tv_sec = when;
    times[1].tv_nsec = 0;
    return ::futimens(fd, times) == 0;
}

bool CreateTargetFolder(const QString& folder)
{
    return MakeDirectoryPath(folder);
}

int ExtractEntry(ExtractionView* view, int targetFd, unzFile archive, const ExtractOptions& options)
{
    unz_file_info64 info{};
    int rc = unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK)
        return rc;
    // Room for the name and the NUL that minizip writes after it, always an allocation of our
    // own (an empty QByteArray's data is shared and read-only).
    QByteArray name(qsizetype(info.size_filename) + 1, '\0');
    rc = unzGetCurrentFileInfo64(archive, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK)
        return rc;
    name.truncate(qsizetype(info.size_filename));

    if (options.dataOnly && !IsDataOnlyEntry(name))
        return UNZ_OK;
    if (view)
        view->setStatus(QString::fromLatin1(msg::kNowExtracting).arg(QString::fromUtf8(name)));
    std::optional<EntryPath> path = entryPath(name);
    if (!path)
        return UNZ_OK;
    if (!options.withPaths) {
        if (path->fileName.isEmpty())
            return UNZ_OK;  // a folder entry: no folders are made
        path->folders.clear();
    }

    Fd folder;
    switch (openFolders(targetFd, path->folders, &folder)) {
    case Walk::ThroughLink:
        return UNZ_OK;
    case Walk::Failed:
        return UNZ_ERRNO;
    case Walk::Opened:
        break;
    }
    if (path->fileName.isEmpty())
        return UNZ_OK;  // a folder entry: made
    if (isLinkAt(folder.get(), path->fileName))
        return UNZ_OK;
    struct stat existing;
    if (!options.overwrite && ::fstatat(folder.get(), path->fileName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return UNZ_OK;  // a file already there stays

    rc = unzOpenCurrentFile(archive);
    if (rc != UNZ_OK) {
        unzCloseCurrentFile(archive);
        return rc;
    }
    return writeFileEntry(archive, info, folder.get(), path->fileName);
}

ExtractResult ExtractAllEntries(ExtractionView* view, const QString& targetFolder, unzFile archive, bool withPaths,
                                bool overwrite, bool dataOnly)
{
    const ExtractOptions options{withPaths, overwrite, dataOnly};
    unz_global_info64 global{};
    if (!archive || unzGetGlobalInfo64(archive, &global) != UNZ_OK)
        return ExtractResult::ArchiveUnreadable;
    if (!CreateTargetFolder(targetFolder))
        return ExtractResult::EntryFailed;
    const Fd target(::open(QFile::encodeName(targetFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (target.get() < 0)
        return ExtractResult::EntryFailed;
    if (view)
        view->setProgressRange(int(global.number_entry));
    if (global.number_entry == 0)
        return ExtractResult::Done;
    if (unzGoToFirstFile(archive) != UNZ_OK)
        return ExtractResult::ArchiveUnreadable;
    while (true) {
        if (view)
            view->stepProgress();
        if (ExtractEntry(view, target.get(), archive, options) != UNZ_OK)
            return ExtractResult::EntryFailed;
        const int next = unzGoToNextFile(archive);
        if (next == UNZ_END_OF_LIST_OF_FILE)
            return ExtractResult::Done;
        if (next != UNZ_OK)
            return ExtractResult::EntryFailed;
    }
}

unzFile OpenArchive(const QString& path)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = memoryOpen;
    functions.zread_file = memoryRead;
    functions.zwrite_file = memoryWrite;
    functions.ztell64_file = memoryTell;
    functions.zseek64_file = memorySeek;
    functions.zclose_file = memoryClose;
    functions.zerror_file = memoryError;
    return unzOpen2_64(QFile::encodeName(path).constData(), &functions);
}

}  // namespace setup
