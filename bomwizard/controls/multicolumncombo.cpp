/*
 * Keeps a combo box whose drop-down shows several text columns for each row. The box itself holds
 * only the shown column's text, and m_columns holds every column's text per row for the delegate
 * to draw. SetColumns and SetColumnWidths work out the column widths and the drop-down width and
 * give that width to the view as its minimum. FindString and SelectString search the shown texts
 * by prefix, with case ignored, wrapping around.
 */
#include "bomwizard/controls/multicolumncombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

// Draws the drop-down's rows: the columns in bands with separators, the highlight when chosen.
class MultiColumnDelegate : public QStyledItemDelegate {
public:
    explicit MultiColumnDelegate(CMultiColumnCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Every row is as wide as the whole drop-down and one pixel taller than a line, leaving
        // room for the separator on its bottom edge.
        return {m_combo->DroppedWidth(), option.fontMetrics.height() + 1};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool enabled = m_combo->isEnabled();
        const bool highlighted = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        const QRect r = option.rect;
        p->save();
        p->fillRect(r, highlighted && enabled ? pal.highlight() : enabled ? pal.base() : pal.button());
        p->setPen(highlighted && enabled ? pal.highlightedText().color() : pal.text().color());
        // The last column that shows narrows by a scroll bar's width when the list has one.
        int lastShown = m_combo->ColumnCount() - 1;
        // A hidden last column passes the narrowing on to the column before it.
        if (lastShown > 0 && m_combo->ColumnWidth(lastShown) == 0)
            --lastShown;
        const QScrollBar* bar = m_combo->view()->verticalScrollBar();
        const int barWidth = bar && bar->isVisible() ? bar->width() : 0;
        int x = r.left() + 2;
        for (int c = 0; c < m_combo->ColumnCount(); ++c) {
            int width = m_combo->ColumnWidth(c);
            if (width == 0)
                continue;
            if (c == lastShown)
                width = std::max(0, width - barWidth);
            // A light separator is drawn before column 1 when column 0 shows, and before every
            // shown column past 1, but not on a highlighted row. Each separator takes one pixel,
            // matching the +1 per column in SetColumnWidths.
            if (!highlighted && (c > 1 || (c == 1 && m_combo->ColumnWidth(0) > 0))) {
                p->save();
                p->setPen(pal.light().color());
                p->drawLine(x, r.top(), x, r.bottom());
                p->restore();
                ++x;
            }
            const QRect band(x + 1, r.top(), width, r.height());
            p->drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        m_combo->ColumnText(index.row(), c));
            x += width;
        }
        if (!highlighted) {
            p->setPen(pal.light().color());
            p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        } else {
            QStyleOptionFocusRect focus;
            focus.rect = r;
            focus.palette = pal;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p);
        }
        p->restore();
    }

private:
    CMultiColumnCombo* m_combo;
};

CMultiColumnCombo::CMultiColumnCombo(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new MultiColumnDelegate(this));
    m_droppedWidth = 200;
}

void CMultiColumnCombo::SetColumns(int count, int shownColumn, int boundColumn)
{
    m_shown = shownColumn;
    m_bound = boundColumn;
    // Each column starts at the current drop-down width less 4, and the drop-down becomes 6 plus
    // that width less 3 per column. Example from the constructor's 200 with two columns: widths
    // 196 and 196, drop-down 6 + 2 * 197 = 400.
    const int start = m_droppedWidth - 4;
    int dropped = 6;
    for (int c = 0; c < count; ++c)
        dropped += m_droppedWidth - 3;
    m_widths.assign(size_t(count), start);
    m_columns.assign(size_t(count), QStringList());
    m_droppedWidth = dropped;
    view()->setMinimumWidth(m_droppedWidth);
}

void CMultiColumnCombo::SetColumnWidths(const std::vector<int>& widths)
{
    // Only as many widths as both lists hold change. Columns past the given list keep their
    // widths, and extra widths are dropped.
    for (size_t c = 0; c < widths.size() && c < m_widths.size(); ++c)
        m_widths[c] = widths[c];
    // Column 0 counts with 7 pixels of margin and each later shown column with its width plus one
    // for its separator; hidden columns add nothing. Example: widths 100, 0, 50 give 107 + 51 =
    // 158.
    int dropped = m_widths.empty() ? 0 : m_widths[0] + 7;
    for (size_t c = 1; c < m_widths.size(); ++c)
        if (m_widths[c] != 0)
            dropped += m_widths[c] + 1;
    m_droppedWidth = dropped;
    view()->setMinimumWidth(m_droppedWidth);
}

int CMultiColumnCombo::AddRow(const QStringList& texts)
{
    const int row = count();
    // The combo's own item is the shown column's text. A text missing from the list comes back
    // empty from QStringList::value, in the box and in the columns alike.
    addItem(texts.value(m_shown));
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_columns[c].insert(row, texts.value(int(c)));
    return row;
}

QString CMultiColumnCombo::ColumnText(int row, int column) const
{
    if (column < 0 || size_t(column) >= m_columns.size())
        return {};
    return m_columns[size_t(column)].value(row);
}

int CMultiColumnCombo::FindString(int startAfter, const QString& prefix) const
{
    const int n = count();
    for (int k = 1; k <= n; ++k) {
        // The search starts after startAfter and wraps; a negative start begins at row 0. Example
        // with 5 rows and startAfter 3: rows 4, 0, 1, 2, 3 are tried, so startAfter itself comes
        // last. With no rows the loop never runs and the modulo is never reached.
        const int row = ((startAfter < 0 ? -1 : startAfter) + k) % n;
        if (itemText(row).startsWith(prefix, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

int CMultiColumnCombo::SelectString(int startAfter, const QString& prefix)
{
    const int row = FindString(startAfter, prefix);
    // When no row matches, the selection is left as it was and the -1 is passed back.
    if (row >= 0)
        setCurrentIndex(row);
    return row;
}
