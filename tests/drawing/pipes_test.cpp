// The same Chinese drawing in four code pages (tests/support/pipedrawings.h): its names, attributes and extended data cross the
// interface as texts, whatever the drawing's code page; texts set through the interface, blocks
// inserted from a drawing of another code page and blocks written out are stored so that ezdxf
// reads the same characters back (those a code page lacks as \U+ sequences).
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "drawingfixture.h"
#include "../support/pipedrawings.h"

#include <gtest/gtest.h>

using namespace cad;
using namespace drawingtest;
using ES = ErrorStatus;
using namespace pipetest;

namespace {

// The lines pipes.py prints, from the interface's texts.
std::string describePipes(const Database& db)
{
    // Builds the same lines pipes.py prints, in the same order: the code page, the drawing's own
    // layers, the attribute definitions and texts of each named block, then per model-space entity
    // its attributes, its VANTREL extended data and its text. Tests compare the whole string, so
    // any change to the order or spacing here must match the script.
    std::string out = "CODEPAGE " + db.dwgCodePage() + "\n";
    ObjectPtr<LayerTable> layers(db.layerTableId(), OpenMode::ForRead);
    for (ObjectId id : layers->recordIds()) {
        ObjectPtr<LayerTableRecord> layer(id, OpenMode::ForRead);
        // Layers 0 and Defpoints are left out, so only the layers the drawing itself made are
        // listed.
        if (layer->getName() != "0" && layer->getName() != "Defpoints")
            out += "LAYER " + layer->getName() + "\n";
    }
    ObjectPtr<BlockTable> blocks(db.blockTableId(), OpenMode::ForRead);
    for (ObjectId id : blocks->recordIds()) {
        ObjectPtr<BlockTableRecord> block(id, OpenMode::ForRead);
        // Layouts and anonymous blocks are skipped; only named block definitions are described.
        if (block->isLayout() || block->isAnonymous())
            continue;
        for (ObjectId e : block->entityIds()) {
            // The else-if gives each block entity at most one line; an attribute definition is
            // listed as ATTDEF and never also as TEXT.
            if (ObjectPtr<AttributeDefinition> def(e, OpenMode::ForRead); def)
                out += "BLOCK " + block->getName() + " ATTDEF " + def->tag() + " " + def->prompt() + " " + def->textString() + "\n";
            else if (ObjectPtr<Text> text(e, OpenMode::ForRead); text)
                out += "BLOCK " + block->getName() + " TEXT " + text->textString() + "\n";
        }
    }
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
    for (ObjectId id : ms->entityIds()) {
        ObjectPtr<Entity> e(id, OpenMode::ForRead);
        if (auto* ref = dynamic_cast<const BlockReference*>(e.get())) {
            ObjectPtr<BlockTableRecord> block(ref->blockTableRecord(), OpenMode::ForRead);
            for (ObjectId a : ref->attributeIds()) {
                ObjectPtr<Attribute> att(a, OpenMode::ForRead);
                out += "INSERT " + block->getName() + " ATTRIB " + att->tag() + " " + att->textString() + "\n";
            }
        }
        // Extended data is described from item 1 on, joined with bars; for example the items {1001
        // VANTREL, 1000 鋼管 é} of the line added below give "LINE 圖層A VANTREL 鋼管 é".
        const XData bom = e->xData("VANTREL");
        if (!bom.empty()) {
            std::string joined;
            // Item 0 is skipped because it holds the application name, and every later item is
            // read as a string.
            for (size_t i = 1; i < bom.size(); ++i)
                joined += (i > 1 ? "|" : "") + *bom[i].string();
            out += std::string(e->dxfName()) + " " + e->layer() + " VANTREL " + joined + "\n";
        }
        // Model-space texts are listed, but not attribute definitions, which already have their
        // own lines.
        if (auto* t = dynamic_cast<const Text*>(e.get()); t && !dynamic_cast<const AttributeDefinition*>(t))
            out += "TEXT " + t->layer() + " " + t->textString() + "\n";
    }
    return out;
}

// Appends an entity to a block and returns its id. EXPECT_EQ is used because ASSERT cannot return
// from a function with a value. The raw pointer is kept before the call: when the call leaves e
// empty, the entity has left the unique_ptr and is closed through raw; when e still holds it, it
// is destroyed on return.
ObjectId appendTo(ObjectId block, std::unique_ptr<Entity> e)
{
    ObjectPtr<BlockTableRecord> space(block, OpenMode::ForWrite);
    Entity* raw = e.get();
    ObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, e), ES::eOk);
    if (!e)
        raw->close();
    return id;
}

