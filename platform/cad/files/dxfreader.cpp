// The DXF reader: tolerant of the forms other programs write, from R12 to R2018, and of the
// binary groups of the host's own .dwg layout. The drawing is read a piece at a time and built as
// it goes: a large drawing is never held whole, as text or as groups, beside its objects.
#include "cad/database/bytewords.h"
#include "cad/database/databaseaccess.h"
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "cad/editor.h"
#include "cad/entitylist.h"
#include "cad/database/dxfformat.h"
#include "cad/database/keptgroups.h"
#include "cad/database/nameindex.h"
#include "cad/database/objectarena.h"
#include "cad/files/dwgrecord.h"
#include "cad/files/dxfvalue.h"
#include "os/codepage.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <functional>
#include <optional>
#include <unordered_map>
#include <set>
#include <unordered_set>

namespace cad {

const DxfGroup* findDxfGroup(const DxfGroups& groups, int code)
{
    for (const DxfGroup& g : groups)
        if (g.code == code)
            return &g;
    return nullptr;
}

namespace {

static_assert(std::endian::native == std::endian::little, "the binary groups are read in place");

constexpr size_t kMaxValueLine = (size_t(1) << 31) - 1;
constexpr size_t kPiece = size_t(1) << 20;  // what a file is read by
constexpr size_t kArenaFrom = size_t(1) << 20;  // drawings whose objects come from an arena
constexpr size_t kReleaseBy = size_t(1) << 16;  // bytes read are let go of this many at a time
// What a scan reads of a direct record: its kind, flags and handle (dwgrecord.h).
constexpr size_t kRecordHead = 10;

// The bytes being read: a text in memory, or a file read a piece at a time. Offsets count from
// the first byte still kept; bytes before an offset can be let go once nothing refers to them.
class Input {
public:
    explicit Input(std::string_view text) : m_view(text), m_done(true) {}
    // The room holds the bytes read; it is kept for the next pass over the file, so that the pass
    // does not touch fresh pages again.
    struct Room {
        struct Free {
            void operator()(char* p) const { std::free(p); }
        };
        std::unique_ptr<char[], Free> data;
        size_t capacity = 0;
    };
    Input(QIODevice& file, qint64 length, Room& room)
        : m_file(&file), m_room(&room), m_left(length), m_done(length <= 0)
    {
    }

    const char* data() const { return m_view.data() + m_begin; }
    size_t size() const { return m_view.size() - m_begin; }
    // Reads more after what is kept; false when there is no more.
    bool more()
    {
        if (m_done)
            return false;
        // Let go of what is no longer needed before the buffer grows.
        if (m_begin > 0 && m_begin >= m_size / 2) {
            std::memmove(m_room->data.get(), m_room->data.get() + m_begin, m_size - m_begin);
            m_size -= m_begin;
            m_begin = 0;
        }
        const size_t want = size_t(std::min<qint64>(m_left, qint64(std::max(kPiece, m_size / 2))));
        Room& room = *m_room;
        if (m_size + want > room.capacity) {
            // Grown where it lies when the system can (a large room's pages are moved, not copied):
            // a value of 100 MB does not have its old room and its new one at once.
            const size_t capacity = std::max(m_size + want, room.capacity * 2);
            char* const grown = static_cast<char*>(std::realloc(room.data.get(), capacity));
            if (!grown)
                throw std::bad_alloc();
            (void)room.data.release();
            room.data.reset(grown);
            room.capacity = capacity;
        }
        const qint64 got = m_file->read(room.data.get() + m_size, qint64(want));
        m_size += size_t(std::max<qint64>(0, got));
        m_left -= std::max<qint64>(0, got);
        m_done = got <= 0 || m_left <= 0;
        m_view = std::string_view(room.data.get(), m_size);
        return got > 0;
    }
    // Lets go of the bytes before offset.
    void release(size_t offset) { m_begin += std::min(offset, size()); }
    // Lets go of the n bytes kept from offset on, to which nothing refers, moving those after them
    // down; false for a text in memory, which keeps them.
    bool cut(size_t offset, size_t n)
    {
        if (!m_room || n == 0)
            return false;
        char* const at = m_room->data.get() + m_begin + offset;
        std::memmove(at, at + n, m_size - (m_begin + offset + n));
        m_size -= n;
        m_view = std::string_view(m_room->data.get(), m_size);
        return true;
    }
    // Passes over the next n bytes after what is kept without keeping them (read a piece at a
    // time into a room of their own); false when the input ends before.
    bool skip(uint64_t n)
    {
        if (!m_file || n > uint64_t(std::max<qint64>(0, m_left)))
            return false;
        std::vector<char> piece(size_t(std::min<uint64_t>(n, kPiece)));
        while (n > 0) {
            const qint64 got = m_file->read(piece.data(), qint64(std::min<uint64_t>(n, piece.size())));
            if (got <= 0)
                return false;
            n -= uint64_t(got);
            m_left -= got;
        }
        m_done = m_left <= 0;
        return true;
    }
    // The bytes kept and those still to read.
    uint64_t total() const { return size() + uint64_t(std::max<qint64>(0, m_left)); }

private:
    std::string_view m_view;
    size_t m_size = 0;  // of a file, in its room
    QIODevice* m_file = nullptr;
    Room* m_room = nullptr;
    size_t m_begin = 0;
    qint64 m_left = 0;
    bool m_done = false;
};

// One group as the input holds it: its code, and its value's bytes (still in the file's text
// form when caret says it holds ^-pairs) or its number.
struct Group {
    int code = 0;
    DxfValue::Kind kind = DxfValue::Text;
    bool caret = false;
    bool held = false;  // its bytes copied out of the input (at: which copy)
    bool read = false;  // of DXF text, a number's text read already (number: its value)
    size_t at = 0;      // of the value's bytes (their address when external)
    uint32_t size = 0;  // (a value is never longer than kMaxValueLine)
    bool external = false;  // its bytes are not the input's, but a run's summary's
    double number = 0;
};
// (Many groups are kept at once while a long object is read: a group stays small.)
static_assert(sizeof(Group) <= 32);

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// What strtol makes of a group code line: blanks first, a sign, digits (saturating as strtol
// does); anything after them is ignored. False without digits.
bool readCode(const char* p, const char* end, int& code)
{
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end || *p < '0' || *p > '9')
        return false;
    constexpr long kLimit = std::numeric_limits<long>::max();
    long v = 0;
    bool saturated = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        const int d = *p - '0';
        if (v > (kLimit - d) / 10)
            saturated = true;
        else
            v = v * 10 + d;
    }
    if (saturated)
        v = negative ? std::numeric_limits<long>::min() : kLimit;
    else if (negative)
        v = -v;
    code = int(v);
    return true;
}

// The groups of an input one after the other: DXF text (pairs of lines), or binary groups.
class Groups {
public:
    // records: binary groups that may hold direct records and their table of names.
    Groups(Input& in, bool binary, bool records = false) : m_in(in), m_binary(binary), m_records(records) {}

