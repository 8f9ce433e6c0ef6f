#include "cad/editor/drawingpainter.h"

#include "cad/database/databaseaccess.h"
#include "cad/editor/paintcache.h"
#include "cad/drawingtext.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cad::detail {

namespace {

// What is smaller than this each way on screen shows as a dot.
constexpr double kDotPixels = 2;
// A text less tall than this on screen cannot be read: a line through its box stands for it.
constexpr double kReadablePixels = 3;
// A text of more bytes than this is laid out only as far as the view shows it.
constexpr size_t kLongTextBytes = 1024;
// A long text is measured this many bytes at a time where the view does not show it.
constexpr size_t kMeasureChunkBytes = 4096;
// The most elements of a path drawn at once (a path holds two for each line).
constexpr int kPathElements = 1 << 16;
// How far a run of segments drawn as one may stray from it, in device pixels.
constexpr double kRunTolerance = 0.25;
// Copies of an array closer than this, in device pixels, are drawn a few to the pixel.
constexpr double kCopyPixels = 0.5;
// Lines of a multiline text closer than this, in pixels, are drawn a stroke to the pixel.
constexpr double kTextLinePixels = 1;

// The matrix of what `own` places (a reference, a text), inside a block that m places; at the top,
// m is the world's own.
Matrix3d placed(const Matrix3d& m, bool top, const Matrix3d& own) { return top ? own : m * own; }

bool isPlainByte(char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\\'; }

struct MeasuredChunk {
    size_t end = 0;
    double heights = 0;  // its width by the simple measure, in text heights
};

// The characters from `at` on, about kMeasureChunkBytes of them, ended between two characters.
MeasuredChunk measureTextChunk(const std::string& bytes, size_t at, int codePage)
{
    const size_t limit = std::min(bytes.size(), at + kMeasureChunkBytes);
    size_t end = at;
    bool plain = true;
    while (end < limit) {
        if (isPlainByte(bytes[end])) {
            ++end;
            continue;
        }
        plain = false;
        end += std::max<size_t>(1, textCharacterLength(bytes, end, codePage));
    }
    end = std::min(end, bytes.size());
    return {end, plain ? 0.6 * double(end - at) : textWidthInHeights(codePage, bytes.substr(at, end - at))};
}

double textHeightsOf(const std::string& bytes, int codePage)
{
    double w = 0;
    for (size_t at = 0; at < bytes.size();) {
        const MeasuredChunk c = measureTextChunk(bytes, at, codePage);
        w += c.heights;
        at = c.end;
    }
    return w;
}

// The characters of a text whose boxes reach into [from, to] (text heights from its start, by
// the simple measure): their bytes and where they begin and end.
struct TextSpan {
    size_t begin = 0, end = 0;
    double x0 = 0, x1 = 0;
};

TextSpan textSpanWithin(const std::string& bytes, int codePage, double from, double to)
{
    size_t at = 0;
    double x = 0;
    // What lies before the view is measured a chunk at a time, not walked.
    while (at < bytes.size()) {
        const MeasuredChunk c = measureTextChunk(bytes, at, codePage);
        if (x + c.heights >= from)
            break;
        x += c.heights;
        at = c.end;
    }
    TextSpan span{at, at, x, x};
    bool started = false;
    while (at < bytes.size() && x <= to) {
        const size_t n = isPlainByte(bytes[at]) ? 1 : std::max<size_t>(1, textCharacterLength(bytes, at, codePage));
        const size_t next = std::min(bytes.size(), at + n);
        const double w = n == 1 && isPlainByte(bytes[at]) ? 0.6 : textWidthInHeights(codePage, bytes.substr(at, next - at));
        if (!started && x + w >= from) {
            started = true;
            span.begin = at;
            span.x0 = x;
        }
        x += w;
        at = next;
        if (started) {
            span.end = at;
            span.x1 = x;
        }
    }
    return span;
}

// A box that holds a polyline of these vertices (in the plane of the normal at the elevation)
// with its width: each arc segment lies within its chord's box grown by its height off the
// chord (bulge times half the chord), or, past a half circle, by its diameter.
bool polylineBox(const Polyline::Vertices& vertices, bool closed, double elevation, const Vector3d& normal,
                 double width, Extents3d& box)
{
    box = {};
    Point2d low, high;
    if (!vertices.bounds(low, high))
        return false;
    double grow = width > 0 ? width / 2 : 0;
    for (size_t i = 0; vertices.anyBulge() && i < vertices.size(); ++i) {
        const Point2d& a = vertices.point(i);
        const double bulge = std::fabs(vertices.bulge(i));
        if (bulge == 0 || (i + 1 == vertices.size() && !closed))
            continue;
        const Point2d& b = vertices.point((i + 1) % vertices.size());
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        const double off = bulge <= 1 ? bulge * chord / 2 : chord * (1 + bulge * bulge) / (2 * bulge);
        grow = std::max(grow, off + (width > 0 ? width / 2 : 0));
    }
    box = Extents3d(Point3d(low.x - grow, low.y - grow, elevation), Point3d(high.x + grow, high.y + grow, elevation));
    if (!(normal == Vector3d::kZAxis))
        box = box.transformed(Matrix3d::planeToWorld(normal));
    return box.isValid();
}

}  // namespace

double DrawingPainter::Projection::length(const Vector3d& v) const
{
    return std::hypot(r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z, r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z);
}

DrawingPainter::Projection DrawingPainter::Projection::after(const Matrix3d& m) const
{
    Projection p;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            p.r[row][col] =
                r[row][0] * m(0, col) + r[row][1] * m(1, col) + r[row][2] * m(2, col) + r[row][3] * m(3, col);
    return p;
}

namespace {

double devicePixelRatio(const QPainter& p) { return p.device() ? p.device()->devicePixelRatio() : 1.0; }

}  // namespace

DrawingPainter::DrawingPainter(QPainter& painter, const Database& db, const ViewTransform& view,
                               const PaintOptions& options)
    : m_p(painter), m_db(db), m_view(view), m_opt(options),
      m_canText(qobject_cast<QGuiApplication*>(QCoreApplication::instance())), m_codePage(textCodePage(&db)),
      m_pixels(QPointF(0, 0), QSizeF(view.size())), m_devicePixel(1 / devicePixelRatio(painter)), m_palette(257),
      m_runs(kRunTolerance * m_devicePixel)
{
    m_world = projection(Matrix3d());
}

DrawingPainter::~DrawingPainter() = default;

void DrawingPainter::paintModelSpace()
{
    if (!m_opt.cache) {
        paintBlock(m_db.modelSpaceId(), Matrix3d(), {m_opt.foreground.rgba(), nullptr, true});
    } else {
        ModelSpaceIndex& index = m_opt.cache->data().index;
        const ModelSpaceIndex::Look look{m_opt.foreground.rgba(), m_opt.monochrome};
        if (const std::vector<ModelSpaceIndex::Entry>* entries = index.entries(m_db, look))
            paintEntries(*entries);
        else
            index.keep(m_db, look, paintFindingModelSpace());
    }
    flush();
}

// ---- Where things land ------------------------------------------------------------------------

DrawingPainter::Projection DrawingPainter::projection(const Matrix3d& m) const
{
    const double s = m_view.pixelsPerUnit();
    const Point2d c = m_view.center();
    const QSize size = m_view.size();
    Projection p;
    for (int col = 0; col < 4; ++col) {
        p.r[0][col] = s * m(0, col);
        p.r[1][col] = -s * m(1, col);
    }
    p.r[0][3] += size.width() / 2.0 - c.x * s;
    p.r[1][3] += size.height() / 2.0 + c.y * s;
    return p;
}

QRectF DrawingPainter::pixelRect(const Extents3d& box, const Projection& p) const
{
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    const bool flat = box.minPoint.z == box.maxPoint.z;
    for (int k = 0; k < (flat ? 4 : 8); ++k) {
        const QPointF q = p.map({k & 1 ? box.maxPoint.x : box.minPoint.x, k & 2 ? box.maxPoint.y : box.minPoint.y,
                                 k & 4 ? box.maxPoint.z : box.minPoint.z});
        x0 = std::min(x0, q.x());
        x1 = std::max(x1, q.x());
        y0 = std::min(y0, q.y());
        y1 = std::max(y1, q.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

bool DrawingPainter::inView(const QRectF& r) const
{
    // A pixel more each way for the pen; written so that a box of no number is never in view.
    return r.right() >= m_pixels.left() - 1 && r.left() <= m_pixels.right() + 1 && r.bottom() >= m_pixels.top() - 1
           && r.top() <= m_pixels.bottom() + 1;
}

bool DrawingPainter::isDot(const QRectF& r) { return r.width() < kDotPixels && r.height() < kDotPixels; }

DrawingPainter::Block* DrawingPainter::block(ObjectId id)
{
    if (auto it = m_blocks.find(id.handle()); it != m_blocks.end())
        return &it->second;
    auto* btr = dynamic_cast<BlockTableRecord*>(DatabaseAccess::lookup(m_db, id));
    if (!btr)
        return nullptr;
    Block& b = m_blocks[id.handle()];
    b.origin = btr->origin();
    const std::vector<ObjectId>& ids = DatabaseAccess::entities(*btr);
    b.entities.reserve(ids.size());
    for (ObjectId eid : ids) {
        const DbObject* o = DatabaseAccess::lookup(m_db, eid);
        if (o && !o->isErased())
            if (const Entity* e = asEntity(o))
                b.entities.push_back(e);
    }
    return &b;
}

const Entity* DrawingPainter::asEntity(const DbObject* o)
{
    if (!o)
        return nullptr;
    // What dynamic_cast finds, once for each kind of object: a cast that walks the class tree for
    // each of a large drawing's entities costs a good part of a paint.
    const std::type_info* const type = &typeid(*o);
    for (const auto& [known, isEntity] : m_entityTypes)
        if (known == type)
            return isEntity ? static_cast<const Entity*>(o) : nullptr;
    const Entity* e = dynamic_cast<const Entity*>(o);
    m_entityTypes.emplace_back(type, e != nullptr);
    return e;
}

// The block with the box of what it draws in its coordinates; null when it draws nothing (a
// block inside itself adds nothing to itself).
const DrawingPainter::Block* DrawingPainter::measuredBlock(ObjectId id)
{
    Block* b = block(id);
    if (!b || b->state == Block::Measuring)
        return nullptr;
    if (b->state == Block::Listed) {
        if (!m_measureWalk.enter(id))
            return nullptr;
        b->state = Block::Measuring;
        Extents3d box;
        for (const Entity* e : b->entities) {
            Extents3d one;
            if (ownBox(*e, one))
                box.addExt(one);
        }
        m_measureWalk.leave();
        b->box = box;
        for (int k = 0; box.isValid() && k < 8; ++k) {
            const Point3d corner(k & 1 ? box.maxPoint.x : box.minPoint.x, k & 2 ? box.maxPoint.y : box.minPoint.y,
                                 k & 4 ? box.maxPoint.z : box.minPoint.z);
            b->reach = std::max(b->reach, corner.distanceTo(b->origin));
        }
        b->state = Block::Measured;
    }
    return b->box.isValid() ? b : nullptr;
}

// A box that holds what an entity draws, in its block's coordinates; false when it draws nothing.
// A text of many bytes is taken at its longest (a height a byte), not measured.
bool DrawingPainter::ownBox(const Entity& e, Extents3d& box)
{
    box = {};
    switch (e.entityType()) {
    case EntityType::BlockReference:
    case EntityType::Dimension: {
        // A ball about the insertion point that holds the block as the reference turns and
        // scales it: found without the reference's matrix.
        const auto& r = static_cast<const BlockReference&>(e);
        if (const Block* b = measuredBlock(r.blockTableRecord())) {
            const Scale3d s = r.scaleFactors();
            const double reach = b->reach * std::max({std::fabs(s.sx), std::fabs(s.sy), std::fabs(s.sz)});
            box = Extents3d(r.position() - Vector3d(reach, reach, reach), r.position() + Vector3d(reach, reach, reach));
            box = r.arrayExtents(box);
        }
        for (ObjectId id : r.attributeIds())
            if (const auto* a = dynamic_cast<const Attribute*>(DatabaseAccess::lookup(m_db, id));
                a && !a->isErased() && !a->isInvisible()) {
                Extents3d one;
                if (ownBox(*a, one))
                    box.addExt(one);
            }
        return box.isValid();
    }
    case EntityType::Text:
    case EntityType::Attribute:
    case EntityType::AttributeDefinition: {
        const auto& t = static_cast<const Text&>(e);
        const std::string& bytes = e.entityType() == EntityType::AttributeDefinition
                                       ? static_cast<const AttributeDefinition&>(e).tagBytes()
                                       : t.textStringBytes();
        const double h = t.height(), unit = h * t.widthFactor();
        double length = bytes.size() > kLongTextBytes ? double(bytes.size()) * unit : textHeightsOf(bytes, m_codePage) * unit;
        if (e.entityType() != EntityType::AttributeDefinition
            && (t.horizontalMode() == TextHorzMode::Aligned || t.horizontalMode() == TextHorzMode::Fit))
            length = t.position().distanceTo(t.alignmentPoint());
        if (bytes.empty() || !(h > 0) || !(length > 0))
            return false;
        // Room below the baseline and above the height for what glyphs reach there.
        box = Extents3d(Point3d(0, -h / 2), Point3d(length, 1.5 * h)).transformed(t.textToWorld());
        return box.isValid();
    }
    case EntityType::MText: {
        const auto& t = static_cast<const MText&>(e);
        // No line is longer, and there are no more lines, than the contents have bytes.
        const double reach = (double(t.contentsBytes().size()) + 1) * t.textHeight() * 2;
        if (t.contentsBytes().empty() || !(reach > 0))
            return false;
        box = Extents3d(t.location() - Vector3d(reach, reach, reach), t.location() + Vector3d(reach, reach, reach));
        return box.isValid();
    }
    case EntityType::Circle:
    case EntityType::Arc: {
        const auto& c = static_cast<const CircularCurve&>(e);
        const Vector3d r(c.radius(), c.radius(), c.radius());
        box = Extents3d(c.center() - r, c.center() + r);
        return box.isValid();
    }
    case EntityType::Polyline: {
        const auto& pl = static_cast<const Polyline&>(e);
        return polylineBox(pl.vertices(), pl.isClosed(), pl.elevation(), pl.normal(), pl.constantWidth(), box);
    }
    case EntityType::Polyline2d: {
        const auto& pl = static_cast<const Polyline2d&>(e);
        return polylineBox(pl.vertices(), pl.isClosed(), pl.elevation(), pl.normal(), pl.constantWidth(), box);
    }
    case EntityType::Other:
        return false;  // kept, not drawn
    default:
        return e.getGeomExtents(box) == ErrorStatus::eOk && box.isValid();
    }
}

// ---- Colours and layers -----------------------------------------------------------------------

const DrawingPainter::LayerLook& DrawingPainter::layerLook(const std::string& name)
{
    if (&name == m_lastLayerName)
        return *m_lastLayer;
    auto [it, added] = m_layers.try_emplace(name);
    if (added) {
        const auto* layer = dynamic_cast<const LayerTableRecord*>(DatabaseAccess::lookup(m_db, m_db.layerIdBytes(name)));
        if (layer) {
            it->second.shown = !layer->isOff() && !layer->isFrozen();
            it->second.color = layer->colorIndex();
        }
    }
    m_lastLayerName = &name;
    m_lastLayer = &it->second;
    return it->second;
}

QRgb DrawingPainter::colorOf(int index)
{
    if (index < 0 || index > 256)
        index = 7;
    std::optional<QRgb>& c = m_palette[size_t(index)];
    if (!c)
        c = colorOfIndex(index, m_opt.foreground).rgba();
    return *c;
}

bool DrawingPainter::resolve(const Entity& e, const Inherited& in, QRgb& color, const std::string*& layer)
{
    layer = &e.layerBytes();
    if (!in.top && in.layer && !in.layer->empty() && *layer == kLayerZero)
        layer = in.layer;
    const LayerLook& look = layerLook(*layer);
    if (!look.shown)
        return false;
    if (m_opt.monochrome) {
        color = m_opt.foreground.rgba();
        return true;
    }
    int c = e.colorIndex();
    if (c == kColorByLayer)
        c = look.color;
    color = c == kColorByBlock && !in.top ? in.byBlock : colorOf(c);
    return true;
}

// ---- Model space, blocks and entities ---------------------------------------------------------

// The first paint of model space with an index: each entity is opened once, its entry found and
// painted from at once, as paintEntries paints from the entries kept.
std::vector<ModelSpaceIndex::Entry> DrawingPainter::paintFindingModelSpace()
{
    std::vector<ModelSpaceIndex::Entry> entries;
    const Block* ms = block(m_db.modelSpaceId());
    if (!ms)
        return entries;
    entries.reserve(ms->entities.size());
    const Inherited top{m_opt.foreground.rgba(), nullptr, true};
    const bool painting = m_walk.enter(m_db.modelSpaceId());
    for (const Entity* e : ms->entities) {
        QRgb color;
        const std::string* layer;
        Extents3d box;
        if (!resolve(*e, top, color, layer) || !ownBox(*e, box))
            continue;
        entries.push_back(
            ModelSpaceIndex::entry(e->handle(), box.minPoint.x, box.minPoint.y, box.maxPoint.x, box.maxPoint.y, color));
        if (painting)
            paintEntry(entries.back(), e);
    }
    if (painting)
        m_walk.leave();
    return entries;
}

void DrawingPainter::paintEntries(const std::vector<ModelSpaceIndex::Entry>& entries)
{
    // Inside model space, as paintBlock would be: blocks are followed as deep as from there.
    if (!m_walk.enter(m_db.modelSpaceId()))
        return;
    for (const ModelSpaceIndex::Entry& entry : entries)
        paintEntry(entry, nullptr);
    m_walk.leave();
}

void DrawingPainter::paintEntry(const ModelSpaceIndex::Entry& entry, const Entity* e)
{
    // The world's projection keeps X and Y apart (what pixelRect gives for a box of model space).
    const double sx = m_world.r[0][0], dx = m_world.r[0][3], sy = m_world.r[1][1], dy = m_world.r[1][3];
    const QRectF px(QPointF(sx * entry.x0 + dx, sy * entry.y1 + dy), QPointF(sx * entry.x1 + dx, sy * entry.y0 + dy));
    if (!inView(px))
        return;
    if (isDot(px)) {
        dot(px.center(), entry.color);
        return;
    }
    if (!e) {
        e = asEntity(DatabaseAccess::lookup(m_db, ObjectId(m_db.serial(), entry.handle)));
        if (!e || e->isErased())
            return;
    }
    // Its colour and its box are the entry's: what entity() would find again.
    static const Matrix3d identity;
    shape(*e, identity, m_world, {m_opt.foreground.rgba(), nullptr, true}, entry.color, &e->layerBytes());
}

void DrawingPainter::paintBlock(ObjectId id, const Matrix3d& m, const Inherited& in)
{
    Block* b = block(id);
    if (!b || !m_walk.enter(id))
        return;
    const Projection p = projection(m);
    for (const Entity* e : b->entities) {
        if (m_walk.depth() > 1 && !m_walk.visit())
            break;
        entity(*e, m, p, in);
    }
    m_walk.leave();
}

void DrawingPainter::entity(const Entity& e, const Matrix3d& m, const Projection& p, const Inherited& in)
{
    QRgb color;
    const std::string* layer;
    if (!resolve(e, in, color, layer))
        return;
    if (e.entityType() == EntityType::AttributeDefinition && !in.top)
        return;  // inside a block the references' attributes show instead
    Extents3d box;
    if (!ownBox(e, box))
        return;
    const QRectF px = pixelRect(box, p);
    if (!inView(px))
        return;
    if (isDot(px)) {
        dot(px.center(), color);
        return;
    }
    shape(e, m, p, in, color, layer);
}

void DrawingPainter::shape(const Entity& e, const Matrix3d& m, const Projection& p, const Inherited& in, QRgb color,
                           const std::string* layer)
{
    switch (e.entityType()) {
    case EntityType::BlockReference:
    case EntityType::Dimension:
        reference(static_cast<const BlockReference&>(e), m, p, in.top, color, layer);
        return;
    case EntityType::AttributeDefinition: {
        const auto& ad = static_cast<const AttributeDefinition&>(e);
        text(ad, m, in.top, color, &ad.tagBytes());
        return;
    }
    case EntityType::Text:
    case EntityType::Attribute:
        text(static_cast<const Text&>(e), m, in.top, color);
        return;
    case EntityType::MText:
        mtext(static_cast<const MText&>(e), m, in.top, color);
        return;
    default:
        curves(e, p, color);
    }
}

void DrawingPainter::reference(const BlockReference& r, const Matrix3d& m, const Projection& p, bool top, QRgb color,
                               const std::string* layer)
{
    const Inherited inner{color, layer, false};
    if (r.copies() == 1)
        paintBlock(r.blockTableRecord(), placed(m, top, r.blockTransform()), inner);
    else
        array(r, m, p, top, color, layer);
    for (ObjectId id : r.attributeIds()) {
        const auto* a = dynamic_cast<const Attribute*>(DatabaseAccess::lookup(m_db, id));
        if (!a || a->isErased() || a->isInvisible())
            continue;
        QRgb ac;
        const std::string* al;
        if (resolve(*a, inner, ac, al))
            text(*a, m, top, ac);
    }
}

namespace {

// Narrows [lo, hi] to the whole numbers n where `from <= n * step + at <= to`; lo > hi when there
// are none.
void keepWithin(double step, double at, double from, double to, double& lo, double& hi)
{
    if (step == 0) {
        if (!(at >= from && at <= to))
            hi = -1;
        return;
    }
    double a = (from - at) / step, b = (to - at) / step;
    if (step < 0)
        std::swap(a, b);
    // A copy more each way for what rounding takes; each copy is tested by itself after.
    lo = std::max(lo, std::floor(a) - 1);
    hi = std::min(hi, std::ceil(b) + 1);
    if (!(lo <= hi))
        hi = lo - 1;
}

// How many copies apart those drawn may lie, for a step between copies of `step` pixels.
int copyStride(const QPointF& step, double most)
{
    const double px = std::max(std::fabs(step.x()), std::fabs(step.y()));
    if (!(px < most))
        return 1;
    return px > 0 ? int(std::clamp(std::floor(most / px), 1.0, double(BlockReference::kMaxArraySide)))
                  : BlockReference::kMaxArraySide;
}

}  // namespace

void DrawingPainter::array(const BlockReference& r, const Matrix3d& m, const Projection& p, bool top, QRgb color,
                           const std::string* layer)
{
    const Block* b = measuredBlock(r.blockTableRecord());
    if (!b)
        return;
    const Inherited inner{color, layer, false};
    // Each copy as a reference of its own, a dot where it is too small to see, found from where
    // the first copy lies and the steps along columns and rows in pixels: copies outside the view
    // are not visited. Where copies lie closer than half a device pixel, some are left out, so
    // that those drawn lie that close: each left out lies within a quarter pixel of one drawn
    // each way. Each drawn counts as a visit of the walk, so that an array of very many copies
    // seen close ends in bounded time.
    const Scale3d s = r.scaleFactors();
    const double reach = b->reach * std::max({std::fabs(s.sx), std::fabs(s.sy), std::fabs(s.sz)});
    const Vector3d ball(reach, reach, reach);
    const QRectF first = pixelRect(Extents3d(r.position() - ball, r.position() + ball), p);
    const QPointF origin = p.map(r.position());
    const QPointF column = p.map(r.position() + r.copyOffset(1, 0)) - origin;
    const QPointF row = p.map(r.position() + r.copyOffset(0, 1)) - origin;
    if (!std::isfinite(first.width()) || !std::isfinite(first.height()))
        return;
    const int columnStride = copyStride(column, kCopyPixels * m_devicePixel);
    const int rowStride = copyStride(row, kCopyPixels * m_devicePixel);
    // The view as inView takes it, less the first copy's box about its point.
    const double left = m_pixels.left() - 1 - (first.right() - origin.x()),
                 right = m_pixels.right() + 1 - (first.left() - origin.x()),
                 up = m_pixels.top() - 1 - (first.bottom() - origin.y()),
                 down = m_pixels.bottom() + 1 - (first.top() - origin.y());
    const auto nextOf = [](int n, int stride, int last) { return n == last ? last + 1 : std::min(last, n + stride); };
    const int lastRow = r.rows() - 1;
    for (int y = 0; y <= lastRow; y = nextOf(y, rowStride, lastRow)) {
        const QPointF at = origin + row * double(y);
        double lo = 0, hi = r.columns() - 1;
        keepWithin(column.x(), at.x(), left, right, lo, hi);
        keepWithin(column.y(), at.y(), up, down, lo, hi);
        if (lo > hi)
            continue;
        // Strides count from the first column, so that each row draws the same columns.
        const int lastColumn = int(hi);
        int x = int(lo) / columnStride * columnStride;
        for (; x <= lastColumn; x = nextOf(x, columnStride, lastColumn)) {
            if (!m_walk.visit())
                return;
            const Vector3d d = r.copyOffset(x, y);
            const QRectF px = pixelRect(Extents3d(r.position() + d - ball, r.position() + d + ball), p);
            if (!inView(px))
                continue;
            if (isDot(px))
                dot(px.center(), color);
            else
                paintBlock(r.blockTableRecord(), placed(m, top, Matrix3d::translation(d) * r.blockTransform()), inner);
        }
    }
}

void DrawingPainter::curves(const Entity& e, const Projection& p, QRgb color)
{
    double width = 0;
    if (e.entityType() == EntityType::Polyline)
        width = static_cast<const Polyline&>(e).constantWidth();
    else if (e.entityType() == EntityType::Polyline2d)
        width = static_cast<const Polyline2d&>(e).constantWidth();
    // The width as the largest scale of the block's matrix shows it.
    width = width > 0 ? width * std::max(p.length({1, 0, 0}), std::max(p.length({0, 1, 0}), p.length({0, 0, 1}))) : 0;
    const bool dashed = e.isHighlighted();
    use({color, std::max(1.0, width), dashed});
    const auto draw = [&](const CurvePiece& piece) {
        if (piece.kind == CurvePiece::Segment) {
            line(p.map(piece.seg.start), p.map(piece.seg.end));
            return;
        }
        const EllipArc3d& a = piece.arc;
        const QPointF center = p.map(a.center);
        const QPointF major = p.map(a.center + a.major) - center, minor = p.map(a.center + a.minor) - center;
        const double sweep = a.endParam - a.startParam;
        const double radius = std::max(std::hypot(major.x(), major.y()), std::hypot(minor.x(), minor.y()));
        // Chords of about two pixels on a small arc, longer ones on a large arc.
        const double chords = std::min(sweep * std::sqrt(std::max(radius, 1.0)) * 2, sweep * radius / 2);
        const int n = std::clamp(int(std::ceil(chords)), 2, 720);
        // Each point is the last one turned on by a step: no sine and cosine a point.
        const double cs = std::cos(sweep / n), sn = std::sin(sweep / n);
        double c = std::cos(a.startParam), si = std::sin(a.startParam);
        m_polygon.resize(n + 1);
        for (int i = 0; i <= n; ++i) {
            m_polygon[i] = center + major * c + minor * si;
            const double nc = c * cs - si * sn;
            si = si * cs + c * sn;
            c = nc;
        }
        m_path.addPolygon(m_polygon);
    };
    if (e.entityType() != EntityType::Polyline) {
        for (const CurvePiece& piece : e.curvePieces())
            draw(piece);
    } else {
        // A segment at a time: a polyline of millions of vertices is not listed as pieces first,
        // and its vertices go from its plane to the pixels by one projection.
        const auto& pl = static_cast<const Polyline&>(e);
        const Polyline::Vertices& v = pl.vertices();
        const Projection onPlane =
            p.after(Matrix3d::planeToWorld(pl.normal()) * Matrix3d::translation({0, 0, pl.elevation()}));
        const auto map = [&](const Point2d& q) { return onPlane.map(Point3d(q.x, q.y, 0)); };
        // The runs are gathered in a copy of the painter's that the walk keeps to itself (and the
        // compiler in registers), given back after it; straight segments are line()'s work inline.
        SegmentRuns runs = m_runs;
        const auto drawRun = [this](const QPointF& from, const QPointF& to) { pathLine(from, to); };
        const bool dashedLines = m_stroke.dashed;
        QPointF end = v.empty() ? QPointF() : map(v.point(0));
        for (unsigned i = 0, n = pl.numSegments(); i < n; ++i) {
            const Point2d& a = v.point(i);
            const Point2d& b = v.point(i + 1 == v.size() ? 0 : i + 1);
            const QPointF start = end;
            end = map(b);
            const double dx = b.x - a.x, dy = b.y - a.y;
            if (dx * dx + dy * dy <= 1e-24)
                continue;  // no length: nothing to draw
            if (v.bulge(i) == 0) {
                if (dashedLines)
                    pathLine(start, end);
                else
                    runs.add(start, end, drawRun);
            } else if (CircArc3d arc; pl.getArcSegAt(i, arc) == ErrorStatus::eOk) {
                draw(CurvePiece::of(EllipArc3d::fromCircArc(arc)));
            }
        }
        m_runs = runs;
    }
    if (dashed)
        flush();  // each highlighted entity's dashes start afresh
}

// ---- Texts ------------------------------------------------------------------------------------

void DrawingPainter::text(const Text& t, const Matrix3d& m, bool top, QRgb color, const std::string* shown)
{
    const std::string& bytes = shown ? *shown : t.textStringBytes();
    const bool fitted =
        !shown && (t.horizontalMode() == TextHorzMode::Aligned || t.horizontalMode() == TextHorzMode::Fit);
    textLine(bytes, placed(m, top, t.textToWorld()), t.height(), t.height() * t.widthFactor(), -1,
             fitted ? t.position().distanceTo(t.alignmentPoint()) : -1, color, t.isHighlighted());
}

void DrawingPainter::mtext(const MText& t, const Matrix3d& m, bool top, QRgb color)
{
    const double h = t.textHeight();
    if (!(h > 0))
        return;
    // Lines centred or to the right need the widest line's width first: a walk of its own.
    const int col = (int(t.attachment()) - 1) % 3;
    const double w = col == 0 ? -1 : t.actualWidth();
    const Matrix3d toWorld = placed(m, top, t.textToWorld());
    const Projection p = projection(toWorld);
    const double pitch = h * 5.0 / 3.0;
    const bool highlighted = t.isHighlighted();
    // Lines closer than a pixel are not laid out: each is a stroke (as textLine draws a text too
    // small to read), and those of one pixel across the lines go as one stroke through their
    // middle, as long as what they cover.
    const double pitchPixels = p.length({0, pitch, 0});
    const bool banded = pitchPixels < kTextLinePixels;
    const double strokeAt = m_canText ? h / 2 : 0;
    struct Band {
        double index = -1, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    } band;
    const auto drawBand = [&] {
        if (band.index < 0)
            return;
        const bool dashed = m_canText && highlighted;
        use({color, 1, dashed});
        const double y = (band.y0 + band.y1) / 2;
        line(p.map(Point3d(band.x0, y)), p.map(Point3d(band.x1, y)));
        if (dashed)
            flush();
        band.index = -1;
    };
    size_t row = 0;
    t.forEachPlainLine([&](const std::string& l) {
        const double y = -(h + double(row++) * pitch);
        if (l.empty())
            return;
        // First by a length the line cannot pass (no character is wider than a height), so that
        // lines off the view are not measured.
        const double most = w >= 0 ? w : double(l.size()) * h;
        if (!inView(pixelRect(Extents3d(Point3d(0, y - h / 2), Point3d(most, y + 1.5 * h)), p)))
            return;
        const double length = textHeightsOf(l, m_codePage) * h;
        const double x = w >= 0 ? (w - length) * col / 2.0 : 0;
        if (!banded) {
            textLine(l, toWorld * Matrix3d::translation({x, y, 0}), h, h, length, -1, color, highlighted);
            return;
        }
        const double index = std::floor(double(row - 1) * pitchPixels / kTextLinePixels);
        if (index != band.index) {
            drawBand();
            band = {index, x, x + length, y + strokeAt, y + strokeAt};
        } else {
            band.x0 = std::min(band.x0, x);
            band.x1 = std::max(band.x1, x + length);
            band.y1 = y + strokeAt;
        }
    });
    drawBand();
}

// One line of text from x = 0 along the X axis of `place`: h tall, each character `unit` times its
// simple width (0.6 or 1, textWidthInHeights), `width` long (< 0: to be measured), or stretched to
// `fit` (Aligned and Fit texts; < 0: not stretched).
void DrawingPainter::textLine(const std::string& bytes, const Matrix3d& place, double h, double unit, double width,
                              double fit, QRgb color, bool highlighted)
{
    if (bytes.empty() || !(h > 0) || !(unit > 0))
        return;
    const Projection p = projection(place);
    const auto inViewAlong = [&](double x0, double x1) {
        // Room below the baseline and above the height for what glyphs reach there.
        return inView(pixelRect(Extents3d(Point3d(x0, -h / 2), Point3d(x1, 1.5 * h)), p));
    };
    // First by a length the line cannot pass: no character is wider than a height, nor shorter
    // than a byte. A long line off the view costs no more than this.
    const bool isLong = bytes.size() > kLongTextBytes;
    double length = fit >= 0 ? fit : width >= 0 ? width : double(bytes.size()) * unit;
    if (!(length > 0) || !inViewAlong(0, length))
        return;
    if (!isLong && fit < 0 && width < 0) {
        length = textHeightsOf(bytes, m_codePage) * unit;
        if (!(length > 0) || !inViewAlong(0, length))
            return;
    }
    double x0 = 0, x1 = length;
    std::string_view shown(bytes);
    if (isLong) {
        // The stretch of the line's axis that the view shows, a character more on each side.
        double from = -std::numeric_limits<double>::infinity(), to = -from;
        const double a = p.r[0][0], b = p.r[0][1], c = p.r[0][3], d = p.r[1][0], e = p.r[1][1], f = p.r[1][3];
        const double det = a * e - b * d;
        if (std::isfinite(det) && std::fabs(det) > 1e-12 * (std::fabs(a) + std::fabs(b)) * (std::fabs(d) + std::fabs(e))) {
            std::swap(from, to);
            for (const QPointF& q : {m_pixels.topLeft(), m_pixels.topRight(), m_pixels.bottomLeft(), m_pixels.bottomRight()}) {
                const double x = (e * (q.x() - c) - b * (q.y() - f)) / det;
                from = std::min(from, x);
                to = std::max(to, x);
            }
            from -= unit;
            to += unit;
        }
        double stretch = 1;
        if (fit >= 0) {
            const double natural = textHeightsOf(bytes, m_codePage) * unit;
            if (!(natural > 0))
                return;
            stretch = fit / natural;
        }
        const double perHeight = unit * stretch;
        const TextSpan span = textSpanWithin(bytes, m_codePage, from / perHeight, to / perHeight);
        if (span.begin >= span.end)
            return;
        shown = shown.substr(span.begin, span.end - span.begin);
        x0 = span.x0 * perHeight;
        x1 = span.x1 * perHeight;
    }
    if (!m_canText) {
        // Without a GUI application there are no fonts: the baseline stands in for the text.
        use({color, 1, false});
        line(p.map(Point3d(x0, 0)), p.map(Point3d(x1, 0)));
        return;
    }
    if (p.length(Vector3d(0, h, 0)) < kReadablePixels) {
        use({color, 1, highlighted});
        line(p.map(Point3d(x0, h / 2)), p.map(Point3d(x1, h / 2)));
        if (highlighted)
            flush();
        return;
    }
    glyphs(shown, x0 == 0 ? place : place * Matrix3d::translation({x0, 0, 0}), x1 - x0, h, color, highlighted);
}

// Draws the text in the box (0, 0)-(w, h) of the text coordinates that `place` maps to the world.
void DrawingPainter::glyphs(std::string_view bytes, const Matrix3d& place, double w, double h, QRgb color,
                            bool highlighted)
{
    if (bytes.empty() || !(w > 0) || !(h > 0))
        return;
    if (!m_font) {
        m_font.emplace(QStringLiteral("DejaVu Sans"));
        m_font->setPixelSize(100);
        if (!m_opt.antialias)
            m_font->setStyleStrategy(QFont::NoAntialias);
        const QFontMetricsF fm(*m_font);
        m_capHeight = fm.capHeight() > 0 ? fm.capHeight() : fm.ascent() * 0.7;
        m_texts = m_opt.cache ? &m_opt.cache->data().texts : &m_ownTexts.emplace();
    }
    const TextShape& shape = m_texts->shape(*m_font, m_codePage, bytes);
    if (shape.advance <= 0 || m_capHeight <= 0)
        return;
    flush();
    const Projection p = projection(place);
    m_p.setTransform(QTransform::fromScale(w / shape.advance, -h / m_capHeight)
                     * QTransform(p.r[0][0], p.r[1][0], p.r[0][1], p.r[1][1], p.r[0][3], p.r[1][3]));
    QPen pen(QColor::fromRgba(color));
    if (highlighted)
        pen.setStyle(Qt::DashLine);
    m_p.setPen(pen);
    for (const QGlyphRun& run : shape.runs)
        m_p.drawGlyphRun(QPointF(0, 0), run);
    m_p.resetTransform();
}

// ---- Strokes ----------------------------------------------------------------------------------

void DrawingPainter::use(const Stroke& s)
{
    if (s == m_stroke)
        return;
    flush();
    m_stroke = s;
}

void DrawingPainter::line(const QPointF& a, const QPointF& b)
{
    // Dashes follow the segments as they are, so that the pattern runs as along the curve.
    if (m_stroke.dashed)
        pathLine(a, b);
    else
        m_runs.add(a, b, [this](const QPointF& from, const QPointF& to) { pathLine(from, to); });
}

void DrawingPainter::pathLine(const QPointF& a, const QPointF& b)
{
    m_path.moveTo(a);
    m_path.lineTo(b);
    // A long run of lines of one stroke is drawn a part at a time, not held whole first; dashes
    // are drawn whole, so that they do not start afresh.
    if (m_path.elementCount() >= kPathElements && !m_stroke.dashed) {
        m_p.setPen(pen());
        m_p.setBrush(Qt::NoBrush);
        m_p.drawPath(m_path);
        m_path.clear();
    }
}

void DrawingPainter::dot(const QPointF& p, QRgb color)
{
    use({color, 1, false});
    if (!m_dotStamps && qAlpha(color) == 255) {
        if (!m_opt.cache && !m_ownDotStamps)
            m_ownDotStamps.emplace();
        m_dotStamps = m_opt.cache ? &m_opt.cache->data().dots : &*m_ownDotStamps;
        const double ratio = devicePixelRatio(m_p);
        m_dotStamps->begin((QSizeF(m_view.size()) * ratio).toSize(), ratio);
    }
    if (!m_dotStamps || m_dotStamps->isNew(p))
        m_dots.push_back(p);
}

QPen DrawingPainter::pen() const
{
    QPen pen(QColor::fromRgba(m_stroke.color));
    pen.setCosmetic(true);
    pen.setWidthF(m_stroke.width);
    pen.setCapStyle(m_stroke.width > 1 ? Qt::FlatCap : Qt::SquareCap);
    if (m_stroke.dashed)
        pen.setStyle(Qt::DashLine);
    return pen;
}

void DrawingPainter::flush()
{
    m_dotStamps = nullptr;
    m_runs.end([this](const QPointF& from, const QPointF& to) { pathLine(from, to); });
    if (m_path.isEmpty() && m_dots.empty())
        return;
    m_p.setPen(pen());
    m_p.setBrush(Qt::NoBrush);
    if (!m_path.isEmpty())
        m_p.drawPath(m_path);
    if (!m_dots.empty())
        m_p.drawPoints(m_dots.data(), int(m_dots.size()));
    m_path.clear();
    m_dots.clear();
}

}  // namespace cad::detail
