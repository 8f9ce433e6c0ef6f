/*
 * A private delegate paints the rows of this QListWidget and reads its layout settings from the
 * list: icon sizes, columns, highlight mode, state and overlay image lists, and the background
 * bitmap. Both sizeHint and paint take the default path in icon mode and a custom one in list
 * mode. Per-row data lives in item roles (text, state bits, column texts, drop highlight), while
 * shared settings live on the list; each setter relayouts or repaints the viewport so the delegate
 * picks them up. When a bitmap is set, paintEvent tiles it first and the base class then draws the
 * rows over it.
 */
#include "bar/controls/bkimglistctrl.h"

#include "ui/syscolors.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Half the selection colour over the picture, as a highlighted row's images are drawn.
void Blend(QPixmap& pixmap, const QColor& selection)
{
    QPainter blend(&pixmap);
    // SourceAtop paints only where the pixmap already has pixels, so the icon's transparent parts
    // stay transparent.
    blend.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    blend.setOpacity(0.5);
    blend.fillRect(pixmap.rect(), selection);
}

}  // namespace

class BkImgRowDelegate : public QStyledItemDelegate {
public:
    explicit BkImgRowDelegate(CBkImgListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Icon mode keeps the default measure, but at the large icon size rather than the view's
        // current one.
        if (m_list->viewMode() == QListView::IconMode) {
            QStyleOptionViewItem o = option;
            o.decorationSize = m_list->m_largeIcon;
            return QStyledItemDelegate::sizeHint(o, index);
        }
        // With the default 16 x 15 small icon, a list-mode row is 17 high.
        const int height = m_list->m_smallIcon.height() + 2;
        // With columns, a row is exactly as wide as their sum. Without columns it is the icon, the
        // text and three spaces, e.g. 16 + 60 + 3 * 4 = 88.
        if (!m_list->m_columns.isEmpty()) {
            int width = 0;
            for (const CBkImgListCtrl::Column& column : m_list->m_columns)
                width += column.width;
            return {width, height};
        }
        const QFontMetrics fm(option.font);
        const int blank = fm.horizontalAdvance(QLatin1Char(' '));
        const QString text = index.data(Qt::DisplayRole).toString();
        return {m_list->m_smallIcon.width() + fm.horizontalAdvance(text) + 3 * blank, height};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_list->viewMode() == QListView::IconMode) {
            QStyleOptionViewItem o = option;
            o.decorationSize = m_list->m_largeIcon;
            QStyledItemDelegate::paint(p, o, index);
            return;
        }
        p->save();
        const QRect row = option.rect;
        const QString text = index.data(Qt::DisplayRole).toString();
        const uint32_t state = index.data(CBkImgListCtrl::StateRole).toUInt();
        const QFontMetrics fm(option.font);
        const int blank = fm.horizontalAdvance(QLatin1Char(' '));
        const bool highlighted = m_list->IsHighlighted(m_list->itemFromIndex(index));
        const bool background = m_list->HasBkImage();
        const QSize iconSize = m_list->m_smallIcon;
        // first is the first column, icon starts after the state image, and label runs from just
        // right of the icon to the first column's right edge.
        const QRect first(row.left(), row.top(), m_list->FirstColumnWidth(row), row.height());
        const QRect icon(row.left() + m_list->StateImageWidth(), row.top(), iconSize.width(), row.height());
        const QRect label(icon.right() + 1, row.top(), first.right() - icon.right(), row.height());
        const QRect highlight = m_list->HighlightRect(row, text);
        const QColor selection = ui::GetSysColor(ui::COLOR_HIGHLIGHT);
        const QColor window = ui::GetSysColor(ui::COLOR_WINDOW);

        // Over a background bitmap only the highlight is filled.
        if (highlighted)
            p->fillRect(highlight, selection);
        else if (!background)
            p->fillRect(highlight, QColor::fromRgb(CBkImgListCtrl::kBackground));

        // The state image, the icon and its overlay, clipped to the first column.
        p->setClipRect(first);
        // Bits 12 to 15 pick the state image and bits 8 to 11 the overlay: state 0x3200 draws
        // state image 2 and uses overlay slot 2.
        const int stateImage = int(state >> 12) & 0xF;
        if (stateImage > 0 && m_list->m_stateImages)
            p->drawPixmap(first.topLeft(), m_list->m_stateImages->Pixmap(stateImage - 1));
        QPixmap pixmap = index.data(Qt::DecorationRole).value<QIcon>().pixmap(iconSize);
        const int overlay = int(state >> 8) & 0xF;
        // The overlay slot maps through m_overlays to an image of the overlay list, which is drawn
        // onto the pixmap fetched for this paint.
        if (overlay > 0 && m_list->m_overlays[overlay] > 0 && m_list->m_overlayImages && !pixmap.isNull()) {
            QPainter over(&pixmap);
            over.drawPixmap(0, 0, m_list->m_overlayImages->Pixmap(m_list->m_overlays[overlay] - 1));
        }
        if (!pixmap.isNull()) {
            if (highlighted)
                Blend(pixmap, selection);
            p->drawPixmap(icon.topLeft(), pixmap);
        }

