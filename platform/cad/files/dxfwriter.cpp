// The DXF writer (R2000 form).
#include "cad/database/databaseaccess.h"
#include "cad/database/dxfformat.h"
#include "cad/database/keptgroups.h"
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "cad/entitylist.h"
#include "cad/files/dwgrecord.h"
#include "cad/files/dxfsink.h"
#include "cad/files/dxfvalue.h"
#include "cad/files/keptlinks.h"
#include "cad/files/packedruns.h"

#include "os/files.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>

namespace cad {

namespace {

// Two devices read one after the other.
class JoinedDevice final : public QIODevice {
public:
    JoinedDevice(QIODevice& first, QIODevice& second) : m_first(first), m_second(second)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 n = m_first.atEnd() ? 0 : m_first.read(data, max);
        if (n < 0 || n == max)
            return n;
        const qint64 m = m_second.read(data + n, max - n);
        return m < 0 ? (n > 0 ? n : -1) : n + m;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_first;
    QIODevice& m_second;
};

class Writer final : DxfGroupSink {
public:
    // binary: the groups of the host's .dwg layout instead of text lines (dxfvalue.h); records:
    // with the common entities as direct records (dwgrecord.h). The groups go to body, or are
    // kept for groups().
    Writer(const Database& db, bool binary, bool records = false, DxfSink* body = nullptr)
        : m_db(db), m_next(db.handseed()), m_binary(binary), m_records(binary && records),
          m_codePage(textCodePage(&db)), m_paperSpace(db.paperSpaceId()), m_sink(body ? body : &m_kept)
    {
    }

