/*
 * A bordered box that owns a tree of check items, shown by a CCheckTreePane inset two pixels
 * inside the border. Create loads the three state bitmaps, derives the indent and row height from
 * them and the font, then makes the pane; items added after that tell the pane to update its
 * scroll bars. Toggling an item sets its whole subtree and recomputes each ancestor as checked,
 * unchecked or partly checked. On destruction the box deletes every item, having the pane forget
 * each one first.
 */
#include "bar/controls/checktreebox.h"

#include "bar/base/bitmapresource.h"
#include "bar/controls/checktreepane.h"

#include "ui/messagebox.h"

#include <QFontMetrics>
#include <QPainter>

#include <functional>

namespace {

// Calls `visit` on every item depth-first, a parent before its children, until it answers true.
bool walk(const QList<CheckTreeItem*>& items, const std::function<bool(CheckTreeItem*)>& visit)
{
    // The whole walk stops as soon as any visit, at any depth, answers true.
    for (CheckTreeItem* item : items)
        if (visit(item) || walk(item->children, visit))
            return true;
    return false;
}

void setState(CheckTreeItem* item, int state)
{
    // Gives the item and every descendant the same state.
    item->state = state;
    for (CheckTreeItem* child : item->children)
        setState(child, state);
}

}  // namespace

CCheckTreeBox::CCheckTreeBox(QWidget* parent) : QWidget(parent) {}

CCheckTreeBox::~CCheckTreeBox()
{
    deleteItems(m_items);
}

void CCheckTreeBox::deleteItems(QList<CheckTreeItem*>& items)
{
    // Children are freed before their parent, and the pane drops each pointer before the item is
    // deleted.
    for (CheckTreeItem* item : items) {
        deleteItems(item->children);
        if (m_pane)
            m_pane->ForgetItem(item);
        delete item;
    }
    items.clear();
}

bool CCheckTreeBox::Create(const QRect& rect, QWidget* parent, int id, int checkedBitmap, int uncheckedBitmap,
                           int partlyBitmap, const QColor& background, const QFont* font)
{
    const struct {
        int id;
        QImage* image;
        const char* failure;
    } bitmaps[] = {
        {checkedBitmap, &m_checked, "Unable to load CHECK bitmap."},
        {uncheckedBitmap, &m_unchecked, "Unable to load UNCHECK bitmap."},
        {partlyBitmap, &m_partly, "Unable to load MIDDLE Check bitmap."},
    };
    // The first bitmap that fails to load shows its message and ends Create with false, before the
    // box is parented or shown.
    for (const auto& b : bitmaps) {
        *b.image = LoadBitmapResource(b.id);
        if (b.image->isNull()) {
            ui::MessageBox(parent, QString::fromLatin1(b.failure));
            return false;
        }
    }
    if (m_checked.size() != m_unchecked.size() || m_checked.size() != m_partly.size()) {
        ui::MessageBox(parent, QStringLiteral("Images must be the same size!"));
        return false;
    }
    // Indent and row height leave 6 pixels around a check image: a 13 x 13 image gives 19 and 19.
    // The row height later grows to the font's height plus descent if that is larger.
    m_indent = m_checked.width() + 6;
    m_rowHeight = m_checked.height() + 6;
    m_background = background;

    setParent(parent);
    setObjectName(QStringLiteral("CLISTBOX"));
    setProperty("controlId", id);
    setGeometry(rect);
    if (font) {
        setFont(*font);
    } else {
        QFont tahoma(QStringLiteral("Tahoma"));
        tahoma.setPixelSize(14);
        setFont(tahoma);
    }
    const QFontMetrics metrics(this->font());
    m_rowHeight = std::max(m_rowHeight, metrics.height() + metrics.descent());

    m_pane = new CCheckTreePane(this);
    m_pane->setProperty("controlId", id + 1);
    // The pane covers the box's own rectangle, in local coordinates, less the 2-pixel border.
    m_pane->setGeometry(rect.adjusted(0, 0, 0, 0).translated(-rect.topLeft()).adjusted(2, 2, -2, -2));
    m_pane->show();
    show();
    return true;
}

