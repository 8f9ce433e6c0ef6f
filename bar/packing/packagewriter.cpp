#include "bar/packing/packagewriter.h"

#include "os/files.h"
#include "os/paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLevel = 6;
constexpr qint64 kBufferSize = 65535;
constexpr uLong kMadeByUnix = (3u << 8) | 20;
constexpr uLong kUtf8Names = 1u << 11;

zip_fileinfo infoOf(const QString& path)
{
    zip_fileinfo info{};
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        const QDateTime when = QDateTime::fromSecsSinceEpoch(st.st_mtime);  // local time, as DOS dates are
        const QDate d = when.date();
        const QTime t = when.time();
        info.tmz_date = {uInt(t.second()), uInt(t.minute()), uInt(t.hour()), uInt(d.day()), uInt(d.month() - 1),
                         uInt(d.year())};
        info.external_fa = uLong(st.st_mode & (S_IFMT | 0777)) << 16;
    }
    return info;
}

// Adds one file; false when it failed after it was opened. `skipped` when it could not be opened.
bool addFile(zipFile zip, const PackEntry& entry, std::vector<char>& buffer, bool* skipped)
{
    QFile file(entry.path);
    if (!file.open(QIODevice::ReadOnly)) {
        *skipped = true;
        return true;
    }
    const zip_fileinfo info = infoOf(entry.path);
    const QByteArray name = entry.name.toUtf8();
    const int zip64 = file.size() >= 0xffffffffLL ? 1 : 0;
    if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, kLevel,
                                0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix, kUtf8Names,
                                zip64) != ZIP_OK)
        return false;
    bool ok = true;
    while (ok) {
        const qint64 n = file.read(buffer.data(), qint64(buffer.size()));
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        ok = zipWriteInFileInZip(zip, buffer.data(), unsigned(n)) == ZIP_OK;
    }
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

}  // namespace

QByteArray InstallerStub()
{
    QFile stub(QStringLiteral(":/UNZIP_MAIN/236"));
    return stub.open(QIODevice::ReadOnly) ? stub.readAll() : QByteArray();
}

PackResult WritePackage(const QString& outputPath, const QByteArray& stub, const QList<PackEntry>& entries,
                        const PackProgress& progress)
{
    PackResult result;
    result.failedPath = outputPath;
    if (stub.isEmpty())
        return result;
    // The stub first, in a file of its own beside the output.
    const QFileInfo output(outputPath);
    int fd = -1;
    const QString temporary = os::makeTempFile(output.absolutePath() + u'/', QStringLiteral(".") + output.fileName(),
                                               QString(), &fd);
    if (temporary.isEmpty())
        return result;
    {
        QFile file;
        const bool written = file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) &&
                             file.write(stub) == stub.size() && file.flush();
        file.close();
        if (!written) {
            QFile::remove(temporary);
            return result;
        }
    }
    // The archive behind it: offsets from the package's first byte.
    zipFile zip = zipOpen64(QFile::encodeName(temporary).constData(), APPEND_STATUS_CREATEAFTER);
    if (!zip) {
        QFile::remove(temporary);
        return result;
    }
    std::vector<char> buffer(static_cast<size_t>(kBufferSize));
    bool ok = true;
    for (const PackEntry& entry : entries) {
        if (progress)
            progress(entry.path);
        bool skipped = false;
        if (!addFile(zip, entry, buffer, &skipped)) {
            result.failedPath = entry.path;
            ok = false;
            break;
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        ok = false;
        result.failedPath = outputPath;
    }
    if (ok) {
        result.failedPath = outputPath;
        const QByteArray from = QFile::encodeName(temporary), to = QFile::encodeName(outputPath);
        ok = ::chmod(from.constData(), 0755) == 0 && ::rename(from.constData(), to.constData()) == 0;
    }
    if (!ok) {
        QFile::remove(temporary);
        return result;
    }
    result.ok = true;
    result.failedPath.clear();
    return result;
}
