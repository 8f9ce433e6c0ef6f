#pragma once
// Inserting a block dropped from a block folder into the current drawing. The folder calls
// InsertDroppedBlock from its drop handler with the drop pixel of the drawing view; the engine
// reads the block's BOM record (<name>.bom) and insert settings (<name>.bid, else the folder's
// "TVTL_BLKFLDSET.bid") and either posts a plain INSERT command (neither file) or places the
// block itself: attributes, drag to the point, scale, rotation, trim, mark text, BOM data,
// explode, and again while the user wants.
//
// The operations run on the host's user-interface thread; each one that changes the drawing
// locks the current document for its own duration. Results are the host's codes.
#include "cad/database.h"
#include "cad/entities.h"
#include "cad/geometry.h"

#include <QString>
#include <memory>
#include <vector>

struct InsertSetting;

// x, y: the drop pixel in the drawing view; bidPath: the block's own settings file; folderPath:
// the block's folder with its trailing '/'; blockName: the drawing's file name without ".dwg".
void InsertDroppedBlock(int x, int y, const QString& bidPath, const QString& folderPath, const QString& blockName);

// The settings a block with a BOM record and no settings file is inserted with: the scale and
// the rotation are asked for, nothing else happens.
InsertSetting DefaultInsertSetting();

// The text posted for a block without settings or BOM record: three file separators (they
// clear the command line) and the host's INSERT through Lisp, which leaves no value on the
// command line. Empty when the path cannot go into
// a Lisp string (a double quote, a line break or a control character).
QString InsertCommandText(const QString& drawingPath);

// The block definition named `name` of the current drawing, else `folder` + `name` + ".dwg" read
// in as that block. Null when the block table cannot be read or the file cannot be inserted.
void GetOrLoadBlockDefinition(cad::ObjectId& blockId, const QString& folder, const QString& name);

// Appends a reference of the block to model space at `position` (world) with rotation 0 and the
// UCS normal, and its attributes, asking for their values (ATTREQ 1). RTFAIL leaves nothing.
int AppendBlockReference(cad::ObjectId& refId, cad::ObjectId blockId, const cad::Point3d& position);

// Drags the reference from its parking point; RTNORM with the picked point (UCS).
int DragInsertionPoint(const cad::Point3d& basePoint, cad::ObjectId refId, cad::Point3d& picked);

// Setters of the reference (point in UCS). Its attributes follow: each stays where the block's
// transformation puts its definition. RTFAIL when the reference cannot be opened or takes no value.
int SetReferencePosition(cad::ObjectId refId, const cad::Point3d& point);
int SetReferenceUniformScale(cad::ObjectId refId, double scale);
int SetReferenceScale(cad::ObjectId refId, double x, double y, double z);
int SetReferenceRotation(cad::ObjectId refId, double angle);

// Asks for the scale; Enter, cancel and numbers up to 1e-13 give 1.0. Always RTNORM.
int InputInsertScale(const cad::Point3d& insertionPoint, cad::ObjectId refId, double& scale);

// Drags the rotation about the insertion point (UCS); RTNORM with the angle (radians).
int DragRotationAngle(const cad::Point3d& insertionPoint, cad::ObjectId refId, double& angle);

// The mark text of the settings, textDistance away from the insertion point (UCS) in the
// direction textAngle. RTNORM.
int AddMarkText(const cad::Point3d& insertionPoint, const InsertSetting& setting);

// Replaces the reference by its pieces (BlockReference::explodeToOwnerSpace). RTNORM also when it
// cannot be exploded (it stays whole); RTFAIL when it does not open.
int ExplodeBlockReference(cad::ObjectId refId);

// Appends the entities to the current drawing's model space, all or none: when one cannot be
// appended, those appended before are erased again. The entities appended are released from
// `entities` (and their ids given); on failure the caller keeps the rest. RTNORM or RTFAIL.
int AppendEntitiesToModelSpace(std::vector<std::unique_ptr<cad::Entity>>& entities,
                               std::vector<cad::ObjectId>* ids = nullptr);
