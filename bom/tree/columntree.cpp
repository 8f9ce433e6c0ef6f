/*
 * Shows BOM counts as a three-level tree: drawing rows at the top, group rows under them and
 * entity rows under the groups. Entities are kept as EntityEntry records, in a doubly linked list
 * per group and in a per-drawing key index. Their rows are built lazily: when a group is expanded,
 * by expandAll, by an insert under the group, or by AddEntity with a key that is not a handle.
 * Until then, texts, counts and sorting come from the records. Drawing and group rows are found
 * through RowKey hashes (the tree's top index and each drawing's child index), which InsertRow,
 * SetCellText and DeleteRow keep in step.
 */
#include "bom/tree/columntree.h"

#include "bar/app/globals.h"
#include "bar/base/pathutils.h"
#include "bar/drawing/bomscan.h"
#include "bar/drawing/bomxdata.h"
#include "bar/drawing/drawingutils.h"
#include "bar/texts/messagetable.h"
#include "bom/tree/cellcut.h"
#include "bom/tree/columntreeframe.h"
#include "bom/tree/rowkeyorder.h"
#include "bom/tree/sortheaderctrl.h"
#include "ui/syscolors.h"

#include "cad/editor.h"
#include "ui/dialogunits.h"

#include <QApplication>
#include <algorithm>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// InsertRow splits a single string into column texts on this character.
constexpr QChar kSeparator = QChar(0xFF);

// A column's alignment: 0 left, 1 right, 2 centre.
Qt::Alignment HorizontalAlignment(int align)
{
    // Any value other than 1 or 2 gives left alignment.
    return align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

// Paints a cell: the row's colour on the list's background (or the selection's colours), the
// text cut to the cell and aligned as its column.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(CColumnTree* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // When Row gives no ColumnTreeItem, nothing is painted for the cell, not even the
        // selection fill.
        const ColumnTreeItem* row = CColumnTree::Row(m_tree->itemFromIndex(index));
        if (!row)
            return;
        painter->save();
        // Clipping keeps a long text or the icon from spilling into the next column.
        painter->setClipRect(option.rect);
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, ui::GetSysColor(ui::COLOR_HIGHLIGHT));
        int left = option.rect.left();
        if (index.column() == 0) {
            const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
            if (!icon.isNull()) {
                // The 16-pixel icon is centred vertically; in a 20-pixel row it sits at top + 2,
                // and the text starts 18 pixels further right.
                icon.paint(painter, QRect(left, option.rect.top() + (option.rect.height() - 16) / 2, 16, 16));
                left += 18;
            }
        }
        // Measured from where the text starts to the cell's right edge; CutCellText then shortens
        // the text to fit this width less 8 pixels.
        const int width = option.rect.right() + 1 - left;
        const QString text = CutCellText(row->GetColumnText(index.column()), width,
                                         [&](const QString& t) { return option.fontMetrics.horizontalAdvance(t); });
        // An unselected cell keeps the list's base colour behind it; only the text takes the row's
        // colour.
        painter->setPen(selected ? ui::GetSysColor(ui::COLOR_HIGHLIGHTTEXT) : row->m_color);
        const Qt::Alignment h = HorizontalAlignment(m_tree->GetColumnAlign(index.column()));
        // Inset 2 pixels on the left and 4 on the right, so a 100-pixel width gives a 94-pixel box
        // at left + 2. A cell too narrow for a valid box draws no text.
        const QRect box(left + 2, option.rect.top(), width - 6, option.rect.height());
        if (!text.isEmpty() && box.isValid())
            painter->drawText(box, int(h | Qt::AlignVCenter) | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    CColumnTree* m_tree;
};

}  // namespace

