#pragma once
// The inside of a CCheckTreeBox: the rows of its items on the list's pale yellow with the
// product's picture in the corner, the clicks that toggle them, and the scroll bars (rows up and
// down, pixels left and right, 10 at a step).
#include <QAbstractScrollArea>

class CCheckTreeBox;
struct CheckTreeItem;

class CCheckTreePane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CCheckTreePane(CCheckTreeBox* box);

    // The number of whole rows the pane shows, the first of them, the item selected (not owned).
    int VisibleRows() const;
    int FirstVisibleRow() const;
    CheckTreeItem* SelectedItem() const { return m_selected; }
    // The item at a row counted over all items from 0 (null past the last).
    CheckTreeItem* ItemAtRow(int row) const;

    // Recomputes the scroll bars after items were added or the pane resized.
    void UpdateScrollBars();
    // The box deletes an item: forget it when it is the selected one.
    void ForgetItem(const CheckTreeItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawRow(class QPainter& p, const CheckTreeItem& item, int row) const;

    CCheckTreeBox* m_box;
    CheckTreeItem* m_selected = nullptr;
};
