#pragma once
// The objects of a drawing's OBJECTS section that it keeps as their groups (keptgroups.h), found by
// handle: each one's type, owner and groups, and of a dictionary its entries; and what a copy
// adds to objects already there (a dictionary's entry, a reactor), put in with one walk.
#include "cad/entities.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cad {

class KeptObjects {
public:
    using Groups = OtherEntity::Groups;
    struct Object {
        std::string_view type;
        uint64_t handle = 0;
        uint64_t owner = 0;  // its first 330 outside a 102 group
        Groups::const_iterator begin, end;
        // Of a dictionary: each entry's name and handle.
        std::vector<std::pair<std::string_view, uint64_t>> entries;
    };

    // (The groups must outlive the index, unchanged.)
    explicit KeptObjects(const Groups& objects);
    const Object* find(uint64_t handle) const;
    // The object's owner: as it says, else the dictionary that lists it (some writers give an
    // object of a dictionary no owner); 0 for none.
    uint64_t ownerOf(const Object& object) const;
    // The dictionary of named objects, the first object; 0 without one.
    uint64_t root() const { return m_root; }
    static bool isDictionary(std::string_view type) { return type == "DICTIONARY" || type == "ACDBDICTIONARYWDFLT"; }
    // A dictionary's entry by its name (case aside), 0 when it has none; and the name it gives a
    // handle, empty when it gives none.
    static uint64_t entry(const Object& dictionary, std::string_view name);
    static std::string_view nameOf(const Object& dictionary, uint64_t handle);

private:
    std::unordered_map<uint64_t, Object> m_objects;
    std::unordered_map<uint64_t, uint64_t> m_listedIn;  // an entry's handle: the first dictionary listing it
    uint64_t m_root = 0;
};

// What is added to objects a drawing keeps, by their handles: a dictionary's entries, an
// object's reactors.
struct KeptObjectAdditions {
    std::unordered_map<uint64_t, std::vector<std::pair<std::string, uint64_t>>> entries;
    std::unordered_map<uint64_t, std::vector<uint64_t>> reactors;

    bool empty() const { return entries.empty() && reactors.empty(); }
    // An object's groups (of the handle) with what is added to it, each to out: a reactor in its
    // reactors' 102 group (a new one after its handle), an entry at the end of the dictionary's
    // own groups.
    template <class Range>
    void write(uint64_t handle, const Range& groups, const std::function<void(int, std::string_view)>& out) const;
    // The objects (a run of them) with what is added to each.
    void addTo(OtherEntity::Groups& objects) const;
};

}  // namespace cad
