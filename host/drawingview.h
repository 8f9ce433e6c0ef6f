#pragma once
// The drawing view: paints the current document's model space through its view window, with
// what the running prompt shows over it (rubber bands, the dragged entities, temporary
// vectors). Clicks answer point prompts; the wheel zooms about the cursor and the middle button
// pans.
#include <QPoint>
#include <QWidget>

namespace cad { struct Point3d; }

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
    bool worldAt(const QPointF& pixel, cad::Point3d* world) const;
    bool m_panning = false;
    QPoint m_panFrom;
};
