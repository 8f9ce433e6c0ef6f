// Entities to DXF groups and back.
#include "cad/database/bytewords.h"
#include "cad/database/databaseaccess.h"
#include "cad/database/keptgroups.h"
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "cad/database/dxfformat.h"
#include "cad/database/xdatapacker.h"
#include "cad/files/dxfvalue.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <span>

namespace cad {

using dxf::num;

namespace {

// Flags of POLYLINE (group 70) that make it something else than a 2D polyline, and of VERTEX.
constexpr long kPoly3d = 8, kPolyMesh = 16, kPolyface = 64;
constexpr long kVertexFrameControlPoint = 16, kVertex3d = 32, kVertexMesh = 64, kVertexFace = 128;

long polylineFlags(DxfValues groups)
{
    for (const DxfValue& x : groups)
        if (x.code == 70)
            return x.toLong();
    return 0;
}

const double kDeg = dxf::kRadToDeg;

// The entity as the class its type names: one virtual call, where a failed dynamic_cast compares
// type names and a chain of them cost more than the rest of the entity.
template <class E>
class KindCastOf {
public:
    explicit KindCastOf(E& e) : m_e(e), m_type(e.entityType()) {}
    template <class T>
    auto* to(EntityType type) const
    {
        using Target = std::conditional_t<std::is_const_v<E>, const T, T>;
        return m_type == type ? static_cast<Target*>(&m_e) : nullptr;
    }

private:
    E& m_e;
    EntityType m_type;
};
using KindCast = KindCastOf<Entity>;
using ConstKindCast = KindCastOf<const Entity>;

// Groups collected as the texts a file holds.
struct Collected final : DxfGroupSink {
    explicit Collected(DxfGroups& groups) : g(groups) {}
    void text(int code, std::string_view v) override { g.push_back({code, std::string(v)}); }
    void integer(int code, long v) override { g.push_back({code, std::to_string(v)}); }
    void real(int code, double v) override { g.push_back({code, num(v)}); }
    DxfGroups& g;
};

struct Out {
    DxfGroupSink& g;
    void s(int code, std::string_view v) { g.text(code, v); }
    void i(int code, long v) { g.integer(code, v); }
    void d(int code, double v) { g.real(code, v); }
    void p(int code, const Point3d& v, bool z = true)
    {
        d(code, v.x);
        d(code + 10, v.y);
        if (z)
            d(code + 20, v.z);
    }
    void v(int code, const Vector3d& v) { p(code, Point3d::kOrigin + v); }
    void thickness(const Entity& e)
    {
        if (e.thickness() != 0)
            d(39, e.thickness());
    }
    void normal(const Vector3d& n)
    {
        if (!n.isEqualTo(Vector3d::kZAxis, 1e-15))
            v(210, n);
    }
};

const BlockTableRecord* ownerBlock(const Entity& e)
{
    const Database* db = e.database();
    return db ? dynamic_cast<const BlockTableRecord*>(DatabaseAccess::lookup(*db, e.ownerId())) : nullptr;
}

std::string blockName(ObjectId id)
{
    const Database* db = id.database();
    const auto* btr = db ? dynamic_cast<const BlockTableRecord*>(DatabaseAccess::lookup(*db, id)) : nullptr;
    return btr ? btr->getNameBytes() : std::string();
}

// The name of the block a reference or dimension shows; none for no block, which an empty name
// would not be (it names no block, and the entity would be read back as its groups).
void blockNameGroup(ObjectId id, Out& o)
{
    if (const std::string name = blockName(id); !name.empty())
        o.s(2, name);
}

void textGroups(const Text& t, Out& o)
{
    o.s(100, "AcDbText");
    o.thickness(t);
    o.p(10, t.positionInPlane());
    o.d(40, t.height());
    o.s(1, t.textStringBytes());
    if (t.rotation() != 0)
        o.d(50, t.rotation() * kDeg);
    if (t.widthFactor() != 1)
        o.d(41, t.widthFactor());
    if (t.oblique() != 0)
        o.d(51, t.oblique() * kDeg);
    o.s(7, t.textStyleBytes());
    if (t.generationFlags() != 0)
        o.i(71, t.generationFlags());
    if (t.horizontalMode() != TextHorzMode::Left)
        o.i(72, int(t.horizontalMode()));
    if (!t.isDefaultAlignment())
        o.p(11, t.alignmentPointInPlane());
    o.normal(t.normal());
}

// A byte that is a character of a text's piece as it is: printable ASCII other than ^ and the
// backslash.
bool plainInPiece(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80 && c != '^' && c != '\\';
}

// Cuts contents into pieces whose written form is at most 250 bytes, never inside a character
// of the drawing's code page or an escape sequence.
std::vector<std::string_view> mtextPieces(const std::string& raw, int codePage)
{
    std::vector<std::string_view> pieces;
    size_t start = 0, written = 0;
    for (size_t i = 0; i < raw.size();) {
        // Most bytes are printable ASCII, each a character written as it is: passed at once, as
        // many as the piece has room for.
        {
            using namespace bytewords;
            const size_t left = written < 250 ? 250 - written : 0;
            const std::string_view room = std::string_view(raw).substr(0, std::min(raw.size(), i + left));
            const size_t end = runEnd(
                room, i,
                [](uint64_t w) { return (w & kHigh) | bytesBelow(w, 0x20) | equalBytes(w, '^') | equalBytes(w, '\\'); },
                plainInPiece);
            written += end - i;
            i = end;
        }
        if (i == raw.size())
            break;
        const bool plain = plainInPiece(raw[i]);
        const size_t len = plain ? 1 : textCharacterLength(raw, i, codePage);
        const size_t size = plain ? 1 : dxfTextSize(std::string_view(raw).substr(i, len), codePage);
        if (written + size > 250 && i > start) {
            pieces.push_back(std::string_view(raw).substr(start, i - start));
            start = i;
            written = 0;
        }
        written += size;
        i += len;
    }
    pieces.push_back(std::string_view(raw).substr(start));
    return pieces;
}

void dimensionGroups(const Dimension& dim, Out& o)
{
    const auto point = [&](int code) { o.p(code, dim.definingPointInPlane(code)); };
    o.s(100, "AcDbDimension");
    blockNameGroup(dim.dimBlockId(), o);
    point(10);
    point(11);
    o.i(70, dim.flags());
    o.s(1, dim.dimensionTextBytes());
    o.s(3, dim.dimensionStyleNameBytes());
    o.normal(dim.dimensionNormal());
    switch (dim.kind()) {
    case Dimension::Rotated:
    case Dimension::Aligned:
        o.s(100, "AcDbAlignedDimension");
        point(13);
        point(14);
        if (dim.kind() == Dimension::Rotated) {
            o.d(50, dim.dimensionAngle() * kDeg);
            o.s(100, "AcDbRotatedDimension");
        }
        break;
    case Dimension::Angular:
        o.s(100, "AcDb2LineAngularDimension");
        for (int code : {13, 14, 15, 16})
            point(code);
        break;
    case Dimension::Diameter:
    case Dimension::Radius:
        o.s(100, dim.kind() == Dimension::Diameter ? "AcDbDiametricDimension" : "AcDbRadialDimension");
        point(15);
        o.d(40, dim.leaderLength());
        break;
    case Dimension::Angular3Point:
        o.s(100, "AcDb3PointAngularDimension");
        for (int code : {13, 14, 15})
            point(code);
        break;
    case Dimension::Ordinate:
        o.s(100, "AcDbOrdinateDimension");
        point(13);
        point(14);
        break;
    }
}

}  // namespace

DxfGroups entityToDxf(const Entity& e) { return entityToDxf(e, nullptr); }

DxfGroups entityToDxf(const Entity& e, const OtherEntity::Groups* kept)
{
    DxfGroups g;
    Collected collected(g);
    writeEntityGroups(e, collected, kept);
    return g;
}

void DxfGroupSink::keptGroups(const OtherEntity::Groups& groups)
{
    for (const auto& [code, value] : groups)
        text(code, value);
}

void writeEntityGroups(const Entity& e, DxfGroupSink& g, const OtherEntity::Groups* kept)
{
    Out o{g};
    const ConstKindCast as(e);
    const auto* other = as.to<OtherEntity>(EntityType::Other);
    o.s(0, other ? std::string_view(other->typeName()) : std::string_view(e.dxfName()));
    if (e.database()) {
        o.s(5, dxf::hex(e.handle()));
        o.s(330, dxf::hex(e.ownerId().handle()));
    }
    o.s(100, "AcDbEntity");
    // A kind kept as its groups may hold groups of the common codes among its own (after its
    // marker): the common ones are then written at their defaults too, or reading back would
    // take the kind's own for them.
    const bool own67 = other && other->groups().holds(67), own6 = other && other->groups().holds(6),
               own62 = other && other->groups().holds(62);
    // (Of paper space, and of the blocks of the other layouts.)
    if (const BlockTableRecord* owner = ownerBlock(e);
        owner && owner->isLayout() && !sameName(owner->getNameBytes(), kModelSpace))
        o.i(67, 1);
    else if (own67)
        o.i(67, 0);
    o.s(8, e.layerBytes());
    if (e.linetypeBytes() != kByLayer || own6)
        o.s(6, e.linetypeBytes());
    if (e.colorIndex() != kColorByLayer || own62)
        o.i(62, e.colorIndex());

    if (other) {
        g.keptGroups(kept ? *kept : other->groups());
    } else if (auto* l = as.to<Line>(EntityType::Line)) {
        o.s(100, "AcDbLine");
        o.thickness(e);
        o.p(10, l->startPoint());
        o.p(11, l->endPoint());
        o.normal(l->normal());
    } else if (auto* c = as.to<Circle>(EntityType::Circle)) {
        o.s(100, "AcDbCircle");
        o.thickness(e);
        o.p(10, c->centerInPlane());
        o.d(40, c->radius());
        o.normal(c->normal());
    } else if (auto* a = as.to<Arc>(EntityType::Arc)) {
        o.s(100, "AcDbCircle");
        o.thickness(e);
        o.p(10, a->centerInPlane());
        o.d(40, a->radius());
        o.normal(a->normal());
        o.s(100, "AcDbArc");
        o.d(50, a->startAngle() * kDeg);
        o.d(51, a->endAngle() * kDeg);
    } else if (auto* el = as.to<Ellipse>(EntityType::Ellipse)) {
        o.s(100, "AcDbEllipse");
        o.p(10, el->center());
        o.v(11, el->majorAxis());
        o.v(210, el->normal());
        o.d(40, el->radiusRatio());
        o.d(41, el->startParam());
        o.d(42, el->endParam());
    } else if (auto* pl = as.to<Polyline>(EntityType::Polyline)) {
        o.s(100, "AcDbPolyline");
        o.i(90, pl->numVerts());
        o.i(70, pl->isClosed() ? 1 : 0);
        const double cw = pl->constantWidth();
        if (cw > 0)
            o.d(43, cw);
        if (pl->elevation() != 0)
            o.d(38, pl->elevation());
        o.thickness(e);
        for (const Polyline::Vertex& v : pl->vertices()) {
            o.d(10, v.point.x);
            o.d(20, v.point.y);
            if (cw < 0) {
                o.d(40, v.startWidth);
                o.d(41, v.endWidth);
            }
            if (v.bulge != 0)
                o.d(42, v.bulge);
        }
        o.normal(pl->normal());
    } else if (auto* p2 = as.to<Polyline2d>(EntityType::Polyline2d)) {
        // The vertices follow as records of their own (polylineVertexRecords).
        o.s(100, "AcDb2dPolyline");
        o.i(66, 1);
        o.thickness(e);
        o.p(10, Point3d(0, 0, p2->elevation()));
        o.i(70, p2->isClosed() ? 1 : 0);
        o.normal(p2->normal());
    } else if (auto* p3 = as.to<Polyline3d>(EntityType::Polyline3d)) {
        o.s(100, "AcDb3dPolyline");
        o.i(66, 1);
        o.p(10, Point3d());
        o.i(70, kPoly3d | (p3->isClosed() ? 1 : 0));
    } else if (auto* ad = as.to<AttributeDefinition>(EntityType::AttributeDefinition)) {
        textGroups(*ad, o);
        o.s(100, "AcDbAttributeDefinition");
        o.s(3, ad->promptBytes());
        o.s(2, ad->tagBytes());
        o.i(70, ad->flags());
        if (ad->fieldLength() != 0)
            o.i(73, ad->fieldLength());
        if (ad->verticalMode() != TextVertMode::Base)
            o.i(74, int(ad->verticalMode()));
    } else if (auto* at = as.to<Attribute>(EntityType::Attribute)) {
        textGroups(*at, o);
        o.s(100, "AcDbAttribute");
        o.s(2, at->tagBytes());
        o.i(70, at->flags());
        if (at->fieldLength() != 0)
            o.i(73, at->fieldLength());
        if (at->verticalMode() != TextVertMode::Base)
            o.i(74, int(at->verticalMode()));
    } else if (auto* t = as.to<Text>(EntityType::Text)) {
        textGroups(*t, o);
        o.s(100, "AcDbText");
        if (t->verticalMode() != TextVertMode::Base)
            o.i(73, int(t->verticalMode()));
    } else if (auto* m = as.to<MText>(EntityType::MText)) {
        o.s(100, "AcDbMText");
        o.p(10, m->location());
        o.d(40, m->textHeight());
        o.d(41, m->width());
        o.i(71, int(m->attachment()));
        o.i(72, m->drawingDirection());
        // Long contents go in pieces of at most 250 bytes as written.
        const std::vector<std::string_view> pieces = mtextPieces(m->contentsBytes(), m->bytesCodePage());
        for (size_t k = 0; k + 1 < pieces.size(); ++k)
            o.s(3, pieces[k]);
        o.s(1, pieces.back());
        o.s(7, m->textStyleBytes());
        o.normal(m->normal());
        o.v(11, m->direction());
    } else if (auto* dim = as.to<Dimension>(EntityType::Dimension)) {
        dimensionGroups(*dim, o);
    } else if (auto* r = as.to<BlockReference>(EntityType::BlockReference)) {
        // An array of copies is of the subclass other programs write for one.
        o.s(100, r->copies() > 1 ? "AcDbMInsertBlock" : "AcDbBlockReference");
        const Database* db = r->database();
        bool hasAttributes = false;
        if (db)
            for (ObjectId id : r->attributeIds())
                hasAttributes |= !id.isErased();
        if (hasAttributes)
            o.i(66, 1);
        blockNameGroup(r->blockTableRecord(), o);
        o.p(10, r->positionInPlane());
        const Scale3d sc = r->scaleFactors();
        if (sc.sx != 1)
            o.d(41, sc.sx);
        if (sc.sy != 1)
            o.d(42, sc.sy);
        if (sc.sz != 1)
            o.d(43, sc.sz);
        if (r->rotation() != 0)
            o.d(50, r->rotation() * kDeg);
        if (r->copies() > 1) {
            o.i(70, r->columns());
            o.i(71, r->rows());
            o.d(44, r->columnSpacing());
            o.d(45, r->rowSpacing());
        }
        o.normal(r->normal());
    }
}

std::string_view DxfValue::textIn(std::string& scratch) const
{
    switch (kind) {
    case Text: return text;
    case Real: scratch = num(number); return scratch;
    case Integer: scratch = std::to_string(long(number)); return scratch;
    case Record:
    case Names:
    case Packed: break;  // no text
    }
    return text;
}

double DxfValue::toDouble(double fallback) const
{
    return kind == Text && !numberRead ? dxf::toDouble(text, fallback) : number;
}

long DxfValue::toLong(long fallback) const
{
    if (kind == Text && !numberRead)
        return dxf::toLong(text, fallback);
    return std::fabs(number) > 2147483647.0 ? fallback : long(number);
}

std::vector<DxfValue> dxfValuesOf(const DxfGroups& groups)
{
    std::vector<DxfValue> values(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        values[i].code = groups[i].code;
        values[i].text = groups[i].value;
    }
    return values;
}

void dxfGroupsOf(DxfValues values, DxfGroups& out)
{
    out.resize(values.size());
    std::string scratch;
    for (size_t i = 0; i < values.size(); ++i) {
        out[i].code = values[i].code;
        out[i].value.assign(values[i].textIn(scratch));
    }
}

std::unique_ptr<Entity> newEntityOfType(const std::string& type, const DxfGroups& groups)
{
    return newEntityOfType(std::string_view(type), dxfValuesOf(groups));
}

std::unique_ptr<Entity> newEntityOfType(std::string_view type, DxfValues groups)
{
    if (type == "LINE")
        return std::make_unique<Line>();
    if (type == "CIRCLE")
        return std::make_unique<Circle>();
    if (type == "ARC")
        return std::make_unique<Arc>();
    if (type == "ELLIPSE")
        return std::make_unique<Ellipse>();
    if (type == "LWPOLYLINE")
        return std::make_unique<Polyline>();
    if (type == "POLYLINE") {
        if (polylineFlags(groups) & kPoly3d)
            return std::make_unique<Polyline3d>();
        return std::make_unique<Polyline2d>();
    }
    if (type == "TEXT")
        return std::make_unique<Text>();
    if (type == "MTEXT")
        return std::make_unique<MText>();
    if (type == "ATTDEF")
        return std::make_unique<AttributeDefinition>();
    if (type == "ATTRIB")
        return std::make_unique<Attribute>();
    if (type == "INSERT")
        return std::make_unique<BlockReference>();
    if (type == "DIMENSION")
        return std::make_unique<Dimension>();
    return nullptr;
}

namespace {

// The first value of each code, and the extended data, of an entity's groups.
struct In {
    DxfValues g;      // up to the extended data or an embedded object (not ours), its 102 sections left out
    DxfValues xdata;  // from the first application's name on

