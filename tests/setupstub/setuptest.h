#pragma once
// Shared by the installer's tests: a fresh folder and registry per test, archives built entry by
// entry, and message boxes answered and recorded.
#include "../os/testutil.h"

#include "os/registry.h"
#include "ui/messagebox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <sys/stat.h>
#include <vector>

namespace setuptest {

using ostest::readFile;
using ostest::writeFile;

// An empty folder for the running test, with a trailing '/', and a registry file of its own there.
inline QString freshFolder()
{
    const QString dir = ostest::freshFolder();
    os::setRegistryPath(dir + QStringLiteral("registry.db"));
    return dir;
}

inline mode_t fileMode(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Every file and folder below `root`, as relative paths, folders with a trailing '/'.
inline QStringList treeOf(const QString& root)
{
    QStringList found;
    const QDir base(root);
    QList<QString> pending{root};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        for (const QFileInfo& fi :
             dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            if (fi.isDir() && !fi.isSymLink()) {
                found << base.relativeFilePath(fi.filePath()) + QLatin1Char('/');
                pending << fi.filePath();
            } else {
                found << base.relativeFilePath(fi.filePath());
            }
        }
    }
    found.sort();
    return found;
}

// One entry of a test archive. A name ending in '/' is a folder.
struct Entry {
    QByteArray name;
    QByteArray data;
    unsigned mode = 0;  // Unix mode with its type bits; 0 writes the entry as from a system without modes
    int method = Z_DEFLATED;
    bool utf8Name = true;  // the name flagged as UTF-8; else its bytes are in the writer's code page
    QByteArray extra = {};  // extra fields, in the local and the central header
    int madeOn = -1;       // the system in "version made by" (0 MS-DOS, 3 Unix); -1: Unix with a mode, else MS-DOS
};

// Info-ZIP's Unicode path field for a name stored as `stored`: version 1, the CRC of `crcOf`
// (the stored name unless a test says otherwise), the name in UTF-8.
inline QByteArray unicodePathField(const QByteArray& stored, const QString& name, QByteArray crcOf = {})
{
    if (crcOf.isNull())
        crcOf = stored;
    const QByteArray utf8 = name.toUtf8();
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(crcOf.constData()), uInt(crcOf.size()));
    QByteArray field("\x75\x70", 2);
    const int size = 5 + int(utf8.size());
    field += char(size & 0xff);
    field += char(size >> 8);
    field += char(1);
    for (int i = 0; i < 4; ++i)
        field += char((crc >> (8 * i)) & 0xff);
    return field + utf8;
}

// Writes the entries as a zip archive; behind the bytes of `prefix` (a program) when given, the
// archive's offsets then counting from the file's first byte. Dated 2005-07-30 14:25:36.
inline bool writeArchive(const QString& path, const std::vector<Entry>& entries, const QByteArray& prefix = {})
{
    if (!writeFile(path, prefix))
        return false;
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(),
                            prefix.isEmpty() ? APPEND_STATUS_CREATE : APPEND_STATUS_CREATEAFTER);
    if (!zip)
        return false;
    bool ok = true;
    for (const Entry& e : entries) {
        zip_fileinfo info{};
        info.tmz_date = {36, 25, 14, 30, 6, 2005};
        info.external_fa = uLong(e.mode) << 16;
        const uLong madeOn = e.madeOn >= 0 ? uLong(e.madeOn) : (e.mode ? 3u : 0u);
        const uLong madeBy = (madeOn << 8) | 20;
        const uInt extraSize = uInt(e.extra.size());
        const char* extra = e.extra.isEmpty() ? nullptr : e.extra.constData();
        ok = ok &&
             zipOpenNewFileInZip4_64(zip, e.name.constData(), &info, extra, extraSize, extra, extraSize, nullptr, e.method,
                                     e.method ? 6 : 0, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, madeBy,
                                     e.utf8Name ? 1u << 11 : 0, 0) == ZIP_OK &&
             zipWriteInFileInZip(zip, e.data.constData(), unsigned(e.data.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Records the message boxes shown while it lives and answers each with `answer` (or the default).
class MessageBoxes {
public:
    explicit MessageBoxes(int answer = 0)
    {
        m_old = ui::setMessageBoxAnswerer([this, answer](const ui::MessageBoxRequest& r) {
            m_shown.push_back(r);
            return answer ? answer : ui::defaultAnswer(r.type);
        });
    }
    ~MessageBoxes() { ui::setMessageBoxAnswerer(m_old); }
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    QStringList texts() const
    {
        QStringList t;
        for (const auto& r : m_shown)
            t << r.text;
        return t;
    }
    const std::vector<ui::MessageBoxRequest>& shown() const { return m_shown; }

private:
    std::vector<ui::MessageBoxRequest> m_shown;
    ui::MessageBoxAnswerer m_old;
};

// Registry helpers on HKEY_LOCAL_MACHINE.
inline bool makeKey(const QString& path)
{
    os::HKEY key = 0;
    if (os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, path, &key) != os::ERROR_SUCCESS)
        return false;
    os::RegCloseKey(key);
    return true;
}

inline bool keyExists(const QString& path)
{
    os::HKEY key = 0;
    if (os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, path, &key) != os::ERROR_SUCCESS)
        return false;
    os::RegCloseKey(key);
    return true;
}

// "text" for a REG_SZ value, "dword:<hex>" for a number, "" when missing.
inline QString valueOf(const QString& keyPath, const QString& name)
{
    os::HKEY key = 0;
    if (os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, keyPath, &key) != os::ERROR_SUCCESS)
        return {};
    uint32_t type = 0, size = 0;
    QString result;
    if (os::RegQueryValueEx(key, name, &type, nullptr, &size) == os::ERROR_SUCCESS) {
        QByteArray data(qsizetype(size), '\0');
        os::RegQueryValueEx(key, name, &type, data.data(), &size);
        if (type == os::REG_DWORD && size == 4) {
            uint32_t v = 0;
            memcpy(&v, data.constData(), 4);
            result = QStringLiteral("dword:%1").arg(v, 0, 16);
        } else {
            result = QString::fromUtf8(data.constData(), qstrnlen(data.constData(), size_t(data.size())));
        }
    }
    os::RegCloseKey(key);
    return result;
}

inline bool setText(const QString& keyPath, const QString& name, const QString& text)
{
    os::HKEY key = 0;
    if (os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, keyPath, &key) != os::ERROR_SUCCESS)
        return false;
    const bool ok = os::RegSetString(key, name, text) == os::ERROR_SUCCESS;
    os::RegCloseKey(key);
    return ok;
}

}  // namespace setuptest
