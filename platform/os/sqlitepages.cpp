/*
 * Reads a SQLite file straight from a read-only memory map, with no SQLite code. open() maps the
 * file and takes the page size and usable size from its header. forEachRow() then visits every
 * page in file order rather than following the tree, takes each table leaf page, and passes each
 * cell through readCell(), which joins the on-page payload with its overflow chain, and
 * readRecord(), which splits the record into columns. A page or cell that does not read whole is
 * skipped, not reported. The static walPageSize() and mendHeader() work only on the bytes they are
 * given and need no open file.
 */
#include "sqlitepages.h"

#include <algorithm>
#include <cstring>

// The layout is SQLite's documented file format: a 100-byte header on page 1, then b-tree pages.
namespace os::detail {

namespace {

constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
constexpr int kDefaultPageSize = 4096;
constexpr uint8_t kTableLeaf = 0x0D;
constexpr qint64 kMaxPayload = 1000000000;  // SQLite's largest row

// Most significant byte first: {0x10, 0x00} gives 4096.
uint32_t bigEndian(const uchar* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

void putBigEndian(uchar* p, int bytes, uint32_t v)
{
    for (int i = bytes - 1; i >= 0; --i, v >>= 8)
        p[i] = uchar(v);
}

bool validPageSize(uint32_t size)
{
    // The two-byte header field cannot hold 65536, so the format writes it as 1; any other size
    // must be a power of two from 512 to 32768.
    return size == 1 || (size >= 512 && size <= 32768 && (size & (size - 1)) == 0);
}

// A varint at p (at most `left` bytes); the bytes it took, or 0 when it runs past them.
int varint(const uchar* p, qint64 left, int64_t* value)
{
    uint64_t v = 0;
    // Seven bits come from each byte while its high bit is set, and a ninth byte gives all eight.
    // So 0x81 0x00 gives 1 << 7 | 0 = 128 and takes 2 bytes.
    for (int i = 0; i < 9; ++i) {
        if (i >= left)
            return 0;
        if (i == 8) {
            *value = int64_t(v << 8 | p[i]);
            return 9;
        }
        v = v << 7 | (p[i] & 0x7F);
        if (!(p[i] & 0x80)) {
            *value = int64_t(v);
            return i + 1;
        }
    }
    return 0;
}

// The bytes a value of this serial type takes, or -1 for a type no file holds.
qint64 serialSize(int64_t type)
{
    static const qint64 sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 0 || type == 10 || type == 11)
        return -1;
    if (type < 10)
        return sizes[type];
    // From 12 up, an even type is a blob and an odd one is text: type 19 gives (19 - 12 - 1) / 2 =
    // 3 bytes. Types 8 and 9 take no bytes, as the table shows.
    return (type - 12 - (type & 1)) / 2;
}

// The columns of a record; false when it does not read whole.
bool readRecord(QByteArrayView payload, std::vector<SqlitePages::Column>* columns)
{
    columns->clear();
    const auto* p = reinterpret_cast<const uchar*>(payload.data());
    const qint64 size = payload.size();
    int64_t headerSize = 0;
    int used = varint(p, size, &headerSize);
    // The header's size counts its own varint, so it cannot be smaller than that varint or larger
    // than the payload.
    if (!used || headerSize < used || headerSize > size)
        return false;
    // `at` walks the serial types in the header while `body` walks their values, which start right
    // after the header.
    qint64 at = used, body = headerSize;
    while (at < headerSize) {
        int64_t type = 0;
        used = varint(p + at, headerSize - at, &type);
        const qint64 bytes = used ? serialSize(type) : -1;
        if (bytes < 0 || body + bytes > size)
            return false;
        at += used;
        SqlitePages::Column c;
        const uchar* v = p + body;
        if (type == 0) {
            c.kind = SqlitePages::Column::Null;
        } else if (type <= 6 || type == 8 || type == 9) {
            c.kind = SqlitePages::Column::Integer;
            if (type == 8 || type == 9) {
                // Types 8 and 9 hold the constants 0 and 1 with no bytes of their own.
                c.integer = type - 8;
            } else {
                // Type 1 with the byte 0xFF starts from all ones, and shifting in 0xFF still
                // leaves all ones, so it reads as -1.
                uint64_t n = (v[0] & 0x80) ? ~uint64_t(0) : 0;  // sign-extended
                for (qint64 i = 0; i < bytes; ++i)
                    n = n << 8 | v[i];
                c.integer = int64_t(n);
            }
        } else if (type == 7) {
            c.kind = SqlitePages::Column::Real;
            c.bytes = QByteArray(reinterpret_cast<const char*>(v), 8);
        } else {
            c.kind = (type & 1) ? SqlitePages::Column::Text : SqlitePages::Column::Blob;
            c.bytes = QByteArray(reinterpret_cast<const char*>(v), bytes);
        }
        body += bytes;
        columns->push_back(std::move(c));
    }
    // The record is whole only when both walks end exactly at their limits.
    return at == headerSize && body == size;
}

}  // namespace

int SqlitePages::walPageSize(QByteArrayView walHeader)
{
    if (walHeader.size() < 32)
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(walHeader.data());
    const uint32_t magic = bigEndian(p, 4);
    const uint32_t size = bigEndian(p + 8, 4);
    // The page size is read from offset 8 and must be a power of two from 512 to 65536.
    if ((magic != 0x377f0682 && magic != 0x377f0683) || size < 512 || size > 65536 || (size & (size - 1)))
        return 0;
    return int(size);
}

bool SqlitePages::mendHeader(QByteArray& header, int walPageSize)
{
    if (header.size() < kHeaderSize)
        return false;
    auto* h = reinterpret_cast<uchar*>(header.data());
    bool mended = false;
    // A field is written only when it differs, so `mended` reports a real change.
    const auto put = [&](int offset, int bytes, uint32_t value) {
        if (bigEndian(h + offset, bytes) != value) {
            putBigEndian(h + offset, bytes, value);
            mended = true;
        }
    };
    if (std::memcmp(h, kMagic, sizeof kMagic) != 0) {
        std::memcpy(h, kMagic, sizeof kMagic);
        mended = true;
    }
    if (!validPageSize(bigEndian(h + 16, 2)))
        put(16, 2, walPageSize == 65536 ? 1 : uint32_t(walPageSize ? walPageSize : kDefaultPageSize));
    for (int offset : {18, 19})
        if (h[offset] != 1 && h[offset] != 2)
            put(offset, 1, walPageSize ? 2 : 1);
    put(21, 1, 64);
    put(22, 1, 32);
    put(23, 1, 32);
    if (const uint32_t format = bigEndian(h + 44, 4); format < 1 || format > 4)
        put(44, 4, 4);
    if (const uint32_t encoding = bigEndian(h + 56, 4); encoding < 1 || encoding > 3)
        put(56, 4, 1);
    return mended;
}

bool SqlitePages::open(const QString& path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly) || m_file.size() < kHeaderSize)
        return false;
    m_size = m_file.size();
    m_data = m_file.map(0, m_size);
    if (!m_data)
        return false;
    const uint32_t size = bigEndian(m_data + 16, 2);
    if (!validPageSize(size))
        return false;
    m_pageSize = size == 1 ? 65536 : size;
    // Byte 20 is the space each page reserves at its end. The format requires at least 480 usable
    // bytes.
    m_usable = m_pageSize - m_data[20];
    return m_usable >= 480;
}