    explicit In(DxfValues all)
    {
        size_t i = 0;
        bool sections = false;
        while (i < all.size() && all[i].code != 1001 && all[i].code != 101) {
            sections = sections || all[i].code == 102;
            ++i;
        }
        g = all.first(i);
        // What a 102 section holds is an application's, kept as it stood (keepExtras), and
        // never a field's: one never closed holds all that follows, up to the extended data.
        if (sections) {
            std::string scratch;
            bool inSection = false;
            for (const DxfValue& x : g)
                if (x.code == 102) {
                    const std::string_view v = x.textIn(scratch);
                    inSection = !v.empty() && v.front() == '{';
                } else if (!inSection) {
                    m_outside.push_back(x);
                }
            g = m_outside;
        }
        m_indexed = g.size() < 0xFFFF;
        if (m_indexed)
            for (size_t k = g.size(); k-- > 0;)
                if (const int code = g[k].code; code >= 0 && code < kIndexed) {
                    m_present[size_t(code) / 64] |= uint64_t(1) << (code % 64);
                    first[size_t(code)] = uint16_t(k);
                }
        while (i < all.size() && all[i].code != 1001)
            ++i;
        xdata = all.subspan(i);
    }
    const DxfValue* find(int code) const
    {
        if (m_indexed && code >= 0 && code < kIndexed) {
            if (!(m_present[size_t(code) / 64] >> (code % 64) & 1))
                return nullptr;
            return &g[first[size_t(code)]];
        }
        for (const DxfValue& x : g)
            if (x.code == code)
                return &x;
        return nullptr;
    }
    bool has(int code) const { return find(code) != nullptr; }
    std::string str(int code, const std::string& def = {}) const
    {
        const DxfValue* v = find(code);
        return v ? v->string() : def;
    }
    double d(int code, double def = 0) const
    {
        const DxfValue* v = find(code);
        return v ? v->toDouble(def) : def;
    }
    long i(int code, long def = 0) const
    {
        const DxfValue* v = find(code);
        return v ? v->toLong(def) : def;
    }
    Point3d p(int code, const Point3d& def = {}) const
    {
        if (!has(code))
            return def;
        return {d(code), d(code + 10), d(code + 20)};
    }
    Vector3d normal() const
    {
        const Vector3d n(d(210, 0), d(220, 0), d(230, 1));
        return n.isZeroLength() ? Vector3d::kZAxis : n.normal();
    }

