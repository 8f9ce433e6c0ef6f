// The trim at a block's outline: which pieces of the crossed curves stay, for blocks placed with
// a base point, a rotation and uneven scales.
#include "insertionfixture.h"

#include "bar/drawing/bomxdata.h"
#include "blockfolders/blocktrim.h"

#include <QStringList>
#include <cmath>

namespace {

// A curve of model space as a short text: its type and rounded end points.
QString Describe(cad::ObjectId id)
{
    // Opened as a curve; anything else, such as a block reference, is described as ?.
    cad::ObjectPtr<cad::Curve> c(id, cad::OpenMode::ForRead);
    if (!c)
        return QStringLiteral("?");
    auto pt = [](const cad::Point3d& p) {
        // Rounded to three decimals and printed in QString's default double format, which drops
        // trailing zeros: 5.70710678 prints as 5.707 and 5.0 as 5.
        return QStringLiteral("%1,%2").arg(std::round(p.x * 1000) / 1000).arg(std::round(p.y * 1000) / 1000);
    };
    // A circle starts and ends at one point, so it reads as CIRCLE 9,0 9,0.
    return QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(c->dxfName()), pt(c->startPoint()), pt(c->endPoint()));
}

class Trim : public InsertionTest {
protected:
    // Places a reference of the block and trims at it.
    cad::ObjectId Place(const QString& name, const cad::Point3d& at, double rotation, const cad::Scale3d& scale)
    {
        cad::Database source(false);
        // The block's definition is read from folder + name + .dwg.
        EXPECT_EQ(source.readDwgFile((folder + name + QStringLiteral(".dwg")).toStdString()), cad::Es::eOk);
        cad::Database* db = cad::curDoc()->database();
        // Held for the writes below to the current document's database.
        const cad::DocumentLock lock(cad::curDoc());
        cad::ObjectId block;
        // Copies the source drawing into the database as a block definition named name; block
        // receives its id.
        EXPECT_EQ(db->insert(block, name.toStdString(), &source), cad::Es::eOk);
        auto* ref = new cad::BlockReference(at, block);
        ref->setRotation(rotation);
        ref->setScaleFactors(scale);
        cad::ObjectId id;
        {
            cad::ObjectPtr<cad::BlockTableRecord> ms(db->modelSpaceId(), cad::OpenMode::ForWrite);
            EXPECT_EQ(ms->appendAcDbEntity(id, ref), cad::Es::eOk);
            // Closed inside the scope, while model space is still open for write.
            ref->close();
        }
        // 1 is the result on success; an id that cannot be opened gives 0, as the last test shows.
        EXPECT_EQ(TrimAtBlockOutline(id), 1);
        return id;
    }

    static QStringList Curves()
    {
        QStringList out;
        // The Curve cast skips the block reference and any other entity that is not a curve.
        for (cad::ObjectId id : ModelSpace())
            if (cad::ObjectPtr<cad::Curve>(id, cad::OpenMode::ForRead))
                out << Describe(id);
        return out;
    }
};

}  // namespace

