// The database's open/close protocol, reactors, iteration and extended data.
#include "cad/database.h"
#include "cad/drawingtext.h"
#include "cad/entities.h"
#include "os/codepage.h"

#include <gtest/gtest.h>

using namespace cad;
using ES = ErrorStatus;

namespace {

// Appends an entity to model space and closes both, returning the new id. The entity stays open
// for write after the append, so without the close here any later open of it would fail with
// eWasOpenForWrite.
ObjectId appendToModelSpace(Database& db, Entity* e)
{
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForWrite);
    ObjectId id;
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed append is only
    // recorded and the function goes on.
    EXPECT_EQ(ms->appendAcDbEntity(id, e), ES::eOk);
    ms.close();
    e->close();
    return id;
}

// Turns each notification into one string of event, dxfName, read or closed, and owner name, so a
// test can compare the whole sequence, order included, with one vector.
struct Recorder : DatabaseReactor {
    std::vector<std::string> events;
    void objectAppended(const Database*, const DbObject* o) override { log("appended", o); }
    void objectModified(const Database*, const DbObject* o) override { log("modified", o); }
    void objectErased(const Database*, const DbObject* o, bool erased) override
    {
        log(erased ? "erased" : "unerased", o);
    }
    void log(const char* what, const DbObject* o)
    {
        // What a reactor of the plug-in does: test the object is readable and look at its owner.
        std::string owner = "?";
        // Opening the owner from inside the notification checks that the database allows reads
        // while it notifies. If the owner cannot be opened, the name stays "?".
        ObjectPtr<BlockTableRecord> btr(o->ownerId(), OpenMode::ForRead);
        if (btr)
            owner = btr->getName();
        events.push_back(std::string(what) + " " + o->dxfName() + (o->isReadEnabled() ? " read " : " closed ") + owner);
    }
};

}  // namespace

TEST(Database, NewDrawingHoldsTheStandardRecords)
{
    Database db;
    EXPECT_FALSE(db.modelSpaceId().isNull());
    EXPECT_FALSE(db.paperSpaceId().isNull());
    EXPECT_EQ(db.blockId("*MODEL_SPACE"), db.modelSpaceId());  // names ignore case
    for (const char* lt : {"ByBlock", "ByLayer", "Continuous"})
        EXPECT_FALSE(db.linetypeId(lt).isNull()) << lt;
    EXPECT_FALSE(db.layerId("0").isNull());
    EXPECT_FALSE(db.textStyleId("Standard").isNull());
    EXPECT_TRUE(db.isApplicationRegistered("acad"));
    EXPECT_FALSE(db.isApplicationRegistered("VANTREL"));
    // Registering returns true whether or not the name is already there in any case. The count of
    // 2 below shows the second call added no record.
    EXPECT_TRUE(db.registerApplication("VANTREL"));
    EXPECT_TRUE(db.registerApplication("vantrel"));
    EXPECT_TRUE(db.isApplicationRegistered("Vantrel"));
    // An empty name is refused.
    EXPECT_FALSE(db.registerApplication(""));
    RegAppTable* apps = nullptr;
    ASSERT_EQ(db.getRegAppTable(apps, OpenMode::ForRead), ES::eOk);
    EXPECT_EQ(apps->recordIds().size(), 2u);  // ACAD and VANTREL, once
    apps->close();
}

