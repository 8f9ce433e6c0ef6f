#pragma once
// What a drawing file holds that the host reads and does not model, kept as the file's groups and
// written back where it stood: the header's variables, the classes, the tables the host keeps no
// table of, the objects section, the sections it does not read, and of each entity, table and
// table record the groups that no field of it holds (its extension dictionary and reactors among
// them), with the handles of what the file holds and the host keeps no object for (a block's BLOCK
// and ENDBLK, a polyline's vertices and sequence end). One store of a database, filled by the reader, read by the writer and shown in
// (and changed through) entity lists.
#include "cad/dxf.h"
#include "cad/entities.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace cad {

// Whether a group of the code holds a text of the drawing's code page (the rest are numbers,
// handles and hex).
bool isTextGroup(int code);
// The groups' texts (by their codes) from bytes of one code page into bytes of another.
void recodeGroups(OtherEntity::Groups& groups, int from, int to);

// What holds groups: a header variable, a table record, an entity or an object (of OBJECTS).
enum class GroupHolder { Header, Record, Entity, Object };
// The table ("LAYER", "LTYPE", "STYLE", "DIMSTYLE", "BLOCK") whose record a group names, as the
// file format has it: an entity's 8 its layer, a text's 7 its style, a multiline style's 6 a
// linetype; null for a group that names none (a free text, as an XRECORD's). kind: the header
// variable's name, or the record's, entity's or object's type.
const char* namedTable(GroupHolder holder, std::string_view kind, int code);
// Gives the groups that name the renamed record its new name; false when none does. The kind is
// given, or for a header or a run of records or objects, taken from each 9 or 0 group.
bool renameGroups(OtherEntity::Groups& groups, GroupHolder holder, std::string_view kind, const NameChange& change);

struct KeptGroups {
    using Groups = OtherEntity::Groups;

    // Each variable as a 9 group holding its name, then its groups, in the file's order.
    Groups header;
    Groups classes;
    Groups objects;
    // The tables the host keeps no table of, whole: the TABLE's groups after its 0 group, then
    // each record from its 0 group on; by table name, in the file's order.
    std::vector<std::pair<std::string, Groups>> tables;
    // The sections the host does not read (a preview picture's), whole: the groups after each one's
    // name, and the name of the last section before it that the host writes (empty: none).
    struct Section {
        std::string name, after;
        Groups groups;
    };
    std::vector<Section> sections;
    // Whether the writer writes a section of the name (HEADER, CLASSES, TABLES, BLOCKS, ENTITIES,
    // OBJECTS).
    static bool isWrittenSection(std::string_view name);
    // By the handle of an entity, a table (its head), a table record or a BLOCK line: its groups
    // that no field holds, each run of them after a group of code kPlace saying after which group
    // it stood.
    std::unordered_map<uint64_t, Groups> extras;
    // By the handle of a block's record: the handles of its BLOCK and ENDBLK.
    std::unordered_map<uint64_t, std::pair<uint64_t, uint64_t>> blockEnds;
    // By the handle of a polyline or block reference: its vertices' handles, then its sequence
    // end's.
    std::unordered_map<uint64_t, std::vector<uint64_t>> sequences;

    // The code of the group that places a run: "code n" after the n-th group of that code ("0 1"
    // after the object's 0 group, ahead of the rest), "0 0" at the end.
    static constexpr int kPlace = -1;
    // The code of a group, first in a table record's run, holding the bits of its flags (70) that
    // no field of the record holds (a layer's frozen in new viewports, of an external reference).
    static constexpr int kFlags = -2;

    // Whether a run holds a group of the code.
    static bool holds(const Groups* extras, int code);
    // The bits of a record's flags that no field holds, as the file gave them.
    static long otherFlags(const Groups* extras);
    // An object's own groups with its kept ones (extras, or null) each where it stood, one by one
    // to out; a run whose place the own groups lack goes at the end.
    // each, when given, may change a run before it goes (take links out of it).
    using Run = std::vector<std::pair<int, std::string_view>>;
    static void interleave(const DxfGroups& own, const Groups* extras,
                           const std::function<void(int code, std::string_view value)>& out,
                           const std::function<void(Run& run)>& each = {});
    // The kept groups of the object of a handle, or null.
    const Groups* extrasOf(uint64_t handle) const;
    // The handle the file gave an owner's vertex (by index) or sequence end (-1), or 0; and back,
    // the owner and index of such a handle.
    uint64_t sequenceHandle(uint64_t owner, int index) const;
    bool sequenceOf(uint64_t handle, uint64_t& owner, int& index) const;
    // Whether the file gave the handle to something kept here. They lie below the drawing's next
    // handle: only a search for a free handle that wrapped past the top meets them, and asks.
    bool uses(uint64_t handle) const;
    // Turns the texts kept from bytes of one code page into bytes of another.
    void recode(int from, int to);
    // Gives what names the renamed record the new name; holderOf tells what the extras of a
    // handle are of (and its type).
    void rename(const NameChange& change, const std::function<std::pair<GroupHolder, std::string>(uint64_t)>& holderOf);

private:
    mutable std::unordered_set<uint64_t> m_handles;  // made when first asked
    mutable size_t m_handlesFrom = 0;                // how much was kept when it was made
    // sequences by handle, made when first asked (again when sequences changed in number)
    mutable std::unordered_map<uint64_t, std::pair<uint64_t, int>> m_sequenceOf;
    mutable size_t m_sequencesIndexed = 0;
};

}  // namespace cad