CColumnTree::CColumnTree(CColumnTreeFrame* frame) : QTreeWidget(frame), m_frame(frame)
{
    // The header keeps a sort state per column, which the section-click handler reads and
    // SortAllLevels writes.
    m_header = new CSortHeaderCtrl(this);
    setHeader(m_header);
    m_header->setSectionsClickable(true);
    // Starts with no columns; InsertColumn adds them one at a time.
    setColumnCount(0);
    setItemDelegate(new CellDelegate(this));
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setExpandsOnDoubleClick(true);
    QPalette pal = palette();
    // The base colour comes from kBackground; the delegate fills only selected cells itself.
    pal.setColor(QPalette::Base, QColor::fromRgb(kBackground));
    setPalette(pal);
    // The first expansion of a group builds its entity rows. Drawing rows and groups that are
    // already built expand without this.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (GetRowLevel(item) == 1)
            MakeEntityRows(Row(item));
    });
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) {
        // Ascending unless this column was sorted ascending last.
        const int state = m_header->GetSortState(column);
        // A state of -1 (never sorted) or 1 sorts ascending and 0 sorts descending. SortAllLevels
        // stores 0 for ascending, so clicks on the same column alternate.
        SortAllLevels(column, state == -1 || state == 1);
    });
}

CColumnTree::~CColumnTree()
{
    m_topIndex.clear();
}

int CColumnTree::InsertColumn(int index, const QString& title, int align, int width)
{
    const int count = columnCount();
    // The index is clamped and returned: -3 inserts first, and 99 with 4 columns appends at 4.
    index = std::clamp(index, 0, count);
    QTreeWidgetItem* head = headerItem();
    QStringList titles;
    QList<int> aligns;
    // The existing titles and alignments are read out, shifted by the insert and written back,
    // because setColumnCount only adds at the end. The alignment is kept as UserRole data for
    // GetColumnAlign.
    for (int c = 0; c < count; ++c) {
        titles << head->text(c);
        aligns << head->data(c, Qt::UserRole).toInt();
    }
    titles.insert(index, title);
    aligns.insert(index, align);
    setColumnCount(count + 1);
    for (int c = 0; c <= count; ++c) {
        head->setText(c, titles[c]);
        head->setData(c, Qt::UserRole, aligns[c]);
        head->setTextAlignment(c, HorizontalAlignment(aligns[c]) | Qt::AlignVCenter);
    }
    // The width was given for the platform's font.
    if (width >= 0)
        setColumnWidth(index, ui::DialogUnits(font()).ScaledX(width));
    // The first column shows the up mark before any sort.
    if (count == 0)
        m_header->SetSortState(0, 0);
    return index;
}

int CColumnTree::GetColumnWidth(int column) const
{
    // Gives 0 for a column out of range instead of failing.
    return column >= 0 && column < columnCount() ? columnWidth(column) : 0;
}

int CColumnTree::GetColumnAlign(int column) const
{
    // An unknown column counts as left-aligned (0).
    return column >= 0 && column < columnCount() ? headerItem()->data(column, Qt::UserRole).toInt() : 0;
}

int CColumnTree::TotalWidth() const
{
    int total = 0;
    for (int c = 0; c < columnCount(); ++c)
        total += columnWidth(c);
    return total;
}

ColumnTreeItem* CColumnTree::InsertRow(const QString& text, int image, ColumnTreeItem* parent)
{
    // A text of three fields joined by the separator becomes three column texts; a text with no
    // separator fills column 0 only.
    return InsertRow(text.split(kSeparator), image, parent);
}

ColumnTreeItem* CColumnTree::InsertRow(const QStringList& columns, int image, ColumnTreeItem* parent)
{
    // The row is attached before it is indexed, because IndexKey and Index find its level through
    // its parent chain.
    ColumnTreeItem* row = AttachRow(columns, image, parent);
    Index(row, IndexKey(row));
    return row;
}

ColumnTreeItem* CColumnTree::InsertRow(const QStringList& columns, int image, ColumnTreeItem* parent, const RowKey& key)
{
    ColumnTreeItem* row = AttachRow(columns, image, parent);
    // The caller's key must equal the key IndexKey derives; this is checked in debug builds only.
    Q_ASSERT(key == IndexKey(row));
    Index(row, key);
    return row;
}

ColumnTreeItem* CColumnTree::AttachRow(const QStringList& columns, int image, ColumnTreeItem* parent)
{
    // A row under a group follows the group's entities, which need their rows first.
    if (GetRowLevel(parent) == 1)
        MakeEntityRows(parent);
    auto* row = new ColumnTreeItem(columns);
    // An image number outside the list leaves the row without an icon.
    if (image >= 0 && image < m_images.size())
        row->setIcon(0, m_images[image]);
    if (parent)
        parent->addChild(row);
    else
        addTopLevelItem(row);
    return row;
}