    // Writes the drawing from its tables on to the sink; its header, which says what handles they
    // took, is given back, for the caller to put ahead of them.
    std::string run();
    // Writes the whole drawing on to the sink, its header first.
    void write();
    // Groups alone, as run() writes them.
    std::string groups(const DxfGroups& groups)
    {
        for (const DxfGroup& x : groups)
            g(x.code, x.value);
        return m_kept.take();
    }
    // Where header() has the drawing's extents from (measured by someone else meanwhile), when
    // not from the drawing itself.
    void takeExtentsFrom(std::function<Extents3d()> extents) { m_extents = std::move(extents); }
    // The summaries of the large packed runs written so far (dwgrecord.h).
    const PackedRunSummaries& runSummaries() const { return m_runSummaries; }
    // The group of the names that the records written so far give by index.
    std::string namesGroup() const
    {
        std::string out;
        record(DxfValue::Names, m_names.payload(), out);
        return out;
    }

private:
    static void record(DxfValue::Kind kind, std::string_view payload, std::string& out)
    {
        const int32_t code = 0;
        const auto size = uint32_t(payload.size());
        out.append(reinterpret_cast<const char*>(&code), 4);
        out += char(kind);
        out.append(reinterpret_cast<const char*>(&size), 4);
        out += payload;
    }
    // An entity of the direct kinds as its record; false for the others.
    bool entityRecord(const Entity& e)
    {
        std::string& out = m_sink->buffer();
        const size_t at = out.size();
        const uint64_t head = m_sink->size();
        out.append(9, '\0');
        if (!appendEntityRecord(e, e.ownerId() == m_paperSpace, m_names, out, [this] { m_sink->spill(); })) {
            out.resize(at);
            return false;
        }
        recordHead(head, DxfValue::Record);
        return true;
    }
    // The head of a group of code 0 whose bytes were written after the nine left for it at head.
    void recordHead(uint64_t head, DxfValue::Kind kind)
    {
        const int32_t code = 0;
        const auto size = uint32_t(m_sink->size() - head - 9);
        char bytes[9];
        std::memcpy(bytes, &code, 4);
        bytes[4] = char(kind);
        std::memcpy(bytes + 5, &size, 4);
        m_sink->patch(head, bytes, 9);
        m_sink->spill();
    }
    // The code line of a group of the text form, its code right-aligned in three places.
    void codeLine(int code)
    {
        std::string& out = m_sink->buffer();
        if (code >= 0 && code < 1000) {
            char line[4] = {' ', ' ', char('0' + code % 10), '\n'};
            if (code >= 10)
                line[1] = char('0' + code / 10 % 10);
            if (code >= 100)
                line[0] = char('0' + code / 100);
            out.append(line, 4);
            return;
        }
        char buf[16];
        char* const end = std::to_chars(buf, buf + sizeof buf, code).ptr;
        if (end - buf < 3)
            out.append(size_t(3 - (end - buf)), ' ');
        out.append(buf, end);
        out += '\n';
    }
    // A group of the text form whose value is written as it is.
    void plainGroup(int code, std::string_view v)
    {
        codeLine(code);
        std::string& out = m_sink->buffer();
        out += v;
        out += '\n';
        m_sink->spill();
    }
    void g(int code, std::string_view v)
    {
        std::string& out = m_sink->buffer();
        if (m_binary) {
            if (m_run) {
                packTextGroup(*m_run, code, v);
                m_sink->spill();
                return;
            }
            // A number's text as the number, when the number gives back the very same text.
            if (const BinaryValue n = binaryValueOf(code, v); n.kind == BinaryValue::Real) {
                d(code, n.real);
                return;
            } else if (n.kind == BinaryValue::Integer) {
                i(code, n.integer);
                return;
            }
            binary(code, DxfValue::Text, v.data(), 0);
            const auto size = uint32_t(v.size());
            out.append(reinterpret_cast<const char*>(&size), 4);
            out += v;
            m_sink->spill();
            return;
        }
        codeLine(code);
        // A number's text (one kept as the file gave it, blanks after it included) is read as it
        // stands: its ^-pairs would make it no number.
        if (numberKindOf(code) != NumberKind::None)
            out += v;
        else
            appendDxfText(out, v, m_codePage);
        out += '\n';
        m_sink->spill();
    }
    void i(int code, long v)
    {
        if (m_binary && v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            const auto n = int32_t(v);
            if (m_run)
                m_run->integer(code, n);
            else
                binary(code, DxfValue::Integer, &n, 4);
            m_sink->spill();
            return;
        }
        char buf[24];
        const char* const end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        if (m_binary)
            g(code, std::string_view(buf, size_t(end - buf)));
        else
            plainGroup(code, std::string_view(buf, size_t(end - buf)));
    }
    void d(int code, double v)
    {
        if (!m_binary) {
            char buf[dxf::kNumSize];
            plainGroup(code, std::string_view(buf, size_t(dxf::numTo(buf, v) - buf)));
            return;
        }
        // What the text form reads back as.
        if (!std::isfinite(v) || v == 0)
            v = 0;
        if (m_run)
            m_run->real(code, v);
        else
            binary(code, DxfValue::Real, &v, 8);
        m_sink->spill();
    }
    // The groups of an entity (DxfGroupSink) as it gives them. Of the binary groups, numbers go
    // as their texts would: the texts decide whether they are held as numbers.
    void text(int code, std::string_view v) override { g(code, v); }
    void integer(int code, long v) override
    {
        if (!m_binary) {
            i(code, v);
            return;
        }
        // Its text would read back as itself: held as the number straight away.
        if (groupKindOf(code) == GroupKind::Integer && v >= std::numeric_limits<int32_t>::min()
            && v <= std::numeric_limits<int32_t>::max()) {
            i(code, v);
            return;
        }
        char buf[24];
        g(code, std::string_view(buf, size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf)));
    }
    void real(int code, double v) override
    {
        if (!m_binary) {
            d(code, v);
            return;
        }
        // numTo's text reads back as the number it was made of (0 for -0 and what is not finite, as d() has it).
        if (const GroupKind kind = groupKindOf(code); kind == GroupKind::Real || kind == GroupKind::Point) {
            d(code, v);
            return;
        }
        char buf[dxf::kNumSize];
        g(code, std::string_view(buf, size_t(dxf::numTo(buf, v) - buf)));
    }
    // A group's code, its kind and a number's bytes (in the layout's little-endian order).
    void binary(int code, DxfValue::Kind kind, const void* value, size_t size)
    {
        const auto c = int32_t(code);
        std::string& out = m_sink->buffer();
        out.append(reinterpret_cast<const char*>(&c), 4);
        out += char(kind);
        out.append(static_cast<const char*>(value), size);
    }
    void p(int code, const Point3d& v)
    {
        d(code, v.x);
        d(code + 10, v.y);
        d(code + 20, v.z);
    }
    void h(int code, uint64_t v)
    {
        char buf[dxf::kNumSize];
        g(code, std::string_view(buf, size_t(dxf::hexTo(buf, v) - buf)));
    }
    // A handle for what the file holds and the drawing keeps no object for (tables, block ends,
    // vertices): one no object has, above theirs, or from the lowest free one once the top is
    // reached.
    uint64_t fresh()
    {
        while (m_next == 0 || !m_db.objectIdOfHandle(m_next).isNull() || keptHandle(m_next))
            ++m_next;
        return m_next++;
    }
    // The handle a new object takes next: the one fresh() would give (never 0, nor one that
    // something holds), without taking it.
    uint64_t seed()
    {
        const uint64_t from = m_next;
        const uint64_t next = fresh();
        m_next = from;
        return next;
    }
    // Whether the file gave the handle to what the host keeps no object for (a search that
    // wrapped past the top meets those).
    bool keptHandle(uint64_t handle) const
    {
        return m_keptGroups && (m_db.handseed() == 0 || handle < m_db.handseed()) && m_keptGroups->uses(handle);
    }
    template <class T>
    const T* get(ObjectId id) const
    {
        const DbObject* o = DatabaseAccess::lookup(m_db, id);
        return o && !o->isErased() ? dynamic_cast<const T*>(o) : nullptr;
    }
    // Calls f for each entity of the block that is not erased, in order.
    template <class F>
    void eachEntity(const BlockTableRecord& b, F&& f) const
    {
        for (ObjectId id : DatabaseAccess::entities(b)) {
            const DbObject* o = DatabaseAccess::lookup(m_db, id);
            if (const Entity* e = o && !o->isErased() ? o->asEntity() : nullptr)
                f(*e);
        }
    }
    template <class T>
    std::vector<const T*> records(ObjectId table) const
    {
        std::vector<const T*> r;
        if (const auto* t = get<SymbolTable>(table))
            for (ObjectId id : t->recordIds())
                if (const T* rec = get<T>(id))
                    r.push_back(rec);
        return r;
    }

