#pragma once
// Extraction of the package's archive into the target folder.
//
// Entry names are read by what the archive says of them: a name flagged as UTF-8 is UTF-8; else
// Info-ZIP's Unicode path field gives it (when its CRC is the stored name's); else a name made on
// MS-DOS or Windows is in the code page of the system's language, one made elsewhere in UTF-8,
// and only a name that is no text of that encoding is read in the other. A name that is no text
// of either, or that reads as a folder's while its entry holds data, fails the extraction there,
// named by its bytes.
// Once decoded, names use '/' or '\'; a name ending in one is a folder. Every entry lands below the
// target folder or nowhere: a name with a drive ("C:"), a leading separator, a ".." part or a
// NUL, or whose path runs through a link already on disk, is skipped (and named in the report),
// and the extraction goes on. A part of a name longer than the file system takes cannot be
// written: that entry fails. Files are written under a temporary name beside their place
// (".setupstub-XXXXXX", locked while it is written; those that a killed install left are removed
// as the extraction comes by their folder) and renamed over it once the entry's size and CRC
// have been checked, so a broken entry leaves the old file as it was; runs of zeros are left as
// holes. Sizes and offsets are read from the zip64 fields where an entry has them (files of 4 GiB
// or more, and those behind them). Links in the archive arrive as plain files, and of an entry's
// mode only the run bit is kept.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <minizip/unzip.h>
#include <set>
#include <sys/types.h>
#include <utility>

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

// What went wrong, and what was left out.
struct ExtractReport {
    QString failedPath;  // the folder or file that could not be written (the target folder itself
                         // when it could not be made), empty when an entry could not be read
    int error = 0;       // errno of that write
    QByteArray undecodableName;  // the entry whose name is no text (its bytes), when that stopped it
    QString unreadEntry;         // the entry that could not be read from the archive, when that stopped it
    int archiveError = 0;        // why: minizip's or zlib's error (UNZ_CRCERROR, Z_DATA_ERROR, ...)
    QStringList unsafe;  // entries skipped because their names would leave the target folder
    // The extraction's own: the folders whose leftovers it removed (device, inode).
    std::set<std::pair<dev_t, ino_t>> cleaned;
};

// How the entries land: below their folders (else every file straight in the target folder and
// no folder made), and whether a file already there is replaced (else the entry is skipped). In
// data-only mode only "Vantrel.reg" and the entries whose first nine characters are "Container"
// (both without regard to case) are extracted, and the entries below `dataFolders`.
struct ExtractOptions {
    bool withPaths = true;
    bool overwrite = true;
    bool dataOnly = false;
    // Entry names of folders ("srv/docs/"): the groups' outside folders, which are data too.
    QList<QByteArray> dataFolders;
};

// Opens the archive of the package file (the stub's bytes, then the archive), read whole into
// memory: the walk over the archive's directory seeks for every field of every entry, which on a
// file is a system call each. The archive's offsets may count from its own first byte or from the
// file's, for the zip64 end record as for the classic one. Null when the file cannot be read or
// holds no archive; unzClose frees it. The entries' data are read only from archives opened here.
unzFile OpenArchive(const QString& path);

// Creates the target folder with its missing levels and extracts every entry in archive order.
// In data-only mode the outside folders that the archive's "Vantrel.reg" names are extracted with
// the groups' data. `view` and `report` may be null.
ExtractResult ExtractAllEntries(ExtractionView* view, const QString& targetFolder, unzFile archive, bool withPaths,
                                bool overwrite, bool dataOnly, ExtractReport* report = nullptr);

// The current entry below the open folder `targetFd` (whose path is `targetFolder`, for the
// report): UNZ_OK when extracted or skipped, else the error (the archive's, or UNZ_ERRNO for a
// file that could not be written).
int ExtractEntry(ExtractionView* view, int targetFd, unzFile archive, const ExtractOptions& options,
                 ExtractReport* report = nullptr, const QString& targetFolder = QString());

// An entry that data-only mode extracts.
bool IsDataOnlyEntry(const QByteArray& name);

// Sets the modification time of the open file to the entry's date and time, taken as local time.
bool SetExtractedFileDate(int fd, const tm_unz& date);

// Creates the folder with every missing level; true when it exists afterwards.
bool CreateTargetFolder(const QString& folder);

}  // namespace setup
