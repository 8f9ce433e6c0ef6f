#pragma once
// What a save leaves out of the groups a drawing keeps (keptgroups.h), and the links to it: the
// objects owned by what the host erased or purged (an entity's extension dictionary, an image's
// reactor object) or by nothing the drawing holds, and in what stays, each link to what is gone,
// taken out as grouplinks.h takes a link out (a dictionary's entry, a reactor, a group's member,
// an XRECORD's value, a hatch's boundary) or made 0. So the saved drawing points at nothing it
// lacks. (Extended data's handles, 1005, stay as they are: what they name is the application's
// business.)
#include "cad/database/keptgroups.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

    // Each object of the kept ones, as its [first, last) group.
    const std::vector<std::pair<size_t, size_t>>& objectSpans() const { return m_spans; }
    // Whether a kept object (by its place among them, as objectSpans gives them) is left out.
    bool dropped(size_t object) const { return object < m_dropped.size() && m_dropped[object]; }
    // Whether a handle names nothing the saved drawing holds.
    bool gone(uint64_t handle) const;
    // Takes out of an object's or a run's groups (kind: the object's type, or the entity's of a
    // run) its links to what is gone. The groups hold until the next call.
    void prune(std::vector<Group>& groups, std::string_view kind) const;
    // The groups of an entity kept as groups without its links to what is gone; none when it
    // has none.
    std::optional<OtherEntity::Groups> pruned(const OtherEntity& e) const;

private:
    uint64_t linkTo(int code, uint64_t handle) const { return code == 1005 || !gone(handle) ? handle : 0; }
    template <class Groups>
    bool anyGone(const Groups& groups) const;

    const Database& m_db;
    const KeptGroups* m_kept;
    std::vector<std::pair<size_t, size_t>> m_spans;   // the kept objects' groups
    std::vector<bool> m_dropped;                      // the objects left out, by their places
    std::unordered_map<uint64_t, size_t> m_written;   // a handle objects give: how many of those written
    std::unordered_set<uint64_t> m_others;            // those the tables and the blocks' ends give
    mutable std::deque<std::string> m_values;  // the values prune wrote anew
};

}  // namespace cad