TEST(Database, OpenAndCloseProtocol)
{
    Database db;
    const ObjectId id = appendToModelSpace(db, new Line({0, 0}, {1, 0}));

    Line* r1 = nullptr;
    Line* r2 = nullptr;
    ASSERT_EQ(openObject(r1, id, OpenMode::ForRead), ES::eOk);
    ASSERT_EQ(openObject(r2, id, OpenMode::ForRead), ES::eOk);  // many readers
    Line* w = nullptr;
    // A write open is refused while any reader holds the object.
    EXPECT_EQ(openObject(w, id, OpenMode::ForWrite), ES::eWasOpenForRead);
    EXPECT_EQ(r1->setEndPoint({5, 0}), ES::eNotOpenForWrite);  // a reader cannot change it
    EXPECT_EQ(r1->endPoint(), Point3d(1, 0));
    r1->close();
    r2->close();

    // Once both readers have closed, a write open succeeds, and while it is held even a read open
    // is refused.
    ASSERT_EQ(openObject(w, id, OpenMode::ForWrite), ES::eOk);
    Line* again = nullptr;
    EXPECT_EQ(openObject(again, id, OpenMode::ForRead), ES::eWasOpenForWrite);
    EXPECT_EQ(w->erase(), ES::eOk);
    w->close();

    // An erased object opens only when the fourth argument asks for erased objects too.
    EXPECT_EQ(openObject(r1, id, OpenMode::ForRead), ES::eWasErased);
    ASSERT_EQ(openObject(r1, id, OpenMode::ForRead, true), ES::eOk);
    r1->close();

    Circle* c = nullptr;
    EXPECT_EQ(openObject(c, db.modelSpaceId(), OpenMode::ForRead), ES::eNotThatKindOfClass);
    EXPECT_EQ(openObject(c, ObjectId{}, OpenMode::ForRead), ES::eNullObjectId);

    // An id outlives its database without reaching it.
    ObjectId stale;
    {
        // The inner database is destroyed at the closing brace. After that, the id it issued
        // reports invalid and opening it gives eNotInDatabase.
        Database other;
        stale = appendToModelSpace(other, new Line);
        EXPECT_TRUE(stale.isValid());
    }
    EXPECT_FALSE(stale.isValid());
    Line* l = nullptr;
    EXPECT_EQ(openObject(l, stale, OpenMode::ForRead), ES::eNotInDatabase);

    // The entity name words convert back to the id.
    const auto [w0, w1] = id.entityName();
    EXPECT_EQ(ObjectId::fromEntityName(w0, w1), id);
}

TEST(Database, AppendFailuresLeaveTheEntityWithTheCaller)
{
    Database db;
    // The unique_ptr overload of the append takes the entity only on success. Refused because
    // model space is open for read, the pointer still holds it; accepted, the pointer is emptied.
    auto line = std::make_unique<Line>();
    BlockTableRecord* ms = nullptr;
    ASSERT_EQ(openObject(ms, db.modelSpaceId(), OpenMode::ForRead), ES::eOk);
    ObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, line), ES::eNotOpenForWrite);
    EXPECT_TRUE(line);  // still ours
    ms->close();
    ASSERT_EQ(openObject(ms, db.modelSpaceId(), OpenMode::ForWrite), ES::eOk);
    EXPECT_EQ(ms->appendAcDbEntity(id, line), ES::eOk);
    EXPECT_FALSE(line);
    Line* inDb = nullptr;
    EXPECT_EQ(openObject(inDb, id, OpenMode::ForRead), ES::eWasOpenForWrite);  // still open from the append
    ms->close();
}

TEST(Database, ReactorsSeeAppendModifyEraseWithTheObjectReadable)
{
    Database db;
    Recorder rec;
    db.addReactor(&rec);
    // The reactor is added before the append, so the first event is "appended".
    const ObjectId id = appendToModelSpace(db, new Circle({0, 0}, Vector3d::kZAxis, 1));

    {
        ObjectPtr<Circle> c(id, OpenMode::ForWrite);
        c->setRadius(2);
    }
    {
        // No "modified" comes from this, which is why the expected list has nothing between the
        // first change and the erase.
        ObjectPtr<Circle> c(id, OpenMode::ForWrite);  // opened and closed without a change
    }
    {
        ObjectPtr<Circle> c(id, OpenMode::ForWrite);
        c->erase();
    }
    {
        // The fourth argument lets the erased circle open. Unerasing and then changing the radius
        // in one open give two events, "unerased" then "modified".
        ObjectPtr<Circle> c(id, OpenMode::ForWrite, true);
        c->erase(false);
        c->setRadius(3);
    }
    // After removal the reactor hears nothing, so the change to radius 4 is not in the list.
    db.removeReactor(&rec);
    {
        ObjectPtr<Circle> c(id, OpenMode::ForWrite);
        c->setRadius(4);
    }
    // Every event shows "read": each notification runs while the object can still be read and its
    // owner can be opened by id.
    const std::vector<std::string> expected = {
        "appended CIRCLE read *Model_Space", "modified CIRCLE read *Model_Space", "erased CIRCLE read *Model_Space",
        "unerased CIRCLE read *Model_Space", "modified CIRCLE read *Model_Space"};
    EXPECT_EQ(rec.events, expected);

    // The object is closed after the notification.
    Circle* c = nullptr;
    // A write open succeeding here shows that the last close left no reader or writer holding the
    // circle.
    ASSERT_EQ(openObject(c, id, OpenMode::ForWrite), ES::eOk);
    c->close();
}

