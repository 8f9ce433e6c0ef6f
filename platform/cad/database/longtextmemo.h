#pragma once
// What was last found of a long text (its width, its laid-out size), kept by the text's hash: a
// save measures a drawing's long texts again and again (the header's extents, the preview, the
// groups), and hashing a text is far cheaper than decoding or walking it again.
#include <cstddef>
#include <functional>
#include <string_view>

namespace cad::detail {

template <class Value>
class LongTextMemo {
public:
    static constexpr size_t kLongText = 4096;

    // What `find` gives for `text` in `codePage`, found again only when the text is short or
    // another than the last long one.
    template <class Find>
    Value operator()(std::string_view text, int codePage, Find&& find)
    {
        if (text.size() < kLongText)
            return find();
        const size_t hash = std::hash<std::string_view>{}(text);
        if (m_kept && m_codePage == codePage && m_size == text.size() && m_hash == hash)
            return m_value;
        m_value = find();
        m_kept = true;
        m_codePage = codePage;
        m_size = text.size();
        m_hash = hash;
        return m_value;
    }

private:
    bool m_kept = false;
    int m_codePage = 0;
    size_t m_size = 0, m_hash = 0;
    Value m_value{};
};

}  // namespace cad::detail
