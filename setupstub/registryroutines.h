#pragma once
// The installer's registry routines, all below HKEY_LOCAL_MACHINE. A key path may end with one
// '\', which is removed first. Writes that fail say so in a message box and answer false; the
// caller goes on with its next key or value.
#include <QString>
#include <cstdint>

namespace setup {

// A message box of the registry routines.
struct RegistryMessage {
    QString text;
    QString caption;
};

// The writes of the routines below without their message boxes: the store's answer
// (os::ERROR_SUCCESS or an error), and the box that the routine would show in `message`.
int32_t TryCreateRegistryKey(const QString& keyPath, RegistryMessage* message);
int32_t TrySetRegistryString(const QString& keyPath, const QString& name, const QString& text,
                             RegistryMessage* message);
int32_t TrySetRegistryDword(const QString& keyPath, const QString& name, const QString& hexText,
                            RegistryMessage* message);
// An answer that says the store itself failed (a full disk, a damaged or unwritable file), not the
// name or the key that was asked for.
bool IsStoreFailure(int32_t result);
// Shows the box.
void ShowRegistryMessage(const RegistryMessage& message);

// Creates the key (every missing level), or opens it when it exists. An empty path is refused.
bool CreateRegistryKey(const QString& keyPath);
// Writes a text value (REG_SZ) into an existing key.
bool SetRegistryString(const QString& keyPath, const QString& name, const QString& text);
// Writes a number value (REG_DWORD) given as hexadecimal digits (see ParseHexNumber).
bool SetRegistryDword(const QString& keyPath, const QString& name, const QString& hexText);

// Adds each character's digit value (0-9, a-f, A-F; any other character counts as 0) times 16 to
// the power of its distance from the end, wrapping at 32 bits: "1f" 31, "2" 2, "1g" 16.
uint32_t ParseHexNumber(const QString& text);

// The text value, when the key and a text value of that name exist; no message otherwise.
bool ReadRegistryValue(const QString& keyPath, const QString& name, QString* value);
bool RegistryKeyExists(const QString& keyPath);
// Deletes the key with its subkeys and values; false when it could not (a missing key included).
bool DeleteRegistryTree(const QString& keyPath);

}  // namespace setup
