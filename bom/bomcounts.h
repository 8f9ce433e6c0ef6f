#pragma once
// The counts of a BOM or General BOM page as plain data, for the dialogs and writers that export
// them: one record per drawing row, below it one per group row, below that one per entity row,
// in the tree's order. Every text is the row's column text exactly as the tree shows it (counts
// and lengths as written there, not re-formatted), so an export writes what the user sees.
#include <QString>
#include <QStringList>
#include <vector>

struct BomEntityCount {
    QString key;     // column 0: the entity key text "<word>-<word>"
    QString kind;    // column 1: "LINE", "ARC", ... or the unsupported-kind text
    QString count;   // column 2
    QString length;  // column 3
};

struct BomGroupCount {
    QString id;      // column 0 "M. No"
    QString name;    // column 1 "M. Content"
    QString count;   // column 2 "Qty"
    QString length;  // column 3 "Len"
    QString memo;    // column 4 "Memo"
    std::vector<BomEntityCount> entities;
};

struct BomDrawingCount {
    QString label;   // column 0: "<file name> <<folder>\>", see GetPathFromDrawingLabel
    QString count;   // column 2 (empty while no entity was counted)
    QString length;  // column 3
    std::vector<BomGroupCount> groups;
};

using BomCounts = std::vector<BomDrawingCount>;

// The labels of all drawings, in order.
QStringList BomDrawingLabels(const BomCounts& counts);
// The first drawing whose label is `label` (case counts: file names differ by it); nullptr when none.
const BomDrawingCount* FindBomDrawing(const BomCounts& counts, const QString& label);
