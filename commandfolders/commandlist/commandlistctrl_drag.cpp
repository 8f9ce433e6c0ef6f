// Reordering the Command List by dragging a row in small-icon view.
#include "commandfolders/commandlist/commandlistctrl.h"

#include "bar/texts/messagetable.h"

#include "ui/messagebox.h"


void CCommandListCtrl::OnBeginDrag(int row, const QPoint& point)
{
    if (!m_smallView) {
        OnSmallIcon();
        ui::MessageBox(this, g_messageTable.Get(174));
        return;
    }
    QListWidgetItem* dragged = item(row);
    if (!dragged || m_dragging)
        return;
    m_dragRow = row;
    // The drag image: a picture of the row that follows the pointer by its hot spot.
    m_dragImage.Begin(viewport(), viewport()->grab(visualItemRect(dragged)), QPoint(kHotSpot, kHotSpot), point);
    m_dragging = true;
    m_dropRow = -1;
    m_lastPoint = point;
    viewport()->grabMouse();
}

void CCommandListCtrl::OnDragMove(const QPoint& point)
{
    if (!m_dragging)
        return;
    m_lastPoint = point;
    m_dragImage.Move(point);
}

void CCommandListCtrl::OnDragEnd(const QPoint& point)
{
    if (!m_dragging)
        return;
    m_lastPoint = point;
    viewport()->releaseMouse();
    m_dragging = false;
    m_dragImage.End();
    const int under = HitTest(m_lastPoint + QPoint(0, kDropOffset));
    m_dropRow = under >= 0 ? under : count();
    MoveRow(m_dragRow, m_dropRow);
    m_dragRow = -1;

    // The stored order follows the rows.
    m_order.clear();
    for (int row = 0; row < count(); ++row)
        if (const CommandItem* record = GetItem(row))
            m_order << record->GetName();
    WriteItemOrder();
}

void CCommandListCtrl::MoveRow(int from, int drop)
{
    if (from < 0 || from >= count())
        return;
    if (drop < 0 || drop > count())
        drop = count();
    // The row goes in before the drop row; on itself, or just below itself, it stays.
    if (drop == from || drop == from + 1)
        return;
    const bool selected = item(from)->isSelected();
    QListWidgetItem* moved = takeItem(from);
    insertItem(drop > from ? drop - 1 : drop, moved);
    moved->setSelected(selected);
    if (selected)
        setCurrentItem(moved);
    viewport()->update();
}
