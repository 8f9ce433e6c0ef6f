#include "bom/tree/columntreeitem.h"

#include "bom/tree/rowkeyorder.h"
#include "ui/syscolors.h"

#include <QTreeWidget>

ColumnTreeItem::ColumnTreeItem() : m_color(ui::GetSysColor(ui::COLOR_WINDOWTEXT)) {}

QString ColumnTreeItem::GetColumnText(int column) const
{
    return column >= 0 && column < columnCount() ? text(column) : QString();
}

void ColumnTreeItem::SetColumnText(int column, const QString& value)
{
    if (column >= 0)
        setText(column, value);
}

bool ColumnTreeItem::operator<(const QTreeWidgetItem& other) const
{
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return CompareRowTexts(text(column), other.text(column)) < 0;
}
