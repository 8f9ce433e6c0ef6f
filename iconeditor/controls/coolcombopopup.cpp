/*
 * A palette window that pops up at a point and lays out, from the top: an optional tear-off strip,
 * an optional default entry, a grid of cells, then a separator and the extra entries. Create
 * copies the Setup, checks that the current position is valid, makes the widget a Qt::Popup of the
 * owner's window, lays it out, shows it, builds its tool tips and sends CCN_DROPDOWN. The mouse
 * and the arrow keys move the hot item. EndSelection turns the hot item into a call to ChooseItem,
 * ChooseDefault or ChooseExtra, virtuals that subclasses override, and then calls DestroyWindow,
 * which sends CCN_CLOSEUP and deletes the widget later. Dragging out of the strip turns the popup
 * into a floating tool window that stays open across choices. Every message goes to the owner with
 * the popup's id.
 */
#include "iconeditor/controls/coolcombopopup.h"

#include "ui/draw3d.h"
#include "ui/syscolors.h"
#include "ui/sysmetrics.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

namespace {

// A rectangle given by its edges; right and bottom lie just outside.
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }
// Right and Bottom are one past the last pixel, matching Edges.
int Right(const QRect& r) { return r.x() + r.width(); }
int Bottom(const QRect& r) { return r.y() + r.height(); }

}  // namespace

