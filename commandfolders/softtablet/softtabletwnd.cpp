/*
 * Builds the content of a Software Tablet folder from its folder node and keeps the items, their
 * buttons and the store in step. Create copies the node's settings into the window before OnCreate
 * runs. OnCreate then reads the stored order and the item keys under m_regKey, sorts the names by
 * that order and adds one TabletItem and one pane button per name. The window owns the items in
 * m_items, while each button holds a raw pointer to its item. A drag's new order reaches SaveOrder
 * through the pane's orderChanged signal, and store writes go through WriteItems, which updates
 * m_order only when the write succeeds.
 */
#include "commandfolders/softtablet/softtabletwnd.h"

#include "bar/base/pathutils.h"
#include "bar/base/registrykey.h"
#include "bar/controls/listbackground.h"
#include "bar/nodes/barnode.h"
#include "bar/nodes/foldernode.h"
#include "bar/nodes/nodestorage.h"
#include "commandfolders/items/itemnames.h"
#include "commandfolders/items/itemstorage.h"
#include "commandfolders/softtablet/tabletbutton.h"

#include <QMouseEvent>

CSoftTabletWnd::CSoftTabletWnd(int32_t index, const QString& childKey, QWidget* owner)
    : CTabletScroller(owner), m_index(index), m_regKey(childKey), m_owner(owner)
{
    // The object name is 6000 plus the folder index; index 2 gives "folder6002".
    setObjectName(QStringLiteral("folder%1").arg(6000 + index));
    setFrameShape(QFrame::Box);
    SetListBackground(this);
    // The pane reports points in its own coordinates; mapTo turns them into this window's, and
    // OnRButtonDown maps those to global ones for the popup.
    connect(Pane(), &CTabletPane::menuRequested, this,
            [this](const QPoint& point) { OnRButtonDown(Pane()->mapTo(this, point)); });
    connect(Pane(), &CTabletPane::orderChanged, this, [this] {
        // Nothing may leave a slot: a failure is reported where it happens.
        try {
            SaveOrder();
        } catch (...) {
        }
    });
}

CSoftTabletWnd::~CSoftTabletWnd()
{
    // The buttons point at the items: they go first.
    for (int i = Pane()->ButtonCount() - 1; i >= 0; --i)
        delete Pane()->Button(i);
    // The items are destroyed last to first, once no button is left to point at them.
    while (!m_items.empty())
        m_items.pop_back();
}

// ---- The folder node's content ---------------------------------------------------------------

IFolderContent* CSoftTabletWnd::Create(CFolderNode& folder, QWidget* owner)
{
    // The folder node, BMPPOS and TEXTPOS must be set before OnCreate: it hands BmpPos and TextPos
    // to the pane, and ReadItem builds item folders from the node.
    auto* tablet = new CSoftTabletWnd(folder.GetIndex(), folder.GetChildKey(), owner);
    tablet->SetFolderNode(&folder);
    tablet->SetBmpPos(folder.GetBmpPos());
    tablet->SetTextPos(folder.GetTextPos());
    tablet->OnCreate();
    return tablet;
}

void CSoftTabletWnd::OnAddedToBar(const CFolderNode& folder)
{
    // A button takes the large image size, and a cell adds the gaps to it. With LimgX 32 and GapX
    // 4 a cell is 36 wide. The small image size is only handed to the item dialogs.
    const QSize button(folder.GetLimgX(), folder.GetLimgY());
    SetGrid(folder.GetMaxCol(), button + QSize(folder.GetGapX(), folder.GetGapY()), button,
            QSize(folder.GetSimgX(), folder.GetSimgY()));
    LayoutScroller();
}

void CSoftTabletWnd::UpdatePaths(CFolderNode& folder)
{
    // The key is refreshed before the item folders, which are recomputed from the node's present
    // folder.
    SetRegKey(folder.GetChildKey());
    UpdateItemPaths();
}

QString CSoftTabletWnd::GetFolder() const
{
    // Without a folder node every item folder becomes just its name followed by '/'.
    return m_folderNode ? m_folderNode->GetFolder() : QString();
}

// ---- Items ------------------------------------------------------------------------------------

