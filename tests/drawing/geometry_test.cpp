// Matrices, extents, transformation of every entity kind, and explode of block references.
#include "cad/database.h"
#include "cad/entities.h"
#include "cad/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

using namespace cad;
using ES = ErrorStatus;

namespace {

::testing::AssertionResult near(const Point3d& a, const Point3d& b, double tol = 1e-9)
{
    if (a.isEqualTo(b, tol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") != (" << b.x << "," << b.y
                                         << "," << b.z << ")";
}

::testing::AssertionResult nearV(const Vector3d& a, const Vector3d& b, double tol = 1e-9)
{
    return near(Point3d::kOrigin + a, Point3d::kOrigin + b, tol);
}

const Matrix3d kRot90 = Matrix3d::rotation(kPi / 2, Vector3d::kZAxis);
const Matrix3d kMirrorY = Matrix3d::mirroring({0, 0}, {0, 1});  // x -> -x

}  // namespace

TEST(Geometry, MatricesAndAngles)
{
    const Matrix3d m = Matrix3d::translation({1, 2, 3}) * Matrix3d::rotation(0.7, Vector3d(1, 1, 1)) *
                       Matrix3d::scaling(2, 3, 4);
    EXPECT_TRUE((m * m.inverse()).isEqualTo(Matrix3d::kIdentity, 1e-12));
    EXPECT_TRUE(near(Point3d(1, 0).transformBy(kRot90), {0, 1}));
    EXPECT_TRUE(near(Point3d(2, 5).transformBy(kMirrorY), {-2, 5}));
    EXPECT_TRUE(near(Point3d(3, 3).transformBy(Matrix3d::scaling(2, Point3d(1, 1))), {5, 5}));
    EXPECT_FALSE(Matrix3d::scaling(2, 1, 1).isUniScaledOrtho());
    EXPECT_TRUE(Matrix3d::scaling(2, 1, 1).isScaledOrtho());
    EXPECT_TRUE((kMirrorY * Matrix3d::scaling(3)).isUniScaledOrtho());

    struct Angle { Vector3d from, to, ref; double angle; };
    const Angle angles[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1.5 * kPi},  // seen from below
        {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 1.5 * kPi},
        {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0},
        {{1, 0, 5}, {-1, 0, 0}, {0, 0, 1}, kPi},  // parts along ref do not count
    };
    for (const Angle& a : angles)
        EXPECT_NEAR(a.from.angleTo(a.to, a.ref), a.angle, 1e-12);

    // The arbitrary-axis rule of drawing files.
    struct Ocs { Vector3d n, x; };
    const Ocs ocs[] = {{{0, 0, 1}, {1, 0, 0}}, {{0, 0, -1}, {-1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}},
                       {{0, 1, 0}, {-1, 0, 0}}};
    for (const Ocs& o : ocs) {
        EXPECT_TRUE(nearV(ocsXAxis(o.n), o.x));
        EXPECT_TRUE(near(Point3d(1, 0, 0).transformBy(Matrix3d::planeToWorld(o.n)), Point3d::kOrigin + o.x));
    }
}

TEST(Geometry, ExtentsOfEveryKind)
{
    const double h = std::sqrt(0.5);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Entity>()> make;
        Point3d min, max;
    };
    const Case cases[] = {
        {"line", [] { return std::make_unique<Line>(Point3d(1, 2), Point3d(3, -1)); }, {1, -1}, {3, 2}},
        {"arc over the top", [] { return std::make_unique<Arc>(Point3d(0, 0), 1.0, kPi / 4, 3 * kPi / 4); },
         {-h, h}, {h, 1}},
        {"arc across zero degrees", [] { return std::make_unique<Arc>(Point3d(0, 0), 2.0, 1.75 * kPi, 0.25 * kPi); },
         {std::sqrt(2.0), -std::sqrt(2.0)}, {2, std::sqrt(2.0)}},
        {"circle standing upright", [] { return std::make_unique<Circle>(Point3d(0, 0), Vector3d::kXAxis, 2.0); },
         {0, -2, -2}, {0, 2, 2}},
        {"ellipse turned upright",
         [] { return std::make_unique<Ellipse>(Point3d(0, 0), Vector3d::kZAxis, Vector3d(0, 2, 0), 0.5); },
         {-1, -2}, {1, 2}},
        {"polyline with a bulge",
         [] {
             auto p = std::make_unique<Polyline>();
             p->addVertexAt(0, {0, 0}, 1);
             p->addVertexAt(1, {4, 0});
             return p;
         },
         {0, -2}, {4, 0}},
        {"text", [] { return std::make_unique<Text>(Point3d(1, 1), "ab", 1.0); }, {1, 1}, {2.2, 2}},
        {"wide text turned", [] { return std::make_unique<Text>(Point3d(0, 0), "\\U+4E2D", 1.0, kPi / 2); },
         {-1, 0}, {0, 1}},
        {"centred text",
         [] {
             auto t = std::make_unique<Text>(Point3d(0, 0), "abcd", 2.0);
             t->setHorizontalMode(TextHorzMode::Center);
             t->setAlignmentPoint({10, 10});
             return t;
         },
         {7.6, 10}, {12.4, 12}},
        {"multiline text",
         [] {
             auto m = std::make_unique<MText>();
             m->setTextHeight(1);
             m->setContents("{\\fArial;ab}\\Pc");
             m->setAttachment(MText::BottomLeft);
             return m;
         },
         {0, 0}, {1.2, 1 + 5.0 / 3}},
    };
    for (const Case& c : cases) {
        Extents3d ext;
        ASSERT_EQ(c.make()->getGeomExtents(ext), ES::eOk) << c.name;
        EXPECT_TRUE(near(ext.minPoint, c.min)) << c.name;
        EXPECT_TRUE(near(ext.maxPoint, c.max)) << c.name;
    }
}