bool CColumnTree::SetCellText(ColumnTreeItem* row, int column, const QString& text)
{
    if (!row)
        return false;
    // Columns 0 and 1 make up keys (a group's key uses both, other rows use column 0), so the row
    // leaves its index under the old key and re-enters under the new one. Other columns leave the
    // index alone.
    const bool keyColumn = column <= 1;
    if (keyColumn)
        Unindex(row);
    row->SetColumnText(column, text);
    if (keyColumn)
        Index(row, IndexKey(row));
    return true;
}

bool CColumnTree::SetCellCount(ColumnTreeItem* row, int column, long count)
{
    // A key column stores the count as plain text, clamped so that -5 shows as "0". A null row
    // returns false.
    if (!row || column <= 1)
        return row && SetCellText(row, column, QString::number(std::max(0L, count)));
    // Other columns keep the count as a number in the row, and the repaint is deferred.
    row->SetCount(column, count);
    RepaintLater();
    return true;
}

bool CColumnTree::SetCellLength(ColumnTreeItem* row, int column, double length, int decimals)
{
    // As with counts: a key column gets the formatted length as text, and another column keeps the
    // number.
    if (!row || column <= 1)
        return row && SetCellText(row, column, ColumnTreeItem::LengthText(length, decimals));
    row->SetLength(column, length, decimals);
    RepaintLater();
    return true;
}

void CColumnTree::RepaintLater()
{
    // Many updates in one pass collapse into one viewport update on the next event-loop turn. A
    // hidden tree skips it.
    if (m_repaintPending || !isVisible())
        return;
    m_repaintPending = true;
    QTimer::singleShot(0, this, [this] {
        m_repaintPending = false;
        viewport()->update();
    });
}

QString CColumnTree::GetCellText(const ColumnTreeItem* row, int column) const
{
    return row ? row->GetColumnText(column) : QString();
}

bool CColumnTree::SetRowColor(ColumnTreeItem* row, const QColor& color, bool redraw)
{
    if (!row)
        return false;
    row->m_color = color;
    if (redraw)
        viewport()->update();
    return true;
}

bool CColumnTree::SetRowData(ColumnTreeItem* row, int32_t value)
{
    if (!row)
        return false;
    row->m_data = value;
    return true;
}

int CColumnTree::GetRowLevel(const QTreeWidgetItem* row)
{
    // Null and top rows are level 0, children of top rows are 1, grandchildren are 2, and anything
    // deeper is 0 again.
    if (!row || !row->parent())
        return 0;
    if (!row->parent()->parent())
        return 1;
    return row->parent()->parent()->parent() ? 0 : 2;
}

RowKey CColumnTree::IndexKey(const ColumnTreeItem* row)
{
    // A group's key is its ID and name (columns 0 and 1), an entity's key is column 0, and a top
    // row gets a label key from column 0.
    switch (GetRowLevel(row)) {
    case 1:
        return RowKey(row->GetColumnText(0), row->GetColumnText(1));
    case 2:
        return RowKey(row->GetColumnText(0));
    default:
        return row->parent() ? RowKey(row->GetColumnText(0)) : RowKey::Label(row->GetColumnText(0));
    }
}

ColumnTreeItem* CColumnTree::DrawingOf(const ColumnTreeItem* row)
{
    const QTreeWidgetItem* item = row;
    // Climbs to the top-level row, which is the row's drawing.
    while (item && item->parent())
        item = item->parent();
    return Row(const_cast<QTreeWidgetItem*>(item));
}

QStringList CColumnTree::EntityKeysOf(const ColumnTreeItem* row)
{
    // An entity gives its own key. For any other row, the keys are its children's column 0 and,
    // while entity rows are unbuilt, the handle texts of its records.
    if (GetRowLevel(row) == 2)
        return {row->GetColumnText(0)};
    QStringList keys;
    for (int i = 0; i < row->childCount(); ++i)
        keys << ChildRow(row, i)->GetColumnText(0);
    if (!row->m_entityRowsMade)
        for (const EntityEntry* entity = row->m_firstEntity; entity; entity = entity->next)
            keys << entity->key.HandleText();
    return keys;
}

