#pragma once
// A tree of items with three-state check marks whose items are always all shown: clicking an item
// toggles its mark (unchecked becomes checked, checked and partly checked become unchecked), its
// descendants take the new state, and each ancestor shows checked when all its children are,
// unchecked when all are, and partly checked otherwise. The owner builds the items and reads
// their states; the box sends no notifications. CCheckTreeBox is the outer window with its
// sunken border, the items and the drawing resources; CCheckTreePane inside it paints the rows,
// takes the clicks and scrolls.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>

class CCheckTreePane;

struct CheckTreeItem {
    enum State { Unchecked = 0, Checked = 1, PartlyChecked = 2 };

    CheckTreeItem* parent = nullptr;
    int state = Unchecked;
    int rowWidth = 0;   // indent x level + text width + 5
    int textWidth = 0;  // in the box's font, measured when added
    int level = 1;      // 1 for a top-level item
    bool selected = false;
    int32_t data = 0;   // the owner's value
    QString text;
    QList<CheckTreeItem*> children;  // in the order added
    QColor textColor;
    QColor selectedTextColor;
    QColor thirdColor;  // kept for the owner, drawn nowhere
};

class CCheckTreeBox : public QWidget {
    Q_OBJECT
public:
    explicit CCheckTreeBox(QWidget* parent = nullptr);
    ~CCheckTreeBox() override;

    // Places the box at the rectangle of `parent` with the control id; loads the state bitmaps
    // (bitmap resources checked, unchecked, partly checked) and takes the font (none: Tahoma of 14
    // pixels). False, after a message box, when a bitmap cannot be loaded or their sizes differ.
    bool Create(const QRect& rect, QWidget* parent, int id, int checkedBitmap, int uncheckedBitmap,
                int partlyBitmap, const QColor& background, const QFont* font = nullptr);

    // Adds an item under `parent` (null: at the top); null for a state other than 0, 1 or 2.
    CheckTreeItem* AddItem(const QString& text, CheckTreeItem* parent, int state, int32_t data,
                           const QColor& textColor, const QColor& selectedTextColor, const QColor& thirdColor);
    // Positions count the items depth-first from 0, a parent before its children.
    int SetItemData(int position, int32_t value);  // 0, or -1 for no item there
    CheckTreeItem* GetItem(int position) const;
    // The item's children, or for null every item.
    int GetCount(const CheckTreeItem* item) const;

    int RowHeight() const { return m_rowHeight; }
    int Indent() const { return m_indent; }
    int WidestRow() const { return m_widestRow; }
    const QList<CheckTreeItem*>& TopItems() const { return m_items; }
    const QImage& StateImage(int state) const;
    QColor Background() const { return m_background; }
    CCheckTreePane* Pane() const { return m_pane; }

    // Toggles the item as a click does, with its descendants and ancestors.
    void ToggleItem(CheckTreeItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void deleteItems(QList<CheckTreeItem*>& items);

    int m_rowHeight = 0;
    int m_widestRow = 0;
    int m_count = 0;
    QImage m_checked, m_unchecked, m_partly;
    int m_indent = 0;
    QColor m_background;
    CCheckTreePane* m_pane = nullptr;
    QList<CheckTreeItem*> m_items;
};
