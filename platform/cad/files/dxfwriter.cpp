// The DXF writer (R2000 form).
#include "cad/database/databaseaccess.h"
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "cad/entitylist.h"
#include "cad/database/dxfformat.h"
#include "cad/files/dwgrecord.h"
#include "cad/files/dxfvalue.h"

#include "os/files.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace cad {

namespace {

class Writer {
public:
    // binary: the groups of the host's .dwg layout instead of text lines (dxfvalue.h); records:
    // with the common entities as direct records (dwgrecord.h).
    Writer(const Database& db, bool binary, bool records = false)
        : m_db(db), m_next(db.handseed()), m_binary(binary), m_records(binary && records),
          m_codePage(textCodePage(&db))
    {
    }

    std::string run();
    // Groups alone, as run() writes them.
    std::string groups(const DxfGroups& groups)
    {
        for (const DxfGroup& x : groups)
            g(x.code, x.value);
        return std::move(m_out);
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
        const size_t head = m_out.size();
        m_out.append(9, '\0');
        if (!appendEntityRecord(e, e.ownerId() == m_db.paperSpaceId(), m_names, m_out)) {
            m_out.resize(head);
            return false;
        }
        recordHead(head, DxfValue::Record);
        return true;
    }
    // The head of a group of code 0 whose bytes were appended after the nine left for it at head.
    void recordHead(size_t head, DxfValue::Kind kind)
    {
        const int32_t code = 0;
        const auto size = uint32_t(m_out.size() - head - 9);
        std::memcpy(m_out.data() + head, &code, 4);
        m_out[head + 4] = char(kind);
        std::memcpy(m_out.data() + head + 5, &size, 4);
    }
    void g(int code, const std::string& v)
    {
        if (m_binary) {
            if (numberInBinary(code, v))
                return;
            if (m_run) {
                m_run->text(code, v);
                return;
            }
            binary(code, DxfValue::Text, v.data(), 0);
            const auto size = uint32_t(v.size());
            m_out.append(reinterpret_cast<const char*>(&size), 4);
            m_out += v;
            return;
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "%3d\n", code);
        m_out += buf;
        m_out += encodeDxfText(v, m_codePage);
        m_out += '\n';
    }
    void i(int code, long v)
    {
        if (m_binary && v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            const auto n = int32_t(v);
            if (m_run)
                m_run->integer(code, n);
            else
                binary(code, DxfValue::Integer, &n, 4);
            return;
        }
        g(code, std::to_string(v));
    }
    void d(int code, double v)
    {
        if (!m_binary) {
            g(code, dxf::num(v));
            return;
        }
        // What the text form reads back as.
        if (!std::isfinite(v) || v == 0)
            v = 0;
        if (m_run)
            m_run->real(code, v);
        else
            binary(code, DxfValue::Real, &v, 8);
    }
    // A text of a number's group (an entity's groups come as texts) as the number, when the
    // number gives back the very same text.
    bool numberInBinary(int code, const std::string& v)
    {
        const char* const end = v.data() + v.size();
        switch (groupKindOf(code)) {
        case GroupKind::Point:
        case GroupKind::Real: {
            double x = 0;
            const auto r = std::from_chars(v.data(), end, x);
            if (r.ec != std::errc() || r.ptr != end || dxf::num(x) != v)
                return false;
            d(code, x);
            return true;
        }
        case GroupKind::Integer: {
            int32_t n = 0;
            const auto r = std::from_chars(v.data(), end, n);
            if (r.ec != std::errc() || r.ptr != end || std::to_string(n) != v)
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
        m_out.append(reinterpret_cast<const char*>(&c), 4);
        m_out += char(kind);
        m_out.append(static_cast<const char*>(value), size);
    }
    void p(int code, const Point3d& v)
    {
        d(code, v.x);
        d(code + 10, v.y);
        d(code + 20, v.z);
    }
    void h(int code, uint64_t v) { g(code, dxf::hex(v)); }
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

    void header(const std::string& body);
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
    std::string m_out;
    std::optional<PackedGroupWriter> m_run;  // where groups go while an entity's are packed
};

void Writer::entity(const Entity& e)
{
    if (m_records && entityRecord(e))
        return;
    // The groups of an entity kept as groups (a hatch of millions of points) go packed.
    const bool packed = m_records && dynamic_cast<const OtherEntity*>(&e);
    const size_t head = m_out.size();
    if (packed) {
        m_out.append(9, '\0');
        m_run.emplace(m_out);
    }
    for (const DxfGroup& x : entityToDxf(e))
        g(x.code, x.value);
    for (const XDataItem& x : e.xDataBytes()) {
        switch (XDataItem::kindOf(x.code)) {
        case XDataItem::Kind::String: g(x.code, x.string() ? *x.string() : std::string()); break;
        case XDataItem::Kind::Real: d(x.code, x.real()); break;
        case XDataItem::Kind::Integer: i(x.code, x.integer()); break;
        case XDataItem::Kind::Point: p(x.code, x.point()); break;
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

void Writer::header(const std::string& body)
{
    m_out.clear();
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
    m_out += body;
}

std::string Writer::run()
{
    tables();
    blocks();
    entities();
    objects();
    g(0, "EOF");
    const std::string body = std::move(m_out);
    header(body);
    return std::move(m_out);
}

}  // namespace

ErrorStatus writeDxf(const Database& db, std::string& out)
{
    if (db.blockTableId().isNull())
        return ErrorStatus::eInvalidInput;
    out = Writer(db, false).run();
    return ErrorStatus::eOk;
}

ErrorStatus writeDxfBinary(const Database& db, std::string& out)
{
    if (db.blockTableId().isNull())
        return ErrorStatus::eInvalidInput;
    Writer writer(db, true, true);
    const std::string body = writer.run();
    DxfGroups scan;
    if (ErrorStatus es = scanDxfBinary(body, scan); es != ErrorStatus::eOk)
        return es;
    out = Writer(db, true).groups(scan);
    out += writer.namesGroup();
    out += body;
    return ErrorStatus::eOk;
}

ErrorStatus writeDxfFile(const Database& db, const std::string& path)
{
    noteFileProblem(FileProblem::None);
    std::string text;
    if (ErrorStatus es = writeDxf(db, text); es != ErrorStatus::eOk)
        return es;
    return writeFileNoted(path, QByteArray::fromStdString(text));
}

}  // namespace cad