// An entity kept as its groups, of many points, is measured a part of its groups at a time: the
// points that a part's end cuts through count as in a walk over the whole.
TEST(Geometry, AKeptEntityOfManyPointsCountsThePointsItsPartsCutThrough)
{
    // Points of groups all of one size: the groups' blocks end before an X, a Y or a Z in turn.
    const int points = 200000;
    OtherEntity::Groups uniform;
    for (int i = 0; i < points; ++i)
        for (int code : {10, 20, 30})
            uniform.push_back(code, "0.5");
    ASSERT_GT(uniform.blockCount(), 32u);
    std::vector<int> cutAt(points, 0);  // of a point: 1 cut before its Y, 2 before its Z
    size_t group = 0, block = 1;
    for (auto it = uniform.begin(); it != uniform.end(); ++it, ++group)
        if (block < uniform.blockCount() && it == uniform.fromBlock(block)) {
            cutAt[group / 3] = int(group % 3);
            ++block;
        }
    ASSERT_NE(std::count(cutAt.begin(), cutAt.end(), 1), 0);
    ASSERT_NE(std::count(cutAt.begin(), cutAt.end(), 2), 0);
    // The points cut through reach furthest: lost or misread, the box is smaller, or 0 in Z.
    OtherEntity::Groups groups;
    for (int i = 0; i < points; ++i) {
        groups.push_back(10, cutAt[i] == 1 ? "9.5" : "0.5");
        groups.push_back(20, cutAt[i] == 1 ? "7.5" : cutAt[i] == 2 ? "-95" : "0.5");
        groups.push_back(30, cutAt[i] == 2 ? "8.5" : "0.5");
    }
    ASSERT_EQ(groups.blockCount(), uniform.blockCount());
    const OtherEntity hatch("HATCH", std::move(groups));
    Extents3d ext;
    ASSERT_EQ(hatch.getGeomExtents(ext), ES::eOk);
    EXPECT_TRUE(near(ext.minPoint, {0.5, -95, 0.5}, 0));
    EXPECT_TRUE(near(ext.maxPoint, {9.5, 7.5, 8.5}, 0));

    // A point reaches furthest in each block in turn (of more than two parts' blocks, the last
    // part of fewer): a part that leaves out a block of its own, or a part left out, gives a
    // smaller box. Six blocks at a time, one for each side of the box; a long text after each
    // point, so that few groups fill a block.
    const std::string filler(30000, 'x');
    // far: the points that reach furthest, each to a side (0-2: +X +Y +Z, 3-5: -X -Y -Z).
    const auto pointsAnd = [&filler](const std::map<size_t, int>& far) {
        OtherEntity::Groups groups;
        for (size_t i = 0; i < 80; ++i) {
            const auto side = far.find(i);
            for (int axis = 0; axis < 3; ++axis)
                groups.push_back(10 * (axis + 1), side == far.end() || side->second % 3 != axis ? "0.5"
                                                  : side->second < 3                           ? "9.5"
                                                                                               : "-9.5");
            groups.push_back(1, filler);
        }
        return groups;
    };
    std::vector<size_t> farthest;  // per block: the first point whose X starts in it
    {
        const OtherEntity::Groups sized = pointsAnd({});
        ASSERT_TRUE(sized.blockCount() > 32 && sized.blockCount() % 16 != 0) << sized.blockCount();
        size_t point = 0, block = 0;
        for (auto it = sized.begin(); it != sized.end(); ++it) {
            if (it == sized.fromBlock(block + 1))
                ++block;
            if ((*it).first == 10 && farthest.size() == block)
                farthest.push_back(point);
            point += (*it).first == 10;
        }
        ASSERT_EQ(farthest.size(), sized.blockCount());
    }
    for (size_t first = 0; first < farthest.size(); first += 6) {
        std::map<size_t, int> far;
        Point3d max(0.5, 0.5, 0.5), min = max;
        double* const sides[] = {&max.x, &max.y, &max.z, &min.x, &min.y, &min.z};
        for (int side = 0; side < 6 && first + side < farthest.size(); ++side) {
            far[farthest[first + side]] = side;
            *sides[side] = side < 3 ? 9.5 : -9.5;
        }
        Extents3d box;
        ASSERT_EQ(OtherEntity("HATCH", pointsAnd(far)).getGeomExtents(box), ES::eOk);
        EXPECT_TRUE(near(box.maxPoint, max, 0) && near(box.minPoint, min, 0)) << "from block " << first;
    }
}

