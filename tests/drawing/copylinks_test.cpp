// Copies keep their links: drawings made by ezdxf with every kind the host keeps as groups and the
// objects each links to, copied by every path that copies entities (into a drawing whose handles
// are the source's where the copy goes into another), and every link of the copies walked
// (scripts/copylinks.py) in the DXF saved and in the .dwg saved and read back.
#include "cad/drawingfile.h"
#include "cad/dxf.h"
#include "drawingfixture.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>

using namespace cad;
using namespace drawingtest;
using ES = ErrorStatus;

namespace {

// The entities of a block (live ones), and the first whose kind is given.
std::vector<ObjectId> entitiesOf(ObjectId block)
{
    ObjectPtr<BlockTableRecord> b(block, OpenMode::ForRead);
    return b ? b->entityIds() : std::vector<ObjectId>();
}

ObjectId firstOf(ObjectId block, const char* kind)
{
    for (ObjectId id : entitiesOf(block))
        if (ObjectPtr<Entity> e(id, OpenMode::ForRead); e && std::string(e->dxfName()) == kind)
            return id;
    return {};
}

void erase(const std::vector<ObjectId>& ids)
{
    for (ObjectId id : ids) {
        ObjectPtr<Entity> e(id, OpenMode::ForWrite);
        ASSERT_TRUE(e);
        ASSERT_EQ(e->erase(), ES::eOk);
    }
}

// What the walk says of a drawing saved as DXF, and of it saved in the .dwg layout and read back.
std::string walked(const Database& db, const std::string& source, const std::string& name, const char* where)
{
    const std::string dxf = workPath(name + ".dxf"), dwg = workPath(name + ".dwg"), again = workPath(name + "-dwg.dxf");
    EXPECT_EQ(const_cast<Database&>(db).saveAs(dxf), ES::eOk);
    EXPECT_EQ(const_cast<Database&>(db).saveAs(dwg), ES::eOk);
    Database back(false);
    EXPECT_EQ(back.readDwgFile(dwg), ES::eOk);
    EXPECT_EQ(back.saveAs(again), ES::eOk);
    const auto walk = [&](const std::string& result) {
        return runScript("copylinks.py", {QStringLiteral("walk"), QString::fromStdString(source),
                                          QString::fromStdString(result), QString::fromLatin1(where)});
    };
    const std::string viaDxf = walk(dxf), viaDwg = walk(again);
    EXPECT_EQ(viaDwg, viaDxf) << "the .dwg saved and read back";
    return viaDxf;
}

}  // namespace