bool SqlitePages::readCell(qint64 page, qint64 offset, int64_t* rowid, QByteArray* payload) const
{
    const uchar* base = m_data + (page - 1) * m_pageSize;
    qint64 at = offset;
    int64_t size = 0;
    // Varints are read no further than the page's usable end.
    int used = varint(base + at, m_usable - at, &size);
    if (!used || size < 0 || size > kMaxPayload)
        return false;
    at += used;
    used = varint(base + at, m_usable - at, rowid);
    if (!used)
        return false;
    at += used;
    // How much of the payload lies on the page itself, as SQLite splits it.
    const qint64 maxLocal = m_usable - 35;
    // With 4096 usable bytes, maxLocal is 4061 and minLocal is 489. A 5000-byte payload gives k =
    // 489 + 4511 % 4092 = 908, which keeps 908 bytes here and puts 4092 bytes on one overflow
    // page.
    const qint64 minLocal = (m_usable - 12) * 32 / 255 - 23;
    qint64 local = size;
    if (size > maxLocal) {
        const qint64 k = minLocal + (size - minLocal) % (m_usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    // The local bytes, and the 4-byte first overflow page number when there is one, must fit
    // before the usable end.
    if (at + local + (local < size ? 4 : 0) > m_usable)
        return false;
    payload->resize(0);
    payload->append(reinterpret_cast<const char*>(base + at), local);
    if (local == size)
        return true;
    const qint64 pages = m_size / m_pageSize;
    uint32_t next = bigEndian(base + at + local, 4);
    // Each overflow page: the next one's number, then its share of the payload.
    for (qint64 left = size - local, hops = 0; left > 0; ++hops) {
        // Page 1 is never an overflow page. Capping the hops at the page count stops a chain that
        // loops.
        if (next < 2 || next > pages || hops > pages)
            return false;
        const uchar* over = m_data + (qint64(next) - 1) * m_pageSize;
        const qint64 take = std::min(left, m_usable - 4);
        payload->append(reinterpret_cast<const char*>(over + 4), take);
        left -= take;
        next = bigEndian(over, 4);
    }
    return true;
}

void SqlitePages::forEachRow(const std::function<void(int64_t, const std::vector<Column>&)>& row) const
{
    if (!m_data)
        return;
    QByteArray payload;
    std::vector<Column> columns;
    const qint64 pages = m_size / m_pageSize;
    for (qint64 page = 1; page <= pages; ++page) {
        const uchar* base = m_data + (page - 1) * m_pageSize;
        // Page 1's b-tree header follows the 100-byte file header.
        const qint64 head = page == 1 ? kHeaderSize : 0;
        if (base[head] != kTableLeaf)
            continue;
        const qint64 cells = bigEndian(base + head + 3, 2);
        // A leaf page's b-tree header is 8 bytes, and its cell pointer array follows.
        const qint64 pointers = head + 8;
        if (pointers + 2 * cells > m_usable)
            continue;
        for (qint64 i = 0; i < cells; ++i) {
            const qint64 offset = bigEndian(base + pointers + 2 * i, 2);
            int64_t rowid = 0;
            // A cell must start after the pointer array and inside the usable area. A bad cell is
            // skipped alone, and the rest of the page is still read.
            if (offset < pointers + 2 * cells || offset >= m_usable || !readCell(page, offset, &rowid, &payload)
                || !readRecord(payload, &columns))
                continue;
            // `columns` is reused for the next row, so the callback must copy anything it keeps.
            row(rowid, columns);
        }
    }
}

}  // namespace os::detail
