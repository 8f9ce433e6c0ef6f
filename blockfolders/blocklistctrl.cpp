#include "blockfolders/blocklistctrl.h"

#include "bar/app/globals.h"
#include "bar/base/recordfields.h"
#include "bar/controls/listbackground.h"
#include "bar/controls/membitmapdc.h"
#include "bar/nodes/foldernode.h"
#include "bar/texts/messagetable.h"
#include "blockfolders/dwgthumbnail.h"
#include "blockfolders/insertsetting.h"
#include "os/files.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kDataRole = Qt::UserRole + 2;
constexpr QRgb kPaleYellow = 0xFFFDF9C6;  // RGB(253, 249, 198)

}  // namespace

// Shows the picture of an item's image index from one of the two image lists.
class CBlockListCtrl::IconDelegate : public QStyledItemDelegate {
public:
    IconDelegate(const ui::ImageList& images, QObject* parent) : QStyledItemDelegate(parent), m_images(images) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != kColName)
            return;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = m_images.ImageSize();
        const QPixmap pixmap = m_images.Pixmap(index.data(kImageRole).toInt());
        option->icon = pixmap.isNull() ? QIcon() : QIcon(pixmap);
    }

private:
    const ui::ImageList& m_images;
};

CBlockListCtrl::CBlockListCtrl(int32_t index, const QString& childKey, QWidget* owner)
    : m_index(index), m_childKey(childKey), m_owner(owner)
{
    m_model = new QStandardItemModel(0, kColumnCount, this);
    m_selection = new QItemSelectionModel(m_model, this);
    m_smallDelegate = new IconDelegate(m_smallImages, this);
    m_largeDelegate = new IconDelegate(m_largeImages, this);

    m_report = new QTreeView(this);
    m_report->setRootIsDecorated(false);
    m_report->setItemsExpandable(false);
    m_report->setUniformRowHeights(true);
    m_report->setAllColumnsShowFocus(true);
    m_icons = new QListView(this);
    m_icons->setViewMode(QListView::IconMode);
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setMovement(QListView::Static);
    m_icons->setWordWrap(true);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)}) {
        view->setModel(m_model);
        view->setSelectionModel(m_selection);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(false);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view->viewport()->installEventFilter(this);
        SetListBackground(view);
    }
    m_report->setItemDelegate(m_smallDelegate);
    m_icons->setItemDelegate(m_largeDelegate);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_report);
    m_stack->addWidget(m_icons);
    m_stack->setCurrentWidget(m_report);
    SetListBackground(this);
}

CBlockListCtrl::~CBlockListCtrl()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    delete m_dragImage;
}

void CBlockListCtrl::SetImageSizes(int32_t largeX, int32_t largeY, int32_t smallX, int32_t smallY)
{
    m_largeX = largeX;
    m_largeY = largeY;
    m_smallX = smallX;
    m_smallY = smallY;
}

void CBlockListCtrl::SetFolderPath(const QString& folder)
{
    m_drawingFolder = folder;
    if (!m_drawingFolder.isEmpty() && !m_drawingFolder.endsWith(u'/'))
        m_drawingFolder += u'/';
}

QWidget* CBlockListCtrl::CurrentView() const
{
    return m_smallIcon ? static_cast<QWidget*>(m_report) : static_cast<QWidget*>(m_icons);
}

// ---- Creation and views ------------------------------------------------------------------------

void CBlockListCtrl::OnCreate()
{
    if (m_created)
        return;
    m_created = true;
    m_smallImages.Create(m_smallX, m_smallY, ui::ILC_COLOR16, 4);
    m_largeImages.Create(m_largeX, m_largeY, ui::ILC_COLOR16, 4);

    static const int captions[kColumnCount] = {123, 124, 125, 126, 127, 128, 129, 130, 131};
    const int widths[kColumnCount] = {m_largeX + 80, 20, 20, 20, 20, 40, 40, 20, 120};
    QStringList labels;
    for (int caption : captions)
        labels << g_messageTable.Get(caption);
    m_model->setHorizontalHeaderLabels(labels);
    m_report->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_report->header()->setStretchLastSection(false);
    for (int column = 0; column < kColumnCount; ++column)
        m_report->setColumnWidth(column, widths[column]);
    m_report->setIconSize(SmallImageSize());
    m_icons->setIconSize(LargeImageSize());

    LoadFolder();

    m_icons->setGridSize(QSize(m_largeX + 10, m_largeY + 20 + fontMetrics().height()));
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
    m_smallIcon = true;
    m_stack->setCurrentWidget(m_report);
    if (m_folderNode) {
        m_folderNode->SetModified(true);
        m_folderNode->Save();
    }
}

void CBlockListCtrl::OnLargeIcon()
{
    if (!m_smallIcon)
        return;
    m_smallIcon = false;
    m_stack->setCurrentWidget(m_icons);
    if (m_folderNode) {
        m_folderNode->SetModified(true);
        m_folderNode->Save();
    }
}

void CBlockListCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeIcons();
}

