#pragma once
// The column titles of the BOM tree list: each title with an up (state 0) or down (state 1)
// mark on the column that was sorted last; a column without state, or with -1, shows none.
#include <QHash>
#include <QHeaderView>
#include <QPixmap>

class CSortHeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    explicit CSortHeaderCtrl(QWidget* parent = nullptr);

    // The two marks, 16 pixels wide each (bitmap 300: up, then down). Returns the previous ones.
    QPixmap SetSortImageList(const QPixmap& marks);
    int GetSortState(int column) const { return m_states.value(column, -1); }
    void SetSortState(int column, int state);
    void ClearSortStates();
    // The width a column needs to show its title whole in the header's font, with the mark
    // beside it when the column shows one.
    int TitleWidth(int column) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QPixmap m_marks;
    QHash<int, int> m_states;
};
