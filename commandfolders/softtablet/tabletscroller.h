#pragma once
// A Software Tablet's scroller: the pane with the buttons and a horizontal and a vertical scroll
// bar, each shown while the grid does not fit. A bar's positions run from 1 to one less than the
// used columns (or the rows, counted one more than the full rows); a line step scrolls the grid by
// one cell, and other scroll actions do nothing.
#include "commandfolders/softtablet/tabletpane.h"

class QScrollBar;

class CTabletScroller : public CTabletPane {
    Q_OBJECT
public:
    explicit CTabletScroller(QWidget* parent = nullptr);
    ~CTabletScroller() override;

    CTabletPane* Pane() const { return m_pane; }
    QScrollBar* HorizontalBar() const { return m_hBar; }
    QScrollBar* VerticalBar() const { return m_vBar; }
    bool IsHorizontalShown() const { return m_hShown; }
    bool IsVerticalShown() const { return m_vShown; }

    // The grid of the pane (the scroller answers the same values).
    void SetGrid(int32_t columns, QSize cell, QSize button, QSize itemImage);
    void SetColumns(int32_t columns);

    // The columns in use and the rows the scroller counts.
    int UsedColumns() const;
    int RowCount() const;
    // Shows or hides the bars for the client size, sets their ranges, and places the pane.
    void LayoutScroller();
    // A line step of a bar (QAbstractSlider::SliderSingleStepAdd or Sub); other actions do
    // nothing.
    void OnScroll(Qt::Orientation orientation, int action);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyOffset();

    CTabletPane* m_pane = nullptr;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    bool m_hShown = false;
    bool m_vShown = false;
};
