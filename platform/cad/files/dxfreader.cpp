// The DXF reader: tolerant of the forms other programs write, from R12 to R2018.
#include "cad/database/databaseaccess.h"
#include "cad/dxf.h"
#include "cad/files/dxfformat.h"

#include <QFile>

#include <algorithm>
#include <map>

namespace cad {

const DxfGroup* findDxfGroup(const DxfGroups& groups, int code)
{
    for (const DxfGroup& g : groups)
        if (g.code == code)
            return &g;
    return nullptr;
}

namespace {

struct EntityRec {
    std::string type;
    DxfGroups groups;
    std::vector<EntityRec> children;  // the attributes of an INSERT, the vertices of a POLYLINE
};

struct BlockRec {
    std::string name;
    DxfGroups groups;  // of the BLOCK line
    std::vector<EntityRec> entities;
};

struct TableRec {
    std::string type;
    DxfGroups groups;
};

struct Parsed {
    std::map<std::string, DxfGroups> header;
    std::map<std::string, uint64_t> tableHandles;
    std::vector<TableRec> records;
    std::vector<BlockRec> blocks;
    std::vector<EntityRec> entities;
    uint64_t maxHandle = 0;
};

// Group pairs of the file; values decoded.
ErrorStatus tokenize(const std::string& text, DxfGroups& out)
{
    size_t pos = 0;
    // A byte-order mark some editors add.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    auto line = [&](std::string& l) {
        if (pos >= text.size())
            return false;
        size_t e = text.find('\n', pos);
        if (e == std::string::npos)
            e = text.size();
        l.assign(text, pos, e - pos);
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        pos = e + 1;
        return true;
    };
    // Two lines a group: room for all of them at once, not a copy of every group at each growth.
    out.reserve(out.size() + size_t(std::count(text.begin() + pos, text.end(), '\n')) / 2 + 1);
    std::string c, v;
    while (line(c)) {
        size_t b = c.find_first_not_of(" \t");
        if (b == std::string::npos) {
            if (pos >= text.size())
                break;  // blank lines at the end
            return ErrorStatus::eBadDwgHeader;
        }
        char* end = nullptr;
        const long code = std::strtol(c.c_str() + b, &end, 10);
        if (end == c.c_str() + b)
            return ErrorStatus::eBadDwgHeader;
        if (!line(v))
            return ErrorStatus::eBadDwgHeader;
        out.push_back({int(code), decodeDxfText(v)});
    }
    return ErrorStatus::eOk;
}

std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

class Parser {
public:
    Parser(const DxfGroups& g, Parsed& p) : m_g(g), m_p(p) {}

