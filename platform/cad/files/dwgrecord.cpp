#include "cad/files/dwgrecord.h"

#include "cad/database/databaseaccess.h"
#include "cad/database/objectarena.h"
#include "cad/database/xdatapacker.h"
#include "cad/entities.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace cad {

namespace {

// Polyline is the record of version 3 of the layout, read still; PackedPolyline the one written.
enum class RecordKind : uint8_t { Line = 1, Circle, Arc, Polyline, Text, Insert, PackedPolyline };

constexpr uint8_t kInPaperSpace = 1;
constexpr size_t kCommonSize = 1 + 1 + 8 + 4 + 4 + 4 + 8 + 24;
constexpr size_t kVertexSize = 5 * 8;

// The packed vertex: a byte that says how its coordinates are held and what follows them. A
// coordinate is a packed number, the previous vertex's before it (0 for the first vertex's);
// bulge and widths are there only when they are not 0.
constexpr uint8_t kVertexBulge = 1 << 4, kVertexWidths = 1 << 5;
constexpr uint8_t kVertexFormBits = 0x3F;
// The form of every vertex of version 3: five doubles.
constexpr uint8_t kUnpackedVertex = kDoublePackedNumber | kDoublePackedNumber << 2 | kVertexBulge | kVertexWidths;
// The bytes a packed vertex takes after its form byte; 0 with ok false for a form not so written.
size_t packedVertexSize(uint8_t form, bool& ok)
{
    ok = (form & ~kVertexFormBits) == 0 && (form & 3) != 3 && (form >> 2 & 3) != 3;
    return packedNumberSize(form & 3) + packedNumberSize(form >> 2 & 3) + (form & kVertexBulge ? 8 : 0) +
           (form & kVertexWidths ? 16 : 0);
}

// A packed group's form byte: how its value is held, where its code is.
constexpr uint8_t kGroupInteger = 3, kGroupText = 4;
constexpr uint8_t kGroupCodeTwoBefore = 0, kGroupCodeBefore = 1, kGroupCode16 = 2, kGroupCode32 = 3;
constexpr uint8_t kGroupLongText = 255;

class RecordOut {
public:
    explicit RecordOut(std::string& s) : m_s(s) {}
    template <class T>
    void put(const T& v)
    {
        m_s.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void point(const Point3d& p)
    {
        put(p.x);
        put(p.y);
        put(p.z);
    }
    void vector(const Vector3d& v)
    {
        put(v.x);
        put(v.y);
        put(v.z);
    }
    void bytes(std::string_view b)
    {
        put(uint32_t(b.size()));
        m_s += b;
    }

private:
    std::string& m_s;
};

// The fields of a record one after the other, each taken only where it lies inside the record.
class RecordIn {
public:
    explicit RecordIn(std::string_view r) : m_p(r.data()), m_end(r.data() + r.size()) {}
    template <class T>
    T take()
    {
        T v{};
        if (size_t(m_end - m_p) < sizeof v) {
            m_ok = false;
            return v;
        }
        std::memcpy(&v, m_p, sizeof v);
        m_p += sizeof v;
        return v;
    }
    double f() { return take<double>(); }
    Point3d point()
    {
        const double x = f(), y = f(), z = f();
        return {x, y, z};
    }
    Vector3d vector()
    {
        const double x = f(), y = f(), z = f();
        return {x, y, z};
    }
    std::string_view bytes(size_t n)
    {
        if (size_t(m_end - m_p) < n) {
            m_ok = false;
            return {};
        }
        const std::string_view b(m_p, n);
        m_p += n;
        return b;
    }
    void skip(size_t n) { bytes(n); }
    size_t left() const { return size_t(m_end - m_p); }
    std::string_view rest() const { return {m_p, left()}; }
    bool ok() const { return m_ok; }

private:
    const char* m_p;
    const char* m_end;
    bool m_ok = true;
};

// The variant index (database.h) the packed block holds for an item of a code, as a DXF file's
// item of that code reads back.
uint8_t packedKindOf(int code)
{
    switch (XDataItem::kindOf(code)) {
    case XDataItem::Kind::String: return 0;
    case XDataItem::Kind::Real: return 1;
    case XDataItem::Kind::Integer: return 2;
    case XDataItem::Kind::Point: return 3;
    }
    return 0;
}

// Walks a packed block of extended data (its size first): each item's code within the extended
// data's, its value of the code's kind and inside the block, the first an application name, every
// application name non-empty. Calls onApplication with each name; false when the block is not so.
template <class OnApplication>
bool walkXData(std::string_view block, OnApplication onApplication)
{
    RecordIn in(block);
    if (in.take<uint32_t>() != block.size() || block.size() <= 4)
        return false;
    bool first = true;
    while (in.ok() && in.left() > 0) {
        const int code = in.take<int16_t>();
        const uint8_t kind = in.take<uint8_t>();
        if (!in.ok() || code < 1000 || code > 1071 || kind != packedKindOf(code) || (first && code != 1001))
            return false;
        first = false;
        switch (kind) {
        case 0: {
            const std::string_view s = in.bytes(in.take<uint32_t>());
            if (code == 1001 && (s.empty() || !onApplication(s)))
                return false;
            break;
        }
        case 1: in.skip(8); break;
        case 2: in.skip(4); break;
        default: in.skip(24); break;
        }
    }
    return in.ok();
}

// The size a record's fields take after the common ones, up to a text's bytes or a polyline's
// vertices; 0 for a kind that is not one.
size_t fixedSize(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Line: return 6 * 8;
    case RecordKind::Circle: return 4 * 8;
    case RecordKind::Arc: return 6 * 8;
    case RecordKind::Polyline: return 8 + 1 + 4;
    case RecordKind::PackedPolyline: return 8 + 1 + 4;
    case RecordKind::Text: return 10 * 8 + 4 + 4 + 1 + 1 + 4;
    case RecordKind::Insert: return 4 + 7 * 8;
    }
    return 0;
}

// packedNumberForm and packedNumberTo where the compiler sees them, for the loops over many.
inline uint8_t numberForm(double v, double before)
{
    if (std::bit_cast<uint64_t>(v) == std::bit_cast<uint64_t>(before))
        return kSamePackedNumber;
    const auto f = float(v);
    return std::bit_cast<uint64_t>(double(f)) == std::bit_cast<uint64_t>(v) ? kFloatPackedNumber : kDoublePackedNumber;
}
inline char* numberTo(char* at, uint8_t form, double v)
{
    if (form == kFloatPackedNumber) {
        const auto f = float(v);
        std::memcpy(at, &f, sizeof f);
        return at + sizeof f;
    }
    if (form == kDoublePackedNumber) {
        std::memcpy(at, &v, sizeof v);
        return at + sizeof v;
    }
    return at;
}

}  // namespace