CCoolComboPopup::CCoolComboPopup()
    : m_cx(ui::GetSystemMetrics(ui::SM_CXEDGE)), m_cy(ui::GetSystemMetrics(ui::SM_CYEDGE))
{
    // Closing never deletes the widget; deletion happens only through DestroyWindow's deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

CCoolComboPopup::~CCoolComboPopup() = default;

bool CCoolComboPopup::Create(QPoint at, QWidget* owner, unsigned id, const Setup& setup)
{
    m_owner = owner;
    m_tearOff = setup.tearOff;
    m_columns = std::max(1, setup.columns);
    m_count = std::max(0, setup.count);
    m_id = id;
    m_placeAbove = setup.placeAbove;
    // kNone keeps the value that SetCurrent may have stored before Create.
    if (setup.current != kNone)
        m_current = setup.current;
    m_defaultText = setup.defaultText;
    m_extras = setup.extras;
    // Pictures decide the item count, and the first picture gives their size.
    if (!setup.pictures.isEmpty()) {
        m_pictures = setup.pictures;
        m_count = int(m_pictures.size());
        m_pictureSize = m_pictures.first().size();
    }
    m_names = setup.names;
    m_title = setup.title;

    const bool valid = m_current == kIndeterminate || m_current == kNone
                       || (m_current == kDefault && !m_defaultText.isEmpty())
                       || (m_current >= kFirstExtra && m_current - kFirstExtra < m_extras.size())
                       || (m_current >= 0 && m_current < m_count);
    // A position that matches no entry (for example an index past the last item) becomes kNone.
    if (!valid)
        m_current = kNone;
    // A one-pixel border on each side of the item: 16 x 16 items give 18 x 18 cells.
    m_cell = GetItemSize() + QSize(2, 2);

    // Owned by the owner's window: it goes with it.
    setParent(owner ? owner->window() : nullptr, Qt::Popup);
    // The press that closes the popup outside it is not replayed to the widget underneath.
    setAttribute(Qt::WA_NoMouseReplay);
    setWindowTitle(m_title);
    // A 1 x 1 placeholder at the point; Layout gives the real size.
    setGeometry(QRect(at, QSize(1, 1)));
    Layout();
    show();
    // Set after show, so a SetCurrent call made before this point only stores the value.
    m_created = true;
    SetupToolTips();
    OnShown();
    return true;
}

void CCoolComboPopup::Layout()
{
    const int cx = m_cx, cy = m_cy;
    const int cw = m_cell.width(), ch = m_cell.height();
    // Height of a text entry. Example: a font 13 pixels high with cy 2 gives 13 + 8 + 1 = 22.
    m_lineHeight = QFontMetrics(font()).height() + 4 * cy + 1;
    const int t = m_lineHeight;
    // Rounded up: 40 items in 8 columns give 5 rows, and 20 items give 3 rows with a partial last
    // row.
    m_rows = (m_count + m_columns - 1) / m_columns;

    // Example: cx = cy = 2, 18-pixel cells, 8 columns and 3 rows give the grid x 6 to 150 and y 3
    // to 59.
    QRect grid = Edges(3 * cx, cy + 1, m_columns * cw + 3 * cx, m_rows * ch + 2 * cy + 1);
    if (m_tearOff) {
        const int h = ui::GetSystemMetrics(ui::SM_CYSMCAPTION);
        m_tearOffRect = Edges(grid.left(), cy, Right(grid), cy + h / 2 - 1);
        // Moves the grid down to sit one cy below the strip. Example: cy 2 and a caption 18 pixels
        // high give the strip y 2 to 10, so the grid moves down by 10.
        grid.translate(0, Bottom(m_tearOffRect) + cy - m_tearOffRect.top());
    } else {
        m_tearOffRect = QRect();
    }
    if (!m_defaultText.isEmpty()) {
        const int top = m_tearOffRect.height() + 2 * cy + 1;
        m_defaultRect = Edges(grid.left(), top, Right(grid), top + t + 1);
        grid.translate(0, t + 1 + 2 * cy);
    } else {
        m_defaultRect = QRect();
    }
    m_gridRect = grid;
    // The left margin is added again on the right, so the grid sits centred.
    int width = Right(grid) + grid.left();
    int height = Bottom(grid);
    const int n = int(m_extras.size());
    if (n > 0) {
        // A 2-pixel separator, then one text line per extra entry.
        m_separatorRect = Edges(grid.left(), Bottom(grid) + cy, Right(grid), Bottom(grid) + cy + 2);
        height += cy + 2;
        m_extraRect = Edges(grid.left(), Bottom(m_separatorRect) + cy, Right(grid), Bottom(m_separatorRect) + cy + n * t);
        height += n * t + 2 * cy;
    } else {
        m_separatorRect = m_extraRect = QRect();
    }

    // Kept on the work area: moved left, or right to its left edge, and above the owner (or up
    // to the bottom of the work area) when it reaches below it.
    // A floating palette keeps the place of its frame, a popup that of its client area.
    QRect window(m_floating ? pos() : geometry().topLeft(), QSize(width, height));
    QScreen* screen = QGuiApplication::screenAt(window.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect work = screen->availableGeometry();
        if (Right(window) > Right(work))
            window.moveLeft(window.left() - (Right(window) - Right(work)));
        if (window.left() < work.left())
            window.moveLeft(work.left());
        if (Bottom(window) > Bottom(work)) {
            if (m_placeAbove && m_owner)
                window.moveTop(m_owner->mapToGlobal(QPoint(0, 0)).y() - 1 - window.height());
            else
                window.moveTop(Bottom(work) - window.height());
        }
    }
    // A fixed size stops the floating palette from being resized.
    setFixedSize(window.size());
    if (m_floating)
        move(window.topLeft());
    else
        setGeometry(window);
}

QRect CCoolComboPopup::ExtraRect(int k) const
{
    const int n = int(m_extras.size());
    if (k < 0 || k >= n)
        return {};
    // The extra entries share the strip equally, one line each.
    const int slice = m_extraRect.height() / n;
    return QRect(m_extraRect.left(), m_extraRect.top() + k * slice, m_extraRect.width(), slice);
}

QRect CCoolComboPopup::CellRect(int index) const
{
    if (index < 0 || index >= m_count)
        return {};
    const int row = index / m_columns, column = index % m_columns;
    return QRect(m_gridRect.left() + column * m_cell.width(), m_gridRect.top() + row * m_cell.height(),
                 m_cell.width(), m_cell.height());
}

int CCoolComboPopup::ItemAt(int row, int column) const
{
    if (row < 0 || column < 0 || column >= m_columns)
        return kNone;
    const int index = row * m_columns + column;
    // The last row may be only partly filled; cells past the count are kNone.
    return index < m_count ? index : kNone;
}

int CCoolComboPopup::ItemAt(QPoint point) const
{
    // Checked in this order: default entry, grid, extra entries. A point on the margins hits
    // nothing.
    if (!m_defaultText.isEmpty() && m_defaultRect.contains(point))
        return kDefault;
    if (m_gridRect.contains(point) && m_cell.width() > 0 && m_cell.height() > 0)
        return ItemAt((point.y() - m_gridRect.top()) / m_cell.height(), (point.x() - m_gridRect.left()) / m_cell.width());
    for (int k = 0; k < m_extras.size(); ++k)
        if (ExtraRect(k).contains(point))
            return kFirstExtra + k;
    return kNone;
}

void CCoolComboPopup::SetupToolTips()
{
    m_tips.clear();
    if (m_tearOff)
        m_tips.append({m_tearOffRect, kTearOffTip});
    if (!m_defaultText.isEmpty())
        m_tips.append({m_defaultRect, m_defaultText});
    for (int i = 0; i < m_count; ++i)
        if (i < m_names.size() && !m_names[i].isEmpty())
            m_tips.append({CellRect(i), m_names[i]});
    for (int k = 0; k < m_extras.size(); ++k)
        m_tips.append({ExtraRect(k), m_extras[k]});
}

QString CCoolComboPopup::ToolTipAt(QPoint point) const
{
    // The first rectangle that contains the point wins.
    for (const Tip& tip : m_tips)
        if (tip.rect.contains(point))
            return tip.text;
    return {};
}

bool CCoolComboPopup::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const Tip& tip : m_tips)
            if (tip.rect.contains(help->pos())) {
                QToolTip::showText(help->globalPos(), tip.text, this, tip.rect);
                return true;
            }
        // Outside every tip any shown tip is hidden, and the event counts as handled.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

