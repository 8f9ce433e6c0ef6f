#pragma once
// The counting on the rows of a BOM tree list, shared by the BOM and General BOM pages and the
// BOM commands. A drawing row (column 0 its label) holds group rows (ID, name, count, length,
// memo), each holding entity rows (key, kind, count, length; kept as records until the group is
// opened, see CColumnTree::AddEntity). Counts and lengths live in the rows: a new entity's length, and the sums after a row was added, are shown with the page's
// decimals; sums changed otherwise with six. Every length is kept exact beside its text and sums
// change by differences of exact lengths, so that no rounding of a shown text gathers in them.
//
// An entity is counted once in each group it belongs to now: adding it again moves it out of
// the groups it left (with its count and length), so a changed ID, layer or colour never leaves
// it counted twice.
#include "bom/tree/rowkey.h"

#include <QString>
#include <vector>

class CColumnTree;
class ColumnTreeItem;
struct EntityEntry;

struct BomGroupRef {
    QString id;
    QString name;
    QString memo;
    RowKey key;  // RowKey(id, name) when made already (AddEntity makes it when null)
};

struct BomEntityFacts {
    QString key;   // the entity key text (may be empty when rowKey is an entity's name)
    QString kind;  // "LINE", ... or the unsupported-kind text
    long count = 1;
    double length = 0;
    RowKey rowKey;  // RowKey(key) when made already (AddEntity makes it when null)
};

// A drawing row as the counting looks it up: its label and the label's index key, made once
// for the many entities of one drawing.
struct BomDrawingRef {
    explicit BomDrawingRef(const QString& label) : label(label), key(RowKey::Label(label)) {}
    QString label;
    RowKey key;
};

namespace bomrows {

// "<file name> <<folder>>" of a drawing's full path.
QString DrawingLabel(const QString& path);
// The number a row's column holds (0 for none).
long CountOf(const ColumnTreeItem* row);
double LengthOf(const ColumnTreeItem* row);

// The drawing row of the label, made (red, data 1) when missing.
ColumnTreeItem* AddDrawing(CColumnTree* tree, const QString& label);
void RemoveDrawing(CColumnTree* tree, const QString& label);
// The drawing row of `from` is labelled `to` (the drawing was saved under another name).
void RenameDrawing(CColumnTree* tree, const QString& from, const QString& to);

// Counts the entity in each of the groups (the first its own, the others its sub-items) and takes
// it out of any other group of the drawing. False (after the message "BOM System wrong, Can't
// append Entity") when a row could not be made.
bool AddEntity(CColumnTree* tree, const BomDrawingRef& drawing, const BomEntityFacts& entity,
               const std::vector<BomGroupRef>& groups, int decimals);
// The entity was erased: its rows go, with count and length. The message is shown when the
// drawing row or the first group's row is missing (the rows of the key go all the same).
void RemoveEntity(CColumnTree* tree, const BomDrawingRef& drawing, const QString& key,
                  const std::vector<BomGroupRef>& groups);
// Every row of the key in the drawing goes (the entity belongs to no group any more).
void ForgetEntity(CColumnTree* tree, const BomDrawingRef& drawing, const QString& key);
// One counted entity goes: its count and length come off its group (deleted when left empty) and
// its drawing row.
void RemoveEntry(CColumnTree* tree, EntityEntry* entity);

}  // namespace bomrows
