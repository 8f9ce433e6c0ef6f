// Undo groups of the database: what a group keeps, and taking it back.
#include "cad/database.h"
#include "cad/entities.h"

#include <gtest/gtest.h>

using namespace cad;
using ES = ErrorStatus;
using Scope = Database::UndoScope;

namespace {

// Opens the block record for write (model space when no block is given), appends the entity, then
// closes the record and the entity, so the caller must not use the pointer after this returns.
ObjectId appendEntity(Database& db, Entity* e, ObjectId block = {})
{
    ObjectPtr<BlockTableRecord> btr(block.isNull() ? db.modelSpaceId() : block, OpenMode::ForWrite);
    ObjectId id;
    EXPECT_EQ(btr->appendAcDbEntity(id, e), ES::eOk);
    btr.close();
    e->close();
    return id;
}

// Records each notification as "<kind> <dxf name>" in arrival order, so a test can check both
// which notifications came and their order with one vector compare.
struct Events : DatabaseReactor {
    std::vector<std::string> seen;
    void objectAppended(const Database*, const DbObject* o) override { seen.push_back(std::string("appended ") + o->dxfName()); }
    void objectModified(const Database*, const DbObject* o) override { seen.push_back(std::string("modified ") + o->dxfName()); }
    // The flag separates an erase from an unerase, so taking back an erase shows up as "unerased".
    void objectErased(const Database*, const DbObject* o, bool erased) override
    {
        seen.push_back(std::string(erased ? "erased " : "unerased ") + o->dxfName());
    }
};

// Erased ones included.
size_t modelSpaceCount(Database& db)
{
    // Counts erased entities too, so an erased entity still counts and only one that is really
    // gone lowers the number.
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
    return ms->entityIds(true).size();
}

TEST(Undo, AGroupComesBackAsItWas)
{
    Database db;
    const ObjectId line = appendEntity(db, new Line({0, 0}, {10, 0}));
    const ObjectId circle = appendEntity(db, new Circle({5, 5}, Vector3d::kZAxis, 2));
    // Both entities were appended outside any group, so nothing was recorded and there is nothing
    // to take back.
    EXPECT_FALSE(db.undo());  // made while no group was open
    Events events;
    db.addReactor(&events);

    db.beginUndoGroup(Scope::Explicit);
    {
        ObjectPtr<Line> l(line, OpenMode::ForWrite);
        l->setStartPoint({-5, -5});
        l->setXData({{1001, "ACAD"}, {1000, "new"}});
    }
    {
        ObjectPtr<Line> l(line, OpenMode::ForWrite);  // again: the first state is what counts
        l->setEndPoint({99, 99});
    }
    {
        ObjectPtr<Circle> c(circle, OpenMode::ForWrite);
        c->erase();
    }
    // The text is created inside the group, so taking the group back removes it for good rather
    // than erasing it; its id is no longer valid afterwards.
    const ObjectId text = appendEntity(db, new Text({1, 1}, "added", 2.5));
    {
        // Adding a table record is recorded as well; taking it back is reported as "erased LAYER".
        ObjectPtr<LayerTable> layers(db.layerTableId(), OpenMode::ForWrite);
        auto* layer = new LayerTableRecord;
        layer->setName("NEW");
        ASSERT_EQ(layers->add(layer), ES::eOk);
        layer->close();
    }
    db.endUndoGroup(Scope::Explicit);
    EXPECT_FALSE(db.isUndoGroupOpen());
    EXPECT_EQ(db.undoGroupCount(), 1u);
    // Three: line, text, and the erased circle, which this count includes.
    EXPECT_EQ(modelSpaceCount(db), 3u);

    events.seen.clear();
    ASSERT_TRUE(db.undo());
    // Changes come back in reverse order. The line was opened for write twice but gets a single
    // "modified" notification, restored to its state before the first open.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"erased LAYER", "erased TEXT", "unerased CIRCLE", "modified LINE"}));
    ObjectPtr<Line> l(line, OpenMode::ForRead);
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->startPoint().isEqualTo({0, 0}));
    EXPECT_TRUE(l->endPoint().isEqualTo({10, 0}));
    EXPECT_TRUE(l->xDataBytes().empty());
    // Ownership by model space is restored along with the geometry and the extended data.
    EXPECT_EQ(l->ownerId(), db.modelSpaceId());
    l.close();
    EXPECT_FALSE(circle.isErased());
    EXPECT_FALSE(text.isValid());
    EXPECT_TRUE(db.layerId("NEW").isNull());
    // Line and circle remain; the text is gone, not merely erased.
    EXPECT_EQ(modelSpaceCount(db), 2u);
    // The one group has been used up.
    EXPECT_FALSE(db.undo());
    db.removeReactor(&events);
}

