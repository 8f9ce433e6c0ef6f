#include "extraction.h"

#include "fileroutines.h"
#include "installertexts.h"
#include "regfileimport.h"
#include "setupconstants.h"

#include "os/codepage.h"
#include "os/files.h"
#include "os/language.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace setup {
namespace {

constexpr size_t kCopyBufferSize = 65536;
constexpr uLong kUnixHost = 3;  // "version made by", high byte
constexpr uLong kUtf8NameFlag = 1u << 11;
constexpr const char* kTemporaryPrefix = ".setupstub-";

// A descriptor closed on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Where an entry goes: its folder levels and, for a file, its name.
struct EntryPath {
    std::vector<QByteArray> folders;
    QByteArray fileName;  // empty for a folder entry
};

quint64 littleEndian(const QByteArray& bytes, qsizetype at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | uchar(bytes[at + i]);
    return value;
}

// The data of the first field `id` of an entry's extra data (fields of a 2-byte id and a 2-byte
// size); nothing when there is none, or the fields run past the end before it.
std::optional<QByteArray> extraField(const QByteArray& extra, quint64 id)
{
    for (qsizetype field = 0; field + 4 <= extra.size();) {
        const qsizetype end = field + 4 + qsizetype(littleEndian(extra, field + 2, 2));
        if (end > extra.size())
            break;
        if (littleEndian(extra, field, 2) == id)
            return extra.mid(field + 4, end - field - 4);
        field = end;
    }
    return std::nullopt;
}

// The name that Info-ZIP's Unicode path field (0x7075: version 1, the CRC of the name as stored,
// the name in UTF-8) gives, when its CRC is that of the stored name: a program that renamed the
// entry without knowing the field left it standing for the old name.
std::optional<QByteArray> unicodePathName(const QByteArray& raw, const QByteArray& extra)
{
    constexpr quint64 kUnicodePath = 0x7075;
    const std::optional<QByteArray> field = extraField(extra, kUnicodePath);
    if (!field || field->size() < 5 || field->at(0) != 1 ||
        littleEndian(*field, 1, 4) != crc32(0, reinterpret_cast<const Bytef*>(raw.constData()), uInt(raw.size())))
        return std::nullopt;
    const QByteArray name = field->mid(5);
    if (!os::isValidUtf8(std::string_view(name.constData(), size_t(name.size()))))
        return std::nullopt;
    return name;
}

// Whether the entry was made on MS-DOS or Windows ("version made by", high byte: FAT, OS/2 HPFS,
// NTFS as PKWARE numbers it (10) and as Info-ZIP and 7-Zip do (11), VFAT), whose zip writers store
// names in the system's code page.
bool madeOnWindows(const unz_file_info64& info)
{
    const uLong host = info.version >> 8;
    return host == 0 || host == 6 || host == 10 || host == 11 || host == 14;
}

// Whether a backslash of the name may be the second byte of a character of the double-byte code
// pages (Big5, GBK: a lead byte 0x81-0xFE takes the byte after it), where its writer put no
// separator. Read in a single-byte code page, such a name would split there into folders.
bool backslashMayEndACharacter(const QByteArray& raw)
{
    for (qsizetype i = 0; i + 1 < raw.size(); ++i) {
        if (uchar(raw[i]) < 0x81 || uchar(raw[i]) > 0xFE)
            continue;
        if (raw[i + 1] == '\\')
            return true;
        ++i;
    }
    return false;
}

// Control characters (C0 but NUL, which makes a name unsafe, DEL, C1) name no file that was meant.
bool holdsControlCharacter(const QByteArray& utf8)
{
    for (const char32_t c : QString::fromUtf8(utf8).toUcs4())
        if ((c > 0 && c < 0x20) || (c >= 0x7F && c <= 0x9F))
            return true;
    return false;
}

// The entry's name as UTF-8, by what the archive says of it before any guess: a name flagged as
// UTF-8 is UTF-8; else the Unicode path field stands for it; else a name made on MS-DOS or Windows
// is in the code page of the system's language, one made elsewhere (Unix) in UTF-8. Many Big5 and
// GBK names are valid UTF-8 too (禮 is "§", 水平 "ˮƽ"), and a name that is no text of the
// encoding its system gives is read in the other. Nothing when it is text of neither. Decoded
// before any backslash is taken for a separator: in Big5 and GBK that byte ends many characters,
// so a single-byte code page does not read a name in which it may.
std::optional<QByteArray> entryNameText(const QByteArray& raw, const unz_file_info64& info, const QByteArray& extra)
{
    const std::string_view bytes(raw.constData(), size_t(raw.size()));
    const bool utf8 = os::isValidUtf8(bytes);
    if (info.flag & kUtf8NameFlag)
        return utf8 ? std::optional<QByteArray>(raw) : std::nullopt;
    if (std::optional<QByteArray> unicode = unicodePathName(raw, extra))
        return unicode;
    const auto inCodePage = [&]() -> std::optional<QByteArray> {
        const int codePage = os::codePageOfLanguage(os::systemDefaultLanguage());
        if (codePage == os::CP_WESTERN && backslashMayEndACharacter(raw))
            return std::nullopt;
        const std::optional<std::string> text = os::toUtf8(bytes, codePage);
        return text ? std::optional<QByteArray>(QByteArray::fromStdString(*text)) : std::nullopt;
    };
    if (madeOnWindows(info)) {
        if (std::optional<QByteArray> text = inCodePage())
            return text;
        return utf8 ? std::optional<QByteArray>(raw) : std::nullopt;
    }
    return utf8 ? std::optional<QByteArray>(raw) : inCodePage();
}

// The path of an entry below the target folder, or nothing when the entry is to be skipped.
std::optional<EntryPath> entryPath(QByteArray name)
{
    if (name.contains('\0'))
        return std::nullopt;
    name.replace('\\', '/');
    if (name.startsWith('/') || (name.size() >= 2 && name[1] == ':'))
        return std::nullopt;
    const bool isFolder = name.endsWith('/');
    EntryPath path;
    for (const QByteArray& part : name.split('/')) {
        if (part == "..")
            return std::nullopt;
        if (!part.isEmpty() && part != ".")
            path.folders.push_back(part);
    }
    if (path.folders.empty())
        return std::nullopt;
    if (!isFolder) {
        path.fileName = path.folders.back();
        path.folders.pop_back();
    }
    return path;
}

enum class Walk { Opened, ThroughLink, Failed };

bool isLinkAt(int dir, const QByteArray& name)
{
    struct stat st;
    return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Removes what a killed install left in the folder, once a folder.
void removeLeftovers(int dir, ExtractReport& report)
{
    struct stat st;
    if (::fstat(dir, &st) == 0 && report.cleaned.insert({st.st_dev, st.st_ino}).second)
        os::removeStaleTempFilesAt(dir, kTemporaryPrefix);
}

// Opens the folders one level after the other below `dir`, making the missing ones, and never
// following a link. On failure `*opened` is the number of levels that were opened, `*error` why.
Walk openFolders(int dir, const std::vector<QByteArray>& folders, Fd* result, size_t* opened, int* error)
{
    Fd current(::dup(dir));
    *opened = 0;
    *error = errno;
    if (current.get() < 0)
        return Walk::Failed;
    for (size_t level = 0; level < folders.size(); ++level) {
        const QByteArray& folder = folders[level];
        *opened = level;
        if (::mkdirat(current.get(), folder.constData(), 0777) != 0 && errno != EEXIST) {
            *error = errno;
            return Walk::Failed;
        }
        const int next = ::openat(current.get(), folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            *error = errno;
            return isLinkAt(current.get(), folder) ? Walk::ThroughLink : Walk::Failed;
        }
        current.reset(next);
    }
    result->reset(current.release());
    return Walk::Opened;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The mode a file is made with: the run bits only when the archive gave its owner one, for a
// regular file made on a system that keeps modes. The process's umask applies.
mode_t fileMode(const unz_file_info64& info)
{
    if ((info.version >> 8) != kUnixHost)
        return 0666;
    const mode_t mode = mode_t(info.external_fa >> 16);
    const bool regular = (mode & S_IFMT) == 0 || S_ISREG(mode);
    return regular && (mode & S_IXUSR) ? 0777 : 0666;
}

// The package file held in memory, read and sought as minizip's file functions would.
struct MemoryFile {
    QByteArray bytes;
    quint64 pos = 0;
    // Where the archive's offsets count from in `bytes`.
    quint64 archiveStart = 0;
};

// The archives open now, with the bytes each reads: the entries' data are read from there, by the
// sizes and offsets of the central directory's zip64 fields, which the system's minizip leaves at
// 0xFFFFFFFF (it tests them against a 64-bit -1).
std::mutex& openPackagesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<unzFile, const MemoryFile*>& openPackages()
{
    static std::map<unzFile, const MemoryFile*> packages;
    return packages;
}

const MemoryFile* packageOf(unzFile archive)
{
    const std::lock_guard lock(openPackagesMutex());
    const auto found = openPackages().find(archive);
    return found == openPackages().end() ? nullptr : found->second;
}

// Where an entry's data lie and what they are, from its central header.
struct EntryData {
    quint64 compressed = 0;
    quint64 uncompressed = 0;
    quint64 localHeader = 0;  // counted from the archive's first byte
};

// The current entry's sizes and the place of its local header, read from its central header: a
// 32-bit field of 0xFFFFFFFF stands for the 64-bit value in the zip64 field of the extra data,
// which holds only those, in this order: uncompressed size, compressed size, offset. Nothing when
// the central header is not where the reader stands.
std::optional<EntryData> currentEntryData(const MemoryFile& package, unzFile archive)
{
    constexpr quint64 kCentralHeaderSize = 46, kInZip64Field = 0xFFFFFFFF;
    const QByteArray& bytes = package.bytes;
    const quint64 size = quint64(bytes.size());
    const quint64 at = package.archiveStart + unzGetOffset64(archive);
    if (at > size || size - at < kCentralHeaderSize || std::memcmp(bytes.constData() + at, "PK\x01\x02", 4) != 0)
        return std::nullopt;
    const qsizetype header = qsizetype(at);
    EntryData data{littleEndian(bytes, header + 20, 4), littleEndian(bytes, header + 24, 4),
                   littleEndian(bytes, header + 42, 4)};
    const quint64 extraAt = at + kCentralHeaderSize + littleEndian(bytes, header + 28, 2);
    const quint64 extraSize = littleEndian(bytes, header + 30, 2);
    if (extraAt > size || size - extraAt < extraSize)
        return std::nullopt;
    const std::optional<QByteArray> zip64 = extraField(bytes.mid(qsizetype(extraAt), qsizetype(extraSize)), 0x0001);
    qsizetype value = 0;
    for (quint64* wide : {&data.uncompressed, &data.compressed, &data.localHeader}) {
        if (!zip64 || *wide != kInZip64Field)
            continue;
        if (value + 8 > zip64->size())
            break;
        *wide = littleEndian(*zip64, value, 8);
        value += 8;
    }
    return data;
}

bool isAllZero(const char* data, size_t size)
{
    return size > 0 && data[0] == 0 && std::memcmp(data, data + 1, size - 1) == 0;
}

// Reads the entry's data from the package's bytes, inflates them and checks their size and CRC
// against the central header's, handing them to `put` piece by piece. UNZ_OK; UNZ_BADZIPFILE when
// the local header is not where the central one says, or the data pass the end of the package;
// UNZ_BADZIPFILE too for data encrypted or compressed other than deflated or stored; Z_DATA_ERROR
// for data that do not inflate to their size; UNZ_CRCERROR; or UNZ_ERRNO when `put` failed.
int readEntryData(const MemoryFile& package, const unz_file_info64& info, const EntryData& entry,
                  const std::function<bool(const char*, size_t)>& put)
{
    constexpr quint64 kLocalHeaderSize = 30;
    constexpr uLong kEncrypted = 1;
    const QByteArray& bytes = package.bytes;
    const quint64 size = quint64(bytes.size());
    const quint64 header = package.archiveStart + entry.localHeader;
    if (header < entry.localHeader || header > size || size - header < kLocalHeaderSize ||
        std::memcmp(bytes.constData() + header, "PK\x03\x04", 4) != 0)
        return UNZ_BADZIPFILE;
    const quint64 start = header + kLocalHeaderSize + littleEndian(bytes, qsizetype(header + 26), 2) +
                          littleEndian(bytes, qsizetype(header + 28), 2);
    if (start > size || size - start < entry.compressed)
        return UNZ_BADZIPFILE;
    const bool deflated = info.compression_method == Z_DEFLATED;
    if ((info.flag & kEncrypted) || (!deflated && info.compression_method != 0))
        return UNZ_BADZIPFILE;

    const char* in = bytes.constData() + start;
    quint64 inLeft = entry.compressed;
    quint64 given = 0;
    uLong crc = crc32(0, nullptr, 0);
    const auto take = [&](const char* data, size_t n) {
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data), n);
        given += n;
        return put(data, n);
    };
    if (!deflated) {
        while (inLeft > 0) {
            const size_t n = size_t(std::min<quint64>(inLeft, kCopyBufferSize));
            if (!take(in, n))
                return UNZ_ERRNO;
            in += n;
            inLeft -= n;
        }
    } else {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return UNZ_INTERNALERROR;
        std::vector<char> out(kCopyBufferSize);
        int rc = Z_OK;
        while (rc == Z_OK) {
            if (stream.avail_in == 0 && inLeft > 0) {
                const uInt n = uInt(std::min<quint64>(inLeft, 1u << 30));
                stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
                stream.avail_in = n;
                in += n;
                inLeft -= n;
            }
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            rc = inflate(&stream, Z_NO_FLUSH);
            const size_t produced = out.size() - stream.avail_out;
            if ((rc == Z_OK || rc == Z_STREAM_END) && produced > 0 && !take(out.data(), produced))
                rc = Z_ERRNO;
        }
        inflateEnd(&stream);
        if (rc == Z_ERRNO)
            return UNZ_ERRNO;
        if (rc != Z_STREAM_END)
            return Z_DATA_ERROR;  // damaged, or ended before the stream did
    }
    if (given != entry.uncompressed)
        return Z_DATA_ERROR;
    return crc == info.crc ? UNZ_OK : UNZ_CRCERROR;
}

// The file being written: blocks of zeros are left as holes, as the file most likely was on the
// disk it was packed from, so a file of many gigabytes that is mostly holes takes no more room
// installed than it took there.
class SparseFileWriter {
public:
    explicit SparseFileWriter(int fd) : m_fd(fd) {}
    bool write(const char* data, size_t size)
    {
        m_holeAtEnd = isAllZero(data, size);
        m_size += off_t(size);
        return m_holeAtEnd ? ::lseek(m_fd, off_t(size), SEEK_CUR) >= 0 : writeAll(m_fd, data, size);
    }
    bool finish() { return !m_holeAtEnd || ::ftruncate(m_fd, m_size) == 0; }

private:
    int m_fd;
    off_t m_size = 0;
    bool m_holeAtEnd = false;
};

// Copies the entry into a temporary file in `dir` and renames it to `name` once its size and CRC
// have been checked. A failed write says why in `*error`; any other failure is the reader's.
int writeFileEntry(const MemoryFile& package, const unz_file_info64& info, const EntryData& entry, int dir,
                   const QByteArray& name, int* error)
{
    QByteArray temporary;
    Fd out(os::makeLockedTempFileAt(dir, kTemporaryPrefix, fileMode(info), &temporary));
    if (out.get() < 0) {
        *error = errno;
        return UNZ_ERRNO;
    }
    // A copy of the descriptor keeps the file's lock until the file is in place.
    const Fd lock(::dup(out.get()));
    int result = UNZ_OK;
    const auto failedWrite = [&] {
        *error = errno ? errno : EIO;
        result = UNZ_ERRNO;
    };
    SparseFileWriter writer(out.get());
    errno = 0;
    result = readEntryData(package, info, entry, [&](const char* data, size_t size) {
        errno = 0;
        return writer.write(data, size);
    });
    if (result == UNZ_ERRNO)
        failedWrite();
    if (result == UNZ_OK && !writer.finish())
        failedWrite();
    if (result == UNZ_OK && !SetExtractedFileDate(out.get(), info.tmu_date))
        failedWrite();
    if (::close(out.release()) != 0 && result == UNZ_OK)
        failedWrite();
    if (result == UNZ_OK && ::renameat(dir, temporary.constData(), dir, name.constData()) != 0)
        failedWrite();
    if (result != UNZ_OK)
        ::unlinkat(dir, temporary.constData(), 0);
    return result;
}

// The bytes in front of an archive whose zip64 end record's locator counts from the archive's own
// first byte (as most writers count, and a program put in front does not change), where the
// reader would take it for a place in the file. The record's true place is where it ends at the
// locator; 0 when there is no such record, or the locator names it already.
quint64 zip64BytesBefore(const QByteArray& bytes)
{
    constexpr qsizetype kLocatorSize = 20, kRecordHead = 12, kSearched = 0xffff;
    const qsizetype size = bytes.size();
    // The locator that the reader takes: the last one within the searched end of the file.
    qsizetype locator = -1;
    for (qsizetype at = size - 4; at > 0 && at > size - kSearched; --at) {
        if (std::memcmp(bytes.constData() + at, "PK\x06\x07", 4) == 0) {
            locator = at;
            break;
        }
    }
    if (locator < 0 || locator + kLocatorSize > size || littleEndian(bytes, locator + 4, 4) != 0 ||
        littleEndian(bytes, locator + 16, 4) != 1)
        return 0;
    const quint64 named = littleEndian(bytes, locator + 8, 8);
    if (named <= quint64(size) - 4 && std::memcmp(bytes.constData() + named, "PK\x06\x06", 4) == 0)
        return 0;
    for (qsizetype at = locator - kRecordHead; at >= 0; --at) {
        if (std::memcmp(bytes.constData() + at, "PK\x06\x06", 4) != 0)
            continue;
        const quint64 recordSize = littleEndian(bytes, at + 4, 8);
        if (recordSize <= quint64(locator - at - kRecordHead) &&
            quint64(at) + kRecordHead + recordSize == quint64(locator))
            return quint64(at) > named ? quint64(at) - named : 0;
    }
    return 0;
}

// Where the archive's offsets count from in the bytes, by the reader's rule: its central
// directory ends where the end record begins (the zip64 one, when the locator before the classic
// one names it), and the directory's offset counts from the archive's first byte.
quint64 archiveStartIn(const QByteArray& bytes)
{
    constexpr qsizetype kEndSize = 22, kLocatorSize = 20, kZip64EndSize = 56, kSearched = 0xffff;
    const qsizetype size = bytes.size();
    qsizetype end = -1;
    for (qsizetype at = size - kEndSize; at >= 0 && at >= size - kEndSize - kSearched; --at) {
        if (std::memcmp(bytes.constData() + at, "PK\x05\x06", 4) == 0) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return 0;
    quint64 record = quint64(end);
    quint64 directorySize = littleEndian(bytes, end + 12, 4);
    quint64 directoryOffset = littleEndian(bytes, end + 16, 4);
    const qsizetype locator = end - kLocatorSize;
    if (locator >= 0 && std::memcmp(bytes.constData() + locator, "PK\x06\x07", 4) == 0) {
        const quint64 named = littleEndian(bytes, locator + 8, 8);
        if (size >= kZip64EndSize && named <= quint64(size - kZip64EndSize) &&
            std::memcmp(bytes.constData() + named, "PK\x06\x06", 4) == 0) {
            record = named;
            directorySize = littleEndian(bytes, qsizetype(named + 40), 8);
            directoryOffset = littleEndian(bytes, qsizetype(named + 48), 8);
        }
    }
    if (directorySize > record || directoryOffset > record - directorySize)
        return 0;
    return record - directorySize - directoryOffset;
}

// Whether the end record that the reader takes (the last one near the end) is cut short: the
// reader would take its missing fields for zeros, and the package for an archive of no entries.
bool endRecordCut(const QByteArray& bytes)
{
    constexpr qsizetype kEndSize = 22;
    for (qsizetype at = bytes.size() - 4; at >= 0 && at > bytes.size() - kEndSize; --at)
        if (std::memcmp(bytes.constData() + at, "PK\x05\x06", 4) == 0)
            return true;
    return false;
}

// Opens the package read whole into memory; `opened` (the functions' opaque pointer, only used while
// the archive is being opened) is where it is put.
voidpf ZCALLBACK memoryOpen(voidpf opened, const void* path, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    QFile file(QFile::decodeName(static_cast<const char*>(path)));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    auto* memory = new MemoryFile;
    memory->bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || endRecordCut(memory->bytes)) {
        delete memory;
        return nullptr;
    }
    // The reader then sees the archive from its own first byte, where the zip64 record's offsets
    // count from; the classic end record's rule finds no bytes in front any more.
    memory->bytes.remove(0, qsizetype(zip64BytesBefore(memory->bytes)));
    memory->archiveStart = archiveStartIn(memory->bytes);
    if (opened)
        *static_cast<MemoryFile**>(opened) = memory;
    return memory;
}

uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* memory = static_cast<MemoryFile*>(stream);
    const quint64 length = quint64(memory->bytes.size());
    const quint64 count = memory->pos < length ? std::min<quint64>(size, length - memory->pos) : 0;
    std::memcpy(buffer, memory->bytes.constData() + memory->pos, size_t(count));
    memory->pos += count;
    return uLong(count);
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream)
{
    return static_cast<MemoryFile*>(stream)->pos;
}

