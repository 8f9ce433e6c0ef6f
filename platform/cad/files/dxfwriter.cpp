// The DXF writer (R2000 form).
#include "cad/database/databaseaccess.h"
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "cad/entitylist.h"
#include "cad/database/dxfformat.h"
#include "cad/files/dwgrecord.h"
#include "cad/files/dxfsink.h"
#include "cad/files/dxfvalue.h"

#include "os/files.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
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
          m_codePage(textCodePage(&db)), m_sink(body ? body : &m_kept)
    {
    }

    // Writes the drawing from its tables on to the sink; its header, which says what handles they
    // took, is given back, for the caller to put ahead of them.
    std::string run();
    // Groups alone, as run() writes them.
    std::string groups(const DxfGroups& groups)
    {
        for (const DxfGroup& x : groups)
            g(x.code, x.value);
        return m_kept.take();
    }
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
        if (!appendEntityRecord(e, e.ownerId() == m_db.paperSpaceId(), m_names, out, [this] { m_sink->spill(); })) {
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
            if (numberInBinary(code, v))
                return;
            if (m_run) {
                m_run->text(code, v);
            } else {
                binary(code, DxfValue::Text, v.data(), 0);
                const auto size = uint32_t(v.size());
                out.append(reinterpret_cast<const char*>(&size), 4);
                out += v;
            }
            m_sink->spill();
            return;
        }
        codeLine(code);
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
        char buf[24];
        g(code, std::string_view(buf, size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf)));
    }
    void real(int code, double v) override
    {
        if (!m_binary) {
            d(code, v);
            return;
        }
        char buf[dxf::kNumSize];
        g(code, std::string_view(buf, size_t(dxf::numTo(buf, v) - buf)));
    }
    // A text of a number's group (an entity's groups come as texts) as the number, when the
    // number gives back the very same text.
    bool numberInBinary(int code, std::string_view v)
    {
        const char* const end = v.data() + v.size();
        switch (groupKindOf(code)) {
        case GroupKind::Point:
        case GroupKind::Real: {
            double x = 0;
            const auto r = std::from_chars(v.data(), end, x);
            char text[dxf::kNumSize];
            if (r.ec != std::errc() || r.ptr != end || std::string_view(text, size_t(dxf::numTo(text, x) - text)) != v)
                return false;
            d(code, x);
            return true;
        }
        case GroupKind::Integer: {
            int32_t n = 0;
            const auto r = std::from_chars(v.data(), end, n);
            char text[16];
            if (r.ec != std::errc() || r.ptr != end
                || std::string_view(text, size_t(std::to_chars(text, text + sizeof text, n).ptr - text)) != v)
                return false;
            i(code, n);
            return true;
        }
        default:
            return false;
        }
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
        while (m_next == 0 || !m_db.objectIdOfHandle(m_next).isNull())
            ++m_next;
        return m_next++;
    }
    template <class T>
    const T* get(ObjectId id) const
    {
        const DbObject* o = DatabaseAccess::lookup(m_db, id);
        return o && !o->isErased() ? dynamic_cast<const T*>(o) : nullptr;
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

    void header();
    void tables();
    void tableStart(const char* name, uint64_t handle, size_t count);
    void recordStart(const char* type, const DbObject& rec, uint64_t tableHandle, const char* subclass,
                     const std::string& name, int flags = 0);
    void blocks();
    void entities();
    void entity(const Entity& e);
    void seqend(const Entity& owner);
    void objects();

    const Database& m_db;
    uint64_t m_next;
    const bool m_binary;
    const bool m_records;
    const int m_codePage;  // of the texts, whose double-byte characters are written as they are
    RecordNameTable m_names;
    DxfSink m_kept;    // the groups when no sink is given
    DxfSink* m_sink;   // where the groups go
    std::optional<PackedGroupWriter> m_run;  // where groups go while an entity's are packed
};