        // The text, one line, vertically centred, cut with an ellipsis.
        const QRect textRect = label.adjusted(blank, 0, -2 * blank, 0);
        p->setPen(highlighted ? ui::GetSysColor(ui::COLOR_HIGHLIGHTTEXT) : m_list->palette().color(QPalette::Text));
        // Clipping is turned off for the text; the elision to textRect's width keeps the label
        // inside the first column.
        p->setClipping(false);
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    fm.elidedText(text, Qt::ElideRight, textRect.width()));

        // The further columns: in mode 0 in the window's colours, else in the row's (the selected
        // text colour on a highlighted row).
        if (m_list->m_highlightMode == 0)
            p->setPen(ui::GetSysColor(ui::COLOR_WINDOWTEXT));
        else if (highlighted)
            p->setPen(ui::GetSysColor(ui::COLOR_HIGHLIGHTTEXT));
        else
            p->setPen(m_list->palette().color(QPalette::Text));
        // The clip takes in the whole highlight, since mode 2 can carry it past the row.
        p->setClipRect(row.united(highlight));
        QRect cell = first;
        // Each cell starts one pixel right of the previous one. The first cell is first, so the
        // loop begins at column 1 and takes its widths from m_columns.
        for (int column = 1; column < m_list->ColumnCount(); ++column) {
            cell = QRect(cell.right() + 1, row.top(), m_list->m_columns[column].width, row.height());
            if (m_list->m_highlightMode == 0 && !background)
                p->fillRect(cell, window);
            // Column n's text is read from SubItemRole + n; an empty cell is still filled in mode
            // 0 but gets no text.
            const QString sub = index.data(CBkImgListCtrl::SubItemRole + column).toString();
            if (sub.isEmpty())
                continue;
            const QRect inner = cell.adjusted(2 * blank, 0, -2 * blank, 0);
            Qt::Alignment align = Qt::AlignLeft;
            if (m_list->m_columns[column].format == CBkImgListCtrl::kRight)
                align = Qt::AlignRight;
            else if (m_list->m_columns[column].format == CBkImgListCtrl::kCenter)
                align = Qt::AlignHCenter;
            p->drawText(inner, align | Qt::AlignVCenter | Qt::TextSingleLine, fm.elidedText(sub, Qt::ElideRight, inner.width()));
        }

        // A focus frame is drawn around the highlight only when the item has focus and the list
        // itself holds the keyboard focus.
        if ((option.state & QStyle::State_HasFocus) && m_list->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(m_list);
            focus.rect = highlight;
            focus.backgroundColor = highlighted ? selection : QColor::fromRgb(CBkImgListCtrl::kBackground);
            m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, m_list);
        }
        p->restore();
    }

private:
    CBkImgListCtrl* m_list;
};

CBkImgListCtrl::CBkImgListCtrl(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new BkImgRowDelegate(this));
    // Rows differ in width with their text, so every row is measured by the delegate's sizeHint.
    setUniformItemSizes(false);
}

CBkImgListCtrl::~CBkImgListCtrl() = default;

void CBkImgListCtrl::SetLargeIconSize(int width, int height)
{
    m_largeIcon = QSize(width, height);
    // Only the size of the current view mode goes to Qt's icon size. doItemsLayout then asks the
    // delegate again, and the delegate reads both stored sizes.
    if (viewMode() == QListView::IconMode)
        setIconSize(m_largeIcon);
    doItemsLayout();
}

void CBkImgListCtrl::SetSmallIconSize(int width, int height)
{
    m_smallIcon = QSize(width, height);
    if (viewMode() == QListView::ListMode)
        setIconSize(m_smallIcon);
    doItemsLayout();
}

void CBkImgListCtrl::SetHighlightMode(int mode)
{
    m_highlightMode = mode;
    viewport()->update();
}

void CBkImgListCtrl::SetShowSelectionAlways(bool on)
{
    m_showSelectionAlways = on;
    viewport()->update();
}

int CBkImgListCtrl::StateImageWidth() const
{
    return m_stateImages ? m_stateImages->ImageSize().width() : 0;
}

int CBkImgListCtrl::FirstColumnWidth(const QRect& row) const
{
    return m_columns.isEmpty() ? row.width() : m_columns.first().width;
}

QRect CBkImgListCtrl::HighlightRect(const QRect& row, const QString& text) const
{
    const QFontMetrics fm(font());
    const int blank = fm.horizontalAdvance(QLatin1Char(' '));
    // The label begins after the state image and the small icon, where its text is painted.
    const int labelLeft = row.left() + StateImageWidth() + m_smallIcon.width();
    // Example with no state images, a 16-wide icon, a row starting at 0 and a 100-wide first
    // column: labelLeft is 16. Mode 0 gives min(84, text 40 + 2 spaces of 4) = 48 wide, mode 1
    // runs to the row's right end, and mode 2 runs to the viewport's right edge.
    switch (m_highlightMode) {
    case 1: return QRect(QPoint(labelLeft, row.top()), row.bottomRight());
    case 2: return QRect(labelLeft, row.top(), viewport()->width() - labelLeft, row.height());
    default: {
        const int labelWidth = row.left() + FirstColumnWidth(row) - labelLeft;
        return QRect(labelLeft, row.top(), std::min(labelWidth, fm.horizontalAdvance(text) + 2 * blank), row.height());
    }
    }
}

