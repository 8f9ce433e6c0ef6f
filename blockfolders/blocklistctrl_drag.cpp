// Dragging a block out of the list: the picture follows the cursor, and a release anywhere
// outside the list inserts the block into the drawing at that point.
#include "blockfolders/blocklistctrl.h"

#include "blockfolders/blockinsertion.h"
#include "folderpanes/listdrag.h"

#include <QPointer>

bool CBlockListCtrl::IsDragging() const
{
    return m_drag->IsDragging();
}

QPixmap CBlockListCtrl::OnBeginDrag(const QPoint& actionPoint)
{
    // The insertion of the last drop still waits for input on the command line.
    if (m_inserting)
        return {};
    m_dragItem = HitTest(actionPoint);
    if (m_dragItem < 0)
        return {};
    const ui::ImageList& images = IsReportView() ? SmallImages() : LargeImages();
    return CListDrag::Picture(images.Pixmap(GetItemImage(m_dragItem)), GetItemText(m_dragItem), font());
}

void CBlockListCtrl::OnDrop(const QPoint& viewPixel)
{
    if (m_dragItem < 0)
        return;
    const QString name = GetItemText(m_dragItem);
    const QString bidPath = FolderFile(name + QStringLiteral(".bid"));
    // The insertion waits for input and lets events run: the list may be gone when it returns.
    QPointer<CBlockListCtrl> self(this);
    m_inserting = true;
    try {
        InsertDroppedBlock(viewPixel.x(), viewPixel.y(), bidPath, m_folder, name);
    } catch (...) {
    }
    if (!self)
        return;
    m_inserting = false;
    m_dragItem = -1;
}