TEST(Database, ReactorThatThrowsOrRemovesItselfDoesNotBreakClose)
{
    // On its first notification it removes itself and then throws.
    struct Nasty : DatabaseReactor {
        Database* db = nullptr;
        int calls = 0;
        void objectModified(const Database*, const DbObject*) override
        {
            ++calls;
            db->removeReactor(this);
            throw std::runtime_error("reactor failure");
        }
    } nasty;
    Recorder rec;
    Database db;
    nasty.db = &db;
    const ObjectId id = appendToModelSpace(db, new Line);
    db.addReactor(&nasty);
    db.addReactor(&rec);
    // There are two modifications. Nasty sees only the first, since it removed itself. Rec was
    // added after the append, so it misses "appended" and logs exactly the two changes. The second
    // write open works, so the throw did not leave the line open.
    for (int i = 0; i < 2; ++i) {
        ObjectPtr<Line> l(id, OpenMode::ForWrite);
        l->setEndPoint({1.0 + i, 0});
    }
    EXPECT_EQ(nasty.calls, 1);
    EXPECT_EQ(rec.events.size(), 2u);
}

TEST(Database, IteratorSkipsErasedEntities)
{
    Database db;
    std::vector<ObjectId> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(appendToModelSpace(db, new Line({double(i), 0}, {double(i), 1})));
    for (int i : {0, 2}) {
        ObjectPtr<Line> l(ids[i], OpenMode::ForWrite);
        l->erase();
    }
    ObjectPtr<BlockTableRecord> ms(db.modelSpaceId(), OpenMode::ForRead);
    std::unique_ptr<BlockTableRecordIterator> it;
    ms->newIterator(it);
    std::vector<ObjectId> seen;
    for (; !it->done(); it->step())
        seen.push_back(it->objectId());
    EXPECT_EQ(seen, (std::vector<ObjectId>{ids[1], ids[3]}));
    // Passing false starts at the last live entity, and step(false) moves toward the first. done()
    // turns true once it steps past ids[1].
    ms->newIterator(it, false);  // from the end backwards
    EXPECT_EQ(it->objectId(), ids[3]);
    it->step(false);
    EXPECT_EQ(it->objectId(), ids[1]);
    it->step(false);
    EXPECT_TRUE(it->done());
    // entityIds(true) includes erased entities, so all four come back.
    EXPECT_EQ(ms->entityIds(true).size(), 4u);
}

