#pragma once
// The drawing view: paints the current document's model space through its view window, with
// what the running prompt shows over it (rubber bands, the dragged entities, temporary
// vectors). Clicks answer point prompts; the wheel zooms about the cursor and the middle button
// pans.
// The drawing is painted into a picture that the view keeps until the drawing, the document, the
// view window, the size or how entities look changes: what a prompt shows while the cursor moves
// is painted over the kept picture. What a paint found (shaped texts, the entities' boxes) is
// kept for the next one.
#include "cad/render.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <optional>

namespace cad { struct Point3d; class Database; }

class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(QWidget* parent = nullptr);
    ~DrawingView() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool worldAt(const QPointF& pixel, cad::Point3d* world);
    // The view of the drawing now: kept while the drawing, its view window and the size stay, as
    // a drawing without a window shows its extents, which take a walk through it to find.
    cad::ViewTransform viewNow(const cad::Database& db);
    // The kept picture of the drawing as this view shows it now, painted anew when it is not.
    const QImage& picture(const cad::Database& db, const cad::ViewTransform& view);
    bool m_panning = false;
    QPoint m_panFrom;

    // What the kept picture shows: the drawing at a change count, through a view.
    struct Shown {
        const cad::Database* db = nullptr;
        quint64 changes = 0;
        cad::Point2d center;
        double height = 0;
        QSize size;
        qreal pixelRatio = 0;
        bool operator==(const Shown&) const = default;
    };
    QImage m_picture;
    Shown m_shown;
    struct Viewed {
        const cad::Database* db = nullptr;
        quint64 changes = 0;
        std::optional<cad::Extents3d> window;
        QSize size;
    };
    std::optional<Viewed> m_viewed;
    cad::ViewTransform m_view;
    quint64 m_changes = 0;  // drawings, documents or looks that changed
    cad::PaintCache m_cache;      // of the drawing
    cad::PaintCache m_dragCache;  // of what a drag shows over it
};