void CColumnTree::Index(ColumnTreeItem* row, RowKey key)
{
    row->m_indexKey = std::move(key);
    if (GetRowLevel(row) == 2) {
        // Entity rows are found through their drawing only (their group picks its own from the
        // few entities of the key): one index entry per counted entity, not two.
        EntityEntry* entity = row->m_entity;
        // A row inserted directly (not by AddEntity or MakeEntityRows) has no record yet. It gets
        // one appended to its group's list, so counts and lookups include it.
        if (!entity) {
            auto* group = Row(row->parent());
            entity = new EntityEntry;
            entity->group = group;
            entity->row = row;
            entity->prev = group->m_lastEntity;
            (group->m_lastEntity ? group->m_lastEntity->next : group->m_firstEntity) = entity;
            group->m_lastEntity = entity;
            ++group->m_entityCount;
            row->m_entity = entity;
        }
        // The record takes the row's current key, so after SetCellText re-keys the row, it is
        // found under the new key.
        entity->key = row->m_indexKey;
        IndexEntity(DrawingOf(row), entity);
        return;
    }
    // The first row of a key keeps its place in the index, as a walk from the first sibling finds it.
    QHash<RowKey, ColumnTreeItem*>& index = row->parent() ? Row(row->parent())->m_children : m_topIndex;
    // One lookup: no row is ever indexed as null.
    ColumnTreeItem*& first = index[row->m_indexKey];
    // A later row with the same key never replaces the first in the hash.
    if (!first)
        first = row;
}

void CColumnTree::Unindex(ColumnTreeItem* row)
{
    if (GetRowLevel(row) == 2) {
        if (row->m_entity)
            UnindexEntity(DrawingOf(row), row->m_entity);
        return;
    }
    QHash<RowKey, ColumnTreeItem*>& index = row->parent() ? Row(row->parent())->m_children : m_topIndex;
    auto it = index.find(row->m_indexKey);
    // Only the entry that points at this row is removed, so a duplicate row being re-keyed leaves
    // the first row of its key findable.
    if (it != index.end() && it.value() == row)
        index.erase(it);
}

void CColumnTree::IndexEntity(ColumnTreeItem* drawing, EntityEntry* entity)
{
    drawing->m_entities.Push(entity);
}

void CColumnTree::UnindexEntity(ColumnTreeItem* drawing, EntityEntry* entity)
{
    drawing->m_entities.Remove(entity);
}

uint16_t CColumnTree::KindNumber(const QString& kind)
{
    // A handful of kinds at most.
    for (qsizetype i = m_kinds.size() - 1; i >= 0; --i)
        if (m_kinds[i] == kind)
            return uint16_t(i);
    m_kinds << kind;
    return uint16_t(m_kinds.size() - 1);
}