TEST(Database, ExtendedDataKeepsApplicationsInOrder)
{
    Database db;
    // Both applications must be registered, or setXData answers eRegappIdNotFound.
    db.registerApplication("VANTREL");
    db.registerApplication("OTHER");
    const ObjectId id = appendToModelSpace(db, new Line);
    ObjectPtr<Line> l(id, OpenMode::ForWrite);

    // An unregistered application stores nothing, not even the registered part of the list.
    EXPECT_EQ(l->setXData({{1001, "OTHER"}, {1000, "x"}, {1001, "NOPE"}, {1000, "y"}}), ES::eRegappIdNotFound);
    EXPECT_TRUE(l->xData().empty());
    // A value of the wrong kind for its code is refused.
    EXPECT_EQ(l->setXData({{1001, "OTHER"}, {1040, "not a number"}}), ES::eInvalidInput);
    // A list must begin with a 1001 application name.
    EXPECT_EQ(l->setXData({{1000, "no application first"}}), ES::eInvalidInput);

    // OTHER's part is two groups and VANTREL's is five, so the list holds 7, in the order the
    // applications were first set.
    ASSERT_EQ(l->setXData({{1001, "OTHER"}, {1070, int32_t(3)}}), ES::eOk);
    ASSERT_EQ(l->setXData({{1001, "VANTREL"}, {1000, "ID"}, {1000, "name"}, {1040, 2.5}, {1010, Point3d(1, 2, 3)}}),
              ES::eOk);
    XData all = l->xData();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(*all[0].string(), "OTHER");  // the first application stays first
    EXPECT_EQ(*all[2].string(), "VANTREL");

    // Replacing one application's part keeps the place and the other application.
    ASSERT_EQ(l->setXData({{1001, "OTHER"}, {1000, "a"}, {1000, "b"}}), ES::eOk);
    all = l->xData();
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(*all[1].string(), "a");
    // xData(name) finds the application case-blind and returns its part with its 1001 name, five
    // groups with the point last.
    EXPECT_EQ(l->xData("vantrel").size(), 5u);
    EXPECT_EQ(l->xData("vantrel")[4].point(), Point3d(1, 2, 3));

    // The name alone removes that application's data.
    ASSERT_EQ(l->setXData({{1001, "OTHER"}}), ES::eOk);
    all = l->xData();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(*all[0].string(), "VANTREL");
    EXPECT_TRUE(l->xData("OTHER").empty());
}

TEST(Database, SymbolTablesRefuseDuplicatesAndNamesAreCaseBlind)
{
    Database db;
    LayerTable* layers = nullptr;
    // dup is kept in a unique_ptr, so a refused add leaves it to be deleted here.
    ASSERT_EQ(db.getLayerTable(layers, OpenMode::ForWrite), ES::eOk);
    auto* wall = new LayerTableRecord;
    wall->setName("Wall");
    wall->setColorIndex(1);
    ASSERT_EQ(layers->add(wall), ES::eOk);
    wall->close();
    auto dup = std::make_unique<LayerTableRecord>();
    dup->setName("WALL");
    // Record names compare case-blind, so WALL clashes with Wall.
    EXPECT_EQ(layers->add(dup.get()), ES::eDuplicateRecordName);
    layers->close();

    // setClayer finds the layer case-blind and refuses an unknown name with eKeyNotFound.
    EXPECT_EQ(db.setClayer("wall"), ES::eOk);
    EXPECT_EQ(db.setClayer("missing"), ES::eKeyNotFound);
    auto text = std::make_unique<Text>(Point3d(0, 0), "x", 1);
    // The text takes the current layer as spelled in the setClayer call ("wall"), plus the
    // Standard style.
    text->setDatabaseDefaults(&db);
    EXPECT_EQ(text->layer(), "wall");
    EXPECT_EQ(text->textStyle(), "Standard");
    const ObjectId id = appendToModelSpace(db, text.release());
    ObjectPtr<Text> t(id, OpenMode::ForWrite);
    EXPECT_EQ(t->setLayer("missing"), ES::eKeyNotFound);  // in a database only known layers
    EXPECT_EQ(t->setLayer("WALL"), ES::eOk);
}