void Writer::entity(const Entity& e)
{
    if (m_records && entityRecord(e))
        return;
    // The groups of an entity kept as groups (a hatch of millions of points) go packed.
    const bool packed = m_records && dynamic_cast<const OtherEntity*>(&e);
    const uint64_t head = m_sink->size();
    if (packed) {
        m_sink->buffer().append(9, '\0');
        m_run.emplace(m_sink->buffer());
    }
    writeEntityGroups(e, *this);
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
    if (packed) {
        m_run.reset();
        recordHead(head, DxfValue::Packed);
    }
    if (hasVertexRecords(e)) {
        for (const DxfGroups& vertex : vertexRecordsOf(e)) {
            g(0, "VERTEX");
            h(5, fresh());
            h(330, e.handle());
            for (const DxfGroup& x : vertex)
                g(x.code, x.value);
        }
        seqend(e);
    }
    if (auto* r = dynamic_cast<const BlockReference*>(&e)) {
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
    h(5, fresh());
    h(330, owner.handle());
    g(100, "AcDbEntity");
    g(8, owner.layerBytes());
}

void Writer::tableStart(const char* name, uint64_t handle, size_t count)
{
    g(0, "TABLE");
    g(2, name);
    h(5, handle);
    h(330, 0);
    g(100, "AcDbSymbolTable");
    i(70, long(count));
}

void Writer::recordStart(const char* type, const DbObject& rec, uint64_t tableHandle, const char* subclass,
                         const std::string& name, int flags)
{
    g(0, type);
    h(5, rec.handle());
    h(330, tableHandle);
    g(100, "AcDbSymbolTableRecord");
    g(100, subclass);
    g(2, name);
    i(70, flags);
}

void Writer::tables()
{
    g(0, "SECTION");
    g(2, "TABLES");

    // The view saved with the drawing, as the active viewport.
    const uint64_t vportTable = fresh();
    if (const auto& view = m_db.viewWindow(); view && view->isValid()) {
        tableStart("VPORT", vportTable, 1);
        const Point3d c((view->minPoint.x + view->maxPoint.x) / 2, (view->minPoint.y + view->maxPoint.y) / 2);
        const double hgt = std::max(view->maxPoint.y - view->minPoint.y, 1e-9);
        const double w = std::max(view->maxPoint.x - view->minPoint.x, 1e-9);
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
        tableStart("VPORT", vportTable, 0);
        g(0, "ENDTAB");
    }

    const uint64_t ltTable = m_db.linetypeTableId().handle();
    const auto lts = records<LinetypeTableRecord>(m_db.linetypeTableId());
    tableStart("LTYPE", ltTable, lts.size());
    for (const auto* lt : lts) {
        recordStart("LTYPE", *lt, ltTable, "AcDbLinetypeTableRecord", lt->getNameBytes());
        g(3, lt->commentsBytes());
        i(72, 65);
        i(73, long(lt->dashes().size()));
        d(40, lt->patternLength());
        for (double dash : lt->dashes()) {
            d(49, dash);
            i(74, 0);
        }
    }
    g(0, "ENDTAB");

    const uint64_t layerTable = m_db.layerTableId().handle();
    const auto layers = records<LayerTableRecord>(m_db.layerTableId());
    tableStart("LAYER", layerTable, layers.size());
    for (const auto* l : layers) {
        recordStart("LAYER", *l, layerTable, "AcDbLayerTableRecord", l->getNameBytes(),
                    (l->isFrozen() ? 1 : 0) | (l->isLocked() ? 4 : 0));
        i(62, l->isOff() ? -l->colorIndex() : l->colorIndex());
        g(6, l->linetypeBytes());
    }
    g(0, "ENDTAB");

    const uint64_t styleTable = m_db.textStyleTableId().handle();
    const auto styles = records<TextStyleTableRecord>(m_db.textStyleTableId());
    tableStart("STYLE", styleTable, styles.size());
    for (const auto* s : styles) {
        recordStart("STYLE", *s, styleTable, "AcDbTextStyleTableRecord", s->getNameBytes());
        d(40, s->textSize());
        d(41, s->xScale());
        d(50, s->obliquingAngle() * dxf::kRadToDeg);
        i(71, 0);
        d(42, s->textSize() > 0 ? s->textSize() : 2.5);
        g(3, s->fileNameBytes());
        g(4, s->bigFontFileNameBytes());
    }
    g(0, "ENDTAB");

    for (const char* empty : {"VIEW", "UCS"}) {
        tableStart(empty, fresh(), 0);
        g(0, "ENDTAB");
    }

    const uint64_t appTable = m_db.regAppTableId().handle();
    const auto apps = records<RegAppTableRecord>(m_db.regAppTableId());
    tableStart("APPID", appTable, apps.size());
    for (const auto* a : apps)
        recordStart("APPID", *a, appTable, "AcDbRegAppTableRecord", a->getNameBytes());
    g(0, "ENDTAB");

    // The dimension styles that dimensions name: by name only, the host keeps no settings of them.
    std::vector<std::string> dimStyles{kStandardStyle};
    for (const auto* b : records<BlockTableRecord>(m_db.blockTableId()))
        for (ObjectId id : b->entityIds())
            if (const auto* dim = get<Dimension>(id))
                if (std::none_of(dimStyles.begin(), dimStyles.end(),
                                 [&](const std::string& n) { return sameName(n, dim->dimensionStyleNameBytes()); }))
                    dimStyles.push_back(dim->dimensionStyleNameBytes());
    const uint64_t dimStyleTable = fresh();
    tableStart("DIMSTYLE", dimStyleTable, dimStyles.size());
    g(100, "AcDbDimStyleTable");
    for (const std::string& name : dimStyles) {
        g(0, "DIMSTYLE");
        h(105, fresh());
        h(330, dimStyleTable);
        g(100, "AcDbSymbolTableRecord");
        g(100, "AcDbDimStyleTableRecord");
        g(2, name);
        i(70, 0);
    }
    g(0, "ENDTAB");

    const uint64_t blockTable = m_db.blockTableId().handle();
    const auto blocks = records<BlockTableRecord>(m_db.blockTableId());
    tableStart("BLOCK_RECORD", blockTable, blocks.size());
    for (const auto* b : blocks) {
        g(0, "BLOCK_RECORD");
        h(5, b->handle());
        h(330, blockTable);
        g(100, "AcDbSymbolTableRecord");
        g(100, "AcDbBlockTableRecord");
        g(2, b->getNameBytes());
    }
    g(0, "ENDTAB");
    g(0, "ENDSEC");
}

void Writer::blocks()
{
    g(0, "SECTION");
    g(2, "BLOCKS");
    for (const auto* b : records<BlockTableRecord>(m_db.blockTableId())) {
        const bool paper = sameName(b->getNameBytes(), kPaperSpace);
        g(0, "BLOCK");
        h(5, fresh());
        h(330, b->handle());
        g(100, "AcDbEntity");
        if (paper)
            i(67, 1);
        g(8, kLayerZero);
        g(100, "AcDbBlockBegin");
        g(2, b->getNameBytes());
        i(70, (b->isAnonymous() ? 1 : 0) | (b->hasAttributeDefinitions() ? 2 : 0));
        p(10, b->origin());
        g(3, b->getNameBytes());
        g(1, "");
        if (!b->commentsBytes().empty())
            g(4, b->commentsBytes());
        if (!paper && !sameName(b->getNameBytes(), kModelSpace))
            for (ObjectId id : b->entityIds())
                if (const auto* e = get<Entity>(id))
                    entity(*e);
        g(0, "ENDBLK");
        h(5, fresh());
        h(330, b->handle());
        g(100, "AcDbEntity");
        if (paper)
            i(67, 1);
        g(8, kLayerZero);
        g(100, "AcDbBlockEnd");
    }
    g(0, "ENDSEC");
}

void Writer::entities()
{
    g(0, "SECTION");
    g(2, "ENTITIES");
    for (ObjectId space : {m_db.modelSpaceId(), m_db.paperSpaceId()})
        if (const auto* b = get<BlockTableRecord>(space))
            for (ObjectId id : b->entityIds())
                if (const auto* e = get<Entity>(id))
                    entity(*e);
    g(0, "ENDSEC");
}

void Writer::objects()
{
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
    g(0, "SECTION");
    g(2, "HEADER");
    auto var = [&](const char* name) { g(9, name); };
    var("$ACADVER");
    // A drawing of R2007 or later holds UTF-8 texts: it stays at its version.
    g(1, m_db.dxfVersion() >= "AC1021" ? m_db.dxfVersion() : std::string("AC1015"));
    var("$ACADMAINTVER");
    i(70, 6);
    var("$DWGCODEPAGE");
    g(3, m_db.dwgCodePage());
    var("$INSBASE");
    p(10, m_db.insbase());
    const Extents3d ext = m_db.extents();
    var("$EXTMIN");
    p(10, ext.isValid() ? ext.minPoint : Point3d(1e20, 1e20, 1e20));
    var("$EXTMAX");
    p(10, ext.isValid() ? ext.maxPoint : Point3d(-1e20, -1e20, -1e20));
    var("$CLAYER");
    g(8, m_db.clayerBytes());
    var("$CELTYPE");
    g(6, m_db.celtypeBytes());
    var("$CECOLOR");
    i(62, m_db.cecolor());
    var("$TEXTSTYLE");
    g(7, m_db.textstyleBytes());
    var("$TEXTSIZE");
    d(40, m_db.textsize());
    var("$UCSORG");
    p(10, m_db.ucs().origin);
    var("$UCSXDIR");
    p(10, Point3d::kOrigin + m_db.ucs().xAxis);
    var("$UCSYDIR");
    p(10, Point3d::kOrigin + m_db.ucs().yAxis);
    var("$HANDSEED");
    h(5, m_next);
    g(0, "ENDSEC");
    g(0, "SECTION");
    g(2, "CLASSES");
    g(0, "ENDSEC");
}

std::string Writer::run()
{
    tables();
    blocks();
    entities();
    objects();
    g(0, "EOF");
    DxfSink head;
    DxfSink* const body = std::exchange(m_sink, &head);
    header();
    m_sink = body;
    return head.take();
}

}  // namespace