EntityEntry* CColumnTree::AddEntity(ColumnTreeItem* group, const RowKey& key, const QString& text, const QString& kind,
                                    int32_t count, double length, int decimals)
{
    // Only a group row can hold entities; for any other row nothing is recorded and null is
    // returned.
    if (GetRowLevel(group) != 1)
        return nullptr;
    // Only an entity's key text is kept as a record: another text keeps its row (and its case).
    if (!key.IsHandle())
        MakeEntityRows(group);
    auto* entity = new EntityEntry;
    entity->key = key;
    entity->kind = KindNumber(kind);
    entity->count = count;
    entity->length = length;
    // Clamped to 0..8, so 12 becomes 8 and -1 becomes 0.
    entity->decimals = int8_t(std::clamp(decimals, 0, 8));
    entity->group = group;
    entity->prev = group->m_lastEntity;
    (group->m_lastEntity ? group->m_lastEntity->next : group->m_firstEntity) = entity;
    group->m_lastEntity = entity;
    ++group->m_entityCount;
    IndexEntity(DrawingOf(group), entity);
    // Once the rows are built, a row appears at once, showing the handle text when no text is
    // given. Otherwise the group only gets its expand button, so the lazy rows can be made on
    // expansion.
    if (group->m_entityRowsMade)
        group->addChild(NewEntityRow(entity, text.isEmpty() && key.IsHandle() ? key.HandleText() : text));
    else if (group->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
        group->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return entity;
}

void CColumnTree::DeleteEntity(EntityEntry* entity)
{
    ColumnTreeItem* group = entity->group;
    UnindexEntity(DrawingOf(group), entity);
    (entity->prev ? entity->prev->next : group->m_firstEntity) = entity->next;
    (entity->next ? entity->next->prev : group->m_lastEntity) = entity->prev;
    --group->m_entityCount;
    if (ColumnTreeItem* row = entity->row) {
        row->m_entity = nullptr;
        delete row;
    }
    delete entity;
}

long CColumnTree::EntityCount(const EntityEntry& entity)
{
    // Once a row exists it holds the live count and length, and the record's own values are read
    // only before that.
    return entity.row ? entity.row->GetCount(2) : entity.count;
}

double CColumnTree::EntityLength(const EntityEntry& entity)
{
    return entity.row ? entity.row->GetLength(3) : entity.length;
}

void CColumnTree::SetEntityLength(EntityEntry* entity, double length, int decimals)
{
    // With a row, the length goes through SetCellLength and its deferred repaint; without one, it
    // is stored in the record, clamped as in AddEntity.
    if (entity->row) {
        SetCellLength(entity->row, 3, length, decimals);
        return;
    }
    entity->length = length;
    entity->decimals = int8_t(std::clamp(decimals, 0, 8));
}

QString CColumnTree::EntityText(const EntityEntry& entity, int column) const
{
    if (entity.row)
        return entity.row->GetColumnText(column);
    // Without a row, the texts are rebuilt from the record: the handle, the kind name (empty for
    // an unknown number), the count and the length. Any other column is empty.
    switch (column) {
    case 0:
        return entity.key.HandleText();
    case 1:
        return m_kinds.value(entity.kind);
    case 2:
        return QString::number(entity.count);
    case 3:
        return ColumnTreeItem::LengthText(entity.length, entity.decimals);
    default:
        return QString();
    }
}

ColumnTreeItem* CColumnTree::NewEntityRow(EntityEntry* entity, const QString& text) const
{
    auto* row = new ColumnTreeItem(
        QStringList{text, m_kinds.value(entity->kind), QString::number(entity->count), QString(), QString()});
    // The fourth column's text comes from SetLength, so it matches the length format used
    // elsewhere.
    row->SetLength(3, entity->length, entity->decimals);
    row->m_data = ColumnTreeItem::kEntityRow;
    if (m_images.size() > 2)
        row->setIcon(0, m_images[2]);
    // The key is set directly rather than through Index, because the record is already in the
    // drawing's index.
    row->m_indexKey = entity->key;
    row->m_entity = entity;
    entity->row = row;
    return row;
}

void CColumnTree::MakeEntityRows(ColumnTreeItem* group)
{
    if (GetRowLevel(group) != 1 || group->m_entityRowsMade)
        return;
    // The flag is set first; from now on the rows, not the records, are read for texts, counts and
    // sorting.
    group->m_entityRowsMade = true;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(group->m_entityCount);
    for (EntityEntry* entity = group->m_firstEntity; entity; entity = entity->next)
        rows << NewEntityRow(entity, entity->key.HandleText());
    // One insertion for the view, not one a row.
    group->addChildren(rows);
    // With the rows in place, the expand button follows the real children again.
    group->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void CColumnTree::expandAll()
{
    // Entity rows are built for every group before the base expansion, so each group opens with
    // its rows.
    for (int i = 0; i < topLevelItemCount(); ++i)
        for (int g = 0; g < TopRow(i)->childCount(); ++g)
            MakeEntityRows(ChildRow(TopRow(i), g));
    QTreeWidget::expandAll();
}

void CColumnTree::SortEntities(ColumnTreeItem* group, int column, bool ascending) const
{
    // Only unbuilt records are reordered here, since built rows are ordered by the row sort. Fewer
    // than two records need no sort.
    if (group->m_entityRowsMade || group->m_entityCount < 2)
        return;
    std::vector<std::pair<QString, EntityEntry*>> entities;
    entities.reserve(group->m_entityCount);
    for (EntityEntry* entity = group->m_firstEntity; entity; entity = entity->next)
        entities.emplace_back(EntityText(*entity, column), entity);
    // Stable, so records with equal texts keep their current order.
    std::stable_sort(entities.begin(), entities.end(), [&](const auto& a, const auto& b) {
        const int r = CompareRowTexts(a.first, b.first);
        return ascending ? r < 0 : r > 0;
    });
    EntityEntry* prev = nullptr;
    // Relinks the list in sorted order: records B, A, C sorted ascending on column 0 become head
    // A, then B, then tail C with no next. At least two records exist here, so prev is set after
    // the loop.
    for (const auto& [text, entity] : entities) {
        entity->prev = prev;
        (prev ? prev->next : group->m_firstEntity) = entity;
        prev = entity;
    }
    prev->next = nullptr;
    group->m_lastEntity = prev;
}

bool CColumnTree::DeleteRow(ColumnTreeItem* row)
{
    if (!row)
        return false;
    // An entity goes with its record. A group's entities go from their drawing's index (the
    // group deletes them); the row itself goes from its parent's index.
    switch (GetRowLevel(row)) {
    case 2:
        if (row->m_entity) {
            // The record removes its row as well, so the general deletion below is skipped.
            DeleteEntity(row->m_entity);
            return true;
        }
        break;
    case 1: {
        ColumnTreeItem* drawing = DrawingOf(row);
        for (EntityEntry* entity = row->m_firstEntity; entity; entity = entity->next)
            UnindexEntity(drawing, entity);
        break;
    }
    default:
        break;
    }
    Unindex(row);
    // Whether the row is top-level, and its key, are read before the delete, since the row cannot
    // be used afterwards.
    const bool top = !row->parent();
    const RowKey key = row->m_indexKey;
    delete row;
    // Another top row of the same label takes the place in the index.
    if (top && !m_topIndex.contains(key))
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (TopRow(i)->m_indexKey == key) {
                m_topIndex.insert(key, TopRow(i));
                break;
            }
    return true;
}

bool CColumnTree::DeleteAllRows()
{
    // Updates and a wait cursor bracket the clear. The top index is emptied first, so it never
    // points at a deleted row. This always returns true.
    setUpdatesEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_topIndex.clear();
    clear();
    QApplication::restoreOverrideCursor();
    setUpdatesEnabled(true);
    return true;
}

void CColumnTree::SortChildren(int column, bool ascending, ColumnTreeItem* parent)
{
    // The tree sorts every level at once; one level's rows are sorted detached so that nothing
    // else moves.
    QTreeWidgetItem* level = parent ? static_cast<QTreeWidgetItem*>(parent) : invisibleRootItem();
    if (GetRowLevel(parent) == 1)
        SortEntities(parent, column, ascending);
    // Taking the children out and adding them back sorts this level only; the header indicator
    // still moves to the column.
    QList<QTreeWidgetItem*> rows = level->takeChildren();
    header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int r = CompareRowTexts(a->text(column), b->text(column));
        return ascending ? r < 0 : r > 0;
    });
    level->addChildren(rows);
}

