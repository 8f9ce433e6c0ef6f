/*
 * Keeps the tablet's buttons in a list whose order is the grid order, and places each one by its
 * index in cells of m_cell, shifted by the scroll offset. HitTest inverts that layout to find the
 * index under a point. MoveSelectedTo uses HitTest to reorder the list, lays out again and emits
 * orderChanged. The selected index is kept in step when buttons are removed.
 */
#include "commandfolders/softtablet/tabletpane.h"

#include "commandfolders/softtablet/tabletbutton.h"

#include <QMouseEvent>

#include <algorithm>

CTabletPane::CTabletPane(QWidget* parent) : QFrame(parent) {}

CTabletPane::~CTabletPane() = default;

void CTabletPane::SetGrid(int32_t columns, QSize cell, QSize button, QSize itemImage)
{
    // Sizes below 1 would divide by zero in the hit test and place nothing.
    m_columns = std::max(columns, 1);
    m_cell = QSize(std::max(cell.width(), 1), std::max(cell.height(), 1));
    m_button = button;
    m_itemImage = itemImage;
}

void CTabletPane::SetColumns(int32_t columns)
{
    m_columns = std::max(columns, 1);
}

CTabletButton* CTabletPane::AddButton(const QString& caption)
{
    auto* button = new CTabletButton(caption, this);
    // The first id is 6, because m_nextId starts at 5 and is incremented before use.
    button->SetControlId(++m_nextId);
    m_buttons.append(button);
    // A new button is not placed until the next LayoutButtons.
    button->show();
    return button;
}

void CTabletPane::RemoveButton(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    CTabletButton* button = m_buttons.takeAt(index);
    // The selection follows the shift: with button 3 selected, removing button 1 makes the
    // selection 2.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    button->hide();
    // deleteLater deletes the button only once control returns to the event loop.
    button->deleteLater();
}

void CTabletPane::LayoutButtons()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int column = i % m_columns;
        const int row = i / m_columns;
        // With a cell 36 wide and a button 32 wide, column 2 starts at 2*36 + (36-32)/2 = 74.
        const QPoint at(column * m_cell.width() + (m_cell.width() - m_button.width()) / 2, row * m_cell.height());
        // Subtracting the offset moves the grid up and to the left as it scrolls.
        m_buttons[i]->setGeometry(QRect(at - m_offset, m_button));
        m_buttons[i]->SetIndex(i);
        m_buttons[i]->show();
    }
}

int CTabletPane::HitTest(const QPoint& point) const
{
    const QPoint at = point + m_offset;
    if (at.x() < 0 || at.y() < 0 || at.x() >= m_columns * m_cell.width())
        return -1;
    // With 3 columns, a 36x40 cell and no offset, the point (80, 50) lies in row 1, column 2:
    // index 1*3 + 2 = 5.
    const int index = at.y() / m_cell.height() * m_columns + at.x() / m_cell.width();
    // The empty cells of the last row count as outside the grid.
    return index < m_buttons.size() ? index : -1;
}

void CTabletPane::SelectButton(int index)
{
    m_selected = index >= 0 && index < m_buttons.size() ? index : -1;
}

bool CTabletPane::MoveSelectedTo(const QPoint& point)
{
    const int target = HitTest(point);
    if (target < 0 || m_selected < 0 || m_selected >= m_buttons.size())
        return false;
    // QList::move shifts the buttons in between: moving 0 to 2 makes the old buttons 1 and 2
    // become 0 and 1.
    m_buttons.move(m_selected, target);
    m_selected = target;
    LayoutButtons();
    // The signal is emitted whenever a target was hit, including the button's own place.
    emit orderChanged();
    return true;
}

void CTabletPane::SetScrollOffset(const QPoint& offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    LayoutButtons();
    update();
}

void CTabletPane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        emit menuRequested(event->position().toPoint());
    QFrame::mousePressEvent(event);
}