// Gives the drawing the linetype 虛線 and its layer 管線 that linetype.
void dashLayer(Database& db)
{
    {
        // The inner scope closes the linetype table before the layer is opened. After add, release
        // hands the record over, and it is then closed instead of deleted.
        ObjectPtr<LinetypeTable> linetypes(db.linetypeTableId(), OpenMode::ForWrite);
        auto dashed = std::make_unique<LinetypeTableRecord>();
        ASSERT_EQ(dashed->setName("虛線"), ES::eOk);
        ASSERT_EQ(dashed->setDashes({1, -0.5}), ES::eOk);
        ASSERT_EQ(linetypes->add(dashed.get()), ES::eOk);
        dashed.release()->close();
    }
    // ASSERT returns from this void helper, so a missing layer stops the change, and the calling
    // test sees the failure.
    ObjectPtr<LayerTableRecord> layer(db.layerId("管線"), OpenMode::ForWrite);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->setLinetype("虛線"), ES::eOk);
}

// The linetype of the layer 管線, and whether the drawing has that linetype.
std::string pipeLayerLinetype(const Database& db)
{
    // Returns "no layer", the linetype's name, or that name with " (missing)" when the drawing has
    // no such record. This lets a test tell a linetype that came along from one that only kept its
    // name.
    ObjectPtr<LayerTableRecord> layer(db.layerId("管線"), OpenMode::ForRead);
    if (!layer)
        return "no layer";
    const std::string linetype = layer->linetype();
    return db.linetypeId(linetype).isNull() ? linetype + " (missing)" : linetype;
}

// Puts line right after the first occurrence of after. In the test below it places "LAYER 圖層A"
// after "LAYER 管線", where describePipes lists the new layer.
std::string insertedAfter(std::string text, const std::string& after, const std::string& line)
{
    text.insert(text.find(after) + after.size(), line);
    return text;
}

}  // namespace

TEST(PipeDrawings, OpenedTextsAreTheirCharacters)
{
    // First checks that ezdxf reads the fixture itself as expected, then that our reader gives the
    // same lines. The two blocks must get different ids even though their names differ only in
    // Chinese characters.
    ForEachPipeDrawing(kAllSystems, [](const PipeDrawing& d) {
        const std::string expected = std::string("CODEPAGE ") + d.codePage + "\n" + kPipes;
        ASSERT_EQ(EzdxfPipes(PipePath(d.file)), expected);  // the fixture itself
        Database db(false);
        ASSERT_EQ(readDxfFile(db, dataPath(d.file)), ES::eOk);
        EXPECT_EQ(describePipes(db), expected);
        EXPECT_NE(db.blockId("水管"), db.blockId("風管"));
        EXPECT_FALSE(db.layerId("管線").isNull());
    });
}

TEST(PipeDrawings, TextsSetThroughTheInterfaceAreStoredInTheDrawingsCodePage)
{
    // Names, extended data and texts are set as UTF-8 strings through the interface. They must
    // read back the same from memory, from the saved DXF through ezdxf, and after a .dwg round
    // trip.
    ForEachPipeDrawing(kAllSystems, [](const PipeDrawing& d) {
        Database db(false);
        ASSERT_EQ(readDxfFile(db, dataPath(d.file)), ES::eOk);
        {
            ObjectPtr<LayerTable> layers(db.layerTableId(), OpenMode::ForWrite);
            auto layer = std::make_unique<LayerTableRecord>();
            ASSERT_EQ(layer->setName("圖層A"), ES::eOk);
            ASSERT_EQ(layers->add(layer.get()), ES::eOk);
            layer.release()->close();
        }
        auto line = std::make_unique<Line>(Point3d(0, 5), Point3d(10, 5));
        ASSERT_EQ(line->setLayer("圖層A"), ES::eOk);
        ASSERT_EQ(line->setXData({{1001, "VANTREL"}, {1000, "鋼管 é"}}), ES::eOk);
        appendTo(db.modelSpaceId(), std::move(line));
        auto text = std::make_unique<Text>(Point3d(0, 9), "管道 é", 2.5);
        ASSERT_EQ(text->setLayer("管線"), ES::eOk);
        appendTo(db.modelSpaceId(), std::move(text));

        // New entities follow the fixture's ones in model space, so their lines go at the end of
        // the expected text.
        std::string expected = std::string("CODEPAGE ") + d.codePage + "\n" + kPipes + "LINE 圖層A VANTREL 鋼管 é\nTEXT 管線 管道 é\n";
        expected = insertedAfter(expected, "LAYER 管線\n", "LAYER 圖層A\n");
        EXPECT_EQ(describePipes(db), expected);
        const std::string dxf = workPath(std::string("set-") + d.file);
        ASSERT_EQ(db.saveAs(dxf), ES::eOk);
        EXPECT_EQ(EzdxfPipes(QString::fromStdString(dxf)), expected);
        ASSERT_EQ(db.saveAs(dxf + ".dwg"), ES::eOk);
        Database back(false);
        ASSERT_EQ(back.readDwgFile(dxf + ".dwg"), ES::eOk);
        EXPECT_EQ(describePipes(back), expected);
    });
}

