#include "registryroutines.h"

#include "installertexts.h"

#include "os/registry.h"
#include "ui/messagebox.h"

#include <QByteArray>

namespace setup {
namespace {

QString withoutTrailingSeparator(QString path)
{
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

// Opens the key for writing values, saying so when it cannot.
bool openForValues(const QString& keyPath, os::HKEY* key)
{
    const QString path = withoutTrailingSeparator(keyPath);
    if (!path.isEmpty() && os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, path, key) == os::ERROR_SUCCESS)
        return true;
    ui::MessageBox(nullptr, QString::fromLatin1(msg::kCantOpenKey).arg(path),
                   QString::fromLatin1(msg::kCantOpenKeyCaption));
    return false;
}

// Opens the key, writes one value, and says so when it could not.
template <class Write> bool writeValue(const QString& keyPath, Write write, const QString& failureText)
{
    os::HKEY key = 0;
    if (!openForValues(keyPath, &key))
        return false;
    const bool ok = write(key) == os::ERROR_SUCCESS;
    os::RegCloseKey(key);
    if (!ok)
        ui::MessageBox(nullptr, failureText, QString::fromLatin1(msg::kDataCaption));
    return ok;
}

}  // namespace

bool CreateRegistryKey(const QString& keyPath)
{
    const QString path = withoutTrailingSeparator(keyPath);
    os::HKEY key = 0;
    if (!path.isEmpty() && os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, path, &key) == os::ERROR_SUCCESS) {
        os::RegCloseKey(key);
        return true;
    }
    ui::MessageBox(nullptr, QString::fromLatin1(msg::kCantCreateKey).arg(path),
                   QString::fromLatin1(msg::kCantCreateKeyCaption));
    return false;
}

bool SetRegistryString(const QString& keyPath, const QString& name, const QString& text)
{
    return writeValue(keyPath, [&](os::HKEY key) { return os::RegSetString(key, name, text); },
                      QString::fromLatin1(msg::kCantCreateString).arg(withoutTrailingSeparator(keyPath), name, text));
}

bool SetRegistryDword(const QString& keyPath, const QString& name, const QString& hexText)
{
    return writeValue(keyPath, [&](os::HKEY key) { return os::RegSetDword(key, name, ParseHexNumber(hexText)); },
                      QString::fromLatin1(msg::kCantCreateDword).arg(withoutTrailingSeparator(keyPath), name, hexText));
}

uint32_t ParseHexNumber(const QString& text)
{
    uint32_t sum = 0;
    uint32_t weight = 1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text[i].unicode();
        uint32_t digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        sum += digit * weight;
        weight *= 16;  // wraps to 0 past eight digits, as the sum wraps
    }
    return sum;
}

bool ReadRegistryValue(const QString& keyPath, const QString& name, QString* value)
{
    os::HKEY key = 0;
    const QString path = withoutTrailingSeparator(keyPath);
    if (path.isEmpty() || os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, path, &key) != os::ERROR_SUCCESS)
        return false;
    uint32_t type = 0, size = 0;
    bool ok = os::RegQueryValueEx(key, name, &type, nullptr, &size) == os::ERROR_SUCCESS && type == os::REG_SZ;
    QByteArray data(qsizetype(size), '\0');
    ok = ok && os::RegQueryValueEx(key, name, &type, data.data(), &size) == os::ERROR_SUCCESS;
    os::RegCloseKey(key);
    if (!ok)
        return false;
    // Stored as UTF-8 with its terminating NUL.
    *value = QString::fromUtf8(data.constData(), qstrnlen(data.constData(), size_t(data.size())));
    return true;
}

bool RegistryKeyExists(const QString& keyPath)
{
    os::HKEY key = 0;
    const QString path = withoutTrailingSeparator(keyPath);
    if (path.isEmpty() || os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, path, &key) != os::ERROR_SUCCESS)
        return false;
    os::RegCloseKey(key);
    return true;
}

bool DeleteRegistryTree(const QString& keyPath)
{
    const QString path = withoutTrailingSeparator(keyPath);
    return !path.isEmpty() && os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, path) == os::ERROR_SUCCESS;
}

}  // namespace setup