    // The next group; false at the end, with bad() when the input is not well formed (cut():
    // when it ends inside a group).
    bool next(Group& g)
    {
        g.external = false;
        if (m_summary)
            return nextSummarized(g);
        return m_binary ? nextBinary(g) : nextText(g);
    }
    bool bad() const { return m_bad; }
    bool cut() const { return m_cut; }
    bool binary() const { return m_binary; }
    // Of DXF text, the lines read: the last is the value of the group read last, or the line found
    // wrong.
    uint64_t lines() const { return m_lines; }
    std::string_view bytes(const Group& g) const
    {
        return {g.external ? reinterpret_cast<const char*>(g.at) : m_in.data() + g.at, g.size};
    }
    // Lets go of everything before the group (and the group itself when it is read already).
    void releaseBefore(size_t at)
    {
        m_in.release(at);
        m_released += at;
        m_pos -= at;
        m_runEnd -= std::min(at, m_runEnd);
        m_complete -= std::min(at, m_complete);
        m_searched -= std::min(at, m_searched);
    }
    size_t position() const { return m_pos; }
    // How many bytes from the next group on, at most.
    uint64_t bytesLeft() const { return m_in.total() - std::min<uint64_t>(m_pos, m_in.total()); }
    // Where the next group starts, from the start of the input.
    uint64_t offset() const { return m_released + m_skipped + m_pos; }
    // Groups read only for what a scan of them learns (Parser without a builder): of a direct
    // record its head alone (the rest is passed over, not kept), of a packed run only the groups
    // a scan looks at (those of code 0, handles, and codes no group has).
    // Of a run that runs summarises (its start counted from `at`), the summary is read instead.
    void skim(const PackedRunSummaries* runs = nullptr, uint64_t at = 0)
    {
        m_skim = true;
        m_summaries = runs;
        m_summariesAt = at;
    }

private:
    // The next line [at, at + size) and whether it holds a ^; false at the end.
    bool line(size_t& at, size_t& size, bool& caret)
    {
        if (m_pos >= m_in.size() && !m_in.more())
            return false;
        size_t e = m_pos;
        caret = false;
        bool searched = false;  // for a ^ in a long line
        for (;;) {
            const char* const data = m_in.data();
            const size_t n = m_in.size();
            // Most lines are a few bytes long: a loop finds their end sooner than memchr would.
            const size_t near = std::min(n, e + 32);
            bool c = false;
            while (e < near && data[e] != '\n')
                c |= data[e++] == '^';
            caret |= c;
            if (e < n && data[e] != '\n') {
                const void* found = std::memchr(data + e, '\n', n - e);
                e = found ? size_t(static_cast<const char*>(found) - data) : n;
                searched = true;
            }
            if (e < n || !m_in.more())
                break;
            searched = true;
        }
        const char* const data = m_in.data();
        at = m_pos;
        size = e - m_pos;
        if (searched)
            caret = std::memchr(data + at, '^', size) != nullptr;
        if (size > 0 && data[at + size - 1] == '\r')
            --size;
        m_pos = e + 1;
        ++m_lines;
        return true;
    }
    // The common group, "  8\n0\n": a code of digits alone on its line and a value line, both
    // before the last line end read, so that no byte needs a bounds check. The lines are read
    // eight bytes at a time where the input holds eight more. False leaves it to the general way.
    bool nextSimple(Group& g)
    {
        const char* const data = m_in.data();
        const char* p = data + m_pos;
        const char* const stop = data + m_complete;  // stop[-1] is a line end
        const char* const end = data + m_in.size();
        int code = 0;
        if (end - p >= 8) {
            const uint64_t w = bytewords::load(p);
            const uint64_t nl = bytewords::equalBytes(w, '\n');
            if (nl == 0)
                return false;  // a code line of eight bytes or more: not one of ours
            const int n = std::countr_zero(nl) / 8;
            if (!codeOfLine(w & ((uint64_t(1) << (8 * n)) - 1), n, code))
                return false;
            p += n;
        } else {
            while (*p == ' ')
                ++p;
            const char* const digits = p;
            while (*p >= '0' && *p <= '9' && p - digits < 9)
                code = code * 10 + (*p++ - '0');
            if (p == digits || (*p >= '0' && *p <= '9'))
                return false;  // no digits, or more than an int surely holds
            if (*p == '\r')
                ++p;
            if (*p != '\n')
                return false;
        }
        if (p + 1 >= stop)
            return false;
        const char* const value = ++p;
        bool caret = false;
        for (;;) {
            if (end - p < 8) {
                while (*p != '\n')
                    caret |= *p++ == '^';
                break;
            }
            const uint64_t w = bytewords::load(p);
            const uint64_t nl = bytewords::equalBytes(w, '\n');
            const uint64_t carets = bytewords::equalBytes(w, '^');
            if (nl == 0) {
                caret |= carets != 0;
                p += 8;
                continue;
            }
            // Below the first line end the marks are exact.
            const int n = std::countr_zero(nl);
            caret |= (carets & ((uint64_t(1) << n) - 1)) != 0;
            p += n / 8;
            break;
        }
        size_t size = size_t(p - value);
        if (size > 0 && p[-1] == '\r')
            --size;
        if (size > kMaxValueLine)
            return false;
        g.code = code;
        g.kind = DxfValue::Text;
        g.caret = caret;
        g.at = size_t(value - data);
        g.size = size;
        m_pos = size_t(p + 1 - data);
        m_lines += 2;
        return true;
    }
    // The code of a code line of n (< 8) bytes (blanks, at most nine digits, perhaps a carriage
    // return), the bytes given as a number; false for any other line. A file has few distinct
    // code lines: each is read once and then found in a small table.
    bool codeOfLine(uint64_t bytes, int n, int& code)
    {
        if (n == 0)
            return false;
        CodeLine& known = m_codeLines[size_t((bytes * 0x9E3779B97F4A7C15ull) >> 56)];
        if (known.bytes == bytes && known.size == n) {
            code = known.code;
            return true;
        }
        char line[8];
        std::memcpy(line, &bytes, 8);
        int i = 0;
        while (i < n && line[i] == ' ')
            ++i;
        const int digits = i;
        int v = 0;
        while (i < n && line[i] >= '0' && line[i] <= '9')
            v = v * 10 + (line[i++] - '0');
        if (i == digits || i - digits > 9)
            return false;
        if (i < n && line[i] == '\r')
            ++i;
        if (i != n)
            return false;
        known = {bytes, n, v};
        code = v;
        return true;
    }
    bool nextText(Group& g)
    {
        if (m_pos < m_complete && m_started && nextSimple(g))
            return true;
        const bool got = nextGeneral(g);
        // Where the last line end lies, searched for in the bytes read since the last search.
        if (m_in.size() > m_searched) {
            const void* last = memrchr(m_in.data() + m_searched, '\n', m_in.size() - m_searched);
            if (last)
                m_complete = size_t(static_cast<const char*>(last) - m_in.data()) + 1;
            m_searched = m_in.size();
        }
        return got;
    }
    bool nextGeneral(Group& g)
    {
        if (m_pos == 0 && !m_started) {
            m_started = true;
            // A byte-order mark some editors add.
            while (m_in.size() < 3 && m_in.more()) {
            }
            if (std::string_view(m_in.data(), std::min<size_t>(3, m_in.size())) == "\xEF\xBB\xBF")
                m_pos = 3;
        }
        size_t at = 0, size = 0;
        bool caret = false;
        if (!line(at, size, caret))
            return false;
        const char* c = m_in.data() + at;
        size_t b = 0;
        while (b < size && isBlank(c[b]))
            ++b;
        if (b == size) {
            if (m_pos >= m_in.size() && !m_in.more())
                return false;  // blank lines at the end
            return fail();
        }
        if (!readCode(c + b, c + size, g.code))
            return fail();
        if (!line(at, size, caret))
            return cutShort();
        if (size > kMaxValueLine)
            return fail();
        g.kind = DxfValue::Text;
        g.caret = caret;
        g.at = at;
        g.size = size;
        return true;
    }
    // A group of the host's layout: the code (32 bits), the kind (a byte) and the value: a text
    // as its length (32 bits) and bytes, a real (64 bits), an integer (32 bits).
    bool need(size_t n)
    {
        while (m_in.size() - m_pos < n)
            if (!m_in.more())
                return false;
        return true;
    }
    // The common case: the group's head and a number or a text's length, and the text, already
    // read. False leaves it to the general way.
    bool nextBinarySimple(Group& g)
    {
        const size_t left = m_in.size() - m_pos;
        if (left < 13)
            return false;
        const char* const p = m_in.data() + m_pos;
        int32_t code = 0;
        std::memcpy(&code, p, 4);
        g.code = code;
        g.caret = false;
        g.at = m_pos + 5;
        g.size = 0;
        const uint8_t kind = uint8_t(p[4]);
        switch (kind) {
        case DxfValue::Record:
        case DxfValue::Names:
            if (!m_records)
                return false;
            [[fallthrough]];
        case DxfValue::Text: {
            uint32_t size = 0;
            std::memcpy(&size, p + 5, 4);
            if (size > left - 9 || size > kMaxValueLine)
                return false;
            g.kind = DxfValue::Kind(kind);
            g.at = m_pos + 9;
            g.size = size;
            m_pos += 9 + size;
            return true;
        }
        case DxfValue::Real:
            std::memcpy(&g.number, p + 5, 8);
            g.kind = DxfValue::Real;
            m_pos += 13;
            return true;
        case DxfValue::Integer: {
            int32_t v = 0;
            std::memcpy(&v, p + 5, 4);
            g.kind = DxfValue::Integer;
            g.number = v;
            m_pos += 9;
            return true;
        }
        }
        return false;
    }
    bool nextBinary(Group& g)
    {
        // (A loop: the runs passed over whose summaries hold no group, one after another.)
        for (;;) {
            if (m_pos < m_runEnd)
                return nextPacked(g);
            if (nextBinarySimple(g))
                return true;
            if (!need(1))
                return false;
            if (!need(5))
                return fail();
            int32_t code = 0;
            std::memcpy(&code, m_in.data() + m_pos, 4);
            const uint8_t kind = uint8_t(m_in.data()[m_pos + 4]);
            m_pos += 5;
            g.code = code;
            g.caret = false;
            g.at = m_pos;
            g.size = 0;
            switch (kind) {
            case DxfValue::Record:
            case DxfValue::Names:
                if (!m_records)
                    return fail();
                [[fallthrough]];
            case DxfValue::Text: {
                uint32_t size = 0;
                if (!need(4))
                    return fail();
                std::memcpy(&size, m_in.data() + m_pos, 4);
                m_pos += 4;
                if (size > kMaxValueLine)
                    return fail();
                if (m_skim && kind == DxfValue::Record && m_in.size() - m_pos < size && size > kRecordHead) {
                    // The head stays where it was read; what follows it is passed over.
                    if (!need(kRecordHead))
                        return fail();
                    if (const size_t there = m_in.size() - m_pos; there < size) {
                        if (!m_in.skip(size - there))
                            return fail();
                        m_skipped += size - there;
                        g.kind = DxfValue::Record;
                        g.at = m_pos;
                        g.size = kRecordHead;
                        m_pos += there;
                        return true;
                    }
                }
                if (!need(size))
                    return fail();
                g.kind = DxfValue::Kind(kind);
                g.at = m_pos;
                g.size = size;
                m_pos += size;
                return true;
            }
            case DxfValue::Packed: {
                // Its groups are read from the next one on.
                uint32_t size = 0;
                if (!m_records || !need(4))
                    return fail();
                std::memcpy(&size, m_in.data() + m_pos, 4);
                if (size == 0)
                    return fail();
                const uint64_t start = offset() - 5;
                m_pos += 4;
                if (m_summaries && start >= m_summariesAt)
                    if (const auto it = m_summaries->runs.find(start - m_summariesAt); it != m_summaries->runs.end()) {
                        // Passed over, its summary read instead: its bytes read already are
                        // let go of where they lie in the input, those still to read not kept.
                        const size_t there = std::min<size_t>(size, m_in.size() - m_pos);
                        if (m_in.cut(m_pos, there))
                            m_skipped += there;
                        else
                            m_pos += there;
                        if (there < size) {
                            if (!m_in.skip(size - there))
                                return fail();
                            m_skipped += size - there;
                        }
                        if (it->second.groups.empty())
                            continue;  // nothing of it to read: on to the next group
                        m_summary = &it->second;
                        m_summaryAt = 0;
                        return nextSummarized(g);
                    }
                m_runEnd = m_pos + size;
                m_run = PackedGroupReader();
                return nextPacked(g);
            }
            case DxfValue::Real:
                if (!need(8))
                    return fail();
                std::memcpy(&g.number, m_in.data() + m_pos, 8);
                g.kind = DxfValue::Real;
                m_pos += 8;
                return true;
            case DxfValue::Integer: {
                int32_t v = 0;
                if (!need(4))
                    return fail();
                std::memcpy(&v, m_in.data() + m_pos, 4);
                g.kind = DxfValue::Integer;
                g.number = v;
                m_pos += 4;
                return true;
            }
            }
            return fail();
        }
    }
    // A group of the packed run the input is in.
    bool nextPacked(Group& g)
    {
        const size_t start = m_pos;
        for (;;) {
            PackedGroupReader::Group packed;
            size_t used = 0;
            const size_t there = std::min(m_in.size(), m_runEnd) - m_pos;
            switch (m_run.read(m_in.data() + m_pos, there, packed, used)) {
            case PackedGroupReader::Read:
                if (packed.textSize > kMaxValueLine)
                    return fail();
                g.code = packed.code;
                g.caret = false;
                g.kind = valueKind(packed.kind);
                g.number = packed.number;
                g.at = m_pos + packed.textAt;
                g.size = packed.textSize;
                m_pos += used;
                // (One is given now and then all the same: the reader lets go of what it has read
                // between groups.)
                if (m_skim && !isSkimmed(packed.code) && m_pos - start < kReleaseBy) {
                    if (m_pos >= m_runEnd)
                        return nextBinary(g);
                    continue;
                }
                return true;
            case PackedGroupReader::More:
                // A group beyond the run's end, or the input's.
                if (m_in.size() >= m_runEnd || !m_in.more())
                    return fail();
                break;
            case PackedGroupReader::Bad: return fail();
            }
        }
    }
    static DxfValue::Kind valueKind(PackedKind kind)
    {
        return kind == PackedKind::Real ? DxfValue::Real : kind == PackedKind::Integer ? DxfValue::Integer : DxfValue::Text;
    }
    // The groups a scan looks at inside an entity.
    static bool isSkimmed(int code) { return isScannedGroupCode(code); }
    // The next group of the summary being read, else the one after the run it stands for.
    bool nextSummarized(Group& g)
    {
        if (m_summaryAt >= m_summary->groups.size()) {
            m_summary = nullptr;
            return next(g);
        }
        const PackedRunSummary::Group& s = m_summary->groups[m_summaryAt++];
        g.code = s.code;
        g.caret = false;
        g.kind = valueKind(s.kind);
        g.number = s.number;
        g.at = reinterpret_cast<size_t>(s.text.data());
        g.external = true;
        g.size = uint32_t(s.text.size());
        return true;
    }
    bool fail()
    {
        m_bad = true;
        return false;
    }
    bool cutShort()
    {
        m_cut = true;
        return fail();
    }

    Input& m_in;
    const bool m_binary;
    const bool m_records;
    size_t m_pos = 0;
    size_t m_runEnd = 0;      // of the packed run the input is in, while it is
    PackedGroupReader m_run;
    uint64_t m_released = 0;  // bytes let go of before m_pos counts
    uint64_t m_skipped = 0;   // bytes passed over without being kept (skim)
    bool m_skim = false;
    const PackedRunSummaries* m_summaries = nullptr;
    uint64_t m_summariesAt = 0;
    const PackedRunSummary* m_summary = nullptr;  // read instead of the run passed over
    size_t m_summaryAt = 0;
    size_t m_complete = 0;  // just after the last line end read (DXF text)
    struct CodeLine {
        uint64_t bytes = 0;
        int size = 0;  // none: no code line is empty
        int code = 0;
    };
    std::array<CodeLine, 256> m_codeLines;
    size_t m_searched = 0;  // the bytes searched for it
    bool m_started = false;
    bool m_bad = false;
    bool m_cut = false;
    uint64_t m_lines = 0;
};

std::string_view trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The groups [begin, end) of the groups kept: one object's, up to the next group 0.
struct Range {
    size_t begin = 0, end = 0;
    // Of a lightweight polyline: how many of its groups came before its vertices, which are not
    // among them.
    size_t vertices = kNoVertices;
    static constexpr size_t kNoVertices = size_t(-1);
};

// What a first pass over the input learns before anything is built: new objects take handles
// above the file's, the tables take the file's handles, and the blocks exist before the entities
// that name them.
// What a BLOCK line gives its block.
struct BlockLine {
    std::string name;      // 2
    Point3d origin;        // 10, 20, 30
    std::string comments;  // 4
};