TEST_F(Trim, CrossedCurvesKeepThePiecesOutsideTheBlock)
{
    // The block: a 10 x 4 box about its base point, placed at the origin unless a case says else.
    struct Case {
        const char* name;
        std::function<cad::Entity*()> make;
        QStringList remains;
    };
    // The box spans x -5..5 and y -2..2. The line along y 0 keeps -10..-5 and 5..10. The circle
    // about (5,0) of radius 1 meets the right edge at (5,-1) and (5,1) and keeps its outer half as
    // an arc. The circle about (7,0) of radius 2 only touches x 5 at (5,0) and stays whole. The
    // arc from a quarter to three quarters of a turn lies inside and is removed.
    const Case cases[] = {
        {"line through the block", [] { return new cad::Line({-10, 0, 0}, {10, 0, 0}); },
         {"LINE -10,0 -5,0", "LINE 5,0 10,0"}},
        {"line ending on the outline", [] { return new cad::Line({-10, 1, 0}, {-5, 1, 0}); }, {"LINE -10,1 -5,1"}},
        {"line inside touching the outline", [] { return new cad::Line({-5, 0, 0}, {0, 0, 0}); }, {}},
        {"line apart", [] { return new cad::Line({-10, 5, 0}, {10, 5, 0}); }, {"LINE -10,5 10,5"}},
        {"line through a corner", [] { return new cad::Line({-7, -4, 0}, {-3, 0, 0}); }, {"LINE -7,-4 -5,-2"}},
        {"circle crossed twice", [] { return new cad::Circle({5, 0, 0}, cad::Vector3d::kZAxis, 1); }, {"ARC 5,-1 5,1"}},
        {"circle touched once", [] { return new cad::Circle({7, 0, 0}, cad::Vector3d::kZAxis, 2); }, {"CIRCLE 9,0 9,0"}},
        {"circle on another plane", [] { return new cad::Circle({5, 0, 0}, cad::Vector3d::kXAxis, 1); },
         {"CIRCLE 5,1 5,1"}},
        {"arc ending on the outline", [] { return new cad::Arc({5, 0, 0}, 1, cad::kPi / 2, 3 * cad::kPi / 2); }, {}},
        {"arc crossed twice", [] { return new cad::Arc({5, 0, 0}, 1, cad::kPi / 2, cad::kPi * 1.75); },
         {"ARC 5,-1 5.707,-0.707"}},
        {"ellipse crossed twice", [] { return new cad::Ellipse({5, 0, 0}, cad::Vector3d::kZAxis, {2, 0, 0}, 0.5); },
         {"ELLIPSE 5,-1 5,1"}},
        {"polyline keeps the bulge of an arc it does not cut", [] {
             auto* p = new cad::Polyline;
             p->addVertexAt(0, {-10, 0});
             p->addVertexAt(1, {10, 0});
             p->addVertexAt(2, {14, 0}, 0, 0, 0);
             p->setBulgeAt(1, 1);  // a half circle from (10,0) to (14,0)
             return p;
         }, {"LWPOLYLINE -10,0 -5,0", "LWPOLYLINE 5,0 14,0"}},
        {"arc with equal start and end angles", [] { return new cad::Arc({4, 0, 0}, 1, 0, 0); }, {}},
        {"2D polyline becomes lightweight pieces", [] {
             auto* p = new cad::Polyline2d;
             p->appendVertex({-10, 0}, 0, 0.5, 0.5);
             p->appendVertex({10, 0}, 1, 0.5, 0.5);  // a half circle from (10,0) to (14,0)
             p->appendVertex({14, 0});
             p->setColorIndex(2);
             return p;
         }, {"LWPOLYLINE -10,0 -5,0", "LWPOLYLINE 5,0 14,0"}},
        {"closed polyline keeps its closing segment", [] {
             auto* p = new cad::Polyline;
             p->addVertexAt(0, {-10, -1});
             p->addVertexAt(1, {10, -1});
             p->addVertexAt(2, {10, 1});
             p->addVertexAt(3, {-10, 1});
             // Closed, the rectangle's last segment runs from (-10,1) back to (-10,-1), so the
             // left piece runs from (-5,1) round to (-5,-1).
             p->setClosed(true);
             return p;
         }, {"LWPOLYLINE 5,-1 5,1", "LWPOLYLINE -5,1 -5,-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so the fixture's SetUp runs again before each one.
        SetUp();
        WriteValve();
        AddEntity(c.make());
        Place(QStringLiteral("valve"), {0, 0, 0}, 0, {1, 1, 1});
        EXPECT_EQ(Curves(), c.remains);
        if (QLatin1String(c.name).contains(QLatin1String("bulge"))) {
            // The arc segment went along whole, bulge and all.
            cad::ObjectPtr<cad::Polyline> last(ModelSpace("LWPOLYLINE").back(), cad::OpenMode::ForRead);
            double bulge = 0;
            // numVerts - 2 indexes the last segment, from (10,0) to (14,0), whose bulge of 1 must
            // survive the cut.
            ASSERT_EQ(last->getBulgeAt(last->numVerts() - 2, bulge), cad::Es::eOk);
            EXPECT_DOUBLE_EQ(bulge, 1);
        }
        if (QLatin1String(c.name).startsWith(QLatin1String("2D"))) {
            // The pieces take the 2D polyline's properties and widths.
            for (cad::ObjectId id : ModelSpace("LWPOLYLINE")) {
                cad::ObjectPtr<cad::Polyline> piece(id, cad::OpenMode::ForRead);
                EXPECT_EQ(piece->colorIndex(), 2);
                double start = 0, end = 0;
                // Widths of each piece's first segment.
                piece->getWidthsAt(0, start, end);
                EXPECT_EQ(start, 0.5);
                EXPECT_EQ(end, 0.5);
            }
        }
    }
}

// The pieces of a line cut at the outline are the line cut short: its extended data naming the
// line (1005) names each piece.
TEST_F(Trim, PiecesOfALineAreItsCopies)
{
    WriteValve();
    cad::Database* db = cad::curDoc()->database();
    const cad::ObjectId line = AddEntity(new cad::Line({-10, 0, 0}, {10, 0, 0}));
    // The handle as upper-case hexadecimal text, the form the 1005 entry holds here.
    const auto hex = [](cad::ObjectId id) { return QString::number(id.handle(), 16).toUpper().toStdString(); };
    {
        const cad::DocumentLock lock(cad::curDoc());
        ASSERT_TRUE(db->registerApplication("PIPEAPP"));
        cad::ObjectPtr<cad::Line> l(line, cad::OpenMode::ForWrite);
        ASSERT_EQ(l->setXData({{1001, "PIPEAPP"}, {1005, hex(line)}}), cad::Es::eOk);
    }
    Place(QStringLiteral("valve"), {0, 0, 0}, 0, {1, 1, 1});
    const std::vector<cad::ObjectId> pieces = ModelSpace("LINE");
    ASSERT_EQ(pieces.size(), 2u);
    for (cad::ObjectId id : pieces) {
        const cad::XData x = cad::ObjectPtr<cad::Line>(id, cad::OpenMode::ForRead)->xData("PIPEAPP");
        ASSERT_EQ(x.size(), 2u);
        // Each piece's 1005 entry names the piece's own handle, not the handle of the line it was
        // cut from.
        EXPECT_EQ(*x[1].string(), hex(id));
    }
}

TEST_F(Trim, OutlineFollowsBasePointRotationAndScale)
{
    // basePoint is both the block's base point and the centre the box is drawn about; rotation and
    // scale go to the reference.
    struct Case {
        const char* name;
        cad::Point3d basePoint;
        double rotation;
        cad::Scale3d scale;
        QStringList remains;
        bool triangle = false;  // the block is an open 2D polyline of three vertices, not a box
    };
    // A horizontal and a vertical line through the origin.
    const Case cases[] = {
        // Base point (10,0) placed at (0,4), turned a quarter: the box spans x -2..2, y -1..9.
        {"base point and rotation", {10, 0, 0}, cad::kPi / 2, {1, 1, 1},
         {"LINE -20,0 -2,0", "LINE 2,0 20,0", "LINE 0,-20 0,-1", "LINE 0,9 0,20"}},
        {"scale 2,1,1", {}, 0, {2, 1, 1}, {"LINE -20,0 -10,0", "LINE 10,0 20,0", "LINE 0,-20 0,-2", "LINE 0,2 0,20"}},
        // Three lines: along the bottom (its bulge, which dips to y -3, does not count), up the
        // right side and back from the last vertex to the first across the origin.
        {"2D polyline of three vertices", {}, 0, {1, 1, 1},
         {"LINE -20,0 0,0", "LINE 5,0 20,0", "LINE 0,-20 0,-2", "LINE 0,0 0,20"}, true},
    };
    // Scaling by 2,1,1 widens the box to x -10..10 while y stays -2..2, so the horizontal line
    // keeps what lies beyond ±10 and the vertical line what lies beyond ±2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        WriteBlock(QStringLiteral("box"), [&](cad::BlockTableRecord& ms) {
            const cad::Point3d o = c.basePoint;
            if (c.triangle) {
                auto* p = new cad::Polyline2d;
                p->appendVertex({o.x - 5, o.y - 2}, 0.2);
                p->appendVertex({o.x + 5, o.y - 2});
                p->appendVertex({o.x + 5, o.y + 2});
                Append(ms, p);
                return;
            }
            Append(ms, new cad::Line({o.x - 5, o.y - 2, 0}, {o.x + 5, o.y - 2, 0}));
            Append(ms, new cad::Line({o.x + 5, o.y - 2, 0}, {o.x + 5, o.y + 2, 0}));
            Append(ms, new cad::Line({o.x + 5, o.y + 2, 0}, {o.x - 5, o.y + 2, 0}));
            Append(ms, new cad::Line({o.x - 5, o.y + 2, 0}, {o.x - 5, o.y - 2, 0}));
        }, c.basePoint);
        AddEntity(new cad::Line({-20, 0, 0}, {20, 0, 0}));
        AddEntity(new cad::Line({0, -20, 0}, {0, 20, 0}));
        // Only the rotated case is placed off the origin, at (0,4).
        Place(QStringLiteral("box"), c.rotation ? cad::Point3d(0, 4, 0) : cad::Point3d(), c.rotation, c.scale);
        QStringList curves = Curves();
        // Both sides are sorted, since the order of the pieces is not what is checked.
        curves.sort();
        QStringList expected = c.remains;
        expected.sort();
        EXPECT_EQ(curves, expected);
    }
}

