#include "fuzzsupport.h"

#include "os/registry.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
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
    static Environment e;
    return e;
}

const Environment& g_environment = environment();

}  // namespace

QString workFolder() { return QString::fromStdString(environment().work.string()) + u'/'; }

void needApplication()
{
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
    while (os::RegEnumKeyEx(os::HKEY_LOCAL_MACHINE, 0, &name) == os::ERROR_SUCCESS)
        if (os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, name) != os::ERROR_SUCCESS)
            break;
}

}  // namespace fuzz
