#pragma once
// Inside the host's own commands: what several of them share.
#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"

#include <memory>

namespace cad::detail {

// The host's commands, by the files that define them.
void registerDrawingCommands(CommandProcessor& processor);
void registerBlockCommands(CommandProcessor& processor);
void registerFileCommands(CommandProcessor& processor);
void registerUndoCommands(CommandProcessor& processor);

// Before the host quits: asks for each modified drawing whether to save it (Yes, No, Cancel) and
// saves it on Yes, a drawing never saved under the name chosen in the save dialog. False when the
// person cancelled, or a save was cancelled or failed: the host does not quit then.
bool offerToSaveModifiedDrawings();

// What getInput gives: the keyword (or text) of the last prompt that answered RTKWORD.
inline QString lastInput()
{
    QString text;
    getInput(&text);
    return text;
}

// A number as the host shows it in prompts and messages ("2.5000").
QString formatNumber(double value);

// The current document's database; prints the host's line and gives null when no drawing is open.
Database* commandDatabase();

// Appends a new entity to model space with the drawing's current layer, colour, linetype and
// style, and THICKNESS for the kinds that have a thickness; the entity stays open for write for the caller (null id and a printed line on failure).
ObjectId appendToModelSpace(Database& db, std::unique_ptr<Entity> entity, Entity** openEntity = nullptr);

// Erases an entity (open for write, erase, close).
Es eraseEntity(ObjectId id);

// The normal of the current UCS, and a UCS angle as an angle in the plane of that normal
// (measured from the normal's own X direction, as entities keep their angles).
Vector3d ucsNormal();
double ucsAngleToOcs(double angle);

// Points of the UCS plane as points of the OCS of the UCS normal (where arcs and polylines keep
// their angles and vertices).
struct Plane {
    Vector3d normal = ucsNormal();
    Matrix3d toOcs = Matrix3d::worldToPlane(normal);
    Matrix3d toWorld = Matrix3d::planeToWorld(normal);
    Point3d ocs(const Point3d& ucs) const { return ucsToWorld(ucs).transformBy(toOcs); }
    Point3d world(const Point3d& ocsPoint) const { return ocsPoint.transformBy(toWorld); }
};

// PLINE: a lightweight polyline of lines and arcs with widths; 3DPOLY: a 3D polyline.
void plineCommand();
void polyline3dCommand();

// Prompts for the placement of a text or attribute definition: the justification, its point,
// the height (unless the style fixes one) and the rotation. RTNORM or what ended the prompts.
struct TextPlacement {
    TextHorzMode horizontal = TextHorzMode::Left;
    TextVertMode vertical = TextVertMode::Base;
    Point3d point;  // world: the start point, or the alignment point of other justifications
    double height = 0;
    double rotation = 0;  // in the plane of the UCS normal (as Text keeps it)
    Vector3d normal = Vector3d::kZAxis;
};
int askTextPlacement(Database& db, TextPlacement& placement);
// Sets a new text (or attribute definition) from a placement.
void applyPlacement(Text& text, const TextPlacement& placement);

}  // namespace cad::detail