    ErrorStatus run()
    {
        while (m_i < m_g.size()) {
            if (!is(0, "SECTION")) {
                if (is(0, "EOF"))
                    break;
                ++m_i;  // stray groups between sections
                continue;
            }
            ++m_i;
            if (m_i >= m_g.size() || m_g[m_i].code != 2)
                return ErrorStatus::eBadDwgHeader;
            const std::string name = trimmed(m_g[m_i++].value);
            if (name == "HEADER")
                header();
            else if (name == "TABLES")
                tables();
            else if (name == "BLOCKS")
                blocks();
            else if (name == "ENTITIES")
                entitiesUntil("ENDSEC", m_p.entities);
            else
                skipSection();
            if (is(0, "ENDSEC"))
                ++m_i;
        }
        return ErrorStatus::eOk;
    }

private:
    bool is(int code, const char* value) const
    {
        return m_i < m_g.size() && m_g[m_i].code == code && trimmed(m_g[m_i].value) == value;
    }
    bool atZero() const { return m_i >= m_g.size() || m_g[m_i].code == 0; }
    void noteHandle(const DxfGroup& x)
    {
        if (x.code == 5 || x.code == 105)
            m_p.maxHandle = std::max(m_p.maxHandle, dxf::toHandle(x.value));
    }
    // The groups of one object, up to the next group 0.
    DxfGroups object()
    {
        const size_t begin = ++m_i;
        while (!atZero())
            noteHandle(m_g[m_i++]);
        // Made at its size: growing it group by group copied every group several times.
        return DxfGroups(m_g.begin() + std::ptrdiff_t(begin), m_g.begin() + std::ptrdiff_t(m_i));
    }
    void skipSection()
    {
        while (m_i < m_g.size() && !is(0, "ENDSEC"))
            ++m_i;
    }
    void header()
    {
        std::string var;
        while (m_i < m_g.size() && !is(0, "ENDSEC")) {
            const DxfGroup& x = m_g[m_i++];
            if (x.code == 9)
                var = trimmed(x.value);
            else if (!var.empty())
                m_p.header[var].push_back(x);
        }
    }
    void tables()
    {
        while (m_i < m_g.size() && !is(0, "ENDSEC")) {
            if (!is(0, "TABLE")) {
                ++m_i;
                continue;
            }
            const DxfGroups t = object();
            std::string name;
            uint64_t handle = 0;
            for (const DxfGroup& x : t) {
                if (x.code == 2 && name.empty())
                    name = trimmed(x.value);
                if ((x.code == 5 || x.code == 105) && !handle)
                    handle = dxf::toHandle(x.value);
            }
            m_p.tableHandles[name] = handle;
            while (m_i < m_g.size() && !is(0, "ENDTAB") && !is(0, "ENDSEC")) {
                const std::string type = trimmed(m_g[m_i].value);
                m_p.records.push_back({type, object()});
            }
            if (is(0, "ENDTAB"))
                ++m_i;
        }
    }
    void blocks()
    {
        while (m_i < m_g.size() && !is(0, "ENDSEC")) {
            if (!is(0, "BLOCK")) {
                ++m_i;
                continue;
            }
            BlockRec b;
            b.groups = object();
            for (const DxfGroup& x : b.groups)
                if (x.code == 2) {
                    b.name = x.value;
                    break;
                }
            entitiesUntil("ENDBLK", b.entities);
            if (is(0, "ENDBLK"))
                object();
            m_p.blocks.push_back(std::move(b));
        }
    }
    void entitiesUntil(const char* end, std::vector<EntityRec>& out)
    {
        while (m_i < m_g.size() && !is(0, end) && !is(0, "ENDSEC")) {
            if (m_g[m_i].code != 0) {
                ++m_i;
                continue;
            }
            EntityRec e;
            e.type = trimmed(m_g[m_i].value);
            e.groups = object();
            if (e.type == "INSERT" || e.type == "POLYLINE") {
                // Its attributes or vertices follow up to the sequence end.
                const char* child = e.type == "INSERT" ? "ATTRIB" : "VERTEX";
                while (is(0, child)) {
                    EntityRec a;
                    a.type = child;
                    a.groups = object();
                    e.children.push_back(std::move(a));
                }
                if (is(0, "SEQEND"))
                    object();
            } else if (e.type == "ATTRIB" || e.type == "VERTEX" || e.type == "SEQEND") {
                continue;  // strays without a reference
            }
            out.push_back(std::move(e));
        }
    }

    const DxfGroups& m_g;
    Parsed& m_p;
    size_t m_i = 0;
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

uint64_t handleOf(const DxfGroups& g)
{
    const DxfGroup* x = findDxfGroup(g, 5);
    if (!x)
        x = findDxfGroup(g, 105);
    return x ? dxf::toHandle(x->value) : 0;
}

Point3d pointOf(const DxfGroups& g, int code, const Point3d& def = {})
{
    if (!findDxfGroup(g, code))
        return def;
    return {num(g, code), num(g, code + 10), num(g, code + 20)};
}

// Builds the database from what the parser found.
class Builder {
public:
    Builder(Database& db, const Parsed& p) : m_db(db), m_p(p) {}

    ErrorStatus run()
    {
        m_db.clear();
        DatabaseAccess::reserveHandles(m_db, m_p.maxHandle);
        makeTables();
        makeRecords();
        makeBlocks();
        m_db.ensureDefaults();
        for (const BlockRec& b : m_p.blocks) {
            BlockTableRecord* btr = block(spaceName(b.name));
            if (!btr || sameName(btr->getName(), kModelSpace) || sameName(btr->getName(), kPaperSpace))
                continue;  // their entities are in the ENTITIES section
            for (const EntityRec& e : b.entities)
                addEntity(*btr, e);
        }
        for (const EntityRec& e : m_p.entities) {
            const bool paper = findDxfGroup(e.groups, 67) && dxf::toLong(str(e.groups, 67)) == 1;
            if (BlockTableRecord* btr = block(paper ? kPaperSpace : kModelSpace))
                addEntity(*btr, e);
        }
        headerValues();
        return ErrorStatus::eOk;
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
        return table<BlockTableRecord>(m_db.blockId(name));
    }

    void makeTables()
    {
        auto make = [&](const char* kind, std::unique_ptr<SymbolTable> t) {
            auto it = m_p.tableHandles.find(kind);
            const ObjectId id = m_db.addObjectRaw(std::move(t), {}, it == m_p.tableHandles.end() ? 0 : it->second);
            DatabaseAccess::setTable(m_db, kind, id);
        };
        make(kBlockTableName, std::make_unique<BlockTable>());
        make(kLayerTableName, std::make_unique<LayerTable>());
        make(kLinetypeTableName, std::make_unique<LinetypeTable>());
        make(kTextStyleTableName, std::make_unique<TextStyleTable>());
        make(kRegAppTableName, std::make_unique<RegAppTable>());
    }

