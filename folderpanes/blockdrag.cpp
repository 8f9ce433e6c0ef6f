#include "folderpanes/blockdrag.h"

#include "bar/app/globals.h"
#include "bar/drawing/docdatamanager.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"
#include "cad/result.h"

#include <QWidget>
#include <QRegularExpression>
#include <cmath>

namespace {

// The ten-digit pi of the ORTHOMODE limits and snaps.
constexpr double kOrthoLimits[] = {0.7853981635, 2.3561944905, 3.9269908175, 5.4977871445};
constexpr double kOrthoSnaps[] = {1.570796327, 3.141592654, 4.712388981};

// The angle of a UCS vector in the UCS XY plane, 0 .. 2 pi.
double PlaneAngle(const cad::Point3d& from, const cad::Point3d& to)
{
    return cad::normalizeAngle(std::atan2(to.y - from.y, to.x - from.x));
}

// The number a text begins with, as text-to-number conversions read it (whatever follows is
// ignored); 0 when it begins with none.
double LeadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// Draws the rubber band from the base point to the cursor; the one drawn before is drawn over
// first in the complement colour, which takes it away.
void DrawRubberBand(CDocData& state, const cad::Point3d& cursor)
{
    if (state.m_firstDraw)
        state.m_firstDraw = 0;
    else
        cad::grDraw(state.m_basePoint, state.m_lastPoint, -1, 0);
    cad::grDraw(state.m_basePoint, cursor, -1, 0);
    state.m_lastPoint = cursor;
}

// Takes the last rubber band away (when one was drawn).
void EraseRubberBand(CDocData& state)
{
    if (!state.m_firstDraw)
        cad::grDraw(state.m_basePoint, state.m_lastPoint, -1, 0);
    state.m_firstDraw = 1;
}

// What both drags do before the host's drag runs: the state of the drag, LASTPOINT, a set of the
// one entity. False when the entity cannot be put into a set.
bool BeginDrag(const cad::Point3d& basePoint, cad::ObjectId id, cad::SelectionSetName& set)
{
    CDocData& state = g_docDataMgr.DocData();
    const cad::CoordSystem ucs = cad::currentUcs();
    state.m_ucsNormal = ucs.xAxis.crossProduct(ucs.yAxis);
    state.m_basePoint = basePoint;
    state.m_lastPoint = basePoint;
    cad::setVar(QStringLiteral("LASTPOINT"), cad::SysVarPoint{basePoint.x, basePoint.y, basePoint.z});
    state.m_firstDraw = 1;
    return cad::ssAdd(id, {}, &set) == cad::RTNORM;
}

void EndDrag(cad::SelectionSetName set)
{
    EraseRubberBand(g_docDataMgr.DocData());
    cad::ssFree(set);
}

}  // namespace

bool PixelToUcsPoint(int x, int y, cad::Point3d& point)
{
    point = cad::Point3d::kOrigin;
    cad::SysVarValue value;
    cad::Vector3d viewDir(0, 0, 1);
    if (cad::getVar(QStringLiteral("VIEWDIR"), &value) == cad::RTNORM)
        if (const auto* p = std::get_if<cad::SysVarPoint>(&value))
            viewDir = cad::Vector3d((*p)[0], (*p)[1], (*p)[2]);
    cad::Point3d world;
    if (!cad::coordFromPixelToWorld(cad::acadDwgView(), QPoint(x, y), &world))
        return false;
    // Along the view direction onto the plane of the UCS.
    const cad::CoordSystem ucs = cad::currentUcs();
    const cad::Vector3d normal = ucs.zAxis();
    const double along = viewDir.dotProduct(normal);
    if (std::fabs(along) > 1e-12)
        world = world + viewDir * ((ucs.origin - world).dotProduct(normal) / along);
    point = world.transformBy(cad::currentUcsMatrix().inverse());
    return true;
}

cad::Point3d ParkingPoint()
{
    const cad::CoordSystem ucs = cad::currentUcs();
    const cad::Vector3d v = (ucs.xAxis + ucs.yAxis) * 10000000000.0;
    return {v.x, v.y, v.z};
}