    // The groups of an object the host kept that no field of it holds (keptgroups.h), or null.
    const KeptGroups::Groups* extrasOf(uint64_t handle) const
    {
        if (!m_keptGroups)
            return nullptr;
        const auto it = m_keptGroups->extras.find(handle);
        return it == m_keptGroups->extras.end() ? nullptr : &it->second;
    }
    // A handle the file gave what the host keeps no object for, else a fresh one: also where the
    // file gave it twice (a BLOCK and its ENDBLK alike), whose second holder it is not.
    uint64_t keptOr(uint64_t handle)
    {
        return handle != 0 && m_db.objectIdOfHandle(handle).isNull() && m_keptWritten.insert(handle).second
                   ? handle
                   : fresh();
    }
    const std::vector<uint64_t>* sequenceOf(uint64_t handle) const
    {
        if (!m_keptGroups)
            return nullptr;
        const auto it = m_keptGroups->sequences.find(handle);
        return it == m_keptGroups->sequences.end() ? nullptr : &it->second;
    }
    // The dimension styles the dimensions name, each once, in the order they are met.
    const std::vector<std::string>& namedDimensionStyles()
    {
        if (!m_namedDimensionStyles) {
            std::vector<std::string>& named = m_namedDimensionStyles.emplace();
            for (const auto* b : records<BlockTableRecord>(m_db.blockTableId()))
                eachEntity(*b, [&](const Entity& e) {
                    if (e.entityType() != EntityType::Dimension)
                        return;
                    const std::string& name = static_cast<const Dimension&>(e).dimensionStyleNameBytes();
                    if (std::none_of(named.begin(), named.end(), [&](const std::string& n) { return sameName(n, name); }))
                        named.push_back(name);
                });
        }
        return *m_namedDimensionStyles;
    }
    // A packed run: its groups go to m_run from beginRun() to endRun().
    void beginRun()
    {
        m_runHead = m_sink->size();
        m_sink->buffer().append(9, '\0');
        m_run.emplace(m_sink->buffer(), &m_runSummary);
    }
    void endRun()
    {
        m_run.reset();
        if (m_sink->size() == m_runHead + 9 && m_sink->buffer().size() >= 9) {
            m_sink->buffer().resize(m_sink->buffer().size() - 9);  // no group: no run (none is empty)
        } else {
            recordRun(m_runHead, m_runSummary);
        }
        m_runSummary.groups.clear();
    }
    // The head of a run written after the nine bytes left for it at head.
    void recordRun(uint64_t head, PackedRunSummary& summary)
    {
        recordHead(head, DxfValue::Packed);
        // A large run's summary is read by the scan instead of the run.
        if (m_sink->size() - head >= kSummarizedRun)
            m_runSummaries.runs.emplace(head, std::move(summary));
    }
    // A large entity's groups go in runs of their own, packed side by side.
    void keptGroups(const OtherEntity::Groups& groups) override
    {
        if (!m_run || !packedInRuns(groups)) {
            DxfGroupSink::keptGroups(groups);
            return;
        }
        endRun();
        packRuns(groups, [this](const std::string& run, PackedRunSummary& summary) {
            const uint64_t head = m_sink->size();
            std::string& out = m_sink->buffer();
            out.append(9, '\0');
            out += run;
            recordRun(head, summary);
        });
        beginRun();
    }
    void withKept(const DxfGroups& own, const KeptGroups::Groups* extras);
    // Groups kept of a table (its own, then records from their 0 groups on), record by record
    // without their links to what is gone, each to out.
    void keptRecords(const KeptGroups::Groups& groups, const std::function<void(int, std::string_view)>& out) const;
    const KeptGroups::Groups* keptTable(const std::string& name) const;
    void keptTableRecords(const std::string& name);
    void keptSections(std::string_view after);
    void header();
    void tables();
    void tableStart(const char* name, uint64_t handle, size_t count);
    void blocks();
    void entities();
    void body();
    void entity(const Entity& e);
    void seqend(const Entity& owner);
    void objects();