uint8_t packedNumberForm(double v, double before) { return numberForm(v, before); }

size_t packedNumberSize(uint8_t form)
{
    return form == kFloatPackedNumber ? 4 : form == kDoublePackedNumber ? 8 : 0;
}

size_t packedNumberTo(char* at, uint8_t form, double v)
{
    if (form == kFloatPackedNumber) {
        const auto f = float(v);
        std::memcpy(at, &f, sizeof f);
        return sizeof f;
    }
    if (form == kDoublePackedNumber) {
        std::memcpy(at, &v, sizeof v);
        return sizeof v;
    }
    return 0;
}

void appendPackedNumber(std::string& out, uint8_t form, double v)
{
    char bytes[8];
    out.append(bytes, packedNumberTo(bytes, form, v));
}

double packedNumberAt(const char* p, uint8_t form, double before)
{
    if (form == kFloatPackedNumber)
        return double(takePacked<float>(p));
    if (form == kDoublePackedNumber)
        return takePacked<double>(p);
    return before;
}

bool PackedGroupContext::lastReal(int code, double& v) const
{
    const Last& last = m_reals[unsigned(code) % std::size(m_reals)];
    if (last.code != code)
        return false;
    v = last.value;
    return true;
}

void PackedGroupContext::add(int code)
{
    m_codes[1] = m_codes[0];
    m_codes[0] = code;
}

void PackedGroupContext::addReal(int code, double v)
{
    m_reals[unsigned(code) % std::size(m_reals)] = {code, v};
}

char* PackedGroupWriter::head(char* at, int code, uint8_t valueForm)
{
    const uint8_t codeForm = code == m_context.codeBefore(2) ? kGroupCodeTwoBefore
                             : code == m_context.codeBefore(1) ? kGroupCodeBefore
                             : code == int16_t(code)           ? kGroupCode16
                                                               : kGroupCode32;
    *at++ = char(valueForm | codeForm << 3);
    if (codeForm == kGroupCode16) {
        const auto c = int16_t(code);
        std::memcpy(at, &c, sizeof c);
        at += sizeof c;
    } else if (codeForm == kGroupCode32) {
        const auto c = int32_t(code);
        std::memcpy(at, &c, sizeof c);
        at += sizeof c;
    }
    m_context.add(code);
    return at;
}

