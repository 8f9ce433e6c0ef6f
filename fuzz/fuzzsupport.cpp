/*
 * Makes, before main, a private work folder (in /dev/shm when that is writable, else below TMPDIR
 * or /tmp), points the registry file, TMPDIR, the XDG folders and Qt's platform at it, and removes
 * it when the process exits. The helpers below write inputs into that folder, build one
 * QApplication, split inputs into parts, and turn input bytes into registry values. Reader keeps a
 * position that may pass the end, and each read clamps to the end, so an input that runs out reads
 * as zeros or empty arrays.
 */
#include "fuzzsupport.h"

#include "os/registry.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Made before main, as the readers look at the variables when first used.
struct Environment {
    fs::path work;

    Environment()
    {
        // In memory where there is such a folder: the registry's commits and the input files
        // then cost no disk writes, which would make inputs time out on a busy disk.
        const char* base = std::getenv("TMPDIR");
        std::string folder = base && *base ? base : "/tmp";
        if (::access("/dev/shm", W_OK) == 0)
            folder = "/dev/shm";
        std::string pattern = folder + "/vantrel-fuzz-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the path of the folder
        // it made; without that folder no target can run, hence the abort.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        work = pattern;
        std::error_code error;
        for (const char* folder : {"tmp", "config", "data"})
            fs::create_directories(work / folder, error);
        setenv("CADHOST_REGISTRY", (work / "registry.db").c_str(), 1);
        setenv("TMPDIR", (work / "tmp").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (work / "tmp").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The last argument 0 keeps any logging rules already set in the environment; every other
        // variable here is overwritten.
        setenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false", 0);
        ui::setMessageBoxAnswerer([](const ui::MessageBoxRequest&) { return ui::IDOK; });
    }
    ~Environment()
    {
        std::error_code error;
        fs::remove_all(work, error);
    }
};

Environment& environment()
{
    // A function-local static, so whichever comes first (g_environment or a call to workFolder)
    // builds it, and its destructor removes the folder at exit.
    static Environment e;
    return e;
}

// Forces construction during static initialisation, before main and before any reader looks at the
// variables.
const Environment& g_environment = environment();

}  // namespace

QString workFolder() { return QString::fromStdString(environment().work.string()) + u'/'; }

void needApplication()
{
    // Static because QApplication keeps references to argc and argv, and these must outlive it.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: widgets of the targets may outlive any scope.
    static QApplication* app = QCoreApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = workFolder() + name;
    const QString fresh = path + QStringLiteral(".new");
    QFile file(fresh);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    // Writing to ".new" and renaming gives the final name a new inode each time, and path never
    // names a half-written file.
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0)
        std::abort();
    return path;
}

void removeFolder(const QString& name)
{
    std::error_code error;
    fs::remove_all(environment().work / name.toStdString(), error);
}

void clearRegistry()
{
    QString name;
    // Always asks for index 0, since each deleted tree shifts the rest down; a failed delete stops
    // the loop rather than returning the same key forever.
    while (os::RegEnumKeyEx(os::HKEY_LOCAL_MACHINE, 0, &name) == os::ERROR_SUCCESS)
        if (os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, name) != os::ERROR_SUCCESS)
            break;
}

uint8_t Reader::byte()
{
    return atEnd() ? 0 : uint8_t(m_input[m_at++]);
}

uint16_t Reader::u16()
{
    const uint16_t low = byte();
    // The low byte is read first: the bytes 0x34 0x12 give 0x1234.
    return uint16_t(low | byte() << 8);
}

uint32_t Reader::u32()
{
    const uint32_t low = u16();
    return low | uint32_t(u16()) << 16;
}

double Reader::real()
{
    // Fewer than 8 bytes left are padded with zeros on the high-address side.
    const QByteArray bytes = take(8).leftJustified(8, '\0');
    double value = 0;
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

QByteArray Reader::take(qsizetype n)
{
    // With a size of 10, m_at at 8 and n = 5, count is 2; at or past the end it is 0.
    const qsizetype count = std::min(n, m_input.size() - std::min(m_at, m_input.size()));
    const QByteArray bytes = m_input.sliced(std::min(m_at, m_input.size()), count).toByteArray();
    m_at += count;
    return bytes;
}

QByteArray Reader::piece()
{
    return take(byte());
}

QByteArray Reader::rest()
{
    return take(m_input.size());
}

QList<QByteArray> parts(const QByteArray& input)
{
    static const QByteArray separator = QByteArrayLiteral("\n--next--\n");
    QList<QByteArray> list;
    qsizetype from = 0;
    // "a\n--next--\nb" gives "a" and "b"; with no separator the whole input is one part, and a
    // trailing separator adds an empty last part.
    for (qsizetype at; (at = input.indexOf(separator, from)) >= 0; from = at + separator.size())
        list << input.mid(from, at - from);
    list << input.mid(from);
    return list;
}

void writeRegistryValues(QByteArrayView input, const QStringList& keys, const QStringList& names)
{
    if (keys.isEmpty() || names.isEmpty())
        return;
    Reader reader(input);
    os::RegTransaction transaction;
    while (!reader.atEnd()) {
        // Each record takes three bytes plus a piece; with 9 keys, the byte 10 picks keys[1].
        const QString& key = keys[reader.byte() % keys.size()];
        const QString& name = names[reader.byte() % names.size()];
        const uint32_t type = reader.byte();
        const QByteArray data = reader.piece();
        os::HKEY handle = 0;
        // A key that cannot be made skips its record, whose bytes have already been read.
        if (os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, key, &handle) != os::ERROR_SUCCESS)
            continue;
        os::RegSetValueEx(handle, name, type, data.constData(), uint32_t(data.size()));
        os::RegCloseKey(handle);
    }
    transaction.commit();
}

}  // namespace fuzz
