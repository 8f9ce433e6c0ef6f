#pragma once
// A thin bar between two panes that the user drags to move the boundary between them (the
// two-pane folders, the Word Bank, the General BOM rule window).
#include <QPointer>
#include <QRect>
#include <QWidget>

class CSplitterBar : public QWidget {
    Q_OBJECT
public:
    static constexpr unsigned WS_VISIBLE = 0x10000000;

    CSplitterBar();
    ~CSplitterBar() override;

    // Makes the bar a child of `parent` over `rect` (parent's client coordinates), visible when
    // the style holds WS_VISIBLE. Horizontal: a bar between an upper and a lower pane.
    bool Create(unsigned style, const QRect& rect, QWidget* parent, int id, bool horizontal);
    // Places the bar on the first pane's lower (right) edge, fits both panes to it and limits
    // the drag to the panes' outer edges. Called again whenever the owner moves the panes.
    void SetPanes(QWidget* first, QWidget* second);

    int ControlId() const { return m_id; }
    bool IsHorizontal() const { return m_horizontal; }
    bool IsDragging() const { return m_dragging; }
    // The drag limits in the parent's client coordinates (top and bottom, or left and right).
    int LowerLimit() const { return m_lower; }
    int UpperLimit() const { return m_upper; }

signals:
    // After a drag, once the panes were fitted (the parent's notice of a moved boundary).
    void SplitterMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FitPanes();
    void MoveTracker(const QPoint& inParent);

    QRect m_dragStartRect;  // the bar when the drag began, parent's coordinates
    QPointer<QWidget> m_tracker;
    bool m_dragging = false;
    QPointer<QWidget> m_first;
    QPointer<QWidget> m_second;
    int m_lower = 0;
    int m_upper = 0;
    bool m_horizontal = true;
    int m_id = 0;
};
