/*
 * Wraps one registry key handle through the os registry layer. The opening calls close any held
 * key first and set m_held only for a key they opened or created, so Close and the destructor
 * release only those. Most calls store the store's result through Record for LastResult, LastType
 * and LastSize; the reads and writes act on m_key. Values decode as UTF-8 texts up to a NUL, or as
 * numbers from at most 4 bytes.
 */
#include "bar/base/registrykey.h"

#include <cstring>
#include <new>

namespace {

QString WithoutOneTrailingBackslash(const QString& path)
{
    // Only one backslash goes: a path ending in two keeps one of them.
    return path.endsWith(u'\\') ? path.chopped(1) : path;
}

// Registry texts are UTF-8; a value of any type reads as its bytes up to the first NUL.
QString TextOfBytes(const char* data, qsizetype size)
{
    const void* nul = std::memchr(data, 0, size_t(size));
    // Without a NUL every byte decodes, so a value lacking its terminator is still read in full.
    return QString::fromUtf8(data, nul ? static_cast<const char*>(nul) - data : size);
}

uint32_t NumberOfBytes(const QByteArray& data)
{
    uint32_t value = 0;
    // Copies at most 4 bytes into a zeroed number: a 2-byte value leaves the other two bytes zero,
    // and bytes past the fourth are ignored.
    std::memcpy(&value, data.constData(), size_t(qMin<qsizetype>(data.size(), 4)));
    return value;
}

}  // namespace

CRegistryKey::CRegistryKey(os::HKEY root) : m_key(root) {}

CRegistryKey::~CRegistryKey()
{
    Close();
}

void CRegistryKey::Record(int32_t result, uint32_t type, uint32_t size)
{
    m_lastResult = result;
    m_lastType = type;
    m_lastSize = size;
}

int32_t CRegistryKey::Close()
{
    // A root given to the constructor is not ours to close.
    if (!m_held)
        return os::ERROR_SUCCESS;
    const int32_t result = os::RegCloseKey(m_key);
    // m_held is cleared so the destructor's Close does not close the same handle again.
    m_key = 0;
    m_held = false;
    return result;
}

bool CRegistryKey::KeyExists(os::HKEY root, const QString& keyPath)
{
    // Any held key is closed first, so even after a successful KeyExists the wrapper holds none;
    // success records nothing and leaves the previous result in place.
    Close();
    os::HKEY key = 0;
    const int32_t result = os::RegOpenKeyEx(root, WithoutOneTrailingBackslash(keyPath), &key);
    if (result != os::ERROR_SUCCESS) {
        Record(result, 0, 0);
        return false;
    }
    os::RegCloseKey(key);
    return true;
}

bool CRegistryKey::Create(os::HKEY root, const QString& keyPath)
{
    Close();
    os::HKEY key = 0;
    const int32_t result = os::RegCreateKeyEx(root, WithoutOneTrailingBackslash(keyPath), &key);
    Record(result, 0, 0);
    if (result != os::ERROR_SUCCESS)
        return false;
    // A failed Create leaves m_key as it was: the constructor's root, or 0 after a held key was
    // closed.
    m_key = key;
    m_held = true;
    return true;
}

bool CRegistryKey::Open(os::HKEY root, const QString& keyPath)
{
    Close();
    // m_keyPath is set before the open, so it holds the path even when opening fails.
    m_keyPath = WithoutOneTrailingBackslash(keyPath);
    os::HKEY key = 0;
    const int32_t result = os::RegOpenKeyEx(root, m_keyPath, &key);
    Record(result, 0, 0);
    if (result != os::ERROR_SUCCESS)
        return false;
    m_key = key;
    m_held = true;
    return true;
}

bool CRegistryKey::DeleteKey(os::HKEY root, const QString& keyPath)
{
    // An empty path would name the root itself: a delete acts only strictly below its root.
    QString rest = keyPath;
    // Leading backslashes are stripped only for this check: a path made only of backslashes is
    // refused with ERROR_INVALID_PARAMETER, while the path passed on keeps them.
    while (rest.startsWith(u'\\'))
        rest.remove(0, 1);
    if (rest.isEmpty()) {
        Record(os::ERROR_INVALID_PARAMETER, 0, 0);
        return false;
    }
    const int32_t result = os::RegDeleteTree(root, keyPath);
    Record(result, 0, 0);
    return result == os::ERROR_SUCCESS;
}

