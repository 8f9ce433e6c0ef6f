/*
 * Writes registry keys as a package's text. ExportRegistryKey walks a key and its subkeys depth
 * first into any open device. AppendRegFile uses it for one group: the header, folder lines and
 * key tree go into a private temporary file held by RegTextAppender, and that text is then copied
 * onto the end of the target file. Nothing reaches the target until the text is complete, and a
 * failed copy is cut back or removed.
 */
#include "bar/packing/regfileexport.h"

#include "bar/base/registrykey.h"

#include "os/files.h"
#include "setupstub/setupconstants.h"
#include "ui/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Lines are written with CRLF, as a text-mode file of the system wrote them.
bool writeLine(QIODevice& file, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // True only when every UTF-8 byte was written; a short write counts as a failure and stops the
    // export.
    return file.write(bytes) == bytes.size();
}

}  // namespace

bool ExportRegistryKey(QIODevice& file, const QString& keyPath, QStringList* leftOut)
{
    CRegistryKey key;
    if (!key.Open(os::HKEY_LOCAL_MACHINE, keyPath))
        return true;  // a key that does not exist writes nothing
    // Checked after the open, so a missing key still writes nothing; a path with a break is
    // recorded once, and none of its values or subkeys are written.
    if (holdsLineBreak(keyPath)) {
        if (leftOut)
            leftOut->append(keyPath);
        return true;
    }
    QMap<QString, QString> texts;
    QMap<QString, uint32_t> numbers;
    key.EnumStringValues(texts);
    key.EnumDwordValues(numbers);
    // A node's identity belongs to this store: the installer's store gives its nodes their own.
    for (auto it = texts.begin(); it != texts.end();)
        it = it.key().compare(QLatin1String(setup::kNodeIdValue), Qt::CaseInsensitive) == 0 ? texts.erase(it) : std::next(it);
    QStringList subKeys;
    key.EnumSubKeys(subKeys);
    // The handle is closed before any writing, so the recursion below holds no open handle of a
    // parent key.
    key.Close();

    bool ok = writeLine(file, QString()) && writeLine(file, u'[' + keyPath + u']');
    // QMap iterates in key order, so values come out sorted by name; the ok test in each loop
    // stops at the first failed write.
    for (auto it = texts.cbegin(); ok && it != texts.cend(); ++it) {
        // Only text lines are split at the separator, so only their names are checked for it.
        if (holdsLineBreak(it.key()) || holdsLineBreak(it.value()) || it.key().contains(QStringLiteral("\"=\""))) {
            if (leftOut)
                leftOut->append(keyPath + it.key());
            continue;
        }
        ok = writeLine(file, u'"' + it.key() + QStringLiteral("\"=\"") + it.value() + u'"');
    }
    for (auto it = numbers.cbegin(); ok && it != numbers.cend(); ++it) {
        if (holdsLineBreak(it.key())) {
            if (leftOut)
                leftOut->append(keyPath + it.key());
            continue;
        }
        // Lower-case hex without padding: 255 becomes dword:ff and 16 becomes dword:10.
        ok = writeLine(file, u'"' + it.key() + QStringLiteral("\"=dword:") + QString::number(it.value(), 16));
    }
    for (const QString& name : subKeys) {
        if (!ok)
            break;
        ok = ExportRegistryKey(file, keyPath + name + u'\\', leftOut);
    }
    return ok;
}

namespace {

// The key's text in a file of the writer's own, appended to `filePath` once it is whole.
class RegTextAppender {
public:
    explicit RegTextAppender(const QString& filePath) : m_path(filePath)
    {
        const QFileInfo info(filePath);
        m_folder = info.absolutePath();
        const QString prefix = QLatin1Char('.') + info.fileName() + QStringLiteral(".pack-");
        // Left by a packing that was killed while it wrote.
        os::removeStaleTempFiles(m_folder, prefix);
        m_temporary = os::makeLockedTempFile(m_folder, prefix, 0600, &m_fd);
        // When m_fd is negative, m_text stays closed and text() gives null, which AppendRegFile
        // treats as a failure; otherwise QFile writes through the descriptor but leaves closing it
        // to the destructor.
        if (m_fd >= 0)
            m_text.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    }
    ~RegTextAppender()
    {
        // m_text goes first since it shares the descriptor; the name is unlinked before the close,
        // so the lock is held until the file is gone.
        m_text.close();
        if (m_fd >= 0) {
            ::unlink(QFile::encodeName(m_temporary).constData());
            ::close(m_fd);  // and with it the lock
        }
    }
    RegTextAppender(const RegTextAppender&) = delete;
    RegTextAppender& operator=(const RegTextAppender&) = delete;

