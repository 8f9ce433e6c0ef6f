// The registry store's file: the bytes as the store's SQLite file, every key walked as cadreg's
// export walks it (each value listed and asked for by its name, which must give the same value),
// then a value written and read back, and the first key deleted with its subtree.
#include "fuzzsupport.h"

#include "os/registry.h"

#include <QSet>

#include <cstdio>
#include <cstdlib>

namespace {

int g_keysWalked = 0;

void mustHold(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "registry store: %s\n", what);
        std::abort();
    }
}

void walk(os::HKEY key, int depth)
{
    // A file whose keys loop back on themselves must not make the walk run for ever: the walk
    // stops where no reader would go on.
    if (depth > 64 || ++g_keysWalked > 4096)
        return;
    QString name;
    uint32_t type = 0;
    QByteArray data;
    QSet<QString> seen;
    for (uint32_t i = 0; os::RegEnumValue(key, i, &name, &type, &data) == os::ERROR_SUCCESS; ++i) {
        uint32_t queriedType = 0;
        uint32_t size = 0;
        mustHold(os::RegQueryValueEx(key, name, &queriedType, nullptr, &size) == os::ERROR_SUCCESS,
                 "a listed value cannot be asked for by its name");
        QByteArray queried(qsizetype(size), '\0');
        mustHold(os::RegQueryValueEx(key, name, &queriedType, queried.data(), &size) == os::ERROR_SUCCESS,
                 "a listed value cannot be read");
        // A name is asked for without case: the first value listed under it is the one given.
        if (!seen.contains(name.toCaseFolded()))
            mustHold(queriedType == type && queried == data, "a value asked for by its name is not the one listed");
        seen.insert(name.toCaseFolded());
    }
    for (uint32_t i = 0; os::RegEnumKeyEx(key, i, &name) == os::ERROR_SUCCESS; ++i) {
        os::HKEY child = 0;
        if (os::RegOpenKeyEx(key, name, &child) != os::ERROR_SUCCESS)
            continue;
        walk(child, depth + 1);
        os::RegCloseKey(child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeFile(QStringLiteral("store.db"), fuzz::bytes(data, size));
    os::setRegistryPath(path);
    g_keysWalked = 0;
    walk(os::HKEY_LOCAL_MACHINE, 0);

    os::HKEY key = 0;
    if (os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Fuzz"), &key) == os::ERROR_SUCCESS) {
        if (os::RegSetString(key, QStringLiteral("Written"), QStringLiteral("value")) == os::ERROR_SUCCESS) {
            char back[6] = {};
            uint32_t type = 0;
            uint32_t length = sizeof back;
            mustHold(os::RegQueryValueEx(key, QStringLiteral("written"), &type, back, &length) == os::ERROR_SUCCESS
                         && type == os::REG_SZ && length == 6 && QByteArray(back, 5) == "value",
                     "a value written does not read back");
        }
        os::RegCloseKey(key);
    }
    QString first;
    if (os::RegEnumKeyEx(os::HKEY_LOCAL_MACHINE, 0, &first) == os::ERROR_SUCCESS)
        os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, first);
    os::setRegistryPath(fuzz::workFolder() + QStringLiteral("registry.db"));
    return 0;
}