ErrorStatus writeDxf(const Database& db, std::string& out)
{
    if (db.blockTableId().isNull())
        return ErrorStatus::eInvalidInput;
    DxfSink body;
    out = Writer(db, false, false, &body).run();
    out += body.buffer();
    return ErrorStatus::eOk;
}

ErrorStatus writeDxfBinary(const Database& db, DxfSink& body, std::string& head, std::string& ahead)
{
    if (db.blockTableId().isNull())
        return ErrorStatus::eInvalidInput;
    Writer writer(db, true, true, &body);
    head = writer.run();
    if (!body.finish())
        return ErrorStatus::eFileAccessErr;
    // The scan reads the groups in their order: the header, then the rest.
    DxfGroups scan;
    ErrorStatus es = ErrorStatus::eOk;
    if (!body.spilled()) {
        es = scanDxfBinary(head + body.buffer(), scan);
    } else {
        QFile rest;
        if (!body.openForReading(rest))
            return ErrorStatus::eFileAccessErr;
        QBuffer first;
        first.setData(head.data(), qsizetype(head.size()));
        first.open(QIODevice::ReadOnly);
        JoinedDevice both(first, rest);
        es = scanDxfBinary(both, qint64(head.size() + body.size()), scan);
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
    // The header comes first and says what handles the rest took: the rest waits in a scratch
    // file beside the drawing (when it is large), and follows the header into the file.
    return writeFileNoted(path, [&db, &path](int fd) {
        DxfSink body([&path] { return os::openScratchBeside(QString::fromStdString(path)); });
        const std::string head = Writer(db, false, false, &body).run();
        if (!body.finish()) {
            errno = body.error();
            return false;
        }
        return os::writeAll(fd, head.data(), head.size()) && body.copyTo(fd);
    });
}

}  // namespace cad