CheckTreeItem* CCheckTreeBox::AddItem(const QString& text, CheckTreeItem* parent, int state, int32_t data,
                                      const QColor& textColor, const QColor& selectedTextColor,
                                      const QColor& thirdColor)
{
    // A state out of range adds nothing and returns null.
    if (state < CheckTreeItem::Unchecked || state > CheckTreeItem::PartlyChecked)
        return nullptr;
    auto* item = new CheckTreeItem;
    item->parent = parent;
    item->state = state;
    item->textWidth = QFontMetrics(font()).horizontalAdvance(text);
    item->level = parent ? parent->level + 1 : 1;
    item->data = data;
    item->text = text;
    item->textColor = textColor;
    item->selectedTextColor = selectedTextColor;
    item->thirdColor = thirdColor;
    // Top-level items are level 1, and the row width counts one indent per level: an indent of 19,
    // level 2 and 60-pixel text give 103. m_count counts items at every level.
    item->rowWidth = m_indent * item->level + item->textWidth + 5;
    (parent ? parent->children : m_items).append(item);
    m_widestRow = std::max(m_widestRow, item->rowWidth);
    ++m_count;
    if (m_pane)
        m_pane->UpdateScrollBars();
    return item;
}

CheckTreeItem* CCheckTreeBox::GetItem(int position) const
{
    CheckTreeItem* found = nullptr;
    int at = 0;
    // Positions follow walk's order across all levels. For A with children A1 and A2, then B, the
    // positions are A 0, A1 1, A2 2 and B 3; a position past the end gives null.
    walk(m_items, [&](CheckTreeItem* item) {
        if (at++ != position)
            return false;
        found = item;
        return true;
    });
    return found;
}

int CCheckTreeBox::SetItemData(int position, int32_t value)
{
    CheckTreeItem* item = GetItem(position);
    if (!item)
        return -1;
    item->data = value;
    return 0;
}

int CCheckTreeBox::GetCount(const CheckTreeItem* item) const
{
    // A null item answers the total of all items; an item answers only the number of its direct
    // children.
    return item ? int(item->children.size()) : m_count;
}

const QImage& CCheckTreeBox::StateImage(int state) const
{
    // Any state other than checked or partly checked gives the unchecked image.
    return state == CheckTreeItem::Checked ? m_checked : state == CheckTreeItem::PartlyChecked ? m_partly : m_unchecked;
}

void CCheckTreeBox::ToggleItem(CheckTreeItem* item)
{
    // An unchecked item becomes checked and a checked or partly checked one becomes unchecked,
    // together with all its descendants.
    setState(item, item->state == CheckTreeItem::Unchecked ? CheckTreeItem::Checked : CheckTreeItem::Unchecked);
    // Each ancestor: checked when all its children are, unchecked when all are, else partly.
    for (CheckTreeItem* p = item->parent; p; p = p->parent) {
        const auto all = [p](int state) {
            return std::all_of(p->children.begin(), p->children.end(),
                               [state](const CheckTreeItem* c) { return c->state == state; });
        };
        p->state = all(CheckTreeItem::Checked)     ? CheckTreeItem::Checked
                   : all(CheckTreeItem::Unchecked) ? CheckTreeItem::Unchecked
                                                   : CheckTreeItem::PartlyChecked;
    }
    if (m_pane)
        m_pane->viewport()->update();
}

void CCheckTreeBox::paintEvent(QPaintEvent*)
{
    // A sunken border of four lines.
    QPainter p(this);
    const int l = 0, t = 0, r = width() - 1, b = height() - 1;
    p.setPen(QColor(128, 128, 128));
    p.drawPolyline(QPolygon({QPoint(l, b), QPoint(l, t), QPoint(r, t)}));
    p.setPen(Qt::black);
    p.drawPolyline(QPolygon({QPoint(l + 1, b - 1), QPoint(l + 1, t + 1), QPoint(r - 1, t + 1)}));
    p.setPen(Qt::white);
    p.drawPolyline(QPolygon({QPoint(r - 1, t + 1), QPoint(r - 1, b - 1), QPoint(l + 1, b - 1)}));
    p.setPen(QColor(192, 192, 192));
    p.drawPolyline(QPolygon({QPoint(r - 2, t + 2), QPoint(r - 2, b - 2), QPoint(l + 2, b - 2)}));
}

void CCheckTreeBox::resizeEvent(QResizeEvent*)
{
    if (m_pane)
        m_pane->setGeometry(rect().adjusted(2, 2, -2, -2));
}