struct Scan {
    uint64_t maxHandle = 0;
    size_t objects = 0;
    std::map<std::string, uint64_t> tableHandles;
    std::map<std::string, size_t> tableRecords;  // how many records each table holds (DXF only)
    std::deque<BlockLine> blocks;  // the BLOCK lines, in the file's order (never moved as they come)
};

std::string str(const DxfGroups& g, int code, const std::string& def = {})
{
    const DxfGroup* x = findDxfGroup(g, code);
    return x ? x->value : def;
}

double num(const DxfGroups& g, int code, double def = 0)
{
    const DxfGroup* x = findDxfGroup(g, code);
    return x ? dxf::toDouble(x->value, def) : def;
}

const DxfValue* findValue(DxfValues g, int code)
{
    for (const DxfValue& x : g)
        if (x.code == code)
            return &x;
    return nullptr;
}

uint64_t handleOf(DxfValues g)
{
    const DxfValue* x = findValue(g, 5);
    if (!x)
        x = findValue(g, 105);
    std::string scratch;
    return x ? dxf::toHandle(x->textIn(scratch)) : 0;
}

Point3d pointOf(const DxfGroups& g, int code, const Point3d& def = {})
{
    if (!findDxfGroup(g, code))
        return def;
    return {num(g, code), num(g, code + 10), num(g, code + 20)};
}

// A block line from its groups: the first of each code counts.
void blockLineOf(DxfValues g, BlockLine& b)
{
    if (const DxfValue* x = findValue(g, 2))
        b.name = x->string();
    if (const DxfValue* x = findValue(g, 10)) {
        const DxfValue* y = findValue(g, 20);
        const DxfValue* z = findValue(g, 30);
        b.origin = {x->toDouble(), y ? y->toDouble() : 0, z ? z->toDouble() : 0};
    }
    if (const DxfValue* x = findValue(g, 4))
        b.comments = x->string();
}

// Builds the database as the parser goes.
class Builder : public RecordNameSource {
public:
    Builder(Database& db, const Scan& scan) : m_db(db), m_scan(scan)
    {
        m_db.clear();
        DatabaseAccess::reserveHandles(m_db, scan.maxHandle);
        DatabaseAccess::reserveObjects(m_db, scan.objects);
        makeTables();
        m_layers = table<SymbolTable>(m_db.layerTableId());
        m_linetypes = table<SymbolTable>(m_db.linetypeTableId());
        m_styles = table<SymbolTable>(m_db.textStyleTableId());
        m_blocks = table<SymbolTable>(m_db.blockTableId());
        m_applications = table<SymbolTable>(m_db.regAppTableId());
        // Room for the records the file holds: a table of many names does not grow name by name.
        const auto records = [&](const char* kind) {
            const auto it = scan.tableRecords.find(kind);
            return it == scan.tableRecords.end() ? 0 : it->second;
        };
        for (auto [t, n] : {std::pair{m_layers, records(kLayerTableName)}, {m_linetypes, records(kLinetypeTableName)},
                            {m_styles, records(kTextStyleTableName)}, {m_applications, records(kRegAppTableName)},
                            {m_blocks, std::max(records(kBlockTableName), scan.blocks.size())}})
            if (t)
                DatabaseAccess::reserveRecords(*t, n);
        m_blockHandles.reserve(records(kBlockTableName));
    }

    // A variable begins (a 9 group): given again, even right after itself, it is kept again.
    void headerVariable() { m_keptVariable.clear(); }
    void headerGroup(const std::string& var, int code, std::string_view value)
    {
        DxfGroup& x = m_header[var].emplace_back();
        x.code = code;
        x.value = value;
        // Every variable is kept, in the file's order.
        KeptGroups& kept = DatabaseAccess::kept(m_db);
        if (var != m_keptVariable) {
            kept.header.push_back(9, var);
            m_keptVariable = var;
        }
        kept.header.push_back(code, value);
        // A new object takes a handle at or above the file's next handle, as its program would.
        if (var == "$HANDSEED" && code == 5)
            if (const uint64_t seed = dxf::toHandle(value); seed > 1)
                DatabaseAccess::reserveHandles(m_db, seed - 1);
    }

    // A section the host keeps whole begins: CLASSES, OBJECTS, or one it does not read, which
    // goes after the last section before it that the writer writes.
    void keptSection(const std::string& name, const std::string& after)
    {
        if (name != "CLASSES" && name != "OBJECTS")
            DatabaseAccess::kept(m_db).sections.push_back({name, after, {}});
    }
    // A group of the section kept last.
    void sectionGroup(std::string_view section, int code, std::string_view value)
    {
        KeptGroups& kept = DatabaseAccess::kept(m_db);
        (section == "CLASSES"   ? kept.classes
         : section == "OBJECTS" ? kept.objects
                                : kept.sections.back().groups)
            .push_back(code, value);
    }

    // Whether the host keeps a table of the kind (the others are kept whole).
    static bool isModelledTable(std::string_view name)
    {
        return name == kLayerTableName || name == kLinetypeTableName || name == kTextStyleTableName ||
               name == kRegAppTableName || name == kBlockTableName;
    }
    // A table's groups after its 0 group: its records follow (keptRecord).
    // A table given again goes on with the first of its name: its own groups (a handle) are not
    // written, so they are not kept to be named by what links to them.
    void keptTable(const std::string& name, DxfValues values)
    {
        auto& tables = DatabaseAccess::kept(m_db).tables;
        if (std::any_of(tables.begin(), tables.end(), [&](const auto& t) {
                return t.first == name && !t.second.empty() && (*t.second.begin()).first != 0;
            }))
            return;
        auto& table = tables.emplace_back(name, KeptGroups::Groups());
        std::string scratch;
        for (const DxfValue& x : values)
            table.second.push_back(x.code, x.textIn(scratch));
    }
    // The head of a table the host keeps: its groups that no field holds (its extension
    // dictionary), kept by the handle of the table made of it. A head given again is not the
    // table's.
    void tableHead(std::string_view name, DxfValues values)
    {
        const SymbolTable* t = name == kLayerTableName      ? m_layers
                               : name == kLinetypeTableName ? m_linetypes
                               : name == kTextStyleTableName ? m_styles
                               : name == kRegAppTableName   ? m_applications
                                                            : m_blocks;
        const uint64_t handle = handleOf(values);
        if (!t || handle == 0 || t->handle() != handle)
            return;
        const auto held = [](int code, std::string_view) {
            return code == 2 || code == 5 || code == 105 || code == 330 || code == 100 || code == 70;
        };
        keepExtrasOf(handle, values, held, false);
    }
    // A record kept whole, of the table kept last, or of a table the host keeps that has no room
    // for it (a shape file's STYLE, a second record of a name).
    void keptRecord(const std::string& table, std::string_view type, DxfValues values)
    {
        auto& tables = DatabaseAccess::kept(m_db).tables;
        auto it = std::find_if(tables.rbegin(), tables.rend(), [&](const auto& t) { return t.first == table; });
        KeptGroups::Groups& groups =
            it == tables.rend() ? tables.emplace_back(table, KeptGroups::Groups()).second : it->second;
        groups.push_back(0, type);
        std::string scratch;
        for (const DxfValue& x : values)
            groups.push_back(x.code, x.textIn(scratch));
    }

    // A record of another kind than its table's is kept where it stood: made a record of its own
    // table, it would be written there, and its place would change at every save.
    void record(const std::string& table, std::string_view type, DxfValues values)
    {
        if (!isModelledTable(table)) {
            if (type == table)
                makeRecord(type, values);  // the view of a VPORT
            keptRecord(table, type, values);
        } else if (type != table || !makeRecord(type, values)) {
            keptRecord(table, type, values);
        }
    }

    // A block's BLOCK line (end: its ENDBLK): its handle and the groups no field holds.
    void blockLine(DxfValues values, bool end)
    {
        const uint64_t h = claim(handleOf(values), true);
        if (!end) {
            const DxfValue* x = findValue(values, 2);
            const BlockTableRecord* btr = x ? block(spaceName(x->string())) : nullptr;
            m_lastBlockRecord = btr ? btr->handle() : 0;
        }
        if (m_lastBlockRecord == 0 || h == 0)
            return;
        KeptGroups& kept = DatabaseAccess::kept(m_db);
        auto& ends = kept.blockEnds[m_lastBlockRecord];
        (end ? ends.second : ends.first) = h;
        const auto held = [end](int code, std::string_view) {
            switch (code) {
            case 5:
            case 330:
            case 100:
            case 8: return true;
            case 2:
            case 70:
            case 10:
            case 20:
            case 30:
            case 3:
            case 1:
            case 4: return !end;
            default: return false;
            }
        };
        keepExtrasOf(h, values, held, false);
    }

    // A handle the file gives twice stays with its first holder, so that what is kept by it stays
    // with what it was kept of: a later holder is given none (the drawing or the writer gives it a
    // fresh one). kept: the holder is a line the host keeps no object for (a BLOCK or ENDBLK line,
    // a vertex, a sequence end).
    uint64_t claim(uint64_t handle, bool kept)
    {
        if (handle == 0 || m_keptHandles.count(handle) != 0 || (kept && !m_db.objectIdOfHandle(handle).isNull()))
            return 0;
        if (kept)
            m_keptHandles.insert(handle);
        return handle;
    }

    // The groups of an object that no field holds, kept by its handle; flags: the bits of its
    // flags that no field holds.
    void keepExtrasOf(uint64_t handle, DxfValues values, const std::function<bool(int, std::string_view)>& held,
                      bool xdataHeld, long flags = 0, size_t verticesAt = size_t(-1), const Entity* written = nullptr)
    {
        KeptGroups::Groups extras;
        if (flags != 0)
            extras.push_back(KeptGroups::kFlags, std::to_string(flags));
        // How many groups of each code the writer writes of the entity, counted when first asked.
        struct Counts final : DxfGroupSink {
            std::unordered_map<int, WrittenCount> of;
            void add(int code)
            {
                if (code == 100)
                    for (auto& [c, n] : of)
                        n.afterLastMarker = 0;
                WrittenCount& n = of[code];
                ++n.all;
                ++n.afterLastMarker;
            }
            void text(int code, std::string_view) override { add(code); }
            void integer(int code, long) override { add(code); }
            void real(int code, double) override { add(code); }
        };
        std::optional<Counts> counts;
        const auto writtenCount = [&](int code) {
            if (!counts)
                writeEntityGroups(*written, counts.emplace());
            const auto it = counts->of.find(code);
            return it == counts->of.end() ? WrittenCount() : it->second;
        };
        keepExtras(values, held, xdataHeld, extras, verticesAt,
                   written ? std::function<WrittenCount(int)>(writtenCount) : std::function<WrittenCount(int)>());
        // A handle the file gives twice keeps the groups of its first holder, which the writer
        // gives it again.
        if (!extras.empty() && handle != 0)
            DatabaseAccess::kept(m_db).extras.try_emplace(handle, std::move(extras));
    }

