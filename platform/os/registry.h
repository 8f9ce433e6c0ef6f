#pragma once
// The registry store: the Win32 registry's HKEY_LOCAL_MACHINE kept in one SQLite file.
//
// The file is $CADHOST_REGISTRY, else $XDG_DATA_HOME/cadhost/registry.db
// (~/.local/share/cadhost/registry.db). Key paths use '\' between components; keys and value
// names compare without case; subkeys enumerate in name order, values in the order they were
// made. Results are Win32 error numbers. Every write is one transaction, so several processes
// may share the file. Reads are served from a copy of the file's keys and values in memory, which
// follows this process's writes and is read again as soon as another process has committed, so
// every read still sees the file as it is at that moment.
//
// Key paths: one trailing '\' names the same key; any other empty component ("a\\b", "\a") or
// a component over 255 characters makes RegCreateKeyEx answer ERROR_INVALID_PARAMETER and the
// opening functions ERROR_FILE_NOT_FOUND. Value names go up to 16383 characters. Handles are
// small numbers valid in this process until closed; a handle whose key was deleted (here or by
// another process) answers ERROR_KEY_DELETED to everything but RegCloseKey; an unknown or closed
// handle answers ERROR_INVALID_HANDLE. A file that cannot be opened gives ERROR_REGISTRY_IO_FAILED.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace os {

using HKEY = uintptr_t;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

// Win32 error numbers the store answers with.
inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr int32_t ERROR_MORE_DATA = 234;
inline constexpr int32_t ERROR_NO_MORE_ITEMS = 259;
inline constexpr int32_t ERROR_KEY_DELETED = 1018;
inline constexpr int32_t ERROR_REGISTRY_IO_FAILED = 1016;

// Value types.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;

int32_t RegOpenKeyEx(HKEY parent, const QString& subKey, HKEY* result);
// Opens the key, making every missing level. `created` tells whether the last level was new.
int32_t RegCreateKeyEx(HKEY parent, const QString& subKey, HKEY* result, bool* created = nullptr);
int32_t RegCloseKey(HKEY key);

// As Win32: `data` may be null to learn the type and size; a buffer smaller than the value
// gives ERROR_MORE_DATA with `*size` set to the size needed. Text values are stored as UTF-8
// with their terminating NUL counted in the size.
int32_t RegQueryValueEx(HKEY key, const QString& name, uint32_t* type, void* data, uint32_t* size);
int32_t RegSetValueEx(HKEY key, const QString& name, uint32_t type, const void* data, uint32_t size);
int32_t RegDeleteValue(HKEY key, const QString& name);

// Subkey number `index` in name order; ERROR_NO_MORE_ITEMS past the end.
int32_t RegEnumKeyEx(HKEY key, uint32_t index, QString* name);
// Value number `index` in creation order; ERROR_NO_MORE_ITEMS past the end.
int32_t RegEnumValue(HKEY key, uint32_t index, QString* name, uint32_t* type, QByteArray* data);
int32_t RegQueryInfoKey(HKEY key, uint32_t* subKeys, uint32_t* values);

// Deletes the key with all its subkeys and values (the shell's recursive delete). An empty
// `subKey` is refused (ERROR_INVALID_PARAMETER): the root is never deleted this way.
int32_t RegDeleteTree(HKEY parent, const QString& subKey);

// Convenience for texts and numbers.
int32_t RegSetString(HKEY key, const QString& name, const QString& text);
int32_t RegSetDword(HKEY key, const QString& name, uint32_t value);

// Groups several writes into one transaction: every write between construction and commit()
// lands together or not at all (nested scopes join the outer one).
class RegTransaction {
public:
    RegTransaction();
    ~RegTransaction();            // rolls back unless committed
    int32_t commit();
    // Whether the transaction holds the store's write lock and may still commit: false when it
    // could not begin (the file is only read, or another process kept it locked too long), when
    // an inner scope gave up, or when the store was switched.
    bool active() const;
    RegTransaction(const RegTransaction&) = delete;
    RegTransaction& operator=(const RegTransaction&) = delete;
private:
    bool m_done = false;
    bool m_owner = false;         // this scope began the store's transaction
    uint64_t m_generation = 0;    // the store file it began on
};

// Reads that see the store at one moment: while one lives, this process reads the keys and values
// as they were when it began, not what other processes commit meanwhile, so that a tree of keys
// read in many steps is read whole. A write of this process still works on the file as it is, and
// the reads after it see that.
class RegReadSnapshot {
public:
    RegReadSnapshot();
    ~RegReadSnapshot();
    RegReadSnapshot(const RegReadSnapshot&) = delete;
    RegReadSnapshot& operator=(const RegReadSnapshot&) = delete;
};

// Why the latest write to the store failed with ERROR_REGISTRY_IO_FAILED, in SQLite's words with
// the system's (a full disk, an I/O error); empty when no cause is known.
QString registryWriteFailure();
// Whether that failure was another process's lock on the store that lasted past the few seconds a
// use of the store waits for it: the store is whole and busy, and the same use may be tried again.
bool registryBusy();

// The file in use; tests and cadreg may switch to another (closes every open handle).
QString registryPath();
void setRegistryPath(const QString& path);

// The file is checked when the store opens it. What it found wrong, and what it did:
enum class RegistryTrouble {
    None,
    // The file cannot be written (a read-only file system, a disk too full for the store's
    // index): it is read as it is, and every write is refused with ERROR_ACCESS_DENIED.
    ReadOnly,
    // The file is damaged: SQLite's check finds damage, or its key tree loops (the top key has a
    // parent). A copy of it is kept beside under another name ("registry.db.damaged"), and it is
    // given, in place, everything that could still be read from it; where no copy can be kept or
    // it cannot be written, it is only read. A tree that loops is always read without the link
    // that makes it loop.
    Damaged,
    // The file can be neither opened nor made: nothing is read, and every write fails.
    Unusable,
    // Another process kept the file locked while it was opened: nothing is read yet, and the next
    // use opens it again.
    Busy,
};
struct RegistryNotice {
    RegistryTrouble trouble = RegistryTrouble::None;
    QString text;  // for the user, in English: which file, what is wrong with it, what was done
};
// What the latest opening of the file found (the store opens it at its first use), given once:
// until the file is opened again, later calls answer None.
RegistryNotice takeRegistryNotice();

}  // namespace os
