#pragma once
// Drawing files that the block folders act on: a selection written out as a new drawing, an old
// drawing rewritten in the current format, a drawing opened as a document.
#include "cad/editor.h"
#include "cad/geometry.h"

#include <QString>

// Writes the selected entities of the current drawing, with `basePoint` (UCS) as the new
// drawing's base point and with its preview, to `path`, and prints "%s saved.\n". False, with
// nothing written or printed, when the selection cannot be read or the file cannot be saved.
bool WblockSelectionToFile(cad::SelectionSetName selection, const cad::Point3d& basePoint, const QString& path);

// Reads the drawing and writes it again in the current format over the same file, through a
// work file beside it and a rename: the file is replaced only as a whole. False when it could
// not be read or written; the file is then as it was and no work file is left.
bool ConvertOldDwgFile(const QString& path);

// Opens the drawing as a document of the host (or makes it current when it is open already).
void OpenDrawingFile(const QString& path);
