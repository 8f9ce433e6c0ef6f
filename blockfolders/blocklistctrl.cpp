/*
 * Fills the Block List from one drawing folder and keeps each item's setting columns in step with
 * the .bid and .bom files beside its drawing. LoadFolder reads the folder default record and lists
 * the side files once. It then tries the quick-view cache and, when that fails, scans the folder,
 * making a preview picture per drawing (cut or stretched to the folder's icon sizes) or a framed
 * release label when no preview can be read. ShowItemSettings fills every item's columns, and
 * switching between small and large icons saves the folder node. Create sets the list up from a
 * folder node's settings, and OnAddedToBar then runs OnCreate once.
 */
#include "blockfolders/blocklistctrl.h"

#include "bar/app/globals.h"
#include "bar/base/recordfields.h"
#include "bar/controls/membitmapdc.h"
#include "bar/nodes/foldernode.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/dwgthumbnail.h"
#include "blockfolders/insertsetting.h"
#include "folderpanes/listdrag.h"
#include "folderpanes/shownentries.h"
#include "os/files.h"
#include "ui/messagebox.h"

#include <QAbstractItemView>
#include <QFileInfo>

CBlockListCtrl::CBlockListCtrl(int32_t index, const QString& childKey, QWidget* owner)
    : CIconListCtrl(QString::fromLatin1(kDefaultFilter)), m_index(index), m_childKey(childKey), m_owner(owner)
{
    Construct();
}

CBlockListCtrl::CBlockListCtrl(TreePane) : CIconListCtrl(QString::fromLatin1(kDefaultFilter)), m_treePane(true)
{
    Construct();
}

void CBlockListCtrl::Construct()
{
    // The drag helper asks OnBeginDrag for the picture of a drag that starts at a point, and hands
    // the release pixel to OnDrop.
    m_drag = new CListDrag(this, [this](const QPoint& point) { return OnBeginDrag(point); },
                           [this](const QPoint& pixel) { OnDrop(pixel); });
    // Every view that Views returns is watched, so a drag can start in the report view as well as
    // in the icon view.
    for (QAbstractItemView* view : Views())
        m_drag->Watch(view->viewport());
}

CBlockListCtrl::~CBlockListCtrl() = default;

void CBlockListCtrl::SetImageSizes(int32_t largeX, int32_t largeY, int32_t smallX, int32_t smallY)
{
    m_largeX = largeX;
    m_largeY = largeY;
    m_smallX = smallX;
    m_smallY = smallY;
}

// ---- Creation and views ------------------------------------------------------------------------

void CBlockListCtrl::CreateLists()
{
    CreateImageLists(SmallImageSize(), LargeImageSize());
    // Message ids of the nine column captions, in the order of the Column enum from kColName to
    // kColScript.
    static const int captions[kColumnCount] = {123, 124, 125, 126, 127, 128, 129, 130, 131};
    QStringList labels;
    for (int caption : captions)
        labels << g_messageTable.Get(caption);
    // The name column is the large icon width plus 80 pixels: 112 for the default width of 32.
    SetColumns(labels, {m_largeX + 80, 20, 20, 20, 20, 40, 40, 20, 120});
}

void CBlockListCtrl::OnCreate()
{
    // The lists and the first load are made only on the first call, however often the folder node
    // calls it.
    if (m_created)
        return;
    m_created = true;
    CreateLists();
    LoadFolder();
    // Leaves 10 pixels across and 20 down for the label, so 32 by 32 icons are spaced 42 by 52.
    SetIconSpacing(QSize(m_largeX + 10, m_largeY + 20));
}

void CBlockListCtrl::SetSmallIcons(bool small)
{
    if (small)
        OnSmallIcon();
    else
        OnLargeIcon();
}

void CBlockListCtrl::OnSmallIcon()
{
    if (m_smallIcon)
        return;
    // The folder node is saved only on a real change; the early return above skips it when the
    // view is already small.
    m_smallIcon = true;
    SetReportView(true);
    if (m_folderNode) {
        // Marking the node modified makes Save write it, which stores the new view.
        m_folderNode->SetModified(true);
        m_folderNode->Save();
    }
}

void CBlockListCtrl::OnLargeIcon()
{
    if (!m_smallIcon)
        return;
    m_smallIcon = false;
    SetReportView(false);
    if (m_folderNode) {
        m_folderNode->SetModified(true);
        m_folderNode->Save();
    }
}

// ---- Items ---------------------------------------------------------------------------------------

void CBlockListCtrl::ShowInsertSetting(int item, const InsertSetting& setting)
{
    const QString mark = QStringLiteral("v");
    SetItemText(item, kColExplode, setting.explode ? mark : QString());
    SetItemText(item, kColTrim, setting.trim ? mark : QString());
    // A scale or angle asked at insertion shows "u"; otherwise the number in %lf, so 1 shows as
    // "1.000000". Only scaleX stands for the scale.
    SetItemText(item, kColScale, setting.askScale ? QStringLiteral("u") : QString::asprintf("%lf", setting.scaleX));
    SetItemText(item, kColAngle, setting.askAngle ? QStringLiteral("u") : QString::asprintf("%lf", setting.angle));
    SetItemText(item, kColText, setting.showText ? mark : QString());
    SetItemText(item, kColScript, TextFieldText(setting.script));
}

