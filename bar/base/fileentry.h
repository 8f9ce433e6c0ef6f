#pragma once
// One file or folder found on disk, and an array of them that keeps a sort order chosen at each
// addition. The event-list runners, the program list boxes and the packing collect into it.
#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>

// Attribute bits of a record, as the system's file listing gives them.
inline constexpr int32_t FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr int32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr int32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr int32_t FILE_ATTRIBUTE_NORMAL = 0x80;  // none of the others
inline constexpr int32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;  // a symbolic link

// What a listing tells of one entry: its name and what stat says of it.
struct FindData {
    QString name;
    int32_t attributes = 0;
    uint64_t size = 0;
    int64_t created = 0;  // seconds since 1970; 0 when the file system keeps no such time
    int64_t accessed = 0;
    int64_t written = 0;
};

// The entry at the path; false when there is none. A link is described by its target, and
// marked as a link.
bool FindDataOf(const QString& path, FindData& data);

struct FileEntry {
    int32_t value = 0;
    QString path;  // the folder with its trailing '/', then the name
    int32_t attributes = -1;
    uint64_t size = 0;
    int64_t created = 0;
    int64_t accessed = 0;
    int64_t written = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = -1;
    int32_t reserved3 = 0;
    int32_t reserved4 = 0;

    void FillFromFindData(const FindData& data, const QString& folder, int32_t value);
    // Looks the path up (its name may hold '*' and '?', matched without case; the first match
    // counts) and fills the record; leaves it unchanged when nothing is found.
    bool FindFile(const QString& path, int32_t value);
    // The name without folder and extension; the extension with its dot (after the last dot).
    QString GetTitle() const;
    QString GetExtension() const;

    bool IsFolder() const { return attributes != -1 && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

// Sort modes of CFileEntryArray::Add.
enum FileSortMode : int {
    kSortNone = 0,
    kSortSizeAscending = 2,
    kSortSizeDescending = 3,
    kSortPathAscending = 4,
    kSortPathDescending = 5,
};

class CFileEntryArray {
public:
    CFileEntryArray() = default;
    virtual ~CFileEntryArray() = default;

    // Inserts a copy before the first record the mode says it precedes (records that compare
    // equal included), at the end for the other modes; returns its position.
    virtual int Add(const FileEntry& entry, int mode);
    // FileEntry::FindFile on a new record, then Add; a missing path adds the empty record.
    int AddFile(const QString& path, int mode);

    // Adds the records of the folder (ending with '/') whose names match the pattern: with
    // `recurse`, every subfolder's records first (each subfolder's own subfolders before its
    // files), then the folder's own files; with `folders`, a record for each subfolder too. A
    // linked folder is never entered. The stop flag, read after every entry, ends the walk when
    // it is not 0; the counter rises with every record. Returns the number of records added.
    int CollectFiles(const QString& folder, const QString& pattern, bool recurse, int mode, bool folders,
                     const std::atomic<int>* stop = nullptr, std::atomic<int>* counter = nullptr);

    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const FileEntry& operator[](int i) const { return m_entries[i]; }
    const FileEntry& at(int i) const { return m_entries.at(i); }
    void clear() { m_entries.clear(); }
    QList<FileEntry>::const_iterator begin() const { return m_entries.begin(); }
    QList<FileEntry>::const_iterator end() const { return m_entries.end(); }

private:
    QList<FileEntry> m_entries;
};
