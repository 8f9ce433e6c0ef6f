/*
 * A single-selection report list whose rows are reordered by dragging, with at most one row ticked
 * and each row's data in column 0 under Qt::UserRole. The press, move and release handlers tell a
 * click from a drag by the platform's drag distance. BeginDrag then grabs the mouse and shows a
 * picture of the row, mouseMoveEvent moves that picture, and EndDrag releases the mouse and places
 * the row through MoveRow. Ticking a row through itemChanged unticks every other row.
 */
#include "bar/controls/dragorderlistctrl.h"
#include "ui/dialogunits.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

namespace {
constexpr int kDataRole = Qt::UserRole;
}  // namespace

CDragOrderListCtrl::CDragOrderListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    // A report list: no tree lines, whole rows selected, one at a time.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setColumnCount(0);
    // The last column (the names) takes the list's width that the others leave: a name is not
    // cut while the list has room for it.
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        try {
            OnItemChanged(item, column);
        } catch (...) {
            // A failed update leaves the ticks as they are.
        }
    });
}

CDragOrderListCtrl::~CDragOrderListCtrl() = default;

void CDragOrderListCtrl::InsertColumn(int column, const QString& caption, int width)
{
    // Columns are rebuilt from the current captions and widths with the new one inserted, since
    // setHeaderLabels replaces them all; an index outside the range is clamped, so a large one
    // appends.
    QStringList captions;
    for (int i = 0; i < columnCount(); ++i)
        captions << headerItem()->text(i);
    column = qBound(0, column, int(captions.size()));
    captions.insert(column, caption);
    QList<int> widths;
    for (int i = 0; i < columnCount(); ++i)
        widths << columnWidth(i);
    widths.insert(column, 0);
    setColumnCount(int(captions.size()));
    setHeaderLabels(captions);
    // The width was given for the platform's font; the caption is never cut.
    widths[column] = ui::DialogUnits(font()).ColumnWidth(*header(), column, width);
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths[i]);
}

int CDragOrderListCtrl::AddRow(const QStringList& texts, void* data)
{
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, kDataRole, QVariant::fromValue(data));
    for (int i = 0; i < texts.size(); ++i)
        item->setText(i + 1, texts[i]);
    const QSignalBlocker block(this);
    addTopLevelItem(item);
    return indexOfTopLevelItem(item);
}

QString CDragOrderListCtrl::RowText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void* CDragOrderListCtrl::RowData(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, kDataRole).value<void*>() : nullptr;
}

bool CDragOrderListCtrl::IsChecked(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

void CDragOrderListCtrl::SetChecked(int row, bool checked)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

int CDragOrderListCtrl::CheckedRow() const
{
    for (int row = 0; row < RowCount(); ++row)
        if (IsChecked(row))
            return row;
    return -1;
}

void CDragOrderListCtrl::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Only a tick in column 0 acts; the unticks made below re-enter here as Unchecked and return
    // at once.
    if (column != 0 || item->checkState(0) != Qt::Checked)
        return;
    // At most one row is ticked.
    for (int row = 0; row < RowCount(); ++row) {
        QTreeWidgetItem* other = topLevelItem(row);
        if (other != item && other->checkState(0) != Qt::Unchecked)
            other->setCheckState(0, Qt::Unchecked);
    }
}

void CDragOrderListCtrl::BeginDrag(int row, const QPoint& point)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || m_dragging)
        return;
    m_dragRow = row;

    // The drag image: a picture of the row that follows the pointer by its hot spot.
    const QRect rowRect = visualItemRect(item);
    // The picture spans the viewport's width at the row's height.
    const QPixmap picture = viewport()->grab(QRect(0, rowRect.top(), viewport()->width(), rowRect.height()));
    m_dragImage.Begin(viewport(), picture, QPoint(kHotSpot, kHotSpot), point);

    m_lastPoint = point;
    m_dragging = true;
    m_dropRow = -1;
    // Grabbing the mouse keeps the move and release events coming to the list even when the
    // pointer leaves it.
    viewport()->grabMouse();
}

void CDragOrderListCtrl::EndDrag(const QPoint& point)
{
    if (!m_dragging)
        return;
    m_lastPoint = point;
    viewport()->releaseMouse();
    m_dragging = false;
    m_dragImage.End();

    // Nothing under the pointer, as below the last row, drops at the end.
    QTreeWidgetItem* under = itemAt(m_lastPoint + QPoint(0, kDropOffset));
    m_dropRow = under ? indexOfTopLevelItem(under) : RowCount();
    MoveRow(m_dragRow, m_dropRow);
    m_dragRow = -1;
}

void CDragOrderListCtrl::MoveRow(int from, int drop)
{
    if (from < 0 || from >= RowCount())
        return;
    if (drop < 0 || drop > RowCount())
        drop = RowCount();
    // The row goes in before the drop row; taking it out first shifts the rows below it up.
    const int to = drop > from ? drop - 1 : drop;
    if (to == from)
        return;
    // Signals are blocked while the item is out of the list; the taken item keeps its texts, data
    // and tick.
    const QSignalBlocker block(this);
    QTreeWidgetItem* item = takeTopLevelItem(from);
    insertTopLevelItem(to, item);
    setCurrentItem(item);
}

void CDragOrderListCtrl::mousePressEvent(QMouseEvent* event)
{
    m_pressRow = -1;
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        if (QTreeWidgetItem* item = itemAt(point)) {
            m_pressRow = indexOfTopLevelItem(item);
            m_pressPoint = point;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void CDragOrderListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_dragging) {
        m_lastPoint = point;
        m_dragImage.Move(point);
        return;
    }
    // A drag starts only after the pointer travels the platform's drag distance from a press on a
    // row, and it starts at the press point, so the image appears where the press was.
    if ((event->buttons() & Qt::LeftButton) && m_pressRow >= 0
        && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        try {
            BeginDrag(m_pressRow, m_pressPoint);
            m_lastPoint = point;
        } catch (...) {
            // A failed start leaves the list not dragging; the press is forgotten either way, so
            // one press starts at most one drag.
            m_dragging = false;
        }
        m_pressRow = -1;
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CDragOrderListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressRow = -1;
    // The release that ends a drag goes no further than EndDrag and is not passed on to
    // QTreeWidget.
    if (m_dragging && event->button() == Qt::LeftButton) {
        try {
            EndDrag(event->position().toPoint());
        } catch (...) {
            m_dragging = false;
        }
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}
