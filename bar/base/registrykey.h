#pragma once
// The one registry wrapper of the plug-in. Every caller uses it on HKEY_LOCAL_MACHINE; the root
// stays an argument of the opening operations all the same. Failures are results: the opening,
// reading, writing and deleting operations answer false and record the store's result, the
// value type and the value size for the caller to inspect.
#include "os/registry.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

// The registry key under HKEY_LOCAL_MACHINE that holds the plug-in's configuration.
inline constexpr const char* kRootRegistryKey = "Software\\Tolven\\Tavelin\\ACAD2004_5\\";

class CRegistryKey {
public:
    explicit CRegistryKey(os::HKEY root = os::HKEY_LOCAL_MACHINE);
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Closes the key the wrapper holds, if any; 0 or the store's result of closing.
    int32_t Close();

    // Opens the key and closes it again at once; afterwards the wrapper holds no key.
    // Records result, type and size only on failure.
    bool KeyExists(os::HKEY root, const QString& keyPath);
    // Creates the key when missing (or opens it) and holds it.
    bool Create(os::HKEY root, const QString& keyPath);
    // Opens the key and holds it; remembers the path.
    bool Open(os::HKEY root, const QString& keyPath);
    // Deletes the key with its subkeys and values. The path is used as given.
    bool DeleteKey(os::HKEY root, const QString& keyPath);

    // Up to 4 bytes of the named value as a number, whatever the value's type.
    bool GetDword(const QString& name, uint32_t& value);
    bool GetDword(const QString& name, int32_t& value);
    // Writes a REG_DWORD; answers the store's result (0 on success) and records nothing.
    int32_t SetDword(const QString& name, uint32_t value);
    // The value's bytes up to the first NUL, whatever the value's type; any length.
    bool GetString(const QString& name, QString& text);
    // Writes a REG_SZ of the text's UTF-8 bytes and its NUL.
    bool SetString(const QString& name, const QString& text);

    // Append the subkey names of the held key, in the store's order; the array is not cleared.
    bool EnumSubKeys(QStringList& names);
    // Put every REG_SZ (or REG_DWORD) value of the held key into the map; other types are skipped.
    bool EnumStringValues(QMap<QString, QString>& values);
    bool EnumDwordValues(QMap<QString, uint32_t>& values);

    int32_t LastResult() const { return m_lastResult; }
    uint32_t LastType() const { return m_lastType; }
    uint32_t LastSize() const { return m_lastSize; }
    os::HKEY Handle() const { return m_key; }
    // True while the wrapper holds a key it opened or created.
    bool IsHeld() const { return m_held; }
    // The path given to the last Open, without one trailing backslash.
    const QString& KeyPath() const { return m_keyPath; }

private:
    void Record(int32_t result, uint32_t type, uint32_t size);

    int32_t m_lastResult = 0;
    uint32_t m_lastType = 0;
    uint32_t m_lastSize = 0;
    os::HKEY m_key;
    bool m_held = false;
    QString m_keyPath;
};