    In(const In&) = delete;
    In& operator=(const In&) = delete;

private:
    std::vector<DxfValue> m_outside;  // g, when the groups hold sections
    // Where the first group of each code below kIndexed is, for the codes whose bit is set (the
    // rest of the table is never read, so it is never cleared): the setters look codes up one by
    // one. Entities of more groups than that holds are searched.
    static constexpr int kIndexed = 240;
    uint64_t m_present[(kIndexed + 63) / 64] = {};
    std::array<uint16_t, kIndexed> first;
    bool m_indexed = false;
};

// Hands the items of extended-data values to a sink (XDataPacker, or a list) one by one: a
// point's coordinates are the groups of its code, +10 and +20 that follow it.
template <class Sink>
void eachXDataItem(DxfValues x, Sink& sink)
{
    std::string scratch;
    for (size_t i = 0; i < x.size(); ++i) {
        const DxfValue& v = x[i];
        switch (XDataItem::kindOf(v.code)) {
        case XDataItem::Kind::String: sink.string(v.code, v.textIn(scratch)); break;
        case XDataItem::Kind::Real: sink.real(v.code, v.toDouble()); break;
        case XDataItem::Kind::Integer: sink.integer(v.code, int32_t(v.toLong())); break;
        case XDataItem::Kind::Point: {
            Point3d p(v.toDouble(), 0, 0);
            if (i + 1 < x.size() && x[i + 1].code == v.code + 10)
                p.y = x[++i].toDouble();
            if (i + 1 < x.size() && x[i + 1].code == v.code + 20)
                p.z = x[++i].toDouble();
            sink.point(v.code, p);
            break;
        }
        }
    }
}

struct XDataList {
    XData items;
    void string(int code, std::string_view s) { items.emplace_back(code, std::string(s)); }
    void real(int code, double d) { items.emplace_back(code, d); }
    void integer(int code, int32_t i) { items.emplace_back(code, i); }
    void point(int code, const Point3d& p) { items.emplace_back(code, p); }
};

// Whether extended-data values are the parts of distinct applications, each named and with
// items of the extended-data codes (as files hold them): then they need no merge and no check
// but the applications' registration, and are packed as they are. The names go to apps.
constexpr size_t kMostPlainApps = 16;  // more are rare enough to go the general way
bool arePlainParts(DxfValues x, std::array<std::string_view, kMostPlainApps>& apps, size_t& count)
{
    count = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const DxfValue& v = x[i];
        if (v.code < 1000 || v.code > 1071)
            return false;
        if (v.code != 1001)
            continue;
        if (v.kind != DxfValue::Text || v.text.empty() || i + 1 == x.size() || x[i + 1].code == 1001 ||
            count == kMostPlainApps)
            return false;
        for (size_t k = 0; k < count; ++k)
            if (apps[k].size() == v.text.size() && sameName(apps[k], v.text))
                return false;
        apps[count++] = v.text;
    }
    return true;
}

// The extended data of an entity's groups: packed straight into a new entity's block when they
// are plain parts, else as a list of items through setXDataBytes, which merges and checks them.
ErrorStatus applyXData(Entity& e, DxfValues x)
{
    if (x.empty())
        return ErrorStatus::eOk;
    std::array<std::string_view, kMostPlainApps> apps;
    size_t count = 0;
    if (DatabaseAccess::packedXData(e).empty() && arePlainParts(x, apps, count)) {
        XDataPacker packer;
        eachXDataItem(x, packer);
        return DatabaseAccess::setReadXData(e, packer.block(), std::span(apps.data(), count));
    }
    XDataList list;
    eachXDataItem(x, list);
    return e.setXDataBytes(std::move(list.items));
}

#define CAD_TRY(expr)                                \
    do {                                             \
        const ErrorStatus es_ = (expr);              \
        if (es_ != ErrorStatus::eOk)                 \
            return es_;                              \
    } while (0)


ErrorStatus applyText(Text& t, const In& in, bool attribute)
{
    CAD_TRY(t.setNormal(in.normal()));
    CAD_TRY(t.setHeight(in.d(40, t.height())));
    CAD_TRY(t.setRotation(in.d(50) / kDeg));
    const double wf = in.d(41, 1);
    CAD_TRY(t.setWidthFactor(wf > 0 ? wf : 1));
    CAD_TRY(t.setOblique(in.d(51) / kDeg));
    CAD_TRY(t.setTextStringBytes(in.str(1)));
    if (in.has(7))
        CAD_TRY(t.setTextStyleBytes(in.str(7)));
    // Of an attribute written with subclass markers, a 71 or 72 after its own marker is not the
    // text's (later versions give other values there).
    const auto textGroup = [&](int code) -> long {
        if (!attribute)
            return in.i(code);
        std::string scratch;
        for (const DxfValue& x : in.g) {
            if (x.code == 100 && x.textIn(scratch).starts_with("AcDbAttribute"))
                return 0;
            if (x.code == code)
                return x.toLong();
        }
        return 0;
    };
    CAD_TRY(t.setGenerationFlags(int(textGroup(71))));
    const long h = textGroup(72), v = attribute ? in.i(74) : in.i(73);
    CAD_TRY(t.setHorizontalMode(h >= 0 && h <= 5 ? TextHorzMode(h) : TextHorzMode::Left));
    CAD_TRY(t.setVerticalMode(v >= 0 && v <= 3 ? TextVertMode(v) : TextVertMode::Base));
    CAD_TRY(t.setPositionInPlane(in.p(10)));
    CAD_TRY(t.setAlignmentPointInPlane(in.has(11) ? in.p(11) : in.p(10)));
    return ErrorStatus::eOk;
}

}  // namespace