void CBlockListCtrl::ShowItemSettings(int item, const InsertSetting* folderDefault, const QSet<QString>* sideFiles)
{
    const QString name = GetItemText(item);
    const QString bid = name + QStringLiteral(".bid");
    const QString bom = name + QStringLiteral(".bom");
    InsertSetting own;
    // The item's own .bid wins and shows "v"; without one the folder default shows "*". Without
    // sideFiles every item costs a disk read, while with it a name missing from the listing skips
    // the read.
    if ((!sideFiles || sideFiles->contains(bid)) && ReadInsertSettingFile(FolderFile(bid), own)) {
        SetItemText(item, kColDef, QStringLiteral("v"));
        ShowInsertSetting(item, own);
    } else if (folderDefault) {
        SetItemText(item, kColDef, QStringLiteral("*"));
        ShowInsertSetting(item, *folderDefault);
    } else {
        for (int column : {kColDef, kColExplode, kColTrim, kColScale, kColAngle, kColText, kColScript})
            SetItemText(item, column, QString());
    }
    // The Bom column shows only whether the .bom exists; its content is not read.
    const bool hasBom = (!sideFiles || sideFiles->contains(bom)) && QFileInfo::exists(FolderFile(bom));
    SetItemText(item, kColBom, hasBom ? QStringLiteral("v") : QString());
}

void CBlockListCtrl::ApplyFolderDefault()
{
    InsertSetting folder;
    // Here the default counts only when the file both exists and reads.
    const bool exists = FileExists(FolderFile(QString::fromLatin1(kFolderInsertSettingFile)))
                        && ReadInsertSettingFile(FolderFile(QString::fromLatin1(kFolderInsertSettingFile)), folder);
    for (int item = 0; item < GetItemCount(); ++item) {
        const QString def = GetItemText(item, kColDef).trimmed();
        // Items showing "v" have their own .bid and are left alone, so writing or removing the
        // folder default changes only items marked "*" or empty.
        if (def != u'*' && !def.isEmpty())
            continue;
        if (exists) {
            SetItemText(item, kColDef, QStringLiteral("*"));
            ShowInsertSetting(item, folder);
        } else {
            for (int column : {kColDef, kColExplode, kColTrim, kColScale, kColAngle, kColText, kColScript})
                SetItemText(item, column, QString());
        }
    }
}

QString CBlockListCtrl::BlockNameOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // With dot > 0 a name whose only dot is leading stays whole; "a.b.dwg" gives "a.b".
    return dot > 0 ? fileName.left(dot) : fileName;
}

// ---- Loading -------------------------------------------------------------------------------------

void CBlockListCtrl::ClearItems()
{
    // Lists that were never made, or that a cache of other pictures brought, get the folder's sizes.
    if (SmallImages().ImageSize() != SmallImageSize() || LargeImages().ImageSize() != LargeImageSize())
        CreateImageLists(SmallImageSize(), LargeImageSize());
    // Only after the image lists match the folder's sizes are the items and pictures deleted.
    CIconListCtrl::ClearItems();
}

void CBlockListCtrl::LoadFolder()
{
    InsertSetting folderRecord;
    const bool folderDefault = FileExists(FolderFile(QString::fromLatin1(kFolderInsertSettingFile)));
    if (folderDefault)
        ReadInsertSettingFile(FolderFile(QString::fromLatin1(kFolderInsertSettingFile)), folderRecord);
    // Items without a .bid of their own show this default when the file exists, otherwise blank
    // columns.
    const InsertSetting* defaults = folderDefault ? &folderRecord : nullptr;

    // One listing of the items' side files instead of two looks at the disk for every item.
    QSet<QString> sideFiles;
    if (!m_folder.isEmpty())
        for (const QString& pattern : {QStringLiteral("*.bid"), QStringLiteral("*.bom")})
            for (const os::DirEntry& entry : os::listFolder(m_folder, pattern, os::ListAll))
                sideFiles.insert(entry.name);

    // A drag in progress is cancelled before the items it may refer to are deleted.
    m_drag->Cancel();
    ClearItems();
    m_fromQuickView = ReadQuickView(defaults, sideFiles);
    if (!m_fromQuickView) {
        // A failed cache read may have left items or pictures behind, so the list is emptied again
        // before the scan.
        ClearItems();
        ScanFolder(defaults, sideFiles);
    }
    ArrangeIcons();
}

