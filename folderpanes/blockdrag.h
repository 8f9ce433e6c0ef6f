#pragma once
// The drop point and the two drags of the interactive insertions (a block dropped from a block
// folder, a text dropped from the Word Bank): the entity waits far outside the drawing at its
// parking point and is shown at the cursor while the user picks its point, then turned about
// that point while the user picks or types its rotation. The state of a running drag lives in
// the current drawing's CDocData record, where the callbacks find it.
#include "cad/database.h"
#include "cad/geometry.h"

#include <QString>

// The point on the XY plane of the current UCS under a pixel of the drawing view (its own
// coordinates), seen along the view direction; UCS coordinates. False (and the UCS origin) when
// there is no drawing view or no drawing.
bool PixelToUcsPoint(int x, int y, cad::Point3d& point);

// The parking point of the working database: (UCS X axis + UCS Y axis) x 1e10, world.
cad::Point3d ParkingPoint();

// Before each drag the caller stores the parking point and the parking offset (parking point -
// base point in world coordinates) in the current drawing's record; the drawing's view holds
// where it is from then on, whatever the parked entity does to its extents.
void SetDragParking(const cad::Point3d& parkingPoint, const cad::Point3d& basePointUcs);

// Drags the entity from its parking point to the cursor, with a rubber band from the base point
// (UCS); LASTPOINT is the base point meanwhile. The host's drag status: RTNORM with the picked
// point (UCS), else the cancel or failure status.
int DragEntityToPoint(const cad::Point3d& basePoint, cad::ObjectId id, const QString& prompt, cad::Point3d& picked);

// Turns the entity about the base point (UCS) as the cursor moves; a typed text is read as
// degrees, a picked point gives the direction from the base point in the UCS XY plane; with
// ORTHOMODE on the angle snaps to right angles. RTNORM with the angle (radians), else the cancel
// or failure status.
int DragEntityRotation(const cad::Point3d& basePoint, cad::ObjectId id, const QString& prompt, double& angle);

// Takes away an entity that an insertion could not finish, under a write lock of the current
// drawing.
void EraseEntity(cad::ObjectId id);

// The question after each pass of an insertion ("Yes No" keywords, blanks allowed): false when
// the answer is "N" (case ignored), the user broke off, or the prompt did not answer normally;
// any other answer, "No" among them, inserts again.
bool AskToInsertAgain(const QString& prompt);

// The callbacks given to the host's drag function.
int DragMoveCallback(const cad::Point3d& cursor, cad::Matrix3d& xform);
int DragRotateCallback(const cad::Point3d& cursor, cad::Matrix3d& xform);

// An angle (radians) snapped as ORTHOMODE snaps it: to 0, 90, 180 or 270 degrees of the
// ten-digit pi; the limits themselves are left as they are.
double SnapOrthoAngle(double angle);

// Degrees typed or stored, to radians, with the ten-digit pi of the drags.
inline constexpr double kDegreeToRadian = 0.017453292522222223;
