#include "bar/controls/bkimglistctrl.h"

#include "ui/syscolors.h"

#include <QPainter>
#include <QStyledItemDelegate>

class BkImgRowDelegate : public QStyledItemDelegate {
public:
    explicit BkImgRowDelegate(CBkImgListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_list->viewMode() == QListView::IconMode) {
            QStyleOptionViewItem o = option;
            o.decorationSize = m_list->m_largeIcon;
            return QStyledItemDelegate::sizeHint(o, index);
        }
        const QFontMetrics fm(option.font);
        const int blank = fm.horizontalAdvance(QLatin1Char(' '));
        const QString text = index.data(Qt::DisplayRole).toString();
        return {m_list->m_smallIcon.width() + fm.horizontalAdvance(text) + 3 * blank, m_list->m_smallIcon.height() + 2};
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
        const QFontMetrics fm(option.font);
        const int blank = fm.horizontalAdvance(QLatin1Char(' '));
        const bool highlighted = m_list->IsHighlighted(m_list->itemFromIndex(index));
        const QSize iconSize = m_list->m_smallIcon;
        const QRect icon(row.topLeft(), QSize(iconSize.width(), row.height()));
        const QRect label(icon.right() + 1, row.top(), row.right() - icon.right(), row.height());
        const QRect highlight = m_list->HighlightRect(row, text);
        const QColor selection = ui::GetSysColor(ui::COLOR_HIGHLIGHT);

        p->fillRect(highlight, highlighted ? selection : QColor::fromRgb(CBkImgListCtrl::kBackground));

        // The icon, blended half with the selection colour while highlighted.
        QPixmap pixmap = index.data(Qt::DecorationRole).value<QIcon>().pixmap(iconSize);
        if (!pixmap.isNull()) {
            if (highlighted) {
                QPainter blend(&pixmap);
                blend.setCompositionMode(QPainter::CompositionMode_SourceAtop);
                blend.setOpacity(0.5);
                blend.fillRect(pixmap.rect(), selection);
            }
            p->setClipRect(QRect(row.left(), row.top(), row.width(), row.height()));
            p->drawPixmap(icon.topLeft(), pixmap);
        }

        // The text, one line, vertically centred, cut with an ellipsis.
        const QRect textRect = label.adjusted(blank, 0, -2 * blank, 0);
        p->setPen(highlighted ? ui::GetSysColor(ui::COLOR_HIGHLIGHTTEXT) : m_list->palette().color(QPalette::Text));
        p->setClipping(false);
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    fm.elidedText(text, Qt::ElideRight, textRect.width()));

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
    setUniformItemSizes(false);
}

CBkImgListCtrl::~CBkImgListCtrl() = default;

void CBkImgListCtrl::SetLargeIconSize(int width, int height)
{
    m_largeIcon = QSize(width, height);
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

QRect CBkImgListCtrl::HighlightRect(const QRect& row, const QString& text) const
{
    const QFontMetrics fm(font());
    const int blank = fm.horizontalAdvance(QLatin1Char(' '));
    const int labelLeft = row.left() + m_smallIcon.width();
    switch (m_highlightMode) {
    case 1: return QRect(QPoint(labelLeft, row.top()), row.bottomRight());
    case 2: return QRect(labelLeft, row.top(), viewport()->width() - labelLeft, row.height());
    default: {
        const int labelWidth = row.right() + 1 - labelLeft;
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
    return item->data(DropHighlightRole).toBool() || (item->isSelected() && (hasFocus() || m_showSelectionAlways));
}