long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* memory = static_cast<MemoryFile*>(stream);
    quint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = memory->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = quint64(memory->bytes.size()); break;
    default: return -1;
    }
    // A step back from the current place comes as its two's complement (minizip steps back over
    // the extra data it has just read when it looks for the zip64 field): the sum wraps to it.
    const quint64 to = base + offset;
    if (to > quint64(memory->bytes.size()))
        return -1;
    memory->pos = to;
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf stream)
{
    {
        const std::lock_guard lock(openPackagesMutex());
        std::erase_if(openPackages(), [stream](const auto& open) { return open.second == stream; });
    }
    delete static_cast<MemoryFile*>(stream);
    return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf)
{
    return 0;
}

// The entry names of the outside folders that the archive's registry text names (as the packing
// names their files: the full path without its leading '/'); none without a readable text.
QList<QByteArray> outsideFolderEntries(unzFile archive)
{
    QList<QByteArray> folders;
    const MemoryFile* package = packageOf(archive);
    unz_file_info64 info{};
    if (!package || unzLocateFile(archive, kRegFileName, 1) != UNZ_OK ||
        unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return folders;
    const std::optional<EntryData> data = currentEntryData(*package, archive);
    QByteArray text;
    if (!data || readEntryData(*package, info, *data, [&text](const char* bytes, size_t size) {
                     text.append(bytes, qsizetype(size));
                     return true;
                 }) != UNZ_OK)
        return folders;
    for (const QString& folder : OutsideFolders(text))
        folders << folder.mid(1).toUtf8();
    return folders;
}

bool belowDataFolder(const QByteArray& name, const QList<QByteArray>& folders)
{
    QByteArray entry = name;
    entry.replace('\\', '/');
    for (const QByteArray& folder : folders)
        if (entry.startsWith(folder))
            return true;
    return false;
}

}  // namespace

