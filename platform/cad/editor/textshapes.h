#pragma once
// Texts shaped for painting and kept (PaintCache): found again by their bytes, their code page
// and the font they are shown in, so that a text, code page or font that changed is shaped anew.
// Two generations: texts found in the older one move to the newer; when the newer is full it
// becomes the older and the older goes.
#include <QFont>
#include <QGlyphRun>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cad::detail {

// A text shaped in a font: its glyphs with the baseline at y = 0 from x = 0, and its advance.
struct TextShape {
    std::vector<QGlyphRun> runs;
    double advance = 0;
    size_t glyphs = 0;
};

class TextShapes {
public:
    // The text (bytes of the code page) shaped in the font; valid until the next call.
    const TextShape& shape(const QFont& font, int codePage, std::string_view bytes);
    size_t size() const { return m_fresh.size() + m_old.size(); }
    size_t glyphCount() const { return m_freshGlyphs + m_oldGlyphs; }
    uint64_t shapedCount() const { return m_shaped; }
    void clear();

private:
    using Map = std::unordered_map<std::string, TextShape>;
    const TextShape& keep(TextShape&& shape);
    Map m_fresh, m_old;
    size_t m_freshGlyphs = 0, m_oldGlyphs = 0;
    uint64_t m_shaped = 0;
    // The last font asked for, and the start of its texts' keys.
    std::optional<QFont> m_font;
    std::string m_fontKey;
    std::string m_key;
};

}  // namespace cad::detail
