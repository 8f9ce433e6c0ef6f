#include "cad/database/objecttable.h"

#include "cad/database.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

namespace cad {

namespace {

// The array runs up to a handle while it has no more than about two entries an object.
constexpr size_t kDirectSlack = 1024;

// At most three slots in four are taken, so that a probe soon meets a free one.
size_t capacityFor(size_t n) { return std::bit_ceil(std::max<size_t>(16, n + n / 3 + 1)); }

}  // namespace

bool ObjectTable::insert(uint64_t handle, std::unique_ptr<DbObject>& obj)
{
    if (handle == 0 || !obj || contains(handle))
        return false;
    if (handle >= m_direct.size() && handle < 2 * m_size + kDirectSlack)
        m_direct.resize(size_t(handle) + 1);
    if (handle < m_direct.size())
        m_direct[handle] = obj.release();
    else
        insertHashed(handle, obj.release());
    ++m_size;
    return true;
}

std::unique_ptr<DbObject> ObjectTable::put(uint64_t handle, std::unique_ptr<DbObject> obj)
{
    if (handle < m_direct.size() && m_direct[handle]) {
        std::unique_ptr<DbObject> old(m_direct[handle]);
        m_direct[handle] = obj.release();
        return old;
    }
    std::unique_ptr<DbObject> old = takeHashed(handle);
    if (old)
        --m_size;
    insert(handle, obj);
    return old;
}

std::unique_ptr<DbObject> ObjectTable::take(uint64_t handle)
{
    std::unique_ptr<DbObject> out;
    if (handle < m_direct.size() && m_direct[handle])
        out.reset(std::exchange(m_direct[handle], nullptr));
    else
        out = takeHashed(handle);
    if (out)
        --m_size;
    return out;
}

void ObjectTable::reserve(size_t n)
{
    // Capacity only: pages not yet used are not touched.
    m_direct.reserve(std::min(n + n / 4, 2 * n) + kDirectSlack);
}

void ObjectTable::clear()
{
    // Taken out first: an object's destructor finds the table empty, never half deleted.
    std::vector<DbObject*> direct = std::move(m_direct);
    m_direct = {};
    std::unique_ptr<Slot[], Free> taken = std::move(m_slots);
    const size_t capacity = taken ? m_mask + 1 : 0;
    m_mask = 0;
    m_shift = 64;
    m_size = m_hashedSize = 0;
    for (DbObject* o : direct)
        delete o;
    for (size_t k = 0; k < capacity; ++k)
        if (taken[k].handle != 0)
            delete taken[k].object;
}

// ---- The hashed slots -------------------------------------------------------------------------

size_t ObjectTable::room() const { return m_slots ? (m_mask + 1) - (m_mask + 1) / 4 : 0; }

size_t ObjectTable::home(uint64_t handle) const
{
    // Fibonacci hashing: the top bits of the product spread handles that run in any steps evenly
    // over the slots.
    return size_t((handle * 0x9E3779B97F4A7C15ull) >> m_shift);
}

size_t ObjectTable::slotOf(uint64_t handle) const
{
    size_t i = home(handle);
    while (m_slots[i].handle != 0 && m_slots[i].handle != handle)
        i = (i + 1) & m_mask;
    return i;
}

DbObject* ObjectTable::findHashed(uint64_t handle) const
{
    if (m_hashedSize == 0 || handle == 0)
        return nullptr;
    return m_slots[slotOf(handle)].object;
}

void ObjectTable::insertHashed(uint64_t handle, DbObject* obj)
{
    if (m_hashedSize + 1 > room())
        grow(std::max(capacityFor(m_hashedSize + 1), (m_mask + 1) * 2));
    m_slots[slotOf(handle)] = {handle, obj};
    ++m_hashedSize;
}

std::unique_ptr<DbObject> ObjectTable::takeHashed(uint64_t handle)
{
    if (m_hashedSize == 0 || handle == 0)
        return nullptr;
    size_t i = slotOf(handle);
    if (m_slots[i].handle == 0)
        return nullptr;
    std::unique_ptr<DbObject> out(m_slots[i].object);
    // Shifts back the slots after it whose probe passed through it, so that no probe meets a
    // hole before its own slot.
    for (size_t j = (i + 1) & m_mask; m_slots[j].handle != 0; j = (j + 1) & m_mask) {
        const size_t h = home(m_slots[j].handle);
        // j's probe runs from h to j: it passes i unless i lies (cyclically) in (h, j].
        const bool passes = i <= j ? (h <= i || h > j) : (h <= i && h > j);
        if (passes) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = {0, nullptr};
    --m_hashedSize;
    return out;
}

void ObjectTable::grow(size_t capacity)
{
    std::unique_ptr<Slot[], Free> old = std::move(m_slots);
    const size_t oldCapacity = old ? m_mask + 1 : 0;
    // Zeroed by the system: a large table is fresh pages, touched as slots are taken.
    m_slots.reset(static_cast<Slot*>(std::calloc(capacity, sizeof(Slot))));
    if (!m_slots)
        throw std::bad_alloc();
    m_mask = capacity - 1;
    m_shift = 64 - std::countr_zero(capacity);
    for (size_t k = 0; k < oldCapacity; ++k)
        if (old[k].handle != 0)
            m_slots[slotOf(old[k].handle)] = old[k];
}

}  // namespace cad
