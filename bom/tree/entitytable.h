#pragma once
// A drawing's counted entities by key: an open table of the first entity of each key (the others
// of the key chained from it by nextOfKey) with the key's hash, at most half full. A drawing
// scan indexes every entity it counts, and a hash table's node for each would cost several times
// the slot; the hash in the slot spares a look at the entities of other keys on the way.
#include "bom/tree/rowkey.h"

#include <cstddef>
#include <vector>

struct EntityEntry;

class EntityTable {
public:
    // The first entity of the key, or null.
    EntityEntry* First(const RowKey& key) const;
    // Puts the entity first among those of its key.
    void Push(EntityEntry* entity);
    // Takes the entity out of its key's chain.
    void Remove(EntityEntry* entity);

private:
    size_t SlotOf(const RowKey& key) const;
    void Grow();

    struct Slot {
        EntityEntry* first = nullptr;
        size_t hash = 0;
    };
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};