void CColumnTree::SortAllLevels(int column, bool ascending)
{
    // The header keeps a single sort state: 0 for ascending or 1 for descending on the sorted
    // column.
    m_header->ClearSortStates();
    m_header->SetSortState(column, ascending ? 0 : 1);
    // Records of unbuilt groups are sorted here because the tree's own sort sees only rows.
    for (int i = 0; i < topLevelItemCount(); ++i)
        for (int g = 0; g < TopRow(i)->childCount(); ++g)
            if (GetRowLevel(ChildRow(TopRow(i), g)) == 1)
                SortEntities(ChildRow(TopRow(i), g), column, ascending);
    sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    viewport()->update();
}

ColumnTreeItem* CColumnTree::FindDrawingRow(const RowKey& label) const
{
    // Null when no top row has this label.
    return m_topIndex.value(label);
}

ColumnTreeItem* CColumnTree::FindGroupRow(const ColumnTreeItem* drawingRow, const RowKey& idAndName) const
{
    // Looks only in this drawing's group index; a null drawing gives null.
    return drawingRow ? drawingRow->m_children.value(idAndName) : nullptr;
}

EntityEntry* CColumnTree::FindEntity(const ColumnTreeItem* groupRow, const RowKey& key) const
{
    if (GetRowLevel(groupRow) != 1)
        return nullptr;
    // Only rows inserted as such can repeat a key in a group: the first row of them.
    EntityEntry* found = nullptr;
    int foundAt = -1;
    // Among this group's records of the key, the first found wins unless both have rows. Then the
    // higher row wins, so rows at child positions 4 and then 1 give the one at 1.
    for (EntityEntry* entity = Row(groupRow->parent())->m_entities.First(key); entity; entity = entity->nextOfKey) {
        if (entity->group != groupRow)
            continue;
        if (!found) {
            found = entity;
            continue;
        }
        if (!found->row || !entity->row)
            continue;
        if (foundAt < 0)
            foundAt = groupRow->indexOfChild(found->row);
        if (const int at = groupRow->indexOfChild(entity->row); at < foundAt) {
            found = entity;
            foundAt = at;
        }
    }
    return found;
}

