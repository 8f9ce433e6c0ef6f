#pragma once
// What a PaintCache (render.h) holds.
#include "cad/editor/dotstamps.h"
#include "cad/editor/modelspaceindex.h"
#include "cad/editor/textshapes.h"
#include "cad/render.h"

namespace cad {

struct PaintCache::Data {
    detail::TextShapes texts;
    detail::ModelSpaceIndex index;
    detail::DotStamps dots;
};

}  // namespace cad