qintptr CCoolComboPopup::Notify(int code, int32_t value)
{
    // With no owner every message answers 0.
    if (!m_owner)
        return 0;
    return SendComboNotify(m_owner, {this, m_id, code, this, value});
}

void CCoolComboPopup::OnShown() { Notify(CCN_DROPDOWN, 0); }
void CCoolComboPopup::OnClosed() { Notify(CCN_CLOSEUP, 0); }
void CCoolComboPopup::ChooseDefault() { Notify(CCN_DEFAULT, 0); }
void CCoolComboPopup::ChooseExtra(int k) { Notify(CCN_EXTRA, k); }
void CCoolComboPopup::ChooseItem(int index) { Notify(CCN_CHOOSE, index); }
void CCoolComboPopup::OnCancelled() { Notify(CCN_CANCEL, 0); }
void CCoolComboPopup::OnHotItem(int index) { Notify(CCN_HOTITEM, index); }

void CCoolComboPopup::SetCurrent(int index)
{
    // Before creation nothing is drawn yet, so the value is only stored.
    if (!m_created) {
        m_current = index;
        return;
    }
    if (index == m_current)
        return;
    const int old = m_current;
    m_current = index;
    // Both the old and the new place are repainted, to move the sunken mark.
    RedrawItem(old);
    RedrawItem(index);
}

void CCoolComboPopup::SetHotItem(int index)
{
    if (index == m_hot)
        return;
    const int old = m_hot;
    m_hot = index;
    RedrawItem(old);
    RedrawItem(index);
    // Only grid items report CCN_HOTITEM; the default and extra entries do not.
    if (index >= 0 && index < m_count)
        OnHotItem(index);
}

void CCoolComboPopup::RedrawItem(int index)
{
    if (index == kDefault)
        update(m_defaultRect);
    else if (index >= kFirstExtra)
        update(ExtraRect(index - kFirstExtra));
    else if (index >= 0)
        update(CellRect(index));
}

void CCoolComboPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ui::GetSysColor(ui::COLOR_BTNFACE));
    if (m_tearOff)
        p.fillRect(m_tearOffRect, ui::GetSysColor(ui::COLOR_HIGHLIGHT));
    if (!m_defaultText.isEmpty())
        DrawItem(p, kDefault);
    // Cells are drawn one by one, each clipped to its own rectangle through CellRect.
    for (int i = 0; i < m_count; ++i)
        DrawItem(p, i);
    if (!m_extras.isEmpty()) {
        const QRect s = m_separatorRect;
        // An etched line: shadow on top, highlight below.
        p.fillRect(s.left(), s.top(), s.width(), 1, ui::GetSysColor(ui::COLOR_BTNSHADOW));
        p.fillRect(s.left(), s.top() + 1, s.width(), 1, ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT));
        for (int k = 0; k < m_extras.size(); ++k)
            DrawItem(p, kFirstExtra + k);
    }
    // The raised border is drawn last, over the edges of the background.
    ui::DrawEdge(p, rect(), ui::EDGE_RAISED);
}

