#include "cad/database/nameindex.h"

#include "os/heap.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace cad {

uint32_t NameIndex::hashOf(std::string_view name)
{
    // Eight bytes at a time, each byte of an ASCII capital given its small letter (others, as
    // the bytes of a double-byte character above 0x7F, stay); the slot is picked from the
    // product's top bits (home), which mixes it further.
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = kOnes * 0x80;
    const auto folded = [](uint64_t x) {
        const uint64_t low = x & ~kHigh;  // each byte's low seven bits: no carry between bytes
        const uint64_t fromA = low + kOnes * (0x80 - 'A'), pastZ = low + kOnes * (0x80 - 'Z' - 1);
        const uint64_t capital = fromA & ~pastZ & ~x & kHigh;
        return x | (capital >> 2);  // 0x80 >> 2: 'a' - 'A'
    };
    const auto mixed = [](uint64_t h, uint64_t word) {
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    };
    uint64_t h = 0xCBF29CE484222325ull ^ name.size();
    const char* p = name.data();
    size_t left = name.size();
    for (; left >= 8; p += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = mixed(h, folded(word));
    }
    if (left > 0) {
        uint64_t word = 0;
        std::memcpy(&word, p, left);
        h = mixed(h, folded(word));
    }
    h *= 0xBF58476D1CE4E5B9ull;
    return uint32_t(h ^ (h >> 32));
}

void NameIndex::Free::operator()(Slot* p) const { std::free(p); }

std::unique_ptr<NameIndex::Slot[], NameIndex::Free> NameIndex::newSlots(size_t capacity)
{
    const size_t bytes = capacity * sizeof(Slot);
    void* p = nullptr;
    if (bytes >= os::kHugePageBytes) {
        // Fresh pages are zero; touched one at a time they would cost a fault each.
        p = os::allocateInHugePages(bytes);
        if (p)
            std::memset(p, 0, bytes);
    } else {
        p = std::calloc(capacity, sizeof(Slot));
    }
    if (!p)
        throw std::bad_alloc();
    return std::unique_ptr<Slot[], Free>(static_cast<Slot*>(p));
}

void NameIndex::insert(std::string_view name, uint32_t value)
{
    if (value == 0)
        return;
    // At most three slots in four taken, so that a probe soon meets a free one.
    if ((m_size + 1) * 4 > capacity() * 3)
        rehash(std::max<size_t>(16, capacity() * 2));
    const uint32_t hash = hashOf(name);
    size_t i = home(hash);
    while (m_slots[i].value != 0)
        i = (i + 1) & m_mask;
    m_slots[i] = {hash, value};
    ++m_size;
}

void NameIndex::eraseAt(size_t i)
{
    // Shifts back the slots after it whose probe passed through it, so that no probe meets a hole
    // before its own slot; the order of those of one hash stays.
    for (size_t j = (i + 1) & m_mask; m_slots[j].value != 0; j = (j + 1) & m_mask) {
        const size_t h = home(m_slots[j].hash);
        // j's probe runs from h to j: it passes i unless i lies (cyclically) in (h, j].
        const bool passes = i <= j ? (h <= i || h > j) : (h <= i && h > j);
        if (passes) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = {0, 0};
    --m_size;
}

void NameIndex::reserve(size_t n)
{
    if (n * 4 > capacity() * 3)
        rehash(std::bit_ceil(std::max<size_t>(16, n + n / 3 + 1)));
}

void NameIndex::clear()
{
    if (m_size > 0)
        std::memset(m_slots.get(), 0, capacity() * sizeof(Slot));
    m_size = 0;
}

void NameIndex::rehash(size_t capacity)
{
    const size_t oldCapacity = this->capacity();
    std::unique_ptr<Slot[], Free> old = std::move(m_slots);
    m_slots = newSlots(capacity);
    m_mask = capacity - 1;
    m_shift = 64 - std::countr_zero(capacity);
    if (oldCapacity == 0)
        return;
    // Cluster by cluster, each from its start (after a free slot), so that the values of one name
    // keep their order.
    const size_t oldMask = oldCapacity - 1;
    size_t start = 0;
    while (old[start].value != 0)
        ++start;
    for (size_t k = (start + 1) & oldMask, left = oldCapacity; left > 0; k = (k + 1) & oldMask, --left) {
        const Slot& s = old[k];
        if (s.value == 0)
            continue;
        size_t i = home(s.hash);
        while (m_slots[i].value != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = s;
    }
}

}  // namespace cad
