#include "registrytree.h"

#include "sqlitedb.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace os::detail {

bool foldLess(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0xD800 && y >= 0xD800) {  // surrogates sort above U+E000..U+FFFF
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y;
    }
    return a.size() < b.size();
}

// ---- Values of a key ------------------------------------------------------------------------------

// A record: the header, the folded name, the spelling (left out when it equals the folded name),
// the data, then padding to a multiple of 4 so that every header and name stays aligned.
struct RegValueList::Header {
    uint32_t type;
    uint32_t foldLength;  // in UTF-16 code units
    uint32_t nameLength;  // kSameAsFold, or in UTF-16 code units
    uint32_t dataSize;
};

namespace {
constexpr uint32_t kSameAsFold = 0xFFFFFFFFu;

qsizetype padded(qsizetype size)
{
    return (size + 3) & ~qsizetype(3);
}
}  // namespace

qsizetype RegValueList::recordSize(const Header& h)
{
    const qsizetype chars = qsizetype(h.foldLength) + (h.nameLength == kSameAsFold ? 0 : qsizetype(h.nameLength));
    return padded(qsizetype(sizeof(Header)) + chars * 2 + qsizetype(h.dataSize));
}

RegValueList::Header RegValueList::header(qsizetype offset) const
{
    Header h;
    std::memcpy(&h, m_buffer.constData() + offset, sizeof h);
    return h;
}

QStringView RegValueList::foldAt(qsizetype offset, const Header& h) const
{
    const auto* chars = reinterpret_cast<const char16_t*>(m_buffer.constData() + offset + sizeof(Header));
    return QStringView(chars, qsizetype(h.foldLength));
}

qsizetype RegValueList::offsetOf(qsizetype index) const
{
    qsizetype i = 0;
    qsizetype offset = 0;
    if (index >= m_lastIndex && m_lastIndex < m_count) {
        i = m_lastIndex;
        offset = m_lastOffset;
    }
    for (; i < index; ++i)
        offset += recordSize(header(offset));
    m_lastIndex = index;
    m_lastOffset = offset;
    return offset;
}

uint64_t RegValueList::nameBit(QStringView folded)
{
    const qsizetype n = folded.size();
    const uint32_t ends = n ? folded[0].unicode() * 7u + folded[n - 1].unicode() : 0u;
    return uint64_t(1) << ((uint32_t(n) * 31u + ends) & 63u);
}

qsizetype RegValueList::find(QStringView folded) const
{
    if (!(m_names & nameBit(folded)))
        return -1;
    if (m_count > kIndexedFrom) {
        if (!m_indexed)
            buildIndex();
        return m_positions.value(folded.toString(), -1);
    }
    // From the last value asked for round to it: reading a key's values in about the order they
    // were made costs a step or two a value, not a walk from the first.
    const qsizetype from = m_lastIndex < m_count ? m_lastIndex : 0;
    qsizetype offset = from ? m_lastOffset : 0;
    for (qsizetype n = 0, i = from; n < m_count; ++n) {
        const Header h = header(offset);
        if (h.foldLength == uint32_t(folded.size()) && foldAt(offset, h) == folded) {
            m_lastIndex = i;
            m_lastOffset = offset;
            return i;
        }
        offset += recordSize(h);
        if (++i == m_count) {
            i = 0;
            offset = 0;
        }
    }
    return -1;
}

void RegValueList::buildIndex() const
{
    m_positions.clear();
    m_positions.reserve(m_count);
    for (qsizetype i = 0, offset = 0; i < m_count; ++i) {
        const Header h = header(offset);
        m_positions.insert(foldAt(offset, h).toString(), i);
        offset += recordSize(h);
    }
    m_indexed = true;
}

RegValueList::Entry RegValueList::at(qsizetype index) const
{
    const qsizetype offset = offsetOf(index);
    const Header h = header(offset);
    const char* p = m_buffer.constData() + offset + sizeof(Header);
    const QStringView fold = foldAt(offset, h);
    p += h.foldLength * 2;
    QStringView name = fold;
    if (h.nameLength != kSameAsFold) {
        name = QStringView(reinterpret_cast<const char16_t*>(p), qsizetype(h.nameLength));
        p += h.nameLength * 2;
    }
    return Entry{name, h.type, QByteArrayView(p, qsizetype(h.dataSize))};
}