ErrorStatus applyDxfGroups(Entity& e, const DxfGroups& groups, const Database* db)
{
    return applyDxfValues(e, dxfValuesOf(groups), db);
}

ErrorStatus applyDxfValues(Entity& e, DxfValues groups, const Database* db, Polyline::Vertices* vertices)
{
    if (!e.isWriteEnabled())
        return ErrorStatus::eNotOpenForWrite;
    In in(groups);
    if (!db)
        db = e.database();
    if (in.has(8))
        CAD_TRY(e.setLayerBytes(in.str(8)));
    if (in.has(6))
        CAD_TRY(e.setLinetypeBytes(in.str(6)));
    if (in.has(62)) {
        const long c = in.i(62);
        if (c >= 0 && c <= 256)
            CAD_TRY(e.setColorIndex(int(c)));
    }
    if (e.hasThickness())
        CAD_TRY(e.setThickness(in.has(39) ? in.d(39) : 0));
    const Vector3d n = in.normal();

    const KindCast as(e);

    if (auto* l = as.to<Line>(EntityType::Line)) {
        CAD_TRY(l->setStartPoint(in.p(10)));
        CAD_TRY(l->setEndPoint(in.p(11)));
        CAD_TRY(l->setNormal(n));
    } else if (auto* c = as.to<Circle>(EntityType::Circle)) {
        CAD_TRY(c->setNormal(n));
        CAD_TRY(c->setCenterInPlane(in.p(10)));
        CAD_TRY(c->setRadius(in.d(40, 1)));
    } else if (auto* a = as.to<Arc>(EntityType::Arc)) {
        CAD_TRY(a->setNormal(n));
        CAD_TRY(a->setCenterInPlane(in.p(10)));
        CAD_TRY(a->setRadius(in.d(40, 1)));
        CAD_TRY(a->setStartAngle(in.d(50) / kDeg));
        CAD_TRY(a->setEndAngle(in.d(51) / kDeg));
    } else if (auto* el = as.to<Ellipse>(EntityType::Ellipse)) {
        // Some writers leave the axis a hair off the plane.
        const Vector3d major = in.p(11).asVector().inPlaneOf(n);
        CAD_TRY(el->set(in.p(10), n, major, std::clamp(in.d(40, 1), 1e-9, 1.0)));
        const double s = in.d(41, 0), t = in.d(42, kTwoPi);
        CAD_TRY(el->setStartParam(s));
        CAD_TRY(el->setEndParam(t));
        if (std::fabs(t - s) >= kTwoPi - 1e-12 || std::fabs(t - s) < 1e-12) {
            CAD_TRY(el->setStartParam(0));
            CAD_TRY(el->setEndParam(kTwoPi));
        }
    } else if (auto* pl = as.to<Polyline>(EntityType::Polyline)) {
        while (pl->numVerts() > 0)
            pl->removeVertexAt(pl->numVerts() - 1);
        CAD_TRY(pl->setNormal(n));
        CAD_TRY(pl->setElevation(in.d(38)));
        CAD_TRY(pl->setClosed(in.i(70) & 1));
        if (vertices)
            DatabaseAccess::setVertices(*pl, std::move(*vertices));
        else
            DatabaseAccess::reserveVertices(
                *pl, size_t(std::count_if(in.g.begin(), in.g.end(), [](const DxfValue& x) { return x.code == 10; })));
        std::optional<Polyline::Vertex> cur;
        auto flush = [&] {
            if (cur)
                pl->addVertexAt(pl->numVerts(), cur->point, cur->bulge, cur->startWidth, cur->endWidth);
            cur.reset();
        };
        for (const DxfValue& x : in.g) {
            const double v = x.toDouble();
            if (x.code == 10) {
                flush();
                cur = Polyline::Vertex{{v, 0}, 0, 0, 0};
            } else if (cur && x.code == 20) {
                cur->point.y = v;
            } else if (cur && x.code == 40) {
                cur->startWidth = std::max(0.0, v);
            } else if (cur && x.code == 41) {
                cur->endWidth = std::max(0.0, v);
            } else if (cur && x.code == 42) {
                cur->bulge = v;
            }
        }
        flush();
        if (in.has(43) && in.d(43) > 0)
            CAD_TRY(pl->setConstantWidth(in.d(43)));
    } else if (auto* p2 = as.to<Polyline2d>(EntityType::Polyline2d)) {
        // 3D polylines, meshes and polyface meshes are other kinds.
        if (in.i(70) & (kPoly3d | kPolyMesh | kPolyface))
            return ErrorStatus::eNotApplicable;
        CAD_TRY(p2->setNormal(n));
        CAD_TRY(p2->setElevation(in.d(30)));
        CAD_TRY(p2->setClosed(in.i(70) & 1));
    } else if (auto* p3 = as.to<Polyline3d>(EntityType::Polyline3d)) {
        if (in.i(70) & (kPolyMesh | kPolyface))
            return ErrorStatus::eNotApplicable;
        CAD_TRY(p3->setClosed(in.i(70) & 1));
    } else if (auto* ad = as.to<AttributeDefinition>(EntityType::AttributeDefinition)) {
        CAD_TRY(applyText(*ad, in, true));
        CAD_TRY(ad->setTagBytes(in.str(2)));
        CAD_TRY(ad->setPromptBytes(in.str(3)));
        CAD_TRY(ad->setFlags(int(in.i(70))));
        CAD_TRY(ad->setFieldLength(int(in.i(73))));
    } else if (auto* at = as.to<Attribute>(EntityType::Attribute)) {
        CAD_TRY(applyText(*at, in, true));
        CAD_TRY(at->setTagBytes(in.str(2)));
        CAD_TRY(at->setFlags(int(in.i(70))));
        CAD_TRY(at->setFieldLength(int(in.i(73))));
    } else if (auto* t = as.to<Text>(EntityType::Text)) {
        CAD_TRY(applyText(*t, in, false));
    } else if (auto* m = as.to<MText>(EntityType::MText)) {
        CAD_TRY(m->setNormal(n));
        CAD_TRY(m->setLocation(in.p(10)));
        if (in.d(40) > 0)
            CAD_TRY(m->setTextHeight(in.d(40)));
        CAD_TRY(m->setWidth(std::max(0.0, in.d(41))));
        const long att = in.i(71, 1);
        CAD_TRY(m->setAttachment(att >= 1 && att <= 9 ? MText::Attachment(att) : MText::TopLeft));
        CAD_TRY(m->setDrawingDirection(int(in.i(72, 1))));
        // Its pieces joined in a string of their size (a text of 100 MB is not copied again).
        std::string contents, scratch;
        size_t size = 0;
        for (const DxfValue& x : in.g)
            if (x.code == 3)
                size += x.textIn(scratch).size();
        if (const DxfValue* last = in.find(1))
            size += last->textIn(scratch).size();
        contents.reserve(size);
        for (const DxfValue& x : in.g)
            if (x.code == 3)
                contents += x.textIn(scratch);
        if (const DxfValue* last = in.find(1))
            contents += last->textIn(scratch);
        CAD_TRY(m->setContentsBytes(std::move(contents)));
        if (in.has(7))
            CAD_TRY(m->setTextStyleBytes(in.str(7)));
        // The direction wins over the angle; files disagree whether the angle is in degrees
        // or radians, and the writers we read give degrees.
        if (in.has(11) && !in.p(11).asVector().isZeroLength())
            CAD_TRY(m->setDirection(in.p(11).asVector()));
        else
            CAD_TRY(m->setRotation(in.d(50) / kDeg));
    } else if (auto* dim = as.to<Dimension>(EntityType::Dimension)) {
        if (in.has(2)) {
            const ObjectId block = db ? db->blockIdBytes(in.str(2)) : ObjectId{};
            if (block.isNull())
                return ErrorStatus::eKeyNotFound;
            CAD_TRY(dim->setDimBlockId(block));
        }
        CAD_TRY(dim->setDimensionNormal(n));
        for (int code : {10, 11, 13, 14, 15, 16})
            if (in.has(code))
                CAD_TRY(dim->setDefiningPointInPlane(code, in.p(code)));
        CAD_TRY(dim->setFlags(int(in.i(70))));
        CAD_TRY(dim->setDimensionTextBytes(in.str(1)));
        if (in.has(3))
            CAD_TRY(dim->setDimensionStyleNameBytes(in.str(3)));
        CAD_TRY(dim->setDimensionAngle(in.d(50) / kDeg));
        CAD_TRY(dim->setLeaderLength(in.d(40)));
    } else if (auto* r = as.to<BlockReference>(EntityType::BlockReference)) {
        if (in.has(2)) {
            const ObjectId block = db ? db->blockIdBytes(in.str(2)) : ObjectId{};
            if (block.isNull())
                return ErrorStatus::eKeyNotFound;
            CAD_TRY(r->setBlockTableRecord(block));
        }
        CAD_TRY(r->setNormal(n));
        CAD_TRY(r->setPositionInPlane(in.p(10)));
        const auto scale = [&](int code) {
            const double s = in.d(code, 1);
            return s == 0 ? 1.0 : s;
        };
        CAD_TRY(r->setScaleFactors({scale(41), scale(42), scale(43)}));
        CAD_TRY(r->setRotation(in.d(50) / kDeg));
        // Columns and rows of an array: a count below one is one copy.
        const auto count = [&](int code) { return int(std::clamp(in.i(code, 1), 1L, long(BlockReference::kMaxArraySide))); };
        CAD_TRY(r->setColumns(count(70)));
        CAD_TRY(r->setRows(count(71)));
        CAD_TRY(r->setColumnSpacing(in.d(44)));
        CAD_TRY(r->setRowSpacing(in.d(45)));
    }
    return applyXData(e, in.xdata);
}