    // The blocks of the file (and the records of blocks without one), then the standard records.
    void makeBlocks()
    {
        if (m_blocksMade)
            return;
        m_blocksMade = true;
        // The records' handles by their names; of two records of one name the last counts.
        NameIndex records;
        records.reserve(m_blockHandles.size());
        for (size_t k = m_blockHandles.size(); k-- > 0;)
            records.insert(m_blockHandles[k].first, uint32_t(k + 1));
        ObjectId known;
        const auto absent = [&](const std::string& name) {
            return m_blocks && !name.empty() && m_blocks->getAtBytes(name, known) != ErrorStatus::eOk;
        };
        // The block each BLOCK line names, kept for blockOf; the records whose name a BLOCK line
        // gave its block, so that they are not looked up again.
        m_scanBlocks.assign(m_scan.blocks.size(), 0);
        std::vector<bool> named(m_blockHandles.size());
        size_t line = 0;
        for (const BlockLine& b : m_scan.blocks) {
            uint64_t& kept = m_scanBlocks[line++];
            const std::string name = spaceName(b.name);
            known = {};
            if (!absent(name)) {
                kept = known.handle();
                continue;
            }
            auto btr = std::make_unique<BlockTableRecord>();
            btr->setOrigin(b.origin);
            btr->setCommentsBytes(b.comments);
            DatabaseAccess::setName(*btr, name);
            const uint32_t k = records.find(b.name, [&](uint32_t n) { return m_blockHandles[n - 1].first == b.name; });
            kept = DatabaseAccess::addRecord(m_db, *m_blocks, std::move(btr), k ? m_blockHandles[k - 1].second : 0).handle();
            if (k && kept != 0)
                named[k - 1] = true;
        }
        // Records without a BLOCKS entry are empty blocks, in the order of their names.
        std::vector<size_t> empty;
        for (size_t k = 0; k < m_blockHandles.size(); ++k)
            if (!named[k] && absent(spaceName(m_blockHandles[k].first)))
                empty.push_back(k);
        std::stable_sort(empty.begin(), empty.end(),
                         [&](size_t x, size_t y) { return m_blockHandles[x].first < m_blockHandles[y].first; });
        for (size_t i = 0; i < empty.size(); ++i) {
            const auto& [name, handle] = m_blockHandles[empty[i]];
            if (i + 1 < empty.size() && m_blockHandles[empty[i + 1]].first == name)
                continue;  // a later record of the name
            add(m_db.blockTableId(), std::make_unique<BlockTableRecord>(), spaceName(name), handle);
        }
        m_blockHandles = {};
        m_db.ensureDefaults();
        // The spaces, found once: the blocks that entities may add on the way are others.
        m_modelSpace = block(kModelSpace);
        m_paperSpace = block(kPaperSpace);
        // Most of a large drawing's entities are model space's: its list takes them without
        // growing (a large list's room that stays unused is never touched).
        if (m_modelSpace)
            DatabaseAccess::entities(*m_modelSpace).reserve(m_scan.objects);
    }

    // The block that the entities of a BLOCK line go to; null for the spaces (their entities are
    // in the ENTITIES section) and for a block without a name.
    BlockTableRecord* blockOf(DxfValues values)
    {
        makeBlocks();
        const DxfValue* x = findValue(values, 2);
        const std::string name = x ? x->string() : std::string();
        // The BLOCK lines come again in the order the first pass met them, and makeBlocks found
        // the block of each (a scan that said otherwise is looked up by name).
        const size_t line = m_nextBlockLine++;
        const uint64_t found = line < m_scanBlocks.size() && m_scan.blocks[line].name == name ? m_scanBlocks[line] : 0;
        BlockTableRecord* btr = found == 0 ? block(spaceName(name)) : table<BlockTableRecord>(ObjectId(m_db.serial(), found));
        if (!btr || sameName(btr->getNameBytes(), kModelSpace) || sameName(btr->getNameBytes(), kPaperSpace))
            return nullptr;
        return btr;
    }

    // An entity of the ENTITIES section: in model space, or in paper space (group 67).
    BlockTableRecord* spaceOf(DxfValues values)
    {
        makeBlocks();
        const DxfValue* x = findValue(values, 67);
        return x && x->toLong() == 1 ? m_paperSpace : m_modelSpace;
    }

    // An entity with the records that follow it (the attributes of an INSERT, the vertices of a
    // POLYLINE).
    // vertices: those of a lightweight polyline, read apart from its groups (after the first
    // verticesAt of them).
    // other: the groups of an entity the host keeps as groups, read apart from g.
    // An entity whose values the model has no place for (a mesh, a circle of radius 0) is kept as
    // its groups; false when not even those can be kept.
    bool addEntity(BlockTableRecord& btr, std::string_view type, DxfValues g, const std::vector<DxfValues>& children,
                   Polyline::Vertices* vertices = nullptr, OtherEntity::Groups* other = nullptr, DxfValues seqend = {},
                   size_t verticesAt = size_t(-1))
    {
        const bool taken = other != nullptr;
        if (other)
            for (const auto& [code, value] : *other)
                if (code == 7) {
                    ensure<TextStyleTableRecord>(m_styles, value, m_lastStyle);
                    break;
                }
        std::unique_ptr<Entity> e = newEntityOfType(type, g);
        if (!e && children.empty() && other) {
            e = std::make_unique<OtherEntity>(std::string(type), std::move(*other));
        } else if (!e && children.empty()) {
            dxfGroupsOf(g, m_entity);
            e = newOtherEntity(std::string(type), m_entity);  // kept as it is
        }
        if (!e)
            return true;  // a kind the host does not hold
        ensureNames(type, g);
        bool applied = applyDxfValues(*e, g, &m_db, vertices) == ErrorStatus::eOk;
        if (applied && !children.empty() && hasVertexRecords(*e)) {
            m_vertices.resize(children.size());
            for (size_t k = 0; k < children.size(); ++k)
                dxfGroupsOf(children[k], m_vertices[k]);
            dxfGroupsOf(g, m_entity);
            applied = applyDxfVertices(*e, m_entity, m_vertices) == ErrorStatus::eOk;
        }
        if (!applied) {
            e = keptAsGroups(type, g, children, vertices, seqend);
            if (!e)
                return false;
        }
        // An INSERT is always made a reference (newEntityOfType), and nothing else is one.
        auto* ref = applied && type == "INSERT" ? static_cast<BlockReference*>(e.get()) : nullptr;
        if (ref)
            m_references.emplace_back(btr.handle(), ref->blockTableRecord().handle());
        const Entity& made = *e;
        const ObjectId id = DatabaseAccess::addEntity(m_db, btr, std::move(e), claim(handleOf(g), false));
        if (id.isNull())
            return true;
        // (One kept as its groups holds its embedded object and extended data among them.)
        const DxfValues around =
            applied ? g
                    : g.first(size_t(std::find_if(g.begin(), g.end(), [](const DxfValue& x) {
                                         return x.code == 101 || x.code == 1001;
                                     }) - g.begin()));
        if (holdsExtraGroups(made, around, taken))
            keepExtrasOf(
                id.handle(), around,
                [&](int code, std::string_view subclass) { return isHeldGroup(made, code, subclass, taken); }, true,
                0, verticesAt, &made);
        // (Of an entity kept as groups, its vertices and sequence end are among them.)
        if (applied && (handleOf(seqend) != 0 || !children.empty())) {
            // The handles of the vertices and the sequence end, which are no objects here.
            std::vector<uint64_t> handles;
            if (!ref)
                for (DxfValues v : children) {
                    handles.push_back(claim(handleOf(v), true));
                    keepExtrasOf(
                        handles.back(), v, [](int code, std::string_view) { return isHeldVertexGroup(code); }, true);
                }
            handles.push_back(claim(handleOf(seqend), true));
            DatabaseAccess::kept(m_db).sequences[id.handle()] = std::move(handles);
        }
        if (!ref || children.empty())
            return true;
        for (DxfValues ag : children) {
            auto att = std::make_unique<Attribute>();
            ensureNames("ATTRIB", ag);
            if (applyDxfValues(*att, ag, &m_db) != ErrorStatus::eOk)
                continue;
            const Attribute& a = *att;
            if (const ObjectId aid = m_db.addObjectRaw(std::move(att), id, claim(handleOf(ag), false)); !aid.isNull()) {
                DatabaseAccess::attributes(*ref).push_back(aid);
                if (holdsExtraGroups(a, ag, false))
                    keepExtrasOf(
                        aid.handle(), ag,
                        [&](int code, std::string_view subclass) { return isHeldGroup(a, code, subclass, false); },
                        true, 0, size_t(-1), &a);
            }
        }
        return true;
    }

    // An entity of a kind the host models as the groups the file gives it: its own, those of its
    // vertices or attributes and its sequence end's after them. Its names, colour and space come
    // from the groups before its extended data, as of any entity kept as groups.
    std::unique_ptr<Entity> keptAsGroups(std::string_view type, DxfValues g, const std::vector<DxfValues>& children,
                                         const Polyline::Vertices* vertices, DxfValues seqend)
    {
        dxfGroupsOf(g, m_entity);
        if (vertices)
            for (const Polyline::Vertex& v : *vertices) {
                m_entity.push_back({10, dxf::num(v.point.x)});
                m_entity.push_back({20, dxf::num(v.point.y)});
                if (v.startWidth != 0 || v.endWidth != 0) {
                    m_entity.push_back({40, dxf::num(v.startWidth)});
                    m_entity.push_back({41, dxf::num(v.endWidth)});
                }
                if (v.bulge != 0)
                    m_entity.push_back({42, dxf::num(v.bulge)});
            }
        DxfGroups child;
        for (DxfValues c : children) {
            m_entity.push_back({0, type == "POLYLINE" ? "VERTEX" : "ATTRIB"});
            dxfGroupsOf(c, child);
            m_entity.insert(m_entity.end(), child.begin(), child.end());
        }
        if (!children.empty()) {
            m_entity.push_back({0, "SEQEND"});
            dxfGroupsOf(seqend, child);
            m_entity.insert(m_entity.end(), child.begin(), child.end());
        }
        std::unique_ptr<Entity> e = newOtherEntity(std::string(type), m_entity, true);
        size_t own = 0;
        while (own < g.size() && g[own].code != 1001 && g[own].code != 101)
            ++own;
        if (applyDxfValues(*e, g.first(own), &m_db) != ErrorStatus::eOk)
            return nullptr;
        return e;
    }

    // The table of names that the direct records that follow give by index.
    void recordNames(std::vector<std::string> names) { m_records.emplace(m_db, std::move(names), *this); }

    // An entity of a direct record: of a block into that block (none: it is left out), else into
    // the space it names.
    void addRecord(bool ofBlock, BlockTableRecord* block, std::string_view record)
    {
        makeBlocks();
        BlockTableRecord* btr = ofBlock ? block : recordInPaperSpace(record) ? m_paperSpace : m_modelSpace;
        if (!btr || !m_records)
            return;
        std::unique_ptr<Entity> e = m_records->read(record);
        if (!e)
            return;
        if (std::string_view(e->dxfName()) == "INSERT")
            m_references.emplace_back(btr->handle(), static_cast<BlockReference&>(*e).blockTableRecord().handle());
        DatabaseAccess::addEntity(m_db, *btr, std::move(e), recordHandle(record));
    }

    void ensureName(Table table, const std::string& name) override
    {
        switch (table) {
        case Layer: ensure<LayerTableRecord>(m_layers, name, m_lastLayer); break;
        case Linetype: ensure<LinetypeTableRecord>(m_linetypes, name, m_lastLinetype); break;
        case TextStyle: ensure<TextStyleTableRecord>(m_styles, name, m_lastStyle); break;
        case Block: ensure<BlockTableRecord>(m_blocks, name, m_lastBlock); break;
        case Application: ensure<RegAppTableRecord>(m_applications, name, m_lastApplication); break;
        }
    }

    void finish()
    {
        makeBlocks();
        headerValues();
        reportSelfReferences();
    }

private:
    static std::string spaceName(const std::string& n)
    {
        // The R12 names of the two spaces.
        if (sameName(n, "$MODEL_SPACE"))
            return kModelSpace;
        if (sameName(n, "$PAPER_SPACE"))
            return kPaperSpace;
        return n;
    }
    template <class T>
    T* table(ObjectId id)
    {
        return dynamic_cast<T*>(DatabaseAccess::lookup(m_db, id));
    }
    BlockTableRecord* block(const std::string& name)
    {
        return table<BlockTableRecord>(m_db.blockIdBytes(name));
    }

