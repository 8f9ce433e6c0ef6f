// The DXF reader: tolerant of the forms other programs write, from R12 to R2018.
#include "cad/database/databaseaccess.h"
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "cad/editor.h"
#include "cad/database/dxfformat.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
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

// One group as the file holds it: its code and its value line (line end removed), still in the
// file's text form. Values are decoded only where they are used: most are numbers.
class Token {
public:
    Token(int code, std::string_view raw, bool caret)
        : m_value(raw.data()), m_size(uint32_t(raw.size())), m_caret(caret), m_code(code)
    {
    }
    int code() const { return m_code; }
    // The value as decodeDxfText gives it, in scratch when it has ^-pairs.
    std::string_view value(std::string& scratch) const
    {
        if (!m_caret)
            return {m_value, m_size};
        valueTo(scratch);
        return scratch;
    }
    void valueTo(std::string& out) const
    {
        if (m_caret)
            out = decodeDxfText(std::string(m_value, m_size));
        else
            out.assign(m_value, m_size);
    }

private:
    const char* m_value;
    uint32_t m_size : 31;
    uint32_t m_caret : 1;
    int m_code;
};
using Tokens = std::vector<Token>;
constexpr size_t kMaxValueLine = (size_t(1) << 31) - 1;

// The groups [begin, end) of the tokens: one object's, up to the next group 0.
struct Range {
    size_t begin = 0, end = 0;
};

struct EntityRec {
    std::string type;
    Range groups;
    std::vector<EntityRec> children;  // the attributes of an INSERT, the vertices of a POLYLINE
};

struct BlockRec {
    std::string name;
    Range groups;  // of the BLOCK line
    std::vector<EntityRec> entities;
};

struct TableRec {
    std::string type;
    Range groups;
};

struct Parsed {
    std::map<std::string, DxfGroups> header;
    std::map<std::string, uint64_t> tableHandles;
    std::vector<TableRec> records;
    std::vector<BlockRec> blocks;
    std::vector<EntityRec> entities;
    uint64_t maxHandle = 0;
    size_t objects = 0;
};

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

// Group pairs of the file, as views into text; starts counts the groups 0 (where objects start).
ErrorStatus tokenize(std::string_view text, Tokens& out, size_t& starts)
{
    const char* pos = text.data();
    const char* const end = pos + text.size();
    // A byte-order mark some editors add.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        pos += 3;
    // The next line, and whether it holds a ^.
    auto line = [&](std::string_view& l, bool& caret) {
        if (pos >= end)
            return false;
        // Most lines are a few bytes long: a loop finds their end sooner than memchr would.
        const char* e = pos;
        caret = false;
        for (const char* near = pos + std::min<size_t>(32, size_t(end - pos)); e < near && *e != '\n'; ++e)
            caret |= *e == '^';
        if (e < end && *e != '\n') {
            e = static_cast<const char*>(std::memchr(e, '\n', size_t(end - e)));
            if (!e)
                e = end;
            caret = std::memchr(pos, '^', size_t(e - pos)) != nullptr;
        }
        size_t n = size_t(e - pos);
        if (n > 0 && pos[n - 1] == '\r')
            --n;
        l = std::string_view(pos, n);
        pos = e + 1;
        return true;
    };
    // Most groups of drawings take ten bytes or more.
    out.reserve(out.size() + text.size() / 8 + 16);
    std::string_view c, v;
    bool caret = false;
    while (line(c, caret)) {
        size_t b = 0;
        while (b < c.size() && isBlank(c[b]))
            ++b;
        if (b == c.size()) {
            if (pos >= end)
                break;  // blank lines at the end
            return ErrorStatus::eBadDwgHeader;
        }
        int code = 0;
        if (!readCode(c.data() + b, c.data() + c.size(), code))
            return ErrorStatus::eBadDwgHeader;
        if (!line(v, caret) || v.size() > kMaxValueLine)
            return ErrorStatus::eBadDwgHeader;
        out.emplace_back(code, v, caret);
        starts += code == 0;
    }
    return ErrorStatus::eOk;
}

std::string_view trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

