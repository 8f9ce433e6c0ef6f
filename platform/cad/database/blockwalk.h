#pragma once
// One walk through nested block references (extents, curve pieces, painting, shapes). A
// reference to a block that the walk is inside is not followed: a definition holding a
// reference to itself, at any depth, is taken once. Nesting stops at 32 levels, and one walk
// visits at most kMaxVisits entities, so that blocks inserting one another many times over end
// in bounded time however the file built them.
#include "cad/database.h"

#include <algorithm>
#include <vector>

namespace cad::detail {

class BlockWalk {
public:
    static constexpr int kMaxNesting = 32;
    static constexpr long kMaxVisits = 1L << 22;

    // Goes into a block; false (and nothing to leave) when the walk is inside it already, is
    // too deep, or has spent its visits.
    bool enter(ObjectId block)
    {
        if (int(m_inside.size()) > kMaxNesting || m_visits > kMaxVisits ||
            std::find(m_inside.begin(), m_inside.end(), block) != m_inside.end())
            return false;
        m_inside.push_back(block);
        return true;
    }
    void leave() { m_inside.pop_back(); }
    // How many blocks the walk is inside.
    int depth() const { return int(m_inside.size()); }
    // Counts one entity of the walk; false once it has visited its most.
    bool visit() { return ++m_visits <= kMaxVisits; }

private:
    std::vector<ObjectId> m_inside;
    long m_visits = 0;
};

}  // namespace cad::detail