// Each group is put together in a few bytes of its own, then appended at once.
void PackedGroupWriter::real(int code, double v)
{
    if (m_summary && isScannedGroupCode(code))
        m_summary->groups.push_back({code, PackedKind::Real, v, {}});
    double before = 0;
    m_context.lastReal(code, before);
    const uint8_t form = numberForm(v, before);
    char bytes[16];
    char* const end = numberTo(head(bytes, code, form), form, v);
    m_out.append(bytes, size_t(end - bytes));
    m_context.addReal(code, v);
}

void PackedGroupWriter::integer(int code, int32_t v)
{
    if (m_summary && isScannedGroupCode(code))
        m_summary->groups.push_back({code, PackedKind::Integer, double(v), {}});
    char bytes[16];
    char* at = head(bytes, code, kGroupInteger);
    std::memcpy(at, &v, sizeof v);
    m_out.append(bytes, size_t(at + sizeof v - bytes));
}

void PackedGroupWriter::text(int code, std::string_view v)
{
    if (m_summary && isScannedGroupCode(code))
        m_summary->groups.push_back({code, PackedKind::Text, 0, std::string(v)});
    char bytes[32];
    char* at = head(bytes, code, kGroupText);
    if (v.size() < kGroupLongText) {
        *at++ = char(uint8_t(v.size()));
    } else {
        *at++ = char(kGroupLongText);
        const auto size = uint32_t(v.size());
        std::memcpy(at, &size, sizeof size);
        at += sizeof size;
    }
    const size_t headSize = size_t(at - bytes);
    if (v.size() <= sizeof bytes - headSize) {
        // A short text (a number's "0") goes with its head, its bytes copied one by one.
        for (char c : v)
            *at++ = c;
        m_out.append(bytes, size_t(at - bytes));
        return;
    }
    m_out.append(bytes, headSize);
    m_out.append(v);
}

PackedGroupReader::Outcome PackedGroupReader::read(const char* p, size_t left, Group& g, size_t& used)
{
    if (left < 1)
        return More;
    const uint8_t form = uint8_t(p[0]), valueForm = form & 7, codeForm = form >> 3 & 3;
    if (form >> 5 != 0 || valueForm > kGroupText)
        return Bad;
    const size_t codeSize = codeForm == kGroupCode16 ? 2 : codeForm == kGroupCode32 ? 4 : 0;
    size_t at = 1 + codeSize;
    if (left < at)
        return More;
    const char* q = p + 1;
    const int code = codeForm == kGroupCodeTwoBefore ? m_context.codeBefore(2)
                     : codeForm == kGroupCodeBefore  ? m_context.codeBefore(1)
                     : codeForm == kGroupCode16      ? takePacked<int16_t>(q)
                                                     : takePacked<int32_t>(q);
    g.code = code;
    if (valueForm <= kDoublePackedNumber) {
        const size_t size = packedNumberSize(valueForm);
        if (left < at + size)
            return More;
        double before = 0;
        m_context.lastReal(code, before);
        g.kind = PackedKind::Real;
        g.number = packedNumberAt(p + at, valueForm, before);
        m_context.addReal(code, g.number);
        at += size;
    } else if (valueForm == kGroupInteger) {
        if (left < at + 4)
            return More;
        q = p + at;
        g.kind = PackedKind::Integer;
        g.number = takePacked<int32_t>(q);
        at += 4;
    } else {
        if (left < at + 1)
            return More;
        size_t size = uint8_t(p[at++]);
        if (size == kGroupLongText) {
            if (left < at + 4)
                return More;
            q = p + at;
            size = takePacked<uint32_t>(q);
            at += 4;
        }
        if (left - at < size)
            return More;
        g.kind = PackedKind::Text;
        g.textAt = at;
        g.textSize = size;
        at += size;
    }
    m_context.add(code);
    used = at;
    return Read;
}

uint32_t RecordNameTable::indexOf(const std::string& name)
{
    auto [it, added] = m_index.try_emplace(name, uint32_t(m_names.size()));
    if (added)
        m_names.push_back(name);
    return it->second;
}

std::string RecordNameTable::payload() const
{
    std::string s;
    RecordOut o(s);
    o.put(uint32_t(m_names.size()));
    for (const std::string& n : m_names)
        o.bytes(n);
    return s;
}

bool readRecordNames(std::string_view payload, std::vector<std::string>& names)
{
    RecordIn in(payload);
    const uint32_t count = in.take<uint32_t>();
    // Each name takes at least its length.
    if (!in.ok() || count > in.left() / 4)
        return false;
    names.clear();
    names.reserve(count);
    for (uint32_t i = 0; i < count && in.ok(); ++i)
        names.emplace_back(in.bytes(in.take<uint32_t>()));
    return in.ok() && in.left() == 0;
}