    void add(ObjectId tableId, std::unique_ptr<SymbolTableRecord> r, const std::string& name, uint64_t handle)
    {
        auto* t = table<SymbolTable>(tableId);
        if (!t || name.empty() || t->has(name))
            return;
        DatabaseAccess::setName(*r, name);
        DatabaseAccess::addRecord(m_db, *t, std::move(r), handle);
    }

    void makeRecords()
    {
        for (const TableRec& rec : m_p.records) {
            const DxfGroups& g = rec.groups;
            const std::string name = str(g, 2);
            const uint64_t h = handleOf(g);
            const long flags = dxf::toLong(str(g, 70));
            if (rec.type == "LAYER") {
                auto l = std::make_unique<LayerTableRecord>();
                const long c = dxf::toLong(str(g, 62, "7"));
                l->setColorIndex(std::abs(c) >= 1 && std::abs(c) <= 255 ? int(std::abs(c)) : 7);
                l->setIsOff(c < 0);
                l->setIsFrozen(flags & 1);
                l->setIsLocked(flags & 4);
                l->setLinetype(str(g, 6, kContinuous));
                add(m_db.layerTableId(), std::move(l), name, h);
            } else if (rec.type == "LTYPE") {
                auto lt = std::make_unique<LinetypeTableRecord>();
                lt->setComments(str(g, 3));
                std::vector<double> dashes;
                for (const DxfGroup& x : g)
                    if (x.code == 49)
                        dashes.push_back(dxf::toDouble(x.value));
                lt->setDashes(dashes);
                add(m_db.linetypeTableId(), std::move(lt), name, h);
            } else if (rec.type == "STYLE") {
                if (flags & 1)
                    continue;  // a shape file, not a text style
                auto s = std::make_unique<TextStyleTableRecord>();
                s->setTextSize(num(g, 40));
                s->setXScale(num(g, 41, 1) > 0 ? num(g, 41, 1) : 1);
                s->setObliquingAngle(num(g, 50) / dxf::kRadToDeg);
                s->setFileName(str(g, 3));
                s->setBigFontFileName(str(g, 4));
                add(m_db.textStyleTableId(), std::move(s), name, h);
            } else if (rec.type == "APPID") {
                add(m_db.regAppTableId(), std::make_unique<RegAppTableRecord>(), name, h);
            } else if (rec.type == "BLOCK_RECORD") {
                m_blockHandles[name] = h;
            } else if (rec.type == "VPORT" && sameName(name, "*Active") && !m_view) {
                const double hgt = num(g, 40), aspect = num(g, 41, 1);
                if (hgt > 0 && aspect > 0) {
                    const Point3d c = pointOf(g, 12);
                    const double w = hgt * aspect;
                    m_view = Extents3d(Point3d(c.x - w / 2, c.y - hgt / 2), Point3d(c.x + w / 2, c.y + hgt / 2));
                }
            }
        }
    }

    void makeBlocks()
    {
        auto* bt = table<SymbolTable>(m_db.blockTableId());
        for (const BlockRec& b : m_p.blocks) {
            const std::string name = spaceName(b.name);
            if (name.empty() || bt->has(name))
                continue;
            auto btr = std::make_unique<BlockTableRecord>();
            btr->setOrigin(pointOf(b.groups, 10));
            btr->setComments(str(b.groups, 4));
            auto it = m_blockHandles.find(b.name);
            add(m_db.blockTableId(), std::move(btr), name, it == m_blockHandles.end() ? 0 : it->second);
        }
        // Records without a BLOCKS entry are empty blocks.
        for (const auto& [name, handle] : m_blockHandles)
            if (!bt->has(spaceName(name)))
                add(m_db.blockTableId(), std::make_unique<BlockTableRecord>(), spaceName(name), handle);
    }

    // Layers, linetypes, styles, blocks and applications that an entity names exist afterwards.
    void ensureNames(const EntityRec& e)
    {
        const DxfGroups& g = e.groups;
        if (const DxfGroup* l = findDxfGroup(g, 8); l && !l->value.empty() && m_db.layerId(l->value).isNull())
            add(m_db.layerTableId(), std::make_unique<LayerTableRecord>(), l->value, 0);
        if (const DxfGroup* lt = findDxfGroup(g, 6); lt && !lt->value.empty() && m_db.linetypeId(lt->value).isNull())
            add(m_db.linetypeTableId(), std::make_unique<LinetypeTableRecord>(), lt->value, 0);
        if (const DxfGroup* st = findDxfGroup(g, 7); st && !st->value.empty() && e.type != "INSERT" &&
                                               m_db.textStyleId(st->value).isNull())
            add(m_db.textStyleTableId(), std::make_unique<TextStyleTableRecord>(), st->value, 0);
        if (e.type == "INSERT" || e.type == "DIMENSION")
            if (const DxfGroup* b = findDxfGroup(g, 2); b && !b->value.empty() && m_db.blockId(b->value).isNull())
                add(m_db.blockTableId(), std::make_unique<BlockTableRecord>(), b->value, 0);
        for (const DxfGroup& x : g)
            if (x.code == 1001)
                m_db.registerApplication(x.value);
    }

