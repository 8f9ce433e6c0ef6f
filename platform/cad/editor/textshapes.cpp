/*
 * Caches the glyph runs of drawing texts, keyed by font, style strategy, code page and bytes.
 * shape first looks in the fresh map, then in the old one, where a hit moves into fresh. Only when
 * both miss does it decode and lay out the text. When fresh is full, keep makes it the old map and
 * drops the previous old one.
 */
#include "cad/editor/textshapes.h"

#include "cad/drawingtext.h"

#include <QTextLayout>

namespace cad::detail {

namespace {

constexpr size_t kMaxTextsPerGeneration = 16384;
// Glyphs are checked before a shape is added, so a generation can pass this limit by one text's
// glyphs.
constexpr size_t kMaxGlyphsPerGeneration = 256 * 1024;

TextShape shapeText(const QFont& font, const QString& text)
{
    TextShape shape;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // With no valid line, the shape stays empty: no runs and zero advance.
    if (!line.isValid())
        return shape;
    shape.advance = line.horizontalAdvance();
    // The layout puts the top of the line at y = 0; the painter wants the baseline there.
    const QPointF toBaseline(0, -line.ascent());
    const QList<QGlyphRun> runs = layout.glyphRuns();
    shape.runs.assign(runs.begin(), runs.end());
    for (QGlyphRun& run : shape.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += toBaseline;
        run.setPositions(positions);
        shape.glyphs += size_t(positions.size());
    }
    return shape;
}

}  // namespace

const TextShape& TextShapes::shape(const QFont& font, int codePage, std::string_view bytes)
{
    // The font part of the key is rebuilt only when the font changes.
    if (!m_font || !(font == *m_font) || font.styleStrategy() != m_font->styleStrategy()) {
        m_font = font;
        m_fontKey = font.key().toStdString() + '\x1f' + std::to_string(int(font.styleStrategy())) + '\x1f';
    }
    m_key.assign(m_fontKey);
    m_key += std::to_string(codePage);
    m_key += '\x1f';
    m_key.append(bytes);
    if (auto it = m_fresh.find(m_key); it != m_fresh.end())
        return it->second;
    if (auto it = m_old.find(m_key); it != m_old.end()) {
        // The shape's glyphs leave the old count here; keep adds them to fresh.
        TextShape shape = std::move(it->second);
        m_oldGlyphs -= shape.glyphs;
        m_old.erase(it);
        return keep(std::move(shape));
    }
    // This counts real shaping only, not cache hits.
    ++m_shaped;
    return keep(shapeText(font, decodeText(codePage, std::string(bytes))));
}

const TextShape& TextShapes::keep(TextShape&& shape)
{
    if (m_fresh.size() >= kMaxTextsPerGeneration || m_freshGlyphs >= kMaxGlyphsPerGeneration) {
        m_old = std::move(m_fresh);
        m_oldGlyphs = m_freshGlyphs;
        m_fresh = Map();
        m_freshGlyphs = 0;
    }
    m_freshGlyphs += shape.glyphs;
    // This stores under m_key, which shape must have set just before.
    return m_fresh.insert_or_assign(m_key, std::move(shape)).first->second;
}

void TextShapes::clear()
{
    m_fresh.clear();
    m_old.clear();
    // The shaped count and the font key survive clearing.
    m_freshGlyphs = m_oldGlyphs = 0;
}

}  // namespace cad::detail