void CSoftTabletWnd::OnCreate()
{
    Pane()->SetBmpPos(BmpPos());
    Pane()->SetTextPos(TextPos());
    // The order is read before the items so that SortBySequence can place them.
    CBarNode::ReadOrderKey(m_regKey + QLatin1String(kItemOrderKeyName) + u'\\', m_order);
    CRegistryKey key;
    // A key that is missing or does not open leaves the tablet empty, although m_order has already
    // been read.
    if (!key.KeyExists(os::HKEY_LOCAL_MACHINE, m_regKey) || !key.Open(os::HKEY_LOCAL_MACHINE, m_regKey))
        return;
    QStringList subKeys;
    CBarNode::ReadSubKeyNames(key, subKeys);
    key.Close();
    QStringList names = LoadableItemNames(subKeys, true);
    SortBySequence(names, m_order);
    for (const QString& name : names)
        AddItem(ReadItem(name));
    // The layout runs once after all the buttons are added, not once per item.
    LayoutScroller();
}

std::unique_ptr<TabletItem> CSoftTabletWnd::ReadItem(const QString& name) const
{
    auto item = std::make_unique<TabletItem>(name);
    CRegistryKey key;
    // An item whose key does not open keeps only its name, but it still gets its folder and its
    // group folder.
    if (key.Open(os::HKEY_LOCAL_MACHINE, m_regKey + name + u'\\'))
        item->ReadValues(key);
    // A folder "C:/F/" and the name "A" give "C:/F/A/".
    item->SetFolder(GetFolder() + name + u'/');
    item->SetGroupFolder(GroupFolderOf(m_folderNode));
    return item;
}

void CSoftTabletWnd::AddItem(std::unique_ptr<TabletItem> item)
{
    // The button shows the item's name as its caption and takes the item's pointer before the
    // unique_ptr moves into m_items; the pointer stays valid because the TabletItem itself does
    // not move.
    CTabletButton* button = Pane()->AddButton(item->GetName());
    button->SetItem(item.get());
    button->ShowItem();
    m_items.push_back(std::move(item));
}

QStringList CSoftTabletWnd::ButtonOrder() const
{
    QStringList order;
    for (const CTabletButton* button : Pane()->Buttons())
        order << button->text();
    return order;
}

bool CSoftTabletWnd::WriteItems(const std::vector<const ItemRecord*>& items, const QStringList& order)
{
    if (!m_folderNode || !WriteItemKeys(*m_folderNode, m_regKey, items, order))
        return false;
    m_order = order;
    return true;
}

void CSoftTabletWnd::SaveOrder()
{
    // An empty item list writes only the order.
    WriteItems({}, ButtonOrder());
}

void CSoftTabletWnd::UpdateItemPaths()
{
    const QString folder = GetFolder();
    for (auto item = m_items.rbegin(); item != m_items.rend(); ++item)
        (*item)->SetFolder(folder + (*item)->GetName() + u'/');
}

void CSoftTabletWnd::SetColumns(int32_t columns)
{
    // The base class sets the count on both this frame and the pane. Columns() then gives the
    // clamped value, at least 1, and that is what MAXCOL stores.
    CTabletScroller::SetColumns(columns);
    if (m_folderNode) {
        m_folderNode->SetMaxCol(Columns());
        m_folderNode->SaveValues();
    }
    LayoutScroller();
    update();
}

CTabletButton* CSoftTabletWnd::ButtonOf(const QString& name) const
{
    // Buttons without an item are skipped, and the first match wins when names repeat.
    for (CTabletButton* button : Pane()->Buttons())
        if (button->Item() && button->Item()->GetName() == name)
            return button;
    return nullptr;
}

QStringList CSoftTabletWnd::ItemNames() const
{
    QStringList names;
    for (const auto& item : m_items)
        names << item->GetName();
    return names;
}

TabletItem* CSoftTabletWnd::SelectedItem() const
{
    // Button returns null for index -1, so no selection gives a null item.
    const CTabletButton* button = Pane()->Button(Pane()->Selected());
    return button ? button->Item() : nullptr;
}

void CSoftTabletWnd::mousePressEvent(QMouseEvent* event)
{
    // The corner between the two bars lies outside the pane: the same menu.
    if (event->button() == Qt::RightButton) {
        try {
            // The event's position is already in this window's coordinates, so no mapping is
            // needed before the popup.
            OnRButtonDown(event->position().toPoint());
        } catch (...) {
        }
        return;
    }
    CTabletScroller::mousePressEvent(event);
}
