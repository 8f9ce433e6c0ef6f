#pragma once
// A button of a Software Tablet: its item's image and name. A click runs the item; pressed and
// moved five times it is dragged instead, and dropped on another place of the grid. A double
// click runs it once.
#include "bar/controls/dragimage.h"
#include "bar/controls/imagebutton.h"

class CTabletPane;
class TabletItem;

class CTabletButton : public CImageButton {
    Q_OBJECT
public:
    // The moves after which a press becomes a drag.
    static constexpr int kDragMoves = 5;

    CTabletButton(const QString& caption, CTabletPane* pane);
    ~CTabletButton() override;

    void SetItem(TabletItem* item) { m_item = item; }
    TabletItem* Item() const { return m_item; }
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    int ControlId() const { return m_controlId; }
    void SetControlId(int id) { m_controlId = id; }
    int MoveCount() const { return m_moves; }
    bool IsPressed() const { return m_pressed; }

    // Shows the item's image (read from its folder) and its name; only the name when the image
    // does not load.
    void ShowItem();
    // Runs the item: its program first, then its command, posted at once.
    void Run();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void BeginDrag(const QPoint& panePoint);

    CTabletPane* m_pane = nullptr;
    TabletItem* m_item = nullptr;
    int m_index = -1;
    int m_controlId = 0;
    int m_moves = 0;
    bool m_pressed = false;
    CDragImage m_dragImage;
};