std::vector<DxfGroups> polylineVertexRecords(const Polyline2d& pl)
{
    std::vector<DxfGroups> records;
    for (const Polyline2d::Vertex& v : pl.vertices()) {
        Collected g(records.emplace_back());
        Out o{g};
        o.s(100, "AcDbEntity");
        o.s(8, pl.layerBytes());
        o.s(100, "AcDbVertex");
        o.s(100, "AcDb2dVertex");
        o.p(10, Point3d(v.point.x, v.point.y, pl.elevation()));
        if (v.startWidth != 0)
            o.d(40, v.startWidth);
        if (v.endWidth != 0)
            o.d(41, v.endWidth);
        if (v.bulge != 0)
            o.d(42, v.bulge);
        o.i(70, 0);
    }
    return records;
}

ErrorStatus applyDxfVertices(Polyline2d& pl, const DxfGroups& polyline, const std::vector<DxfGroups>& vertices)
{
    const std::vector<DxfValue> headValues = dxfValuesOf(polyline);
    const In head(headValues);
    // Widths a vertex does not give are the polyline's defaults.
    const double startWidth = std::max(0.0, head.d(40)), endWidth = std::max(0.0, head.d(41));
    while (pl.numVerts() > 0)
        CAD_TRY(pl.removeVertexAt(pl.numVerts() - 1));
    for (const DxfGroups& groups : vertices) {
        const std::vector<DxfValue> values = dxfValuesOf(groups);
        const In in(values);
        // A spline's frame control points are not on the curve.
        if (in.i(70) & (kVertexFrameControlPoint | kVertex3d | kVertexMesh | kVertexFace))
            continue;
        CAD_TRY(pl.appendVertex({in.d(10), in.d(20)}, in.d(42), std::max(0.0, in.d(40, startWidth)),
                                std::max(0.0, in.d(41, endWidth))));
    }
    return ErrorStatus::eOk;
}

