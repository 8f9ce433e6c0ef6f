/*
 * Keeps each key's entities in an open-addressed table whose size is a power of two and which is
 * probed linearly, one slot per key holding the key's first entity and its hash. Push grows the
 * table before one more key would take it past half full, then chains the entity in front of its
 * key's others. Remove unlinks the entity and, when that empties the slot, moves later slots back
 * so probing still reaches them. SlotOf does the lookup for First, Push and Remove.
 */
#include "bom/tree/entitytable.h"

#include "bom/tree/columntreeitem.h"

size_t EntityTable::SlotOf(const RowKey& key) const
{
    // The size is 64 doubled on each growth, so the mask wraps the probe. The half-full rule keeps
    // an empty slot, so the loop ends at the key's slot or at the first empty one.
    const size_t mask = m_slots.size() - 1;
    const size_t hash = qHash(key);
    size_t slot = hash & mask;
    while (m_slots[slot].first && (m_slots[slot].hash != hash || m_slots[slot].first->key != key))
        slot = (slot + 1) & mask;
    return slot;
}

EntityEntry* EntityTable::First(const RowKey& key) const
{
    return m_slots.empty() ? nullptr : m_slots[SlotOf(key)].first;
}

void EntityTable::Grow()
{
    // The new vector is swapped in and the old slots are placed again from their stored hashes,
    // with no rehash. Each chain moves with its first entity untouched.
    std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& from : old)
        if (from.first) {
            size_t slot = from.hash & mask;
            while (m_slots[slot].first)
                slot = (slot + 1) & mask;
            m_slots[slot] = from;
        }
}

void EntityTable::Push(EntityEntry* entity)
{
    // Example: with 64 slots and 32 keys used, a push gives 33 * 2 = 66 > 64, so the table grows
    // to 128 before the slot is chosen.
    if ((m_used + 1) * 2 > m_slots.size())
        Grow();
    Slot& slot = m_slots[SlotOf(entity->key)];
    // Only a new key takes a slot and counts in m_used; an existing key just gets a new chain
    // head.
    if (!slot.first) {
        ++m_used;
        slot.hash = qHash(entity->key);
    }
    entity->nextOfKey = slot.first;
    slot.first = entity;
}

void EntityTable::Remove(EntityEntry* entity)
{
    if (m_slots.empty())
        return;
    size_t slot = SlotOf(entity->key);
    EntityEntry** link = &m_slots[slot].first;
    while (*link && *link != entity)
        link = &(*link)->nextOfKey;
    if (*link)
        *link = entity->nextOfKey;
    entity->nextOfKey = nullptr;
    if (m_slots[slot].first)
        return;
    // The slot emptied: the keys after it that would not be found across the gap move back.
    --m_used;
    const size_t mask = m_slots.size() - 1;
    // Walks the cluster after the gap. An entry whose home lies cyclically in (slot, next] is
    // still found from its home. Any other entry moves into the gap, and the gap moves to its old
    // place. Example with 8 slots: gap at 2, entry at 3 with home 2 gives 2 < 2 false, so it moves
    // to 2.
    for (size_t next = (slot + 1) & mask; m_slots[next].first; next = (next + 1) & mask) {
        const size_t home = m_slots[next].hash & mask;
        const bool reachable = slot <= next ? slot < home && home <= next : slot < home || home <= next;
        if (!reachable) {
            m_slots[slot] = m_slots[next];
            m_slots[next] = Slot();
            slot = next;
        }
    }
}
