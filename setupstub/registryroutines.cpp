/*
 * Implements the registry routines below HKEY_LOCAL_MACHINE on top of the os::Reg* calls. Each
 * write has a Try form and a plain form. The Try form returns the store's code and fills a
 * RegistryMessage without showing it. The plain form passes that code and message through
 * answerShown, which shows the box and turns the code into a bool. Every path first loses one
 * trailing '\', and an empty path is refused before the store is called. Value writes share
 * writeValue, which opens an existing key, runs one write and closes the key.
 */
#include "registryroutines.h"

#include "installertexts.h"

#include "os/registry.h"
#include "ui/messagebox.h"

#include <QByteArray>

namespace setup {
namespace {

// Only one '\' is dropped, so a path that ends in two of them keeps one.
QString withoutTrailingSeparator(QString path)
{
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

// Opens the key, writes one value, and says what it could not do.
template <class Write>
int32_t writeValue(const QString& keyPath, Write write, const QString& failureText, RegistryMessage* message)
{
    const QString path = withoutTrailingSeparator(keyPath);
    os::HKEY key = 0;
    // An empty path never reaches the store and is answered as ERROR_INVALID_PARAMETER, which
    // IsStoreFailure does not count as a store failure. The key is only opened here, never
    // created, so a value below a key that does not exist fails with the can't-open message.
    int32_t rc = path.isEmpty() ? os::ERROR_INVALID_PARAMETER : os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, path, &key);
    if (rc != os::ERROR_SUCCESS) {
        *message = {QString::fromLatin1(msg::kCantOpenKey).arg(path), QString::fromLatin1(msg::kCantOpenKeyCaption)};
        return rc;
    }
    // The key is closed whatever `write` answers. Only after that does a failing code become the
    // data-caption message built from failureText.
    rc = write(key);
    os::RegCloseKey(key);
    if (rc != os::ERROR_SUCCESS)
        *message = {failureText, QString::fromLatin1(msg::kDataCaption)};
    return rc;
}

// On success `message` may still be default-constructed, because it is shown only when rc is not
// ERROR_SUCCESS.
bool answerShown(int32_t rc, const RegistryMessage& message)
{
    if (rc != os::ERROR_SUCCESS)
        ShowRegistryMessage(message);
    return rc == os::ERROR_SUCCESS;
}

}  // namespace

int32_t TryCreateRegistryKey(const QString& keyPath, RegistryMessage* message)
{
    const QString path = withoutTrailingSeparator(keyPath);
    os::HKEY key = 0;
    // RegCreateKeyEx makes every missing level or opens the key. The handle is closed at once,
    // because callers only need the key to exist.
    const int32_t rc =
        path.isEmpty() ? os::ERROR_INVALID_PARAMETER : os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, path, &key);
    if (rc == os::ERROR_SUCCESS)
        os::RegCloseKey(key);
    else
        *message = {QString::fromLatin1(msg::kCantCreateKey).arg(path),
                    QString::fromLatin1(msg::kCantCreateKeyCaption)};
    return rc;
}

int32_t TrySetRegistryString(const QString& keyPath, const QString& name, const QString& text,
                             RegistryMessage* message)
{
    // failureText is built before the write, whether or not it fails. It uses the path without its
    // trailing '\' and the name and text as given.
    return writeValue(keyPath, [&](os::HKEY key) { return os::RegSetString(key, name, text); },
                      QString::fromLatin1(msg::kCantCreateString).arg(withoutTrailingSeparator(keyPath), name, text),
                      message);
}

int32_t TrySetRegistryDword(const QString& keyPath, const QString& name, const QString& hexText,
                            RegistryMessage* message)
{
    // The digits go through ParseHexNumber, so bad digits never fail the write; they count as 0.
    // The message quotes the hex text, not the parsed number.
    return writeValue(keyPath, [&](os::HKEY key) { return os::RegSetDword(key, name, ParseHexNumber(hexText)); },
                      QString::fromLatin1(msg::kCantCreateDword).arg(withoutTrailingSeparator(keyPath), name, hexText),
                      message);
}

// Invalid parameter (the empty-path answer above) and file-not-found are answers about the key or
// name asked for. Every other non-success code counts as the store failing.
bool IsStoreFailure(int32_t result)
{
    return result != os::ERROR_SUCCESS && result != os::ERROR_INVALID_PARAMETER && result != os::ERROR_FILE_NOT_FOUND;
}

void ShowRegistryMessage(const RegistryMessage& message)
{
    ui::MessageBox(nullptr, message.text, message.caption);
}

bool CreateRegistryKey(const QString& keyPath)
{
    RegistryMessage message;
    return answerShown(TryCreateRegistryKey(keyPath, &message), message);
}

bool SetRegistryString(const QString& keyPath, const QString& name, const QString& text)
{
    RegistryMessage message;
    return answerShown(TrySetRegistryString(keyPath, name, text, &message), message);
}

bool SetRegistryDword(const QString& keyPath, const QString& name, const QString& hexText)
{
    RegistryMessage message;
    return answerShown(TrySetRegistryDword(keyPath, name, hexText, &message), message);
}

uint32_t ParseHexNumber(const QString& text)
{
    uint32_t sum = 0;
    uint32_t weight = 1;
    // The loop reads from the last character, so weight is 16 to the power of the distance from
    // the end. For "0x10" it adds 0×1 + 1×16 + 0 ('x') + 0, which gives 16. After eight digits
    // weight is 0, so a ninth character from the end adds nothing.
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
    // The first query passes no buffer, only to learn the type and size. Only REG_SZ is accepted,
    // so a number value of that name answers false.
    bool ok = os::RegQueryValueEx(key, name, &type, nullptr, &size) == os::ERROR_SUCCESS && type == os::REG_SZ;
    QByteArray data(qsizetype(size), '\0');
    // When the first query failed, `ok` skips the second query, though the buffer has already been
    // sized.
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