TEST_F(Trim, UnevenScaleTurnsArcsIntoEllipses)
{
    for (const cad::Scale3d scale : {cad::Scale3d{2, 1, 1}, cad::Scale3d{1, 2, 1}}) {
        SetUp();
        WriteBlock(QStringLiteral("round"), [](cad::BlockTableRecord& ms) {
            // A circle of radius 1 about the base point: scaled by 2 in x, its outline meets y 0
            // at x ±2; scaled by 2 in y, at x ±1.
            Append(ms, new cad::Circle({0, 0, 0}, cad::Vector3d::kZAxis, 1));
        });
        AddEntity(new cad::Line({-20, 0, 0}, {20, 0, 0}));
        Place(QStringLiteral("round"), {}, 0, scale);
        // QString::number prints 2.0 as 2 and 1.0 as 1, as Describe does.
        const QString end = QString::number(scale.sx);
        EXPECT_EQ(Curves(), (QStringList{"LINE -20,0 -" + end + ",0", "LINE " + end + ",0 20,0"}));
    }
}

TEST_F(Trim, LinePiecesKeepTheirBomDataCirclePiecesDoNot)
{
    WriteValve();
    // The application name followed by three strings, the last one empty.
    const cad::XData bom = {{1001, kBomApplication}, {1000, "P-1"}, {1000, "Pipe"}, {1000, ""}};
    // The line is cut into two pieces and the circle into one arc, three curves in all.
    for (cad::Entity* e : {static_cast<cad::Entity*>(new cad::Line({-10, 0, 0}, {10, 0, 0})),
                           static_cast<cad::Entity*>(new cad::Circle({5, 0, 0}, cad::Vector3d::kZAxis, 1))}) {
        ASSERT_EQ(e->setXData(bom), cad::Es::eOk);
        AddEntity(e);
    }
    Place(QStringLiteral("valve"), {}, 0, {1, 1, 1});
    int tagged = 0, pieces = 0;
    for (cad::ObjectId id : ModelSpace()) {
        cad::ObjectPtr<cad::Curve> c(id, cad::OpenMode::ForRead);
        if (!c)
            continue;
        ++pieces;
        const bool hasData = !c->xData(kBomApplication).empty();
        EXPECT_EQ(hasData, QLatin1String(c->dxfName()) == QLatin1String("LINE")) << c->dxfName();
        tagged += hasData;
    }
    EXPECT_EQ(pieces, 3);
    // Two tagged pieces: both halves of the line keep the data, and the arc has none.
    EXPECT_EQ(tagged, 2);
}

TEST_F(Trim, UnopenableReferenceIsAParameterError)
{
    const cad::DocumentLock lock(cad::curDoc());
    // A null id opens nothing: the result is 0, and the parameter error line is printed.
    EXPECT_EQ(TrimAtBlockOutline(cad::ObjectId()), 0);
    EXPECT_TRUE(Printed().contains(QStringLiteral("Error: Parameter Error")));
}