std::vector<DxfGroups> polylineVertexRecords(const Polyline3d& pl)
{
    std::vector<DxfGroups> records;
    for (const Point3d& v : pl.vertices()) {
        Collected g(records.emplace_back());
        Out o{g};
        o.s(100, "AcDbEntity");
        o.s(8, pl.layerBytes());
        o.s(100, "AcDbVertex");
        o.s(100, "AcDb3dPolylineVertex");
        o.p(10, v);
        o.i(70, kVertex3d);
    }
    return records;
}

ErrorStatus applyDxfVertices(Polyline3d& pl, const std::vector<DxfGroups>& vertices)
{
    while (pl.numVerts() > 0)
        CAD_TRY(pl.removeVertexAt(pl.numVerts() - 1));
    for (const DxfGroups& groups : vertices) {
        const std::vector<DxfValue> values = dxfValuesOf(groups);
        const In in(values);
        // A spline's frame control points are not on the curve.
        if (in.i(70) & kVertexFrameControlPoint)
            continue;
        CAD_TRY(pl.appendVertex(in.p(10)));
    }
    return ErrorStatus::eOk;
}

bool hasVertexRecords(const Entity& e)
{
    return e.entityType() == EntityType::Polyline2d || e.entityType() == EntityType::Polyline3d;
}