// Records are found by name however the table came to be: among many, after a rename (by the new
// name only), after an erasure (the name free for a new record), after undo took back a record
// added last or one added before others.
TEST(Database, NamesAreFoundAfterRenamesErasuresAndUndo)
{
    Database db;
    // Each call opens the layer table for write in its own ObjectPtr, which closes it on return,
    // so calls can follow one another. The id comes from add's id overload.
    const auto add = [&db](const std::string& name) {
        ObjectPtr<LayerTable> layers(db.layerTableId(), OpenMode::ForWrite);
        auto* layer = new LayerTableRecord;
        layer->setName(name);
        ObjectId id;
        EXPECT_EQ(layers->add(id, layer), ES::eOk) << name;
        layer->close();
        return id;
    };
    std::vector<ObjectId> ids;
    // 2000 records, looked up below at the first, middle and last, in another case.
    for (int k = 0; k < 2000; ++k)
        ids.push_back(add("Layer " + std::to_string(k)));
    for (int k : {0, 777, 1999})
        EXPECT_EQ(db.layerId("LAYER " + std::to_string(k)), ids[size_t(k)]);

    {
        ObjectPtr<LayerTableRecord> layer(ids[10], OpenMode::ForWrite);
        ASSERT_EQ(layer->setName("Renamed"), ES::eOk);
        // Renaming onto another record's name, in any case, is refused with eDuplicateRecordName.
        EXPECT_EQ(layer->setName("layer 11"), ES::eDuplicateRecordName);
    }
    // Only the new name finds the record.
    EXPECT_TRUE(db.layerId("Layer 10").isNull());
    EXPECT_EQ(db.layerId("renamed"), ids[10]);

    {
        ObjectPtr<LayerTableRecord> layer(ids[20], OpenMode::ForWrite);
        ASSERT_EQ(layer->erase(), ES::eOk);
    }
    EXPECT_TRUE(db.layerId("Layer 20").isNull());
    // Erasing frees the name. A record added under it in another case is the one found.
    const ObjectId again = add("LAYER 20");
    EXPECT_EQ(db.layerId("layer 20"), again);

    // Two undo groups with an add between them outside any group. Each undo takes back the latest
    // group: first "Last", then "Early", while "After" stays.
    db.beginUndoGroup(Database::UndoScope::Command);
    const ObjectId early = add("Early");
    db.endUndoGroup(Database::UndoScope::Command);
    const ObjectId after = add("After");  // outside any group: stays
    db.beginUndoGroup(Database::UndoScope::Command);
    add("Last");
    db.endUndoGroup(Database::UndoScope::Command);
    ASSERT_TRUE(db.undo());
    EXPECT_TRUE(db.layerId("Last").isNull());
    ASSERT_TRUE(db.undo());
    EXPECT_TRUE(db.layerId("Early").isNull());
    // The undone record's id is either null or no longer valid.
    EXPECT_TRUE(early.isNull() || !early.isValid());
    const ObjectId another = add("Another");
    EXPECT_EQ(db.layerId("after"), after);
    EXPECT_EQ(db.layerId("another"), another);
    EXPECT_EQ(db.layerId("Renamed"), ids[10]);
    for (int k : {0, 777, 1999})
        EXPECT_EQ(db.layerId("layer " + std::to_string(k)), ids[size_t(k)]);
    // "Early" is free to be added again after its undo.
    EXPECT_EQ(add("Early").isNull(), false);

    // Every letter is found in the other case: named so, after a rename, and after a change of the
    // code page (which recodes every name).
    std::vector<std::pair<std::string, ObjectId>> letters;
    // 52 names, "Upper A" to "Upper Z" and "lower a" to "lower z". In ASCII, char(c + 32) is the
    // lower-case letter of c.
    for (char c = 'A'; c <= 'Z'; ++c)
        for (const std::string& name : {std::string("Upper ") + c, std::string("lower ") + char(c + 32)})
            letters.emplace_back(name, add(name));
    // Swaps the case of ASCII letters only, so each name is looked up in the case it does not
    // have.
    const auto otherCase = [](std::string name) {
        for (char& c : name)
            c = c >= 'a' && c <= 'z' ? char(c - 32) : c >= 'A' && c <= 'Z' ? char(c + 32) : c;
        return name;
    };
    const auto expectLettersFound = [&](const char* when) {
        for (const auto& [name, id] : letters)
            EXPECT_EQ(db.layerId(otherCase(name)), id) << name << " " << when;
    };
    expectLettersFound("as added");
    for (auto& [name, id] : letters) {
        ObjectPtr<LayerTableRecord> layer(id, OpenMode::ForWrite);
        name = "Renamed " + name;
        ASSERT_EQ(layer->setName(name), ES::eOk);
    }
    expectLettersFound("after a rename");
    // The drawing is set to ANSI_1252, then changeCodePage to ANSI_950 recodes each stored name.
    // The ASCII names must still be found in either case.
    db.setDwgCodePage("ANSI_1252");
    ASSERT_EQ(db.changeCodePage("ANSI_950"), ES::eOk);
    expectLettersFound("after a change of the code page");

    // A new code page recodes the names in place, and its undo recodes them back: a name is found
    // by its bytes of the code page of the moment.
    db.setDwgCodePage("ANSI_950");
    // The same two characters have different bytes in the two code pages. After the change to
    // ANSI_936, only the GBK bytes find the layer; the undo of that group brings back the Big5
    // bytes.
    const ObjectId pipe = add("水管");
    db.beginUndoGroup(Database::UndoScope::Command);
    ASSERT_EQ(db.changeCodePage("ANSI_936"), ES::eOk);
    db.endUndoGroup(Database::UndoScope::Command);
    EXPECT_EQ(db.layerIdBytes(bytesOfText(os::CP_GBK, "水管")), pipe);
    EXPECT_TRUE(db.layerIdBytes(bytesOfText(os::CP_BIG5, "水管")).isNull());
    ASSERT_TRUE(db.undo());
    EXPECT_EQ(db.layerIdBytes(bytesOfText(os::CP_BIG5, "水管")), pipe);
}

