#pragma once
// The drawing view: the current document's model space (painted by the drawing services later).
#include <QWidget>

class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