    void makeTables()
    {
        auto make = [&](const char* kind, std::unique_ptr<SymbolTable> t) {
            auto it = m_scan.tableHandles.find(kind);
            const ObjectId id = m_db.addObjectRaw(std::move(t), {}, it == m_scan.tableHandles.end() ? 0 : it->second);
            DatabaseAccess::setTable(m_db, kind, id);
        };
        make(kBlockTableName, std::make_unique<BlockTable>());
        make(kLayerTableName, std::make_unique<LayerTable>());
        make(kLinetypeTableName, std::make_unique<LinetypeTable>());
        make(kTextStyleTableName, std::make_unique<TextStyleTable>());
        make(kRegAppTableName, std::make_unique<RegAppTable>());
    }

    // Makes sure that a table holds a record of the name (a new one when it does not). last: the
    // name made sure of before, which most entities repeat.
    template <class Record>
    void ensure(SymbolTable* t, std::string_view name, std::string& last)
    {
        if (name.empty() || name == last)
            return;
        last.assign(name);
        ObjectId known;
        if (!t || t->getAtBytes(name, known) == ErrorStatus::eOk)
            return;
        auto r = std::make_unique<Record>();
        DatabaseAccess::setName(*r, last);
        DatabaseAccess::addRecord(m_db, *t, std::move(r), 0);
    }

    ObjectId add(ObjectId tableId, std::unique_ptr<SymbolTableRecord> r, const std::string& name, uint64_t handle)
    {
        auto* t = table<SymbolTable>(tableId);
        ObjectId known;
        if (!t || name.empty() || t->getAtBytes(name, known) == ErrorStatus::eOk)
            return {};
        DatabaseAccess::setName(*r, name);
        return DatabaseAccess::addRecord(m_db, *t, std::move(r), handle);
    }

    // A record of a table the host keeps, with the groups no field of it holds; false when the
    // host makes no record of it.
    bool makeRecord(std::string_view type, DxfValues g)
    {
        const auto str = [&](int code, const char* def = "") {
            const DxfValue* x = findValue(g, code);
            return x ? x->string() : std::string(def);
        };
        const auto num = [&](int code, double def = 0) {
            const DxfValue* x = findValue(g, code);
            return x ? x->toDouble(def) : def;
        };
        const auto integer = [&](int code, long def) {
            const DxfValue* x = findValue(g, code);
            return x ? x->toLong(0) : def;
        };
        const std::string name = str(2);
        // (A block's record is made later, with its block: its handle is held for it meanwhile.)
        const uint64_t h = claim(handleOf(g), type == "BLOCK_RECORD");
        const long flags = integer(70, 0);
        // What the records' fields hold: the name and flags, and of each kind its own; of the
        // flags, those bits that no field holds are kept. (A block's record has no flags: its 70
        // is its units.)
        const auto kept = [&](ObjectId id, std::initializer_list<int> own, long modelledFlags = 0) {
            if (id.isNull())
                return false;
            const bool flagged = type != "BLOCK_RECORD";
            keepExtrasOf(
                id.handle(), g,
                [own, flagged](int code, std::string_view) {
                    return code == 5 || code == 105 || code == 330 || code == 100 || code == 2 ||
                           (code == 70 && flagged) || std::find(own.begin(), own.end(), code) != own.end();
                },
                false, flagged ? flags & ~modelledFlags : 0);
            return true;
        };
        if (type == "LAYER") {
            auto l = std::make_unique<LayerTableRecord>();
            const long c = integer(62, 7);
            l->setColorIndex(std::abs(c) >= 1 && std::abs(c) <= 255 ? int(std::abs(c)) : 7);
            l->setIsOff(c < 0);
            l->setIsFrozen(flags & 1);
            l->setIsLocked(flags & 4);
            l->setLinetypeBytes(str(6, kContinuous));
            return kept(add(m_db.layerTableId(), std::move(l), name, h), {62, 6}, 1 | 4);
        } else if (type == "LTYPE") {
            auto lt = std::make_unique<LinetypeTableRecord>();
            lt->setCommentsBytes(str(3));
            std::vector<double> dashes;
            for (const DxfValue& x : g)
                if (x.code == 49)
                    dashes.push_back(x.toDouble());
            lt->setDashes(dashes);
            return kept(add(m_db.linetypeTableId(), std::move(lt), name, h), {3, 72, 73, 40, 49});
        } else if (type == "STYLE") {
            if (flags & 1)
                return false;  // a shape file, not a text style
            auto s = std::make_unique<TextStyleTableRecord>();
            s->setTextSize(num(40));
            s->setXScale(num(41, 1) > 0 ? num(41, 1) : 1);
            s->setObliquingAngle(num(50) / dxf::kRadToDeg);
            s->setFileNameBytes(str(3));
            s->setBigFontFileNameBytes(str(4));
            return kept(add(m_db.textStyleTableId(), std::move(s), name, h), {40, 41, 50, 3, 4});
        } else if (type == "APPID") {
            return kept(add(m_db.regAppTableId(), std::make_unique<RegAppTableRecord>(), name, h), {});
        } else if (type == "BLOCK_RECORD") {
            m_blockHandles.emplace_back(name, h);
            kept(ObjectId(m_db.serial(), h), {});
        } else if (type == "VPORT" && sameName(name, "*Active") && !m_view) {
            const double hgt = num(40), aspect = num(41, 1);
            if (hgt > 0 && aspect > 0) {
                const Point3d c = findValue(g, 12) ? Point3d(num(12), num(22), num(32)) : Point3d();
                const double w = hgt * aspect;
                m_view = Extents3d(Point3d(c.x - w / 2, c.y - hgt / 2), Point3d(c.x + w / 2, c.y + hgt / 2));
            }
        }
        return true;
    }

    // Layers, linetypes, styles, blocks and applications that an entity names exist afterwards.
    void ensureNames(std::string_view type, DxfValues g)
    {
        std::string scratch;
        const auto text = [&](int code) -> std::string_view {
            const DxfValue* x = findValue(g, code);
            return x ? x->textIn(scratch) : std::string_view();
        };
        ensure<LayerTableRecord>(m_layers, text(8), m_lastLayer);
        ensure<LinetypeTableRecord>(m_linetypes, text(6), m_lastLinetype);
        // (Only of the kinds whose 7 names a style: a stray 7 of a line is kept, naming nothing.)
        if (const std::string_view style = text(7); !style.empty() && namedTable(GroupHolder::Entity, type, 7))
            ensure<TextStyleTableRecord>(m_styles, style, m_lastStyle);
        if (type == "INSERT" || type == "DIMENSION")
            ensure<BlockTableRecord>(m_blocks, text(2), m_lastBlock);
        for (const DxfValue& x : g)
            if (x.code == 1001)
                ensure<RegAppTableRecord>(m_applications, x.textIn(scratch), m_lastApplication);
    }

    // A block that holds a reference to itself, directly or through others, is kept as the file
    // has it (walks through references do not follow the repeat) and named on the command line.
    void reportSelfReferences()
    {
        const auto* blocks = table<SymbolTable>(m_db.blockTableId());
        if (!blocks || m_references.empty())
            return;
        // The blocks in the order of their ids, and the blocks each one's references name, in the
        // file's order (the references of one block as one run).
        std::vector<uint64_t> handles;
        for (ObjectId id : blocks->recordIds())
            if (table<BlockTableRecord>(id))
                handles.push_back(id.handle());
        std::sort(handles.begin(), handles.end());
        constexpr size_t kNone = size_t(-1);
        const auto indexOf = [&](uint64_t h) {
            const auto it = std::lower_bound(handles.begin(), handles.end(), h);
            return it != handles.end() && *it == h ? size_t(it - handles.begin()) : kNone;
        };
        std::vector<std::pair<size_t, size_t>> edges;  // (block, block referenced)
        edges.reserve(m_references.size());
        for (const auto& [from, to] : m_references)
            if (const size_t f = indexOf(from), t = indexOf(to); f != kNone && t != kNone)
                edges.emplace_back(f, t);
        m_references = {};
        std::stable_sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<size_t> first(handles.size() + 1, 0);  // block k's references: [first[k], first[k + 1])
        for (const auto& e : edges)
            ++first[e.first + 1];
        for (size_t k = 0; k < handles.size(); ++k)
            first[k + 1] += first[k];
        // Depth first, without recursion: a reference to a block on the current path closes a loop.
        enum Mark : uint8_t { Unseen, OnPath, Done };
        std::vector<Mark> mark(handles.size(), Unseen);
        std::vector<bool> looped(handles.size(), false);
        std::vector<std::pair<size_t, size_t>> path;  // (block, its next reference)
        for (size_t start = 0; start < handles.size(); ++start) {
            if (mark[start] != Unseen)
                continue;
            path.assign(1, {start, first[start]});
            mark[start] = OnPath;
            while (!path.empty()) {
                auto& [block, next] = path.back();
                if (next == first[block + 1]) {
                    mark[block] = Done;
                    path.pop_back();
                    continue;
                }
                const size_t child = edges[next++].second;
                if (mark[child] == OnPath) {
                    looped[child] = true;
                } else if (mark[child] == Unseen) {
                    mark[child] = OnPath;
                    path.emplace_back(child, first[child]);
                }
            }
        }
        for (size_t k = 0; k < handles.size(); ++k)
            if (looped[k])
                if (const auto* btr = table<BlockTableRecord>(ObjectId(m_db.serial(), handles[k])))
                    print(QStringLiteral("\nBlock %1 references itself.").arg(hostText(&m_db, btr->getNameBytes())));
    }

    void headerValues()
    {
        auto var = [&](const char* name) -> const DxfGroups* {
            auto it = m_header.find(name);
            return it == m_header.end() ? nullptr : &it->second;
        };
        if (auto* g = var("$INSBASE"))
            m_db.setInsbase(pointOf(*g, 10));
        if (auto* g = var("$CLAYER"))
            m_db.setClayerBytes(str(*g, 8));
        if (auto* g = var("$CELTYPE"); g && !m_db.linetypeIdBytes(str(*g, 6)).isNull())
            m_db.setCeltypeBytes(str(*g, 6));
        if (auto* g = var("$CECOLOR")) {
            const long c = dxf::toLong(str(*g, 62), kColorByLayer);
            if (c >= 0 && c <= 256)
                m_db.setCecolor(int(c));
        }
        if (auto* g = var("$TEXTSTYLE"))
            m_db.setTextstyleBytes(str(*g, 7));
        if (auto* g = var("$TEXTSIZE"); g && num(*g, 40) > 0)
            m_db.setTextsize(num(*g, 40));
        auto* org = var("$UCSORG");
        auto* xd = var("$UCSXDIR");
        auto* yd = var("$UCSYDIR");
        if (org && xd && yd) {
            CoordSystem u;
            u.origin = pointOf(*org, 10);
            u.xAxis = pointOf(*xd, 10).asVector().normal();
            u.yAxis = pointOf(*yd, 10).asVector().normal();
            if (!u.xAxis.isZeroLength() && u.xAxis.isPerpendicularTo(u.yAxis, 1e-9))
                m_db.setUcs(u);
        }
        m_db.setViewWindow(m_view);
        if (auto* g = var("$ACADVER")) {
            const std::string version(trimmed(str(*g, 1)));
            m_db.setOriginalVersion(version);
            m_db.setDxfVersion(version);
        }
        if (auto* g = var("$DWGCODEPAGE"); g && !trimmed(str(*g, 3)).empty())
            m_db.setDwgCodePage(std::string(trimmed(str(*g, 3))));
    }

