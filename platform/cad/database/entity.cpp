// Entity and Curve: common properties, intersections and splitting.
#include "cad/entities.h"

#include "cad/database/databaseaccess.h"
#include "cad/database/longtextmemo.h"
#include "cad/drawingtext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>

namespace cad {

Entity::~Entity() = default;

// The base is default-constructed; the other entity's extended data and code page are then taken
// through copyXDataFrom and carryCodePageOf.
Entity::Entity(const Entity& o)
    : DbObject(), m_layer(o.m_layer), m_linetype(o.m_linetype), m_thickness(o.m_thickness), m_color(o.m_color)
{
    copyXDataFrom(o);
    carryCodePageOf(o);
}

// Layer and linetype names are kept as bytes in the entity's code page, so they are converted
// along with the base object's texts.
void Entity::recodeTexts(int from, int to)
{
    DbObject::recodeTexts(from, to);
    recodeEach(from, to, m_layer, m_linetype);
}

// Outside a database any non-empty name is accepted; inside one the name must resolve to a layer
// or the call fails with eKeyNotFound and the layer is unchanged.
ErrorStatus Entity::setLayerBytes(const std::string& name)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    if (name.empty())
        return ErrorStatus::eInvalidInput;
    if (database() && database()->layerIdBytes(name).isNull())
        return ErrorStatus::eKeyNotFound;
    if (name != m_layer.str())  // (a reader gives most entities the name they have)
        m_layer = name;
    return ErrorStatus::eOk;
}

// A null ObjectId when the entity is not in a database or the name does not resolve there.
ObjectId Entity::layerId() const { return database() ? database()->layerIdBytes(m_layer) : ObjectId{}; }

// Input is checked before write access, so a bad value gives eInvalidInput even on an entity
// opened for read. Zero is accepted for every entity; a non-zero thickness only where
// hasThickness() is true.
ErrorStatus Entity::setThickness(double thickness)
{
    if (!std::isfinite(thickness) || (thickness != 0 && !hasThickness()))
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_thickness = thickness;
    return ErrorStatus::eOk;
}

ErrorStatus Entity::setColorIndex(int color)
{
    // Values 0 through 256 inclusive are accepted.
    if (color < 0 || color > 256)
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_color = color;
    return ErrorStatus::eOk;
}

ErrorStatus Entity::setLinetypeBytes(const std::string& name)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    if (name.empty())
        return ErrorStatus::eInvalidInput;
    if (database() && database()->linetypeIdBytes(name).isNull())
        return ErrorStatus::eKeyNotFound;
    if (name != m_linetype.str())
        m_linetype = name;
    return ErrorStatus::eOk;
}

// Copies layer, linetype and color only; thickness stays as it is. Names are converted from the
// other entity's code page into this one's.
ErrorStatus Entity::setPropertiesFrom(const Entity& other)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_layer = recodeText(other.m_layer, other.bytesCodePage(), bytesCodePage());
    m_linetype = recodeText(other.m_linetype, other.bytesCodePage(), bytesCodePage());
    m_color = other.m_color;
    return ErrorStatus::eOk;
}

ErrorStatus Entity::setDatabaseDefaults(const Database* db)
{
    // With no database given, the entity's own database is used; if it has none, the call returns
    // eNotInDatabase before any check of write access.
    if (!db)
        db = database();
    if (!db)
        return ErrorStatus::eNotInDatabase;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    // The database's current layer and linetype names come in the database's text code page and
    // are converted to the entity's.
    m_layer = recodeText(db->clayerBytes(), textCodePage(db), bytesCodePage());
    m_color = db->cecolor();
    m_linetype = recodeText(db->celtypeBytes(), textCodePage(db), bytesCodePage());
    setTextDefaults(*db);
    return ErrorStatus::eOk;
}

