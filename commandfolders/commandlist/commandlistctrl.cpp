/*
 * Builds and drives the Command List widget. Create makes the list from the folder node's settings
 * and calls OnCreate, which sets up the image lists, the hidden column and the items, then sizes
 * the column. The two view commands switch between one column of small icons and a wrapping grid
 * of large icons. ArrangeIcons runs after each switch and each resize, and in large-icon view it
 * recomputes the grid cell from the labels. A left press runs the row under the pointer and a
 * right press opens the context menu; a left press that then moves far enough starts a drag, and
 * while m_dragging is set the move and release handlers pass the pointer to the drag methods.
 */
#include "commandfolders/commandlist/commandlistctrl.h"

#include "bar/base/loadbmpfile.h"
#include "bar/controls/iconcell.h"
#include "bar/controls/listbackground.h"
#include "bar/drawing/runners.h"
#include "bar/nodes/foldernode.h"
#include "commandfolders/items/itemstorage.h"
#include "ui/commandmenu.h"

#include <QApplication>
#include <QMouseEvent>

CCommandListCtrl::CCommandListCtrl(int32_t index, const QString& childKey, QWidget* owner)
    : CBkImgListCtrl(owner), m_index(index), m_regKey(childKey), m_owner(owner)
{
    // The menu of a right click opens from the keyboard too (its handler takes viewport points).
    ui::openMenuFromKeys(this, [this](const QPoint& point) {
        // Any exception is dropped here so that it never leaves the key handler.
        try {
            OnRButtonDown(viewport()->mapFrom(this, point));
        } catch (...) {
        }
    });
    // The object name is "folder" followed by 6000 + index; for example, index 3 gives
    // "folder6003".
    setObjectName(QStringLiteral("folder%1").arg(6000 + index));
    SetListBackground(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setMovement(QListView::Static);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CCommandListCtrl::~CCommandListCtrl()
{
    // The rows point at the records: they go first.
    clear();
}

// ---- The folder node's content ---------------------------------------------------------------

IFolderContent* CCommandListCtrl::Create(CFolderNode& folder, QWidget* owner)
{
    // The list gets its node, icon sizes, background and folder before OnCreate runs, because
    // OnCreate needs the sizes for its image lists and LoadItems needs the key and folder to read
    // the items.
    auto* list = new CCommandListCtrl(folder.GetIndex(), folder.GetChildKey(), owner);
    list->SetFolderNode(&folder);
    list->SetLargeIconSize(folder.GetLimgX(), folder.GetLimgY());
    list->SetSmallIconSize(folder.GetSimgX(), folder.GetSimgY());
    list->SetBkImg(folder.GetBkImg());
    list->SetFolder(folder.GetFolder());
    list->OnCreate();
    return list;
}

void CCommandListCtrl::UpdatePaths(CFolderNode& folder)
{
    // Both follow a rename: the key is used by later reads and writes, and the records' folders
    // are rebuilt from the node's present folder.
    SetRegKey(folder.GetChildKey());
    UpdateItemPaths();
}

QString CCommandListCtrl::GetFolder() const
{
    // When a node is set its folder wins, so a renamed folder shows up at once; m_folder only
    // serves a list that has no node.
    return m_folderNode ? m_folderNode->GetFolder() : m_folder;
}

void CCommandListCtrl::OnCreate()
{
    SetListBackground(this);
    const QSize large = LargeIconSize();
    const QSize small = SmallIconSize();
    // The image lists are made before LoadItems, which adds one small and one large image for each
    // item.
    m_smallImages.Create(small.width(), small.height(), ui::ILC_COLOR24 | ui::ILC_MASK, 4);
    m_largeImages.Create(large.width(), large.height(), ui::ILC_COLOR24 | ui::ILC_MASK, 4);
    // One column whose header is never shown.
    InsertColumn(0, QStringLiteral("Hidden"), kLeft, 30);
    // A background is set only when a path is given and the file loads; otherwise the list keeps
    // what SetListBackground gave it.
    QPixmap background;
    if (!m_bkImg.isEmpty() && LoadBmpFile(m_bkImg, background))
        SetBkImage(background);
    OnSmallIcon();
    LoadItems();
    // As wide as the widest row, with room to spare.
    const QFontMetrics fm(font());
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        widest = std::max(widest, small.width() + fm.horizontalAdvance(item(row)->text() + QStringLiteral("  ")));
    // Each row counts the small icon width plus its text with two spaces. For example, 16-pixel
    // icons and a widest row of 96 give 96 + 16 + 100 = 212, and the mask keeps the result to 16
    // bits.
    SetColumnWidth(0, (widest + small.width() + 100) & 0xFFFF);
}

// ---- Views ------------------------------------------------------------------------------------

void CCommandListCtrl::OnSmallIcon()
{
    // OnBeginDrag reads this flag and only drags in small-icon view; the context menu also reads
    // it to check its view entries.
    m_smallView = true;
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setWordWrap(false);
    // An empty grid size lets each row take its own size; only the large-icon view sets a grid.
    setGridSize(QSize());
    setIconSize(SmallIconSize());
    ArrangeIcons();
}

void CCommandListCtrl::OnLargeIcon()
{
    m_smallView = false;
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    // Rows of icons across the pane, wrapping into the next row; the small icons' single column
    // set the flow the other way.
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    setIconSize(LargeIconSize());
    ArrangeIcons();
}

void CCommandListCtrl::ArrangeIcons()
{
    // In large-icon view the cell is worked out by IconCellSize from the icon size plus 10 by 20,
    // all the labels, and the viewport width. For example, 32 by 32 icons start from 42 by 52.
    if (!m_smallView) {
        QStringList labels;
        for (int row = 0; row < count(); ++row)
            labels << item(row)->text();
        const int room = viewport()->width();
        setGridSize(IconCellSize(this, LargeIconSize() + QSize(10, 20), labels, room));
    }
    // The rows are laid out again at once, and the viewport is repainted so that icons and
    // background follow.
    doItemsLayout();
    viewport()->update();
}

void CCommandListCtrl::resizeEvent(QResizeEvent* event)
{
    CBkImgListCtrl::resizeEvent(event);
    // Every resize replaces the width that OnCreate computed with the widget width less 5. The
    // grid is then refitted to the new width.
    SetColumnWidth(0, width() - 5);
    ArrangeIcons();
}

// ---- Running ----------------------------------------------------------------------------------

int CCommandListCtrl::HitTest(const QPoint& point) const
{
    const QListWidgetItem* under = itemAt(point);
    // Returns -1 off any row; GetItem(-1) gives null, so callers read that as "no item".
    return under ? row(under) : -1;
}

void CCommandListCtrl::RunItem(int row)
{
    const CommandItem* item = GetItem(row);
    if (!item)
        return;
    RunItemCommand(item->ProgramPath(), GroupFolderOf(m_folderNode), item->GetFolder(), item->GetCommand());
}

void CCommandListCtrl::mousePressEvent(QMouseEvent* event)
{
    // Points are handled as viewport coordinates, the same as HitTest and OnRButtonDown take.
    const QPoint point = event->position().toPoint();
    // Nothing may leave an event handler: a failure is reported where it happens.
    try {
        if (event->button() == Qt::RightButton) {
            OnRButtonDown(point);
            return;
        }
        // The base class handles the press first, so the selection is updated before the item
        // runs; only the left button goes further.
        CBkImgListCtrl::mousePressEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        // The row and point are kept for mouseMoveEvent. Because the item runs on the press
        // itself, a row that is then dragged has already run.
        m_pressRow = HitTest(point);
        m_pressPoint = point;
        if (m_pressRow >= 0)
            RunItem(m_pressRow);
    } catch (...) {
        // A failure clears the pressed row so that a later move does not start a drag.
        m_pressRow = -1;
    }
}

void CCommandListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    try {
        if (m_dragging) {
            OnDragMove(point);
            return;
        }
        // For example, with a press at (5,5) and the pointer at (9,6), the Manhattan length is 5;
        // if the start-drag distance is 10, nothing starts yet.
        if ((event->buttons() & Qt::LeftButton) && m_pressRow >= 0
            && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            const int row = m_pressRow;
            // The row is cleared first so the drag starts only once. In large-icon view
            // OnBeginDrag only switches the view, and m_dragging stays false.
            m_pressRow = -1;
            OnBeginDrag(row, m_pressPoint);
            if (m_dragging)
                OnDragMove(point);
            return;
        }
    } catch (...) {
        // A failure ends the drag state, and the move still reaches the base class.
        m_dragging = false;
    }
    CBkImgListCtrl::mouseMoveEvent(event);
}

void CCommandListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Every release clears the pressed row. Only a left-button release during a drag drops the
    // row.
    m_pressRow = -1;
    try {
        if (m_dragging && event->button() == Qt::LeftButton)
            OnDragEnd(event->position().toPoint());
    } catch (...) {
        m_dragging = false;
    }
    CBkImgListCtrl::mouseReleaseEvent(event);
}
