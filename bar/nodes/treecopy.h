#pragma once
// Copies of registry key trees and disk folder trees: one routine for each, which Paste uses in
// its forgiving form and the moves of renamed nodes in their exact form.
#include "os/registry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

enum class TreeCopy {
    // Text and number values only; what cannot be copied is skipped and the copy goes on, and
    // the copy answers false at its end; folders merge into what lies at the destination, files
    // overwrite files of their name.
    Forgiving,
    // Every value, whatever its type; the first failure ends the copy with false; the
    // destination folder must not exist yet.
    Exact,
};

// One value of a registry key, whatever its type.
struct RegistryValue {
    QString name;
    uint32_t type = 0;
    QByteArray data;
};
// Every value of the open key, in the store's order; false when the enumeration fails.
bool ReadRegistryValues(os::HKEY key, QList<RegistryValue>& values);

// Copies the key tree `from` to `to` (both under HKEY_LOCAL_MACHINE, trailing '\' optional).
// False when the source cannot be opened, when `to` lies inside `from` (the copy would never
// end), when anything could not be copied, or, for an exact copy, at the first failure.
bool CopyKeyTree(const QString& from, const QString& to, TreeCopy mode);

// Copies the folder tree `from` to `to` (trailing '/' optional). Links are copied as links,
// never followed. False when the source cannot be listed, when `to` lies inside `from`, when
// anything could not be copied, or, for an exact copy, at the first failure (and whenever `to`
// exists already). A file that another host removed between the listing and its copy is left
// out; one it replaced is copied as it is now.
bool CopyFolderContents(const QString& from, const QString& to, TreeCopy mode);

// The tree copies of Paste: false when either path is shorter than the plug-in's base key, when
// the source key does not exist, or when a key or value could not be written.
bool CopyRegistryTree(const QString& source, const QString& destination);
// False when either path is shorter than the module folder, when the source cannot be listed, or
// when an entry could not be copied. A source folder without entries creates nothing at the
// destination.
bool CopyFolderTree(const QString& source, const QString& destination);

// True when `path` is `container` or lies below it, case ignored. Both are compared with a
// trailing separator, so "Blocks2" does not lie within "Blocks".
bool PathLiesWithin(const QString& path, const QString& container, QChar separator);
// What the symbolic link at `path` points to, as stored; false when it is no link or unreadable.
bool LinkTarget(const QString& path, QByteArray& target);
