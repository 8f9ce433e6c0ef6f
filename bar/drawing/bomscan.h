#pragma once
// The drawing scan: every open drawing, and every entity of its model space, handed to the BOM
// and General BOM pages through the bar's fan-out (start-up, a group switch, a new BOM page,
// dynamic General BOM counting turned on, the General BOM page's Refresh).
#include "cad/database.h"

#include <functional>

namespace cad {
class Entity;
}

// Under a write lock of the current drawing: gives each open drawing its database reactor while
// a BOM or General BOM page exists, tells the pages of the drawing, then of each entity: the
// General BOM pages of every entity, the BOM pages of those whose "VANTREL" data holds an ID.
// Prints a progress line that rewrites itself: at a drawing's first entity, every thousandth,
// and its last.
void ScanDrawingsForBom();

// Opens each entity of the database's model space (erased ones skipped) for read and hands it
// to `fn`. False, with nothing handed, when the block table or the model space cannot be opened.
bool ForEachModelSpaceEntity(cad::Database* db, const std::function<void(const cad::Entity&)>& fn);