    Database& m_db;
    const Scan& m_scan;
    std::map<std::string, DxfGroups> m_header;
    std::string m_keptVariable;         // the header variable being kept, empty until its first group
    uint64_t m_lastBlockRecord = 0;     // the block of the BLOCK line read last
    std::unordered_set<uint64_t> m_keptHandles;  // the handles of the lines claim() gave theirs
    DxfGroups m_entity;                 // the groups of a record or of an entity kept as groups
    std::vector<DxfGroups> m_vertices;  // and those of a polyline's vertices
    std::vector<std::pair<std::string, uint64_t>> m_blockHandles;  // of the BLOCK_RECORD records
    std::vector<uint64_t> m_scanBlocks;  // the block (its handle) of each of the scan's BLOCK lines
    size_t m_nextBlockLine = 0;          // of the scan, that blockOf meets next
    std::vector<std::pair<uint64_t, uint64_t>> m_references;  // block -> a block a reference of it names
    bool m_blocksMade = false;
    BlockTableRecord* m_modelSpace = nullptr;
    BlockTableRecord* m_paperSpace = nullptr;
    // The tables, and the name that each was last made sure to hold.
    SymbolTable *m_layers = nullptr, *m_linetypes = nullptr, *m_styles = nullptr, *m_blocks = nullptr,
                *m_applications = nullptr;
    std::string m_lastLayer, m_lastLinetype, m_lastStyle, m_lastBlock, m_lastApplication;
    std::optional<Extents3d> m_view;
    std::optional<RecordReader> m_records;
};

// Whether a number fits its group where it stands, of DXF text or of binary groups alike: an
// entity's colour is one of 0 (by block) to 256 (by layer), a layer's is negative when the layer is
// off. (An object's colour is its own: a visual style's 257, say, which is kept as it stands.)
bool fitsGroupIn(int code, double v, bool inTables, bool inObjects)
{
    if (code == 62 && !inObjects)
        return v >= (inTables ? -256 : 0) && v <= 256;
    return numberFitsGroup(code, v);
}

// The sections of the input, read twice: first only to learn what the Scan holds (and that the
// input is well formed), then to build. Of DXF text, the first pass may stop where the ENTITIES
// section starts (stopAtEntities): the pass that builds then learns on the way what the first
// pass would have learnt of the rest (learnFromEntities), for the caller to tell whether the
// drawing came out as two whole passes make it.
// The largest code of a group (an extended data's 32-bit integer).

class Parser {
public:
    Parser(Groups& groups, Scan& scan, Builder* builder)
        : m_in(groups), m_scan(scan), m_builder(builder), m_noting(!builder)
    {
    }

    void stopAtEntities() { m_stopAtEntities = true; }
    // Whether the first pass stopped at the ENTITIES section.
    bool stopped() const { return m_stopped; }
    // From the ENTITIES section on, the handles of the objects are noted in the scan (and the
    // objects counted), as the first pass notes them.
    void learnFromEntities() { m_learn = true; }
    // While learning, the run stops (for the caller to read again in two passes) as soon as
    // check says of what was learnt that the drawing cannot come out as two passes make it,
    // rather than after building the rest for nothing; and where a TABLES or BLOCKS section
    // follows the ENTITIES section, which the first pass would have learnt of before anything
    // was built.
    void giveUpWhen(std::function<bool(const Scan&)> check) { m_giveUpWhen = std::move(check); }
    bool gaveUp() const { return m_gaveUp; }