namespace {

// Whether a point in an entity's plane, as its file gave it, has other digits than its world point
// gives there: a record holds world points only, and that entity goes as groups, which keep them.
bool isPlanePointKept(const Point3d& inPlane, const Point3d& world, const Vector3d& normal)
{
    const Point3d computed = world.transformBy(Matrix3d::worldToPlane(normal));
    return std::memcmp(&inPlane, &computed, sizeof computed) != 0;
}

bool planePointsKept(const Entity& e, RecordKind kind)
{
    switch (kind) {
    case RecordKind::Circle:
    case RecordKind::Arc: {
        const auto& c = static_cast<const CircularCurve&>(e);
        return isPlanePointKept(c.centerInPlane(), c.center(), c.normal());
    }
    case RecordKind::Text: {
        const auto& t = static_cast<const Text&>(e);
        return isPlanePointKept(t.positionInPlane(), t.position(), t.normal()) ||
               isPlanePointKept(t.alignmentPointInPlane(), t.alignmentPoint(), t.normal());
    }
    case RecordKind::Insert: {
        const auto& r = static_cast<const BlockReference&>(e);
        return isPlanePointKept(r.positionInPlane(), r.position(), r.normal());
    }
    default: return false;
    }
}

}  // namespace

bool appendEntityRecord(const Entity& e, bool paperSpace, RecordNameTable& names, std::string& out,
                        const std::function<void()>& between)
{
    // By the entity's class, not its name: one kept as its groups (a circle of radius 0) has the
    // name of its kind.
    RecordKind kind;
    switch (e.entityType()) {
    case EntityType::Line: kind = RecordKind::Line; break;
    case EntityType::Circle: kind = RecordKind::Circle; break;
    case EntityType::Arc: kind = RecordKind::Arc; break;
    case EntityType::Polyline: kind = RecordKind::PackedPolyline; break;
    case EntityType::Text: kind = RecordKind::Text; break;
    case EntityType::BlockReference: kind = RecordKind::Insert; break;
    default: return false;
    }
    // Extended data whose values read back as other kinds (an integer of a real's code) goes as
    // groups, which turn it into what a file gives.
    const std::string_view xdata = DatabaseAccess::packedXData(e);
    if (!xdata.empty() && !walkXData(xdata, [](std::string_view) { return true; }))
        return false;
    if (planePointsKept(e, kind))
        return false;
    const auto* ref = kind == RecordKind::Insert ? dynamic_cast<const BlockReference*>(&e) : nullptr;
    if (ref) {
        // References with attributes go as groups with their attributes after them, arrays of
        // copies as groups too (the record has no fields for them).
        if (ref->copies() > 1)
            return false;
        for (ObjectId id : ref->attributeIds())
            if (!id.isErased())
                return false;
    }
    const size_t start = out.size();
    RecordOut o(out);
    o.put(uint8_t(kind));
    o.put(uint8_t(paperSpace ? kInPaperSpace : 0));
    o.put(uint64_t(e.database() ? e.handle() : 0));
    o.put(names.indexOf(e.layerBytes()));
    o.put(names.indexOf(e.linetypeBytes()));
    o.put(int32_t(e.colorIndex()));
    o.put(e.thickness());
    switch (kind) {
    case RecordKind::Line: {
        const auto& l = static_cast<const Line&>(e);
        o.vector(l.normal());
        o.point(l.startPoint());
        o.point(l.endPoint());
        break;
    }
    case RecordKind::Circle:
    case RecordKind::Arc: {
        const auto& c = static_cast<const CircularCurve&>(e);
        o.vector(c.normal());
        o.point(c.center());
        o.put(c.radius());
        if (kind == RecordKind::Arc) {
            const auto& a = static_cast<const Arc&>(e);
            o.put(a.startAngle());
            o.put(a.endAngle());
        }
        break;
    }
    case RecordKind::Polyline:
    case RecordKind::PackedPolyline: {
        const auto& pl = static_cast<const Polyline&>(e);
        o.vector(pl.normal());
        o.put(pl.elevation());
        o.put(uint8_t(pl.isClosed() ? 1 : 0));
        o.put(uint32_t(pl.numVerts()));
        const Polyline::Vertices& vertices = pl.vertices();
        Point2d previous(0, 0);
        // The vertices go a batch at a time into room made for the most they can take, which is
        // then cut to what they took.
        constexpr size_t kBatch = 4096, kMostPerVertex = 1 + 5 * sizeof(double);
        const size_t count = vertices.size();
        for (size_t first = 0; first < count; first += kBatch) {
            const size_t last = std::min(count, first + kBatch), at = out.size();
            out.resize(at + (last - first) * kMostPerVertex);
            char* q = out.data() + at;
            for (size_t i = first; i < last; ++i) {
                const Point2d& p = vertices.point(i);
                const double bulge = vertices.bulge(i), sw = vertices.startWidth(i), ew = vertices.endWidth(i);
                const uint8_t fx = numberForm(p.x, previous.x), fy = numberForm(p.y, previous.y);
                const bool zero = bulge == 0, noWidths = sw == 0 && ew == 0;
                *q++ = char(fx | fy << 2 | (zero ? 0 : kVertexBulge) | (noWidths ? 0 : kVertexWidths));
                q = numberTo(q, fx, p.x);
                q = numberTo(q, fy, p.y);
                if (!zero)
                    q = numberTo(q, kDoublePackedNumber, bulge);
                if (!noWidths) {
                    q = numberTo(q, kDoublePackedNumber, sw);
                    q = numberTo(q, kDoublePackedNumber, ew);
                }
                previous = p;
            }
            out.resize(size_t(q - out.data()));
            if (between && last - first == kBatch)
                between();
        }
        break;
    }
    case RecordKind::Text: {
        const auto& t = static_cast<const Text&>(e);
        o.vector(t.normal());
        o.point(t.position());
        o.point(t.alignmentPoint());
        o.put(t.height());
        o.put(t.rotation());
        o.put(t.widthFactor());
        o.put(t.oblique());
        o.put(names.indexOf(t.textStyleBytes()));
        o.put(int32_t(t.generationFlags()));
        o.put(uint8_t(t.horizontalMode()));
        o.put(uint8_t(t.verticalMode()));
        o.bytes(t.textStringBytes());
        break;
    }
    case RecordKind::Insert: {
        const auto* btr = e.database() ? dynamic_cast<const BlockTableRecord*>(
                                             DatabaseAccess::lookup(*e.database(), ref->blockTableRecord()))
                                       : nullptr;
        if (!btr) {
            out.resize(start);
            return false;  // a reference to no block: as groups, as the DXF writer gives it
        }
        o.vector(ref->normal());
        o.put(names.indexOf(btr->getNameBytes()));
        o.point(ref->position());
        const Scale3d s = ref->scaleFactors();
        o.put(s.sx);
        o.put(s.sy);
        o.put(s.sz);
        o.put(ref->rotation());
        break;
    }
    }
    out += xdata;
    return true;
}

