#include "blocklistctrl.h"

#include "foldernode.h"
#include "listbackground.h"
#include "os/files.h"

CBlockListCtrl::CBlockListCtrl(int32_t index, const QString& childKey, QWidget* owner)
    : m_index(index), m_childKey(childKey), m_owner(owner)
{
    SetListBackground(this);
    setViewMode(QListView::ListMode);
}

CBlockListCtrl::~CBlockListCtrl() = default;

void CBlockListCtrl::SetImageSizes(int32_t largeX, int32_t largeY, int32_t smallX, int32_t smallY)
{
    m_largeX = largeX;
    m_largeY = largeY;
    m_smallX = smallX;
    m_smallY = smallY;
    setIconSize(m_smallIcon ? SmallImageSize() : LargeImageSize());
}

void CBlockListCtrl::SetSmallIcons(bool small)
{
    if (small == m_smallIcon)
        return;
    m_smallIcon = small;
    setViewMode(small ? QListView::ListMode : QListView::IconMode);
    setIconSize(small ? SmallImageSize() : LargeImageSize());
    if (m_folderNode) {
        m_folderNode->SetModified(true);
        m_folderNode->Save();
    }
}

void CBlockListCtrl::DeleteScratchFiles()
{
    if (m_drawingFolder.isEmpty())
        return;
    const QString folder = m_drawingFolder.endsWith(u'/') ? m_drawingFolder : m_drawingFolder + u'/';
    for (const os::DirEntry& entry : os::listFolder(folder, QStringLiteral("*.bak"), os::ListFiles))
        os::deleteTree(folder + entry.name, folder);
    for (const os::DirEntry& entry : os::listFolder(folder, QStringLiteral("blkDwg.scr"), os::ListFiles))
        os::deleteTree(folder + entry.name, folder);
}