TEST(PipeDrawings, ABlockFromADrawingOfAnotherCodePageArrivesAsItsCharacters)
{
    // Each fixture's partner drawing is inserted as a block into a new drawing that has the
    // fixture's code page and version, so every text must be re-encoded between code pages.
    ForEachPipeDrawing(kAllSystems, [](const PipeDrawing& d) {
        SCOPED_TRACE(std::string(d.other) + " into it");
        Database source(false);
        ASSERT_EQ(readDxfFile(source, dataPath(d.other)), ES::eOk);
        // An entity of a kind the host keeps as its groups, with a text group (UTF-8 while it is
        // outside a drawing, like any other).
        appendTo(source.modelSpaceId(), std::make_unique<OtherEntity>(
            "TOLERANCE", OtherEntity::Groups{{100, "AcDbFcf"}, {3, "Standard"}, {10, "0"}, {20, "0"}, {30, "0"},
                                             {1, "公差 閥"}}));
        dashLayer(source);
        Database model(false);
        ASSERT_EQ(readDxfFile(model, dataPath(d.file)), ES::eOk);
        // A new drawing of the fixture's code page.
        Database target;
        target.setDwgCodePage(model.dwgCodePage());
        target.setDxfVersion(model.dxfVersion());
        ObjectId id;
        // The source gets a TOLERANCE kept as raw groups and the dashed layer first, so the insert
        // has to carry opaque text groups and the linetype a layer refers to.
        ASSERT_EQ(target.insert(id, "管線圖", &source), ES::eOk);
        ObjectPtr<BlockTableRecord> block(id, OpenMode::ForRead);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->getName(), "管線圖");
        std::string inside;
        for (ObjectId e : block->entityIds()) {
            ObjectPtr<Entity> entity(e, OpenMode::ForRead);
            if (auto* ref = dynamic_cast<const BlockReference*>(entity.get()))
                for (ObjectId a : ref->attributeIds()) {
                    ObjectPtr<Attribute> att(a, OpenMode::ForRead);
                    inside += att->tag() + "=" + att->textString() + ";";
                }
            // Unlike describePipes, this loop takes item 0 as well, which is why "VANTREL;"
            // appears in the expected string.
            for (const XDataItem& x : entity->xData("VANTREL"))
                inside += *x.string() + ";";
            if (!entity->xData("VANTREL").empty())
                inside += entity->layer() + ";";
            if (auto* other = dynamic_cast<const OtherEntity*>(entity.get()))
                for (const auto& [code, value] : other->groups())
                    if (code == 1)
                        inside += hostText(&target, std::string(value)).toStdString() + ";";
        }
        EXPECT_EQ(inside, "編號=閘閥-2;VANTREL;P閥1;閘閥;鋼管;管線;公差 閥;");
        EXPECT_EQ(pipeLayerLinetype(target), "虛線");
        block.close();
        const std::string dxf = workPath(std::string("inserted-") + d.file);
        ASSERT_EQ(target.saveAs(dxf), ES::eOk);
        // Only layers and block definitions are expected: the insert makes a block definition, and
        // no reference to it is added to model space.
        EXPECT_EQ(EzdxfPipes(QString::fromStdString(dxf)), std::string("CODEPAGE ") + d.codePage + "\n" +
                                       "LAYER 管線\nBLOCK 閥門 ATTDEF 編號 輸入編號 閥-1\nBLOCK 水管 TEXT 水管\nBLOCK 風管 TEXT 風管\n");
    });
}

