#include "bar/packing/packagewriter.h"

#include "os/files.h"
#include "os/paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <minizip/zip.h>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLevel = 6;
constexpr qint64 kBufferSize = 65535;
constexpr qint64 kCopyChunk = 8096;
constexpr uLong kMadeByUnix = (3u << 8) | 20;
constexpr uLong kUtf8Names = 1u << 11;

zip_fileinfo infoOf(const struct stat& st)
{
    zip_fileinfo info{};
    const QDateTime when = QDateTime::fromSecsSinceEpoch(st.st_mtime);  // local time, as DOS dates are
    const QDate d = when.date();
    const QTime t = when.time();
    info.tmz_date = {uInt(t.second()), uInt(t.minute()), uInt(t.hour()), uInt(d.day()), uInt(d.month() - 1),
                     uInt(d.year())};
    info.external_fa = uLong(st.st_mode & (S_IFMT | 0777)) << 16;
    return info;
}

int& packingLevel()
{
    static int level = kLevel;
    return level;
}

// The next piece of the file from `pos`, at most a buffer's size: a hole as zeros that are not
// read (a sparse file's holes cost the disk nothing, and reading them would fill memory with
// zeros), data as read. Past the last data the hole runs to `size`, the file's size when opened.
// The piece's size, 0 at the end, -1 when a read failed.
qint64 nextPackedPiece(int fd, qint64 pos, qint64 size, std::vector<char>& buffer, const char** piece)
{
    static const std::vector<char> zeros(static_cast<size_t>(kBufferSize), '\0');
    const off_t data = ::lseek(fd, off_t(pos), SEEK_DATA);
    const qint64 holeEnd = data > pos ? qint64(data) : (data < 0 && errno == ENXIO ? size : pos);
    if (holeEnd > pos) {
        *piece = zeros.data();
        return std::min<qint64>(holeEnd - pos, kBufferSize);
    }
    *piece = buffer.data();
    while (true) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), off_t(pos));
        if (n >= 0 || errno != EINTR)
            return qint64(n);
    }
}

// Adds one file; false when it failed after it was opened, or could not be opened for want of a
// descriptor or memory (the packing's lack, not the file's). `skipped` when it could not be opened
// otherwise or is no regular file. The open does not wait for a FIFO's writer, and the kind is
// taken from the descriptor opened, so nothing that could block is ever read.
bool addFile(zipFile zip, const PackEntry& entry, std::vector<char>& buffer, bool* skipped)
{
    const int fd = ::open(QFile::encodeName(entry.path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOMEM))
        return false;
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        *skipped = true;
        return true;
    }
    const zip_fileinfo info = infoOf(st);
    const QByteArray name = entry.name.toUtf8();
    const int zip64 = st.st_size >= 0xffffffffLL ? 1 : 0;
    if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                packingLevel(), 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix,
                                kUtf8Names, zip64) != ZIP_OK) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    for (qint64 pos = 0; ok;) {
        const char* piece = nullptr;
        const qint64 n = nextPackedPiece(fd, pos, qint64(st.st_size), buffer, &piece);
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        ok = zipWriteInFileInZip(zip, piece, unsigned(n)) == ZIP_OK;
        pos += n;
    }
    ::close(fd);
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

}  // namespace

void setPackingLevelForTests(int level)
{
    packingLevel() = level;
}

QByteArray InstallerStub()
{
    QFile stub(QStringLiteral(":/UNZIP_MAIN/236"));
    return stub.open(QIODevice::ReadOnly) ? stub.readAll() : QByteArray();
}

PackResult WriteArchive(const QString& zipPath, const QList<PackEntry>& entries, const PackProgress& progress)
{
    PackResult result;
    result.failedPath = zipPath;
    // Made anew in place (the file may be the caller's own, which it holds a lock on).
    errno = 0;
    zipFile zip = zipOpen64(QFile::encodeName(zipPath).constData(), APPEND_STATUS_CREATE);
    if (!zip) {
        result.error = errno;
        return result;
    }
    std::vector<char> buffer(static_cast<size_t>(kBufferSize));
    bool ok = true;
    for (const PackEntry& entry : entries) {
        if (progress)
            progress(entry.path);
        bool skipped = false;
        errno = 0;
        if (!addFile(zip, entry, buffer, &skipped)) {
            result.failedPath = entry.path;
            result.error = errno;
            ok = false;
            break;
        }
        if (skipped)
            result.skipped << entry.path;
    }
    errno = 0;
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        ok = false;
        result.failedPath = zipPath;
        result.error = errno;
    }
    if (!ok) {
        QFile::remove(zipPath);
        return result;
    }
    result.ok = true;
    result.failedPath.clear();
    return result;
}

PackResult WritePackage(const QString& outputPath, const QByteArray& stub, const QString& zipPath)
{
    PackResult result;
    result.failedPath = outputPath;
    if (stub.isEmpty())
        return result;
    QFile zip(zipPath);
    if (!zip.open(QIODevice::ReadOnly)) {
        result.failedPath = zipPath;
        result.error = errno;
        return result;
    }
    const QFileInfo output(outputPath);
    const QString prefix = QStringLiteral(".") + output.fileName() + QStringLiteral(".pack-");
    // Left by a packing that was killed while it wrote this output.
    os::removeStaleTempFiles(output.absolutePath(), prefix);
    int fd = -1;
    const QString temporary = os::makeLockedTempFile(output.absolutePath(), prefix, 0600, &fd);
    if (temporary.isEmpty()) {
        result.error = errno;
        return result;
    }
    // The descriptor, and with it the lock, stays open until the file is in place.
    QFile file;
    bool ok = file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && file.write(stub) == stub.size();
    std::vector<char> chunk(static_cast<size_t>(kCopyChunk));
    int why = ok ? 0 : errno;
    while (ok) {
        const qint64 n = zip.read(chunk.data(), kCopyChunk);
        if (n < 0) {
            result.failedPath = zipPath;
            why = errno;
            ok = false;
        }
        if (n <= 0)
            break;
        ok = file.write(chunk.data(), n) == n;
        if (!ok)
            why = errno;
    }
    if (!file.flush() && ok) {
        why = errno;
        ok = false;
    }
    file.close();
    if (ok) {
        result.failedPath = outputPath;
        // On the disk before it takes the package's name, so a crash leaves the old package or
        // the whole new one.
        ok = ::fchmod(fd, 0755) == 0 && ::fsync(fd) == 0 &&
             ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(outputPath).constData()) == 0;
        if (!ok)
            why = errno;
    }
    result.error = why;
    if (!ok)
        QFile::remove(temporary);
    ::close(fd);
    if (!ok)
        return result;
    result.ok = true;
    result.failedPath.clear();
    return result;
}
