#include "cad/database/byteviewset.h"

#include <cstring>

namespace cad {

namespace {

constexpr size_t kFirstSlots = 64;
constexpr size_t kMostViews = 16384;  // beyond these, strings are not added
constexpr size_t kLongestProbe = 16;
constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;

}  // namespace

uint64_t ByteViewSet::hashOf(std::string_view bytes)
{
    // Two chains of multiplies that do not wait on each other, and the last bytes read as the word
    // that ends the string (a word put together from fewer bytes waits on the stores that made it).
    const auto mix = [](uint64_t h, uint64_t w) {
        h = (h ^ w) * kMix;
        return h ^ (h >> 31);
    };
    const auto word = [&bytes](size_t at) {
        uint64_t w;
        std::memcpy(&w, bytes.data() + at, 8);
        return w;
    };
    const size_t n = bytes.size();
    uint64_t a = n * kMix, b = ~a;
    size_t at = 0;
    for (; at + 16 <= n; at += 16) {
        a = mix(a, word(at));
        b = mix(b, word(at + 8));
    }
    if (n - at >= 8) {
        a = mix(a, word(at));
        at += 8;
    }
    if (at < n) {
        uint64_t w = 0;
        if (n >= 8)
            w = word(n - 8);
        else
            std::memcpy(&w, bytes.data(), n);
        b = mix(b, w);
    }
    return mix(a, b);
}

const char* ByteViewSet::find(std::string_view bytes) const
{
    if (m_size == 0)
        return nullptr;
    const uint64_t h = hashOf(bytes);
    const size_t mask = m_slots.size() - 1;
    for (size_t k = 0, i = h & mask; k < kLongestProbe; ++k, i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (!s.data)
            return nullptr;
        if (s.hash == h && s.size == bytes.size() && std::memcmp(s.data, bytes.data(), bytes.size()) == 0)
            return s.data;
    }
    return nullptr;
}

bool ByteViewSet::add(std::string_view kept)
{
    if (m_size >= kMostViews)
        return false;
    if (2 * (m_size + 1) > m_slots.size())
        grow();
    const uint64_t h = hashOf(kept);
    const size_t mask = m_slots.size() - 1;
    for (size_t k = 0, i = h & mask; k < kLongestProbe; ++k, i = (i + 1) & mask) {
        Slot& s = m_slots[i];
        if (!s.data) {
            s = {h, kept.data(), kept.size()};
            ++m_size;
            return true;
        }
    }
    return false;
}

void ByteViewSet::grow()
{
    std::vector<Slot> old(m_slots.empty() ? kFirstSlots : 2 * m_slots.size());
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (!s.data)
            continue;
        // (One that lands farther than a probe goes is no longer found: a copy more, no harm.)
        size_t i = s.hash & mask;
        while (m_slots[i].data)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

void ByteViewSet::clear()
{
    m_slots = {};
    m_size = 0;
}

}  // namespace cad