TEST(Undo, ScopesJoinTheGroupThatIsOpen)
{
    Database db;
    // Two commands inside UNDO BEgin and End are one step; a command alone is one too.
    db.beginUndoGroup(Scope::Explicit);
    for (int i = 0; i < 2; ++i) {
        db.beginUndoGroup(Scope::Command);
        appendEntity(db, new Line({0, 0}, {double(i), 1}));
        db.endUndoGroup(Scope::Command);
    }
    EXPECT_TRUE(db.isUndoGroupOpen());
    db.endUndoGroup(Scope::Explicit);
    db.endUndoGroup(Scope::Explicit);  // an End without BEgin does nothing
    db.beginUndoGroup(Scope::Command);
    appendEntity(db, new Line({0, 0}, {5, 5}));
    db.endUndoGroup(Scope::Command);
    db.beginUndoGroup(Scope::Command);  // a command that changes nothing is no step
    db.endUndoGroup(Scope::Command);
    // Two groups: the explicit one holding both commands' lines, and the lone command's line.
    EXPECT_EQ(db.undoGroupCount(), 2u);
    ASSERT_TRUE(db.undo());
    // The newest group goes first: three lines become two, and the next undo takes both remaining
    // lines at once.
    EXPECT_EQ(modelSpaceCount(db), 2u);
    ASSERT_TRUE(db.undo());
    EXPECT_EQ(modelSpaceCount(db), 0u);

    // Undo while a group is being recorded takes that group back first.
    db.beginUndoGroup(Scope::Explicit);
    appendEntity(db, new Line({0, 0}, {1, 1}));
    // This undo reverts the open group's changes but leaves the group open (checked below), so the
    // next append joins it and the count stays 1.
    ASSERT_TRUE(db.undo());
    EXPECT_EQ(modelSpaceCount(db), 0u);
    EXPECT_TRUE(db.isUndoGroupOpen());
    appendEntity(db, new Line({0, 0}, {2, 2}));
    db.endUndoGroup(Scope::Explicit);
    EXPECT_EQ(db.undoGroupCount(), 1u);
}

TEST(Undo, ReferencesWithAttributesAndDimensionsWithTheirBlocks)
{
    Database db;
    ObjectId block;
    {
        ObjectPtr<BlockTable> bt(db.blockTableId(), OpenMode::ForWrite);
        auto* b = new BlockTableRecord;
        b->setName("*D1");
        // The new block is the dimension's block, and the line appended to it is what the
        // dimension shows.
        bt->add(block, b);
        b->close();
    }
    const ObjectId shown = appendEntity(db, new Line({0, 0}, {10, 0}), block);
    auto* dim = new Dimension;
    dim->setDimBlockId(block);
    dim->setDimensionText("old");
    dim->setDefiningPoint(13, {0, 0});
    const ObjectId dimId = appendEntity(db, dim);
    // The reference goes through model space directly and stays open, because its attribute is
    // appended through it before it is closed.
    auto* ref = new BlockReference({0, 0}, block);
    ObjectId refId;
    {
        ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
        ms->appendAcDbEntity(refId, ref);
    }
    auto* att = new Attribute({1, 1}, "v", "TAG", 1);
    ObjectId attId;
    ASSERT_EQ(ref->appendAttribute(attId, att), ES::eOk);
    att->close();
    ref->close();

    // With no explicit group open, a command scope forms a group of its own.
    db.beginUndoGroup(Scope::Command);
    {
        ObjectPtr<Dimension> d(dimId, OpenMode::ForWrite);
        d->setDimensionText("new");
        // Moving the dimension also moves the line in its block by 5 in x, as checked below;
        // taking the group back must restore both.
        ASSERT_EQ(d->transformBy(Matrix3d::translation({5, 0, 0})), ES::eOk);
    }
    {
        ObjectPtr<BlockReference> r(refId, OpenMode::ForWrite);
        r->erase();
    }
    db.endUndoGroup(Scope::Command);
    // Erasing the reference erased its attribute too; taking the group back unerases both and
    // keeps the attribute attached.
    EXPECT_TRUE(attId.isErased());
    {
        ObjectPtr<Line> l(shown, OpenMode::ForRead);
        EXPECT_TRUE(l->startPoint().isEqualTo({5, 0}));
    }

    ASSERT_TRUE(db.undo());
    ObjectPtr<Dimension> d(dimId, OpenMode::ForRead);
    EXPECT_EQ(d->dimensionText(), "old");
    // Defining point 13 is back at the origin despite the move.
    EXPECT_TRUE(d->definingPoint(13).isEqualTo({0, 0}));
    ObjectPtr<Line> l(shown, OpenMode::ForRead);
    EXPECT_TRUE(l->startPoint().isEqualTo({0, 0}));
    EXPECT_FALSE(refId.isErased());
    EXPECT_FALSE(attId.isErased());
    ObjectPtr<BlockReference> r(refId, OpenMode::ForRead);
    EXPECT_EQ(r->attributeIds(), std::vector<ObjectId>{attId});
}

TEST(Undo, OpenObjectsAndReadingAFileStopIt)
{
    Database db;
    db.beginUndoGroup(Scope::Command);
    const ObjectId line = appendEntity(db, new Line({0, 0}, {1, 0}));
    db.endUndoGroup(Scope::Command);
    {
        // Opening for read alone is enough to refuse the undo; the group is not lost, as the count
        // after the block shows.
        ObjectPtr<Line> open(line, OpenMode::ForRead);
        EXPECT_FALSE(db.undo());  // an object of the group is open
    }
    EXPECT_EQ(db.undoGroupCount(), 1u);
    // Clearing the database drops the whole history, so there is nothing to undo even after the
    // defaults are recreated.
    db.clear();
    db.ensureDefaults();
    EXPECT_EQ(db.undoGroupCount(), 0u);
    EXPECT_FALSE(db.undo());

    // Only the last groups are kept.
    for (size_t i = 0; i < Database::kMaxUndoGroups + 5; ++i) {
        db.beginUndoGroup(Scope::Command);
        appendEntity(db, new Line({0, 0}, {double(i), 0}));
        db.endUndoGroup(Scope::Command);
    }
    // Five more groups than the limit were made; only the newest ones, up to the limit, remain.
    EXPECT_EQ(db.undoGroupCount(), Database::kMaxUndoGroups);
}

}  // namespace
