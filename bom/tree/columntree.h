#pragma once
// The rows of the BOM tree list: a tree whose rows have several columns (ColumnTreeItem), drawn
// with the row's colour and cut to their cells, sorted by the key order of rowkeyorder.h on a
// header click, with the BOM context menu (menu 314) and the click that highlights a group's or
// an entity's entities in the drawing.
//
// The tree indexes its rows for the BOM pages: top rows by their column 0 (a drawing's label, case
// kept), group rows (level 1) by columns 0 and 1, and every entity row (level 2) of a drawing by
// its key (column 0), these with case ignored; a group finds its entity rows among its drawing's. The index follows SetCellText,
// InsertRow and DeleteRow. Entities are counted as records under their group (AddEntity) and get
// their rows when the group is opened; a row inserted under a group makes the group's rows first.
#include "bom/bomcounts.h"
#include "bom/tree/columntreeitem.h"

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

class CColumnTreeFrame;
class CSortHeaderCtrl;
class QMenu;

class CColumnTree : public QTreeWidget {
    Q_OBJECT
public:
    // Menu 314's commands.
    enum Command : int {
        ID_EXPORT_TEXT = 32841,
        ID_EXPORT_ESTIMATE = 32843,
        ID_EXPORT_DWG = 32904,
        ID_MODIFY_BOM = 32850,
        ID_ERASE_BOM = 32851,
        ID_REFRESH_BOM = 32903,
        ID_SUB_ITEM = 32852,
        ID_CANCEL = 32840,
    };
    static constexpr QRgb kBackground = 0xFFFDF9C6;  // RGB(253, 249, 198)

    explicit CColumnTree(CColumnTreeFrame* frame);
    ~CColumnTree() override;

    CSortHeaderCtrl* Header() const { return m_header; }
    CColumnTreeFrame* Frame() const { return m_frame; }

    // Columns. Alignment 0 left, 1 right, 2 centre; width -1 keeps the default width, another
    // is pixels for the platform's font, scaled to the tree's.
    int InsertColumn(int index, const QString& title, int align = 0, int width = -1);
    int GetColumnCount() const { return columnCount(); }
    int GetColumnWidth(int column) const;
    int GetColumnAlign(int column) const;
    int TotalWidth() const;

    // The row images (bitmap 302: drawing, group, entity, blank), 16 pixels each.
    void SetRowImages(const QList<QIcon>& images) { m_images = images; }

    // Rows. `text` becomes column 0 (a text holding 0xFF characters fills several columns).
    ColumnTreeItem* InsertRow(const QString& text, int image, ColumnTreeItem* parent = nullptr);
    // The row's columns in order, made before the row joins the list.
    ColumnTreeItem* InsertRow(const QStringList& columns, int image, ColumnTreeItem* parent = nullptr);
    // The same with the row's index key already made: RowKey::Label(columns[0]) for a top row,
    // RowKey(columns[0], columns[1]) for a group row, else RowKey(columns[0]).
    ColumnTreeItem* InsertRow(const QStringList& columns, int image, ColumnTreeItem* parent, const RowKey& key);
    bool SetCellText(ColumnTreeItem* row, int column, const QString& text);
    // Count and length cells written as numbers (see ColumnTreeItem::SetCount); never key columns.
    bool SetCellCount(ColumnTreeItem* row, int column, long count);
    bool SetCellLength(ColumnTreeItem* row, int column, double length, int decimals);
    QString GetCellText(const ColumnTreeItem* row, int column) const;
    bool SetRowColor(ColumnTreeItem* row, const QColor& color, bool redraw = false);
    bool SetRowData(ColumnTreeItem* row, int32_t value);
    int32_t GetRowData(const ColumnTreeItem* row) const { return row ? row->m_data : -1; }
    // 0 for a top row, 1 below it, 2 one further; 0 for any deeper row.
    static int GetRowLevel(const QTreeWidgetItem* row);
    // Deletes the row with everything below it.
    bool DeleteRow(ColumnTreeItem* row);
    bool DeleteAllRows();
    // Sorts the parent's children (the top rows for none) by the column.
    void SortChildren(int column, bool ascending, ColumnTreeItem* parent = nullptr);
    // Sorts every level by the column, the header's mark following; what a header click does.
    void SortAllLevels(int column, bool ascending);

    static ColumnTreeItem* Row(QTreeWidgetItem* item) { return static_cast<ColumnTreeItem*>(item); }
    ColumnTreeItem* TopRow(int i) const { return Row(topLevelItem(i)); }
    static ColumnTreeItem* ChildRow(const QTreeWidgetItem* row, int i) { return Row(row->child(i)); }

