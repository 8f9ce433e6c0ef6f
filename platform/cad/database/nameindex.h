#pragma once
// Records found by name, compared as the symbol tables compare names (ASCII letters without
// case), so that finding a name costs the same in a table of a million records as in one of ten.
// Slots of (the folded name's hash, a value the caller gives: the record's place in its list)
// probed from the hash; the values of one name are met in the order they were added. The caller
// checks each candidate: two names may share a hash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace cad {

class NameIndex {
public:
    // The first value of the name's hash that `accept` takes (it is given each in turn); 0 when
    // it takes none.
    template <class Accept>
    uint32_t find(std::string_view name, Accept accept) const
    {
        if (m_size == 0)
            return 0;
        const uint32_t hash = hashOf(name);
        for (size_t i = home(hash); m_slots[i].value != 0; i = (i + 1) & m_mask)
            if (m_slots[i].hash == hash && accept(m_slots[i].value))
                return m_slots[i].value;
        return 0;
    }
    // Adds a value (not 0) under a name.
    void insert(std::string_view name, uint32_t value);
    // Takes out the first value of the name's hash that `match` takes.
    template <class Match>
    void erase(std::string_view name, Match match)
    {
        if (m_size == 0)
            return;
        const uint32_t hash = hashOf(name);
        for (size_t i = home(hash); m_slots[i].value != 0; i = (i + 1) & m_mask)
            if (m_slots[i].hash == hash && match(m_slots[i].value)) {
                eraseAt(i);
                return;
            }
    }
    // Room for n values in all without growing.
    void reserve(size_t n);
    void clear();

    // The hash of a name with its ASCII letters folded to lower case.
    static uint32_t hashOf(std::string_view name);

private:
    struct Slot {
        uint32_t hash;
        uint32_t value;  // 0: free
    };
    // The slots, zeroed; a large table's as huge pages, each faulted in at once.
    struct Free {
        void operator()(Slot* p) const;
    };
    static std::unique_ptr<Slot[], Free> newSlots(size_t capacity);
    size_t capacity() const { return m_slots ? m_mask + 1 : 0; }
    size_t home(uint32_t hash) const { return size_t((uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> m_shift); }
    void eraseAt(size_t i);
    void rehash(size_t capacity);

    std::unique_ptr<Slot[], Free> m_slots;
    size_t m_mask = 0;
    int m_shift = 64;
    size_t m_size = 0;
};

}  // namespace cad
