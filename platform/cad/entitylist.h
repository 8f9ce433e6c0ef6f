#pragma once
// Entity lists: an entity, and its extended data, as the list of DXF groups that Lisp's entget,
// entmake and entmod read and write, for the host's Lisp and for modules alike.
//
// A list has the groups a DXF file has for the entity, each value typed: (-1) its entity name,
// (0) its type, (330) its owner's name, (5) its handle, (100) subclass markers, then its
// properties and geometry; a point is one group of two or three coordinates (10 x y z). The
// groups the drawing keeps of an entity read from a file and no field holds (its extension
// dictionary and reactors in 102 sections, a lineweight) stand where the file had them, the
// handles among them (330 to 369) as names; with such sections after the handle, the owner
// follows them. An entity kept as its groups lists its own groups. When
// extended data is asked for, a -3 group follows, and after it, for each application, its name
// in a 1001 group and its items (1000 strings, 1010 points, 1040 reals, 1070 and 1071 integers).
//
// Texts (string groups, extended-data strings, names) are UTF-8 texts, turned from and into the
// drawing's code page here; with ListTexts::Bytes they are the drawing's bytes as kept, for the
// code-page conversion that works on them.
//
// Complex entities: a 2D or 3D POLYLINE is followed by its VERTEX entities and a SEQEND, a block
// reference with attributes by its ATTRIB entities and a SEQEND. entNext walks into them.
// Vertices and sequence ends are no objects of their own here: they get names (and handles) the
// first time a list reaches them, which stay theirs while the drawing is open; those of a file
// have the handles the file gave them. A sequence end
// names its owner in a -2 group. The record of a block (tblSearch "BLOCK") names the first
// entity of its definition in a -2 group, and entNext walks the definition to its end.
#include "cad/database.h"
#include "cad/geometry.h"
#include "cad/result.h"

#include <array>
#include <string>
#include <variant>
#include <vector>

namespace cad {

struct EntityGroup {
    int code = 0;
    std::variant<std::monostate, std::string, double, int32_t, Point3d, ObjectId> value;
    bool point2d = false;  // a point of two coordinates (the vertices of LWPOLYLINE)

    EntityGroup() = default;
    EntityGroup(int c, std::string s) : code(c), value(std::move(s)) {}
    EntityGroup(int c, const char* s) : code(c), value(std::string(s)) {}
    EntityGroup(int c, double d) : code(c), value(d) {}
    EntityGroup(int c, int32_t i) : code(c), value(i) {}
    EntityGroup(int c, const Point3d& p, bool twoD = false) : code(c), value(p), point2d(twoD) {}
    EntityGroup(int c, ObjectId id) : code(c), value(id) {}

    const std::string* string() const { return std::get_if<std::string>(&value); }
    bool operator==(const EntityGroup&) const = default;
};
using EntityList = std::vector<EntityGroup>;

enum class ListTexts { Text, Bytes };

// What kind of value a group code holds.
enum class GroupKind { String, Point, Real, Integer, Name, XDataStart };
GroupKind groupKindOf(int code);
// Whether a group of the code holds a number in a file (the coordinates of points too): a real,
// an integer, or neither. (numberKindOf, asked of every group a file holds, has those of the codes
// files use from a table made once.)
enum class NumberKind { None, Real, Integer };
NumberKind numberKindOfCode(int code);
inline NumberKind numberKindOf(int code)
{
    static const std::array<NumberKind, 1072> kinds = [] {
        std::array<NumberKind, 1072> k{};
        for (int c = 0; c < int(k.size()); ++c)
            k[size_t(c)] = numberKindOfCode(c);
        return k;
    }();
    return code >= 0 && code < int(kinds.size()) ? kinds[size_t(code)] : numberKindOfCode(code);
}
// Whether a number fits the group of the code as files hold it: a real is finite, an integer
// of a 16-bit group (counts and flags, read signed or not) lies in [-32768, 65535], of a 32-bit
// group in the range of a signed 32-bit number.
bool numberFitsGroup(int code, double value);

// The first group of a code, or null.
const EntityGroup* findGroup(const EntityList& list, int code);

// The entity's list. `apps` names the applications whose extended data is added after a -3
// group (each a pattern with * and ?, case ignored; "*" every application); none, no extended
// data. eWasErased for an erased entity, eNullObjectId or eKeyNotFound for a name of nothing.
Es entGet(ObjectId id, EntityList& out, const std::vector<std::string>& apps = {}, ListTexts texts = ListTexts::Text);

// A new entity in the model space of the current drawing from a list beginning with its type
// (0). What the list leaves out takes the drawing's current layer and the defaults of the kind;
// a layer the drawing lacks is made. eInvalidInput for a malformed list, eNotApplicable for a
// kind that is not made from a list (complex entities, vertices), eKeyNotFound for a linetype
// or block the drawing lacks, eRegappIdNotFound for extended data of an application that is not
// registered. Nothing is made on failure.
Es entMake(const EntityList& list, ObjectId* id = nullptr);

// Changes the entity that the list's -1 group names. A list that holds the type (0) is the
// entity's new list as a whole; one without only changes the groups it holds. Extended data
// after -3 replaces that of the applications it names. The same failures as entMake, and
// eInvalidInput when the type would change; the entity is left as it was on failure. A vertex
// changes its polyline. The groups that no field holds become what the drawing keeps of the
// entity when the list (merged, for some groups) carries any, else what is kept stays; of an
// entity kept as its groups it stays, and its extended data goes among them.
Es entMod(const EntityList& list, ListTexts texts = ListTexts::Text);

// Shows the entity again as it now is (the views repaint). eKeyNotFound for a name of nothing.
Es entUpd(ObjectId id);
// Erases the entity, or brings an erased one back. eNotApplicable for vertices, attributes and
// sequence ends.
Es entDel(ObjectId id);

// The entity after `id` in drawing order, into vertices, attributes and sequence ends, erased
// entities passed over; null at the end. A null `id`: the first entity of the current drawing.
// Model and paper space are one sequence, in the order the entities were made; an entity of a
// block definition leads to the next one of that definition.
ObjectId entNext(ObjectId id = {});
// The last entity of the current drawing that is not erased (no vertex or attribute); null when
// there is none.
ObjectId entLast();
// The entity (or vertex, or sequence end) of a handle in the current drawing, erased ones too;
// null when the handle names none.
ObjectId handEnt(const std::string& handle);

// The record of a symbol table as a list: table "LAYER", "LTYPE", "STYLE", "BLOCK" or "APPID"
// (case ignored), the record by name (case ignored), erased ones passed over. eKeyNotFound.
Es tblSearch(const std::string& table, const std::string& name, EntityList& out, ListTexts texts = ListTexts::Text);
// Registers an application name in the current drawing: eOk when it was added, eDuplicateKey
// when it was there, eInvalidInput for a name that cannot be one.
Es regApp(const std::string& name);

}  // namespace cad
