#pragma once
// Small routines through which the folders, dialogs and BOM pages act on the host's drawings:
// printing a message of the table on the command line, appending an entity to model space, a
// single-line text, ATTREQ, writing a selection to a new drawing file, bringing an old drawing
// file to the current format, opening and activating drawings, and the layer and linetype names
// of the current drawing. Writes happen under a write lock of the current drawing, released on
// every path.
#include "cad/database.h"
#include "cad/editor.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

namespace cad {
class Entity;
}

// Prints entry `entry` of the message table on the host's command line.
void PrintMessage(int entry);

// Gives the new entity the current drawing's defaults and appends it to its model space. True
// when appended: the drawing then owns the entity, still open for write, and the caller closes
// it. False, with one message printed, when it could not be; the caller still owns it.
bool AppendObjectToDatabase(cad::Entity* entity);

// Appends a single-line text, vertically in the middle and by `alignment` 0 middle, 1 left,
// 2 right (any other value: left), with the extended data when given; the text goes into the
// current drawing's code page (cad/drawingtext.h). Answers true even when the append failed (the
// text is then not kept; the append printed why).
bool AddTextEntity(const cad::Point3d& point, double rotation, const QString& text, double height,
                   const cad::XData* xdata, int alignment);

// The value of ATTREQ: 0 when blocks go in without prompts for their attribute values.
int16_t GetAttReqVar();

// Writes the selected entities of the current drawing, with `basePoint` (UCS) as the new
// drawing's base point and with its preview, to `path`, and prints "<path> saved.". False, with
// nothing written or printed, when the selection cannot be read or the file cannot be saved.
bool WblockSelectionToFile(cad::SelectionSetName set, const cad::Point3d& basePoint, const QString& path);

// Reads the drawing file and writes it back in the current format, replacing the file at once:
// when the read or the write fails the file stays as it was. True when it was replaced.
bool ConvertOldDwgFile(const QString& path);

// Opens the drawing in the host (or makes it active when it is open); nothing is reported.
void OpenDrawingFile(const QString& path);

// Makes the open drawing of that file name (as the host reports it; case ignored when no drawing
// has the name exactly) the active one; nothing happens when it is the current drawing or no
// drawing has the name.
void ActivateDrawingByName(const QString& name);

// Appends the names of the current drawing's layers (linetypes), upper case, in table order,
// erased records passed over. The list is not emptied first.
void GetLayerNames(QStringList& names);
void GetLinetypeNames(QStringList& names);