TEST(PipeDrawings, WblockWritesTheDrawingsCodePageAndVersion)
{
    ForEachPipeDrawing(kAllSystems, [](const PipeDrawing& d) {
        Database db(false);
        ASSERT_EQ(readDxfFile(db, dataPath(d.file)), ES::eOk);
        dashLayer(db);
        // Lines and entities on layer 0 are chosen. dashLayer runs first so that wblock has to
        // carry the linetype 虛線 along with the layer 管線.
        std::vector<ObjectId> chosen;
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
        for (ObjectId id : ms->entityIds()) {
            ObjectPtr<Entity> e(id, OpenMode::ForRead);
            if (dynamic_cast<const Line*>(e.get()) || e->layer() == "0")
                chosen.push_back(id);
        }
        ms.close();
        std::unique_ptr<Database> out;
        // The new drawing must keep the source's code page and version, and its ezdxf listing must
        // equal the full kPipes, so the chosen entities bring along every record the script
        // prints.
        ASSERT_EQ(db.wblock(out, chosen, {0, 0, 0}), ES::eOk);
        EXPECT_EQ(out->dwgCodePage(), db.dwgCodePage());
        EXPECT_EQ(out->dxfVersion(), db.dxfVersion());
        EXPECT_EQ(pipeLayerLinetype(*out), "虛線");
        const std::string dxf = workPath(std::string("wblock-") + d.file);
        ASSERT_EQ(out->saveAs(dxf), ES::eOk);
        EXPECT_EQ(EzdxfPipes(QString::fromStdString(dxf)), std::string("CODEPAGE ") + d.codePage + "\n" + kPipes);
    });
}

// An entity that takes its properties from an entity of another drawing, of another code page or
// none, and a new entity given the drawing's defaults with the current layer 管線, are on 管線.
TEST(PipeDrawings, PropertiesAndDefaultsKeepTheLayersCharacters)
{
    ForEachPipeDrawing(kChineseSystems, [](const PipeDrawing& d) {
        SCOPED_TRACE(std::string("properties from ") + d.other);
        Database db(false);
        ASSERT_EQ(readDxfFile(db, dataPath(d.file)), ES::eOk);
        Database other(false);
        ASSERT_EQ(readDxfFile(other, dataPath(d.other)), ES::eOk);
        // The last line found in the other drawing's model space is kept; the next assert checks
        // that it is on 管線.
        ObjectId otherLine;  // the line on 管線
        ObjectPtr<BlockTableRecord> ms(other.modelSpaceId(), OpenMode::ForRead);
        for (ObjectId id : ms->entityIds())
            if (ObjectPtr<Line> l(id, OpenMode::ForRead); l)
                otherLine = id;
        ms.close();
        ObjectPtr<Line> from(otherLine, OpenMode::ForRead);
        ASSERT_TRUE(from);
        ASSERT_EQ(from->layer(), "管線");
        // The loose line belongs to no drawing, so its layer name is stored in no drawing's code
        // page.
        Line loose;  // outside any drawing
        ASSERT_EQ(loose.setLayer("管線"), ES::eOk);

        // The current layer is set so that setDatabaseDefaults gives 管線.
        ASSERT_EQ(db.setClayer("管線"), ES::eOk);
        ObjectId made[3];
        // k=0 takes the drawing's defaults, k=1 takes the other drawing's line's properties before
        // being appended, and k=2 stays on 0 until it is inside the drawing.
        for (int k = 0; k < 3; ++k) {
            auto line = std::make_unique<Line>(Point3d(0, k), Point3d(10, k));
            ASSERT_EQ(line->setLayer("0"), ES::eOk);
            if (k == 0) {
                ASSERT_EQ(line->setDatabaseDefaults(&db), ES::eOk);
            } else if (k == 1) {
                ASSERT_EQ(line->setPropertiesFrom(*from), ES::eOk);
            }
            EXPECT_EQ(line->layer(), k == 2 ? "0" : "管線") << k;
            made[k] = appendTo(db.modelSpaceId(), std::move(line));
        }
        // Taken in the drawing: from the other drawing's entity, and from the loose one.
        ObjectPtr<Line> inside(made[2], OpenMode::ForWrite);
        ASSERT_EQ(inside->setPropertiesFrom(*from), ES::eOk);
        EXPECT_EQ(inside->layer(), "管線");
        ASSERT_EQ(inside->setLayer("0"), ES::eOk);
        ASSERT_EQ(inside->setPropertiesFrom(loose), ES::eOk);
        EXPECT_EQ(inside->layer(), "管線");
        inside.close();
        for (ObjectId id : made) {
            ObjectPtr<Line> line(id, OpenMode::ForRead);
            EXPECT_EQ(line->layer(), "管線");
            // Beyond the decoded name, the stored bytes must equal the current layer's bytes in
            // this drawing's code page.
            EXPECT_EQ(line->layerBytes(), db.clayerBytes());
        }
    });
}
