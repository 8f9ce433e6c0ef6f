/*
 * Lists the files of one folder with their type pictures for a Document Tree. OnCreate sets up the
 * image lists, column and spacing and takes the frame's root folder. Refresh then deletes the two
 * cache files, rescans and writes new cache files, so the written lists match the items just
 * added. CountEntries counts entries for the import limit. A double click opens a file.
 */
#include "blockfolders/doctreelistctrl.h"

#include "bar/texts/messagetable.h"
#include "blockfolders/doctreewnd.h"
#include "folderpanes/shownentries.h"
#include "os/files.h"
#include "ui/shellicons.h"

#include <QDesktopServices>
#include <QPainter>
#include <QUrl>

namespace {

constexpr QSize kSmallIcon(16, 16);
constexpr QSize kLargeIcon(32, 32);

// The picture of a type on the list's pale yellow: the lists hold no transparency.
QPixmap OnListBackground(const QPixmap& icon, QSize size)
{
    QPixmap picture(size);
    picture.fill(QColor(253, 249, 198));
    QPainter(&picture).drawPixmap(0, 0, icon);
    return picture;
}

}  // namespace

CDocTreeListCtrl::CDocTreeListCtrl(CDocTreeWnd* frame) : CIconListCtrl(QString::fromLatin1(kDefaultFilter)), m_frame(frame)
{
    setObjectName(QStringLiteral("doclist"));
}

void CDocTreeListCtrl::OnCreate()
{
    CreateImageLists(kSmallIcon, kLargeIcon);
    // A single column with caption 196, 32 + 200 = 232 pixels wide before SetColumns scales it for
    // the font.
    SetColumns({g_messageTable.Get(196)}, {kLargeIcon.width() + 200});
    // 32x32 plus 10x20 gives a 42x52 cell spacing for the large icons.
    SetIconSpacing(kLargeIcon + QSize(10, 20));
    // SetFolderPath adds the trailing slash; it must come before Refresh, which reads and writes
    // in m_folder.
    SetFolderPath(m_frame->GetRootPath());
    Refresh();
}

void CDocTreeListCtrl::Refresh()
{
    DeleteImageListFiles();
    Rescan();
    WriteImageListFiles();
    ArrangeIcons();
}

void CDocTreeListCtrl::Rescan()
{
    // ClearItems also empties both image lists, so the picture indices start again at 0.
    ClearItems();
    if (!m_folder.isEmpty()) {
        for (const os::DirEntry& entry : ShownEntries(m_folder, m_filter, os::ListFiles)) {
            const QString extension = ui::fileTypeExtension(entry.name);
            // Each file adds one picture to each list, so the small list's index also names the
            // large picture. AddItem keeps rows sorted by name, so a row can differ from its image
            // index.
            const int image = MutableSmallImages().Add(
                OnListBackground(ui::fileTypeIcon(extension, kSmallIcon.width()), kSmallIcon));
            MutableLargeImages().Add(OnListBackground(ui::fileTypeIcon(extension, kLargeIcon.width()), kLargeIcon));
            AddItem(entry.name, image);
        }
    }
    ArrangeIcons();
}

int CDocTreeListCtrl::CountEntries() const
{
    if (m_folder.isEmpty())
        return 0;
    int count = int(os::listFolder(m_folder, m_filter, os::ListAll).size());
    // A filter that takes both names adds 2 to the count.
    for (const char* self : {".", ".."})
        if (os::matchesWildcard(QString::fromLatin1(self), m_filter))
            ++count;
    return count;
}

void CDocTreeListCtrl::OnDoubleClick()
{
    // The selection comes sorted, so only the lowest selected row opens.
    const QList<int> items = GetSelectedItems();
    if (!items.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(FolderFile(GetItemText(items.first()))));
}
