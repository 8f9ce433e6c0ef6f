// The host's drawing views as the API sees them: the view of each document, zooming it, and
// pixels of a view as world points.
#include "cad/documents.h"
#include "cad/editor.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace cad {
namespace {

// The margin around the extents, as the drawing's preview keeps it.
constexpr double kExtentsMargin = 0.05;

std::vector<QPointer<QWidget>>& views()
{
    static std::vector<QPointer<QWidget>> list;
    list.erase(std::remove_if(list.begin(), list.end(), [](const QPointer<QWidget>& v) { return v.isNull(); }),
               list.end());
    return list;
}

bool isRegistered(QWidget* view)
{
    const auto& list = views();
    return view && std::find(list.begin(), list.end(), view) != list.end();
}

// The size of the view that shows the current document (a usual one when there is none).
QSize currentViewSize()
{
    QWidget* view = acadDwgView();
    return view && !view->size().isEmpty() ? view->size() : QSize(800, 600);
}

void setWindow(Database& db, const ViewTransform& view)
{
    db.setViewWindow(view.window());
    emit editorSignals().displayChanged();
}

}  // namespace

ViewTransform viewOf(const Database& db, const QSize& size)
{
    const std::optional<Extents3d>& window = db.viewWindow();
    if (window && window->isValid())
        return ViewTransform::zoomExtents(*window, size, 0);
    return ViewTransform::zoomExtents(db.extents(), size, kExtentsMargin);
}

void holdView(Database& db)
{
    // (A drawing of a million entities is measured only when it has no view.)
    if (db.viewWindow() && db.viewWindow()->isValid())
        return;
    if (const Extents3d extents = db.extents(); extents.isValid())
        db.setViewWindow(ViewTransform::zoomExtents(extents, currentViewSize(), kExtentsMargin).window());
}

void zoomExtents(Database& db) { setWindow(db, ViewTransform::zoomExtents(db.extents(), currentViewSize(), kExtentsMargin)); }

void zoomScale(Database& db, double factor)
{
    if (factor > 0 && std::isfinite(factor))
        setWindow(db, viewOf(db, currentViewSize()).zoomed(factor));
}

void zoomWindow(Database& db, const Point3d& corner1, const Point3d& corner2)
{
    Extents3d box(Point3d(corner1.x, corner1.y, 0), Point3d(corner2.x, corner2.y, 0));
    if (box.maxPoint.x - box.minPoint.x <= 0 && box.maxPoint.y - box.minPoint.y <= 0)
        return;  // a window needs an area (or at least a width or a height)
    setWindow(db, ViewTransform::zoomExtents(box, currentViewSize(), 0));
}

void registerDrawingView(QWidget* view)
{
    if (view && !isRegistered(view))
        views().emplace_back(view);
}

void unregisterDrawingView(QWidget* view)
{
    auto& list = views();
    list.erase(std::remove(list.begin(), list.end(), view), list.end());
}

QWidget* acadDwgView()
{
    if (!curDoc())
        return nullptr;
    for (const QPointer<QWidget>& v : views())
        if (v->isVisible())
            return v;
    return views().empty() ? nullptr : views().front().data();
}

QWidget* drawingViewAt(const QPoint& globalPos)
{
    for (const QPointer<QWidget>& v : views())
        if (v->isVisible() && v->rect().contains(v->mapFromGlobal(globalPos)))
            return v;
    return nullptr;
}

namespace {
std::optional<ViewTransform> transformOf(QWidget* view)
{
    const Document* doc = curDoc();
    if (!doc || !isRegistered(view))
        return std::nullopt;
    return viewOf(*doc->database(), view->size());
}
}  // namespace

bool coordFromPixelToWorld(QWidget* view, const QPoint& pixel, Point3d* world)
{
    const std::optional<ViewTransform> t = transformOf(view);
    if (!t)
        return false;
    if (world)
        *world = t->toWorld(QPointF(pixel));
    return true;
}

bool coordFromPixelToUcsPlane(QWidget* view, const QPoint& pixel, Point3d* world)
{
    const std::optional<ViewTransform> t = transformOf(view);
    if (!t)
        return false;
    if (world)
        *world = pixelToUcsPlane(*t, QPointF(pixel), currentUcs());
    return true;
}

bool coordFromWorldToPixel(QWidget* view, const Point3d& world, QPoint* pixel)
{
    const std::optional<ViewTransform> t = transformOf(view);
    if (!t)
        return false;
    if (pixel)
        *pixel = t->toPixel(world).toPoint();
    return true;
}

}  // namespace cad
