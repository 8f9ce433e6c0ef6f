/*
 * Gives PaintCache its private Data of text shapes, model space index and dot stamps, reports
 * counts from the texts and the index, and clears those two.
 */
#include "cad/editor/paintcache.h"

namespace cad {

PaintCache::PaintCache() : d(std::make_unique<Data>()) {}

PaintCache::~PaintCache() = default;

size_t PaintCache::textCount() const { return d->texts.size(); }

size_t PaintCache::glyphCount() const { return d->texts.glyphCount(); }

uint64_t PaintCache::shapedTexts() const { return d->texts.shapedCount(); }

uint64_t PaintCache::boxFinds() const { return d->index.finds(); }

void PaintCache::clear()
{
    d->texts.clear();
    d->index.clear();
}

}  // namespace cad