void CBlockListCtrl::ArrangeIcons()
{
    m_icons->doItemsLayout();
}

// ---- Items ---------------------------------------------------------------------------------------

int CBlockListCtrl::GetItemCount() const
{
    return m_model->rowCount();
}

QString CBlockListCtrl::GetItemText(int item, int column) const
{
    const QStandardItem* cell = m_model->item(item, column);
    return cell ? cell->text() : QString();
}

void CBlockListCtrl::SetItemText(int item, int column, const QString& text)
{
    if (item < 0 || item >= m_model->rowCount() || column < 0 || column >= kColumnCount)
        return;
    if (QStandardItem* cell = m_model->item(item, column))
        cell->setText(text);
    else
        m_model->setItem(item, column, new QStandardItem(text));
}

int CBlockListCtrl::GetItemImage(int item) const
{
    const QStandardItem* cell = m_model->item(item, kColName);
    return cell ? cell->data(kImageRole).toInt() : -1;
}

int CBlockListCtrl::GetItemData(int item) const
{
    const QStandardItem* cell = m_model->item(item, kColName);
    return cell ? cell->data(kDataRole).toInt() : 0;
}

QList<int> CBlockListCtrl::GetSelectedItems() const
{
    QList<int> items;
    for (const QModelIndex& index : m_selection->selectedRows(kColName))
        items << index.row();
    std::sort(items.begin(), items.end());
    return items;
}

