#pragma once
// Extraction of the package's archive into the target folder.
//
// Entry names use '/' or '\'; a name ending in one is a folder. Every entry lands below the
// target folder or nowhere: a name with a drive ("C:"), a leading separator, a ".." part, a NUL,
// 256 bytes or more, or whose path runs through a link already on disk is skipped, and the
// extraction goes on. Files are written under a temporary name beside their place and renamed
// over it once the entry's CRC has been checked, so a broken entry leaves the old file as it was.
// Links in the archive arrive as plain files, and of an entry's mode only the run bit is kept.
#include <QByteArray>
#include <QString>
#include <minizip/unzip.h>

namespace setup {

// What the extraction shows while it runs: the dialog's progress bar and status line.
class ExtractionView {
public:
    virtual ~ExtractionView() = default;
    virtual void setProgressRange(int count) = 0;
    virtual void stepProgress() = 0;
    virtual void setStatus(const QString& text) = 0;
};

enum class ExtractResult {
    Done,               // every entry extracted or skipped
    ArchiveUnreadable,  // the archive's directory cannot be read: nothing extracted
    EntryFailed,        // an entry could not be read, written or checked: extraction stopped there
};

// How the entries land: below their folders (else every file straight in the target folder and
// no folder made), and whether a file already there is replaced (else the entry is skipped). In
// data-only mode only "Vantrel.reg" and the entries whose first nine characters are "Container"
// (both without regard to case) are extracted.
struct ExtractOptions {
    bool withPaths = true;
    bool overwrite = true;
    bool dataOnly = false;
};

// Opens the archive of the package file (the stub's bytes, then the archive), read whole into
// memory: the walk over the archive's directory seeks for every field of every entry, which on a
// file is a system call each. Null when the file cannot be read or holds no archive; unzClose
// frees it.
unzFile OpenArchive(const QString& path);

// Creates the target folder with its missing levels and extracts every entry in archive order.
// `view` may be null.
ExtractResult ExtractAllEntries(ExtractionView* view, const QString& targetFolder, unzFile archive, bool withPaths,
                                bool overwrite, bool dataOnly);

// The current entry below the open folder `targetFd`: UNZ_OK when extracted or skipped, else the
// error (the archive's, or UNZ_ERRNO for a file that could not be written).
int ExtractEntry(ExtractionView* view, int targetFd, unzFile archive, const ExtractOptions& options);

// An entry that data-only mode extracts.
bool IsDataOnlyEntry(const QByteArray& name);

// Sets the modification time of the open file to the entry's date and time, taken as local time.
bool SetExtractedFileDate(int fd, const tm_unz& date);

// Creates the folder with every missing level; true when it exists afterwards.
bool CreateTargetFolder(const QString& folder);

}  // namespace setup