// Its room grows by doubling.
void RegValueList::appendRecord(QByteArray& bytes, QStringView name, QStringView folded, uint32_t type,
                                QByteArrayView data)
{
    const bool same = name == folded;
    const uint32_t header[4] = {type, uint32_t(folded.size()), same ? kSameAsFold : uint32_t(name.size()),
                                uint32_t(data.size())};
    const qsizetype foldBytes = folded.size() * 2;
    const qsizetype nameBytes = same ? 0 : name.size() * 2;
    const qsizetype used = qsizetype(sizeof header) + foldBytes + nameBytes + data.size();
    const qsizetype start = bytes.size();
    const qsizetype end = start + padded(used);
    if (bytes.capacity() < end)
        bytes.reserve(std::max(end, 2 * bytes.capacity()));
    bytes.resize(end);
    char* p = bytes.data() + start;
    std::memcpy(p, header, sizeof header);
    p += sizeof header;
    std::memcpy(p, folded.utf16(), size_t(foldBytes));
    p += foldBytes;
    if (nameBytes)
        std::memcpy(p, name.utf16(), size_t(nameBytes));
    p += nameBytes;
    if (!data.isEmpty())
        std::memcpy(p, data.data(), size_t(data.size()));
    p += data.size();
    std::memset(p, 0, size_t(end - start - used));
}

namespace {
QByteArray record(QStringView name, QStringView folded, uint32_t type, QByteArrayView data)
{
    QByteArray bytes;
    RegValueList::appendRecord(bytes, name, folded, type, data);
    return bytes;
}
}  // namespace

void RegValueList::append(QStringView name, QStringView folded, uint32_t type, QByteArrayView data)
{
    appendRecord(m_buffer, name, folded, type, data);
    m_names |= nameBit(folded);
    if (m_indexed)
        m_positions.insert(folded.toString(), m_count);
    ++m_count;
}

void RegValueList::appendRecords(QByteArrayView records, qsizetype count)
{
    const qsizetype start = m_buffer.size();
    m_buffer.append(records);
    for (qsizetype i = 0, offset = start; i < count; ++i) {
        const Header h = header(offset);
        m_names |= nameBit(foldAt(offset, h));
        offset += recordSize(h);
    }
    m_count += count;
    m_indexed = false;
    m_positions.clear();
}

void RegValueList::set(QStringView name, QStringView folded, uint32_t type, QByteArrayView data)
{
    const qsizetype index = find(folded);
    if (index < 0) {
        append(name, folded, type, data);
        return;
    }
    const qsizetype offset = offsetOf(index);
    const Header h = header(offset);
    const Entry old = at(index);
    m_buffer.replace(offset, recordSize(h), record(old.name.toString(), folded, type, data));
}

bool RegValueList::remove(QStringView folded)
{
    const qsizetype index = find(folded);
    if (index < 0)
        return false;
    const qsizetype offset = offsetOf(index);
    m_buffer.remove(offset, recordSize(header(offset)));
    --m_count;
    m_lastIndex = 0;
    m_lastOffset = 0;
    m_indexed = false;
    m_positions.clear();
    return true;
}

// ---- The tree -------------------------------------------------------------------------------------

void RegTree::clear()
{
    ++m_generation;
    m_keys.clear();
    m_topParent = 0;
}