// Each path: INSERT of a drawing (of R2018, of R2000 in Big5 into one of UTF-8, and one whose
// image definition only its dictionary names, as dxfrw writes it) into a drawing of its own
// objects at the source's handles, WBLOCK of all (of that last drawing too), of a block and of a
// selection, BLOCK,
// an explode, a piece cut off (copyLinksOf), and an INSERT that redefines a block a multileader of
// the target shows. Each link of a copy names an object of the kind and content (or name) its
// source's names; a copy without what its source linked to softly (a selection without the circle)
// drops those links, and the hatch is no longer associative; no link names what the file lacks.
TEST(CopyLinks, EveryPathTranslatesEveryLinkAndBringsWhatItNames)
{
    const std::string source = workPath("links-source.dxf"), big5 = workPath("links-big5.dxf"),
                      ownerless = workPath("links-ownerless.dxf"), target = workPath("links-target.dxf");
    runScript("copylinks.py", {QStringLiteral("make"), QString::fromStdString(source)});
    runScript("copylinks.py", {QStringLiteral("make"), QString::fromStdString(big5), QStringLiteral("big5")});
    runScript("copylinks.py", {QStringLiteral("make"), QString::fromStdString(ownerless), QStringLiteral("ownerless")});
    runScript("copylinks.py", {QStringLiteral("target"), QString::fromStdString(target)});
    const auto read = [](Database& db, const std::string& path) {
        ASSERT_EQ(readDxfFile(db, path), ES::eOk) << drawingFileProblem().toStdString();
    };
    const auto inserted = [&](const std::string& from, const char* name) {
        Database src(false), into(false);
        read(src, from);
        read(into, target);
        ObjectId id;
        EXPECT_EQ(into.insert(id, "SRC", &src), ES::eOk);
        return walked(into, from, name, "SRC");
    };
    const auto written = [&](const char* name, const std::function<std::vector<ObjectId>(Database&)>& which,
                             const std::string& from) {
        Database src(false);
        read(src, from);
        std::unique_ptr<Database> out;
        EXPECT_EQ(src.wblock(out, which(src), Point3d()), ES::eOk);
        return out ? walked(*out, from, name, "*Model_Space") : std::string("not written");
    };
    const auto all = [](Database& db) { return entitiesOf(db.modelSpaceId()); };
    struct Case {
        const char* path;
        std::function<std::string()> copy;
        const char* walk;  // what the walk says
    };
    const Case cases[] = {
        {"INSERT of a drawing", [&] { return inserted(source, "links-insert"); }, ""},
        {"INSERT of a Big5 drawing", [&] { return inserted(big5, "links-insert-big5"); }, ""},
        {"INSERT of a drawing whose image definition names no owner",
         [&] { return inserted(ownerless, "links-insert-ownerless"); }, ""},
        {"WBLOCK *", [&] { return written("links-wblock-all", all, source); }, ""},
        {"WBLOCK * of a drawing whose image definition names no owner",
         [&] { return written("links-wblock-ownerless", all, ownerless); }, ""},
        {"WBLOCK of a block",
         [&] {
             return written(
                 "links-wblock-block", [](Database& db) { return entitiesOf(db.blockId("KEPT")); }, source);
         },
         ""},
        {"WBLOCK of a selection without the circle",
         [&] {
             return written("links-wblock-some", [](Database& db) {
                 std::vector<ObjectId> ids = entitiesOf(db.modelSpaceId());
                 ids.erase(std::find(ids.begin(), ids.end(), firstOf(db.modelSpaceId(), "CIRCLE")));
                 return ids;
             }, source);
         },
         "dropped: HATCH 330 -> CIRCLE\n"
         "dropped: LINE 1005 -> CIRCLE\n"
         "dropped: XRECORD 330 -> CIRCLE\n"
         "dropped: XRECORD 340 -> CIRCLE\n"},
        {"BLOCK",
         [&] {
             Database db(false);
             read(db, source);
             const std::vector<ObjectId> all = entitiesOf(db.modelSpaceId());
             ObjectId block;
             {
                 ObjectPtr<BlockTable> table(db.blockTableId(), OpenMode::ForWrite);
                 auto* record = new BlockTableRecord;
                 record->setName("ALL");
                 EXPECT_EQ(table->add(block, record), ES::eOk);
                 record->close();
             }
             EXPECT_EQ(db.copyEntities(all, block), ES::eOk);
             erase(all);
             return walked(db, source, "links-block", "ALL");
         },
         ""},
        {"explode",
         [&] {
             Database db(false);
             read(db, source);
             const ObjectId ref = firstOf(db.modelSpaceId(), "INSERT");
             std::vector<ObjectId> pieces;
             {
                 ObjectPtr<BlockReference> r(ref, OpenMode::ForRead);
                 EXPECT_EQ(r->explodeToOwnerSpace(&pieces), ES::eOk);
             }
             EXPECT_EQ(pieces.size(), entitiesOf(db.blockId("KEPT")).size());
             erase({ref});
             return walked(db, source, "links-explode", "+*Model_Space");
         },
         ""},
        {"a piece cut off",
         [&] {
             Database db(false);
             read(db, source);
             const ObjectId line = firstOf(db.modelSpaceId(), "LINE");
             ObjectId piece;
             {
                 ObjectPtr<Line> l(line, OpenMode::ForRead);
                 ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
                 Entity* copy = l->clone().release();
                 EXPECT_EQ(ms->appendAcDbEntity(piece, copy), ES::eOk);
                 copy->close();
             }
             EXPECT_EQ(db.copyLinksOf(line, piece), ES::eOk);
             erase({line});
             return walked(db, source, "links-piece", "+*Model_Space");
         },
         ""},
        {"INSERT redefining a block a multileader shows",
         [&] {
             // The block TAG again: its attribute definition NO, at another place.
             Database tag;
             {
                 ObjectPtr<BlockTableRecord> ms(tag.modelSpaceId(), OpenMode::ForWrite);
                 auto* def = new AttributeDefinition({1, 1, 0}, "", "NO", "Number", 0.5);
                 EXPECT_EQ(ms->appendAcDbEntity(def), ES::eOk);
                 def->close();
             }
             const std::string from = workPath("links-tag.dxf");
             EXPECT_EQ(tag.saveAs(from), ES::eOk);
             Database into(false);
             read(into, target);
             ObjectId id;
             EXPECT_EQ(into.insert(id, "TAG", &tag), ES::eOk);
             return walked(into, from, "links-redefined", "TAG");
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.copy(), c.walk);
    }
}