QList<EntityEntry*> CColumnTree::FindEntities(const ColumnTreeItem* drawingRow, const RowKey& key) const
{
    QList<EntityEntry*> entities;
    // Every record of the key across all groups of the drawing, in the index's order.
    if (drawingRow)
        for (EntityEntry* entity = drawingRow->m_entities.First(key); entity; entity = entity->nextOfKey)
            entities << entity;
    return entities;
}

void CColumnTree::GetDrawingRowTexts(QStringList& labels) const
{
    // Appends to labels without clearing it first.
    for (int i = 0; i < topLevelItemCount(); ++i)
        labels << TopRow(i)->GetColumnText(0);
}

BomCounts CColumnTree::GetCounts() const
{
    BomCounts counts;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const ColumnTreeItem* d = TopRow(i);
        // Drawing rows supply columns 0, 2 and 3, group rows columns 0 to 4, and entities columns
        // 0 to 3.
        BomDrawingCount drawing{d->GetColumnText(0), d->GetColumnText(2), d->GetColumnText(3), {}};
        for (int g = 0; g < d->childCount(); ++g) {
            const ColumnTreeItem* r = ChildRow(d, g);
            BomGroupCount group{r->GetColumnText(0), r->GetColumnText(1), r->GetColumnText(2),
                                r->GetColumnText(3), r->GetColumnText(4), {}};
            for (int e = 0; e < r->childCount(); ++e) {
                const ColumnTreeItem* x = ChildRow(r, e);
                group.entities.push_back({x->GetColumnText(0), x->GetColumnText(1), x->GetColumnText(2), x->GetColumnText(3)});
            }
            // Unbuilt groups are read from their records through EntityText, so unexpanded groups
            // are counted too.
            if (!r->m_entityRowsMade)
                for (const EntityEntry* x = r->m_firstEntity; x; x = x->next)
                    group.entities.push_back({EntityText(*x, 0), EntityText(*x, 1), EntityText(*x, 2), EntityText(*x, 3)});
            drawing.groups.push_back(std::move(group));
        }
        counts.push_back(std::move(drawing));
    }
    return counts;
}

ColumnTreeItem* CColumnTree::ContextRow() const
{
    // The row under the point where the menu was opened, so a command knows its target after the
    // menu has closed.
    return Row(itemAt(m_contextPoint));
}

void CColumnTree::Highlight(const QStringList& keys)
{
    // The previous keys are unhighlighted before the new ones are stored, so only the latest set
    // stays highlighted; the drawing display is then refreshed.
    UnhighlightEntities(m_highlight);
    m_highlight = keys;
    HighlightEntities(m_highlight);
    cad::updateDisplay();
}

