#pragma once
// Inside access to the database for the library's own readers, copiers and entities; not for
// the host's users.
#include "cad/database.h"
#include "cad/entities.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace cad {

struct KeptGroups;

class DatabaseAccess {
public:
    static DbObject* lookup(const Database& db, ObjectId id) { return db.lookup(id); }
    static void setErased(DbObject& o, bool erased) { o.m_erased = erased; }
    static void setXData(DbObject& o, const XData& x) { o.packXData(x); }
    // The extended data as the object keeps it packed (xdatapacker.h), its size first; empty when
    // it has none. The host's .dwg records hold it so.
    static std::string_view packedXData(const DbObject& o);
    // Takes a packed block whose form the caller has checked.
    static void setPackedXData(DbObject& o, std::string_view block);
    // Gives the object a block that setPackedXData shared in the arena of the file being read
    // into its database (packedXData of an object read before it): kept, not copied.
    static void setSharedXData(DbObject& o, const char* shared) { o.m_xdata.reset(const_cast<char*>(shared)); }
    // Packed extended data that a reader made (xdatapacker.h) for an object that has none: each
    // application's part once and with items, the items checked as setXDataBytes checks them.
    // What is left is setXDataBytes's check that the applications are registered in the object's
    // database (eRegappIdNotFound, nothing stored).
    static ErrorStatus setReadXData(DbObject& o, std::string_view block, std::span<const std::string_view> apps);
    // Turns the texts of an object outside any database into the bytes of db's code page
    // (before it is added to db).
    static void recodeFor(DbObject& o, const Database& db);
    // The code page the bytes of an object outside any database are in.
    static void setLooseCodePage(DbObject& o, int codePage) { o.m_looseCodePage = codePage; }
    static std::vector<ObjectId>& entities(BlockTableRecord& b) { return b.m_entities; }
    // The block's entities, erased ones too, without a copy.
    static const std::vector<ObjectId>& entities(const BlockTableRecord& b) { return b.m_entities; }
    static const std::vector<ObjectId>& records(const SymbolTable& t) { return t.m_records; }
    // Room for n records in all (a reader that knows how many it adds).
    static void reserveRecords(SymbolTable& t, size_t n);
    // The name without the checks of setNameBytes (a record the caller knows to be new).
    static void setName(SymbolTableRecord& r, const std::string& name);
    // Gives what in the drawing names a renamed record (its objects' fields, the header's
    // current names, the groups it keeps) the new name (namechange.cpp).
    static void renameReferences(Database& db, const NameChange& change);
    // Sets the table id of the database for the kind of the table ("BLOCK_RECORD", "LAYER", ...).
    static void setTable(Database& db, const std::string& kind, ObjectId id);
    // Adds an entity to a block (or an attribute to a reference) without opening anything and
    // without telling reactors. Null when the database refuses it (no handle is free): the object
    // is deleted then.
    static ObjectId addEntity(Database& db, BlockTableRecord& block, std::unique_ptr<Entity> e, uint64_t handle = 0);
    static ObjectId addRecord(Database& db, SymbolTable& table, std::unique_ptr<SymbolTableRecord> r,
                              uint64_t handle = 0);
    static std::vector<ObjectId>& attributes(class BlockReference& r);
    // Room for n vertices in all (a reader that knows how many follow).
    static void reserveVertices(class Polyline& p, size_t n);
    // The vertices of a polyline being read (moved in).
    static void setVertices(Polyline& p, Polyline::Vertices&& vertices);
    // The arena of the objects a reader makes (objectarena.h): emptied when the database is.
    static ObjectArena& arena(Database& db);
    static std::string& preview(Database& db) { return db.m_preview; }
    // What the file read holds and the host does not model (keptgroups.h): made when asked for;
    // null for a drawing that keeps nothing.
    static KeptGroups& kept(Database& db);
    static const KeptGroups* kept(const Database& db) { return db.m_kept.get(); }
    static const std::string& preview(const Database& db) { return db.m_preview; }
    // New handles start above h (a file's handles are kept where they are free).
    static void reserveHandles(Database& db, uint64_t h) { db.noteHandle(h); }
    // A handle nothing holds, for what the drawing keeps as groups; 0 when none is free.
    static uint64_t newHandle(Database& db) { return db.newId(0).handle(); }
    // The groups of an entity kept as groups, whether or not it is open.
    static void setGroups(OtherEntity& e, OtherEntity::Groups groups)
    {
        groups.shrink_to_fit();
        e.m_groups = std::move(groups);
    }
    // A copy of an entity of a block moved as exploding a reference to the block moves it (by the
    // reference's transform): a nested reference takes the transform into its own.
    static ErrorStatus explodedCopy(const Entity& e, const Matrix3d& m, std::unique_ptr<Entity>& out);
    // How many handles the database has made up so far: given to objects that came without a
    // handle or with one already taken.
    static uint64_t handlesMade(const Database& db) { return db.m_handlesMade; }
    static size_t objectCount(const Database& db);
    // Room for n more objects (a reader that knows how many it adds).
    static void reserveObjects(Database& db, size_t n);
    // A freshly added object: open for write, and told to the reactors as appended when closed.
    static void openAsNew(DbObject& o)
    {
        o.m_writer = true;
        o.m_appendPending = true;
    }
};

}  // namespace cad