    const Database& m_db;
    uint64_t m_next;
    const bool m_binary;
    const bool m_records;
    const int m_codePage;  // of the texts, whose double-byte characters are written as they are
    const ObjectId m_paperSpace;  // found by its name: once, not for each entity
    RecordNameTable m_names;
    DxfSink m_kept;    // the groups when no sink is given
    DxfSink* m_sink;   // where the groups go
    std::optional<PackedGroupWriter> m_run;  // where groups go while an entity's are packed
    uint64_t m_runHead = 0;                  // where its head goes
    PackedRunSummary m_runSummary;           // of the run being packed
    PackedRunSummaries m_runSummaries;
    static constexpr uint64_t kSummarizedRun = uint64_t(1) << 16;
    std::optional<std::vector<std::string>> m_namedDimensionStyles;
    std::unordered_set<uint64_t> m_keptWritten;  // the kept handles this pass wrote
    bool m_counting = false;  // a pass that only takes the handles a body takes: no entity's groups
    // What the file read held and the host does not model.
    const KeptGroups* m_keptGroups = DatabaseAccess::kept(m_db);
    // What of it the save leaves out, and the links to that (made when the save starts).
    std::optional<KeptLinks> m_links;
    std::function<Extents3d()> m_extents;
};

void Writer::withKept(const DxfGroups& own, const KeptGroups::Groups* extras)
{
    if (!extras) {
        for (const DxfGroup& x : own)
            g(x.code, x.value);
        return;
    }
    KeptGroups::interleave(
        own, extras, [this](int code, std::string_view value) { g(code, value); },
        [this, &own](KeptGroups::Run& run) {
            if (m_links)
                m_links->prune(run, !own.empty() && own.front().code == 0 ? std::string_view(own.front().value)
                                                                          : std::string_view());
        });
}

const KeptGroups::Groups* Writer::keptTable(const std::string& name) const
{
    if (m_keptGroups)
        for (const auto& [table, groups] : m_keptGroups->tables)
            if (table == name && !groups.empty() && (*groups.begin()).first != 0)
                return &groups;  // a whole table, its own groups first
    return nullptr;
}

void Writer::keptRecords(const KeptGroups::Groups& groups,
                         const std::function<void(int, std::string_view)>& out) const
{
    std::vector<KeptLinks::Group> record;
    const auto flush = [&] {
        if (m_links)
            m_links->prune(record, !record.empty() && record.front().first == 0 ? record.front().second : "TABLE");
        for (const auto& [code, value] : record)
            out(code, value);
        record.clear();
    };
    for (const auto& group : groups) {
        if (group.first == 0)
            flush();
        record.push_back(group);
    }
    flush();
}

// The records kept whole of a table the host keeps (those it makes no record of).
void Writer::keptTableRecords(const std::string& name)
{
    if (m_keptGroups)
        for (const auto& [table, groups] : m_keptGroups->tables)
            if (table == name && !groups.empty() && (*groups.begin()).first == 0)
                keptRecords(groups, [this](int code, std::string_view value) { g(code, value); });
}

// The sections kept whole that came after the written section of the name (empty: before all).
void Writer::keptSections(std::string_view after)
{
    if (m_keptGroups)
        for (const KeptGroups::Section& section : m_keptGroups->sections)
            if (section.after == after) {
                g(0, "SECTION");
                g(2, section.name);
                for (const auto& [code, value] : section.groups)
                    g(code, value);
                g(0, "ENDSEC");
            }
}

void Writer::entity(const Entity& e)
{
    if (m_counting) {
        // Of an entity, only its vertices, its attributes and their ends take handles here.
        const std::vector<uint64_t>* sequence = sequenceOf(e.handle());
        if (hasVertexRecords(e)) {
            const size_t count = vertexRecordCount(e);
            for (size_t k = 0; k < count; ++k)
                keptOr(sequence && k + 1 < sequence->size() ? (*sequence)[k] : 0);
            seqend(e);
        }
        if (e.entityType() == EntityType::BlockReference || e.entityType() == EntityType::Dimension) {
            bool any = false;
            for (ObjectId id : static_cast<const BlockReference&>(e).attributeIds())
                if (const auto* a = get<Attribute>(id)) {
                    entity(*a);
                    any = true;
                }
            if (any)
                seqend(e);
        }
        return;
    }
    const KeptGroups::Groups* extras = extrasOf(e.handle());
    if (m_records && !extras && entityRecord(e))
        return;
    // The groups of an entity kept as groups (a hatch of millions of points) go packed, without
    // their links to what is gone.
    const bool packed = m_records && e.entityType() == EntityType::Other;
    const std::optional<OtherEntity::Groups> pruned =
        m_links && e.entityType() == EntityType::Other ? m_links->pruned(static_cast<const OtherEntity&>(e))
                                                       : std::nullopt;
    if (packed)
        beginRun();
    if (extras)
        withKept(entityToDxf(e, pruned ? &*pruned : nullptr), extras);
    else
        writeEntityGroups(e, *this, pruned ? &*pruned : nullptr);
    // The extended data read where the entity keeps it, as XDataItem would give it.
    XDataPart part = e.xDataBytesPart({});
    XDataItemView x;
    while (part.next(x)) {
        const auto* real = std::get_if<double>(&x.value);
        const auto* integer = std::get_if<int32_t>(&x.value);
        switch (XDataItem::kindOf(x.code)) {
        case XDataItem::Kind::String: g(x.code, x.bytes() ? *x.bytes() : std::string_view()); break;
        case XDataItem::Kind::Real: d(x.code, real ? *real : integer ? *integer : 0); break;
        case XDataItem::Kind::Integer: i(x.code, integer ? *integer : real ? int32_t(*real) : 0); break;
        case XDataItem::Kind::Point: {
            const auto* point = std::get_if<Point3d>(&x.value);
            p(x.code, point ? *point : Point3d());
            break;
        }
        }
    }
    if (packed)
        endRun();
    const std::vector<uint64_t>* sequence = sequenceOf(e.handle());
    if (hasVertexRecords(e)) {
        size_t k = 0;
        for (const DxfGroups& vertex : vertexRecordsOf(e)) {
            g(0, "VERTEX");
            const uint64_t kept = sequence && k + 1 < sequence->size() ? (*sequence)[k] : 0;
            const uint64_t handle = keptOr(kept);
            ++k;
            h(5, handle);
            h(330, e.handle());
            withKept(vertex, handle == kept ? extrasOf(kept) : nullptr);
        }
        seqend(e);
    }
    if (e.entityType() == EntityType::BlockReference || e.entityType() == EntityType::Dimension) {
        const auto* r = static_cast<const BlockReference*>(&e);
        bool any = false;
        for (ObjectId id : r->attributeIds())
            if (const auto* a = get<Attribute>(id)) {
                entity(*a);
                any = true;
            }
        if (any)
            seqend(*r);
    }
}

void Writer::seqend(const Entity& owner)
{
    g(0, "SEQEND");
    const std::vector<uint64_t>* sequence = sequenceOf(owner.handle());
    h(5, sequence && !sequence->empty() ? keptOr(sequence->back()) : fresh());
    h(330, owner.handle());
    g(100, "AcDbEntity");
    g(8, owner.layerBytes());
}

namespace {

// A record's groups as the writer gives them, before the kept ones are placed among them.
struct RecordGroups {
    DxfGroups groups;
    void s(int code, std::string v) { groups.push_back({code, std::move(v)}); }
    void n(int code, long v) { s(code, std::to_string(v)); }
    void d(int code, double v) { s(code, dxf::num(v)); }
};

}  // namespace

// A table's head, with what the file gave it that no field holds (its extension dictionary).
void Writer::tableStart(const char* name, uint64_t handle, size_t count)
{
    RecordGroups r;
    r.s(0, "TABLE");
    r.s(2, name);
    r.s(5, dxf::hex(handle));
    r.s(330, "0");
    r.s(100, "AcDbSymbolTable");
    r.n(70, long(count));
    withKept(r.groups, extrasOf(handle));
}

void Writer::tables()
{
    g(0, "SECTION");
    g(2, "TABLES");

    // A record's own groups and the kept ones among them.
    const auto record = [&](const char* type, const DbObject& rec, uint64_t tableHandle, const char* subclass,
                            const std::string& name, int flags, auto&& rest) {
        RecordGroups r;
        r.s(0, type);
        r.s(5, dxf::hex(rec.handle()));
        r.s(330, dxf::hex(tableHandle));
        r.s(100, "AcDbSymbolTableRecord");
        r.s(100, subclass);
        const KeptGroups::Groups* extras = extrasOf(rec.handle());
        r.s(2, name);
        r.n(70, flags | KeptGroups::otherFlags(extras));
        rest(r, extras);
        withKept(r.groups, extras);
    };
    // A table the host keeps no table of, as the file gave it; null when the file gave none.
    const auto whole = [&](const char* name, auto&& value) {
        const KeptGroups::Groups* kept = keptTable(name);
        if (!kept)
            return false;
        g(0, "TABLE");
        std::string type, recordName;
        // A table of an R12 file has no handle: it takes one after its name, as the form written
        // wants.
        bool handled = false;
        for (const auto& [code, v] : *kept) {
            if (code == 0)
                break;
            handled |= code == 5 || code == 105;
        }
        keptRecords(*kept, [&](int code, std::string_view v) {
            if (code == 0)
                type = v;
            if (code == 2)
                recordName = v;
            if (!value(type, recordName, code, v))
                g(code, std::string(v));
            if (!handled && code == 2) {
                h(5, fresh());
                h(330, 0);
                g(100, "AcDbSymbolTable");
                handled = true;
            }
        });
        return true;
    };

    // The view saved with the drawing, as the active viewport; the file's viewports as it gave
    // them, the active one's view where the host's is another.
    const auto& view = m_db.viewWindow();
    std::optional<Extents3d> keptView;
    bool active = false, activeSeen = false;
    double center[2] = {0, 0}, height = 0, aspect = 1;
    if (const KeptGroups::Groups* kept = keptTable("VPORT")) {
        for (const auto& [code, v] : *kept) {
            if (code == 0)
                active = false;
            else if (code == 2)
                active = !activeSeen && sameName(std::string(v), "*Active"), activeSeen |= active;
            else if (active && (code == 12 || code == 22))
                center[code == 22] = dxf::toDouble(std::string(v));
            else if (active && code == 40)
                height = dxf::toDouble(std::string(v));
            else if (active && code == 41)
                aspect = dxf::toDouble(std::string(v));
        }
        if (height > 0 && aspect > 0)
            keptView = Extents3d(Point3d(center[0] - height * aspect / 2, center[1] - height / 2),
                                 Point3d(center[0] + height * aspect / 2, center[1] + height / 2));
    }
    const bool sameView =
        !view || !view->isValid() ||
        (keptView && keptView->minPoint.isEqualTo(view->minPoint, 1e-9 * (1 + view->minPoint.asVector().length())) &&
         keptView->maxPoint.isEqualTo(view->maxPoint, 1e-9 * (1 + view->maxPoint.asVector().length())));
    const double hgt = view ? std::max(view->maxPoint.y - view->minPoint.y, 1e-9) : 1;
    const double w = view ? std::max(view->maxPoint.x - view->minPoint.x, 1e-9) : 1;
    const Point3d c =
        view ? Point3d((view->minPoint.x + view->maxPoint.x) / 2, (view->minPoint.y + view->maxPoint.y) / 2)
             : Point3d();
    activeSeen = false;
    const bool vports = whole("VPORT", [&](const std::string&, const std::string& name, int code, std::string_view) {
        if (code == 2)
            active = !activeSeen && sameName(name, "*Active"), activeSeen |= active;
        if (code == 0)
            active = false;
        if (sameView || !active)
            return false;
        switch (code) {
        case 12: d(12, c.x); return true;
        case 22: d(22, c.y); return true;
        case 40: d(40, hgt); return true;
        case 41: d(41, w / hgt); return true;
        default: return false;
        }
    });
    if (vports) {
        g(0, "ENDTAB");
    } else if (view && view->isValid()) {
        const uint64_t vportTable = fresh();
        tableStart("VPORT", vportTable, 1);
        g(0, "VPORT");
        h(5, fresh());
        h(330, vportTable);
        g(100, "AcDbSymbolTableRecord");
        g(100, "AcDbViewportTableRecord");
        g(2, "*Active");
        i(70, 0);
        d(10, 0);
        d(20, 0);
        d(11, 1);
        d(21, 1);
        d(12, c.x);
        d(22, c.y);
        d(40, hgt);
        d(41, w / hgt);
        g(0, "ENDTAB");
    } else {
        tableStart("VPORT", fresh(), 0);
        g(0, "ENDTAB");
    }
    const auto asGiven = [](const std::string&, const std::string&, int, std::string_view) { return false; };

    const uint64_t ltTable = m_db.linetypeTableId().handle();
    const auto lts = records<LinetypeTableRecord>(m_db.linetypeTableId());
    tableStart("LTYPE", ltTable, lts.size());
    for (const auto* lt : lts)
        record("LTYPE", *lt, ltTable, "AcDbLinetypeTableRecord", lt->getNameBytes(), 0,
               [&](RecordGroups& r, const KeptGroups::Groups* extras) {
                   r.s(3, lt->commentsBytes());
                   r.n(72, 65);
                   r.n(73, long(lt->dashes().size()));
                   r.d(40, lt->patternLength());
                   // The kinds of the dashes (shapes and texts in them) are the file's.
                   const bool kinds = KeptGroups::holds(extras, 74);
                   for (double dash : lt->dashes()) {
                       r.d(49, dash);
                       if (!kinds)
                           r.n(74, 0);
                   }
               });
    keptTableRecords("LTYPE");
    g(0, "ENDTAB");

    const uint64_t layerTable = m_db.layerTableId().handle();
    const auto layers = records<LayerTableRecord>(m_db.layerTableId());
    tableStart("LAYER", layerTable, layers.size());
    for (const auto* l : layers)
        record("LAYER", *l, layerTable, "AcDbLayerTableRecord", l->getNameBytes(),
               (l->isFrozen() ? 1 : 0) | (l->isLocked() ? 4 : 0), [&](RecordGroups& r, const KeptGroups::Groups*) {
                   r.n(62, l->isOff() ? -l->colorIndex() : l->colorIndex());
                   r.s(6, l->linetypeBytes());
               });
    keptTableRecords("LAYER");
    g(0, "ENDTAB");

    const uint64_t styleTable = m_db.textStyleTableId().handle();
    const auto styles = records<TextStyleTableRecord>(m_db.textStyleTableId());
    tableStart("STYLE", styleTable, styles.size());
    for (const auto* st : styles)
        record("STYLE", *st, styleTable, "AcDbTextStyleTableRecord", st->getNameBytes(), 0,
               [&](RecordGroups& r, const KeptGroups::Groups* extras) {
                   r.d(40, st->textSize());
                   r.d(41, st->xScale());
                   r.d(50, st->obliquingAngle() * dxf::kRadToDeg);
                   // The generation flags and the last height used are the file's where it gave them.
                   if (!KeptGroups::holds(extras, 71))
                       r.n(71, 0);
                   if (!KeptGroups::holds(extras, 42))
                       r.d(42, st->textSize() > 0 ? st->textSize() : 2.5);
                   r.s(3, st->fileNameBytes());
                   r.s(4, st->bigFontFileNameBytes());
               });
    keptTableRecords("STYLE");
    g(0, "ENDTAB");

    for (const char* empty : {"VIEW", "UCS"}) {
        if (whole(empty, asGiven)) {
            g(0, "ENDTAB");
            continue;
        }
        tableStart(empty, fresh(), 0);
        g(0, "ENDTAB");
    }

    const uint64_t appTable = m_db.regAppTableId().handle();
    const auto apps = records<RegAppTableRecord>(m_db.regAppTableId());
    tableStart("APPID", appTable, apps.size());
    for (const auto* a : apps)
        record("APPID", *a, appTable, "AcDbRegAppTableRecord", a->getNameBytes(), 0,
               [](RecordGroups&, const KeptGroups::Groups*) {});
    keptTableRecords("APPID");
    g(0, "ENDTAB");

    // The dimension styles of the file as it gave them, and those that dimensions name that it
    // lacks: by name only, the host keeps no settings of them.
    std::vector<std::string> dimStyles;
    if (const KeptGroups::Groups* kept = keptTable("DIMSTYLE")) {
        std::string type;
        for (const auto& [code, v] : *kept) {
            if (code == 0)
                type = v;
            else if (code == 2 && type == "DIMSTYLE")
                dimStyles.emplace_back(v);
        }
    }
    const size_t given = dimStyles.size();
    if (given == 0)
        dimStyles.push_back(kStandardStyle);
    for (const std::string& named : namedDimensionStyles())
        if (std::none_of(dimStyles.begin(), dimStyles.end(), [&](const std::string& n) { return sameName(n, named); }))
            dimStyles.push_back(named);
    uint64_t dimStyleTable = 0;
    std::string tableHandle;
    if (whole("DIMSTYLE", [&](const std::string& type, const std::string&, int code, std::string_view v) {
            if (type.empty() && code == 5)
                tableHandle = v;
            return false;
        })) {
        dimStyleTable = dxf::toHandle(tableHandle);
    } else {
        dimStyleTable = fresh();
        tableStart("DIMSTYLE", dimStyleTable, dimStyles.size());
        g(100, "AcDbDimStyleTable");
    }
    for (size_t k = given; k < dimStyles.size(); ++k) {
        g(0, "DIMSTYLE");
        h(105, fresh());
        h(330, dimStyleTable);
        g(100, "AcDbSymbolTableRecord");
        g(100, "AcDbDimStyleTableRecord");
        g(2, dimStyles[k]);
        i(70, 0);
    }
    g(0, "ENDTAB");

    const uint64_t blockTable = m_db.blockTableId().handle();
    const auto blocks = records<BlockTableRecord>(m_db.blockTableId());
    tableStart("BLOCK_RECORD", blockTable, blocks.size());
    for (const auto* b : blocks) {
        RecordGroups r;
        r.s(0, "BLOCK_RECORD");
        r.s(5, dxf::hex(b->handle()));
        r.s(330, dxf::hex(blockTable));
        r.s(100, "AcDbSymbolTableRecord");
        r.s(100, "AcDbBlockTableRecord");
        r.s(2, b->getNameBytes());
        withKept(r.groups, extrasOf(b->handle()));
    }
    keptTableRecords("BLOCK_RECORD");
    g(0, "ENDTAB");
    // Tables of other names the file gave, and those it gave no groups of their own (not even a
    // name), with the records they held.
    if (m_keptGroups)
        for (const auto& [name, groups] : m_keptGroups->tables) {
            static const std::set<std::string> known{"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW",
                                                     "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"};
            const bool headless = !groups.empty() && (*groups.begin()).first == 0;
            if (known.count(name) || (keptTable(name) != &groups && !headless))
                continue;
            g(0, "TABLE");
            keptRecords(groups, [this](int code, std::string_view v) { g(code, v); });
            g(0, "ENDTAB");
        }
    g(0, "ENDSEC");
}

void Writer::blocks()
{
    g(0, "SECTION");
    g(2, "BLOCKS");
    for (const auto* b : records<BlockTableRecord>(m_db.blockTableId())) {
        const bool paper = sameName(b->getNameBytes(), kPaperSpace);
        std::pair<uint64_t, uint64_t> ends{0, 0};
        if (m_keptGroups)
            if (const auto it = m_keptGroups->blockEnds.find(b->handle()); it != m_keptGroups->blockEnds.end())
                ends = it->second;
        const auto line = [&](const char* type, uint64_t kept, const char* subclass, bool begin) {
            const uint64_t handle = keptOr(kept);
            if (m_counting)
                return;
            RecordGroups r;
            r.s(0, type);
            r.s(5, dxf::hex(handle));
            r.s(330, dxf::hex(b->handle()));
            r.s(100, "AcDbEntity");
            // A file's BLOCK line says whether it is of paper space itself (67 kept with it).
            if (paper && kept == 0)
                r.n(67, 1);
            r.s(8, kLayerZero);
            r.s(100, subclass);
            if (begin) {
                r.s(2, b->getNameBytes());
                r.n(70, (b->isAnonymous() ? 1 : 0) | (b->hasAttributeDefinitions() ? 2 : 0));
                r.d(10, b->origin().x);
                r.d(20, b->origin().y);
                r.d(30, b->origin().z);
                r.s(3, b->getNameBytes());
                r.s(1, "");
                if (!b->commentsBytes().empty())
                    r.s(4, b->commentsBytes());
            }
            withKept(r.groups, kept == handle ? extrasOf(kept) : nullptr);
        };
        line("BLOCK", ends.first, "AcDbBlockBegin", true);
        if (!paper && !sameName(b->getNameBytes(), kModelSpace))
            eachEntity(*b, [this](const Entity& e) { entity(e); });
        line("ENDBLK", ends.second, "AcDbBlockEnd", false);
    }
    g(0, "ENDSEC");
}

void Writer::entities()
{
    g(0, "SECTION");
    g(2, "ENTITIES");
    for (ObjectId space : {m_db.modelSpaceId(), m_db.paperSpaceId()})
        if (const auto* b = get<BlockTableRecord>(space))
            eachEntity(*b, [this](const Entity& e) { entity(e); });
    g(0, "ENDSEC");
}

void Writer::objects()
{
    if (m_keptGroups && !m_keptGroups->objects.empty()) {
        // The file's objects, but those the host's changes left out, and no link to those.
        const std::vector<KeptLinks::Group> all(m_keptGroups->objects.begin(), m_keptGroups->objects.end());
        g(0, "SECTION");
        g(2, "OBJECTS");
        std::vector<KeptLinks::Group> object;
        const auto& spans = m_links->objectSpans();
        for (size_t k = 0; k < spans.size(); ++k) {
            if (m_links->dropped(k))
                continue;
            object.assign(all.begin() + std::ptrdiff_t(spans[k].first), all.begin() + std::ptrdiff_t(spans[k].second));
            m_links->prune(object, object.front().first == 0 ? object.front().second : std::string_view());
            for (const auto& [code, v] : object)
                g(code, std::string(v));
        }
        g(0, "ENDSEC");
        return;
    }
    const uint64_t root = fresh(), groups = fresh();
    g(0, "SECTION");
    g(2, "OBJECTS");
    g(0, "DICTIONARY");
    h(5, root);
    h(330, 0);
    g(100, "AcDbDictionary");
    i(281, 1);
    g(3, "ACAD_GROUP");
    h(350, groups);
    g(0, "DICTIONARY");
    h(5, groups);
    h(330, root);
    g(100, "AcDbDictionary");
    i(281, 1);
    g(0, "ENDSEC");
}

void Writer::header()
{
    keptSections("");
    g(0, "SECTION");
    g(2, "HEADER");
    // The variables the host keeps, with their values now; the file's others where they stood.
    const Extents3d ext = m_extents ? m_extents() : m_db.extents();
    const std::pair<const char*, std::function<void()>> own[] = {
        {"$ACADVER", [&] { g(1, writtenDxfVersion(m_db)); }},
        {"$ACADMAINTVER", [&] { i(70, 6); }},
        {"$DWGCODEPAGE", [&] { g(3, m_db.dwgCodePage()); }},
        {"$INSBASE", [&] { p(10, m_db.insbase()); }},
        {"$EXTMIN", [&] { p(10, ext.isValid() ? ext.minPoint : Point3d(1e20, 1e20, 1e20)); }},
        {"$EXTMAX", [&] { p(10, ext.isValid() ? ext.maxPoint : Point3d(-1e20, -1e20, -1e20)); }},
        {"$CLAYER", [&] { g(8, m_db.clayerBytes()); }},
        {"$CELTYPE", [&] { g(6, m_db.celtypeBytes()); }},
        {"$CECOLOR", [&] { i(62, m_db.cecolor()); }},
        {"$TEXTSTYLE", [&] { g(7, m_db.textstyleBytes()); }},
        {"$TEXTSIZE", [&] { d(40, m_db.textsize()); }},
        {"$UCSORG", [&] { p(10, m_db.ucs().origin); }},
        {"$UCSXDIR", [&] { p(10, Point3d::kOrigin + m_db.ucs().xAxis); }},
        {"$UCSYDIR", [&] { p(10, Point3d::kOrigin + m_db.ucs().yAxis); }},
        {"$HANDSEED", [&] { h(5, seed()); }},
    };
    std::vector<bool> written(std::size(own), false);
    const auto variable = [&](std::string_view name) -> int {
        for (size_t k = 0; k < std::size(own); ++k)
            if (name == own[k].first)
                return int(k);
        return -1;
    };
    bool skipping = false;
    if (m_keptGroups)
        for (const auto& [code, v] : m_keptGroups->header) {
            if (code == 9) {
                const int k = variable(v);
                skipping = k >= 0;
                if (skipping && written[size_t(k)])
                    continue;
                g(9, std::string(v));
                if (skipping) {
                    own[k].second();
                    written[size_t(k)] = true;
                }
            } else if (!skipping) {
                g(code, std::string(v));
            }
        }
    for (size_t k = 0; k < std::size(own); ++k)
        if (!written[k]) {
            g(9, own[k].first);
            own[k].second();
        }
    g(0, "ENDSEC");
    keptSections("HEADER");
    g(0, "SECTION");
    g(2, "CLASSES");
    if (m_keptGroups)
        for (const auto& [code, v] : m_keptGroups->classes)
            g(code, std::string(v));
    g(0, "ENDSEC");
    keptSections("CLASSES");
}

void Writer::body()
{
    m_links.emplace(m_db, m_keptGroups);
    tables();
    keptSections("TABLES");
    blocks();
    keptSections("BLOCKS");
    entities();
    keptSections("ENTITIES");
    objects();
    keptSections("OBJECTS");
    g(0, "EOF");
}

std::string Writer::run()
{
    body();
    DxfSink head;
    DxfSink* const body = std::exchange(m_sink, &head);
    header();
    m_sink = body;
    return head.take();
}

void Writer::write()
{
    // The header names the handles the rest takes: a pass that writes nothing learns them, and
    // the rest then takes them again, from the same first one.
    const uint64_t first = m_next;
    DxfSink nowhere{DxfSink::Discard{}};
    DxfSink* const sink = std::exchange(m_sink, &nowhere);
    m_counting = true;
    body();
    m_counting = false;
    m_sink = sink;
    header();
    m_next = first;
    m_keptWritten.clear();
    body();
}

}  // namespace