void CColumnTree::ActivateRow(ColumnTreeItem* row)
{
    if (!row)
        return;
    // A General BOM window's rows stand for entities only while its counting is live.
    if (m_frame && m_frame->m_generalBom && GetGenBomPageCount() <= 0)
        return;
    const ColumnTreeItem* drawing = DrawingOf(row);
    // A drawing row only switches drawing. Group and entity rows switch to their drawing and also
    // highlight their entity keys. Any other data value does nothing.
    switch (row->m_data) {
    case ColumnTreeItem::kDrawingRow:
        ActivateDrawingByName(GetPathFromDrawingLabel(row->GetColumnText(0)));
        break;
    case ColumnTreeItem::kGroupRow:
    case ColumnTreeItem::kEntityRow:
        ActivateDrawingByName(GetPathFromDrawingLabel(drawing->GetColumnText(0)));
        Highlight(EntityKeysOf(row));
        break;
    default:
        break;
    }
}

void CColumnTree::mousePressEvent(QMouseEvent* event)
{
    // The base press runs first, so selection and expansion happen before the row is activated.
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    // On the row's picture or text, not on its indent or button.
    ColumnTreeItem* row = Row(itemAt(event->position().toPoint()));
    if (!row)
        return;
    const QRect cell = visualRect(indexFromItem(row, 0));
    // A press left of column 0's cell, on the indent or the expand button, does not activate the
    // row.
    if (event->position().toPoint().x() < cell.left())
        return;
    ActivateRow(row);
}

QMenu* CColumnTree::BuildContextMenu()
{
    auto* menu = new QMenu(this);
    // Deleted on close, so each right click builds a fresh menu with the current enabled states.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each action stores its command number as data, and RunCommand dispatches on it when the
    // action is triggered.
    auto add = [&](int id, const char* text) {
        QAction* action = menu->addAction(tr(text));
        action->setData(id);
        return action;
    };
    add(ID_EXPORT_TEXT, "Export Data To Text File");
    add(ID_EXPORT_ESTIMATE, "Export Data To Estimate Software");
    add(ID_EXPORT_DWG, "Export Data to DWG");
    menu->addSeparator();
    QAction* modify = add(ID_MODIFY_BOM, "Modify BOM");
    QAction* erase = add(ID_ERASE_BOM, "Erase BOM");
    QAction* refresh = add(ID_REFRESH_BOM, "Refresh BOM");
    menu->addSeparator();
    add(ID_SUB_ITEM, "Sub-Item");
    menu->addSeparator();
    add(ID_CANCEL, "Cancel");
    // A General BOM window's rows carry no BOM data to change; a BOM page's rows are live.
    const bool general = m_frame && m_frame->m_generalBom;
    modify->setEnabled(!general);
    erase->setEnabled(!general);
    refresh->setEnabled(general);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) { RunCommand(action->data().toInt()); });
    return menu;
}

void CColumnTree::contextMenuEvent(QContextMenuEvent* event)
{
    // Stored before the popup, because the menu does not block and its command runs later, reading
    // this point through ContextRow.
    m_contextPoint = event->pos();
    BuildContextMenu()->popup(event->globalPos());
}

void CColumnTree::RunCommand(int command)
{
    // Cancel and unknown numbers do nothing.
    switch (command) {
    case ID_EXPORT_TEXT:
        OnExportDataToTextFile();
        break;
    case ID_EXPORT_ESTIMATE:
        OnExportDataToEstimate();
        break;
    case ID_EXPORT_DWG:
        OnExportDataToDwg();
        break;
    case ID_MODIFY_BOM:
        OnModifyBom();
        break;
    case ID_ERASE_BOM:
        OnEraseBom();
        break;
    case ID_REFRESH_BOM:
        OnRefreshBom();
        break;
    case ID_SUB_ITEM:
        OnSubItem();
        break;
    default:
        break;
    }
}

void CColumnTree::OnRefreshBom()
{
    DeleteAllRows();
    // The scan reaches General BOM pages whatever the switch of their live counting says.
    const int32_t saved = g_genBomPageCount;
    // The switch is forced on for the scan and restored afterwards, so a refresh rebuilds the rows
    // whatever it was set to.
    g_genBomPageCount = 1;
    ScanDrawingsForBom();
    g_genBomPageCount = saved;
}
