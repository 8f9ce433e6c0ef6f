#pragma once
// What a save leaves out of the groups a drawing keeps (keptgroups.h), and the links to it: the
// objects owned by what the host erased or purged (an entity's extension dictionary, an image's
// reactor object), and in what stays, a dictionary's entry or a reactor naming what is gone. So the
// saved drawing points at nothing it lacks.
#include "cad/database/keptgroups.h"

#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace cad {

class Database;

class KeptLinks {
public:
    using Group = std::pair<int, std::string_view>;

    // Finds the kept objects left out, by the drawing as it is now.
    KeptLinks(const Database& db, const KeptGroups* kept);

    // Whether a kept object (by its handle) is left out.
    bool dropped(uint64_t handle) const { return m_dropped.count(handle) != 0; }
    // Whether a handle names nothing the saved drawing holds.
    bool gone(uint64_t handle) const;
    // Takes out of an object's or a run's groups its links to what is gone: a reactor (a 102 group
    // emptied so goes too), an extension dictionary, and when `dictionary`, an entry (3 and 350
    // or 360).
    void prune(std::vector<Group>& groups, bool dictionary) const;

    // Each object of the kept ones, as its [first, last) group.
    static std::vector<std::pair<size_t, size_t>> objectSpans(const std::vector<Group>& groups);

private:
    const Database& m_db;
    const KeptGroups* m_kept;
    std::unordered_set<uint64_t> m_dropped;
};

}  // namespace cad
