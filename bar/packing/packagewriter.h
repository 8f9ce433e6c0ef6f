#pragma once
// The package: the installer program followed by a zip archive of the packed files, written
// through a temporary file beside the output and renamed over it once complete, with the run
// bit. The archive's offsets count from the package's first byte, as in any self-extracting
// zip; entries carry '/' between folders, UTF-8 names, their modification time and Unix mode,
// and are deflated at level 6.
#include <QList>
#include <QString>
#include <functional>

struct PackEntry {
    QString path;  // the file on disk
    QString name;  // its name in the archive
};

// Called before each file is added: its path, for the status line and the progress bar.
using PackProgress = std::function<void(const QString& path)>;

struct PackResult {
    bool ok = false;
    QString failedPath;  // the file that could not be written or read
};

// A listed file that cannot be opened is left out and the packing goes on; one that fails while
// it is read, or any write, fails the whole package and leaves no output behind.
PackResult WritePackage(const QString& outputPath, const QByteArray& stub, const QList<PackEntry>& entries,
                        const PackProgress& progress = {});

// The installer program that the plug-in carries (resource ":/UNZIP_MAIN/236"); empty when the
// plug-in was built without it.
QByteArray InstallerStub();
