#pragma once
// One deep copy of entities, within a drawing or from one drawing into another, through one map
// of handles (each source object to its copy, or to the target's object of its name). Each entity
// comes with what it owns (its extension dictionary and the records in it, an image's reactor, a
// reference's attributes) and the anonymous blocks it inserts; from another drawing also with the
// layers, linetypes, text styles and blocks it names (those the target has by name stay the
// target's, an attribute definition of such a block the target's of its tag) and the objects it
// points at hard (an image's definition, a multileader's style, a table's style), listed in the
// target's dictionaries of named objects where the source listed them (those the target has by
// name stay the target's, and learn their new reactors). Once every copy is made, each link the
// copies hold is translated through the map; a link to what was not copied stays (within a
// drawing) or goes (into another, as grouplinks.h takes links out), so that a copy never names an
// object of the target that it did not name in the source. Texts go from the source's code page
// into the target's.
#include "cad/database.h"
#include "cad/entities.h"
#include "cad/database/keptgroups.h"
#include "cad/database/keptobjects.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cad {

class DeepCopy {
public:
    DeepCopy(const Database& from, Database& to);

    // Adds `copy`, made of the source's entity e (its clone, or a moved one), to the block `into`
    // of the target, with copies of e's attributes (moved by m when given); its id, null when the
    // target refuses it.
    ObjectId add(const Entity& e, std::unique_ptr<Entity> copy, BlockTableRecord& into, const Matrix3d* m = nullptr);
    // The target's entity `copy`, made and added by the caller from the source's e (a piece of
    // it), takes what the copy of e would.
    void made(const Entity& e, ObjectId copy);
    // Copies what the copies own or point at hard, then translates every link they hold. Once,
    // after the last add.
    void finish();

private:
    // What was copied whose groups hold links: an entity (with its kept groups and extended
    // data), a table record (its kept groups), a record of a table kept whole (a dimension
    // style), an object of OBJECTS (emptied: a dictionary made to list what is copied, without
    // the source's entries).
    struct Item {
        enum Kind { Entity, Record, KeptRecord, Object } kind;
        uint64_t source = 0, copy = 0;
        bool emptied = false;
    };

    template <class T>
    const T* source(uint64_t handle) const;
    std::string recode(const std::string& bytes) const;
    void note(Item::Kind kind, uint64_t source, uint64_t copy);

    // The target's record for a source record by its name (its bytes), made when the target
    // lacks it (`fill` gives it the source's fields); null for an empty name.
    template <class Record, class Fill>
    ObjectId record(ObjectId (Database::*find)(const std::string&) const, ObjectId table, const std::string& name,
                    const Fill& fill);
    ObjectId layer(const std::string& name);
    ObjectId linetype(const std::string& name);
    ObjectId style(const std::string& name);
    ObjectId block(ObjectId source);
    // A dimension style the target lacks: the source's record, in the table the target keeps
    // whole (made when it has none, with its standard style).
    void dimensionStyle(const std::string& name);
    ObjectId addRecord(ObjectId table, std::unique_ptr<SymbolTableRecord> r, const std::string& name);
    std::string anonymousName(const std::string& name);
    // The names an entity gives its layer, linetype, style and applications, in the target.
    void names(const Entity& e);
    // A name a group gives a record of the table (namedTable), in the target.
    void named(const char* table, std::string_view name);

    const KeptObjects* fromObjects();
    const KeptObjects* toObjects();
    // Follows the links of what was copied: what an owner link names that its holder owns, and
    // (into another drawing) what a hard link names, come along.
    void reachFrom(const Item& item);
    void reach(int code, uint64_t handle, uint64_t holder);
    uint64_t copyObject(const KeptObjects::Object& object, bool emptied);
    // Lists a source's object of its named objects' dictionaries (by the names of the dictionaries
    // on the way) in the target's: the target's of the name stays; false when the source lists it
    // nowhere.
    bool registerNamed(const KeptObjects::Object& object);
    uint64_t targetRoot();
    // The handle a link to the source's handle takes in the target; 0: the link goes.
    uint64_t linkTo(uint64_t handle);
    // The groups with their links translated, block names that the copy changed changed, and
    // texts recoded when asked; an object's handle becomes `handle` when given.
    template <class Groups>
    OtherEntity::Groups relinked(GroupHolder holder, std::string_view kind, const Groups& groups, bool recodeTexts,
                                 uint64_t handle = 0);
    void translate(const Item& item);
    void translateKept(GroupHolder holder, std::string_view kind, uint64_t source, uint64_t copy);
    void translateXData(Entity& copy);
    // The copies of objects listed as reactors of what a copy points at but did not copy become its
    // reactors too.
    void addReactors();

    const Database& m_from;
    Database& m_to;
    const bool m_same;
    const int m_fromPage, m_toPage;
    const KeptGroups* m_fromKept;
    std::unordered_map<uint64_t, uint64_t> m_map;  // source handle to the target's
    std::vector<Item> m_items;
    std::unordered_set<uint64_t> m_copied;      // the source handles copied
    std::unordered_set<uint64_t> m_blocksThere;  // the source's blocks the target has by name
    std::unordered_set<uint64_t> m_linked;      // what hard links name that stays (or is the target's)
    std::map<std::string, std::string> m_blockNames;  // a block name the copy changed (target's bytes)
    std::map<std::string, int> m_anonymous;           // the next number to try for an anonymous prefix
    std::unordered_map<const std::string*, ObjectId> m_layers, m_linetypes;  // by their shared names
    std::unordered_map<uint64_t, std::string> m_dimensionStyles;  // a record copied (its handle): its name
    std::optional<KeptObjects> m_fromObjects, m_toObjects;
    KeptObjectAdditions m_additions;
    std::unordered_map<uint64_t, uint64_t> m_owners;  // a copy its source gave no owner: the dictionary listing it
    uint64_t m_root = 0;                 // the target's dictionary of named objects
    OtherEntity::Groups m_rootGroups;    // of a dictionary of named objects made by the copy
    OtherEntity::Groups m_newObjects;    // the objects copied, translated
};

// Gives every link of the drawing that names a handle of the map the handle it maps to (an
// attribute definition replaced by another of its tag, when a block is redefined).
void relinkDrawing(Database& db, const std::unordered_map<uint64_t, uint64_t>& map);

}  // namespace cad
