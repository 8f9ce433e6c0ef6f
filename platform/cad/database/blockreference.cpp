/*
 * Measures and breaks up block references by walking the entities of the referenced block
 * definitions, composing each nested reference's placement matrix onto the one passed down. A
 * BlockWalk is shared through the whole recursion: enter/leave bracket each block, and visit is
 * spent per entity and per extra array copy, so the walk stops when it refuses. A reference may be
 * a rows × columns array of copies offset by copyOffset. setBlockTransform decomposes a matrix
 * back into position, normal, rotation, scale and spacing, and transformBy and explode rely on it
 * to keep that decomposition consistent with blockTransform.
 */
#include "cad/database/blockwalk.h"
#include "cad/database/databaseaccess.h"
#include "cad/entities.h"

#include <cmath>

namespace cad {

namespace {

using detail::BlockWalk;

// Looks the id up in its own database; null when it has no database or is not a block table
// record.
const BlockTableRecord* blockOf(ObjectId id)
{
    const Database* db = id.database();
    return db ? dynamic_cast<const BlockTableRecord*>(DatabaseAccess::lookup(*db, id)) : nullptr;
}

// Erased objects and non-entities both come back null, so callers simply skip them.
const Entity* entityOf(const Database& db, ObjectId id)
{
    const DbObject* o = DatabaseAccess::lookup(db, id);
    return o && !o->isErased() ? dynamic_cast<const Entity*>(o) : nullptr;
}

void collectExtents(const BlockReference& ref, const Matrix3d& m, BlockWalk& walk, Extents3d& ext);

// When enter refuses, the block adds nothing; a break out of the loop still reaches leave.
void collectBlockExtents(ObjectId block, const Matrix3d& m, BlockWalk& walk, Extents3d& ext)
{
    const BlockTableRecord* btr = blockOf(block);
    if (!btr || !walk.enter(block))
        return;
    const Database& db = *btr->database();
    for (ObjectId id : btr->entityIds()) {
        const Entity* e = entityOf(db, id);
        if (!e || dynamic_cast<const AttributeDefinition*>(e))
            continue;  // definitions show as the references' attributes
        if (!walk.visit())
            break;
        if (auto* r = dynamic_cast<const BlockReference*>(e)) {
            collectExtents(*r, m, walk, ext);
            continue;
        }
        std::unique_ptr<Entity> copy;
        Extents3d x;
        // Measures a transformed copy first; if the copy cannot be made or measured, the entity's
        // own box is transformed instead.
        if (e->getTransformedCopy(m, copy) == ErrorStatus::eOk && copy->getGeomExtents(x) == ErrorStatus::eOk) {
            ext.addExt(x);
        } else if (e->getGeomExtents(x) == ErrorStatus::eOk) {
            ext.addExt(x.transformed(m));
        }
    }
    walk.leave();
}

// The first copy is measured into its own box so that arrayExtents can spread it over the array
// before it joins ext. Attributes get only m, not the block transform, because transformBy moves
// them along with the reference and they are kept already placed.
void collectExtents(const BlockReference& ref, const Matrix3d& m, BlockWalk& walk, Extents3d& ext)
{
    Extents3d copies;
    collectBlockExtents(ref.blockTableRecord(), m * ref.blockTransform(), walk, copies);
    ext.addExt(ref.arrayExtents(copies, m));
    if (const Database* db = ref.database())
        for (ObjectId id : ref.attributeIds()) {
            const auto* a = dynamic_cast<const Attribute*>(entityOf(*db, id));
            Extents3d x;
            if (a && !a->isInvisible() && a->getGeomExtents(x) == ErrorStatus::eOk)
                ext.addExt(x.transformed(m));
        }
}

void collectCopies(const BlockReference& ref, const Matrix3d& m, BlockWalk& walk, std::vector<CurvePiece>& out);

// Same walk as collectBlockExtents, but attribute definitions are not skipped here.
void collectPieces(ObjectId block, const Matrix3d& m, BlockWalk& walk, std::vector<CurvePiece>& out)
{
    const BlockTableRecord* btr = blockOf(block);
    if (!btr || !walk.enter(block))
        return;
    const Database& db = *btr->database();
    for (ObjectId id : btr->entityIds()) {
        const Entity* e = entityOf(db, id);
        if (!e)
            continue;
        if (!walk.visit())
            break;
        if (auto* r = dynamic_cast<const BlockReference*>(e)) {
            collectCopies(*r, m, walk, out);
            continue;
        }
        for (CurvePiece p : e->curvePieces()) {
            if (p.kind == CurvePiece::Segment) {
                // A segment is moved by its two end points; arcs go through transformedBy.
                p.seg.start = p.seg.start.transformBy(m);
                p.seg.end = p.seg.end.transformBy(m);
            } else {
                p.arc = p.arc.transformedBy(m);
            }
            out.push_back(p);
        }
    }
    walk.leave();
}

// The pieces of every copy of a reference (m: what places it); each copy counts as a visit of
// the walk, so that an array of many copies ends in bounded time too.
void collectCopies(const BlockReference& ref, const Matrix3d& m, BlockWalk& walk, std::vector<CurvePiece>& out)
{
    // Copy (0,0) costs no visit here, since the caller already paid for it; e.g. a 3 × 2 array
    // spends 5 visits.
    const Matrix3d first = m * ref.blockTransform();
    for (int r = 0; r < ref.rows(); ++r)
        for (int c = 0; c < ref.columns(); ++c) {
            if ((r > 0 || c > 0) && !walk.visit())
                return;
            // The offset is mapped by m as a vector and applied after the placement, so it shifts
            // the whole copy.
            collectPieces(ref.blockTableRecord(),
                          Matrix3d::translation(ref.copyOffset(c, r).transformBy(m)) * first, walk, out);
        }
}

}  // namespace

BlockReference::BlockReference(const BlockReference& o)
    : Entity(o), m_position(o.m_position), m_block(o.m_block), m_scale(o.m_scale), m_rotation(o.m_rotation),
      m_normal(o.m_normal), m_columns(o.m_columns), m_rows(o.m_rows), m_columnSpacing(o.m_columnSpacing),
      m_rowSpacing(o.m_rowSpacing)
{
    // The attributes belong to the original.
}

// Gives DatabaseAccess the reference's writable list of attribute ids.
std::vector<ObjectId>& DatabaseAccess::attributes(BlockReference& r) { return r.m_attributes; }

ErrorStatus BlockReference::setBlockTableRecord(ObjectId id)
{
    return setMember(m_block, id);
}

ErrorStatus BlockReference::setPosition(const Point3d& p)
{
    return setMember(m_position, p);
}

// What is stored is whatever keep returns for p under the current normal, not necessarily p
// itself.
ErrorStatus BlockReference::setPositionInPlane(const Point3d& p)
{
    // (The kept point changes only with the object open for write.)
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_position = m_positionInPlane.keep(p, m_normal);
    return ErrorStatus::eOk;
}

ErrorStatus BlockReference::setScaleFactors(const Scale3d& s)
{
    // Negative factors are allowed and mean mirroring; zero would flatten the block and leave
    // setBlockTransform no axes to recover.
    if (s.sx == 0 || s.sy == 0 || s.sz == 0)
        return ErrorStatus::eInvalidInput;
    return setMember(m_scale, s);
}

ErrorStatus BlockReference::setRotation(double r)
{
    return setMember(m_rotation, normalizeAngle(r));
}

ErrorStatus BlockReference::setNormal(const Vector3d& n)
{
    return setNormalMember(m_normal, n);
}

ErrorStatus BlockReference::setColumns(int n)
{
    // Both sides are kept in 1..kMaxArraySide, which bounds the number of copies.
    if (n < 1 || n > kMaxArraySide)
        return ErrorStatus::eInvalidInput;
    return setMember(m_columns, n);
}

ErrorStatus BlockReference::setRows(int n)
{
    if (n < 1 || n > kMaxArraySide)
        return ErrorStatus::eInvalidInput;
    return setMember(m_rows, n);
}

ErrorStatus BlockReference::setColumnSpacing(double d)
{
    if (!std::isfinite(d))
        return ErrorStatus::eInvalidInput;
    return setMember(m_columnSpacing, d);
}

ErrorStatus BlockReference::setRowSpacing(double d)
{
    if (!std::isfinite(d))
        return ErrorStatus::eInvalidInput;
    return setMember(m_rowSpacing, d);
}

// Copies are translations that are linear in column and row, so the first box shifted to the four
// corner copies covers all of them; e.g. 4 × 3 uses (0,0), (3,0), (0,2) and (3,2). An invalid
// first box comes back unchanged.
Extents3d BlockReference::arrayExtents(const Extents3d& first, const Matrix3d& m) const
{
    if (copies() <= 1 || !first.isValid())
        return first;
    Extents3d box;
    for (const auto& [c, r] : {std::pair{0, 0}, {m_columns - 1, 0}, {0, m_rows - 1}, {m_columns - 1, m_rows - 1}}) {
        const Vector3d d = copyOffset(c, r).transformBy(m);
        box.addExt(Extents3d(first.minPoint + d, first.maxPoint + d));
    }
    return box;
}

// No scale is applied, so spacing is in drawing units; e.g. column 2 with spacing 5 gives 10 along
// the rotated X axis.
Vector3d BlockReference::copyOffset(int column, int row) const
{
    return Vector3d(column * m_columnSpacing, row * m_rowSpacing, 0)
        .transformBy(Matrix3d::planeToWorld(m_normal) * Matrix3d::rotation(m_rotation, Vector3d::kZAxis));
}

// Read right to left: move the block origin to zero, scale, rotate about Z, tilt into the normal's
// plane, then move to the position.
Matrix3d BlockReference::blockTransform() const
{
    const BlockTableRecord* btr = blockOf(m_block);
    const Point3d origin = btr ? btr->origin() : Point3d{};
    return Matrix3d::translation(m_position.asVector()) * Matrix3d::planeToWorld(m_normal) *
           Matrix3d::rotation(m_rotation, Vector3d::kZAxis) * Matrix3d::scaling(m_scale.sx, m_scale.sy, m_scale.sz) *
           Matrix3d::translation(-origin.asVector());
}

// Reverses blockTransform. Columns 0 to 2 are the images of the block axes, so their lengths are
// the scales and column 0's direction gives the rotation.
ErrorStatus BlockReference::setBlockTransform(const Matrix3d& m)
{
    if (!m.isScaledOrtho())
        return ErrorStatus::eCannotScaleNonUniformly;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    const Vector3d x = m.column(0), y = m.column(1), z = m.column(2);
    Vector3d n = x.normal().crossProduct(y.normal());
    double sx = x.length();
    Vector3d ax = x.normal();
    // E.g. x = 2X, y = 2Y, z = −2N with X × Y = N returns normal −N, X axis −X and scale (−2, 2,
    // 2), which rebuilds the same matrix; so sz always comes out positive.
    if (n.dotProduct(z) < 0) {
        // Mirrored: keep the normal on the side of the Z image and turn the X scale negative.
        n = -n;
        sx = -sx;
        ax = -ax;
    }
    const BlockTableRecord* btr = blockOf(m_block);
    const Point3d origin = btr ? btr->origin() : Point3d{};
    // An array's steps go where the matrix takes them from the axes as they were (a step along X
    // is spacing / scale in block units).
    const Vector3d columnStep = m_columnSpacing != 0 ? x * (m_columnSpacing / m_scale.sx) : Vector3d();
    // The steps use the old scale, so they must be taken before m_scale is replaced; zero spacing
    // stays zero to avoid dividing by it.
    const Vector3d rowStep = m_rowSpacing != 0 ? y * (m_rowSpacing / m_scale.sy) : Vector3d();
    m_normal = n;
    m_rotation = ocsXAxis(n).angleTo(ax, n);
    m_scale = {sx, y.length(), z.dotProduct(n)};
    // blockTransform sends the block origin to the position, so the origin's image is the new
    // position.
    m_position = origin.transformBy(m);
    if (m_columnSpacing != 0)
        m_columnSpacing = columnStep.dotProduct(copyOffset(1, 0) / m_columnSpacing);
    if (m_rowSpacing != 0)
        m_rowSpacing = rowStep.dotProduct(copyOffset(0, 1) / m_rowSpacing);
    return ErrorStatus::eOk;
}

ErrorStatus BlockReference::appendAttribute(ObjectId& id, Attribute* attribute)
{
    // Cleared first so that every failure returns a null id.
    id = {};
    if (ErrorStatus es = checkNewOwned(attribute); es != ErrorStatus::eOk)
        return es;
    Database* db = database();
    assertWriteEnabled();
    DatabaseAccess::recodeFor(*attribute, *db);
    std::unique_ptr<DbObject> owned(attribute);
    id = db->addObjectRaw(owned, objectId());
    if (id.isNull()) {
        // The database did not take the attribute, so ownership returns to the caller.
        owned.release();  // still the caller's
        return ErrorStatus::eInvalidInput;
    }
    m_attributes.push_back(id);
    // The new attribute stays open for write until the caller closes it.
    DatabaseAccess::openAsNew(*attribute);
    return ErrorStatus::eOk;
}

ErrorStatus BlockReference::appendAttribute(Attribute* attribute)
{
    ObjectId id;
    return appendAttribute(id, attribute);
}

ErrorStatus BlockReference::getGeomExtents(Extents3d& ext) const
{
    // A reference with nothing measurable still yields a box at its position, and the call always
    // reports eOk.
    ext = {};
    BlockWalk walk;
    collectExtents(*this, Matrix3d{}, walk, ext);
    if (!ext.isValid()) {
        ext.addPoint(m_position);
        return ErrorStatus::eOk;
    }
    return ErrorStatus::eOk;
}

ErrorStatus BlockReference::transformBy(const Matrix3d& m)
{
    // The composed matrix is checked before anything changes, so a rejected matrix leaves the
    // reference as it was.
    const Matrix3d full = m * blockTransform();
    if (!full.isScaledOrtho())
        return ErrorStatus::eCannotScaleNonUniformly;
    if (ErrorStatus es = setBlockTransform(full); es != ErrorStatus::eOk)
        return es;
    for (ObjectId id : m_attributes) {
        // Attributes are moved by m alone; any that cannot be opened for write are skipped.
        ObjectPtr<Attribute> a(id, OpenMode::ForWrite);
        if (a)
            a->transformBy(m);
    }
    return ErrorStatus::eOk;
}

ErrorStatus BlockReference::explode(std::vector<std::unique_ptr<Entity>>& out) const
{
    const BlockTableRecord* btr = blockOf(m_block);
    if (!btr)
        return ErrorStatus::eInvalidInput;
    if (copies() > 1)
        return ErrorStatus::eNotApplicable;  // as the host: an array of copies stays one
    const Matrix3d m = blockTransform();
    // Pieces are gathered locally and appended only at the end, so a failure leaves out unchanged.
    std::vector<std::unique_ptr<Entity>> pieces;
    for (ObjectId id : btr->entityIds()) {
        const Entity* e = entityOf(*btr->database(), id);
        if (!e)
            continue;
        std::unique_ptr<Entity> copy;
        if (ErrorStatus es = DatabaseAccess::explodedCopy(*e, m, copy); es != ErrorStatus::eOk)
            return es;
        pieces.push_back(std::move(copy));
    }
    for (auto& p : pieces)
        out.push_back(std::move(p));
    return ErrorStatus::eOk;
}

ErrorStatus DatabaseAccess::explodedCopy(const Entity& e, const Matrix3d& m, std::unique_ptr<Entity>& out)
{
    out.reset();
    // A nested reference is cloned and given the composed placement through setBlockTransform,
    // keeping it a reference.
    if (auto* r = dynamic_cast<const BlockReference*>(&e)) {
        auto nested = std::unique_ptr<BlockReference>(static_cast<BlockReference*>(r->clone().release()));
        if (ErrorStatus es = nested->setBlockTransform(m * r->blockTransform()); es != ErrorStatus::eOk)
            return es;
        out = std::move(nested);
        return ErrorStatus::eOk;
    }
    return e.getTransformedCopy(m, out);
}

// Starts at collectCopies with the identity, so this reference's own array is expanded too.
std::vector<CurvePiece> BlockReference::curvePieces() const
{
    std::vector<CurvePiece> r;
    BlockWalk walk;
    collectCopies(*this, Matrix3d{}, walk, r);
    return r;
}

}  // namespace cad
