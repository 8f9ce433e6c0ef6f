/*
 * Holds a Software Tablet folder's grid settings and item key as plain fields. Create builds the
 * window from a folder node's index, key, and picture and caption places. OnAddedToBar derives the
 * grid from the node's image and gap sizes. SetColumns writes a column change back through the
 * node when one is attached.
 */
#include "commandfolders/softtabletwnd.h"

#include "bar/controls/listbackground.h"
#include "bar/nodes/foldernode.h"

CSoftTabletWnd::CSoftTabletWnd(int32_t index, const QString& childKey, QWidget* owner)
    : m_index(index), m_regKey(childKey), m_owner(owner)
{
    setFrameShape(QFrame::Box);
    SetListBackground(this);
}

CSoftTabletWnd::~CSoftTabletWnd() = default;

void CSoftTabletWnd::SetGrid(int32_t columns, QSize cell, QSize button, QSize itemImage)
{
    m_columns = columns;
    m_cell = cell;
    m_button = button;
    m_itemImage = itemImage;
}

void CSoftTabletWnd::UpdateItemPaths()
{
    // No items yet, so no item folders to follow the rename.
}

void CSoftTabletWnd::SetColumns(int32_t columns)
{
    m_columns = columns;
    // Without a folder node only the field changes and nothing is stored.
    if (!m_folderNode)
        return;
    m_folderNode->SetMaxCol(columns);
    m_folderNode->SaveValues();
}

// ---- The folder node's content ---------------------------------------------------------------

IFolderContent* CSoftTabletWnd::Create(CFolderNode& folder, QWidget* owner)
{
    auto* tablet = new CSoftTabletWnd(folder.GetIndex(), folder.GetChildKey(), owner);
    tablet->SetFolderNode(&folder);
    tablet->SetBmpPos(folder.GetBmpPos());
    tablet->SetTextPos(folder.GetTextPos());
    return tablet;
}

void CSoftTabletWnd::OnAddedToBar(const CFolderNode& folder)
{
    // The cell is the large picture plus the gaps: a 30x20 picture with gaps 4 and 6 gives a 34x26
    // cell.
    const QSize button(folder.GetLimgX(), folder.GetLimgY());
    SetGrid(folder.GetMaxCol(), button + QSize(folder.GetGapX(), folder.GetGapY()), button,
            QSize(folder.GetSimgX(), folder.GetSimgY()));
}

void CSoftTabletWnd::UpdatePaths(CFolderNode& folder)
{
    SetRegKey(folder.GetChildKey());
    UpdateItemPaths();
}
