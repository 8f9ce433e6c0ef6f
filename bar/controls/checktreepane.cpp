/*
 * Paints the rows of a CCheckTreeBox's items and takes clicks on them, each row numbered by the
 * box's depth-first positions. The vertical scroll bar counts rows, and its value is the first row
 * shown. The horizontal one counts pixels against the widest row. paintEvent walks the items and
 * draws the rows in view, while mousePressEvent maps a click to a row, moves the selection mark
 * there and has the box toggle that item. m_selected points into the box's items, so ForgetItem
 * must run before the selected item is deleted.
 */
#include "bar/controls/checktreepane.h"

#include "bar/base/bitmapresource.h"
#include "bar/controls/checktreebox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <functional>

namespace {

constexpr int kMargin = 5;            // rows start 5 pixels from the top and the left
constexpr int kPictureBitmap = 311;  // the product's picture in the corner
const QColor kPaneColor(253, 249, 198);

// Visits the items depth-first, a parent before its children, which is the order of the box's
// positions; once visit answers true, the shared stop flag ends every level of the recursion.
void walk(const QList<CheckTreeItem*>& items, const std::function<bool(CheckTreeItem*)>& visit, bool* stop)
{
    for (CheckTreeItem* item : items) {
        if (*stop)
            return;
        if (visit(item)) {
            *stop = true;
            return;
        }
        walk(item->children, visit, stop);
    }
}

}  // namespace

CCheckTreePane::CCheckTreePane(CCheckTreeBox* box) : QAbstractScrollArea(box), m_box(box)
{
    setObjectName(QStringLiteral("Check Control"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(10);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

int CCheckTreePane::VisibleRows() const
{
    // Whole rows only, by integer division: a viewport of 95 pixels with rows of 20 shows 4, and
    // it is 0 while the row height is still 0.
    return m_box->RowHeight() > 0 ? viewport()->height() / m_box->RowHeight() : 0;
}

int CCheckTreePane::FirstVisibleRow() const
{
    return verticalScrollBar()->value();
}

CheckTreeItem* CCheckTreePane::ItemAtRow(int row) const
{
    return row >= 0 ? m_box->GetItem(row) : nullptr;
}

void CCheckTreePane::UpdateScrollBars()
{
    const int rows = VisibleRows();
    const int items = m_box->GetCount(nullptr);
    // Scrolling stops when the last item reaches the bottom: 30 items and 10 visible rows give a
    // range of 0 to 20 and a page step of 9, so a page keeps one row of the previous view.
    verticalScrollBar()->setRange(0, std::max(0, items - rows));
    verticalScrollBar()->setPageStep(std::max(1, rows - 1));
    horizontalScrollBar()->setRange(0, std::max(0, m_box->WidestRow() - viewport()->width()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() - 1));
    viewport()->update();
}

void CCheckTreePane::ForgetItem(const CheckTreeItem* item)
{
    if (m_selected == item)
        m_selected = nullptr;
}

void CCheckTreePane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CCheckTreePane::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), kPaneColor);
    const QImage picture = LoadBitmapResource(kPictureBitmap);
    if (!picture.isNull())
        p.drawImage(0, 0, picture);
    p.setFont(m_box->font());
    const int first = FirstVisibleRow(), last = first + VisibleRows();  // one row beyond the whole ones
    int position = 0;
    bool stop = false;
    walk(m_box->TopItems(), [&](CheckTreeItem* item) {
        if (position > last)
            return true;
        if (position >= first)
            drawRow(p, *item, position - first);
        ++position;
        return false;
    }, &stop);
}

void CCheckTreePane::drawRow(QPainter& p, const CheckTreeItem& item, int row) const
{
    const int rowHeight = m_box->RowHeight();
    const QImage& image = m_box->StateImage(item.state);
    const int y = row * rowHeight + kMargin;
    // Each level indents by one Indent, shifted left by the horizontal scroll: level 2 with an
    // indent of 16 and no scroll puts the state image at x 21 and the text at 37.
    const int x = (item.level - 1) * m_box->Indent() - horizontalScrollBar()->value() + kMargin;
    // The image is centred in what the row leaves beyond the image and 6 pixels: rows of 20 and an
    // image of 10 leave 4, so it sits 2 pixels down.
    const int spare = rowHeight - (image.height() + 6);
    p.drawImage(x, spare > 0 ? y + spare / 2 : y, image);
    const int textX = x + m_box->Indent();
    QColor color = item.textColor;
    if (item.selected) {
        QRect box(textX - 4, y, item.textWidth + 9, rowHeight);
        box.setRight(std::min(box.right(), viewport()->width()));
        p.save();
        QPen focus(Qt::black, 1, Qt::DotLine);
        p.setPen(focus);
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.restore();
        color = item.selectedTextColor;
    }
    p.setPen(color);
    p.drawText(QRect(textX, y, viewport()->width() - textX + 1000, rowHeight), Qt::AlignLeft | Qt::AlignTop,
               item.text);
}

void CCheckTreePane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Rows are drawn 5 pixels down: a click belongs to the row drawn under it.
    const int offset = int(event->position().y()) - kMargin;
    if (offset < 0 || m_box->RowHeight() <= 0)
        return;
    // For example, rows of 20 and a click at y 47 give an offset of 42, which is row 2 counted
    // from the first visible row.
    const int row = offset / m_box->RowHeight() + FirstVisibleRow();
    // A click in the strip below the last whole row brings one more row into view first.
    if (row >= FirstVisibleRow() + VisibleRows() && FirstVisibleRow() + VisibleRows() < m_box->GetCount(nullptr))
        verticalScrollBar()->setValue(FirstVisibleRow() + 1);
    // The row was computed before any scroll, so the item is the one drawn under the click.
    CheckTreeItem* item = ItemAtRow(row);
    if (!item)
        return;
    if (m_selected)
        m_selected->selected = false;
    m_selected = item;
    item->selected = true;
    m_box->ToggleItem(item);
}
