#pragma once
// Extended data in the packed form an object keeps them in: the block's size (32 bits), then
// each item as its code (16 bits), which of XDataItem's value kinds it holds (a byte: the
// variant's index) and the value: a string as its length (32 bits) and bytes, a real (64 bits),
// an integer (32 bits), a point (three reals). Numbers in the machine's order (little-endian
// here). The host's .dwg layout keeps the block as it is in its records (files/dwgrecord.h): a
// change of this form is a new version of that layout. The packer puts items one after the other
// into room of its own (on the stack where it is made, the heap beyond that); a reader packs its
// values straight, with no list of items between.
#include "cad/database.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace cad {

class XDataPacker {
public:
    XDataPacker() = default;
    XDataPacker(const XDataPacker&) = delete;
    XDataPacker& operator=(const XDataPacker&) = delete;

    bool empty() const { return m_size == 4; }

    void add(const XDataItem& item);
    void string(int code, std::string_view s)
    {
        head(code, 0, 4 + s.size());
        put(uint32_t(s.size()));
        std::memcpy(m_out + m_size, s.data(), s.size());
        m_size += s.size();
    }
    void real(int code, double d)
    {
        head(code, 1, 8);
        put(d);
    }
    void integer(int code, int32_t i)
    {
        head(code, 2, 4);
        put(i);
    }
    void point(int code, const Point3d& p)
    {
        head(code, 3, 24);
        put(p.x);
        put(p.y);
        put(p.z);
    }

    // The block as the object keeps it (valid while the packer is).
    std::string_view block()
    {
        const auto size = uint32_t(m_size);
        std::memcpy(m_out, &size, 4);
        return {m_out, m_size};
    }

private:
    // The item's head, with room for it and a value of the size given.
    void head(int code, char kind, size_t value)
    {
        if (m_capacity - m_size < 3 + value)
            grow(3 + value);
        put(int16_t(code));
        m_out[m_size++] = kind;
    }
    template <class T>
    void put(const T& v)
    {
        std::memcpy(m_out + m_size, &v, sizeof v);
        m_size += sizeof v;
    }
    void grow(size_t more);

    char m_small[512];
    std::vector<char> m_large;
    char* m_out = m_small;
    size_t m_capacity = sizeof m_small;
    size_t m_size = 4;  // the size comes first
};

// A number of a packed form, read where it lies (unaligned); p moves past it.
template <class T>
T takePacked(const char*& p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

}  // namespace cad
