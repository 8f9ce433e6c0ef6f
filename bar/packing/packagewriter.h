#pragma once
// The package, in two steps: the archive of the packed files is written first as a zip file of
// its own; the package is then the installer program followed by that zip file's bytes,
// unchanged (so the archive's offsets count from the zip's first byte; the installer's reader
// finds the archive behind the program either way). The package is written through a temporary
// file beside the output (".<name>.pack-XXXXXX", locked while it is written) and renamed over it
// once complete, with the run bit; such files that a killed packing left are removed first.
// Entries carry '/' between folders, UTF-8 names, their modification time and Unix mode, and are
// deflated at level 6. A file's holes are packed as the zeros they read as, without reading them.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct PackEntry {
    QString path;  // the file on disk
    QString name;  // its name in the archive
};

// Called before each file is added: its path, for the status line and the progress bar.
using PackProgress = std::function<void(const QString& path)>;

struct PackResult {
    bool ok = false;
    QString failedPath;   // the file that could not be written or read
    int error = 0;        // why (errno), when the system said
    QStringList skipped;  // listed files left out: not there, not readable, or not regular files
};

// Writes the archive to `zipPath` (made anew). Only regular files go in: a listed entry that
// cannot be opened, or is a FIFO, a device or a socket (a read from it could block for ever),
// is left out and named in `skipped`, and the packing goes on. A file that fails while it is
// read, or that cannot be opened because the process has no descriptor or memory left, or any
// write, fails the archive and removes it.
PackResult WriteArchive(const QString& zipPath, const QList<PackEntry>& entries, const PackProgress& progress = {});

// The deflate level of the entries written from now on (6 unless a test says otherwise: a test
// of a file of gigabytes of zeros packs them faster at 1).
void setPackingLevelForTests(int level);

// Writes the package: the program, then the bytes of the zip file. On failure no output is left.
PackResult WritePackage(const QString& outputPath, const QByteArray& stub, const QString& zipPath);

// The installer program that the plug-in carries (resource ":/UNZIP_MAIN/236"); empty when the
// plug-in was built without it.
QByteArray InstallerStub();