namespace {

// Where a record's fields end (its extended data begins), its names in a table of that many; 0
// when the record is not of a kind's size.
size_t fieldsEnd(std::string_view record, size_t names)
{
    RecordIn in(record);
    const auto kind = RecordKind(in.take<uint8_t>());
    const size_t fixed = fixedSize(kind);
    if (!in.ok() || fixed == 0 || record.size() < kCommonSize + fixed)
        return 0;
    in.skip(1 + 8);
    const auto named = [&] { return in.take<uint32_t>() < names; };
    if (!named() || !named())
        return 0;
    in.skip(4 + 8 + 24);
    switch (kind) {
    case RecordKind::Polyline: {
        in.skip(8 + 1);
        const uint32_t count = in.take<uint32_t>();
        if (count > in.left() / kVertexSize)
            return 0;
        in.skip(count * kVertexSize);
        break;
    }
    case RecordKind::PackedPolyline: {
        in.skip(8 + 1);
        const uint32_t count = in.take<uint32_t>();
        if (count > in.left())
            return 0;
        for (uint32_t k = 0; k < count && in.ok(); ++k) {
            bool ok = false;
            in.skip(packedVertexSize(in.take<uint8_t>(), ok));
            if (!ok)
                return 0;
        }
        break;
    }
    case RecordKind::Text: {
        in.skip(10 * 8);
        if (!named())
            return 0;
        in.skip(4 + 1 + 1);
        in.skip(in.take<uint32_t>());
        break;
    }
    case RecordKind::Insert:
        if (!named())
            return 0;
        in.skip(7 * 8);
        break;
    default: in.skip(fixed); break;
    }
    return in.ok() ? record.size() - in.left() : 0;
}

uint32_t indexAt(std::string_view record, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, record.data() + at, 4);
    return v;
}

}  // namespace

