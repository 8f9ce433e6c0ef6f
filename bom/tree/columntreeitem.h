#pragma once
// One row of the BOM tree list: the texts of all its columns, its text colour and a word for
// its owner (the BOM pages keep the row kind in it: 1 drawing, 2 group, 3 entity). A column that
// was never set reads as the empty text; setting a column beyond the last one pads the columns
// in between with empty texts.
//
// Count and length cells can be kept as numbers instead (SetCount, SetLength): a drawing scan
// changes a group's and its drawing's sums for every entity it counts, and parsing and writing
// those texts each time cost more than the counting. Their text is made when it is read (the
// view asks only for the rows it shows) and reads exactly as the text written at once would;
// writing the column's text drops the number. A length kept as a number is read back exact, not
// as its rounded text: sums that take differences from it would gather the rounding otherwise.
//
// The texts live in the row itself rather than in the tree widget's per-column values: a scan
// makes a row for every counted entity, and one list of texts costs a fraction of a value a
// column. The view reads them through data().
//
// Rows also carry the tree's index of their children (see CColumnTree), so that a drawing's
// group and entity rows are found without walking their siblings.
//
// The entities under a group row are kept as records (EntityEntry); their rows are made when the
// group is opened (CColumnTree::MakeEntityRows). A scan counts tens of thousands of entities that
// nobody looks at one by one, and a row costs many times a record.
#include "bom/tree/entitytable.h"
#include "bom/tree/rowkey.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <algorithm>
#include <array>
#include <cstdint>

class ColumnTreeItem;

// One entity counted under a group row. While the group's rows are not made its texts are kept
// here: its key (column 0; an entity's key text, see RowKey), kind (the tree's number for its
// text), count and length; once made, its row holds them.
struct EntityEntry {
    RowKey key;
    double length = 0;
    int32_t count = 1;
    int8_t decimals = 6;
    uint16_t kind = 0;
    ColumnTreeItem* group = nullptr;
    ColumnTreeItem* row = nullptr;     // its row once made
    EntityEntry* prev = nullptr;       // the group's entities, in their order
    EntityEntry* next = nullptr;
    EntityEntry* nextOfKey = nullptr;  // the next of the drawing with this key
};

class ColumnTreeItem : public QTreeWidgetItem {
public:
    // The kinds of rows the BOM pages make, kept in the data word.
    enum Kind : int32_t { kDrawingRow = 1, kGroupRow = 2, kEntityRow = 3 };

    ColumnTreeItem();
    // A row with these column texts.
    explicit ColumnTreeItem(QStringList texts);
    // A group row deletes its entity records.
    ~ColumnTreeItem() override;
    ColumnTreeItem(const ColumnTreeItem&) = delete;
    ColumnTreeItem& operator=(const ColumnTreeItem&) = delete;

    QString GetColumnText(int column) const;
    void SetColumnText(int column, const QString& text);
    // The columns the row holds (the last one set, plus one).
    int ColumnCount() const { return std::max(int(m_texts.size()), columnCount()); }

    // The number a count or length column holds: the number kept (a length unrounded), else what
    // its text reads as, 0 for none.
    long GetCount(int column) const;
    double GetLength(int column) const;
    // Shows max(0, count).
    void SetCount(int column, long count);
    // Shows the length with the decimals (0 to 8).
    void SetLength(int column, double length, int decimals);
    // The text of a length.
    static QString LengthText(double length, int decimals);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

    QColor m_color;
    int32_t m_data = 0;

    // Sorts by the tree's sort column in the order of rowkeyorder.h.
    bool operator<(const QTreeWidgetItem& other) const override;

    // The row's key in its parent's index.
    const RowKey& IndexKey() const { return m_indexKey; }

    // A group row: its entities in order (rows made or not), and how many.
    EntityEntry* FirstEntity() const { return m_firstEntity; }
    int EntityCount() const { return m_entityCount; }
    // An entity row: its record.
    EntityEntry* Entity() const { return m_entity; }

private:
    friend class CColumnTree;

    // A column shown from a number; decimals -1 for a count.
    struct NumberCell {
        int column = -1;
        int decimals = -1;
        long count = 0;
        double length = 0;         // exact; the text shows it rounded
        mutable QString text;
        mutable bool stale = true; // the text is still to be made
        QString Text() const;
    };
    NumberCell* FindNumber(int column);
    const NumberCell* FindNumber(int column) const;
    // The cell for a number in the column; none when two columns hold numbers already.
    NumberCell* NumberSlot(int column);
    // Makes the column's text, and the empty ones before it, exist.
    void PadTexts(int column);
    std::array<NumberCell, 2> m_numbers;
    QStringList m_texts;

    RowKey m_indexKey;                          // this row's key in its parent's index
    QHash<RowKey, ColumnTreeItem*> m_children;  // child rows by their index key (not entity rows)
    EntityTable m_entities;                     // a drawing row: its entities by key
    EntityEntry* m_firstEntity = nullptr;       // a group row: its entities
    EntityEntry* m_lastEntity = nullptr;
    int m_entityCount = 0;
    bool m_entityRowsMade = false;              // a group row: its entities have their rows
    EntityEntry* m_entity = nullptr;            // an entity row: its record
};