void SetDragParking(const cad::Point3d& parkingPoint, const cad::Point3d& basePointUcs)
{
    // A drawing shown by its extents would zoom out to the parking point: the view holds.
    if (cad::Document* doc = cad::curDoc())
        cad::holdView(*doc->database());
    CDocData& state = g_docDataMgr.DocData();
    state.m_parkPoint = parkingPoint;
    state.m_parkOffset = parkingPoint - cad::ucsToWorld(basePointUcs);
}

int DragMoveCallback(const cad::Point3d& cursor, cad::Matrix3d& xform)
{
    CDocData& state = g_docDataMgr.DocData();
    const cad::Vector3d move = (cad::ucsToWorld(cursor) - cad::ucsToWorld(state.m_basePoint)) - state.m_parkOffset;
    xform = cad::Matrix3d::translation(move);
    DrawRubberBand(state, cursor);
    return cad::RTNORM;
}

int DragRotateCallback(const cad::Point3d& cursor, cad::Matrix3d& xform)
{
    CDocData& state = g_docDataMgr.DocData();
    double angle = PlaneAngle(state.m_basePoint, cursor);
    cad::Point3d shown = cursor;
    if (IsOrthoModeOn()) {
        angle = SnapOrthoAngle(angle);
        const double distance = std::hypot(cursor.x - state.m_basePoint.x, cursor.y - state.m_basePoint.y);
        shown = state.m_basePoint + cad::Vector3d(std::cos(angle), std::sin(angle), 0) * distance;
    }
    xform = cad::Matrix3d::rotation(angle, state.m_ucsNormal, cad::ucsToWorld(state.m_basePoint));
    DrawRubberBand(state, shown);
    return cad::RTNORM;
}

double SnapOrthoAngle(double a)
{
    if (a > kOrthoLimits[3] || a < kOrthoLimits[0])
        return 0;
    if (a > kOrthoLimits[0] && a < kOrthoLimits[1])
        return kOrthoSnaps[0];
    if (a > kOrthoLimits[1] && a < kOrthoLimits[2])
        return kOrthoSnaps[1];
    if (a > kOrthoLimits[2] && a < kOrthoLimits[3])
        return kOrthoSnaps[2];
    return a;  // exactly on a limit
}

int DragEntityToPoint(const cad::Point3d& basePoint, cad::ObjectId id, const QString& prompt, cad::Point3d& picked)
{
    const cad::DocumentLock lock(cad::curDoc());
    cad::SelectionSetName set;
    if (!BeginDrag(basePoint, id, set))
        return cad::RTERROR;
    const int rc = cad::dragGen(set, prompt, DragMoveCallback, &picked);
    EndDrag(set);
    return rc;
}

int DragEntityRotation(const cad::Point3d& basePoint, cad::ObjectId id, const QString& prompt, double& angle)
{
    const cad::DocumentLock lock(cad::curDoc());
    cad::SelectionSetName set;
    if (!BeginDrag(basePoint, id, set))
        return cad::RTERROR;
    cad::initGet(cad::RSG_NONULL | cad::RSG_OTHER);
    cad::Point3d picked;
    int rc = cad::dragGen(set, prompt, DragRotateCallback, &picked);
    if (rc == cad::RTKWORD || rc == cad::RTSTR) {
        QString typed;
        cad::getInput(&typed);
        angle = LeadingNumber(typed) * kDegreeToRadian;
        rc = cad::RTNORM;
    } else if (rc == cad::RTNORM) {
        angle = PlaneAngle(basePoint, picked);
    }
    if (rc == cad::RTNORM && IsOrthoModeOn())
        angle = SnapOrthoAngle(angle);
    EndDrag(set);
    return rc;
}

void EraseEntity(cad::ObjectId id)
{
    const cad::DocumentLock lock(cad::curDoc());
    cad::ObjectPtr<cad::Entity> entity(id, cad::OpenMode::ForWrite);
    if (entity)
        entity->erase();
}

bool AskToInsertAgain(const QString& prompt)
{
    QString reply;
    cad::initGet(8, QStringLiteral("Yes No"));
    const int rc = cad::getString(true, prompt, &reply);
    return !cad::userBreak() && (rc == cad::RTNORM || rc == cad::RTNONE) && reply.compare(u"N", Qt::CaseInsensitive) != 0;
}