ErrorStatus Entity::getTransformedCopy(const Matrix3d& m, std::unique_ptr<Entity>& out) const
{
    // clone() makes the copy and the copy is transformed, leaving this entity untouched; on
    // failure out is reset, so the caller never receives a partly transformed copy.
    out = clone();
    const ErrorStatus es = out->transformBy(m);
    if (es != ErrorStatus::eOk)
        out.reset();
    return es;
}

// Entities that cannot be broken into parts return eNotApplicable and leave the vector as it was.
ErrorStatus Entity::explode(std::vector<std::unique_ptr<Entity>>&) const { return ErrorStatus::eNotApplicable; }

namespace {

// Largest absolute coordinate over every piece's bounding box, never below 1, used to scale the
// intersection tolerance. Example: pieces within x in [−500, 20] give 500 and a tolerance of 5e-6.
double piecesSize(const std::vector<CurvePiece>& ps)
{
    double s = 1;
    for (const CurvePiece& p : ps) {
        const Extents3d e = p.kind == CurvePiece::Segment ? Extents3d(p.seg.start, p.seg.end) : p.arc.extents();
        for (double v : {e.minPoint.x, e.minPoint.y, e.minPoint.z, e.maxPoint.x, e.maxPoint.y, e.maxPoint.z})
            s = std::max(s, std::fabs(v));
    }
    return s;
}

}  // namespace

// Found points are appended to the caller's vector without clearing it. Points closer than the
// tolerance are merged among the new points only, not against points already in the vector.
ErrorStatus Entity::intersectWith(const Entity& other, Intersect type, std::vector<Point3d>& points) const
{
    const std::vector<CurvePiece> a = curvePieces(), b = other.curvePieces();
    if (a.empty() || b.empty())
        return ErrorStatus::eOk;
    // Only a single line, arc, circle or ellipse can be extended.
    const bool extA = a.size() == 1 && (type == Intersect::ExtendThis || type == Intersect::ExtendBoth);
    const bool extB = b.size() == 1 && (type == Intersect::ExtendArgument || type == Intersect::ExtendBoth);
    // One tolerance for both entities, so merging does not depend on which entity calls.
    const double tol = 1e-8 * std::max(piecesSize(a), piecesSize(b));
    std::vector<Point3d> found;
    for (const CurvePiece& pa : a)
        for (const CurvePiece& pb : b)
            for (const Point3d& p : intersectPieces(pa, extA, pb, extB))
                appendUnique(found, p, tol);
    points.insert(points.end(), found.begin(), found.end());
    return ErrorStatus::eOk;
}

// ---------------------------------------------------------------------------------------------
// Curve

ErrorStatus Curve::getSplitCurves(const std::vector<Point3d>& points, std::vector<std::unique_ptr<Curve>>& out) const
{
    // A single point off the curve fails the whole call with eInvalidInput, and nothing is
    // appended to out.
    std::vector<double> params;
    for (const Point3d& p : points) {
        double t = 0;
        if (getParamAtPoint(p, t) != ErrorStatus::eOk)
            return ErrorStatus::eInvalidInput;
        params.push_back(t);
    }
    return getSplitCurvesAtParams(std::move(params), out);
}

