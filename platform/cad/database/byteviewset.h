#pragma once
// A set of byte strings kept elsewhere (the set holds views of them, which must outlast it),
// found by their bytes: a flat table probed from a hash of whole words. A probe goes only so
// far: a string whose probe would go farther is neither found nor added, so that strings made
// to collide cost no more than a few comparisons each.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cad {

class ByteViewSet {
public:
    // The kept string equal to bytes; null when there is none.
    const char* find(std::string_view bytes) const;
    // Adds a view (of bytes not yet in the set); false when the set is full or its probe too long.
    bool add(std::string_view kept);
    size_t size() const { return m_size; }
    void clear();

private:
    struct Slot {
        uint64_t hash = 0;
        const char* data = nullptr;  // null: free
        size_t size = 0;
    };
    static uint64_t hashOf(std::string_view bytes);
    void grow();

    std::vector<Slot> m_slots;
    size_t m_size = 0;
};

}  // namespace cad