// Whether the numbers of a well-sized record are of their groups, as of a DXF: its reals (of the
// common fields, of its kind's fixed ones, of a polyline's vertices) no NaN or infinity, its colour
// one of 0 (by block) to 256 (by layer).
bool numbersFit(std::string_view record)
{
    const auto kind = RecordKind(uint8_t(record[0]));
    constexpr size_t kColor = 1 + 1 + 8 + 4 + 4;
    constexpr size_t kThickness = kCommonSize - 4 * 8;  // the thickness and the normal before the fixed fields
    int32_t color = 0;
    std::memcpy(&color, record.data() + kColor, 4);
    if (color < 0 || color > 256)
        return false;
    size_t from = kCommonSize, count = 0;
    switch (kind) {
    case RecordKind::Line: count = 6; break;
    case RecordKind::Circle: count = 4; break;
    case RecordKind::Arc: count = 6; break;
    case RecordKind::Polyline:
    case RecordKind::PackedPolyline: count = 1; break;
    case RecordKind::Text: count = 10; break;
    case RecordKind::Insert: from += 4, count = 7; break;
    }
    const auto finite = [&](size_t at, size_t n) {
        for (size_t k = 0; k < n; ++k) {
            double v = 0;
            std::memcpy(&v, record.data() + at + 8 * k, 8);
            if (!std::isfinite(v))
                return false;
        }
        return true;
    };
    if (!finite(kThickness, 4) || !finite(from, count))
        return false;
    if (kind != RecordKind::Polyline && kind != RecordKind::PackedPolyline)
        return true;
    // The vertices, after the elevation, the closed flag and their count.
    RecordIn in(record);
    in.skip(kCommonSize + 8 + 1);
    const uint32_t vertices = in.take<uint32_t>();
    for (uint32_t k = 0; k < vertices && in.ok(); ++k) {
        const uint8_t form = kind == RecordKind::PackedPolyline ? in.take<uint8_t>() : kUnpackedVertex;
        for (const uint8_t number : {uint8_t(form & 3), uint8_t(form >> 2 & 3)})
            if (!std::isfinite(packedNumberAt(in.bytes(packedNumberSize(number)).data(), number, 0)))
                return false;
        for (int reals = (form & kVertexBulge ? 1 : 0) + (form & kVertexWidths ? 2 : 0); reals > 0; --reals)
            if (!std::isfinite(in.f()))
                return false;
    }
    return in.ok();
}

bool recordWellFormed(std::string_view record, size_t names)
{
    const size_t end = fieldsEnd(record, names);
    if (end == 0 || !numbersFit(record))
        return false;
    // The extended data's items are walked as the record is read (a record whose items are not
    // well formed gives no entity); here only its size.
    const size_t left = record.size() - end;
    return left == 0 || (left > 4 && indexAt(record, end) == left);
}

uint64_t recordHandle(std::string_view record)
{
    RecordIn in(record);
    in.skip(2);
    const uint64_t h = in.take<uint64_t>();
    return in.ok() ? h : 0;
}

bool recordInPaperSpace(std::string_view record) { return record.size() > 1 && (record[1] & kInPaperSpace); }

RecordReader::RecordReader(Database& db, std::vector<std::string> names, RecordNameSource& source)
    : m_db(db), m_names(std::move(names)), m_ensured(m_names.size()), m_blocks(m_names.size()), m_source(source)
{
}

const std::string& RecordReader::name(uint32_t index, RecordNameSource::Table table)
{
    // Indices are checked with the record's form.
    const std::string& n = m_names[index];
    const uint8_t bit = uint8_t(1u << table);
    if (!(m_ensured[index] & bit)) {
        // The writer leaves the default linetype out of an entity's groups: it names nothing.
        if (table != RecordNameSource::Linetype || n != kByLayer)
            m_source.ensureName(table, n);
        m_ensured[index] |= bit;
    }
    return n;
}

#define CAD_RECORD_TRY(expr)               \
    do {                                   \
        if ((expr) != ErrorStatus::eOk)    \
            return nullptr;                \
    } while (0)

