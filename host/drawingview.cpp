/*
 * Paints the current document through a kept view transform and a kept picture, then draws over it
 * what the running prompt tracks. Changes of the database, the active or removed document and how
 * entities look raise m_changes, which makes both kept values stale; display changes only ask for
 * a repaint. viewNow recomputes the transform only when the database, change count, size or view
 * window differ, and picture repaints m_picture only when its Shown key differs. Panning and
 * zooming set the database's view window, so the next viewNow computes a new transform; clicks and
 * moves pass world points to a waiting point prompt.
 */
#include "drawingview.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/render.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// The same color fills the picture, is given to the painter as background, and fills the view when
// no document is open.
const QColor kBackground(33, 40, 48);

// The entities of a running drag where the drag's transformation puts them: copies in a scratch
// drawing of their own (with the blocks they use), so that the painter shows them as it shows
// any drawing.
std::unique_ptr<cad::Database> draggedCopies(const cad::Database& db, const cad::Tracking& t)
{
    std::unique_ptr<cad::Database> out;
    // An empty drag, or a wblock that fails, gives no copies, and nothing is drawn over the
    // picture.
    if (t.dragIds.empty() || const_cast<cad::Database&>(db).wblock(out, t.dragIds, cad::Point3d()) != cad::Es::eOk)
        return nullptr;
    cad::ObjectPtr<cad::BlockTableRecord> ms(out->modelSpaceId(), cad::OpenMode::ForRead);
    if (!ms)
        return nullptr;
    // Only the copies in the scratch drawing are moved; the entities of the drawing stay where
    // they are.
    for (cad::ObjectId id : ms->entityIds()) {
        cad::ObjectPtr<cad::Entity> e(id, cad::OpenMode::ForWrite);
        if (e)
            e->transformBy(t.dragXform);
    }
    return out;
}

}  // namespace

DrawingView::DrawingView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    cad::registerDrawingView(this);
    // A repaint alone reuses the kept picture; repaintDrawing also raises m_changes, so the view
    // and picture are made anew.
    auto repaint = [this] { update(); };
    auto repaintDrawing = [this] {
        ++m_changes;
        update();
    };
    connect(&cad::documentManager(), &cad::DocumentManager::databaseChanged, this, repaintDrawing);
    connect(&cad::documentManager(), &cad::DocumentManager::activeDocumentChanged, this, repaintDrawing);
    connect(&cad::documentManager(), &cad::DocumentManager::documentRemoved, this, repaintDrawing);
    connect(&cad::editorSignals(), &cad::EditorSignals::lookChanged, this, repaintDrawing);
    connect(&cad::editorSignals(), &cad::EditorSignals::displayChanged, this, repaint);
}

DrawingView::~DrawingView() { cad::unregisterDrawingView(this); }

bool DrawingView::worldAt(const QPointF& pixel, cad::Point3d* world)
{
    // Without a document there is no point, and the click or move is ignored.
    const cad::Document* doc = cad::curDoc();
    if (!doc)
        return false;
    *world = cad::pixelToUcsPlane(viewNow(*doc->database()), pixel, cad::currentUcs());
    return true;
}

cad::ViewTransform DrawingView::viewNow(const cad::Database& db)
{
    // Two windows are the same when both are absent or both are present with equal corners.
    const auto same = [](const std::optional<cad::Extents3d>& a, const std::optional<cad::Extents3d>& b) {
        return a.has_value() == b.has_value() && (!a || (a->minPoint == b->minPoint && a->maxPoint == b->maxPoint));
    };
    // Resizing from 800x600 to 801x600 gives a new view; a paint with nothing changed reuses
    // m_view.
    if (!m_viewed || m_viewed->db != &db || m_viewed->changes != m_changes || m_viewed->size != size()
        || !same(m_viewed->window, db.viewWindow())) {
        m_viewed = Viewed{&db, m_changes, db.viewWindow(), size()};
        m_view = cad::viewOf(db, size());
    }
    return m_view;
}

const QImage& DrawingView::picture(const cad::Database& db, const cad::ViewTransform& view)
{
    // The pixel ratio is part of the key, so moving to a screen of another ratio paints anew.
    const Shown now{&db, m_changes, view.center(), view.height(), size(), devicePixelRatioF()};
    if (now == m_shown && !m_picture.isNull())
        return m_picture;
    m_shown = now;
    // At 800x600 and ratio 2 the image is 1600x1200; it is allocated again only when that size
    // changes, otherwise the same buffer is refilled.
    if (const QSize pixels = size() * now.pixelRatio; m_picture.size() != pixels)
        m_picture = QImage(pixels, QImage::Format_RGB32);
    m_picture.setDevicePixelRatio(now.pixelRatio);
    m_picture.fill(kBackground);
    QPainter painter(&m_picture);
    cad::PaintOptions options;
    options.background = kBackground;
    // The picture was filled just above, so the painter does not fill it again.
    options.fillBackground = false;
    options.cache = &m_cache;
    cad::paintDatabase(painter, db, view, options);
    return m_picture;
}

void DrawingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const cad::Document* doc = cad::curDoc();
    if (!doc) {
        painter.fillRect(rect(), kBackground);
        m_picture = QImage();  // nothing of a closed drawing is kept
        return;
    }
    const cad::Database& db = *doc->database();
    const cad::ViewTransform view = viewNow(db);
    painter.drawImage(QPointF(0, 0), picture(db, view));

    // The copy taken here serves the whole overlay: drag, rubber band and vectors.
    const cad::Tracking t = cad::tracking();
    if (t.kind == cad::Tracking::Kind::Drag)
        if (std::unique_ptr<cad::Database> copies = draggedCopies(db, t)) {
            cad::PaintOptions options;
            options.fillBackground = false;
            // A cache of its own keeps what the scratch copies leave apart from the drawing's.
            options.cache = &m_dragCache;
            cad::paintDatabase(painter, *copies, view, options);
        }

    painter.setRenderHint(QPainter::Antialiasing, false);
    if (t.base && t.cursor) {
        // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transform.
        painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
        const QPointF a = view.toPixel(*t.base), b = view.toPixel(*t.cursor);
        // Normalized, so a corner dragged up and to the left still gives a rectangle of positive
        // size.
        if (t.kind == cad::Tracking::Kind::Corner)
            painter.drawRect(QRectF(a, b).normalized());
        else
            painter.drawLine(a, b);
    }
    for (const cad::TemporaryVector& v : cad::temporaryVectors()) {
        // A color of -1 draws white; any other is looked up as a color index; highlighted vectors
        // are dashed.
        const QColor color = v.color == -1 ? QColor(Qt::white) : cad::colorOfIndex(v.color);
        painter.setPen(QPen(color, 0, v.highlight ? Qt::DashLine : Qt::SolidLine));
        painter.drawLine(view.toPixel(v.from), view.toPixel(v.to));
    }
}

void DrawingView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        m_panning = true;
        m_panFrom = event->position().toPoint();
        return;
    }
    cad::Point3d world;
    // A left click answers only a point prompt, and only with a document open.
    if (event->button() == Qt::LeftButton && cad::isPointRequested() && worldAt(event->position(), &world))
        cad::pickPoint(world);
}

void DrawingView::mouseMoveEvent(QMouseEvent* event)
{
    cad::Document* doc = cad::curDoc();
    if (m_panning && doc) {
        // The drawing follows the hand: the view window moves against the mouse.
        cad::Database& db = *doc->database();
        const cad::ViewTransform view = viewNow(db);
        const QPoint to = event->position().toPoint();
        // Moving right by pixels that span 5 world units gives b.x - a.x = 5, so the center moves
        // 5 left; m_panFrom then moves on, so each move adds only its own step.
        const cad::Point3d a = view.toWorld(m_panFrom), b = view.toWorld(to);
        const cad::Point2d c = view.center();
        db.setViewWindow(cad::ViewTransform({c.x - (b.x - a.x), c.y - (b.y - a.y)}, view.height(), size()).window());
        m_panFrom = to;
        update();
        return;
    }
    cad::Point3d world;
    if (cad::isPointRequested() && worldAt(event->position(), &world))
        cad::trackCursor(world);
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton)
        m_panning = false;
}

void DrawingView::wheelEvent(QWheelEvent* event)
{
    cad::Document* doc = cad::curDoc();
    // A purely horizontal wheel turn has no vertical delta and is ignored.
    if (!doc || event->angleDelta().y() == 0)
        return;
    // Zooms about the point under the cursor, which stays where it is.
    cad::Database& db = *doc->database();
    const cad::ViewTransform view = viewNow(db);
    // Rolling up zooms in: with the cursor at x=10 and the center at x=20, the new center is 10 +
    // 10/1.25 = 18 and the height shrinks to 0.8, so the point under the cursor keeps its pixel.
    const double factor = event->angleDelta().y() > 0 ? 1.25 : 0.8;
    const cad::Point3d under = view.toWorld(event->position());
    const cad::Point2d c = view.center();
    const cad::Point2d center(under.x + (c.x - under.x) / factor, under.y + (c.y - under.y) / factor);
    db.setViewWindow(cad::ViewTransform(center, view.height() / factor, size()).window());
    update();
}