    void addEntity(BlockTableRecord& btr, const EntityRec& rec)
    {
        std::unique_ptr<Entity> e = newEntityOfType(rec.type, rec.groups);
        if (!e && rec.children.empty())
            e = newOtherEntity(rec.type, rec.groups);  // kept as it is
        if (!e)
            return;  // a kind the host does not hold
        ensureNames(rec);
        if (applyDxfGroups(*e, rec.groups, &m_db) != ErrorStatus::eOk)
            return;
        std::vector<DxfGroups> vertices;
        for (const EntityRec& v : rec.children)
            vertices.push_back(v.groups);
        if (auto* pl = dynamic_cast<Polyline2d*>(e.get())) {
            if (applyDxfVertices(*pl, rec.groups, vertices) != ErrorStatus::eOk)
                return;
        } else if (auto* p3 = dynamic_cast<Polyline3d*>(e.get())) {
            if (applyDxfVertices(*p3, vertices) != ErrorStatus::eOk)
                return;
        }
        const ObjectId id = DatabaseAccess::addEntity(m_db, btr, std::move(e), handleOf(rec.groups));
        auto* ref = dynamic_cast<BlockReference*>(DatabaseAccess::lookup(m_db, id));
        if (!ref)
            return;
        for (const EntityRec& a : rec.children) {
            auto att = std::make_unique<Attribute>();
            ensureNames(a);
            if (applyDxfGroups(*att, a.groups, &m_db) != ErrorStatus::eOk)
                continue;
            DatabaseAccess::attributes(*ref).push_back(m_db.addObjectRaw(std::move(att), id, handleOf(a.groups)));
        }
    }

    void headerValues()
    {
        auto var = [&](const char* name) -> const DxfGroups* {
            auto it = m_p.header.find(name);
            return it == m_p.header.end() ? nullptr : &it->second;
        };
        if (auto* g = var("$INSBASE"))
            m_db.setInsbase(pointOf(*g, 10));
        if (auto* g = var("$CLAYER"))
            m_db.setClayer(str(*g, 8));
        if (auto* g = var("$CELTYPE"); g && !m_db.linetypeId(str(*g, 6)).isNull())
            m_db.setCeltype(str(*g, 6));
        if (auto* g = var("$CECOLOR")) {
            const long c = dxf::toLong(str(*g, 62), kColorByLayer);
            if (c >= 0 && c <= 256)
                m_db.setCecolor(int(c));
        }
        if (auto* g = var("$TEXTSTYLE"))
            m_db.setTextstyle(str(*g, 7));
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
            m_db.setOriginalVersion(trimmed(str(*g, 1)));
            m_db.setDxfVersion(trimmed(str(*g, 1)));
        }
        if (auto* g = var("$DWGCODEPAGE"); g && !trimmed(str(*g, 3)).empty())
            m_db.setDwgCodePage(trimmed(str(*g, 3)));
    }

    Database& m_db;
    const Parsed& m_p;
    std::map<std::string, uint64_t> m_blockHandles;
    std::optional<Extents3d> m_view;
};

}  // namespace

ErrorStatus readDxf(Database& db, const std::string& text)
{
    DxfGroups groups;
    if (ErrorStatus es = tokenize(text, groups); es != ErrorStatus::eOk)
        return es;
    if (groups.empty() || !(groups.front().code == 0 || groups.front().code == 999))
        return ErrorStatus::eBadDwgHeader;
    Parsed p;
    try {
        if (ErrorStatus es = Parser(groups, p).run(); es != ErrorStatus::eOk)
            return es;
        return Builder(db, p).run();
    } catch (const std::bad_alloc&) {
        return ErrorStatus::eBadDwgHeader;
    }
}

ErrorStatus readDxfFile(Database& db, const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.exists())
        return ErrorStatus::eFileNotFound;
    if (!f.open(QIODevice::ReadOnly))
        return ErrorStatus::eFileAccessErr;
    const QByteArray bytes = f.readAll();
    const ErrorStatus es = readDxf(db, bytes.toStdString());
    if (es == ErrorStatus::eOk)
        db.setFileName(path);
    return es;
}

}  // namespace cad