std::unique_ptr<Entity> RecordReader::read(std::string_view record)
{
    const size_t end = fieldsEnd(record, m_names.size());
    if (end == 0)
        return nullptr;
    // The names first, as the DXF reader makes sure of those an entity's groups give before it
    // gives the entity its values: layer, linetype, style or block, applications.
    const auto kind = RecordKind(record[0]);
    const std::string& layerName = name(indexAt(record, 10), RecordNameSource::Layer);
    const std::string& linetypeName = name(indexAt(record, 14), RecordNameSource::Linetype);
    if (kind == RecordKind::Text)
        name(indexAt(record, kCommonSize + 10 * 8), RecordNameSource::TextStyle);
    else if (kind == RecordKind::Insert)
        name(indexAt(record, kCommonSize), RecordNameSource::Block);
    const std::string_view xdata = record.substr(end);
    bool repeated = false;
    // A block met before was walked then: its applications are made sure of, none named twice.
    const char* const walked = xdata.empty() ? nullptr : m_walked.find(xdata);
    if (!xdata.empty() && !walked && !walkApplications(xdata, repeated))
        return nullptr;

    RecordIn in(record);
    in.skip(1 + 1 + 8);
    in.skip(4 + 4);
    const int32_t color = in.take<int32_t>();
    const double thickness = in.f();
    Vector3d normal = in.vector();
    if (normal.isZeroLength())
        normal = Vector3d::kZAxis;  // as a file's groups without a normal give it
    // The normal a new entity has: setting it again changes nothing (a text's setter does more).
    const bool alongZ = isWorldZ(normal);

    std::unique_ptr<Entity> e;
    switch (kind) {
    case RecordKind::Line: e = std::make_unique<Line>(); break;
    case RecordKind::Circle: e = std::make_unique<Circle>(); break;
    case RecordKind::Arc: e = std::make_unique<Arc>(); break;
    case RecordKind::Polyline:
    case RecordKind::PackedPolyline: e = std::make_unique<Polyline>(); break;
    case RecordKind::Text: e = std::make_unique<Text>(); break;
    case RecordKind::Insert: e = std::make_unique<BlockReference>(); break;
    default: return nullptr;
    }
    // In the order the DXF reader gives them: names first, then the common properties.
    CAD_RECORD_TRY(e->setLayerBytes(layerName));
    CAD_RECORD_TRY(e->setLinetypeBytes(linetypeName));
    if (color >= 0 && color <= 256)
        CAD_RECORD_TRY(e->setColorIndex(color));
    if (e->hasThickness())
        CAD_RECORD_TRY(e->setThickness(thickness));

    switch (kind) {
    case RecordKind::Line: {
        auto& l = static_cast<Line&>(*e);
        const Point3d start = in.point(), end = in.point();
        CAD_RECORD_TRY(l.setStartPoint(start));
        CAD_RECORD_TRY(l.setEndPoint(end));
        if (!alongZ)
            CAD_RECORD_TRY(l.setNormal(normal));
        break;
    }
    case RecordKind::Circle:
    case RecordKind::Arc: {
        auto& c = static_cast<CircularCurve&>(*e);
        const Point3d center = in.point();
        const double radius = in.f();
        if (!alongZ)
            CAD_RECORD_TRY(c.setNormal(normal));
        CAD_RECORD_TRY(c.setCenter(center));
        CAD_RECORD_TRY(c.setRadius(radius));
        if (kind == RecordKind::Arc) {
            auto& a = static_cast<Arc&>(*e);
            const double start = in.f(), end = in.f();
            CAD_RECORD_TRY(a.setStartAngle(start));
            CAD_RECORD_TRY(a.setEndAngle(end));
        }
        break;
    }
    case RecordKind::Polyline:
    case RecordKind::PackedPolyline: {
        auto& pl = static_cast<Polyline&>(*e);
        const double elevation = in.f();
        const bool closed = in.take<uint8_t>() & 1;
        const uint32_t count = in.take<uint32_t>();
        if (!alongZ)
            CAD_RECORD_TRY(pl.setNormal(normal));
        CAD_RECORD_TRY(pl.setElevation(elevation));
        CAD_RECORD_TRY(pl.setClosed(closed));
        // Room for the vertices the record holds (five numbers each, packed a byte at least), not
        // for what its count says.
        const bool packed = kind == RecordKind::PackedPolyline;
        DatabaseAccess::reserveVertices(pl, std::min<size_t>(count, in.left() / (packed ? 1 : kVertexSize)));
        Point2d p(0, 0);
        const auto number = [&](uint8_t form, double& v) {
            const std::string_view b = in.bytes(packedNumberSize(form));
            if (in.ok())
                v = packedNumberAt(b.data(), form, v);
        };
        for (uint32_t k = 0; k < count; ++k) {
            const uint8_t form = packed ? in.take<uint8_t>() : kUnpackedVertex;
            number(form & 3, p.x);
            number(form >> 2 & 3, p.y);
            const double bulge = form & kVertexBulge ? in.f() : 0;
            const double sw = form & kVertexWidths ? in.f() : 0, ew = form & kVertexWidths ? in.f() : 0;
            CAD_RECORD_TRY(pl.addVertexAt(k, p, bulge, std::max(0.0, sw), std::max(0.0, ew)));
        }
        break;
    }
    case RecordKind::Text: {
        auto& t = static_cast<Text&>(*e);
        const Point3d position = in.point(), alignment = in.point();
        const double height = in.f(), rotation = in.f(), widthFactor = in.f(), oblique = in.f();
        const uint32_t style = in.take<uint32_t>();
        const int32_t flags = in.take<int32_t>();
        const uint8_t h = in.take<uint8_t>(), v = in.take<uint8_t>();
        const std::string_view text = in.bytes(in.take<uint32_t>());
        // As applyDxfValues gives a text's groups.
        CAD_RECORD_TRY(t.setNormal(normal));
        CAD_RECORD_TRY(t.setHeight(std::max(0.0, height)));
        CAD_RECORD_TRY(t.setRotation(rotation));
        CAD_RECORD_TRY(t.setWidthFactor(widthFactor > 0 ? widthFactor : 1));
        CAD_RECORD_TRY(t.setOblique(oblique));
        CAD_RECORD_TRY(t.setTextStringBytes(std::string(text)));
        CAD_RECORD_TRY(t.setTextStyleBytes(name(style, RecordNameSource::TextStyle)));
        CAD_RECORD_TRY(t.setGenerationFlags(flags));
        const auto hmode = h <= 5 ? TextHorzMode(h) : TextHorzMode::Left;
        const auto vmode = v <= 3 ? TextVertMode(v) : TextVertMode::Base;
        CAD_RECORD_TRY(t.setHorizontalMode(hmode));
        CAD_RECORD_TRY(t.setVerticalMode(vmode));
        CAD_RECORD_TRY(t.setPosition(position));
        // A text placed by its position alone keeps no other point.
        const bool placed = hmode == TextHorzMode::Left && vmode == TextVertMode::Base;
        CAD_RECORD_TRY(t.setAlignmentPoint(placed ? position : alignment));
        break;
    }
    case RecordKind::Insert: {
        auto& r = static_cast<BlockReference&>(*e);
        const uint32_t block = in.take<uint32_t>();
        const Point3d position = in.point();
        const double sx = in.f(), sy = in.f(), sz = in.f(), rotation = in.f();
        if (m_blocks[block].isNull())
            m_blocks[block] = m_db.blockIdBytes(m_names[block]);
        if (m_blocks[block].isNull())
            return nullptr;
        CAD_RECORD_TRY(r.setBlockTableRecord(m_blocks[block]));
        if (!alongZ)
            CAD_RECORD_TRY(r.setNormal(normal));
        CAD_RECORD_TRY(r.setPosition(position));
        const auto scale = [](double s) { return s == 0 ? 1.0 : s; };
        CAD_RECORD_TRY(r.setScaleFactors({scale(sx), scale(sy), scale(sz)}));
        CAD_RECORD_TRY(r.setRotation(rotation));
        break;
    }
    }
    if (walked) {
        DatabaseAccess::setSharedXData(*e, walked);
    } else if (!xdata.empty()) {
        DatabaseAccess::setPackedXData(*e, xdata);
        if (repeated) {
            // An application named twice is merged as setXDataBytes merges it.
            XData items = e->xDataBytes();
            DatabaseAccess::setXData(*e, {});
            CAD_RECORD_TRY(e->setXDataBytes(std::move(items)));
        } else {
            // Found again by the copy in the drawing's arena, which lasts as long as the drawing
            // (a copy on the heap goes with its entity, which may not last).
            const std::string_view kept = DatabaseAccess::packedXData(*e);
            if (ObjectArena::owns(kept.data()))
                m_walked.add(kept);
        }
    }
    return e;
}

#undef CAD_RECORD_TRY

bool RecordReader::walkApplications(std::string_view block, bool& repeated)
{
    // Each application is registered, as the DXF reader registers those an entity names.
    std::string_view seen[4];
    size_t count = 0;
    return walkXData(block, [&](std::string_view app) {
        for (size_t k = 0; k < std::min(count, std::size(seen)); ++k)
            repeated |= sameName(seen[k], app);
        repeated |= count >= std::size(seen);
        if (count < std::size(seen))
            seen[count] = app;
        ++count;
        if (m_applications.find(app) == m_applications.end()) {
            const std::string& name = *m_applications.emplace(app).first;
            m_source.ensureName(RecordNameSource::Application, name);
        }
        return true;
    });
}

}  // namespace cad
