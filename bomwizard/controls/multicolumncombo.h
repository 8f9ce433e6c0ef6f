#pragma once
// A drop-down list whose rows have several columns: the box shows one column (the item's text),
// the drop-down shows every column of non-zero width side by side with separator lines.
// The wizard's linetype list: name, description, and the pattern in a hidden column.
#include <QComboBox>
#include <QStringList>
#include <vector>

class CMultiColumnCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CMultiColumnCombo(QWidget* parent = nullptr);

    // Sets the columns; every width starts at the drop-down's width less 4.
    void SetColumns(int count, int shownColumn, int boundColumn);
    // One width per column; the drop-down becomes w0 + 7 plus w + 1 for every further column
    // of non-zero width.
    void SetColumnWidths(const std::vector<int>& widths);
    // Adds a row; the list's text is the shown column's. The row's index.
    int AddRow(const QStringList& texts);

    int ColumnCount() const { return int(m_widths.size()); }
    int ShownColumn() const { return m_shown; }
    int BoundColumn() const { return m_bound; }
    int ColumnWidth(int column) const { return m_widths.at(column); }
    // The text of a column of a row; empty outside the list.
    QString ColumnText(int row, int column) const;
    // The drop-down's width in pixels.
    int DroppedWidth() const { return m_droppedWidth; }

    // The first row after `startAfter` (-1: from the top) whose text begins with the prefix,
    // case ignored, going round to the top; -1 when none does.
    int FindString(int startAfter, const QString& prefix) const;
    // Selects what FindString finds; the selection stays when nothing is found.
    int SelectString(int startAfter, const QString& prefix);

private:
    friend class MultiColumnDelegate;
    int m_shown = 0;
    int m_bound = 0;
    int m_droppedWidth = 0;
    std::vector<int> m_widths;
    std::vector<QStringList> m_columns;  // per column, one text per row
};
