/*
 * Grows the packer's buffer and sends each XDataItem to the writer for its kind of value.
 */
#include "cad/database/xdatapacker.h"

#include <algorithm>
#include <variant>

namespace cad {

void XDataPacker::grow(size_t more)
{
    // Doubles the capacity, or more if one item needs it; the bytes written so far, size slot
    // included, move into the heap buffer.
    std::vector<char> larger(std::max(m_capacity * 2, m_size + more));
    std::memcpy(larger.data(), m_out, m_size);
    m_large = std::move(larger);
    m_out = m_large.data();
    m_capacity = m_large.size();
}

void XDataPacker::add(const XDataItem& item)
{
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Any other alternative is packed as a point.
            if constexpr (std::is_same_v<T, std::string>)
                string(item.code, v);
            else if constexpr (std::is_same_v<T, double>)
                real(item.code, v);
            else if constexpr (std::is_same_v<T, int32_t>)
                integer(item.code, v);
            else
                point(item.code, v);
        },
        item.value);
}

}  // namespace cad