namespace {

// Decodes UTF-8 into a buffer that is used again for every row, so that a row costs no
// allocation.
class Utf8Text {
public:
    QStringView decode(QByteArrayView utf8)
    {
        if (m_buffer.size() < utf8.size())
            m_buffer.resize(utf8.size());  // UTF-8 never takes fewer bytes than UTF-16 units
        // Names are nearly always ASCII: each byte a character.
        const qsizetype n = utf8.size();
        QChar* out = m_buffer.data();
        qsizetype i = 0;
        for (; i < n && uchar(utf8[i]) < 0x80; ++i)
            out[i] = QLatin1Char(utf8[i]);
        if (i == n)
            return QStringView(m_buffer.constData(), n);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QChar* end = decoder.appendToBuffer(m_buffer.data(), utf8);
        return QStringView(m_buffer.constData(), end - m_buffer.constData());
    }

private:
    QString m_buffer;
};

// The rows of a query by id ("... WHERE id >= ?1 ORDER BY id", the id in column 0). Read through
// damage, a page of the table that cannot be read costs its own rows only: reading goes on at the
// first id after it whose page can be read (found by probing starts, doubling and then halving
// the step, since every start up to the end of the damaged page fails and every one after it
// does not).
class IdRows {
public:
    IdRows(SqliteDb& db, const char* sql, bool throughDamage) : m_db(db), m_sql(sql), m_throughDamage(throughDamage)
    {
        startAt(0);
    }
    SqliteStmt& row() { return *m_q; }
    bool failed() const { return m_failed; }

    bool next()
    {
        for (;;) {
            if (m_q->next()) {
                // A damaged page may give an id out of order: taken as damage, or each search
                // for what follows it would begin again below it, without end.
                if (const int64_t id = m_q->integer(0); id > m_last) {
                    m_last = id;
                    return true;
                }
            } else if (!m_q->failed()) {
                return false;
            }
            if (!m_throughDamage) {
                m_failed = true;
                return false;
            }
            // Starts from `bad` on fail; find the first that does not.
            const int64_t bad = m_last + 1;
            int64_t step = 1;
            while (!probe(bad + step)) {
                // Nothing after it can be read; nor anything at all once the query itself cannot
                // be made again (the damage is in the schema, which each try would read anew).
                if (step > kMaxId / 4 || m_unprepared)
                    return false;
                step *= 2;
            }
            int64_t low = bad + step / 2, high = bad + step;  // low fails (or is bad), high does not
            while (high - low > 1) {
                const int64_t mid = low + (high - low) / 2;
                (probe(mid) ? high : low) = mid;
                if (m_unprepared)
                    return false;
            }
            startAt(high);
            m_last = high - 1;
        }
    }

private:
    static constexpr int64_t kMaxId = std::numeric_limits<int64_t>::max() / 2;

    void startAt(int64_t id)
    {
        m_q.reset();  // the cached statement is reset before it is bound again
        m_q.emplace(m_db, m_sql);
        m_q->bind(1, id);
        m_unprepared = !m_q->ok();
    }
    // A start that reads a row at or after it, or the end.
    bool probe(int64_t id)
    {
        startAt(id);
        const bool ok = m_q->next() ? m_q->integer(0) >= id : !m_q->failed();
        m_q.reset();
        return ok;
    }

    SqliteDb& m_db;
    const char* m_sql;
    bool m_throughDamage;
    std::optional<SqliteStmt> m_q;
    int64_t m_last = -1;
    bool m_failed = false;
    bool m_unprepared = false;
};

}  // namespace

