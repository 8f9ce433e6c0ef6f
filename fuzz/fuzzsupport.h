#pragma once
// What every fuzz target shares: a private work folder (registry file, temporary, configuration
// and data folders) made before main, the offscreen platform, message boxes answered without a
// window, and helpers to hand the input to readers that take a file.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The work folder, with a trailing '/'.
QString workFolder();
// The application object, made at the first call (for targets that make widgets or pixmaps).
void needApplication();
// The input as a QByteArray (a deep copy: readers may keep it).
QByteArray bytes(const uint8_t* data, size_t size);
// Writes the bytes to a new file at workFolder() + name (a fresh inode every time, so that caches
// keyed on the file see a new file); the path.
QString writeFile(const QString& name, const QByteArray& bytes);
// Removes a folder below the work folder with everything in it.
void removeFolder(const QString& name);
// Deletes every key of the registry store, so that imports do not pile up from run to run.
void clearRegistry();

}  // namespace fuzz
