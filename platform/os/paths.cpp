/*
 * Builds the paths this platform uses from the environment, the dynamic loader and the file
 * system. Most results go through withTrailingSlash, so a caller can append a file name directly.
 * An empty string stands for failure throughout. Only privateFolder and makeTempFile create
 * anything on disk; the rest just compute strings.
 */
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

QString withTrailingSlash(const QString& folder)
{
    qsizetype end = folder.size();
    // Drops every trailing '/' and then adds one back, so "/" gives end 0 and then "/" again.
    while (end > 0 && folder[end - 1] == u'/')
        --end;
    return folder.isEmpty() ? folder : folder.left(end) + u'/';
}

QString moduleFolder(const void* addressInside)
{
    Dl_info info{};
    // dladdr returns 0 for an address outside every loaded module, and then there is no file name
    // to work from.
    if (!addressInside || dladdr(addressInside, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return QString();
    QString file = QFile::decodeName(info.dli_fname);
    // The main program may be named as it was typed (no folder at all when found in PATH).
    if (!file.contains(u'/') || !QFileInfo::exists(file))
        file = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (file.isEmpty())
        return QString();
    return withTrailingSlash(QFileInfo(file).absolutePath());
}

QString toDiskPath(const QString& path)
{
    QString disk = path;
    disk.replace(u'\\', u'/');
    return disk;
}

QString tempFolder()
{
    const QString tmp = QFile::decodeName(qgetenv("TMPDIR"));
    return withTrailingSlash(tmp.isEmpty() ? QStringLiteral("/tmp") : tmp);
}

QString configFolder()
{
    const QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (!config.isEmpty())
        return withTrailingSlash(config);
    return withTrailingSlash(QDir::homePath()) + QStringLiteral(".config/");
}

QString privateFolder()
{
    const QString folder = tempFolder() + QStringLiteral("vantrel-%1/").arg(geteuid());
    // Without the trailing '/', which would make lstat follow a link.
    const QByteArray name = QFile::encodeName(folder.chopped(1));
    // EEXIST is accepted because the name may already be there from an earlier run; the lstat
    // checks below decide whether it can be used.
    if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat st;
    if (lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return QString();
    // A folder of this user with group or other bits set is narrowed to 0700 rather than refused;
    // a failing chmod refuses it.
    if ((st.st_mode & 077) != 0 && chmod(name.constData(), 0700) != 0)
        return QString();
    return folder;
}

QString makeTempFile(const QString& folder, const QString& prefix, const QString& suffix, int* fd)
{
    if (folder.isEmpty())
        return QString();
    QByteArray pattern = QFile::encodeName(withTrailingSlash(folder) + prefix) + "XXXXXX";
    const QByteArray tail = QFile::encodeName(suffix);
    pattern += tail;
    // The last tail.size() bytes are kept as the suffix, so mkostemps replaces only the six X's
    // before it. O_CLOEXEC keeps the descriptor out of programs started later.
    const int handle = mkostemps(pattern.data(), int(tail.size()), O_CLOEXEC);
    if (handle < 0)
        return QString();
    if (fd)
        *fd = handle;
    else
        close(handle);
    return QFile::decodeName(pattern);
}

}  // namespace os
