/*
 * Builds one fixed sample drawing into a Database and renders any database as plain text, so tests
 * can compare that text with what an external script prints. buildSampleDrawing fills the linetype
 * and layer tables, a named block, model space, paper space and header values. describe walks the
 * named, non-layout, non-anonymous blocks in upper-cased name order and then model space, turning
 * each entity into lines through entityLine. entityLine formats values with f6, deg, pt and
 * xdataLines. runScript runs a script under the interpreter chosen at build time and returns what
 * it prints, and dataPath and workPath resolve file locations from environment variables.
 */
#include "drawingfixture.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace cad;

namespace drawingtest {

namespace {

// Appends the entity and closes it at once, so the entity is not left open; the block record stays
// open for its caller to close.
void add(BlockTableRecord* btr, Entity* e)
{
    btr->appendAcDbEntity(e);
    e->close();
}

std::string f6(double v)
{
    // Values within 5e-7 of zero become exactly 0, so a rounding residue such as -1e-9 prints as
    // 0.000000 rather than -0.000000.
    if (std::fabs(v) < 5e-7)
        v = 0;
    // The C locale's full stop whatever the process's locale, as the Python side prints.
    char buf[64];
    // Fixed notation with six decimals: 12.5 becomes 12.500000 and -8.25 becomes -8.250000, never
    // an exponent form.
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6).ptr;
    return std::string(buf, end);
}

std::string deg(double rad)
{
    // Radians become degrees wrapped into [0,360): 3π/2 gives 270, and -π/2 gives fmod = -90, then
    // 270 after adding 360.
    double d = std::fmod(rad * 180 / kPi, 360.0);
    if (d < 0)
        d += 360;
    // A result a hair under 360 would print as 360.000000, so it is folded to 0 and a full turn
    // reads the same as no turn.
    if (std::fabs(d - 360) < 5e-7)
        d = 0;
    return f6(d);
}

std::string pt(const Point3d& p) { return "(" + f6(p.x) + "," + f6(p.y) + "," + f6(p.z) + ")"; }
// A vector prints as the point it reaches from the origin, in the same three-number form as pt.
std::string vec(const Vector3d& v) { return pt(Point3d::kOrigin + v); }

std::string textLine(const Text& t)
{
    std::string s = " '" + t.textStringBytes() + "'";
    // Default alignment prints the insertion position; any other alignment prints the alignment
    // point and both mode values as integers instead.
    if (t.isDefaultAlignment())
        s += " at=" + pt(t.position());
    else
        s += " at=" + pt(t.alignmentPoint()) + " align=" + std::to_string(int(t.horizontalMode())) + "," +
             std::to_string(int(t.verticalMode()));
    s += " h=" + f6(t.height()) + " rot=" + deg(t.rotation());
    return s;
}

std::string xdataLines(const XData& x, const std::string& indent)
{
    std::string s;
    // Each 1001 group starts a new indented XDATA line carrying the application name; every other
    // group is appended to the current line as code=value, so {1040,12.5} then {1070,7} add "
    // 1040=12.500000 1070=7".
    for (const XDataItem& it : x) {
        if (it.code == 1001) {
            s += "\n" + indent + "XDATA " + *it.string();
            continue;
        }
        s += " " + std::to_string(it.code) + "=";
        switch (XDataItem::kindOf(it.code)) {
        case XDataItem::Kind::String: s += *it.string(); break;
        case XDataItem::Kind::Real: s += f6(it.real()); break;
        case XDataItem::Kind::Integer: s += std::to_string(it.integer()); break;
        case XDataItem::Kind::Point: s += pt(it.point()); break;
        }
    }
    return s;
}

std::string entityLine(const Entity& e, const std::string& indent);

// A dimension's own values, then (after its extended data) what its block shows.
std::string dimensionLine(const Dimension& dim, std::string* shown, const std::string& indent)
{
    // The type is the low four bits of the flags, so bits such as the 32 the sample sets are
    // dropped from the text.
    std::string s = " text='" + dim.dimensionTextBytes() + "' style=" + dim.dimensionStyleNameBytes() +
                    " type=" + std::to_string(dim.flags() & 0x0F);
    // Only defining points 10, 13 and 14 are printed; point 11, which the sample also sets, is
    // not.
    for (int code : {10, 13, 14})
        s += " p" + std::to_string(code) + "=" + pt(dim.definingPoint(code));
    // The block's entities go into *shown, two spaces deeper, not into s, so entityLine can place
    // them after the dimension's extended data; an unopenable block adds nothing.
    ObjectPtr<BlockTableRecord> b(dim.dimBlockId(), OpenMode::ForRead);
    if (b)
        for (ObjectId id : b->entityIds()) {
            ObjectPtr<Entity> e(id, OpenMode::ForRead);
            if (e)
                *shown += "\n" + entityLine(*e, indent + "  ");
        }
    return s;
}

std::string entityLine(const Entity& e, const std::string& indent)
{
    std::string shown;
    // Every entity line starts with indent, DXF name and layer; color is added only when it
    // differs from by-layer.
    std::string s = indent + e.dxfName() + " layer=" + e.layerBytes();
    if (e.colorIndex() != kColorByLayer)
        s += " color=" + std::to_string(e.colorIndex());
    // The casts are tried in order and the first match wins. textLine accepts an
    // AttributeDefinition as a Text, so AttributeDefinition must be tested before Text or its tag
    // and prompt would be lost. An entity matching none prints only its header and extended data.
    if (auto* l = dynamic_cast<const Line*>(&e)) {
        s += " " + pt(l->startPoint()) + " " + pt(l->endPoint());
    } else if (auto* c = dynamic_cast<const Circle*>(&e)) {
        s += " c=" + pt(c->center()) + " r=" + f6(c->radius()) + " n=" + vec(c->normal());
    } else if (auto* a = dynamic_cast<const Arc*>(&e)) {
        s += " c=" + pt(a->center()) + " r=" + f6(a->radius()) + " a=" + deg(a->startAngle()) + ".." +
             deg(a->endAngle()) + " n=" + vec(a->normal());
    } else if (auto* el = dynamic_cast<const Ellipse*>(&e)) {
        s += " c=" + pt(el->center()) + " major=" + vec(el->majorAxis()) + " ratio=" + f6(el->radiusRatio()) +
             " t=" + f6(el->startParam()) + ".." + f6(el->endParam());
    } else if (auto* p = dynamic_cast<const Polyline*>(&e)) {
        s += std::string(" closed=") + (p->isClosed() ? "1" : "0");
        // Each vertex prints as x,y,bulge; Polyline2d below adds the two widths and the elevation.
        for (const Polyline::Vertex& v : p->vertices())
            s += " " + f6(v.point.x) + "," + f6(v.point.y) + "," + f6(v.bulge);
    } else if (auto* p2 = dynamic_cast<const Polyline2d*>(&e)) {
        s += std::string(" closed=") + (p2->isClosed() ? "1" : "0") + " elev=" + f6(p2->elevation());
        for (const Polyline2d::Vertex& v : p2->vertices())
            s += " " + f6(v.point.x) + "," + f6(v.point.y) + "," + f6(v.bulge) + "," + f6(v.startWidth) + "," +
                 f6(v.endWidth);
    } else if (auto* p3 = dynamic_cast<const Polyline3d*>(&e)) {
        s += std::string(" 3d closed=") + (p3->isClosed() ? "1" : "0");
        for (const Point3d& v : p3->vertices())
            s += " " + pt(v);
    } else if (auto* ad = dynamic_cast<const AttributeDefinition*>(&e)) {
        s += " tag=" + ad->tagBytes() + " prompt='" + ad->promptBytes() + "'" + textLine(*ad);
    } else if (auto* t = dynamic_cast<const Text*>(&e)) {
        s += textLine(*t);
    } else if (auto* m = dynamic_cast<const MText*>(&e)) {
        s += " '" + m->contentsBytes() + "' at=" + pt(m->location()) + " h=" + f6(m->textHeight());
    } else if (auto* dim = dynamic_cast<const Dimension*>(&e)) {
        s += dimensionLine(*dim, &shown, indent);
    } else if (auto* o = dynamic_cast<const OtherEntity*>(&e)) {
        // Kinds the host keeps as they are: a point's place and a hatch's pattern.
        const auto group = [o](int code) {
            for (const auto& [c, v] : o->groups())
                if (c == code) {
                    double number = 0;
                    std::from_chars(v.data(), v.data() + v.size(), number);
                    return number;
                }
            return 0.0;
        };
        if (e.dxfName() == std::string("POINT"))
            s += " at=" + pt(Point3d(group(10), group(20), group(30)));
        // A hatch's pattern is group 2, printed as stored.
        for (const auto& [code, value] : o->groups())
            if (code == 2 && e.dxfName() == std::string("HATCH"))
                s += " pattern=" + std::string(value);
    } else if (auto* r = dynamic_cast<const BlockReference*>(&e)) {
        ObjectPtr<BlockTableRecord> b(r->blockTableRecord(), OpenMode::ForRead);
        const Scale3d sc = r->scaleFactors();
        // A block that cannot be opened prints as "?" in place of its name.
        s += " " + (b ? b->getNameBytes() : std::string("?")) + " at=" + pt(r->position()) + " scale=" + f6(sc.sx) +
             "," + f6(sc.sy) + "," + f6(sc.sz) + " rot=" + deg(r->rotation());
        // Only references with more than one copy print the grid, as columns x rows then the two
        // spacings, e.g. array=3x4 step=10.000000,50.000000.
        if (r->copies() > 1)
            s += " array=" + std::to_string(r->columns()) + "x" + std::to_string(r->rows()) + " step=" +
                 f6(r->columnSpacing()) + "," + f6(r->rowSpacing());
        // Each attribute gets its own line, two spaces deeper, ahead of the extended data.
        for (ObjectId id : r->attributeIds()) {
            ObjectPtr<Attribute> at(id, OpenMode::ForRead);
            if (at)
                s += "\n" + indent + "  ATTRIB tag=" + at->tagBytes() + " '" + at->textStringBytes() + "'";
        }
    }
    // The order is fixed: own values, then extended data, then any dimension block contents.
    return s + xdataLines(e.xDataBytes(), indent + "  ") + shown;
}

std::string upper(std::string s)
{
    // Each byte goes through unsigned char, as toupper requires; bytes outside the C locale's
    // letters pass through unchanged.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void buildSampleDrawing(Database& db)
{
    // Registered before any extended data below names this application in a 1001 group.
    db.registerApplication("VANTREL");
    {
        LinetypeTable* lts = nullptr;
        db.getLinetypeTable(lts, OpenMode::ForWrite);
        auto* dashed = new LinetypeTableRecord;
        dashed->setName("DASHED");
        dashed->setComments("Dashed __ __ __");
        dashed->setDashes({0.5, -0.25});
        lts->add(dashed);
        dashed->close();
        lts->close();
        LayerTable* layers = nullptr;
        db.getLayerTable(layers, OpenMode::ForWrite);
        auto* wall = new LayerTableRecord;
        wall->setName("Wall");
        wall->setColorIndex(1);
        wall->setIsLocked(true);
        layers->add(wall);
        wall->close();
        auto* hidden = new LayerTableRecord;
        hidden->setName("Hidden");
        hidden->setIsOff(true);
        // The Hidden layer refers to DASHED, which was added to the linetype table just above.
        hidden->setLinetype("DASHED");
        layers->add(hidden);
        hidden->close();
        layers->close();
    }
    ObjectId door;
    {
        BlockTable* bt = nullptr;
        db.getBlockTable(bt, OpenMode::ForWrite);
        auto* b = new BlockTableRecord;
        b->setName("DOOR");
        b->setOrigin({5, 5});
        // The block table is closed as soon as the record is added; the record stays open until
        // its entities are in.
        bt->add(door, b);
        bt->close();
        add(b, new Line({5, 5}, {15, 5}));
        // An arc from 0 to π/2, which deg prints as 0.000000..90.000000.
        add(b, new Arc({5, 5}, 10.0, 0, kPi / 2));
        auto* tag = new AttributeDefinition({6, 6}, "D-1", "NO", "Door number", 0.5);
        tag->setPreset(true);
        add(b, tag);
        auto* maker = new AttributeDefinition({6, 4}, "", "MAKER", "Maker", 0.5);
        maker->setHorizontalMode(TextHorzMode::Center);
        maker->setAlignmentPoint({8, 4});
        add(b, maker);
        b->close();
    }
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
    auto* line = new Line({0, 0, 0}, {100, 50, 2.5});
    line->setLayer("Wall");
    line->setColorIndex(3);
    line->setLinetype("DASHED");
    // This exercises every extended-data kind, non-ASCII bytes, and a nested 1002 brace pair.
    line->setXData({{1001, "VANTREL"}, {1000, "P-100"}, {1000, "Pipe \xE7\xAE\xA1"}, {1000, "memo"},
                    {1040, 12.5}, {1070, int32_t(7)}, {1071, int32_t(123456)}, {1010, Point3d(1, 2, 3)},
                    {1002, "{"}, {1000, "nested"}, {1002, "}"}});
    add(ms.get(), line);
    add(ms.get(), new Circle({10, 10, 0}, {0, 0, -1}, 4));
    // The start angle is past the end angle, so the arc crosses zero and prints as
    // 270.000000..45.000000.
    add(ms.get(), new Arc({20, 0}, 3.0, kPi * 1.5, kPi / 4));
    add(ms.get(), new Ellipse({30, 0}, Vector3d::kZAxis, {4, 3, 0}, 0.4, 0.5, 4.0));
    auto* pl = new Polyline;
    pl->addVertexAt(0, {0, -10}, 0.5, 0.2, 0.4);
    pl->addVertexAt(1, {10, -10}, 0, 0.4, 0.4);
    pl->addVertexAt(2, {10, -20}, -1, 0, 0);
    pl->addVertexAt(3, {0, -20});
    pl->setClosed(true);
    pl->setLayer("Hidden");
    add(ms.get(), pl);
    auto* heavy = new Polyline2d;
    heavy->appendVertex({60, -10}, 0.5, 0.2, 0.4);
    heavy->appendVertex({70, -10}, 0, 0.4, 0.4);
    heavy->appendVertex({70, -20}, -1);
    heavy->setClosed(true);
    heavy->setElevation(1.5);
    heavy->setColorIndex(4);
    add(ms.get(), heavy);
    auto* point = new OtherEntity("POINT", {{100, "AcDbPoint"}, {10, "7.5"}, {20, "-8.25"}, {30, "0.0"}});
    point->setColorIndex(2);
    point->setXData({{1001, "VANTREL"}, {1000, "PT-1"}, {1000, "Marker"}, {1000, ""}});
    add(ms.get(), point);
    auto* spatial = new Polyline3d({{0, -50, 0}, {10, -50, 5}, {10, -60, -2.5}}, true);
    spatial->setLayer("Wall");
    add(ms.get(), spatial);
    auto* centred = new Text({0, 0}, "Centre \xE4\xB8\xAD\xE6\x96\x87", 2.5, kPi / 6);
    centred->setHorizontalMode(TextHorzMode::Center);
    centred->setVerticalMode(TextVertMode::Middle);
    centred->setAlignmentPoint({40, 40});
    add(ms.get(), centred);
    auto* topLeft = new Text({0, 0}, "Top left", 1.5);
    topLeft->setVerticalMode(TextVertMode::Top);
    topLeft->setAlignmentPoint({40, 30});
    add(ms.get(), topLeft);
    // This entity is appended and closed by hand, so its raw bytes can be set in between.
    auto* big5 = new Text({40, 50}, "", 1.0);
    ms->appendAcDbEntity(big5);
    big5->setTextStringBytes("\xA4\xA4\xA4\xE5 Big5");  // the bytes of a Big5 text
    big5->close();
    auto* mt = new MText;
    mt->setLocation({0, 60});
    mt->setTextHeight(1.5);
    std::string contents = "{\\fArial|b1;Title}\\P";
    // Forty words with a paragraph break after every eighth (i = 7, 15, ..., 39), giving five
    // paragraphs after the title.
    for (int i = 0; i < 40; ++i)
        contents += "\xE4\xB8\xAD word" + std::to_string(i) + (i % 8 == 7 ? "\\P" : " ");
    mt->setContents(contents);
    mt->setRotation(kPi / 12);
    add(ms.get(), mt);
    auto* ref = new BlockReference({50, 20}, door);
    ref->setScaleFactors({2, 3, 1});
    ref->setRotation(kPi / 3);
    ObjectId refId;
    // The reference is appended first; its attributes, whose tags match the DOOR definitions, are
    // attached while it is still open.
    ms->appendAcDbEntity(refId, ref);
    for (auto [tag, value] : {std::pair{"NO", "D-7"}, std::pair{"MAKER", "\xE4\xB8\xAD\xE6\x96\x87 Doors"}}) {
        auto* att = new Attribute({52, 22}, value, tag, 1.0);
        ref->appendAttribute(att);
        att->close();
    }
    ref->setXData({{1001, "VANTREL"}, {1000, "D"}, {1000, "Door"}, {1000, ""}});
    ref->close();
    // An array of doors: 3 columns 10 apart and 4 rows 50 apart, turned a quarter.
    auto* array = new BlockReference({100, -60}, door);
    array->setColumns(3);
    array->setRows(4);
    array->setColumnSpacing(10);
    array->setRowSpacing(50);
    array->setRotation(kPi / 2);
    add(ms.get(), array);
    // A dimension with the anonymous block that shows it.
    ObjectId dimBlock;
    {
        BlockTable* bt = nullptr;
        db.getBlockTable(bt, OpenMode::ForWrite);
        auto* b = new BlockTableRecord;
        // A name starting with '*' marks the block as anonymous, so describe lists it only through
        // the dimension that points at it.
        b->setName("*D1");
        bt->add(dimBlock, b);
        bt->close();
        add(b, new Line({0, -45}, {30, -45}));
        auto* label = new MText;
        label->setLocation({15, -44});
        label->setTextHeight(2.5);
        label->setContents("\xE5\xB0\xBA\xE5\xAF\xB8 30");
        add(b, label);
        b->close();
    }
    auto* dim = new Dimension;
    dim->setDimBlockId(dimBlock);
    // The extra 32 bit is kept in the entity but is masked off by dimensionLine.
    dim->setFlags(Dimension::Rotated | 32);
    dim->setDimensionText("\xE5\xB0\xBA\xE5\xAF\xB8 <>");
    dim->setDefiningPoint(10, {30, -45});
    dim->setDefiningPoint(11, {15, -44});
    dim->setDefiningPoint(13, {0, -40});
    dim->setDefiningPoint(14, {30, -40});
    dim->setLayer("Wall");
    add(ms.get(), dim);
    ms.close();
    ObjectPtr<BlockTableRecord> ps(db.paperSpaceId(), OpenMode::ForWrite);
    add(ps.get(), new Line({0, 0}, {297, 210}));
    ps.close();
    // describe prints none of these header values.
    db.setInsbase({1, 2, 0});
    db.setClayer("Wall");
    // The axes are a quarter turn about z: x points along world y and y along world -x.
    CoordSystem ucs;
    ucs.origin = {10, 0, 0};
    ucs.xAxis = {0, 1, 0};
    ucs.yAxis = {-1, 0, 0};
    db.setUcs(ucs);
    db.setViewWindow(Extents3d({-10, -30}, {110, 70}));
}

std::string describe(const Database& db)
{
    std::string out;
    ObjectPtr<BlockTable> bt(db.blockTableId(), OpenMode::ForRead);
    // The map sorts blocks by upper-cased name, so output order does not follow table order; names
    // that differ only in case collapse into the last one seen.
    std::map<std::string, ObjectId> blocks;
    for (ObjectId id : bt->recordIds()) {
        ObjectPtr<BlockTableRecord> b(id, OpenMode::ForRead);
        if (b && !b->isLayout() && !b->isAnonymous())
            blocks[upper(b->getNameBytes())] = id;
    }
    auto entities = [&](ObjectId block, const std::string& indent) {
        ObjectPtr<BlockTableRecord> b(block, OpenMode::ForRead);
        for (ObjectId id : b->entityIds()) {
            ObjectPtr<Entity> e(id, OpenMode::ForRead);
            if (e)
                out += entityLine(*e, indent) + "\n";
        }
    };
    for (const auto& [name, id] : blocks) {
        ObjectPtr<BlockTableRecord> b(id, OpenMode::ForRead);
        out += "BLOCK " + b->getNameBytes() + " base=" + pt(b->origin()) + "\n";
        // The record is closed before the lambda opens the same id again.
        b.close();
        entities(id, "  ");
    }
    out += "ENTITIES\n";
    entities(db.modelSpaceId(), "  ");
    return out;
}

std::string runScript(const char* script, const QStringList& args)
{
    QProcess p;
    p.setProgram(QStringLiteral(VANTREL_PYTHON3));
    p.setArguments(QStringList{QStringLiteral(VANTREL_DRAWING_SCRIPTS "/") + QString::fromLatin1(script)} + args);
    p.start();
    // Waits up to 120 s. A timeout, crash or non-zero exit records a non-fatal test failure with
    // the script's stderr and returns an empty string, so the caller carries on comparing against
    // nothing.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << script << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput().toStdString();
}

std::string dataPath(const std::string& name)
{
    // Without the variable the path is relative to the working directory, e.g. dataPath("a.dxf")
    // gives tests/data/drawing/a.dxf.
    const char* d = std::getenv("VANTREL_TEST_DATA");
    return std::string(d ? d : "tests/data") + "/drawing/" + name;
}

std::string workPath(const std::string& name)
{
    const char* d = std::getenv("VANTREL_TEST_WORK");
    // Without the variable, workPath("out.dxf") gives ./out.dxf.
    return std::string(d ? d : ".") + "/" + name;
}

}  // namespace drawingtest