bool IsDataOnlyEntry(const QByteArray& name)
{
    return name.compare("Vantrel.reg", Qt::CaseInsensitive) == 0 ||
           name.left(9).compare("Container", Qt::CaseInsensitive) == 0;
}

bool SetExtractedFileDate(int fd, const tm_unz& date)
{
    std::tm local{};
    local.tm_sec = int(date.tm_sec);
    local.tm_min = int(date.tm_min);
    local.tm_hour = int(date.tm_hour);
    local.tm_mday = int(date.tm_mday);
    local.tm_mon = int(date.tm_mon);
    local.tm_year = int(date.tm_year) - 1900;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == std::time_t(-1))
        return false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // the last access stays
    times[1].tv_sec = when;
    times[1].tv_nsec = 0;
    return ::futimens(fd, times) == 0;
}

bool CreateTargetFolder(const QString& folder)
{
    return MakeDirectoryPath(folder);
}

int ExtractEntry(ExtractionView* view, int targetFd, unzFile archive, const ExtractOptions& options,
                 ExtractReport* report, const QString& targetFolder)
{
    ExtractReport own;
    ExtractReport& said = report ? *report : own;
    unz_file_info64 info{};
    int rc = unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK) {
        said.archiveError = rc;
        return rc;
    }
    // Room for the name and the NUL that minizip writes after it, always an allocation of our
    // own (an empty QByteArray's data is shared and read-only).
    QByteArray raw(qsizetype(info.size_filename) + 1, '\0');
    QByteArray extra(qsizetype(info.size_file_extra) + 1, '\0');
    rc = unzGetCurrentFileInfo64(archive, &info, raw.data(), uLong(raw.size()), extra.data(), uLong(extra.size()),
                                 nullptr, 0);
    if (rc != UNZ_OK) {
        said.archiveError = rc;
        return rc;
    }
    raw.truncate(qsizetype(info.size_filename));
    extra.truncate(qsizetype(info.size_file_extra));
    const std::optional<QByteArray> text = entryNameText(raw, info, extra);
    // A name that reads as a folder's while the entry holds data was read in the wrong encoding
    // (a Big5 "許" ends in the byte of a backslash): the data would never be written. Nor was one
    // that reads with control characters meant.
    if (!text || holdsControlCharacter(*text)
        || ((text->endsWith('/') || text->endsWith('\\')) && info.uncompressed_size > 0)) {
        said.undecodableName = raw;
        return UNZ_BADZIPFILE;
    }
    const QByteArray& name = *text;

    if (options.dataOnly && !IsDataOnlyEntry(name) && !belowDataFolder(name, options.dataFolders))
        return UNZ_OK;
    if (view)
        view->setStatus(QString::fromLatin1(msg::kNowExtracting).arg(QString::fromUtf8(name)));
    const auto unsafe = [&] {
        said.unsafe << QString::fromUtf8(name);
        return UNZ_OK;
    };
    std::optional<EntryPath> path = entryPath(name);
    if (!path)
        return unsafe();
    if (!options.withPaths) {
        if (path->fileName.isEmpty())
            return UNZ_OK;  // a folder entry: no folders are made
        path->folders.clear();
    }
    // What could not be written, and why.
    int error = 0;
    const auto failed = [&](size_t levels, const QByteArray& last) {
        QByteArray written;
        for (size_t i = 0; i < levels && i < path->folders.size(); ++i)
            written += path->folders[i] + '/';
        said.failedPath = targetFolder + QString::fromUtf8(written + last);
        said.error = error ? error : EIO;
        return UNZ_ERRNO;
    };

    Fd folder;
    size_t opened = 0;
    switch (openFolders(targetFd, path->folders, &folder, &opened, &error)) {
    case Walk::ThroughLink:
        return unsafe();
    case Walk::Failed:
        return failed(opened, path->folders.empty() ? QByteArray() : path->folders[opened]);
    case Walk::Opened:
        break;
    }
    removeLeftovers(folder.get(), said);
    if (path->fileName.isEmpty())
        return UNZ_OK;  // a folder entry: made
    if (isLinkAt(folder.get(), path->fileName))
        return unsafe();
    struct stat existing;
    if (!options.overwrite && ::fstatat(folder.get(), path->fileName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return UNZ_OK;  // a file already there stays
    const MemoryFile* package = packageOf(archive);
    const std::optional<EntryData> data = package ? currentEntryData(*package, archive) : std::nullopt;
    rc = data ? writeFileEntry(*package, info, *data, folder.get(), path->fileName, &error)
              : (package ? UNZ_BADZIPFILE : UNZ_PARAMERROR);
    if (rc == UNZ_ERRNO)
        return failed(path->folders.size(), path->fileName);
    if (rc != UNZ_OK) {
        said.unreadEntry = QString::fromUtf8(name);
        said.archiveError = rc;
    }
    return rc;
}

ExtractResult ExtractAllEntries(ExtractionView* view, const QString& targetFolder, unzFile archive, bool withPaths,
                                bool overwrite, bool dataOnly, ExtractReport* report)
{
    ExtractReport own;
    ExtractReport& said = report ? *report : own;
    ExtractOptions options{withPaths, overwrite, dataOnly, {}};
    unz_global_info64 global{};
    if (!archive || unzGetGlobalInfo64(archive, &global) != UNZ_OK)
        return ExtractResult::ArchiveUnreadable;
    if (dataOnly)
        options.dataFolders = outsideFolderEntries(archive);
    const QString folder = targetFolder.endsWith(QLatin1Char('/')) ? targetFolder : targetFolder + QLatin1Char('/');
    errno = 0;
    const bool made = CreateTargetFolder(folder);
    int error = made ? 0 : (errno ? errno : ENOTDIR);
    const Fd target(made ? ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
    if (made && target.get() < 0)
        error = errno;
    // A folder that cannot be made or opened, or in which nothing can be made.
    if (target.get() >= 0 && ::faccessat(target.get(), ".", W_OK, AT_EACCESS) != 0)
        error = errno;
    if (error) {
        said.failedPath = folder;
        said.error = error;
        return ExtractResult::EntryFailed;
    }
    removeLeftovers(target.get(), said);
    if (view)
        view->setProgressRange(int(global.number_entry));
    if (global.number_entry == 0)
        return ExtractResult::Done;
    if (unzGoToFirstFile(archive) != UNZ_OK)
        return ExtractResult::ArchiveUnreadable;
    while (true) {
        if (view)
            view->stepProgress();
        if (ExtractEntry(view, target.get(), archive, options, &said, folder) != UNZ_OK)
            return ExtractResult::EntryFailed;
        const int next = unzGoToNextFile(archive);
        if (next == UNZ_END_OF_LIST_OF_FILE)
            return ExtractResult::Done;
        if (next != UNZ_OK) {
            said.archiveError = next;
            return ExtractResult::EntryFailed;
        }
    }
}

unzFile OpenArchive(const QString& path)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = memoryOpen;
    functions.zread_file = memoryRead;
    functions.zwrite_file = memoryWrite;
    functions.ztell64_file = memoryTell;
    functions.zseek64_file = memorySeek;
    functions.zclose_file = memoryClose;
    functions.zerror_file = memoryError;
    MemoryFile* package = nullptr;
    functions.opaque = &package;
    const unzFile archive = unzOpen2_64(QFile::encodeName(path).constData(), &functions);
    if (archive && package) {
        const std::lock_guard lock(openPackagesMutex());
        openPackages()[archive] = package;
    }
    return archive;
}

}  // namespace setup
