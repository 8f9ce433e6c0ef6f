/*
 * Keeps the BOM tree list's rows and sums in step: drawing rows at the top, group rows below them,
 * entity entries inside the groups. Each entry adds its count and length to its group and drawing
 * rows, and RemoveEntry takes them off again, deleting a group row left empty. AddEntity
 * reconciles an entity's entries with its current group list.
 */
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
    // The count is always added; a length of zero or less leaves the length cell untouched.
    tree->SetCellCount(row, kCountColumn, CountOf(row) + count);
    if (length > 0)
        tree->SetCellLength(row, kLengthColumn, LengthOf(row) + length, decimals);
}

void AddLengthChange(CColumnTree* tree, ColumnTreeItem* row, double change)
{
    // A change is written with six decimals whatever the page's setting.
    tree->SetCellLength(row, kLengthColumn, LengthOf(row) + change, 6);
}

void TakeOff(CColumnTree* tree, ColumnTreeItem* row, long count, double length)
{
    tree->SetCellCount(row, kCountColumn, CountOf(row) - count);
    if (length > 0)
        AddLengthChange(tree, row, -length);
}

ColumnTreeItem* AddGroup(CColumnTree* tree, ColumnTreeItem* drawing, const BomGroupRef& ref, const RowKey& key)
{
    if (ColumnTreeItem* group = tree->FindGroupRow(drawing, key))
        return group;
    // A new group row starts at count and length "0", with the memo in column 4, one level under
    // the drawing.
    ColumnTreeItem* group =
        tree->InsertRow({ref.id, ref.name, QStringLiteral("0"), QStringLiteral("0"), ref.memo}, 1, drawing, key);
    if (!group)
        return nullptr;
    tree->SetRowData(group, ColumnTreeItem::kGroupRow);
    tree->SetRowColor(group, kGroupColor);
    return group;
}

}  // namespace

QString DrawingLabel(const QString& path)
{
    // The label is the file name, a space and the folder in angle brackets; drawing rows are found
    // and exported by it.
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
    const RowKey key = RowKey::Label(label);
    if (ColumnTreeItem* row = tree->FindDrawingRow(key))
        return row;
    // Only the label column is filled: count and length stay empty until AddEntity sets them to
    // "0".
    ColumnTreeItem* row = tree->InsertRow(QStringList{label}, 0, nullptr, key);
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

void RenameDrawing(CColumnTree* tree, const QString& from, const QString& to)
{
    if (ColumnTreeItem* row = tree->FindDrawingRowByLabel(from))
        tree->SetCellText(row, 0, to);
}

bool AddEntity(CColumnTree* tree, const BomDrawingRef& drawingRef, const BomEntityFacts& entity,
               const std::vector<BomGroupRef>& groups, int decimals)
{
    ColumnTreeItem* drawing = tree->FindDrawingRow(drawingRef.key);
    if (!drawing) {
        drawing = AddDrawing(tree, drawingRef.label);
        if (!drawing) {
            ReportRowFailure(tree);
            return false;
        }
        tree->SetCellText(drawing, kCountColumn, QStringLiteral("0"));
        tree->SetCellText(drawing, kLengthColumn, QStringLiteral("0"));
    }
    // A key precomputed by the caller is used when present; otherwise it is built from the key
    // text, and likewise for each group.
    const RowKey entityKey = entity.rowKey.IsNull() ? RowKey(entity.key) : entity.rowKey;
    std::vector<RowKey> groupKeys;
    groupKeys.reserve(groups.size());
    for (const BomGroupRef& ref : groups)
        groupKeys.push_back(ref.key.IsNull() ? RowKey(ref.id, ref.name) : ref.key);
    // The groups the entity left.
    const QList<EntityEntry*> counted = tree->FindEntities(drawing, entityKey);
    // Every entity of the drawing is among those: with none, no group needs asking.
    bool mayBeCounted = !counted.isEmpty();
    // Entries in groups no longer listed go first, taking their amounts off the sums and deleting
    // groups left empty.
    for (EntityEntry* left : counted)
        if (std::find(groupKeys.begin(), groupKeys.end(), left->group->IndexKey()) == groupKeys.end())
            RemoveEntry(tree, left);
    for (size_t g = 0; g < groups.size(); ++g) {
        ColumnTreeItem* group = AddGroup(tree, drawing, groups[g], groupKeys[g]);
        if (!group) {
            ReportRowFailure(tree);
            return false;
        }
        // With no entry anywhere in the drawing, the per-group search is skipped.
        EntityEntry* counts = mayBeCounted ? tree->FindEntity(group, entityKey) : nullptr;
        if (!counts) {
            // Its length is kept exact.
            if (!tree->AddEntity(group, entityKey, entity.key, entity.kind, int32_t(entity.count), entity.length,
                                 decimals)) {
                // A failure returns false at once; rows and sums already changed for earlier
                // groups stay.
                ReportRowFailure(tree);
                return false;
            }
            mayBeCounted = true;  // a group named twice meets it again
            // Each group adds to the drawing too: an entity of count 1 and length 5 in groups A
            // and B raises the drawing by count 2 and length 10.
            AddUp(tree, group, entity.count, entity.length, decimals);
            AddUp(tree, drawing, entity.count, entity.length, decimals);
            continue;
        }
        // Met again: only a new positive length changes the sums.
        if (entity.length <= 0)
            continue;
        // A stored length 3 and a new 5 give a change of 2, added to the group and the drawing;
        // the count is not touched.
        const double change = entity.length - CColumnTree::EntityLength(*counts);
        if (change == 0)
            continue;
        tree->SetEntityLength(counts, entity.length, decimals);
        AddLengthChange(tree, group, change);
        AddLengthChange(tree, drawing, change);
    }
    return true;
}

void RemoveEntity(CColumnTree* tree, const BomDrawingRef& drawingRef, const QString& key,
                  const std::vector<BomGroupRef>& groups)
{
    ColumnTreeItem* drawing = tree->FindDrawingRow(drawingRef.key);
    // A missing drawing, an empty group list or a missing first group row is reported, yet the
    // entries are still dropped when the drawing exists.
    if (!drawing || groups.empty() || !tree->FindGroupRow(drawing, groups.front().id, groups.front().name))
        ReportRowFailure(tree);
    if (drawing)
        ForgetEntity(tree, drawingRef, key);
}

void ForgetEntity(CColumnTree* tree, const BomDrawingRef& drawingRef, const QString& key)
{
    ColumnTreeItem* drawing = tree->FindDrawingRow(drawingRef.key);
    if (!drawing)
        return;
    // Every entry with this key goes, in whichever group it sits.
    for (EntityEntry* entity : tree->FindEntities(drawing, key))
        RemoveEntry(tree, entity);
}

void RemoveEntry(CColumnTree* tree, EntityEntry* entity)
{
    ColumnTreeItem* group = entity->group;
    auto* drawing = static_cast<ColumnTreeItem*>(group->parent());
    // Count and length are read first because the entry is gone after DeleteEntity.
    const long count = CColumnTree::EntityCount(*entity);
    const double length = CColumnTree::EntityLength(*entity);
    tree->DeleteEntity(entity);
    // The last entry takes its group row with it; the drawing row always loses the amounts.
    if (group->EntityCount() == 0)
        tree->DeleteRow(group);
    else
        TakeOff(tree, group, count, length);
    if (drawing)
        TakeOff(tree, drawing, count, length);
}

}  // namespace bomrows
