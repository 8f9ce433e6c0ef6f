#include "bom/tree/entitytable.h"

#include "bom/tree/columntreeitem.h"

size_t EntityTable::SlotOf(const RowKey& key) const
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = qHash(key) & mask;
    while (m_slots[slot] && m_slots[slot]->key != key)
        slot = (slot + 1) & mask;
    return slot;
}

EntityEntry* EntityTable::First(const RowKey& key) const
{
    return m_slots.empty() ? nullptr : m_slots[SlotOf(key)];
}

void EntityTable::Grow()
{
    std::vector<EntityEntry*> old(std::max<size_t>(64, m_slots.size() * 2), nullptr);
    old.swap(m_slots);
    for (EntityEntry* first : old)
        if (first)
            m_slots[SlotOf(first->key)] = first;
}

void EntityTable::Push(EntityEntry* entity)
{
    if ((m_used + 1) * 2 > m_slots.size())
        Grow();
    EntityEntry*& first = m_slots[SlotOf(entity->key)];
    if (!first)
        ++m_used;
    entity->nextOfKey = first;
    first = entity;
}

void EntityTable::Remove(EntityEntry* entity)
{
    if (m_slots.empty())
        return;
    size_t slot = SlotOf(entity->key);
    EntityEntry** link = &m_slots[slot];
    while (*link && *link != entity)
        link = &(*link)->nextOfKey;
    if (*link)
        *link = entity->nextOfKey;
    entity->nextOfKey = nullptr;
    if (m_slots[slot])
        return;
    // The slot emptied: the keys after it that would not be found across the gap move back.
    --m_used;
    const size_t mask = m_slots.size() - 1;
    for (size_t next = (slot + 1) & mask; m_slots[next]; next = (next + 1) & mask) {
        const size_t home = qHash(m_slots[next]->key) & mask;
        const bool reachable = slot <= next ? slot < home && home <= next : slot < home || home <= next;
        if (!reachable) {
            m_slots[slot] = m_slots[next];
            m_slots[next] = nullptr;
            slot = next;
        }
    }
}
