#pragma once
// The pane of a Software Tablet that holds its buttons in a grid: button i stands in column
// i mod columns and row i div columns, centred across its cell. The pane keeps which button is
// selected (the one last pressed or right-clicked), finds the button under a point, and moves the
// selected button to another place in the grid. Scrolling moves the grid's contents inside the
// pane; points given to the pane are in its own coordinates and the scroll offset is added.
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QSize>

#include <cstdint>

class CTabletButton;

class CTabletPane : public QFrame {
    Q_OBJECT
public:
    explicit CTabletPane(QWidget* parent = nullptr);
    ~CTabletPane() override;

    // Columns, the cell a button takes with its gaps, the button's size and the size of the item
    // images (handed to the item dialogs). A size or a column count below 1 counts as 1.
    void SetGrid(int32_t columns, QSize cell, QSize button, QSize itemImage);
    void SetColumns(int32_t columns);
    int32_t Columns() const { return m_columns; }
    QSize CellSize() const { return m_cell; }
    QSize ButtonSize() const { return m_button; }
    QSize ItemImageSize() const { return m_itemImage; }
    // Vertical places of a button's image and caption.
    void SetBmpPos(int32_t pos) { m_bmpPos = pos; }
    int32_t BmpPos() const { return m_bmpPos; }
    void SetTextPos(int32_t pos) { m_textPos = pos; }
    int32_t TextPos() const { return m_textPos; }

    // The buttons in grid order.
    const QList<CTabletButton*>& Buttons() const { return m_buttons; }
    int ButtonCount() const { return int(m_buttons.size()); }
    CTabletButton* Button(int index) const { return m_buttons.value(index); }
    // A new button with the caption and the next control id, appended to the grid.
    CTabletButton* AddButton(const QString& caption);
    // Takes the button out of the grid and deletes it.
    void RemoveButton(int index);

    // Places every button; each learns its index.
    void LayoutButtons();
    // The grid index under a point of the pane; -1 outside the grid or beyond the last button.
    int HitTest(const QPoint& point) const;

    int Selected() const { return m_selected; }
    // The button at the index becomes the selected one (-1: none).
    void SelectButton(int index);
    // The selected button moves to the grid place under the point; the selection goes with it.
    // False when nothing moved.
    bool MoveSelectedTo(const QPoint& point);

    // How far the grid's contents are scrolled, in pixels.
    QPoint ScrollOffset() const { return m_offset; }
    void SetScrollOffset(const QPoint& offset);

signals:
    // The buttons' order changed by a drag.
    void orderChanged();
    // A right click on the pane or one of its buttons, at a point of the pane.
    void menuRequested(const QPoint& point);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<CTabletButton*> m_buttons;
    int32_t m_columns = 3;
    int32_t m_nextId = 5;
    QSize m_cell{30, 30};
    QSize m_button{30, 20};
    int32_t m_bmpPos = 0;
    int32_t m_textPos = 15;
    QSize m_itemImage{16, 15};
    int m_selected = -1;
    QPoint m_offset;
};