    QIODevice* text() { return m_text.isOpen() ? &m_text : nullptr; }
    bool openFailed() const { return m_openFailed; }

    // Appends the text written so far to the file (made when `create`); on failure the file is
    // cut back to what it held (or removed when it was made here).
    bool appendTo(bool create)
    {
        // The flush pushes QFile's buffer into the descriptor, and the seek rewinds it, because
        // writing left the offset at the end.
        if (!m_text.flush() || m_text.error() != QFileDevice::NoError || ::lseek(m_fd, 0, SEEK_SET) != 0)
            return false;
        QFile target;
        if (!os::openForWriting(target, m_path, create ? os::WriteMode::CreateNew : os::WriteMode::Append)) {
            m_openFailed = true;
            return false;
        }
        struct stat before;
        if (::fstat(target.handle(), &before) != 0)
            return false;
        std::vector<char> chunk(65536);
        bool ok = true;
        while (ok) {
            const ssize_t n = ::read(m_fd, chunk.data(), chunk.size());
            // A read interrupted by a signal is retried; zero means the end of the text and a
            // negative count means a failure.
            if (n < 0 && errno == EINTR)
                continue;
            ok = n >= 0;
            if (n <= 0)
                break;
            ok = target.write(chunk.data(), n) == n;
        }
        ok = target.flush() && ok;
        if (!ok) {
            // A file made by this call is removed whole; an existing one is truncated to the size
            // it had before, and removed only if that truncate fails.
            if (create)
                ::unlink(QFile::encodeName(m_path).constData());
            else if (::ftruncate(target.handle(), before.st_size) != 0)
                ::unlink(QFile::encodeName(m_path).constData());  // never a cut text
        }
        target.close();
        return ok && target.error() == QFileDevice::NoError;
    }

private:
    QString m_path;
    QString m_folder;
    QString m_temporary;
    int m_fd = -1;
    QFile m_text;
    bool m_openFailed = false;
};

}  // namespace

bool AppendRegFile(const QString& filePath, const QString& keyPath, QStringList* leftOut,
                   const RegTextFolders& folders, const QString& shownPath)
{
    const QFileInfo info(filePath);
    const bool exists = info.exists();
    const bool started = info.size() > 0;  // an empty file still takes the header
    RegTextAppender appender(filePath);
    QIODevice* text = appender.text();
    bool ok = text != nullptr;
    // Only a new or empty file gets the header and plug-in line: an existing 0-byte file gets
    // them, and a file already holding a group's text does not.
    if (ok && !started) {
        ok = writeLine(*text, QStringLiteral("Tavelin Write Registry"));
        if (ok && !folders.plugin.isEmpty() && !holdsLineBreak(folders.plugin))
            ok = writeLine(*text, QLatin1String(setup::kPluginFolderLine) + folders.plugin);
    }
    // The outside line precedes each group's keys; a folder holding a line break is skipped and is
    // not added to leftOut.
    if (ok && !folders.outside.isEmpty() && !holdsLineBreak(folders.outside))
        ok = writeLine(*text, QLatin1String(setup::kOutsideFolderLine) + folders.outside);
    ok = ok && ExportRegistryKey(*text, keyPath, leftOut);
    ok = ok && appender.appendTo(!exists);
    // Every failure shows one box: Can't Open File only when the target existed and its open
    // failed, and Can't Create File for everything else, including a failed temporary file or
    // copy.
    if (!ok)
        ui::MessageBox(nullptr, (exists && appender.openFailed() ? QStringLiteral("Can't Open File\n")
                                                                 : QStringLiteral("Can't Create File\n")) +
                                    (shownPath.isEmpty() ? filePath : shownPath));
    return ok;
}
