/*
 * Keeps a BOM row's column texts in the row's own list and serves them to the view through data()
 * for the display and edit roles. Up to two columns can instead hold a count or a length, kept as
 * a number whose text is made and cached on its first read. Writing a column's text replaces its
 * number and tells the view of the change. A group row owns its linked entity records and frees
 * them when it is destroyed.
 */
#include "bom/tree/columntreeitem.h"

#include "bom/tree/rowkeyorder.h"
#include "ui/syscolors.h"

#include <QTreeWidget>
#include <algorithm>
#include <utility>

namespace {

int ClampDecimals(int decimals) { return std::clamp(decimals, 0, 8); }

bool IsTextRole(int role) { return role == Qt::DisplayRole || role == Qt::EditRole; }

}  // namespace

QString ColumnTreeItem::LengthText(double length, int decimals)
{
    // What "%.*lf" writes, without a format parsed for every counted entity.
    return QString::number(length, 'f', ClampDecimals(decimals));
}

ColumnTreeItem::ColumnTreeItem() : m_color(ui::GetSysColor(ui::COLOR_WINDOWTEXT)) {}

ColumnTreeItem::ColumnTreeItem(QStringList texts) : ColumnTreeItem()
{
    m_texts = std::move(texts);
}

ColumnTreeItem::~ColumnTreeItem()
{
    // std::exchange moves on to the next record before the current one is deleted, so the walk
    // never reads a freed record.
    for (EntityEntry* entry = m_firstEntity; entry;)
        delete std::exchange(entry, entry->next);
}

QString ColumnTreeItem::GetColumnText(int column) const
{
    if (column < 0 || column >= m_texts.size())
        return QString();
    // A number cell wins over the stored text of its column, which keeps whatever it held before
    // the number was set.
    if (const NumberCell* cell = FindNumber(column))
        return cell->Text();
    return m_texts[column];
}

void ColumnTreeItem::SetColumnText(int column, const QString& value)
{
    if (column >= 0)
        setText(column, value);
}

void ColumnTreeItem::PadTexts(int column)
{
    while (m_texts.size() <= column)
        m_texts.append(QString());
}

QString ColumnTreeItem::NumberCell::Text() const
{
    // Made only on the first read after a change: a count of -3 shows "0", and a length of 2.5
    // with 2 decimals shows "2.50".
    if (stale) {
        text = decimals < 0 ? QString::number(std::max(0L, count)) : LengthText(length, decimals);
        stale = false;
    }
    return text;
}

ColumnTreeItem::NumberCell* ColumnTreeItem::FindNumber(int column)
{
    for (NumberCell& cell : m_numbers)
        if (cell.column == column)
            return &cell;
    return nullptr;
}

const ColumnTreeItem::NumberCell* ColumnTreeItem::FindNumber(int column) const
{
    return const_cast<ColumnTreeItem*>(this)->FindNumber(column);
}

ColumnTreeItem::NumberCell* ColumnTreeItem::NumberSlot(int column)
{
    if (column < 0)
        return nullptr;
    if (NumberCell* cell = FindNumber(column))
        return cell;
    // A cell whose column is -1 is free. When both cells hold other columns there is none, and
    // SetCount and SetLength write the text at once instead.
    NumberCell* cell = FindNumber(-1);
    if (!cell)
        return nullptr;
    // The column exists as a text would make it (the columns before it padded).
    PadTexts(column);
    cell->column = column;
    return cell;
}

long ColumnTreeItem::GetCount(int column) const
{
    if (const NumberCell* cell = FindNumber(column))
        return cell->decimals < 0 ? std::max(0L, cell->count) : GetColumnText(column).toLong();
    return GetColumnText(column).toLong();
}

double ColumnTreeItem::GetLength(int column) const
{
    if (const NumberCell* cell = FindNumber(column))
        if (cell->decimals >= 0)
            return cell->length;
    return GetColumnText(column).toDouble();
}

void ColumnTreeItem::SetCount(int column, long count)
{
    NumberCell* cell = NumberSlot(column);
    if (!cell) {
        SetColumnText(column, QString::number(std::max(0L, count)));
        return;
    }
    // The view is not told of the change here; the cell only marks its text to be made again.
    cell->decimals = -1;
    cell->count = count;
    cell->stale = true;
}

void ColumnTreeItem::SetLength(int column, double length, int decimals)
{
    NumberCell* cell = NumberSlot(column);
    if (!cell) {
        SetColumnText(column, LengthText(length, decimals));
        return;
    }
    cell->decimals = ClampDecimals(decimals);
    cell->length = length;
    cell->stale = true;
}

QVariant ColumnTreeItem::data(int column, int role) const
{
    if (!IsTextRole(role))
        return QTreeWidgetItem::data(column, role);
    // A column never set has no text, as in any tree widget row.
    if (column < 0 || column >= m_texts.size())
        return QVariant();
    return GetColumnText(column);
}

void ColumnTreeItem::setData(int column, int role, const QVariant& value)
{
    if (!IsTextRole(role) || column < 0) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    QString text = value.toString();
    // Resetting the number cell sets its column back to -1, freeing the slot. Without a number, an
    // unchanged text writes nothing and sends no change signal.
    if (NumberCell* cell = FindNumber(column))
        *cell = NumberCell();  // the written text replaces the number
    else if (column < m_texts.size() && m_texts[column] == text)
        return;
    PadTexts(column);
    m_texts[column] = std::move(text);
    // The text bypasses QTreeWidgetItem's own storage, so the view learns of it only through this
    // call.
    emitDataChanged();
}

bool ColumnTreeItem::operator<(const QTreeWidgetItem& other) const
{
    // A row outside a tree compares column 0.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return CompareRowTexts(text(column), other.text(column)) < 0;
}