bool RegTree::load(SqliteDb& db, Reading reading)
{
    clear();
    size_t keys = 0;
    {
        SqliteStmt count(db, "SELECT count(*) FROM keys");
        if (count.next())
            keys = size_t(count.integer(0));
    }
    m_keys.reserve(keys);
    std::vector<std::pair<RegKey*, int64_t>> order;
    order.reserve(keys);
    const bool throughDamage = reading == Reading::ThroughDamage;
    {
        IdRows rows(db, "SELECT id, parent, name, fold FROM keys WHERE id >= ?1 ORDER BY id", throughDamage);
        while (rows.next()) {
            SqliteStmt& q = rows.row();
            auto key = std::make_unique<RegKey>();
            key->id = q.integer(0);
            key->name = q.text(2);
            const QByteArrayView fold = q.bytes(3);
            key->fold = fold == q.bytes(2) ? key->name : q.text(3);  // one copy of the text
            // A damaged file may give an id twice: the first key of it stands, and the order
            // holds only keys the tree keeps.
            RegKey* read = key.get();
            if (m_keys.emplace(read->id, std::move(key)).second)
                order.emplace_back(read, q.integer(1));
        }
        if (rows.failed() || !m_keys.count(kTopId)) {
            clear();
            return false;
        }
    }
    // The top key's own parent, which only a damaged file gives it, is no link: following it
    // would make every walk through the tree loop. Every other key has one parent, so what a walk
    // from the top key reaches is a tree, and meets each key once; keys of a loop that the top
    // key does not reach stay out of reach.
    for (auto [key, parentId] : order) {
        if (key->id == kTopId)
            m_topParent = parentId;
        else if (RegKey* parent = parentId != 0 ? find(parentId) : nullptr) {
            key->parent = parent;
            parent->children.push_back(key);
        }
    }
    // Subkeys in subkey order, as the (parent, fold) index has them.
    for (auto [key, parentId] : order)
        if (key->children.size() > 1)
            std::sort(key->children.begin(), key->children.end(),
                      [](const RegKey* a, const RegKey* b) { return foldLess(a->fold, b->fold); });
    // Values in the order they were made. Their folded names are made again as every write
    // makes them, which costs less than reading them.
    IdRows rows(db, "SELECT id, key, name, type, data FROM vals WHERE id >= ?1 ORDER BY id", throughDamage);
    Utf8Text name;
    // The values of one key, as they come one after another, go into it in one piece.
    QByteArray records;
    qsizetype count = 0;
    RegKey* key = nullptr;
    auto flush = [&] {
        if (key && count)
            key->values.appendRecords(records, count);
        records.resize(0);
        count = 0;
    };
    int64_t id = 0;
    while (rows.next()) {
        SqliteStmt& q = rows.row();
        if (const int64_t next = q.integer(1); !key || next != id) {
            flush();
            id = next;
            key = find(id);
        }
        if (!key)
            continue;
        const QStringView spelled = name.decode(q.bytes(2));
        const Folded folded(spelled);
        RegValueList::appendRecord(records, spelled, folded.view(), uint32_t(q.integer(3)), q.bytes(4));
        ++count;
    }
    flush();
    if (rows.failed()) {
        clear();
        return false;
    }
    return true;
}

RegKey* RegTree::find(int64_t id) const
{
    auto it = m_keys.find(id);
    return it == m_keys.end() ? nullptr : it->second.get();
}

namespace {
auto lowerBound(const std::vector<RegKey*>& keys, QStringView folded)
{
    return std::lower_bound(keys.begin(), keys.end(), folded,
                            [](const RegKey* k, QStringView f) { return foldLess(k->fold, f); });
}
}  // namespace

RegKey* RegTree::child(const RegKey* parent, QStringView folded) const
{
    auto it = lowerBound(parent->children, folded);
    return it != parent->children.end() && (*it)->fold == folded ? *it : nullptr;
}

RegKey* RegTree::addChild(RegKey* parent, int64_t id, const QString& name, const QString& folded)
{
    // A damaged file may give a new key the id of a key it holds already.
    if (m_keys.count(id))
        return nullptr;
    auto key = std::make_unique<RegKey>();
    key->id = id;
    key->parent = parent;
    key->name = name;
    key->fold = folded == name ? name : folded;
    parent->children.insert(lowerBound(parent->children, folded), key.get());
    RegKey* made = key.get();
    m_keys.emplace(id, std::move(key));
    ++m_edits;
    return made;
}

void RegTree::remove(RegKey* key)
{
    if (RegKey* parent = key->parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), key), siblings.end());
    }
    std::vector<RegKey*> gone{key};
    for (size_t i = 0; i < gone.size(); ++i)
        gone.insert(gone.end(), gone[i]->children.begin(), gone[i]->children.end());
    for (RegKey* k : gone)
        m_keys.erase(k->id);
    ++m_edits;
    ++m_generation;
}

void RegTree::setValue(RegKey* key, const QString& name, const QString& folded, uint32_t type,
                       const QByteArray& data)
{
    key->values.set(name, folded, type, data);
    ++m_edits;
}

void RegTree::removeValue(RegKey* key, const QString& folded)
{
    key->values.remove(folded);
    ++m_edits;
}

}  // namespace os::detail