TEST(Geometry, TransformOfEveryKind)
{
    // Arcs keep their normal when mirrored: the angles turn instead.
    Arc arc(Point3d(0, 0), 1.0, 0, kPi / 2);
    ASSERT_EQ(arc.transformBy(kMirrorY), ES::eOk);
    EXPECT_TRUE(nearV(arc.normal(), Vector3d::kZAxis));
    EXPECT_NEAR(arc.startAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(arc.endAngle(), kPi, 1e-12);

    Arc arc2(Point3d(1, 0), 1.0, 0, kPi / 2);
    ASSERT_EQ(arc2.transformBy(kRot90), ES::eOk);
    EXPECT_TRUE(near(arc2.center(), {0, 1}));
    EXPECT_NEAR(arc2.startAngle(), kPi / 2, 1e-12);

    // Circles refuse uneven scales, but a transformed copy of them is an ellipse.
    Circle circle(Point3d(2, 1), Vector3d::kZAxis, 1.0);
    ASSERT_EQ(circle.transformBy(Matrix3d::scaling(2, Point3d(1, 1))), ES::eOk);
    EXPECT_TRUE(near(circle.center(), {3, 1}));
    EXPECT_DOUBLE_EQ(circle.radius(), 2);
    EXPECT_EQ(circle.transformBy(Matrix3d::scaling(2, 1, 1)), ES::eCannotScaleNonUniformly);
    Circle flat(Point3d(0, 0), Vector3d::kZAxis, 1.0);
    ASSERT_EQ(flat.transformBy(Matrix3d::scaling(2, 2, 5)), ES::eOk);  // uneven only along its normal
    EXPECT_DOUBLE_EQ(flat.radius(), 2);
    std::unique_ptr<Entity> copy;
    ASSERT_EQ(circle.getTransformedCopy(Matrix3d::scaling(1, 2, 1), copy), ES::eOk);
    auto* el = dynamic_cast<Ellipse*>(copy.get());
    ASSERT_NE(el, nullptr);
    EXPECT_TRUE(nearV(el->majorAxis(), {0, 4, 0}));  // the radius 2 stretched along Y
    EXPECT_NEAR(el->radiusRatio(), 0.5, 1e-12);

    // A quarter arc stretched along X becomes a quarter of an ellipse with the same end points.
    Arc quarter(Point3d(0, 0), 1.0, 0, kPi / 2);
    ASSERT_EQ(quarter.getTransformedCopy(Matrix3d::scaling(3, 1, 1), copy), ES::eOk);
    auto* q = dynamic_cast<Curve*>(copy.get());
    EXPECT_STREQ(q->dxfName(), "ELLIPSE");
    EXPECT_TRUE(near(q->startPoint(), {3, 0}));
    EXPECT_TRUE(near(q->endPoint(), {0, 1}));

    Ellipse ellipse(Point3d(1, 0), Vector3d::kZAxis, Vector3d(2, 0, 0), 0.5, 0, kPi);
    ASSERT_EQ(ellipse.transformBy(kMirrorY), ES::eOk);
    EXPECT_TRUE(nearV(ellipse.normal(), Vector3d::kZAxis));
    EXPECT_TRUE(near(ellipse.startPoint(), {1, 0}));  // the same points, run the other way
    EXPECT_TRUE(near(ellipse.endPoint(), {-3, 0}));
    EXPECT_TRUE(near(ellipse.pointAtParam((ellipse.startParam() + ellipse.endParam()) / 2), {-1, 1}));

    // Mirrored polylines turn their bulges.
    Polyline pl;
    pl.addVertexAt(0, {0, 0}, 0.5);
    pl.addVertexAt(1, {4, 0});
    const Point3d mid = pl.pointAtParam(0.5);
    ASSERT_EQ(pl.transformBy(kMirrorY), ES::eOk);
    double bulge = 0;
    pl.getBulgeAt(0, bulge);
    EXPECT_DOUBLE_EQ(bulge, -0.5);
    EXPECT_TRUE(near(pl.pointAtParam(0.5), mid.transformBy(kMirrorY)));
    EXPECT_EQ(pl.transformBy(Matrix3d::scaling(2, 1, 1)), ES::eCannotScaleNonUniformly);

    // A tapered polyline moved keeps both widths of each segment; a vertex removed takes its
    // bulge and widths along, and the arcs after it stay theirs.
    Polyline tapered;
    tapered.addVertexAt(0, {0, 0}, 0.25, 0.5, 2.0);
    tapered.addVertexAt(1, {4, 0}, -0.75, 1.5, 0.125);
    tapered.addVertexAt(2, {8, 0}, 0.5, 3.0, 4.0);
    tapered.addVertexAt(3, {8, 8});
    ASSERT_EQ(tapered.transformBy(Matrix3d::translation({5, 6, 0})), ES::eOk);
    double start = 0, end = 0;
    tapered.getWidthsAt(0, start, end);
    EXPECT_EQ(std::pair(start, end), std::pair(0.5, 2.0));
    tapered.getWidthsAt(1, start, end);
    EXPECT_EQ(std::pair(start, end), std::pair(1.5, 0.125));
    ASSERT_EQ(tapered.removeVertexAt(1), ES::eOk);
    ASSERT_EQ(tapered.numVerts(), 3u);
    const double bulges[] = {0.25, 0.5, 0};
    const std::pair<double, double> widths[] = {{0.5, 2.0}, {3.0, 4.0}, {0, 0}};
    for (unsigned i = 0; i < 3; ++i) {
        tapered.getBulgeAt(i, bulge);
        EXPECT_EQ(bulge, bulges[i]) << i;
        tapered.getWidthsAt(i, start, end);
        EXPECT_EQ(std::pair(start, end), widths[i]) << i;
    }

    // Texts: the corners of the box go where the matrix sends them (an uneven scale only when it
    // keeps the text's right angles).
    struct Move { Matrix3d m; double rotation; };
    const Move moves[] = {{kRot90, 0.3}, {kMirrorY, 0.3}, {Matrix3d::scaling(2, 3, 1), 0},
                          {Matrix3d::scaling(2, 3, 1), kPi / 2}, {Matrix3d::translation({5, 6, 7}), 0.3}};
    for (const auto& [m, rotation] : moves) {
        Text t(Point3d(1, 2), "Hello", 1.5, rotation);
        const auto before = t.boundingPoints();
        ASSERT_EQ(t.transformBy(m), ES::eOk);
        const auto after = t.boundingPoints();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(near(after[i], before[i].transformBy(m), 1e-9)) << "corner " << i;
    }
    Text t(Point3d(1, 0), "x", 1);
    t.transformBy(kRot90);
    EXPECT_NEAR(t.rotation(), kPi / 2, 1e-12);
    EXPECT_TRUE(near(t.position(), {0, 1}));

    // References: position, rotation and scale from the matrix; a mirror gives a negative X scale.
    BlockReference ref(Point3d(10, 0), {});
    ASSERT_EQ(ref.transformBy(kRot90 * Matrix3d::scaling(2)), ES::eOk);
    EXPECT_TRUE(near(ref.position(), {0, 20}));
    EXPECT_NEAR(ref.rotation(), kPi / 2, 1e-12);
    EXPECT_EQ(ref.scaleFactors(), (Scale3d{2, 2, 2}));
    ASSERT_EQ(ref.transformBy(kMirrorY), ES::eOk);
    EXPECT_TRUE(near(ref.position(), {0, 20}));
    EXPECT_TRUE(nearV(ref.normal(), Vector3d::kZAxis));
    EXPECT_NEAR(ref.scaleFactors().sx, -2, 1e-12);
    EXPECT_TRUE(ref.blockTransform().isEqualTo(kMirrorY * kRot90 * Matrix3d::scaling(2) *
                                                   Matrix3d::translation({10, 0, 0}), 1e-12));
    BlockReference turned(Point3d(0, 0), {});
    turned.setRotation(0.3);
    EXPECT_EQ(turned.transformBy(Matrix3d::scaling(1, 3, 1)), ES::eCannotScaleNonUniformly);  // would skew it
    EXPECT_NEAR(turned.rotation(), 0.3, 1e-12);
}

namespace {

// A block "B" with its base point at (1, 1): a line, a circle and an attribute definition;
// a block "N" holding a reference to B at (5, 0).
struct BlockFixture {
    Database db;
    ObjectId b, n;

    static void add(BlockTableRecord* r, Entity* e)
    {
        r->appendAcDbEntity(e);
        e->close();
    }

    BlockFixture()
    {
        BlockTable* bt = nullptr;
        db.getBlockTable(bt, OpenMode::ForWrite);
        auto* rb = new BlockTableRecord;
        rb->setName("B");
        rb->setOrigin({1, 1});
        bt->add(b, rb);
        add(rb, new Line({1, 1}, {3, 1}));
        add(rb, new Circle({1, 1}, Vector3d::kZAxis, 1));
        add(rb, new AttributeDefinition({1, 2}, "default", "TAG", "Give"));
        rb->close();
        auto* rn = new BlockTableRecord;
        rn->setName("N");
        bt->add(n, rn);
        add(rn, new BlockReference({5, 0}, b));
        rn->close();
        bt->close();
    }

    // A reference with one (invisible) attribute of its own.
    ObjectId insert(ObjectId block, Point3d at, Scale3d s, double rot)
    {
        auto* ref = new BlockReference(at, block);
        ref->setScaleFactors(s);
        ref->setRotation(rot);
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        ObjectId id;
        ms->appendAcDbEntity(id, ref);
        auto* att = new Attribute(at, "value", "TAG");
        att->setInvisible(true);
        ref->appendAttribute(att);
        att->close();
        ref->close();
        return id;
    }
};

}  // namespace

TEST(Geometry, ExplodeBlockReference)
{
    BlockFixture f;
    const ObjectId refId = f.insert(f.b, {10, 0}, {2, 2, 2}, kPi / 2);
    ObjectPtr<BlockReference> ref(refId, OpenMode::ForRead);
    ASSERT_TRUE(ref);
    std::vector<std::unique_ptr<Entity>> out;
    ASSERT_EQ(ref->explode(out), ES::eOk);
    ASSERT_EQ(out.size(), 3u);  // the reference's own attribute is not among them
    auto* line = dynamic_cast<Line*>(out[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(near(line->startPoint(), {10, 0}));
    EXPECT_TRUE(near(line->endPoint(), {10, 4}));
    auto* circle = dynamic_cast<Circle*>(out[1].get());
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(near(circle->center(), {10, 0}));
    EXPECT_DOUBLE_EQ(circle->radius(), 2);
    auto* attdef = dynamic_cast<AttributeDefinition*>(out[2].get());
    ASSERT_NE(attdef, nullptr);
    EXPECT_EQ(attdef->tag(), "TAG");
    EXPECT_TRUE(near(attdef->position(), {8, 0}));
    EXPECT_EQ(out[0]->database(), nullptr);  // new entities, not yet in a database

    // The reference's extents and curves are those of its pieces in place.
    Extents3d ext;
    ASSERT_EQ(ref->getGeomExtents(ext), ES::eOk);
    EXPECT_TRUE(near(ext.minPoint, {8, -2}));
    EXPECT_TRUE(near(ext.maxPoint, {12, 4}));
    Line cut(Point3d(0, 3), Point3d(20, 3));
    std::vector<Point3d> pts;
    ref->intersectWith(cut, Intersect::OnBothOperands, pts);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_TRUE(near(pts[0], {10, 3}));
}

TEST(Geometry, ExplodeWithUnevenScaleAndNesting)
{
    BlockFixture f;
    const ObjectId uneven = f.insert(f.b, {0, 0}, {2, 1, 1}, kPi / 2);
    {
        ObjectPtr<BlockReference> ref(uneven, OpenMode::ForRead);
        std::vector<std::unique_ptr<Entity>> out;
        ASSERT_EQ(ref->explode(out), ES::eOk);
        auto* el = dynamic_cast<Ellipse*>(out[1].get());
        ASSERT_NE(el, nullptr);
        EXPECT_TRUE(near(el->center(), {0, 0}));
        EXPECT_TRUE(nearV(el->majorAxis(), {0, 2, 0}) || nearV(el->majorAxis(), {0, -2, 0}));
        EXPECT_NEAR(el->radiusRatio(), 0.5, 1e-12);
    }
    const ObjectId outer = f.insert(f.n, {0, 0}, {1, 1, 1}, kPi / 2);
    ObjectPtr<BlockReference> ref(outer, OpenMode::ForRead);
    std::vector<std::unique_ptr<Entity>> out;
    ASSERT_EQ(ref->explode(out), ES::eOk);
    ASSERT_EQ(out.size(), 1u);
    auto* nested = dynamic_cast<BlockReference*>(out[0].get());
    ASSERT_NE(nested, nullptr);  // one level at a time, as the host does
    EXPECT_EQ(nested->blockTableRecord(), f.b);
    EXPECT_TRUE(near(nested->position(), {0, 5}));
    EXPECT_NEAR(nested->rotation(), kPi / 2, 1e-12);
    Extents3d ext;
    ref->getGeomExtents(ext);
    EXPECT_TRUE(near(ext.minPoint, {-1, 4}));  // the nested line and circle, turned a quarter
    EXPECT_TRUE(near(ext.maxPoint, {1, 7}));
}

TEST(Geometry, AnArrayIsMeasuredAndMovedAsItsCopies)
{
    // An array of 3 columns and 4 rows, 10 and 20 apart along its turned axes: its extents are
    // those of its copies, each a reference of its own; moved, it keeps its spacing and each copy
    // moves as much. Turned a twelfth, the last copy alone reaches furthest up.
    struct Case {
        const char* name;
        double rotation;
        Scale3d scale;
    };
    const Case cases[] = {{"straight", 0, {1, 1, 1}},
                          {"turned a twelfth", kPi / 6, {1, 1, 1}},
                          {"turned a quarter, scaled", kPi / 2, {2, 2, 2}},
                          {"turned a twelfth, scaled unevenly", kPi / 6, {1, 2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockFixture f;
        const auto place = [&](const Point3d& at, int columns, int rows) {
            auto* ref = new BlockReference(at, f.b);
            ref->setScaleFactors(c.scale);
            ref->setRotation(c.rotation);
            ref->setColumns(columns);
            ref->setRows(rows);
            ref->setColumnSpacing(10);
            ref->setRowSpacing(20);
            ObjectPtr<BlockTableRecord> ms(f.db.modelSpaceId(), OpenMode::ForWrite);
            ObjectId id;
            ms->appendAcDbEntity(id, ref);
            ref->close();
            return id;
        };
        const auto copiesBox = [&](const Point3d& at) {
            Extents3d box;
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 3; ++column) {
                    const Vector3d step = Vector3d(10 * column, 20 * row, 0).transformBy(Matrix3d::rotation(c.rotation, Vector3d::kZAxis));
                    ObjectPtr<BlockReference> one(place(at + step, 1, 1), OpenMode::ForRead);
                    Extents3d e;
                    EXPECT_EQ(one->getGeomExtents(e), ES::eOk);
                    box.addExt(e);
                }
            return box;
        };
        const ObjectId array = place({10, 0}, 3, 4);
        for (const Vector3d& moved : {Vector3d(), Vector3d(5, 7, 0)}) {
            if (!moved.isZeroLength()) {
                ObjectPtr<BlockReference> ref(array, OpenMode::ForWrite);
                ASSERT_EQ(ref->transformBy(Matrix3d::translation(moved)), ES::eOk);
            }
            const Extents3d expected = copiesBox(Point3d(10, 0) + moved);
            ObjectPtr<BlockReference> ref(array, OpenMode::ForRead);
            EXPECT_NEAR(ref->columnSpacing(), 10, 1e-9);
            EXPECT_NEAR(ref->rowSpacing(), 20, 1e-9);
            Extents3d ext;
            ASSERT_EQ(ref->getGeomExtents(ext), ES::eOk);
            EXPECT_TRUE(near(ext.minPoint, expected.minPoint));
            EXPECT_TRUE(near(ext.maxPoint, expected.maxPoint));
        }
        // An array is not exploded: taking the first copy's pieces would lose every other copy.
        ObjectPtr<BlockReference> ref(array, OpenMode::ForRead);
        std::vector<std::unique_ptr<Entity>> out;
        EXPECT_EQ(ref->explode(out), ES::eNotApplicable);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(ref->copies(), 12);
    }
}