bool CRegistryKey::GetDword(const QString& name, uint32_t& value)
{
    uint32_t number = 0;
    uint32_t type = 0;
    uint32_t size = sizeof number;
    // The 4-byte buffer takes any type; a larger value answers ERROR_MORE_DATA, whose type and
    // size are recorded although the call answers false.
    const int32_t result = os::RegQueryValueEx(m_key, name, &type, &number, &size);
    if (result == os::ERROR_SUCCESS || result == os::ERROR_MORE_DATA)
        Record(result, type, size);
    else
        Record(result, 0, 0);
    if (result != os::ERROR_SUCCESS)
        return false;
    value = number;
    return true;
}

bool CRegistryKey::GetDword(const QString& name, int32_t& value)
{
    uint32_t number = 0;
    if (!GetDword(name, number))
        return false;
    // The bits are reinterpreted, so 0xFFFFFFFF reads as -1.
    value = static_cast<int32_t>(number);
    return true;
}

int32_t CRegistryKey::SetDword(const QString& name, uint32_t value)
{
    return os::RegSetValueEx(m_key, name, os::REG_DWORD, &value, sizeof value);
}

bool CRegistryKey::GetString(const QString& name, QString& text)
{
    // Most texts fit a small buffer and take one query; a longer one is asked for again with room
    // for the size given, and again when it grew in between (another process writing).
    char small[256];
    const char* bytes = small;
    QByteArray data;
    uint32_t type = 0;
    uint32_t size = sizeof small;
    int32_t result = os::RegQueryValueEx(m_key, name, &type, small, &size);
    // Each ERROR_MORE_DATA leaves the needed size in `size`; the buffer is resized to it and
    // queried again, at most 8 more times, and qMax keeps at least one byte when the reported size
    // is 0.
    for (int attempt = 0; result == os::ERROR_MORE_DATA && attempt < 8; ++attempt) {
        data.resize(qMax<qsizetype>(size, 1));
        uint32_t got = uint32_t(data.size());
        result = os::RegQueryValueEx(m_key, name, &type, data.data(), &got);
        size = got;
        bytes = data.constData();
    }
    if (result == os::ERROR_SUCCESS || result == os::ERROR_MORE_DATA)
        Record(result, type, size);
    else
        Record(result, 0, 0);
    if (result != os::ERROR_SUCCESS)
        return false;
    // `bytes` points at `small` or `data`, whichever the last query filled, and `size` is the
    // count that query reported.
    text = TextOfBytes(bytes, size);
    return true;
}

bool CRegistryKey::SetString(const QString& name, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // The +1 writes the NUL that QByteArray keeps after its UTF-8 data.
    const uint32_t size = uint32_t(bytes.size()) + 1;
    const int32_t result = os::RegSetValueEx(m_key, name, os::REG_SZ, bytes.constData(), size);
    Record(result, os::REG_SZ, size);
    return result == os::ERROR_SUCCESS;
}

bool CRegistryKey::EnumSubKeys(QStringList& names)
{
    try {
        QString name;
        // Indexes from 0 until the store answers anything but success, so the last subkey and an
        // error end the loop alike, and both answer true.
        for (uint32_t index = 0; os::RegEnumKeyEx(m_key, index, &name) == os::ERROR_SUCCESS; ++index)
            names.append(name);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRegistryKey::EnumStringValues(QMap<QString, QString>& values)
{
    try {
        QString name;
        uint32_t type = 0;
        QByteArray data;
        for (uint32_t index = 0; os::RegEnumValue(m_key, index, &name, &type, &data) == os::ERROR_SUCCESS;
             ++index) {
            // Only REG_SZ entries are kept, and a name already in the map is overwritten.
            if (type == os::REG_SZ)
                values.insert(name, TextOfBytes(data.constData(), data.size()));
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CRegistryKey::EnumDwordValues(QMap<QString, uint32_t>& values)
{
    try {
        QString name;
        uint32_t type = 0;
        QByteArray data;
        for (uint32_t index = 0; os::RegEnumValue(m_key, index, &name, &type, &data) == os::ERROR_SUCCESS;
             ++index) {
            if (type == os::REG_DWORD)
                values.insert(name, NumberOfBytes(data));
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
