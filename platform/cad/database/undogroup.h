#pragma once
// Inside the database: what one undo group keeps (see Database::beginUndoGroup).
#include "cad/database.h"
#include "cad/entities.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cad {

struct Database::UndoGroup {
    struct Change {
        uint64_t handle = 0;
        std::unique_ptr<Entity> before;  // the entity as it was; null for an object added
        bool wasErased = false;
        std::optional<std::string> codePage;  // a change of code page (handle 0): the one before
        // What the drawing kept of the entity and of its vertices and sequence end (keptgroups.h),
        // by handle: those it had.
        std::vector<std::pair<uint64_t, OtherEntity::Groups>> kept;
    };
    std::vector<Change> changes;  // in the order they happened
    std::set<uint64_t> seen;      // objects kept already, or added in the group
};

}  // namespace cad
