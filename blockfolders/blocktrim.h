#pragma once
// Opens the lines, arcs, circles, ellipses and polylines of model space where a newly inserted
// block stands: the curves that cross the block's outline are cut at the crossings, and the
// pieces that lie within the block's extents are dropped.
#include "cad/database.h"

// The caller holds a write lock of the current document. 1 when the trim ran; 0 when the
// reference cannot be opened ("Error: Parameter Error" printed).
int TrimAtBlockOutline(cad::ObjectId refId);