QRect CBkImgListCtrl::HighlightRect(const QListWidgetItem* item) const
{
    return HighlightRect(visualItemRect(item), item->text());
}

bool CBkImgListCtrl::IsHighlighted(const QListWidgetItem* item) const
{
    // A drop target is always highlighted; a selected row only while the list has focus or shows
    // its selection always.
    return item->data(DropHighlightRole).toBool() || (item->isSelected() && (hasFocus() || m_showSelectionAlways));
}

// ---- Columns ----------------------------------------------------------------------------------

int CBkImgListCtrl::InsertColumn(int column, const QString& heading, ColumnFormat format, int width)
{
    // An index below 0 or past the end appends: with two columns, both -1 and 5 insert at 2.
    const int at = column < 0 || column > m_columns.size() ? int(m_columns.size()) : column;
    m_columns.insert(at, Column{heading, format, width});
    doItemsLayout();
    return at;
}

int CBkImgListCtrl::ColumnWidth(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].width : 0;
}

QString CBkImgListCtrl::ColumnHeading(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].heading : QString();
}

void CBkImgListCtrl::SetColumnWidth(int column, int width)
{
    // An index out of range or an unchanged width does nothing, not even a relayout.
    if (column < 0 || column >= m_columns.size() || m_columns[column].width == width)
        return;
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += m_columns[c].width;
    // The edge is the nearer of the old and new right edges, in viewport coordinates. Widening
    // column 1 from 80 to 120 after a 100-wide column 0, unscrolled, gives 180.
    const int edge = left + std::min(m_columns[column].width, width) - horizontalOffset();
    m_columns[column].width = width;
    doItemsLayout();
    // Over a bitmap nothing else paints the area the edge moved over.
    if (HasBkImage())
        viewport()->update(QRect(edge, 0, viewport()->width() - edge, viewport()->height()));
}

void CBkImgListCtrl::SetItemText(int row, int column, const QString& text)
{
    QListWidgetItem* r = item(row);
    // A missing row is ignored. Column 0 is the item's own text, and the other columns live in
    // their roles.
    if (!r)
        return;
    if (column == 0)
        r->setText(text);
    else
        r->setData(SubItemRole + column, text);
}

QString CBkImgListCtrl::GetItemText(int row, int column) const
{
    const QListWidgetItem* r = item(row);
    if (!r)
        return {};
    return column == 0 ? r->text() : r->data(SubItemRole + column).toString();
}

// ---- State and overlay images -----------------------------------------------------------------

void CBkImgListCtrl::SetOverlayImage(int image, int overlay)
{
    // Overlay numbers outside 1 to 15 are ignored, though the viewport is still repainted. Storing
    // image + 1 leaves 0 to mean no image.
    if (overlay >= 1 && overlay <= 15)
        m_overlays[overlay] = image + 1;
    viewport()->update();
}

void CBkImgListCtrl::SetItemState(int row, uint32_t state)
{
    if (QListWidgetItem* r = item(row))
        r->setData(StateRole, state);
}

uint32_t CBkImgListCtrl::GetItemState(int row) const
{
    const QListWidgetItem* r = item(row);
    return r ? r->data(StateRole).toUInt() : 0;
}

// ---- Background bitmap ------------------------------------------------------------------------

void CBkImgListCtrl::SetBkImage(const QPixmap& bitmap)
{
    m_bkImage = bitmap;
    // The viewport fills its own background only while there is no bitmap.
    viewport()->setAutoFillBackground(m_bkImage.isNull());
    viewport()->update();
}

void CBkImgListCtrl::paintEvent(QPaintEvent* event)
{
    if (HasBkImage()) {
        // Tiled from the first row's top left corner over the whole client area.
        QPainter painter(viewport());
        const QRect first = count() > 0 ? visualItemRect(item(0)) : QRect();
        const int w = m_bkImage.width();
        const int h = m_bkImage.height();
        // The offset puts a tile corner on the first row's corner. With a 32-wide bitmap and the
        // row at x 5 the offset is 27; scrolled to x -40, -40 % 32 is -8 and the offset is 8. With
        // no rows the offset is 0.
        const QPoint origin((w - first.left() % w) % w, (h - first.top() % h) % h);
        painter.drawTiledPixmap(viewport()->rect(), m_bkImage, origin);
    }
    // The rows are painted over the tiles afterwards; the delegate skips its yellow fill while a
    // bitmap is set.
    QListWidget::paintEvent(event);
}
