/*
 * Wraps an inner CTabletPane, the one holding the buttons, with two scroll bars that scroll by
 * whole cells: bar value 1 means no offset, and each step moves one column or row. LayoutScroller
 * decides which bars are needed, sets their ranges and geometry, sizes the inner pane to the room
 * left, lays out the buttons and applies the offset. The scroller is itself a CTabletPane, and the
 * grid and column settings go to both it and the inner pane.
 */
#include "commandfolders/softtablet/tabletscroller.h"

#include <QScrollBar>
#include <QStyle>

#include <algorithm>

CTabletScroller::CTabletScroller(QWidget* parent) : CTabletPane(parent)
{
    m_pane = new CTabletPane(this);
    m_pane->setObjectName(QStringLiteral("pane10000"));
    m_pane->setGeometry(0, 0, 10, 10);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_hBar->setObjectName(QStringLiteral("scroll2"));
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_vBar->setObjectName(QStringLiteral("scroll3"));
    // Single and page steps of 1 make every step move one cell.
    for (QScrollBar* bar : {m_hBar, m_vBar}) {
        bar->hide();
        bar->setSingleStep(1);
        bar->setPageStep(1);
        const Qt::Orientation orientation = bar->orientation();
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, orientation](int action) { OnScroll(orientation, action); });
        // Any change of value applies the offset again.
        connect(bar, &QAbstractSlider::valueChanged, this, [this] { ApplyOffset(); });
    }
}

CTabletScroller::~CTabletScroller() = default;

void CTabletScroller::SetGrid(int32_t columns, QSize cell, QSize button, QSize itemImage)
{
    CTabletPane::SetGrid(columns, cell, button, itemImage);
    m_pane->SetGrid(columns, cell, button, itemImage);
}

void CTabletScroller::SetColumns(int32_t columns)
{
    CTabletPane::SetColumns(columns);
    m_pane->SetColumns(columns);
}

int CTabletScroller::UsedColumns() const
{
    // When there are fewer buttons than columns, only the used columns count: 5 columns and 2
    // buttons give 2.
    return std::min(m_pane->Columns(), m_pane->ButtonCount());
}

int CTabletScroller::RowCount() const
{
    // This always counts one row past the full rows, so 6 buttons in 3 columns give 3 rows.
    return m_pane->ButtonCount() / m_pane->Columns() + 1;
}

void CTabletScroller::LayoutScroller()
{
    const QRect area = contentsRect();
    const int width = area.width();
    const int height = area.height();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize cell = m_pane->CellSize();
    // Each bar takes room from the other direction: a grid that fits only without the other bar
    // needs both, or its last column or row could not be reached.
    bool needH = width < UsedColumns() * cell.width();
    const bool needV = height - (needH ? extent : 0) < RowCount() * cell.height();
    // With width 100, three used columns 30 wide fit (90); once the vertical bar takes 16, only 84
    // is left, so the horizontal bar is needed too.
    needH = needH || (needV && width - extent < UsedColumns() * cell.width());

    // Ranges follow the grid at every layout, so buttons added later stay reachable.
    auto place = [&](QScrollBar* bar, bool& shown, bool need, const QRect& rect, int last) {
        if (!need) {
            bar->hide();
            shown = false;
            return;
        }
        // The blocker keeps setRange and setValue from firing ApplyOffset in the middle of the
        // layout; the offset is applied once, at the end.
        const QSignalBlocker blocker(bar);
        // Four used columns give the range 1 to 3, each value one column further.
        bar->setRange(1, std::max(1, last));
        // The value goes back to 1 only when the bar newly appears, so the position survives later
        // layouts.
        if (!shown) {
            bar->setValue(1);
            shown = true;
        }
        bar->setGeometry(rect.translated(area.topLeft()));
        bar->show();
    };
    place(m_hBar, m_hShown, needH, QRect(0, height - extent, width - extent, extent), UsedColumns() - 1);
    place(m_vBar, m_vShown, needV, QRect(width - extent, 0, extent, height - extent), RowCount() - 1);
    // The inner pane loses the extent of each bar that is shown.
    m_pane->setGeometry(area.left(), area.top(), width - (needV ? extent : 0), height - (needH ? extent : 0));
    m_pane->LayoutButtons();
    ApplyOffset();
}

void CTabletScroller::OnScroll(Qt::Orientation orientation, int action)
{
    QScrollBar* bar = orientation == Qt::Horizontal ? m_hBar : m_vBar;
    // Setting the slider position back to the value undoes any action other than a single step,
    // such as a page step, before the value takes it.
    if (action != QAbstractSlider::SliderSingleStepAdd && action != QAbstractSlider::SliderSingleStepSub)
        bar->setSliderPosition(bar->value());
}

void CTabletScroller::ApplyOffset()
{
    const QSize cell = m_pane->CellSize();
    // A hidden bar gives no offset; value 3 with cells 36 wide gives 72 pixels.
    const int x = m_hShown ? (m_hBar->value() - 1) * cell.width() : 0;
    const int y = m_vShown ? (m_vBar->value() - 1) * cell.height() : 0;
    m_pane->SetScrollOffset(QPoint(x, y));
}

void CTabletScroller::resizeEvent(QResizeEvent* event)
{
    CTabletPane::resizeEvent(event);
    // Every resize lays out the bars and the grid again.
    LayoutScroller();
}