TEST(Database, ObjectsAreFoundByHandleHoweverTheHandlesRun)
{
    // Handles that run on, handles in wide steps and far-off ones are kept alike; objects added
    // in an undo group go when it is taken back and every other object is still found.
    Database db;
    const ObjectId ms = db.modelSpaceId();
    std::vector<uint64_t> kept, dropped;
    // Handles 0x100 to 0x8FF: 2048 consecutive handles, all kept.
    for (uint64_t h = 0x100; h < 0x900; ++h)
        kept.push_back(h);
    // 600 handles 4096 apart above 2^24. k % 3 sends every third one (k = 3, 6, ...) to dropped,
    // giving 400 kept and 200 dropped.
    for (uint64_t k = 1; k <= 600; ++k)
        (k % 3 ? kept : dropped).push_back((uint64_t(1) << 24) + k * 4096);
    // 300 handles 2^32 apart above 2^44. Odd k are kept and even k dropped, 150 each.
    for (uint64_t k = 1; k <= 300; ++k)
        (k % 2 ? kept : dropped).push_back((uint64_t(1) << 44) + k * (uint64_t(1) << 32));
    for (uint64_t h : kept)
        ASSERT_EQ(db.addObjectRaw(std::make_unique<Line>(), ms, h).handle(), h);
    // The dropped handles are added inside an undo group, so the undo below takes them all back.
    db.beginUndoGroup(Database::UndoScope::Command);
    for (uint64_t h : dropped)
        ASSERT_EQ(db.addObjectRaw(std::make_unique<Circle>(), ms, h).handle(), h);
    // A handle that is taken gives the object a new one.
    const ObjectId again = db.addObjectRaw(std::make_unique<Arc>(), ms, kept.back());
    EXPECT_NE(again.handle(), kept.back());
    EXPECT_FALSE(again.isNull());
    db.endUndoGroup(Database::UndoScope::Command);
    ASSERT_TRUE(db.undo());

    for (uint64_t h : kept) {
        ObjectPtr<Line> line(db.objectIdOfHandle(h), OpenMode::ForRead);
        ASSERT_TRUE(line) << std::hex << h;
        EXPECT_EQ(line->handle(), h);
    }
    for (uint64_t h : dropped)
        EXPECT_TRUE(db.objectIdOfHandle(h).isNull()) << std::hex << h;
    EXPECT_TRUE(db.objectIdOfHandle(again.handle()).isNull());
    // 0x900 is one past the consecutive run and was never given out.
    EXPECT_TRUE(db.objectIdOfHandle(0x900).isNull());
}