std::vector<DxfGroups> vertexRecordsOf(const Entity& e)
{
    const ConstKindCast as(e);
    if (const auto* p2 = as.to<Polyline2d>(EntityType::Polyline2d))
        return polylineVertexRecords(*p2);
    if (const auto* p3 = as.to<Polyline3d>(EntityType::Polyline3d))
        return polylineVertexRecords(*p3);
    return {};
}

size_t vertexRecordCount(const Entity& e)
{
    const ConstKindCast as(e);
    if (const auto* p2 = as.to<Polyline2d>(EntityType::Polyline2d))
        return p2->vertices().size();
    if (const auto* p3 = as.to<Polyline3d>(EntityType::Polyline3d))
        return p3->vertices().size();
    return 0;
}

ErrorStatus applyDxfVertices(Entity& e, const DxfGroups& polyline, const std::vector<DxfGroups>& vertices)
{
    if (auto* p2 = dynamic_cast<Polyline2d*>(&e))
        return applyDxfVertices(*p2, polyline, vertices);
    if (auto* p3 = dynamic_cast<Polyline3d*>(&e))
        return applyDxfVertices(*p3, vertices);
    return ErrorStatus::eNotApplicable;
}

std::unique_ptr<Entity> newOtherEntity(const std::string& type, const DxfGroups& groups, bool whole)
{
    // The entity's own data begins at its first subclass marker past the common one; a file
    // without markers (R12) has only the common groups to leave out. Reactor and dictionary
    // sections name objects of the file that are not kept.
    const auto common = [](int code) {
        return code == 0 || code == 5 || code == 105 || code == 330 || code == 67 || code == 8 || code == 6 ||
               code == 62 || code == 100;
    };
    // A file whose only marker is the common one (as R12 groups are written again) has the
    // entity's data after it, among common groups.
    size_t begin = 0;
    bool markers = false;
    for (size_t i = 0; i < groups.size() && (i == 0 || groups[i].code != 0); ++i)
        if (groups[i].code == 100 && groups[i].value != "AcDbEntity") {
            markers = true;
            begin = i;
            break;
        }
    OtherEntity::Groups kept;
    bool inSection = false, records = false;
    // (Before the marker, what is not common is the entity's too: a lineweight, a name given
    // ahead of its marker.)
    for (size_t i = 0; i < groups.size(); ++i) {
        const DxfGroup& x = groups[i];
        // The extended data begin at the first application's name, or at the first group of theirs
        // outside a 102 section: a section holds such groups as its own.
        if (!whole && (x.code == 1001 || (!inSection && x.code >= 1000)))
            break;
        if (markers && i < begin && common(x.code))
            continue;
        if (x.code == 101 && !whole)
            break;  // an embedded object: not the entity's own data
        records = records || x.code == 0;  // the records that follow are kept as they are
        if (records) {
            kept.push_back(x.code, x.value);
            continue;
        }
        if (x.code == 102) {
            inSection = !x.value.empty() && x.value.front() == '{';
            continue;
        }
        if (inSection || (!markers && common(x.code)))
            continue;
        kept.push_back(x.code, x.value);
    }
    return std::make_unique<OtherEntity>(type, std::move(kept));
}

}  // namespace cad

