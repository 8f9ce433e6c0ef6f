#pragma once
// The bytes of a text looked at eight at a time, as one word: which of them are a given byte or
// below one, and where a run of bytes that mean nothing more ends. Of the marks a word gives,
// the lowest is exact (a borrow may mark bytes above it).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cad::bytewords {

inline constexpr uint64_t kEvery = 0x0101010101010101ull, kHigh = kEvery * 0x80;

inline uint64_t load(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
// The high bit of each zero byte of w.
inline uint64_t zeroBytes(uint64_t w) { return (w - kEvery) & ~w & kHigh; }
// The high bit of each byte of w that is c.
inline uint64_t equalBytes(uint64_t w, unsigned char c) { return zeroBytes(w ^ (kEvery * c)); }
// The high bit of each byte of w below n (n at most 0x80; a byte of 0x80 or more is not marked).
inline uint64_t bytesBelow(uint64_t w, unsigned char n) { return (w - kEvery * n) & ~w & kHigh; }

// Where the run of plain bytes of s from i on ends: the first byte that marks(word) marks, eight
// at a time, then the first that plain(byte) refuses among the last few.
template <class Marks, class Plain>
size_t runEnd(std::string_view s, size_t i, Marks marks, Plain plain)
{
    for (; i + 8 <= s.size(); i += 8)
        if (const uint64_t m = marks(load(s.data() + i)); m != 0)
            return i + size_t(std::countr_zero(m)) / 8;
    while (i < s.size() && plain(s[i]))
        ++i;
    return i;
}

}  // namespace cad::bytewords