void CBlockListCtrl::ScanFolder(const InsertSetting* folderDefault, const QSet<QString>& sideFiles)
{
    if (m_folder.isEmpty())
        return;
    // Only files: a folder is no drawing, and the commands would act on it as on one.
    const QList<os::DirEntry> entries = ShownEntries(m_folder, m_filter, os::ListFiles);
    int count = 0;
    for (const os::DirEntry& entry : entries) {
        CDwgThumbnail thumbnail;
        thumbnail.SetPath(m_folder + entry.name);
        const bool read = thumbnail.Read() == 1;
        // The limit is checked when the next entry arrives, so 2000 drawings give no message and a
        // 2001st gives message 135 and stops. Entries later skipped for a bad picture still count.
        if (count == kMaxItems) {
            ui::MessageBox(DialogParent(), QString::asprintf(g_messageTable.Get(135).toUtf8().constData(), kMaxItems),
                           QString(), ui::MB_OK);
            break;
        }
        ++count;

        int image = -1;
        if (read) {
            QPixmap picture;
            // A preview that reads but gives no picture leaves the drawing out of the list
            // altogether.
            if (thumbnail.MakeBitmap(picture) != 1 || picture.isNull())
                continue;
            QPixmap small;
            QPixmap large;
            if (m_cutImg > 0) {
                thumbnail.CutToSize(picture, large, m_largeX, m_largeY);
                thumbnail.CutToSize(picture, small, m_smallX, m_smallY);
            } else {
                thumbnail.StretchToSize(picture, large, m_largeX, m_largeY);
                thumbnail.StretchToSize(picture, small, m_smallX, m_smallY);
            }
            // Both lists get their picture in the same order, so the small list's index also names
            // the large picture.
            image = MutableSmallImages().Add(small, qRgb(0, 0, 0));
            MutableLargeImages().Add(large, qRgb(0, 0, 0));
        } else {
            // The count is taken before AddLabelPictures appends, so it is the index of the label
            // picture about to be added.
            image = MutableSmallImages().GetImageCount();
            AddLabelPictures(thumbnail.Version());
        }

        const int item = AddItem(BlockNameOf(entry.name), image);
        ShowItemSettings(item, folderDefault, &sideFiles);
    }
}

// A drawing without a readable preview: its release in a frame, in both sizes.
void CBlockListCtrl::AddLabelPictures(uint16_t version)
{
    // Below 13 shows "<= R12"; 14 shows "R14".
    const QString label = version < 13 ? QStringLiteral("<= R12") : QStringLiteral("R%1").arg(version);
    for (ui::ImageList* list : {&MutableSmallImages(), &MutableLargeImages()}) {
        const QSize size = list->ImageSize();
        CMemBitmapDC dc(size.width(), size.height(), this, Qt::white);
        dc.setPen(Qt::black);
        dc.setBrush(Qt::white);
        dc.drawRect(0, 0, size.width() - 1, size.height() - 1);
        // The largest font up to 12 pixels in which the label fits the picture, 6 at least.
        QFont font = dc.font();
        // Starts at the height minus 4, between 6 and 12: a 15-pixel icon starts at 11, a 32-pixel
        // one at 12. It shrinks until the label fits the width minus 3, or reaches 6.
        int pixels = std::max(6, std::min(12, size.height() - 4));
        for (;; --pixels) {
            font.setPixelSize(pixels);
            if (pixels == 6 || QFontMetrics(font).horizontalAdvance(label) <= size.width() - 3)
                break;
        }
        dc.setFont(font);
        dc.drawText(QRect(2, 2, size.width() - 2, size.height() - 2), Qt::AlignLeft | Qt::AlignTop, label);
        list->Add(dc.DetachBitmap(), qRgb(0, 0, 0));
    }
}

QWidget* CBlockListCtrl::DialogParent()
{
    return this;
}

// ---- The folder node's content ---------------------------------------------------------------

IFolderContent* CBlockListCtrl::Create(CFolderNode& folder, QWidget* owner)
{
    auto* list = new CBlockListCtrl(folder.GetIndex(), folder.GetChildKey(), owner);
    list->SetBkImg(folder.GetBkImg());
    list->SetFolderPath(folder.GetContentDir());
    list->SetCutImg(folder.GetCutImg());
    list->SetImageSizes(folder.GetLimgX(), folder.GetLimgY(), folder.GetSimgX(), folder.GetSimgY());
    list->SetNodeFolder(folder.GetFolder());
    list->SetFolderNode(&folder);
    return list;
}

void CBlockListCtrl::OnAddedToBar(const CFolderNode& folder)
{
    OnCreate();
    // A nonzero stored SMALLICON value shows small icons with the columns.
    SetSmallIcons(folder.GetSmallIcon() != 0);
}

void CBlockListCtrl::UpdatePaths(CFolderNode& folder)
{
    // Without a user drawing path the list follows the node and shows its directory; with one, the
    // path set in Create stays.
    if (!folder.GetUsrDwgPath()) {
        folder.FollowFolder();
        SetFolderPath(folder.GetDir());
    }
}

int32_t CBlockListCtrl::IsSmallIconView() const
{
    // The bool as 1 or 0 for the int32_t interface.
    return IsSmallIcons() ? 1 : 0;
}
