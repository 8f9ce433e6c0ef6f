#pragma once
// The BOM tree list as its owners place it: a plain window holding the tree with its sortable
// column titles, and the flag that tells a General BOM window's list (1) from a BOM page's (0).
// The tree scrolls sideways when its columns are wider than the window.
#include <QIcon>
#include <QList>
#include <QWidget>
#include <cstdint>

class CColumnTree;

class CColumnTreeFrame : public QWidget {
    Q_OBJECT
public:
    explicit CColumnTreeFrame(QWidget* parent = nullptr);
    // A frame of a BOM page (generalBom 0) or a General BOM window (1) with the row pictures and
    // the eight columns "M. No", "M. Content", "Qty", "Len", "Memo", "Sub-Item 1" to "Sub-Item 3".
    static CColumnTreeFrame* MakeBomFrame(QWidget* parent, int32_t pageIndex, int generalBom);

    CColumnTree* Tree() const { return m_tree; }
    int m_generalBom = 0;

    // Fits the tree to the window.
    void RecalcLayout();

    // The next multiple of `step` above `value` (a value on a multiple moves on by one step; 0
    // stays 0): where a dragged scroll thumb comes to rest, so that columns move in steps of 6.
    static int NextMultiple(int value, int step);
    // The position the sideways scroll bar takes for a dragged thumb at `position`, within 0 to
    // `limit` - 1.
    static int ThumbPosition(int position, int limit);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CColumnTree* m_tree = nullptr;
};

// The row pictures of bitmap 302 (drawing, group, entity, blank), white transparent.
QList<QIcon> BomRowImages();