    ErrorStatus run()
    {
        advance();
        if (!m_has || !(m_cur.code == 0 || m_cur.code == 999)) {
            m_foreign = true;
            return ErrorStatus::eBadDwgHeader;
        }
        while (m_has) {
            if (!is(0, "SECTION")) {
                if (is(0, "EOF")) {
                    m_ended = true;
                    break;
                }
                advance();  // stray groups between sections
                continue;
            }
            advance();
            if (!m_has || m_cur.code != 2)
                return ErrorStatus::eBadDwgHeader;
            const std::string name(trimmedText(m_cur));
            advance();
            if (name == "ENTITIES" && m_stopAtEntities) {
                // The group after the name is read, and checked, by this pass alone.
                m_stopped = true;
                return m_refused || m_in.bad() ? ErrorStatus::eBadDwgHeader : ErrorStatus::eOk;
            }
            if (m_learn && name == "ENTITIES") {
                m_noting = true;
            } else if (m_learn && m_noting && (name == "TABLES" || name == "BLOCKS")) {
                m_gaveUp = true;
                return ErrorStatus::eOk;
            }
            m_inTables = name == "TABLES";
            m_inObjects = name == "OBJECTS";
            if (name == "HEADER")
                header();
            else if (name == "TABLES")
                tables();
            else if (name == "BLOCKS")
                blocks();
            else if (name == "ENTITIES")
                entitiesUntil("ENDSEC", false, nullptr);
            else if (m_builder)
                keepSection(name);
            else
                skipSection();
            if (KeptGroups::isWrittenSection(name))
                m_lastWritten = name;
            if (m_gaveUp)
                return ErrorStatus::eOk;
            if (is(0, "ENDSEC"))
                advance();
        }
        // What follows the end (a ^Z of older writers, NULs) is not the drawing's.
        // A drawing without its end was cut short (a copy that stopped, a writer that crashed):
        // what came before the cut is not the whole drawing.
        return m_refused || m_in.bad() || !m_ended ? ErrorStatus::eBadDwgHeader : ErrorStatus::eOk;
    }
    // Whether a failed run found no drawing at all (not even the first group of one).
    bool foreign() const { return m_foreign; }
    // Of a failed run over DXF text, the line where the input ends before the drawing does
    // (cut), else the line found wrong.
    bool cut() const { return !m_refused && (!m_in.bad() || m_in.cut()); }
    uint64_t line() const { return m_refusedLine ? m_refusedLine : m_in.lines(); }

private:
    // The next group. Bytes that no kept group refers to are let go first.
    void advance()
    {
        if (m_in.position() >= kReleaseBy && (m_kept.empty() || m_vertices || m_takingOther)) {
            // The few groups kept around a polyline's vertices or another entity's own groups
            // hold copies of their bytes.
            for (Group& g : m_kept)
                if (!g.held) {
                    g.held = true;
                    m_decoded.emplace_back(m_in.bytes(g));
                    g.at = m_decoded.size() - 1;
                }
            m_in.releaseBefore(m_in.position());
        }
        m_has = m_in.next(m_cur);
        m_cur.read = false;
        // A value of DXF text that is not a number of its group's kind is malformed as a line
        // that is not a group: checked once, by the pass that notes what it reads, which keeps
        // the number.
        // So is a code that no group has.
        if (m_has && m_noting && (m_cur.code < 0 || m_cur.code > kLastGroupCode)) {
            m_refused = true;
            m_has = false;
        }
        if (m_has && m_noting && !m_in.binary())
            if (const NumberKind kind = numberKindOf(m_cur.code); kind != NumberKind::None) {
                m_cur.read = dxf::readNumberText(m_in.bytes(m_cur), kind == NumberKind::Integer, m_cur.number) &&
                             fits(m_cur.code, m_cur.number);
                if (!m_cur.read) {
                    m_refused = true;
                    m_has = false;
                }
            }
    }
    bool fits(int code, double v) const { return fitsGroupIn(code, v, m_inTables, m_inObjects); }
    // A number's value, as DxfValue::toDouble gives it.
    double numberOf(const Group& g) { return g.read ? g.number : valueOf(g).toDouble(); }
    std::string_view bytesOf(const Group& g) const { return g.held ? std::string_view(m_decoded[g.at]) : m_in.bytes(g); }
    std::string_view text(const Group& g)
    {
        const std::string_view raw = bytesOf(g);
        if (g.kind != DxfValue::Text) {
            DxfValue v;
            v.kind = g.kind;
            v.number = g.number;
            return v.textIn(m_scratch);
        }
        if (!g.caret)
            return raw;
        m_scratch = decodeDxfText(std::string(raw), m_codePage);
        return m_scratch;
    }
    // A name or a keyword: blanks around a line's value are the line's, not the value's (a tab
    // given as its ^-pair is the value's, as the writer gives it). A binary value is read as the
    // line the writer gives it would be: its spaces are the line's, its tabs ^-pairs.
    std::string_view trimmedText(const Group& g)
    {
        if (m_in.binary()) {
            std::string_view v = text(g);
            while (!v.empty() && v.front() == ' ')
                v.remove_prefix(1);
            while (!v.empty() && v.back() == ' ')
                v.remove_suffix(1);
            return v;
        }
        if (!g.caret || g.kind != DxfValue::Text)
            return trimmed(text(g));
        m_scratch = decodeDxfText(std::string(trimmed(bytesOf(g))), m_codePage);
        return m_scratch;
    }
    bool is(int code, std::string_view value) { return m_has && m_cur.code == code && trimmedText(m_cur) == value; }
    bool atZero() const { return !m_has || m_cur.code == 0; }
    void noteHandle(const Group& g)
    {
        if (g.code != 5 && g.code != 105)
            return;
        m_scan.maxHandle = std::max(m_scan.maxHandle, dxf::toHandle(text(g)));
        // A handle that makes the pass give up makes it give up at once, not after the rest of
        // its object (a polyline of millions of vertices) was read for nothing.
        if (m_giveUpWhen && m_giveUpWhen(m_scan))
            m_gaveUp = true;
    }
    // The groups of one object, up to the next group 0: kept when building (or when keep says).
    // With vertices, the vertices of a lightweight polyline go there instead of being kept.
    // With other, the groups of an entity the host keeps as groups go there from its first subclass
    // marker past the common one (m_otherTaken says whether one came), as newOtherEntity takes
    // them; those that give it its layer, linetype, colour, space and handle are kept as well (a
    // style it names is made sure of from there: kept here it would be a group of its own).
    Range object(bool keep = false, Polyline::Vertices* vertices = nullptr, OtherEntity::Groups* other = nullptr)
    {
        keep = keep || m_builder;
        const size_t begin = m_kept.size();
        m_vertices = vertices;
        m_otherTaken = m_takingOther = false;
        bool inSection = false;  // of a 102 section, whose groups name objects that are not kept
        std::optional<Polyline::Vertex> vertex;  // the one being read
        size_t verticesAt = Range::kNoVertices;
        advance();
        while (!atZero() && !m_gaveUp) {
            if (other && !m_otherTaken && m_cur.code == 100 && text(m_cur) != "AcDbEntity")
                m_otherTaken = m_takingOther = true;
            // Extended data or an embedded object: not its own. (A 102 section holds groups of
            // the extended data's codes as its own; an application's name begins them anywhere.)
            if (m_takingOther && (m_cur.code == 1001 || m_cur.code == 101 || (!inSection && m_cur.code >= 1000)))
                m_takingOther = false;
            if (m_takingOther) {
                const int code = m_cur.code;
                if (code == 102) {
                    const std::string_view v = text(m_cur);
                    inSection = !v.empty() && v.front() == '{';
                } else if (!inSection) {
                    other->push_back(code, valueOf(m_cur).textIn(m_scratch));
                }
                if (code == 5 || code == 6 || code == 8 || code == 62 || code == 67)
                    m_kept.push_back(m_cur);
                if (m_noting)
                    noteHandle(m_cur);
                advance();
                continue;
            }
            if (vertices && (m_cur.code == 1001 || m_cur.code == 101)) {
                if (vertex)
                    vertices->push_back(*vertex);
                vertex.reset();
                m_vertices = vertices = nullptr;  // extended data or an embedded object: not ours
            }
            if (vertices && (m_cur.code == 10 || (vertex && isVertexCode(m_cur.code)))) {
                if (verticesAt == Range::kNoVertices)
                    verticesAt = m_kept.size() - begin;
                addVertexGroup(begin, vertex);
                advance();
                continue;
            }
            if (keep)
                m_kept.push_back(m_cur);
            if (m_noting)
                noteHandle(m_cur);
            advance();
        }
        if (vertices && vertex)
            vertices->push_back(*vertex);
        m_vertices = nullptr;
        m_takingOther = false;
        ++m_scan.objects;
        return {begin, m_kept.size(), verticesAt};
    }
    // The groups of a vertex of a lightweight polyline after its first 10; its vertex id (91) is
    // not kept.
    static bool isVertexCode(int code) { return code == 20 || (code >= 40 && code <= 42) || code == 91; }
    // A group of a polyline's vertices, as applyDxfValues reads them from groups: 10 starts a
    // vertex, widths below 0 are 0. The first makes room for the vertices that group 90 counts
    // (and that the input can hold).
    void addVertexGroup(size_t begin, std::optional<Polyline::Vertex>& vertex)
    {
        const double v = numberOf(m_cur);
        switch (m_cur.code) {
        case 10:
            if (vertex) {
                m_vertices->push_back(*vertex);
            } else {
                for (size_t i = begin; i < m_kept.size(); ++i)
                    if (m_kept[i].code == 90) {
                        const long count = valueOf(m_kept[i]).toLong();
                        if (count > 0)
                            m_vertices->reserve(size_t(std::min<uint64_t>(uint64_t(count), m_in.bytesLeft() / 8 + 1)));
                        break;
                    }
            }
            vertex = Polyline::Vertex{{v, 0}, 0, 0, 0};
            break;
        case 20: vertex->point.y = v; break;
        case 40: vertex->startWidth = std::max(0.0, v); break;
        case 41: vertex->endWidth = std::max(0.0, v); break;
        case 42: vertex->bulge = v; break;
        default: break;
        }
    }
    // A group's value, texts decoded (in storage kept until done() is called).
    DxfValue valueOf(const Group& g)
    {
        DxfValue v;
        v.code = g.code;
        v.kind = g.kind;
        v.numberRead = g.read;
        v.number = g.number;
        v.text = bytesOf(g);
        if (g.caret)
            v.text = m_decoded.emplace_back(decodeDxfText(std::string(v.text), m_codePage));
        return v;
    }
    // The values of kept groups, texts decoded (in storage kept until done() is called).
    DxfValues values(Range r, std::vector<DxfValue>& out)
    {
        out.resize(r.end - r.begin);
        for (size_t i = r.begin; i < r.end; ++i)
            out[i - r.begin] = valueOf(m_kept[i]);
        return out;
    }
    void done()
    {
        m_kept.clear();
        m_decoded.clear();
    }
    // A section the host keeps as its groups.
    void keepSection(const std::string& name)
    {
        m_builder->keptSection(name, m_lastWritten);
        while (m_has && !is(0, "ENDSEC")) {
            if (m_noting)
                noteHandle(m_cur);
            m_builder->sectionGroup(name, m_cur.code, valueOf(m_cur).textIn(m_scratch));
            done();
            advance();
        }
    }
    void skipSection()
    {
        // The objects' handles are the drawing's as well: new ones go above them.
        while (m_has && !is(0, "ENDSEC")) {
            if (m_noting)
                noteHandle(m_cur);
            advance();
        }
    }
    void header()
    {
        std::string var;
        while (m_has && !is(0, "ENDSEC")) {
            if (m_cur.code == 9) {
                var = trimmedText(m_cur);
                if (m_builder)
                    m_builder->headerVariable();
            } else {
                if (m_builder && !var.empty())
                    m_builder->headerGroup(var, m_cur.code, text(m_cur));
                // The texts that follow are decoded in the code page the header gives them, as
                // the database will hold them.
                if (var == "$ACADVER" && m_cur.code == 1) {
                    m_version = trimmedText(m_cur);
                    m_codePage = textCodePageOf();
                } else if (var == "$DWGCODEPAGE" && m_cur.code == 3 && !trimmedText(m_cur).empty()) {
                    m_codePageName = trimmedText(m_cur);
                    m_codePage = textCodePageOf();
                }
            }
            advance();
        }
    }
    void tables()
    {
        while (m_has && !is(0, "ENDSEC")) {
            if (!is(0, "TABLE")) {
                advance();
                continue;
            }
            const Range t = object(true);
            std::string& name = m_tableName;
            name.clear();
            uint64_t handle = 0;
            for (size_t i = t.begin; i < t.end; ++i) {
                const int code = m_kept[i].code;
                if (code == 2 && name.empty())
                    name = trimmedText(m_kept[i]);
                if ((code == 5 || code == 105) && !handle)
                    handle = dxf::toHandle(text(m_kept[i]));
            }
            if (!m_builder)
                m_scan.tableHandles.try_emplace(name, handle);
            else if (!Builder::isModelledTable(name))
                m_builder->keptTable(name, values(t, m_values));
            else
                m_builder->tableHead(name, values(t, m_values));
            done();
            size_t* count = m_builder ? nullptr : &m_scan.tableRecords[m_tableName];
            // (A table whose ENDTAB is missing ends where the next one begins.)
            while (m_has && !is(0, "ENDTAB") && !is(0, "ENDSEC") && !is(0, "TABLE")) {
                const std::string type(trimmedText(m_cur));
                const Range r = object();
                if (m_builder)
                    m_builder->record(m_tableName, type, values(r, m_values));
                if (count)
                    ++*count;
                done();
            }
            if (is(0, "ENDTAB"))
                advance();
        }
    }
    void blocks()
    {
        while (m_has && !is(0, "ENDSEC")) {
            if (!is(0, "BLOCK")) {
                advance();
                continue;
            }
            const Range r = object(true);
            BlockTableRecord* target = nullptr;
            if (m_builder) {
                target = m_builder->blockOf(values(r, m_values));
                m_builder->blockLine(values(r, m_values), false);
            } else {
                blockLineOf(values(r, m_values), m_scan.blocks.emplace_back());
            }
            done();
            entitiesUntil("ENDBLK", true, target);
            if (is(0, "ENDBLK")) {
                const Range end = object();
                if (m_builder)
                    m_builder->blockLine(values(end, m_values), true);
                done();
            }
        }
    }
    // The entities up to the end given: of a block into that block (none: they are left out), else
    // into the space each names.
    void entitiesUntil(std::string_view end, bool ofBlock, BlockTableRecord* block)
    {
        while (m_has && !is(0, end) && !is(0, "ENDSEC")) {
            if (m_cur.kind == DxfValue::Record) {
                const std::string_view record = m_in.bytes(m_cur);
                if (m_builder) {
                    m_builder->addRecord(ofBlock, block, record);
                } else {
                    m_scan.maxHandle = std::max(m_scan.maxHandle, recordHandle(record));
                    ++m_scan.objects;
                }
                advance();
                continue;
            }
            if (m_cur.code != 0) {
                advance();
                continue;
            }
            const std::string type(trimmedText(m_cur));
            m_entityLine = m_in.lines();
            // A lightweight polyline's vertices go straight to the room it keeps them in.
            const bool lightweight = m_builder && type == "LWPOLYLINE";
            m_polylineVertices.clear();
            // So do the groups of an entity the host keeps as groups.
            auto kind = m_typeIsOther.find(type);
            if (kind == m_typeIsOther.end())
                kind = m_typeIsOther.emplace(type, !newEntityOfType(std::string_view(type), DxfValues{})).first;
            const bool other = m_builder && kind->second;
            m_otherGroups = {};
            const Range main = object(false, lightweight ? &m_polylineVertices : nullptr, other ? &m_otherGroups : nullptr);
            if (m_gaveUp)
                return;
            m_children.clear();
            m_seqend = {};
            if (type == "INSERT" || type == "POLYLINE") {
                // Its attributes or vertices follow up to the sequence end.
                const char* child = type == "INSERT" ? "ATTRIB" : "VERTEX";
                while (is(0, child))
                    m_children.push_back(object());
                if (is(0, "SEQEND"))
                    m_seqend = object();
            } else if (type == "ATTRIB" || type == "VERTEX" || type == "SEQEND") {
                done();
                continue;  // strays without a reference
            }
            if (m_gaveUp)
                return;
            if (m_builder)
                build(ofBlock, block, type, main, lightweight ? &m_polylineVertices : nullptr);
            done();
            if (m_noting && m_giveUpWhen && m_giveUpWhen(m_scan)) {
                m_gaveUp = true;
                return;
            }
        }
    }
    void build(bool ofBlock, BlockTableRecord* block, const std::string& type, Range main,
               Polyline::Vertices* vertices)
    {
        const DxfValues g = values(main, m_values);
        BlockTableRecord* btr = ofBlock ? block : m_builder->spaceOf(g);
        if (!btr)
            return;
        m_childValues.resize(m_children.size());
        m_childSpans.clear();
        for (size_t k = 0; k < m_children.size(); ++k)
            m_childSpans.push_back(values(m_children[k], m_childValues[k]));
        if (!m_builder->addEntity(*btr, type, ownGroupsFirst(m_values), m_childSpans, vertices,
                                  m_otherTaken ? &m_otherGroups : nullptr, values(m_seqend, m_seqendValues),
                                  main.vertices))
            refuseAt(m_entityLine);
    }
    // Ends the run: the drawing is refused at a line.
    void refuseAt(uint64_t line)
    {
        m_refused = true;
        m_has = false;
        m_refusedLine = line;
    }
    // The groups of an entity with those of its own that a writer put after its extended data
    // moved before it (and before an embedded object), where they are read as the entity's.
    static DxfValues ownGroupsFirst(std::vector<DxfValue>& g)
    {
        const auto x = std::find_if(g.begin(), g.end(), [](const DxfValue& v) { return v.code == 1001; });
        if (std::none_of(x, g.end(), [](const DxfValue& v) { return v.code < 1000; }))
            return g;
        const auto start = std::find_if(g.begin(), x, [](const DxfValue& v) { return v.code == 101; });
        std::vector<DxfValue> late;
        std::copy_if(x, g.end(), std::back_inserter(late), [](const DxfValue& v) { return v.code < 1000; });
        const auto rest = std::remove_if(x, g.end(), [](const DxfValue& v) { return v.code < 1000; });
        g.erase(rest, g.end());
        g.insert(start, late.begin(), late.end());
        return g;
    }

    Groups& m_in;
    Scan& m_scan;
    Builder* m_builder;
    Group m_cur;
    bool m_has = false;
    std::vector<Group> m_kept;          // the groups of the object being read
    std::deque<std::string> m_decoded;  // their texts with ^-pairs decoded, and bytes held
    Polyline::Vertices m_polylineVertices;       // of the lightweight polyline being read
    Polyline::Vertices* m_vertices = nullptr;    // where its vertices go while it is read
    OtherEntity::Groups m_otherGroups;           // of an entity the host keeps as groups
    bool m_otherTaken = false;                   // whether they are there
    bool m_takingOther = false;                  // while they go there
    // Whether an entity of a type is such, by the types met (asked once a type: what is made to
    // ask comes from the drawing's arena).
    std::map<std::string, bool, std::less<>> m_typeIsOther;
    std::vector<Range> m_children;
    Range m_seqend;  // the sequence end of the entity being read (empty: none)
    std::vector<DxfValue> m_seqendValues;
    std::vector<DxfValue> m_values;
    std::vector<std::vector<DxfValue>> m_childValues;
    std::vector<DxfValues> m_childSpans;
    std::string m_scratch;  // a value decoded from its ^-pairs
    // The code page of the texts, by $ACADVER and $DWGCODEPAGE, which the database takes too
    // (textCodePage): carets are decoded by characters, not bytes.
    std::string m_version, m_codePageName = systemDwgCodePage();
    int m_codePage = codePageOfName(m_codePageName);
    int textCodePageOf() const { return textCodePage(m_version, m_codePageName); }
    std::string m_tableName;  // of the table being read (first pass)
    std::string m_lastWritten;  // the last section read of those the writer writes
    bool m_foreign = false;
    bool m_inTables = false;  // in the TABLES section
    bool m_inObjects = false;  // in the OBJECTS section
    bool m_ended = false;  // at the group that ends the drawing
    bool m_refused = false;  // at a value that is not a number of its group's kind, or an entity
    uint64_t m_refusedLine = 0;  // of an entity refused (0: where the input stopped)
    uint64_t m_entityLine = 0;   // of the type of the entity being read
    bool m_noting;  // whether handles are noted in the scan
    bool m_stopAtEntities = false, m_stopped = false;
    bool m_learn = false;
    std::function<bool(const Scan&)> m_giveUpWhen;
    bool m_gaveUp = false;
};