ErrorStatus Curve::getSplitCurvesAtParams(std::vector<double> params, std::vector<std::unique_ptr<Curve>>& out) const
{
    const double s = startParam(), e = endParam();
    // Parameters closer than eps are treated as the same cut; eps grows with the parameter span.
    const double eps = 1e-10 * std::max(1.0, std::fabs(e - s));
    std::vector<std::unique_ptr<Curve>> pieces;
    if (isClosed()) {
        const double per = period();
        // Each parameter is folded into [s, s + period). One within eps below s + period wraps to
        // s. Example: s = 0 and params 7, −1 and 3 become about 0.717, 5.283 and 3.
        for (double& t : params) {
            t = s + std::fmod(t - s, per);
            if (t < s)
                t += per;
            if (t > s + per - eps)
                t = s;
        }
        std::sort(params.begin(), params.end());
        // Sorted parameters within eps of the previous one are dropped as duplicates.
        params.erase(std::unique(params.begin(), params.end(), [&](double x, double y) { return y - x <= eps; }),
                     params.end());
        // A last cut within eps of one period past the first is the same cut after wrapping.
        if (params.size() > 1 && params.back() + eps >= params.front() + per)
            params.pop_back();
        const bool polyline = dynamic_cast<const Polyline*>(this) || dynamic_cast<const Polyline2d*>(this) ||
                              dynamic_cast<const Polyline3d*>(this);
        // A single cut on a closed polyline gives one piece running a full period from that cut;
        // other closed curves need at least two cuts.
        if (params.empty() || (params.size() == 1 && !polyline))
            return ErrorStatus::eInvalidInput;
        for (size_t i = 0; i < params.size(); ++i) {
            const double a = params[i];
            // The last piece wraps from the last cut to the first cut one period later. Example:
            // cuts 0.717, 3 and 5.283 give [0.717, 3], [3, 5.283] and [5.283, 0.717 + 2π].
            const double b = i + 1 < params.size() ? params[i + 1] : params[0] + per;
            pieces.push_back(subCurve(a, b));
        }
    } else {
        std::vector<double> cuts{s};
        std::sort(params.begin(), params.end());
        // Only cuts strictly inside (s, e) and more than eps past the previous cut are kept, so
        // the ends and duplicates never give empty pieces; with no parameters the one piece is the
        // whole curve.
        for (double t : params)
            if (t > cuts.back() + eps && t < e - eps)
                cuts.push_back(t);
        cuts.push_back(e);
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
            pieces.push_back(subCurve(cuts[i], cuts[i + 1]));
    }
    // If subCurve fails for any piece, nothing is appended to out.
    for (auto& p : pieces)
        if (!p)
            return ErrorStatus::eInvalidInput;
    for (auto& p : pieces)
        out.push_back(std::move(p));
    return ErrorStatus::eOk;
}

// ---------------------------------------------------------------------------------------------
// Text measure

namespace {

// Code points in these ranges, and all at or above 0x20000, count as one text height wide.
bool isWide(uint32_t cp)
{
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
}

// The width of n narrow characters, each of 0.6 added to the width before: found in a table of
// the sums that that gives (the very same numbers, each added once) up to its end, and added on
// from there.
double narrowWidth(size_t n)
{
    static const std::array<double, 4097> sums = [] {
        std::array<double, 4097> t{};
        double w = 0;
        for (size_t i = 1; i < t.size(); ++i)
            t[i] = w += 0.6;
        return t;
    }();
    // sums[n] is the result of n additions of 0.6 in a row, so a long text continues the same
    // rounding from the table's last entry and gives the same result as adding 0.6 each time.
    if (n < sums.size())
        return sums[n];
    double w = sums.back();
    for (size_t i = sums.size() - 1; i < n; ++i)
        w += 0.6;
    return w;
}

}  // namespace

double textWidthInHeights(const Database* db, const std::string& s) { return textWidthInHeights(textCodePage(db), s); }

double textWidthInHeights(int codePage, const std::string& s)
{
    // thread_local gives each thread its own memo, so threads never share it.
    thread_local detail::LongTextMemo<double> measured;
    return measured(s, codePage, [&] {
        double w = 0;
        // Printable ASCII is one narrow character a byte in every code page: no need to decode it.
        if (std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '\\'; }))
            return narrowWidth(s.size());
        const QString text = decodeText(codePage, s);
        // A surrogate pair counts once as the combined code point; a lone surrogate is measured as
        // it stands. Example: "A" and one wide character give 0.6 + 1.0 = 1.6 heights.
        for (qsizetype i = 0; i < text.size(); ++i) {
            uint32_t cp = text.at(i).unicode();
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            w += isWide(cp) ? 1.0 : 0.6;
        }
        return w;
    });
}

}  // namespace cad
