#pragma once
// Inside the database: what one undo group keeps (see Database::beginUndoGroup).
#include "cad/database.h"
#include "cad/entities.h"

#include <memory>
#include <optional>
#include <string>
#include <set>
#include <vector>

namespace cad {

struct Database::UndoGroup {
    struct Change {
        uint64_t handle = 0;
        std::unique_ptr<Entity> before;  // the entity as it was; null for an object added
        bool wasErased = false;
        std::optional<std::string> codePage;  // a change of code page (handle 0): the one before
    };
    std::vector<Change> changes;  // in the order they happened
    std::set<uint64_t> seen;      // objects kept already, or added in the group
};

}  // namespace cad