void CBlockListCtrl::SetItemSelected(int item, bool selected)
{
    if (item < 0 || item >= m_model->rowCount())
        return;
    m_selection->select(m_model->index(item, kColName),
                        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

int CBlockListCtrl::HitTest(const QPoint& point) const
{
    const auto* view = static_cast<const QAbstractItemView*>(CurrentView());
    const QModelIndex index = view->indexAt(view->viewport()->mapFrom(this, point));
    return index.isValid() ? index.row() : -1;
}

QRect CBlockListCtrl::GetItemRect(int item) const
{
    const auto* view = static_cast<const QAbstractItemView*>(CurrentView());
    const QRect rect = view->visualRect(m_model->index(item, kColName));
    if (rect.isEmpty())
        return {};
    return QRect(view->viewport()->mapTo(this, rect.topLeft()), rect.size());
}

// The sorted style: a new item goes after the items whose names do not sort after it.
int CBlockListCtrl::AddItem(const QString& name, int image)
{
    int low = 0;
    int high = m_model->rowCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (QString::compare(m_model->item(mid, kColName)->text(), name, Qt::CaseInsensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    QList<QStandardItem*> row;
    auto* first = new QStandardItem(name);
    first->setData(image, kImageRole);
    first->setData(image, kDataRole);
    row << first;
    for (int column = 1; column < kColumnCount; ++column)
        row << new QStandardItem();
    m_model->insertRow(low, row);
    return low;
}

void CBlockListCtrl::ShowInsertSetting(int item, const InsertSetting& setting)
{
    const QString mark = QStringLiteral("v");
    SetItemText(item, kColExplode, setting.explode ? mark : QString());
    SetItemText(item, kColTrim, setting.trim ? mark : QString());
    SetItemText(item, kColScale, setting.askScale ? QStringLiteral("u") : QString::asprintf("%lf", setting.scaleX));
    SetItemText(item, kColAngle, setting.askAngle ? QStringLiteral("u") : QString::asprintf("%lf", setting.angle));
    SetItemText(item, kColText, setting.showText ? mark : QString());
    SetItemText(item, kColScript, TextFieldText(setting.script));
}

void CBlockListCtrl::ShowItemSettings(int item, const InsertSetting* folderDefault)
{
    const QString name = GetItemText(item);
    InsertSetting own;
    if (ReadInsertSettingFile(FolderFile(name + QStringLiteral(".bid")), own)) {
        SetItemText(item, kColDef, QStringLiteral("v"));
        ShowInsertSetting(item, own);
    } else if (folderDefault) {
        SetItemText(item, kColDef, QStringLiteral("*"));
        ShowInsertSetting(item, *folderDefault);
    } else {
        for (int column : {kColDef, kColExplode, kColTrim, kColScale, kColAngle, kColText, kColScript})
            SetItemText(item, column, QString());
    }
    SetItemText(item, kColBom, QFileInfo::exists(FolderFile(name + QStringLiteral(".bom"))) ? QStringLiteral("v") : QString());
}

void CBlockListCtrl::ApplyFolderDefault()
{
    InsertSetting folder;
    const bool exists = FileExists(FolderFile(QString::fromLatin1(kFolderInsertSettingFile)))
                        && ReadInsertSettingFile(FolderFile(QString::fromLatin1(kFolderInsertSettingFile)), folder);
    for (int item = 0; item < GetItemCount(); ++item) {
        const QString def = GetItemText(item, kColDef).trimmed();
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
    return dot > 0 ? fileName.left(dot) : fileName;
}

bool CBlockListCtrl::RemoveFolderFile(const QString& name) const
{
    const QString path = FolderFile(name);
    const QFileInfo info(path);
    if (!info.isSymLink() && !info.isFile())
        return !info.exists();
    return os::deleteTree(path, m_drawingFolder);
}

// ---- Loading -------------------------------------------------------------------------------------

void CBlockListCtrl::ClearItems()
{
    // Lists that were never made get the folder's sizes.
    if (m_smallImages.ImageSize().isEmpty())
        m_smallImages.Create(m_smallX, m_smallY, ui::ILC_COLOR16, 4);
    if (m_largeImages.ImageSize().isEmpty())
        m_largeImages.Create(m_largeX, m_largeY, ui::ILC_COLOR16, 4);
    m_model->removeRows(0, m_model->rowCount());
    m_smallImages.Remove(-1);
    m_largeImages.Remove(-1);
}

void CBlockListCtrl::LoadFolder()
{
    InsertSetting folderRecord;
    const bool folderDefault = FileExists(FolderFile(QString::fromLatin1(kFolderInsertSettingFile)));
    if (folderDefault)
        ReadInsertSettingFile(FolderFile(QString::fromLatin1(kFolderInsertSettingFile)), folderRecord);
    const InsertSetting* defaults = folderDefault ? &folderRecord : nullptr;

    if (m_dragImage) {
        delete m_dragImage;
        m_dragImage = nullptr;
        if (QWidget::mouseGrabber() == this)
            releaseMouse();
    }
    ClearItems();
    m_fromQuickView = ReadQuickView(defaults);
    if (!m_fromQuickView) {
        ClearItems();
        ScanFolder(defaults);
    }
    ArrangeIcons();
}

void CBlockListCtrl::ScanFolder(const InsertSetting* folderDefault)
{
    if (m_drawingFolder.isEmpty())
        return;
    // Only files: a folder is no drawing, and the commands would act on it as on one.
    const QList<os::DirEntry> entries = os::listFolder(m_drawingFolder, m_filter, os::ListFiles);
    int count = 0;
    for (const os::DirEntry& entry : entries) {
        CDwgThumbnail thumbnail;
        thumbnail.SetPath(m_drawingFolder + entry.name);
        const bool read = thumbnail.Read() == 1;
        if (count == kMaxItems) {
            ui::MessageBox(DialogParent(), g_messageTable.Get(135), QString(), ui::MB_OK);
            break;
        }
        ++count;

        int image = -1;
        if (read) {
            QPixmap picture;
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
            image = m_smallImages.Add(small, qRgb(0, 0, 0));
            m_largeImages.Add(large, qRgb(0, 0, 0));
        } else {
            image = m_smallImages.GetImageCount();
            AddLabelPictures(thumbnail.Version());
        }

        const int item = AddItem(BlockNameOf(entry.name), image);
        ShowItemSettings(item, folderDefault);
    }
}

// A drawing without a readable preview: its release in a frame, in both sizes.
void CBlockListCtrl::AddLabelPictures(uint16_t version)
{
    const QString label = version < 13 ? QStringLiteral("<= R12") : QStringLiteral("R%1").arg(version);
    for (ui::ImageList* list : {&m_smallImages, &m_largeImages}) {
        const QSize size = list->ImageSize();
        CMemBitmapDC dc(size.width(), size.height(), this, Qt::white);
        dc.setPen(Qt::black);
        dc.setBrush(Qt::white);
        dc.drawRect(0, 0, size.width() - 1, size.height() - 1);
        // The largest font up to 12 pixels in which the label fits the picture, 6 at least.
        QFont font = dc.font();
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

// ---- Mouse ---------------------------------------------------------------------------------------

bool CBlockListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_report->viewport() && watched != m_icons->viewport())
        return QWidget::eventFilter(watched, event);
    auto* viewport = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = viewport->mapTo(this, mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton) {
            OnRButtonDown(point);
            return true;  // no default handling
        }
        if (mouse->button() == Qt::LeftButton) {
            m_pressPoint = point;
            m_pressed = true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragImage) {
            OnDragMove(mouse->globalPosition().toPoint());
            return true;
        }
        const QPoint point = viewport->mapTo(this, mouse->position().toPoint());
        if (m_pressed && (mouse->buttons() & Qt::LeftButton)
            && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressed = false;
            OnBeginDrag(m_pressPoint);
            if (m_dragImage) {
                OnDragMove(mouse->globalPosition().toPoint());
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressed = false;
        if (mouse->button() == Qt::LeftButton && m_dragImage) {
            OnLButtonUp(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The press before it selected the item.
        if (mouse->button() == Qt::LeftButton)
            OnDoubleClick();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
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
    SetSmallIcons(folder.GetSmallIcon() != 0);
}

void CBlockListCtrl::UpdatePaths(CFolderNode& folder)
{
    if (!folder.GetUsrDwgPath()) {
        folder.FollowFolder();
        SetFolderPath(folder.GetDir());
    }
}

int32_t CBlockListCtrl::IsSmallIconView() const
{
    return IsSmallIcons() ? 1 : 0;
}