void CCoolComboPopup::DrawItem(QPainter& p, int index)
{
    const bool entry = index == kDefault || index >= kFirstExtra;
    const QRect r = index == kDefault ? m_defaultRect : entry ? ExtraRect(index - kFirstExtra) : CellRect(index);
    if (r.isEmpty())
        return;
    const bool current = index == m_current;
    // The current item is lit unless it is also hot; its sunken edge wins over the hot raised
    // edge.
    p.fillRect(r, ui::GetSysColor(current && index != m_hot ? ui::COLOR_3DLIGHT : ui::COLOR_BTNFACE));
    if (current)
        ui::DrawEdge(p, r, ui::BDR_SUNKENOUTER);
    else if (index == m_hot)
        ui::DrawEdge(p, r, ui::BDR_RAISEDINNER);
    if (!entry) {
        // The content goes inside the cell's one-pixel border.
        DrawItemContent(p, index, r.adjusted(1, 1, -1, -1));
        return;
    }
    p.setPen(ui::GetSysColor(ui::COLOR_BTNTEXT));
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, index == kDefault ? m_defaultText : m_extras[index - kFirstExtra]);
    if (index == kDefault) {
        // The default entry gets a shadow-coloured frame inside its edge, setting it apart as a
        // button.
        const QRect frame = r.adjusted(m_cx + 1, m_cy + 1, -(m_cx + 1), -(m_cy + 1));
        ui::Draw3dRect(p, frame, ui::GetSysColor(ui::COLOR_BTNSHADOW), ui::GetSysColor(ui::COLOR_BTNSHADOW));
    }
}

void CCoolComboPopup::DrawItemContent(QPainter& p, int index, const QRect& r)
{
    if (index < 0 || index >= m_pictures.size())
        return;
    const QImage& picture = m_pictures[index];
    // Left-aligned one pixel in, and centred vertically.
    p.drawImage(r.left() + 1, r.top() + (r.height() - picture.height()) / 2, picture);
}

void CCoolComboPopup::mousePressEvent(QMouseEvent* event)
{
    // Shows that a press happened inside the popup, unlike the press on the combo's arrow that
    // opened it.
    m_sawPress = true;
    if (event->button() == Qt::LeftButton && m_tearOff && m_tearOffRect.contains(event->position().toPoint()))
        m_tearOffPressed = true;
}

// A double click counts as a second press.
void CCoolComboPopup::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CCoolComboPopup::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Dragging out of the strip with the button held tears the palette off.
    if (m_tearOffPressed && !m_tearOffRect.contains(point)) {
        m_tearOffPressed = false;
        TearOff();
        return;
    }
    SetHotItem(ItemAt(point));
}

void CCoolComboPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_tearOffPressed = false;
    const bool inside = rect().contains(event->position().toPoint());
    // The release of the press on the combo's arrow that opened the popup: only a release over
    // the popup chooses then (the press was dragged into it).
    if (!m_sawPress && !inside)
        return;
    // A release inside chooses the hot item (no hot item cancels); a release outside cancels.
    EndSelection(inside ? CCN_CHOOSE : CCN_CANCEL);
}

// Arrow-key navigation across grid, default and extra entries. Example with 20 items in 8 columns
// (rows 0 to 2, last row starting at 16): Down from 13 finds 21 missing, so it goes to afterGrid.
// Right from 19 finds 20 missing in a column that is not the last, so it goes to the first extra
// entry, else the default entry, else 16. Left from none goes to 19 when there are no extra
// entries.
int CCoolComboPopup::NextHot(int key) const
{
    const int n = m_count;
    const int extras = int(m_extras.size());
    const bool hasDefault = !m_defaultText.isEmpty();
    const int lastExtra = kFirstExtra + extras - 1;
    const int lastRowFirst = ItemAt(m_rows - 1, 0);
    const int h = m_hot;
    const bool grid = h >= 0 && h < n;
    const int r = grid ? h / m_columns : 0;
    const int c = grid ? h % m_columns : 0;
    // Past the grid's end: the extra entries, else the default entry, else the first item.
    const int afterGrid = extras ? kFirstExtra : hasDefault ? kDefault : 0;
    const int afterExtras = hasDefault ? kDefault : 0;

    switch (key) {
    case Qt::Key_Down:
        if (h == kNone || h == kDefault)
            return 0;
        if (grid)
            return r + 1 < m_rows && ItemAt(r + 1, c) != kNone ? ItemAt(r + 1, c) : afterGrid;
        return h < lastExtra ? h + 1 : afterExtras;
    case Qt::Key_Up:
        if (h == kNone || h == kDefault)
            return extras ? lastExtra : lastRowFirst;
        if (grid)
            return r > 0 ? ItemAt(r - 1, c) : hasDefault ? kDefault : extras ? lastExtra : lastRowFirst;
        return h == kFirstExtra ? lastRowFirst : h - 1;
    case Qt::Key_Right:
        if (h == kNone || h == kDefault)
            return 0;
        if (grid) {
            if (c + 1 < m_columns && ItemAt(r, c + 1) != kNone)
                return ItemAt(r, c + 1);
            if (c == m_columns - 1)
                return r + 1 < m_rows ? ItemAt(r + 1, 0) : afterGrid;
            return extras ? kFirstExtra : hasDefault ? kDefault : ItemAt(r, 0);
        }
        return h < lastExtra ? h + 1 : afterExtras;
    case Qt::Key_Left:
        if (h == kNone || h == kDefault)
            return extras ? lastExtra : n - 1;
        if (grid) {
            if (c > 0)
                return ItemAt(r, c - 1);
            if (r > 0)
                return ItemAt(r - 1, m_columns - 1);
            return hasDefault ? kDefault : extras ? lastExtra : n - 1;
        }
        return h == kFirstExtra ? n - 1 : h - 1;
    default: return h;
    }
}

void CCoolComboPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Left: {
        int next = NextHot(event->key());
        // With an empty grid the moves that yield item 0 would point at no item, so they become
        // kNone.
        if (next >= m_count && next < kFirstExtra)
            next = kNone;
        SetHotItem(next);
        return;
    }
    case Qt::Key_Escape: EndSelection(CCN_CANCEL); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: EndSelection(CCN_CHOOSE); return;
    default: QWidget::keyPressEvent(event); return;
    }
}

void CCoolComboPopup::EndSelection(int code)
{
    // Stops a second end while a choice is being reported; a floating palette can end any number
    // of times.
    if (!m_floating && m_ending)
        return;
    m_ending = true;
    // The Choose handlers notify the owner, and the owner may destroy the popup.
    QPointer<CCoolComboPopup> alive(this);
    if (code == CCN_CANCEL || m_hot == kNone) {
        OnCancelled();
    } else {
        const int chosen = m_hot;
        // The chosen item is marked current before it is reported, so a floating palette shows it.
        SetCurrent(chosen);
        if (chosen == kDefault)
            ChooseDefault();
        else if (chosen >= kFirstExtra)
            ChooseExtra(chosen - kFirstExtra);
        else
            ChooseItem(chosen);
    }
    if (alive && !m_floating)
        DestroyWindow();
}

void CCoolComboPopup::TearOff()
{
    const QPoint at = geometry().topLeft();
    // Hiding and changing the window flags can raise close and hide events; m_recreating makes
    // closeEvent and DestroyWindow skip them.
    m_recreating = true;
    hide();
    // The strip is dropped, so Layout recomputes the window without it.
    m_tearOff = false;
    m_floating = true;
    // Clears the hot item left over from the drag.
    m_hot = kNone;
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(m_title);
    move(at);
    Layout();
    show();
    SetupToolTips();
    // The user goes on dragging the palette by its caption, where the window system can.
    if (QWindow* window = windowHandle())
        window->startSystemMove();
    m_recreating = false;
    // The combo drops its dropped look but keeps this window as its popup.
    Notify(CCN_TORNOFF, 0);
}

void CCoolComboPopup::DestroyWindow()
{
    // Runs once, however many closes arrive.
    if (m_destroyed)
        return;
    m_destroyed = true;
    hide();
    // While the window is being rebuilt no CCN_CLOSEUP is sent.
    if (!m_recreating)
        OnClosed();
    // Deferred, so callers still on the stack can go on using the object.
    deleteLater();
}

void CCoolComboPopup::closeEvent(QCloseEvent* event)
{
    // Closed by the window system (the close box, a click elsewhere, another application): the
    // popup ends as it ends itself.
    event->ignore();
    // While the colour dialog runs (KeepsOpen) closes are ignored.
    if (m_destroyed || m_recreating || KeepsOpen())
        return;
    // The close box of a floating palette destroys it; a popup ends as a cancel, which notifies
    // the owner first.
    if (m_floating)
        DestroyWindow();
    else
        EndSelection(CCN_CANCEL);
}