    // The index. Each lookup takes the texts or their key (see rowkey.h), which a caller looking
    // up the same texts often makes once.
    ColumnTreeItem* FindDrawingRowByLabel(const QString& label) const { return FindDrawingRow(RowKey::Label(label)); }
    ColumnTreeItem* FindDrawingRow(const RowKey& label) const;
    ColumnTreeItem* FindGroupRow(const ColumnTreeItem* drawingRow, const QString& id, const QString& name) const
    {
        return FindGroupRow(drawingRow, RowKey(id, name));
    }
    ColumnTreeItem* FindGroupRow(const ColumnTreeItem* drawingRow, const RowKey& idAndName) const;
    // The group's first entity of the key, as a walk from its first entity finds it; null when none.
    EntityEntry* FindEntity(const ColumnTreeItem* groupRow, const QString& key) const
    {
        return FindEntity(groupRow, RowKey(key));
    }
    EntityEntry* FindEntity(const ColumnTreeItem* groupRow, const RowKey& key) const;
    // Every entity of the drawing with the key, in no particular order.
    QList<EntityEntry*> FindEntities(const ColumnTreeItem* drawingRow, const QString& key) const
    {
        return FindEntities(drawingRow, RowKey(key));
    }
    QList<EntityEntry*> FindEntities(const ColumnTreeItem* drawingRow, const RowKey& key) const;

    // Entities under a group row (see EntityEntry): columns key, kind, count, length.
    // Counts one under the group, with its row when the group's rows are made (image 2, data
    // kEntityRow, the length shown with the decimals). `text` is the key's text (an entity's key
    // text is made from the key when empty).
    EntityEntry* AddEntity(ColumnTreeItem* group, const RowKey& key, const QString& text, const QString& kind,
                           int32_t count, double length, int decimals);
    // The entity's record and row go; its group stays.
    void DeleteEntity(EntityEntry* entity);
    static long EntityCount(const EntityEntry& entity);
    static double EntityLength(const EntityEntry& entity);
    void SetEntityLength(EntityEntry* entity, double length, int decimals);
    // A column's text of an entity, as its row shows it.
    QString EntityText(const EntityEntry& entity, int column) const;
    // Gives the group's entities their rows; opening a group does it.
    void MakeEntityRows(ColumnTreeItem* group);
    // Every group's rows made, then every row expanded.
    void expandAll();

    // The column-0 texts of the top rows, in order.
    void GetDrawingRowTexts(QStringList& labels) const;
    // Everything the tree shows, as plain data for the exports.
    BomCounts GetCounts() const;

    // The client position of the last right click, for the menu commands.
    QPoint ContextPoint() const { return m_contextPoint; }
    void SetContextPoint(const QPoint& point) { m_contextPoint = point; }
    // The row under the context point, or none.
    ColumnTreeItem* ContextRow() const;
    // The entity key texts the last click highlighted.
    const QStringList& HighlightList() const { return m_highlight; }

    // Menu 314 as the last right click opened it (for the tests: its enabled commands).
    QMenu* BuildContextMenu();

public slots:
    // Runs one of menu 314's commands on the row under the context point.
    void RunCommand(int command);

    // Menu 314's commands.
    void OnExportDataToTextFile();
    void OnExportDataToEstimate();
    void OnExportDataToDwg();
    void OnModifyBom();
    void OnEraseBom();
    void OnSubItem();
    void OnRefreshBom();

public:
    // What a click on the row does: activates its drawing and highlights its entities.
    void ActivateRow(ColumnTreeItem* row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A new row with its texts and image, under the parent (or at the top); not yet indexed.
    ColumnTreeItem* AttachRow(const QStringList& columns, int image, ColumnTreeItem* parent);
    void Index(ColumnTreeItem* row, RowKey key);
    void Unindex(ColumnTreeItem* row);
    static void IndexEntity(ColumnTreeItem* drawing, EntityEntry* entity);
    static void UnindexEntity(ColumnTreeItem* drawing, EntityEntry* entity);
    ColumnTreeItem* NewEntityRow(EntityEntry* entity, const QString& text) const;
    // Sorts a group's entities whose rows are not made, as the rows would be sorted.
    void SortEntities(ColumnTreeItem* group, int column, bool ascending) const;
    // The number of a kind's text among those entities were counted with.
    uint16_t KindNumber(const QString& kind);
    static RowKey IndexKey(const ColumnTreeItem* row);
    static ColumnTreeItem* DrawingOf(const ColumnTreeItem* row);
    // The entity keys of a group row, or the one key of an entity row.
    static QStringList EntityKeysOf(const ColumnTreeItem* row);
    void Highlight(const QStringList& keys);
    // Number cells change no texts the view is told of: it repaints once the changes are done.
    void RepaintLater();
    // Takes away the rows of `key` left under `group` after its entity's data was written, with
    // their count and length.
    void DropRowsLeftUnder(const QString& drawingLabel, const QString& id, const QString& name, const QString& key);

    CColumnTreeFrame* m_frame = nullptr;
    CSortHeaderCtrl* m_header = nullptr;
    QList<QIcon> m_images;
    QHash<RowKey, ColumnTreeItem*> m_topIndex;
    QStringList m_kinds;  // the kinds' texts of the entities, by their number
    QPoint m_contextPoint;
    QStringList m_highlight;
    bool m_repaintPending = false;
};
