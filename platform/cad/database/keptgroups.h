#pragma once
// What a drawing file holds that the host reads and does not model, kept as the file's groups and
// written back where it stood: the header's variables, the classes, the tables the host keeps no
// table of, the objects section, and of each entity and table record the groups that no field of
// it holds (its extension dictionary and reactors among them), with the handles of what the file
// holds and the host keeps no object for (a block's BLOCK and ENDBLK, a polyline's vertices and
// sequence end). One store of a database, filled by the reader and read by the writer.
#include "cad/entities.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace cad {

// The groups' texts (by their codes) from bytes of one code page into bytes of another.
void recodeGroups(OtherEntity::Groups& groups, int from, int to);

struct KeptGroups {
    using Groups = OtherEntity::Groups;

    // Each variable as a 9 group holding its name, then its groups, in the file's order.
    Groups header;
    Groups classes;
    Groups objects;
    // The tables the host keeps no table of, whole: the TABLE's groups after its 0 group, then
    // each record from its 0 group on; by table name, in the file's order.
    std::vector<std::pair<std::string, Groups>> tables;
    // By the handle of an entity, a table record or a BLOCK line: its groups that no field holds,
    // each run of them after a group of code kPlace saying after which group it stood.
    std::unordered_map<uint64_t, Groups> extras;
    // By the handle of a block's record: the handles of its BLOCK and ENDBLK.
    std::unordered_map<uint64_t, std::pair<uint64_t, uint64_t>> blockEnds;
    // By the handle of a polyline or block reference: its vertices' handles, then its sequence
    // end's.
    std::unordered_map<uint64_t, std::vector<uint64_t>> sequences;

    // The code of the group that places a run: "code n" after the n-th group of that code ("0 1"
    // after the object's 0 group, ahead of the rest), "0 0" at the end.
    static constexpr int kPlace = -1;

    // Whether a run holds a group of the code.
    static bool holds(const Groups* extras, int code);
    // Whether the file gave the handle to something kept here. They lie below the drawing's next
    // handle: only a search for a free handle that wrapped past the top meets them, and asks.
    bool uses(uint64_t handle) const;
    // Turns the texts kept from bytes of one code page into bytes of another.
    void recode(int from, int to);

private:
    mutable std::unordered_set<uint64_t> m_handles;  // made when first asked
};

}  // namespace cad
