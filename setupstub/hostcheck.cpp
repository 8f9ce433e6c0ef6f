/*
 * Decides from the registry and the process table whether the host is installed or in use, and
 * writes or removes the plug-in's registration. installedProducts walks the release keys and their
 * subkeys; RegisterWithHost and UnregisterFromHost both go through it. The host's process name is
 * one shared value, which IsHostRunning uses and setHostProcessName can replace.
 */
#include "hostcheck.h"

#include "registryroutines.h"
#include "setupconstants.h"

#include "os/files.h"
#include "os/process.h"
#include "os/registry.h"

#include <QStringList>

namespace setup {
namespace {

// The product subkeys of each release key that exists, as full key paths, in release order.
QStringList installedProducts()
{
    QStringList products;
    for (const char* release : kHostReleaseKeys) {
        const QString releaseKey = QString::fromLatin1(release);
        os::HKEY key = 0;
        // A release whose key cannot be opened is passed over, so the list holds only releases
        // that are present.
        if (os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, releaseKey, &key) != os::ERROR_SUCCESS)
            continue;
        QString name;
        // Subkeys are enumerated by index until RegEnumKeyEx stops answering ERROR_SUCCESS.
        for (uint32_t i = 0; os::RegEnumKeyEx(key, i, &name) == os::ERROR_SUCCESS; ++i)
            products << releaseKey + QLatin1Char('\\') + name;
        os::RegCloseKey(key);
    }
    return products;
}

QString& processName()
{
    // A function-local static: it is set on first use, and a replacement made through
    // setHostProcessName holds for every later call.
    static QString name = QString::fromLatin1(kHostProcessName);
    return name;
}

}  // namespace

QString hostProcessName()
{
    return processName();
}

void setHostProcessName(const QString& name)
{
    processName() = name;
}

bool IsHostInstalled()
{
    for (const char* release : kHostReleaseKeys)
        if (RegistryKeyExists(QString::fromLatin1(release)))
            return true;
    return false;
}

bool IsHostRunning(const QString& folder)
{
    const QString store = os::canonicalPath(os::registryPath());
    // Both sides are canonical, and the trailing '/' keeps folder "/a/b" from matching a file
    // under "/a/bc". An empty folder leaves only the registry store to check.
    const QString inside = folder.isEmpty() ? QString() : os::canonicalPath(folder) + QLatin1Char('/');
    for (const int64_t pid : os::userProcesses(processName()))
        for (const QString& file : os::processFiles(pid))
            if (file == store || (!inside.isEmpty() && file.startsWith(inside)))
                return true;
    return false;
}

bool RegisterWithHost(const QString& pluginPath, QString* failedKey)
{
    for (const QString& product : installedProducts()) {
        const QString key = product + QString::fromLatin1(kRegistrationSubKey);
        RegistryMessage message;
        // The && chain stops at the first write that fails. Products handled before that one keep
        // their registration.
        const bool written =
            TryCreateRegistryKey(key, &message) == os::ERROR_SUCCESS &&
            TrySetRegistryDword(key, QStringLiteral("LOADCTRLS"), QStringLiteral("2"), &message) == os::ERROR_SUCCESS &&
            TrySetRegistryString(key, QStringLiteral("LOADER"), pluginPath, &message) == os::ERROR_SUCCESS &&
            TrySetRegistryString(key, QStringLiteral("DESCRIPTION"), QString::fromLatin1(kDescription), &message) ==
                os::ERROR_SUCCESS;
        if (!written) {
            if (failedKey)
                *failedKey = key;
            return false;
        }
    }
    return true;
}

void UnregisterFromHost()
{
    // Removal results are ignored; each product's registration subkey is deleted in turn.
    for (const QString& product : installedProducts())
        DeleteRegistryTree(product + QString::fromLatin1(kRegistrationSubKey));
}

}  // namespace setup
