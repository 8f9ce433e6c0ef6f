#pragma once
// The picture that follows the pointer while a person drags a row or a button within a window:
// held at a hot spot, drawn over the window's children, never in the way of the mouse.
#include <QPixmap>
#include <QPoint>
#include <QPointer>

class QLabel;
class QWidget;

class CDragImage {
public:
    CDragImage() = default;
    ~CDragImage();
    CDragImage(const CDragImage&) = delete;
    CDragImage& operator=(const CDragImage&) = delete;

    // Shows the picture in `parent` with its hot spot at the point (parent coordinates).
    void Begin(QWidget* parent, const QPixmap& picture, const QPoint& hotSpot, const QPoint& point);
    // Moves the hot spot to the point; nothing when no drag is shown.
    void Move(const QPoint& point);
    void End();
    bool IsShown() const;

private:
    QPointer<QLabel> m_label;
    QPoint m_hotSpot;
};