class Parser {
public:
    Parser(const Tokens& g, Parsed& p) : m_g(g), m_p(p) {}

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
            if (m_i >= m_g.size() || m_g[m_i].code() != 2)
                return ErrorStatus::eBadDwgHeader;
            const std::string_view name = trimmedValue(m_i++);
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
    std::string_view value(size_t i) { return m_g[i].value(m_scratch); }
    std::string_view trimmedValue(size_t i) { return trimmed(value(i)); }
    bool is(int code, std::string_view value)
    {
        return m_i < m_g.size() && m_g[m_i].code() == code && trimmedValue(m_i) == value;
    }
    bool atZero() const { return m_i >= m_g.size() || m_g[m_i].code() == 0; }
    void noteHandle(size_t i)
    {
        if (m_g[i].code() == 5 || m_g[i].code() == 105)
            m_p.maxHandle = std::max(m_p.maxHandle, dxf::toHandle(value(i)));
    }
    // The groups of one object, up to the next group 0.
    Range object()
    {
        const size_t begin = ++m_i;
        while (!atZero())
            noteHandle(m_i++);
        ++m_p.objects;
        return {begin, m_i};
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
            const size_t i = m_i++;
            if (m_g[i].code() == 9) {
                var = trimmedValue(i);
            } else if (!var.empty()) {
                DxfGroup& x = m_p.header[var].emplace_back();
                x.code = m_g[i].code();
                m_g[i].valueTo(x.value);
            }
        }
    }
    void tables()
    {
        while (m_i < m_g.size() && !is(0, "ENDSEC")) {
            if (!is(0, "TABLE")) {
                ++m_i;
                continue;
            }
            const Range t = object();
            std::string name;
            uint64_t handle = 0;
            for (size_t i = t.begin; i < t.end; ++i) {
                const int code = m_g[i].code();
                if (code == 2 && name.empty())
                    name = trimmedValue(i);
                if ((code == 5 || code == 105) && !handle)
                    handle = dxf::toHandle(value(i));
            }
            m_p.tableHandles[name] = handle;
            while (m_i < m_g.size() && !is(0, "ENDTAB") && !is(0, "ENDSEC")) {
                std::string type(trimmedValue(m_i));
                m_p.records.push_back({std::move(type), object()});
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
            for (size_t i = b.groups.begin; i < b.groups.end; ++i)
                if (m_g[i].code() == 2) {
                    b.name = value(i);
                    break;
                }
            entitiesUntil("ENDBLK", b.entities);
            if (is(0, "ENDBLK"))
                object();
            m_p.blocks.push_back(std::move(b));
        }
    }
    void entitiesUntil(std::string_view end, std::vector<EntityRec>& out)
    {
        while (m_i < m_g.size() && !is(0, end) && !is(0, "ENDSEC")) {
            if (m_g[m_i].code() != 0) {
                ++m_i;
                continue;
            }
            EntityRec e;
            e.type = trimmedValue(m_i);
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

    const Tokens& m_g;
    Parsed& m_p;
    size_t m_i = 0;
    std::string m_scratch;  // a value decoded from its ^-pairs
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
    Builder(Database& db, const Tokens& tokens, const Parsed& p) : m_db(db), m_tokens(tokens), m_p(p) {}

    ErrorStatus run()
    {
        m_db.clear();
        DatabaseAccess::reserveHandles(m_db, m_p.maxHandle);
        DatabaseAccess::reserveObjects(m_db, m_p.objects);
        makeTables();
        makeRecords();
        makeBlocks();
        m_db.ensureDefaults();
        for (const BlockRec& b : m_p.blocks) {
            BlockTableRecord* btr = block(spaceName(b.name));
            if (!btr || sameName(btr->getNameBytes(), kModelSpace) || sameName(btr->getNameBytes(), kPaperSpace))
                continue;  // their entities are in the ENTITIES section
            for (const EntityRec& e : b.entities)
                addEntity(*btr, e, groups(e.groups, m_entity));
        }
        // The spaces, found once: the blocks that entities may add on the way are others.
        BlockTableRecord* const modelSpace = block(kModelSpace);
        BlockTableRecord* const paperSpace = block(kPaperSpace);
        for (const EntityRec& e : m_p.entities) {
            const DxfGroups& g = groups(e.groups, m_entity);
            const bool paper = findDxfGroup(g, 67) && dxf::toLong(str(g, 67)) == 1;
            if (BlockTableRecord* btr = paper ? paperSpace : modelSpace)
                addEntity(*btr, e, g);
        }
        headerValues();
        reportSelfReferences();
        return ErrorStatus::eOk;
    }

private:
    // The groups of a range, decoded, in storage that the next call for the same storage reuses.
    const DxfGroups& groups(Range r, DxfGroups& out) const
    {
        out.resize(r.end - r.begin);
        for (size_t i = r.begin; i < r.end; ++i) {
            DxfGroup& x = out[i - r.begin];
            x.code = m_tokens[i].code();
            m_tokens[i].valueTo(x.value);
        }
        return out;
    }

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
        ObjectId known;
        if (!t || name.empty() || t->getAtBytes(name, known) == ErrorStatus::eOk)
            return;
        DatabaseAccess::setName(*r, name);
        DatabaseAccess::addRecord(m_db, *t, std::move(r), handle);
    }

    void makeRecords()
    {
        for (const TableRec& rec : m_p.records) {
            const DxfGroups& g = groups(rec.groups, m_entity);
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
                l->setLinetypeBytes(str(g, 6, kContinuous));
                add(m_db.layerTableId(), std::move(l), name, h);
            } else if (rec.type == "LTYPE") {
                auto lt = std::make_unique<LinetypeTableRecord>();
                lt->setCommentsBytes(str(g, 3));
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
                s->setFileNameBytes(str(g, 3));
                s->setBigFontFileNameBytes(str(g, 4));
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
        for (const BlockRec& b : m_p.blocks) {
            const std::string name = spaceName(b.name);
            if (name.empty() || !m_db.blockIdBytes(name).isNull())
                continue;
            auto btr = std::make_unique<BlockTableRecord>();
            const DxfGroups& g = groups(b.groups, m_entity);
            btr->setOrigin(pointOf(g, 10));
            btr->setCommentsBytes(str(g, 4));
            auto it = m_blockHandles.find(b.name);
            add(m_db.blockTableId(), std::move(btr), name, it == m_blockHandles.end() ? 0 : it->second);
        }
        // Records without a BLOCKS entry are empty blocks.
        for (const auto& [name, handle] : m_blockHandles)
            if (m_db.blockIdBytes(spaceName(name)).isNull())
                add(m_db.blockTableId(), std::make_unique<BlockTableRecord>(), spaceName(name), handle);
    }

    // Layers, linetypes, styles, blocks and applications that an entity names exist afterwards.
    void ensureNames(const EntityRec& e, const DxfGroups& g)
    {
        const auto ensure = [&](Known& known, int code, ObjectId (Database::*find)(const std::string&) const,
                                ObjectId table, auto make) {
            const DxfGroup* x = findDxfGroup(g, code);
            if (!x || x->value.empty() || known.count(x->value))
                return;
            if ((m_db.*find)(x->value).isNull())
                add(table, make(), x->value, 0);
            known.insert(x->value);
        };
        ensure(m_layers, 8, &Database::layerIdBytes, m_db.layerTableId(), [] { return std::make_unique<LayerTableRecord>(); });
        ensure(m_linetypes, 6, &Database::linetypeIdBytes, m_db.linetypeTableId(),
               [] { return std::make_unique<LinetypeTableRecord>(); });
        if (e.type != "INSERT")
            ensure(m_styles, 7, &Database::textStyleIdBytes, m_db.textStyleTableId(),
                   [] { return std::make_unique<TextStyleTableRecord>(); });
        if (e.type == "INSERT" || e.type == "DIMENSION")
            ensure(m_blocks, 2, &Database::blockIdBytes, m_db.blockTableId(), [] { return std::make_unique<BlockTableRecord>(); });
        for (const DxfGroup& x : g)
            if (x.code == 1001 && !m_applications.count(x.value)) {
                add(m_db.regAppTableId(), std::make_unique<RegAppTableRecord>(), x.value, 0);
                m_applications.insert(x.value);
            }
    }

    // g: the groups of rec.
    void addEntity(BlockTableRecord& btr, const EntityRec& rec, const DxfGroups& g)
    {
        std::unique_ptr<Entity> e = newEntityOfType(rec.type, g);
        if (!e && rec.children.empty())
            e = newOtherEntity(rec.type, g);  // kept as it is
        if (!e)
            return;  // a kind the host does not hold
        ensureNames(rec, g);
        if (applyDxfGroups(*e, g, &m_db) != ErrorStatus::eOk)
            return;
        if (!rec.children.empty()) {
            m_vertices.resize(rec.children.size());
            for (size_t k = 0; k < rec.children.size(); ++k)
                groups(rec.children[k].groups, m_vertices[k]);
            if (hasVertexRecords(*e) && applyDxfVertices(*e, g, m_vertices) != ErrorStatus::eOk)
                return;
        }
        auto* ref = rec.children.empty() ? nullptr : dynamic_cast<BlockReference*>(e.get());
        const ObjectId id = DatabaseAccess::addEntity(m_db, btr, std::move(e), handleOf(g));
        if (!ref)
            return;
        for (const EntityRec& a : rec.children) {
            const DxfGroups& ag = groups(a.groups, m_attribute);
            auto att = std::make_unique<Attribute>();
            ensureNames(a, ag);
            if (applyDxfGroups(*att, ag, &m_db) != ErrorStatus::eOk)
                continue;
            DatabaseAccess::attributes(*ref).push_back(m_db.addObjectRaw(std::move(att), id, handleOf(ag)));
        }
    }

    // A block that holds a reference to itself, directly or through others, is kept as the file
    // has it (walks through references do not follow the repeat) and named on the command line.
    void reportSelfReferences()
    {
        std::map<ObjectId, std::vector<ObjectId>> inner;  // block -> the blocks it references
        const auto* blocks = table<SymbolTable>(m_db.blockTableId());
        if (!blocks)
            return;
        for (ObjectId id : blocks->recordIds()) {
            const auto* btr = table<BlockTableRecord>(id);
            if (!btr)
                continue;
            std::vector<ObjectId>& to = inner[id];
            for (ObjectId eid : btr->entityIds())
                if (const auto* r = dynamic_cast<const BlockReference*>(DatabaseAccess::lookup(m_db, eid)))
                    to.push_back(r->blockTableRecord());
        }
        // Depth first, without recursion: a reference to a block on the current path closes a loop.
        enum Mark { Unseen, OnPath, Done };
        std::map<ObjectId, Mark> mark;
        std::set<ObjectId> looped;
        for (const auto& [start, unused] : inner) {
            if (mark[start] != Unseen)
                continue;
            std::vector<std::pair<ObjectId, size_t>> path{{start, 0}};
            mark[start] = OnPath;
            while (!path.empty()) {
                auto& [block, next] = path.back();
                const std::vector<ObjectId>& to = inner[block];
                if (next == to.size()) {
                    mark[block] = Done;
                    path.pop_back();
                    continue;
                }
                const ObjectId child = to[next++];
                if (!inner.count(child))
                    continue;
                Mark& m = mark[child];
                if (m == OnPath) {
                    looped.insert(child);
                } else if (m == Unseen) {
                    m = OnPath;
                    path.emplace_back(child, 0);
                }
            }
        }
        for (ObjectId id : looped)
            if (const auto* btr = table<BlockTableRecord>(id))
                print(QStringLiteral("\nBlock %1 references itself.").arg(hostText(&m_db, btr->getNameBytes())));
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
    const Tokens& m_tokens;
    const Parsed& m_p;
    DxfGroups m_entity;                 // the groups of the object being built
    std::vector<DxfGroups> m_vertices;  // and those of its vertices
    DxfGroups m_attribute;              // or of one of its attributes
    std::map<std::string, uint64_t> m_blockHandles;
    // Names that entities gave and that are in their tables since: records are only ever added
    // while a file is read, so each name is looked up once.
    using Known = std::unordered_set<std::string>;
    Known m_layers, m_linetypes, m_styles, m_blocks, m_applications;
    std::optional<Extents3d> m_view;
};

}  // namespace

ErrorStatus readDxf(Database& db, std::string_view text)
{
    Tokens tokens;
    Parsed p;
    try {
        size_t starts = 0;
        if (ErrorStatus es = tokenize(text, tokens, starts); es != ErrorStatus::eOk)
            return es;
        // Room for every object as an entity: what is not used is never touched.
        p.entities.reserve(starts);
        if (tokens.empty() || !(tokens.front().code() == 0 || tokens.front().code() == 999))
            return ErrorStatus::eBadDwgHeader;
        if (ErrorStatus es = Parser(tokens, p).run(); es != ErrorStatus::eOk)
            return es;
        return Builder(db, tokens, p).run();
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
    const ErrorStatus es = readDxf(db, std::string_view(bytes.constData(), size_t(bytes.size())));
    if (es == ErrorStatus::eOk)
        db.setFileName(path);
    return es;
}

}  // namespace cad
