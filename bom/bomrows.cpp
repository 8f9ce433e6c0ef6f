#include "bom/bomrows.h"

#include "bar/base/pathutils.h"
#include "bar/texts/messagetable.h"
#include "bom/tree/columntree.h"
#include "ui/messagebox.h"

#include <algorithm>

namespace bomrows {

namespace {

constexpr int kCountColumn = 2;
constexpr int kLengthColumn = 3;
const QColor kDrawingColor(255, 0, 0);
const QColor kGroupColor(255, 0, 255);

void ReportRowFailure(CColumnTree* tree)
{
    ui::MessageBox(tree, g_messageTable.Get(183));
}

// Adds to a group or drawing row what a new entity row brought.
void AddUp(CColumnTree* tree, ColumnTreeItem* row, long count, double length, int decimals)
{
    tree->SetCellCount(row, kCountColumn, CountOf(row) + count);
    if (length > 0)
        tree->SetCellLength(row, kLengthColumn, LengthOf(row) + length, decimals);
}

void AddLengthChange(CColumnTree* tree, ColumnTreeItem* row, double change)
{
    tree->SetCellLength(row, kLengthColumn, LengthOf(row) + change, 6);
}

void TakeOff(CColumnTree* tree, ColumnTreeItem* row, long count, double length)
{
    tree->SetCellCount(row, kCountColumn, CountOf(row) - count);
    if (length > 0)
        AddLengthChange(tree, row, -length);
}

bool SameGroup(const ColumnTreeItem* group, const BomGroupRef& ref)
{
    return group->GetColumnText(0).compare(ref.id, Qt::CaseInsensitive) == 0
        && group->GetColumnText(1).compare(ref.name, Qt::CaseInsensitive) == 0;
}

ColumnTreeItem* AddGroup(CColumnTree* tree, ColumnTreeItem* drawing, const BomGroupRef& ref)
{
    if (ColumnTreeItem* group = tree->FindGroupRow(drawing, ref.id, ref.name))
        return group;
    ColumnTreeItem* group = tree->InsertRow(ref.id, 1, drawing);
    if (!group)
        return nullptr;
    tree->SetRowData(group, ColumnTreeItem::kGroupRow);
    tree->SetRowColor(group, kGroupColor);
    tree->SetCellText(group, 1, ref.name);
    tree->SetCellText(group, kCountColumn, QStringLiteral("0"));
    tree->SetCellText(group, kLengthColumn, QStringLiteral("0"));
    tree->SetCellText(group, 4, ref.memo);
    return group;
}

}  // namespace

QString DrawingLabel(const QString& path)
{
    return ExtractFileName(path) + QStringLiteral(" <") + ExtractFolderPath(path) + u'>';
}

long CountOf(const ColumnTreeItem* row)
{
    return row ? row->GetCount(kCountColumn) : 0;
}

double LengthOf(const ColumnTreeItem* row)
{
    return row ? row->GetLength(kLengthColumn) : 0;
}

ColumnTreeItem* AddDrawing(CColumnTree* tree, const QString& label)
{
    if (ColumnTreeItem* row = tree->FindDrawingRowByLabel(label))
        return row;
    ColumnTreeItem* row = tree->InsertRow(label, 0);
    if (!row)
        return nullptr;
    tree->SetRowColor(row, kDrawingColor, true);
    tree->SetRowData(row, ColumnTreeItem::kDrawingRow);
    return row;
}

void RemoveDrawing(CColumnTree* tree, const QString& label)
{
    if (ColumnTreeItem* row = tree->FindDrawingRowByLabel(label))
        tree->DeleteRow(row);
}

bool AddEntity(CColumnTree* tree, const QString& label, const BomEntityFacts& entity,
               const std::vector<BomGroupRef>& groups, int decimals)
{
    ColumnTreeItem* drawing = tree->FindDrawingRowByLabel(label);
    if (!drawing) {
        drawing = AddDrawing(tree, label);
        if (!drawing) {
            ReportRowFailure(tree);
            return false;
        }
        tree->SetCellText(drawing, kCountColumn, QStringLiteral("0"));
        tree->SetCellText(drawing, kLengthColumn, QStringLiteral("0"));
    }
    // The groups the entity left.
    const QList<ColumnTreeItem*> rows = tree->FindEntityRows(drawing, entity.key);
    // Every entity row of the drawing is among those: with none, no group needs asking.
    bool mayHaveRow = !rows.isEmpty();
    for (ColumnTreeItem* row : rows) {
        const auto* group = static_cast<const ColumnTreeItem*>(row->parent());
        if (std::none_of(groups.begin(), groups.end(), [group](const BomGroupRef& ref) { return SameGroup(group, ref); }))
            RemoveEntityRow(tree, row);
    }
    for (const BomGroupRef& ref : groups) {
        ColumnTreeItem* group = AddGroup(tree, drawing, ref);
        if (!group) {
            ReportRowFailure(tree);
            return false;
        }
        ColumnTreeItem* row = mayHaveRow ? tree->FindEntityRow(group, entity.key) : nullptr;
        if (!row) {
            // The row's texts are all written before it joins the list.
            QStringList columns = entity.key.split(QChar(0xFF));
            while (columns.size() < 5)
                columns.append(QString());
            columns[1] = entity.kind;
            columns[kCountColumn] = QString::number(entity.count);
            columns[kLengthColumn] = ColumnTreeItem::LengthText(entity.length, decimals);
            columns[4] = QString();
            row = tree->InsertRow(columns, 2, group);
            if (!row) {
                ReportRowFailure(tree);
                return false;
            }
            tree->SetRowData(row, ColumnTreeItem::kEntityRow);
            mayHaveRow = true;  // a group named twice meets its row again
            AddUp(tree, group, entity.count, entity.length, decimals);
            AddUp(tree, drawing, entity.count, entity.length, decimals);
            continue;
        }
        // Met again: only a new positive length changes the sums.
        if (entity.length <= 0)
            continue;
        const double change = entity.length - LengthOf(row);
        if (change == 0)
            continue;
        tree->SetCellText(row, kLengthColumn, ColumnTreeItem::LengthText(entity.length, decimals));
        AddLengthChange(tree, group, change);
        AddLengthChange(tree, drawing, change);
    }
    return true;
}

void RemoveEntity(CColumnTree* tree, const QString& label, const QString& key, const std::vector<BomGroupRef>& groups)
{
    ColumnTreeItem* drawing = tree->FindDrawingRowByLabel(label);
    if (!drawing || groups.empty() || !tree->FindGroupRow(drawing, groups.front().id, groups.front().name))
        ReportRowFailure(tree);
    if (drawing)
        ForgetEntity(tree, label, key);
}

void ForgetEntity(CColumnTree* tree, const QString& label, const QString& key)
{
    ColumnTreeItem* drawing = tree->FindDrawingRowByLabel(label);
    if (!drawing)
        return;
    for (ColumnTreeItem* row : tree->FindEntityRows(drawing, key))
        RemoveEntityRow(tree, row);
}

void RemoveEntityRow(CColumnTree* tree, ColumnTreeItem* row)
{
    auto* group = static_cast<ColumnTreeItem*>(row->parent());
    auto* drawing = group ? static_cast<ColumnTreeItem*>(group->parent()) : nullptr;
    const long count = CountOf(row);
    const double length = LengthOf(row);
    tree->DeleteRow(row);
    if (group && group->childCount() == 0)
        tree->DeleteRow(group);
    else if (group)
        TakeOff(tree, group, count, length);
    if (drawing)
        TakeOff(tree, drawing, count, length);
}

}  // namespace bomrows
