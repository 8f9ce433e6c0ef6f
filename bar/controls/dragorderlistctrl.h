#pragma once
// The list of the manage dialogs: rows in columns, a check box in the first column, reordered by
// dragging a row to another place, and at most one row ticked. Each row carries a pointer (the
// node it stands for) as its item data.
#include "bar/controls/dragimage.h"

#include <QPoint>
#include <QStringList>
#include <QTreeWidget>

class CDragOrderListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // The hot spot of the drag image, from its top left corner.
    static constexpr int kHotSpot = 8;
    // The drop row is looked up this far below the pointer.
    static constexpr int kDropOffset = 10;

    explicit CDragOrderListCtrl(QWidget* parent = nullptr);
    ~CDragOrderListCtrl() override;

    // Adds a column with its caption and width in pixels for the platform's font (scaled to the
    // list's).
    void InsertColumn(int column, const QString& caption, int width);
    // Appends a row: an empty, unticked first column and `texts` from column 1 on; `data` is the
    // row's item data. Answers the row.
    int AddRow(const QStringList& texts, void* data);
    int RowCount() const { return topLevelItemCount(); }
    QString RowText(int row, int column) const;
    void* RowData(int row) const;
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    // The ticked row; -1 when none is.
    int CheckedRow() const;

    // ---- Dragging ------------------------------------------------------------------------------
    bool IsDragging() const { return m_dragging; }
    // Starts dragging `row` from `point` (viewport coordinates): the drag image follows the
    // pointer and the list keeps the mouse until the button is released.
    void BeginDrag(int row, const QPoint& point);
    // Moves the dragged row before the row under `point` + 10 pixels down (to the end of the
    // list when there is none), keeping its texts, item data and tick.
    void EndDrag(const QPoint& point);
    // Moves row `from` so that it stands before what was row `drop` (the end for -1 or a row
    // beyond the last).
    void MoveRow(int from, int drop);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnItemChanged(QTreeWidgetItem* item, int column);

    CDragImage m_dragImage;
    bool m_dragging = false;
    int m_dragRow = -1;
    int m_dropRow = -1;
    QPoint m_lastPoint;

    // Where a press on a row began, to tell a drag from a click.
    int m_pressRow = -1;
    QPoint m_pressPoint;
};
