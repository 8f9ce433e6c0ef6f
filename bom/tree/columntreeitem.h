#pragma once
// One row of the BOM tree list: the texts of all its columns, its text colour and a word for
// its owner (the BOM pages keep the row kind in it: 1 drawing, 2 group, 3 entity). A column that
// was never set reads as the empty text; setting a column beyond the last one pads the columns
// in between with empty texts.
//
// Rows also carry the tree's index of their children (see CColumnTree), so that a drawing's
// group and entity rows are found without walking their siblings.
#include <QColor>
#include <QHash>
#include <QString>
#include <QTreeWidgetItem>
#include <cstdint>

class ColumnTreeItem : public QTreeWidgetItem {
public:
    // The kinds of rows the BOM pages make, kept in the data word.
    enum Kind : int32_t { kDrawingRow = 1, kGroupRow = 2, kEntityRow = 3 };

    ColumnTreeItem();

    QString GetColumnText(int column) const;
    void SetColumnText(int column, const QString& text);
    // The columns the row holds (the last one set, plus one).
    int ColumnCount() const { return columnCount(); }

    QColor m_color;
    int32_t m_data = 0;

    // Sorts by the tree's sort column in the order of rowkeyorder.h.
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    friend class CColumnTree;
    QString m_indexKey;                              // this row's key in its parent's index
    QHash<QString, ColumnTreeItem*> m_children;      // child rows by their index key
    QMultiHash<QString, ColumnTreeItem*> m_entities; // a drawing row: its entity rows by key
};