// A scan as groups: "0 SCAN", the largest handle (5), the number of objects (90), each table as
// "0 TABLE" with its name (2) and handle (5), each block's BLOCK line as "0 BLOCK" and its groups,
// "0 ENDSCAN".
void scanToGroups(const Scan& scan, DxfGroups& out)
{
    out.clear();
    out.push_back({0, "SCAN"});
    out.push_back({5, dxf::hex(scan.maxHandle)});
    out.push_back({90, std::to_string(scan.objects)});
    for (const auto& [name, handle] : scan.tableHandles) {
        out.push_back({0, "TABLE"});
        out.push_back({2, name});
        out.push_back({5, dxf::hex(handle)});
    }
    for (const BlockLine& block : scan.blocks) {
        out.push_back({0, "BLOCK"});
        out.push_back({2, block.name});
        out.push_back({10, dxf::num(block.origin.x)});
        out.push_back({20, dxf::num(block.origin.y)});
        out.push_back({30, dxf::num(block.origin.z)});
        if (!block.comments.empty())
            out.push_back({4, block.comments});
    }
    out.push_back({0, "ENDSCAN"});
}

// The scan that groups begin with; false when they do not begin with a whole one. What it says
// is taken as a hint only: a file that lies in it still reads safely, its objects perhaps not
// where it says.
bool scanFromGroups(Groups& in, Scan& scan)
{
    Group g;
    std::string scratch;
    const auto text = [&](const Group& x) -> std::string_view {
        if (x.kind != DxfValue::Text) {
            DxfValue v;
            v.kind = x.kind;
            v.number = x.number;
            return v.textIn(scratch);
        }
        return in.bytes(x);
    };
    if (!in.next(g) || g.code != 0 || text(g) != "SCAN")
        return false;
    std::string table;
    BlockLine* block = nullptr;
    unsigned given = 0;  // the codes of the block line given so far (the first of each counts)
    for (;;) {
        if (!in.next(g))
            return false;
        const std::string_view v = text(g);
        if (g.code == 0) {
            table.clear();
            block = nullptr;
            given = 0;
            if (v == "ENDSCAN")
                return true;
            if (v == "BLOCK")
                block = &scan.blocks.emplace_back();
            else if (v != "TABLE")
                return false;
            continue;
        }
        if (block) {
            const unsigned bit = g.code == 2 ? 1 : g.code == 4 ? 2 : g.code == 10 ? 4 : g.code == 20 ? 8 : g.code == 30 ? 16 : 0;
            if (bit && !(given & bit)) {
                given |= bit;
                if (g.code == 2)
                    block->name = v;
                else if (g.code == 4)
                    block->comments = v;
                else
                    (g.code == 10 ? block->origin.x : g.code == 20 ? block->origin.y : block->origin.z) = dxf::toDouble(v);
            }
        } else if (g.code == 2) {
            table = v;
        } else if (g.code == 5 && !table.empty()) {
            scan.tableHandles[table] = dxf::toHandle(v);
        } else if (g.code == 5) {
            scan.maxHandle = dxf::toHandle(v);
        } else if (g.code == 90) {
            scan.objects = size_t(std::max(0L, dxf::toLong(v)));
        }
        in.releaseBefore(in.position());
    }
}

// The table of names that follows the scan of groups with direct records; false when there is
// none, whole.
bool namesFromGroups(Groups& in, std::vector<std::string>& names)
{
    Group g;
    if (!in.next(g) || g.code != 0 || g.kind != DxfValue::Names || !readRecordNames(in.bytes(g), names))
        return false;
    in.releaseBefore(in.position());
    return true;
}

// Whether the groups read whole and as the parser takes them (the first begins an object, each
// SECTION that starts a section is followed by its name, each direct record has its form and
// names in the table, the end of the drawing is there):
// binary groups after their scan are checked so before anything is built, as the first pass
// checks the others. As the parser, it takes SECTION and EOF for a section's start and the
// drawing's end only between sections, and ENDSEC for a section's end only inside one: there
// they are the type of an object like any other, of a block or a table, say.
// refused: where a direct record that is not well formed starts, else -1.
bool wellFormed(Groups& in, const std::vector<std::string>& names, int64_t& refused)
{
    Group g;
    bool first = true, named = false, inSection = false, ended = false;
    std::string section;
    refused = -1;
    for (uint64_t at = in.offset(); !ended && in.next(g); at = in.offset()) {
        if (g.kind == DxfValue::Record && !recordWellFormed(in.bytes(g), names.size())) {
            refused = int64_t(at);
            return false;
        }
        if ((first && g.code != 0 && g.code != 999) || (named && g.code != 2) || g.kind == DxfValue::Names)
            return false;
        if (named)
            section = trimmed(in.bytes(g));
        // A number is one of its group, as of DXF text.
        if ((g.kind == DxfValue::Real || g.kind == DxfValue::Integer) &&
            !fitsGroupIn(g.code, g.number, section == "TABLES", section == "OBJECTS"))
            return false;
        const std::string_view marker =
            g.code == 0 && g.kind == DxfValue::Text ? trimmed(in.bytes(g)) : std::string_view();
        named = !inSection && marker == "SECTION";
        if (named)
            inSection = true;
        else if (inSection && marker == "ENDSEC")
            inSection = false;
        ended = !inSection && marker == "EOF";
        first = false;
        if (in.position() >= kReleaseBy)
            in.releaseBefore(in.position());
    }
    return !in.bad() && !first && !named && ended;
}

// Both passes over inputs that makeInput gives; of scanned binary groups, a check of their form
// and one pass after the scan.
// origin: where the input starts in its file, for the places a problem is noted at.
template <class MakeInput>
ErrorStatus readGroups(Database& db, MakeInput makeInput, GroupForm form, size_t length, int64_t origin)
{
    const bool binary = form != GroupForm::Text, records = form == GroupForm::Records;
    const bool scanned = form == GroupForm::ScannedBinary || records;
    noteFileProblem(FileProblem::None);
    // What a failure says: of a file that claims to be the host's .dwg, that it is damaged.
    const auto damaged = [&](int64_t at = -1) {
        noteFileProblem(FileProblem::Damaged, 0, at < 0 ? -1 : origin + at);
        return ErrorStatus::eBadDwgHeader;
    };
    // Of DXF text, the line where a failed run found it cut short or wrong.
    const auto damagedAt = [&](const Parser& parser) {
        if (binary)
            return damaged();
        noteFileProblem(parser.cut() ? FileProblem::CutShort : FileProblem::DamagedLine, 0, int64_t(parser.line()));
        return ErrorStatus::eBadDwgHeader;
    };
    try {
        // A large drawing's objects fill the arena's blocks (a small one's stay on the heap): those
        // for about as many bytes as the file's are made ready while the first pass runs.
        std::optional<ObjectArena::Prefault> prefault;
        if (length >= kArenaFrom)
            prefault.emplace(DatabaseAccess::arena(db), length);
        // DXF text read into an empty database is read once where it can be: the first pass
        // stops where the entities start, which is most of a large drawing.
        bool once = form == GroupForm::Text && DatabaseAccess::objectCount(db) == 0;
        for (;;) {
            Scan scan;
            std::vector<std::string> names;
            bool stopped = false;
            {
                Input in = makeInput();
                Groups groups(in, binary, records);
                if (scanned) {
                    int64_t refused = -1;
                    if (!scanFromGroups(groups, scan) || (records && !namesFromGroups(groups, names))
                        || !wellFormed(groups, names, refused))
                        return damaged(refused);
                    // Each object takes at least a group of five bytes.
                    scan.objects = std::min(scan.objects, length / 5);
                } else {
                    Parser first(groups, scan, nullptr);
                    if (once)
                        first.stopAtEntities();
                    if (first.run() != ErrorStatus::eOk) {
                        if (first.foreign() && !binary) {
                            noteFileProblem(FileProblem::NotADrawing);
                            return ErrorStatus::eBadDwgHeader;
                        }
                        return damagedAt(first);
                    }
                    stopped = first.stopped();
                    // Room for the entities, by the bytes left (a list's room that stays unused is
                    // never touched).
                    if (stopped)
                        scan.objects += (length - std::min<uint64_t>(length, groups.offset())) / 64;
                }
            }
            Input in = makeInput();
            Groups groups(in, binary, records);
            std::vector<std::string> again;
            if (Scan rescan; scanned && (!scanFromGroups(groups, rescan) || (records && !namesFromGroups(groups, again))))
                return damaged();
            const uint64_t madeBefore = DatabaseAccess::handlesMade(db);
            Builder builder(db, scan);
            if (records)
                builder.recordNames(std::move(names));
            std::optional<ObjectArena::Scope> arena;
            if (length >= kArenaFrom)
                arena.emplace(DatabaseAccess::arena(db));
            Scan rest;  // what the first pass would have learnt of the entities on
            Parser parser(groups, stopped ? rest : scan, &builder);
            // New handles were made above the handles before the entities: when later ones
            // lie above those too, two whole passes would have made them elsewhere.
            const auto handlesMoved = [&](const Scan& learnt) {
                return learnt.maxHandle > scan.maxHandle && DatabaseAccess::handlesMade(db) != madeBefore;
            };
            if (stopped) {
                parser.learnFromEntities();
                parser.giveUpWhen(handlesMoved);
            }
            const ErrorStatus es = parser.run();
            if (stopped && parser.gaveUp()) {
                once = false;
                continue;
            }
            if (stopped) {
                if (es != ErrorStatus::eOk) {
                    db.clear();  // as empty as it was
                    return damagedAt(parser);
                }
                builder.makeBlocks();
                if (handlesMoved(rest)) {
                    once = false;
                    continue;
                }
                // New handles go above the file's, those of objects left out too.
                DatabaseAccess::reserveHandles(db, rest.maxHandle);
            }
            builder.finish();
            return es == ErrorStatus::eOk ? es : damagedAt(parser);
        }
    } catch (const std::bad_alloc&) {
        return damaged();
    }
}

}  // namespace

ErrorStatus readDxfGroups(Database& db, std::string_view bytes, GroupForm form)
{
    return readGroups(db, [bytes] { return Input(bytes); }, form, bytes.size(), 0);
}

ErrorStatus readDxfGroups(Database& db, QIODevice& file, qint64 length, GroupForm form)
{
    const qint64 start = file.pos();
    Input::Room room;
    return readGroups(
        db,
        [&file, start, length, &room] {
            file.seek(start);
            return Input(file, length, room);
        },
        form, size_t(std::max<qint64>(0, length)), start);
}

ErrorStatus scanDxfBinary(std::string_view binary, DxfGroups& out, const PackedRunSummaries* runs, uint64_t runsAt)
{
    Scan scan;
    Input in(binary);
    Groups groups(in, true, true);
    groups.skim(runs, runsAt);
    if (ErrorStatus es = Parser(groups, scan, nullptr).run(); es != ErrorStatus::eOk)
        return es;
    scanToGroups(scan, out);
    return ErrorStatus::eOk;
}

ErrorStatus scanDxfBinary(QIODevice& device, qint64 length, DxfGroups& out, const PackedRunSummaries* runs,
                          uint64_t runsAt)
{
    Scan scan;
    Input::Room room;
    Input in(device, length, room);
    Groups groups(in, true, true);
    groups.skim(runs, runsAt);
    if (ErrorStatus es = Parser(groups, scan, nullptr).run(); es != ErrorStatus::eOk)
        return es;
    scanToGroups(scan, out);
    return ErrorStatus::eOk;
}

ErrorStatus readDxf(Database& db, std::string_view text) { return readDxfGroups(db, text, GroupForm::Text); }

ErrorStatus readDxfFile(Database& db, const std::string& path)
{
    noteFileProblem(FileProblem::None);
    QFile f;
    ErrorStatus status = ErrorStatus::eOk;
    if (!openDrawingForReading(f, path, status))
        return status;
    const ErrorStatus es = readDxfGroups(db, f, f.size(), GroupForm::Text);
    if (es == ErrorStatus::eOk)
        db.setFileName(path);
    return es;
}

}  // namespace cad