namespace cad {

namespace {

// The codes below this that the fields of each kind hold (those above it none does).
constexpr int kHeldCodes = 400;
using HeldCodes = std::array<std::bitset<kHeldCodes>, size_t(EntityType::Other) + 1>;

// What entityToDxf writes of each kind, defaults it leaves out included: the groups every
// entity's fields hold, then those of the kind. (A text's 71 and 72 and the groups of a kind kept
// as groups are told apart by HeldGroups.)
HeldCodes makeHeldCodes()
{
    HeldCodes held;
    const auto add = [&held](EntityType type, std::initializer_list<int> codes) {
        for (int code : codes)
            held[size_t(type)].set(size_t(code));
    };
    for (size_t type = 0; type < held.size(); ++type)
        add(EntityType(type), {0, 5, 105, 330, 100, 67, 8, 6, 62});
    for (EntityType type : {EntityType::Line, EntityType::Circle, EntityType::Arc, EntityType::Ellipse,
                            EntityType::Polyline, EntityType::Polyline2d, EntityType::Text,
                            EntityType::AttributeDefinition, EntityType::Attribute, EntityType::MText,
                            EntityType::BlockReference, EntityType::Dimension})
        add(type, {210, 220, 230});
    add(EntityType::Line, {39, 10, 20, 30, 11, 21, 31});
    add(EntityType::Circle, {39, 10, 20, 30, 40});
    add(EntityType::Arc, {39, 10, 20, 30, 40, 50, 51});
    add(EntityType::Ellipse, {10, 20, 30, 11, 21, 31, 40, 41, 42});
    add(EntityType::Polyline, {90, 70, 43, 38, 39, 10, 20, 40, 41, 42});
    add(EntityType::Polyline2d, {66, 39, 10, 20, 30, 70});
    add(EntityType::Polyline3d, {66, 10, 20, 30, 70});
    for (EntityType type : {EntityType::Text, EntityType::AttributeDefinition, EntityType::Attribute})
        add(type, {39, 10, 20, 30, 40, 1, 50, 41, 51, 7, 11, 21, 31, 73});
    add(EntityType::AttributeDefinition, {2, 70, 74, 3});
    add(EntityType::Attribute, {2, 70, 74});
    add(EntityType::MText, {10, 20, 30, 40, 41, 71, 72, 1, 3, 7, 11, 21, 31, 50});
    add(EntityType::BlockReference, {66, 2, 10, 20, 30, 41, 42, 43, 50, 70, 71, 44, 45});
    add(EntityType::Dimension,
        {2, 10, 20, 30, 11, 21, 31, 70, 1, 3, 13, 23, 33, 14, 24, 34, 15, 25, 35, 16, 26, 36, 50, 40});
    return held;
}

// (Asked of every group of every entity a file holds: a table made once.)
const HeldCodes kHeld = makeHeldCodes();

// The groups an entity's fields hold, of its kind: isHeldGroup's answer with the kind looked up
// once.
class HeldGroups {
public:
    HeldGroups(const Entity& e, bool taken)
        : m_type(e.entityType()), m_codes(kHeld[size_t(m_type)]), m_taken(taken),
          m_attribute(m_type == EntityType::AttributeDefinition || m_type == EntityType::Attribute),
          m_text(m_attribute || m_type == EntityType::Text)
    {
    }
    // Whether the subclass matters (of an attribute's 71 and 72).
    bool bySubclass() const { return m_attribute; }
    bool operator()(int code, std::string_view subclass) const
    {
        // (An attribute of a later version has a 71 and a 72 of its own; a text reads its first
        // wherever it stands.)
        if (m_text && (code == 71 || code == 72))
            return !m_attribute || !subclass.starts_with("AcDbAttribute");
        if (code >= 0 && code < kHeldCodes && m_codes[size_t(code)])
            return true;
        // Of a kind kept as groups, its own groups are held whole; those around them when they
        // were read apart.
        return m_type == EntityType::Other && !m_taken;
    }

private:
    EntityType m_type;
    const std::bitset<kHeldCodes>& m_codes;
    bool m_taken, m_attribute, m_text;
};

}  // namespace

bool isHeldGroup(const Entity& e, int code, std::string_view subclass, bool taken)
{
    return HeldGroups(e, taken)(code, subclass);
}

bool holdsExtraGroups(const Entity& e, DxfValues g, bool taken)
{
    const HeldGroups held(e, taken);
    std::string scratch;
    std::string_view subclass;
    for (const DxfValue& x : g) {
        if (x.code >= 1000)
            return false;
        if (x.code == 101 || x.code == 102)
            return true;
        if (x.code == 100 && held.bySubclass())
            subclass = x.textIn(scratch);
        if (!held(x.code, subclass))
            return true;
    }
    return false;
}

bool isHeldVertexGroup(int code)
{
    switch (code) {
    case 5:
    case 330:
    case 100:
    case 8:
    case 10:
    case 20:
    case 30:
    case 40:
    case 41:
    case 42:
    case 70: return true;
    default: return false;
    }
}

void keepExtras(DxfValues g, const std::function<bool(int code, std::string_view subclass)>& held, bool xdataHeld,
                OtherEntity::Groups& out, size_t verticesAt, const std::function<WrittenCount(int code)>& writtenCount)
{
    std::vector<std::pair<int, int>> seen;  // (code, how many held groups of it so far)
    std::string subclass, scratch;          // the marker read last
    // The held group read last, and which of its code it is: at first the object's 0 group.
    int lastCode = 0, lastCount = 1;
    // The held groups read so far, while it is not known whether the writer writes them all: a
    // run goes after one it writes (one left out at its default places nothing).
    static thread_local std::vector<std::pair<int, int>> history;
    history.clear();
    bool checking = bool(writtenCount), counted = false;
    // lastSubclass: the run must stand in the writer's last subclass.
    const auto placeOfRun = [&](bool lastSubclass) -> std::pair<int, int> {
        if (!checking || (lastCode == 0 && !lastSubclass))
            return {lastCode, lastCount};
        counted = true;
        for (auto h = history.rbegin(); h != history.rend(); ++h) {
            if (h->first == 0) {
                if (!lastSubclass)
                    return *h;
                continue;
            }
            const WrittenCount n = writtenCount(h->first);
            if (h->second <= n.all && (!lastSubclass || h->second > n.all - n.afterLastMarker))
                return *h;
        }
        const int markers = lastSubclass ? writtenCount(100).all : 0;
        return markers > 0 ? std::pair(100, markers) : std::pair(0, 1);
    };
    if (checking)
        history.emplace_back(0, 1);
    bool section = false, embedded = false, run = false, runInLastSubclass = false;
    for (size_t i = 0; i < g.size(); ++i) {
        const DxfValue& x = g[i];
        if (i == verticesAt) {
            run = false;
            lastCode = lastCount = 0;
            checking = false;  // (what follows the vertices goes at the end)
        }
        // (The fields hold the extended data, from the first application's name on, after an
        // embedded object or in a section never closed alike.)
        if (xdataHeld && (x.code == 1001 || (!section && !embedded && x.code >= 1000)))
            break;
        bool extra = true, ofThisSubclass = false;
        if (x.code == 102) {
            const std::string_view v = x.textIn(scratch);
            section = !v.empty() && v.front() == '{';
        } else if (x.code == 101) {
            // An embedded object goes at the end, as it stood.
            embedded = true;
            run = false;
            lastCode = lastCount = 0;
            checking = false;
        } else if (!section && !embedded) {
            if (x.code == 100)
                subclass = x.textIn(scratch);
            extra = !held(x.code, subclass);
            ofThisSubclass = extra && !subclass.empty() && held(x.code, {});
        }
        if (!extra) {
            run = false;
            auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == x.code; });
            if (it == seen.end())
                it = seen.insert(seen.end(), {x.code, 0});
            lastCode = x.code;
            lastCount = ++it->second;
            // Once the writer's groups are counted, only those it writes are remembered.
            if (checking && (!counted || lastCount <= writtenCount(lastCode).all)) {
                if (counted)
                    history.clear();
                history.emplace_back(lastCode, lastCount);
            }
            continue;
        }
        if (!run || (ofThisSubclass && !runInLastSubclass)) {
            const auto [code, count] = placeOfRun(ofThisSubclass);
            out.push_back(KeptGroups::kPlace, std::to_string(code) + ' ' + std::to_string(count));
            run = true;
            runInLastSubclass = ofThisSubclass;
        }
        out.push_back(x.code, x.textIn(scratch));
    }
}

}  // namespace cad