std::string writtenDxfVersion(const Database& db)
{
    const std::string& version = db.dxfVersion();
    return version == "AC1018" || version >= "AC1021" ? version : std::string("AC1015");
}

ErrorStatus writeDxf(const Database& db, std::string& out)
{
    if (db.blockTableId().isNull())
        return ErrorStatus::eInvalidInput;
    DxfSink all;
    Writer(db, false, false, &all).write();
    out = all.take();
    return ErrorStatus::eOk;
}

ErrorStatus writeDxfBinary(const Database& db, DxfSink& body, std::string& head, std::string& ahead,
                           std::function<Extents3d()> extents)
{
    if (db.blockTableId().isNull())
        return ErrorStatus::eInvalidInput;
    Writer writer(db, true, true, &body);
    if (extents)
        writer.takeExtentsFrom(std::move(extents));
    head = writer.run();
    if (!body.finish())
        return ErrorStatus::eFileAccessErr;
    // The scan reads the groups in their order: the header, then the rest.
    DxfGroups scan;
    ErrorStatus es = ErrorStatus::eOk;
    if (!body.spilled()) {
        es = scanDxfBinary(head + body.buffer(), scan, &writer.runSummaries(), head.size());
    } else {
        QFile rest;
        if (!body.openForReading(rest))
            return ErrorStatus::eFileAccessErr;
        QBuffer first;
        first.setData(head.data(), qsizetype(head.size()));
        first.open(QIODevice::ReadOnly);
        JoinedDevice both(first, rest);
        es = scanDxfBinary(both, qint64(head.size() + body.size()), scan, &writer.runSummaries(), head.size());
    }
    if (es != ErrorStatus::eOk)
        return es;
    ahead = Writer(db, true).groups(scan);
    ahead += writer.namesGroup();
    return ErrorStatus::eOk;
}

ErrorStatus writeDxfBinary(const Database& db, std::string& out)
{
    DxfSink body;
    std::string head;
    if (ErrorStatus es = writeDxfBinary(db, body, head, out); es != ErrorStatus::eOk)
        return es;
    out += head;
    out += body.buffer();
    return ErrorStatus::eOk;
}

ErrorStatus writeDxfFile(const Database& db, const std::string& path)
{
    noteFileProblem(FileProblem::None);
    if (db.blockTableId().isNull())
        return ErrorStatus::eInvalidInput;
    return writeFileNoted(path, [&db](int fd) {
        DxfSink file(fd);
        Writer(db, false, false, &file).write();
        if (!file.finish()) {
            errno = file.error();
            return false;
        }
        return true;
    });
}

}  // namespace cad
