/*
 * Draws a horizontal header whose sections can carry an up or down mark, cut from one strip at 16
 * pixels per state. Per-column states sit in a hash, where an absent column reads as -1. Each
 * state or strip change repaints the viewport. paintSection lets the base class draw the section,
 * then lays the mark over it.
 */
#include "bom/tree/sortheaderctrl.h"

#include <QPainter>
#include <QStyle>

CSortHeaderCtrl::CSortHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The strip's width is not checked; paintSection cuts state s from x = 16 * s.
QPixmap CSortHeaderCtrl::SetSortImageList(const QPixmap& marks)
{
    QPixmap previous = m_marks;
    m_marks = marks;
    viewport()->update();
    return previous;
}

void CSortHeaderCtrl::SetSortState(int column, int state)
{
    // Any int is stored, but only 0 and 1 draw a mark, so other values show none.
    m_states[column] = state;
    viewport()->update();
}

void CSortHeaderCtrl::ClearSortStates()
{
    for (auto it = m_states.begin(); it != m_states.end(); ++it)
        it.value() = -1;
    viewport()->update();
}

int CSortHeaderCtrl::TitleWidth(int column) const
{
    const QString title = model() ? model()->headerData(column, orientation()).toString() : QString();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    const int state = GetSortState(column);
    // Example: with a blank 4 pixels wide, a marked column needs 16 + 8 = 24 pixels more than its
    // title and margins.
    const int mark = state == 0 || state == 1 ? 16 + 2 * fontMetrics().horizontalAdvance(u' ') : 0;
    return fontMetrics().horizontalAdvance(title) + 2 * margin + mark;
}

void CSortHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Saving and restoring keeps the pen and clip that the base painting leaves from reaching the
    // mark.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const int state = GetSortState(logicalIndex);
    if ((state != 0 && state != 1) || m_marks.isNull())
        return;
    // The mark sits at the title's right end, a blank's width in from the edge; a right-aligned
    // title has it on its left.
    const int m = 2 * fontMetrics().horizontalAdvance(u' ');
    const QPixmap mark = m_marks.copy(state * 16, 0, 16, m_marks.height());
    const Qt::Alignment align = Qt::Alignment(model() ? model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt() : 0);
    const int x = (align & Qt::AlignRight) ? rect.left() + m : rect.right() - m - mark.width();
    const int y = rect.top() + (rect.height() - mark.height()) / 2;
    // In a section too narrow for it, the mark's x falls at or left of the edge, and then no mark
    // is drawn.
    if (x > rect.left())
        painter->drawPixmap(x, y, mark);
}
