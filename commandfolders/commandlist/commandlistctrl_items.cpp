// The Command List's items in the registry and their rows and icons.
#include "commandfolders/commandlist/commandlistctrl.h"

#include "bar/base/loadbmpfile.h"
#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/nodes/barnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/nodestorage.h"
#include "commandfolders/items/itemnames.h"
#include "commandfolders/items/itemstorage.h"

#include <QPainter>

namespace {

// Each row keeps its record pointer and its image index under these two roles.
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;

QString OrderKey(const QString& key)
{
    // The order key lies directly below the list's key and ends with a backslash like the item
    // keys.
    return key + QLatin1String(kItemOrderKeyName) + u'\\';
}

// What an item shows when its icon file does not load: a framed blank page with a prompt mark.
QImage PlaceholderIcon(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // Insets by an eighth of the width on each side; for 32 by 32 the page runs from (4,0) to
    // (26,30). The black margin is the colour AddImages treats as transparent.
    const QRect page = image.rect().adjusted(size.width() / 8, 0, -size.width() / 8 - 1, -1);
    p.fillRect(page, QColor(236, 236, 236));
    p.setPen(QColor(96, 96, 96));
    p.drawRect(page);
    const int unit = std::max(1, size.height() / 6);
    p.setPen(QPen(QColor(48, 48, 48), std::max(1, unit / 2)));
    // The unit is a sixth of the height, at least 1. For 32 by 32 it is 5, the pen is 2 wide, and
    // the mark runs from (9,11) to (14,16) and back to (9,21).
    const QPoint at = page.topLeft() + QPoint(unit, size.height() / 2 - unit);
    p.drawLine(at, at + QPoint(unit, unit));
    p.drawLine(at + QPoint(unit, unit), at + QPoint(0, 2 * unit));
    return image;
}

QImage LoadIcon(const QString& path, QSize size)
{
    QPixmap bitmap;
    if (!path.isEmpty() && LoadBmpFile(path, bitmap))
        return bitmap.toImage();
    return PlaceholderIcon(size);
}

}  // namespace

QString CCommandListCtrl::GetItemText(int row) const
{
    const QListWidgetItem* r = item(row);
    return r ? r->text() : QString();
}

CommandItem* CCommandListCtrl::GetItem(int row) const
{
    const QListWidgetItem* r = item(row);
    // The record is stored as a bare pointer while m_records keeps ownership. A row out of range
    // gives null.
    return r ? static_cast<CommandItem*>(r->data(kItemRole).value<void*>()) : nullptr;
}

int CCommandListCtrl::RowOf(const CommandItem* item) const
{
    for (int row = 0; row < count(); ++row)
        if (GetItem(row) == item)
            return row;
    return -1;
}

int CCommandListCtrl::ImageIndex(int row) const
{
    const QListWidgetItem* r = item(row);
    // Returns -1 for a missing row.
    return r ? r->data(kImageRole).toInt() : -1;
}

QStringList CCommandListCtrl::RowNames() const
{
    QStringList names;
    for (int row = 0; row < count(); ++row)
        names << GetItemText(row);
    return names;
}

int CCommandListCtrl::AddImages(const CommandItem& item)
{
    // Black is the transparent colour; both lists get an image, so an index means the same in each.
    const int index = m_smallImages.Add(LoadIcon(item.FilePath(item.GetSimg()), SmallIconSize()));
    // The large image is added right after the small one, and its index is not read; this relies
    // on both lists having the same count.
    m_largeImages.Add(LoadIcon(item.FilePath(item.GetLimg()), LargeIconSize()));
    return index;
}

void CCommandListCtrl::ReplaceImages(int index, const CommandItem& item)
{
    m_smallImages.Replace(index, LoadIcon(item.FilePath(item.GetSimg()), SmallIconSize()));
    m_largeImages.Replace(index, LoadIcon(item.FilePath(item.GetLimg()), LargeIconSize()));
}

void CCommandListCtrl::UpdateRowIcon(QListWidgetItem* row)
{
    const int index = row->data(kImageRole).toInt();
    QIcon icon;
    // Both sizes go into one icon, so the view can take whichever matches its icon size.
    icon.addPixmap(m_smallImages.Pixmap(index));
    icon.addPixmap(m_largeImages.Pixmap(index));
    row->setIcon(icon);
}

int CCommandListCtrl::AppendRow(std::unique_ptr<CommandItem> item, int imageIndex)
{
    auto* row = new QListWidgetItem(item->GetName());
    // The pointer is stored before the record moves into m_records; moving a unique_ptr keeps the
    // object's address, so the row's pointer stays valid.
    row->setData(kItemRole, QVariant::fromValue(static_cast<void*>(item.get())));
    row->setData(kImageRole, imageIndex);
    UpdateRowIcon(row);
    addItem(row);
    m_records.push_back(std::move(item));
    return count() - 1;
}

std::unique_ptr<CommandItem> CCommandListCtrl::ReadItem(const QString& name) const
{
    auto item = std::make_unique<CommandItem>(name);
    CRegistryKey key;
    // When the key does not open, the record keeps only its name; its folder is set in either
    // case.
    if (key.Open(os::HKEY_LOCAL_MACHINE, m_regKey + name + u'\\'))
        item->ReadValues(key);
    item->SetFolder(GetFolder() + name + u'/');
    return item;
}

void CCommandListCtrl::ReadItemOrder()
{
    const QString orderKey = OrderKey(m_regKey);
    CRegistryKey probe;
    // Without an order key m_order is left as it is; otherwise the names read are appended to it,
    // not put in its place.
    if (!probe.KeyExists(os::HKEY_LOCAL_MACHINE, orderKey))
        return;
    QStringList order;
    CBarNode::ReadOrderKey(orderKey, order);
    m_order += order;
}

void CCommandListCtrl::LoadItems()
{
    ReadItemOrder();
    CRegistryKey key;
    // The order is read first so that SortBySequence can use it. A missing list key loads no rows.
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, m_regKey) || !key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return;
    QStringList subKeys;
    CBarNode::ReadSubKeyNames(key, subKeys);
    key.Close();
    // The subkey names are filtered by LoadableItemNames and then put in the saved order before
    // each one is read.
    QStringList names = LoadableItemNames(subKeys, true);
    SortBySequence(names, m_order);
    for (const QString& name : names) {
        std::unique_ptr<CommandItem> item = ReadItem(name);
        const int image = AddImages(*item);
        AppendRow(std::move(item), image);
    }
    ArrangeIcons();
}

bool CCommandListCtrl::WriteItems(const std::vector<const ItemRecord*>& items)
{
    // Without a folder node nothing is written and the result is false.
    return m_folderNode && WriteItemKeys(*m_folderNode, m_regKey, items, m_order);
}

void CCommandListCtrl::WriteItemOrder()
{
    // With no records, only the saved order is written.
    WriteItems({});
}

void CCommandListCtrl::SaveItems()
{
    std::vector<const ItemRecord*> items;
    for (int row = 0; row < count(); ++row)
        if (const CommandItem* item = GetItem(row))
            items.push_back(item);
    // The modified flag is cleared only when the write succeeded.
    if (WriteItems(items))
        m_modified = false;
}

void CCommandListCtrl::UpdateItemPaths()
{
    const QString folder = GetFolder();
    // Only the in-memory folders change; no folder is moved and nothing is written here.
    for (auto record = m_records.rbegin(); record != m_records.rend(); ++record)
        (*record)->SetFolder(folder + (*record)->GetName() + u'/');
}
