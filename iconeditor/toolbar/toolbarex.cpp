/*
 * Implements a tool bar widget that paints itself. Callers fill the button list with SetButtons
 * and SetButtonInfo; LayOut then turns the buttons and their wrap marks into one rectangle per
 * button in m_rects, which painting, hit testing, GetItemRect and sizeHint all read. SetRows runs
 * Wrap on trial copies to find the narrowest width that fits a row count. Mouse events move the
 * pressed and hot indices, and a release inside the button ends in OnCommand; a restarting timer
 * clears the hot button once the cursor has left. Colours come from the system colours and are
 * read again on a palette change.
 */
#include "iconeditor/toolbar/toolbarex.h"

#include "iconeditor/controls/bitmapcells.h"

#include "ui/draw3d.h"
#include "ui/syscolors.h"

#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

CToolBarEx::CToolBarEx(QWidget* parent) : QWidget(parent)
{
    // Move events must arrive with no mouse button held, or hot tracking would never see the
    // cursor.
    setMouseTracking(true);
    ReadColours();
    // Runs the offset calculation for the default sizes: 23 by 22 buttons with 16 by 15 images
    // give offsets of 3 and 3.
    SetSizes(m_buttonSize, m_imageSize);
}

bool CToolBarEx::Create(QWidget* parent, unsigned id)
{
    setParent(parent);
    m_id = id;
    show();
    return true;
}

void CToolBarEx::ReadColours()
{
    m_faceColour = ui::GetSysColor(ui::COLOR_BTNFACE);
    m_highlightColour = ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT);
    m_shadowColour = ui::GetSysColor(ui::COLOR_BTNSHADOW);
    m_lightColour = ui::GetSysColor(ui::COLOR_3DLIGHT);
    // Pressed buttons that are not hot are filled with the light colour, so a light colour equal
    // to the face colour would hide the checked state.
    if (m_lightColour == m_faceColour)
        m_lightColour = m_highlightColour;
}

void CToolBarEx::SetSizes(QSize button, QSize image)
{
    m_buttonSize = button;
    m_imageSize = image;
    // Integer division centres the image, with any odd pixel going to the right or bottom: (23 -
    // 16) / 2 = 3.
    m_imageOffsetX = (button.width() - image.width()) / 2;
    m_imageOffsetY = (button.height() - image.height()) / 2;
    LayOut();
}

bool CToolBarEx::LoadBitmap(int id)
{
    // The repaint happens even when loading fails; the result only tells whether any cells were
    // loaded.
    m_images = LoadBitmapCells(id, m_imageSize.width(), RGB(192, 192, 192));
    update();
    return !m_images.isEmpty();
}

void CToolBarEx::SetButtons(int count)
{
    // Existing buttons are discarded, and a negative count gives an empty bar; new entries take
    // the Button defaults, which are enabled separators of kSeparatorWidth with id 0.
    m_buttons = QList<Button>(std::max(0, count));
    LayOut();
}

void CToolBarEx::SetButtonInfo(int index, unsigned id, uint8_t style, int imageOrWidth)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    Button& b = m_buttons[index];
    b.id = id;
    b.style = style;
    // For a separator the last argument is its width and any image is dropped; for a button it is
    // the image index, and width is left as it was because layout ignores it.
    if (style & TBSTYLE_SEP) {
        b.image = -1;
        b.width = imageOrWidth;
    } else {
        b.image = imageOrWidth;
    }
    LayOut();
}

bool CToolBarEx::DeleteButton(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return false;
    m_buttons.removeAt(index);
    // Indices after the removed button shift down by one, so the pressed index is dropped, and the
    // hot index is dropped if it now points past the end.
    if (m_hot >= m_buttons.size())
        m_hot = -1;
    m_pressed = -1;
    LayOut();
    return true;
}

int CToolBarEx::CommandToIndex(unsigned id) const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == id)
            return i;
    return -1;
}

QRect CToolBarEx::GetItemRect(int index) const
{
    // Out-of-range indices, including -1, give a null rectangle, so update() on it repaints
    // nothing.
    return index >= 0 && index < m_rects.size() ? m_rects[index] : QRect();
}

void CToolBarEx::SetButtonState(int index, uint8_t state)
{
    if (index < 0 || index >= m_buttons.size() || m_buttons[index].state == state)
        return;
    // Only a change to the hidden or wrap bit shifts other buttons and needs a full layout; any
    // other change repaints just this button.
    const bool moved = (m_buttons[index].state ^ state) & (TBSTATE_HIDDEN | TBSTATE_WRAP);
    m_buttons[index].state = state;
    if (moved)
        LayOut();
    else
        update(GetItemRect(index));
}

// Fills rows greedily from the left. For example, with 23-pixel buttons and width 50, two buttons
// reach x = 46; the third would end at 69, so the second gets the wrap mark and rows becomes 2.
int CToolBarEx::Wrap(QList<Button>& buttons, int width, QSize buttonSize)
{
    int rows = 1;
    int x = 0;
    int previous = -1;  // the last visible item
    for (int i = 0; i < buttons.size(); ++i) {
        Button& b = buttons[i];
        // Old wrap marks are cleared so that each pass starts fresh.
        b.state &= ~TBSTATE_WRAP;
        if (b.state & TBSTATE_HIDDEN)
            continue;
        const bool separator = b.style & TBSTYLE_SEP;
        const int w = separator ? b.width : buttonSize.width();
        // The x > 0 test lets an item wider than the bar still take a row of its own instead of
        // wrapping before anything is placed.
        if (x > 0 && x + w > width) {
            x = 0;
            // A separator that does not fit ends its row and lies as a band of its own between
            // that row and the next; a button, or a separator that carries a control, starts the
            // next row.
            if (IsBand(b)) {
                b.state |= TBSTATE_WRAP;
                // The band counts as a row of its own, so it adds two rows: itself and the row
                // after it.
                rows += 2;
                previous = i;
                continue;
            }
            ++rows;
            // previous is a valid index here, because x > 0 means a visible item has already been
            // placed.
            buttons[previous].state |= TBSTATE_WRAP;
        }
        x += w;
        previous = i;
    }
    // A wrap after the last item makes no row.
    if (previous >= 0 && (buttons[previous].state & TBSTATE_WRAP))
        rows -= IsBand(buttons[previous]) ? 2 : 1;
    return rows;
}

bool CToolBarEx::IsBand(const Button& b)
{
    // A separator wider than kSeparatorWidth carries a control, so it wraps like a button.
    return (b.style & TBSTYLE_SEP) && b.width <= kSeparatorWidth;
}

void CToolBarEx::SetRows(int rows)
{
    // widest starts at 1, so the search below starts at a positive width even when nothing is
    // visible.
    int widest = 1, total = 0;
    for (const Button& b : m_buttons) {
        if (b.state & TBSTATE_HIDDEN)
            continue;
        const int w = b.style & TBSTYLE_SEP ? b.width : m_buttonSize.width();
        widest = std::max(widest, w);
        total += w;
    }
    // Tries every width upward and keeps the first one that fits; the single-row total is the
    // fallback. For example, three 23-pixel buttons and rows = 2: every width below 46 gives 3
    // rows, and 46 gives 2, so 46 is chosen.
    for (int width = widest; width <= std::max(widest, total); ++width) {
        // Wrap rewrites the wrap bits, so it works on a copy; m_buttons takes the marks only from
        // the chosen width.
        QList<Button> trial = m_buttons;
        if (Wrap(trial, width, m_buttonSize) <= rows || width == std::max(widest, total)) {
            m_buttons = trial;
            break;
        }
    }
    LayOut();
}

int CToolBarEx::GetRows() const
{
    return m_rows;
}

void CToolBarEx::LayOut()
{
    m_rects.clear();
    // Starting at kClientTop leaves a band above the buttons, which paintEvent fills with the face
    // colour.
    int x = 0, y = kClientTop;
    m_rows = m_buttons.isEmpty() ? 0 : 1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (b.state & TBSTATE_HIDDEN) {
            // Hidden buttons keep an empty rectangle so that m_rects stays index-aligned with
            // m_buttons.
            m_rects.append(QRect());
            continue;
        }
        const int w = b.style & TBSTYLE_SEP ? b.width : m_buttonSize.width();
        m_rects.append(QRect(x, y, w, m_buttonSize.height()));
        x += w;
        // A wrap on the last item adds no row, matching Wrap; a band separator also adds its width
        // in height and counts as a row of its own.
        if ((b.state & TBSTATE_WRAP) && i + 1 < m_buttons.size()) {
            x = 0;
            y += m_buttonSize.height();
            ++m_rows;
            if (IsBand(b)) {
                y += b.width;
                ++m_rows;
            }
        }
    }
    // The parent layout is told to ask sizeHint again, because the rows may have changed.
    updateGeometry();
    update();
    OnButtonsMoved();
}

QSize CToolBarEx::sizeHint() const
{
    // Null rectangles from hidden buttons do not enlarge the union. With no rectangles the union
    // stays null and the hint is 0 by 0; one row gives a height of 6 + 22 = 28.
    QRect all;
    for (const QRect& r : m_rects)
        all |= r;
    return QSize(all.right() + 1, all.bottom() + 1);
}

void CToolBarEx::SetFlat(bool flat)
{
    if (flat == m_flat)
        return;
    m_flat = flat;
    update();
}

int CToolBarEx::ButtonAt(QPoint point) const
{
    for (int i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].contains(point))
            return i;
    return -1;
}

void CToolBarEx::OnUpdateCmdUI()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        Button& b = m_buttons[i];
        // Separators carry no command, so they are never asked about.
        if (b.style & TBSTYLE_SEP)
            continue;
        const CommandState s = UpdateCommandUI(b.id);
        // Only the enabled and checked bits are replaced; the pressed, hidden and wrap bits are
        // kept.
        const uint8_t state = uint8_t((b.state & ~(TBSTATE_ENABLED | TBSTATE_CHECKED)) | (s.enabled ? TBSTATE_ENABLED : 0)
                                      | (s.checked ? TBSTATE_CHECKED : 0));
        if (state != b.state) {
            b.state = state;
            update(GetItemRect(i));
        }
    }
}

void CToolBarEx::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The whole window, its non-client band included, in the face colour.
    p.fillRect(rect(), m_faceColour);
    // Hot appearance comes from the live cursor position rather than m_hot, so raised buttons also
    // show on bars that are not flat.
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    // The answer to the whole-bar stage decides whether item stages and the post-paint stage are
    // offered.
    const unsigned prePaint = OnCustomDraw({CDDS_PREPAINT, &p, rect(), m_id, 0});
    for (int i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (b.state & TBSTATE_HIDDEN)
            continue;
        // Separators are drawn whatever the exposed area, because their etched line lies outside
        // their own rectangle.
        if (b.style & TBSTYLE_SEP)
            DrawSeparator(p, i);
        else if (event->rect().intersects(m_rects[i]))
            DrawButton(p, i, cursor, prePaint);
    }
    if (prePaint & CDRF_NOTIFYPOSTPAINT)
        OnCustomDraw({CDDS_POSTPAINT, &p, rect(), m_id, 0});
}

void CToolBarEx::DrawButton(QPainter& p, int index, QPoint cursor, unsigned prePaint)
{
    const Button& b = m_buttons[index];
    const QRect r = m_rects[index];
    // Checked and pressed buttons are both drawn sunken.
    const bool pressed = b.state & (TBSTATE_CHECKED | TBSTATE_PRESSED);
    const bool enabled = b.state & TBSTATE_ENABLED;
    const bool hot = r.contains(cursor);
    unsigned itemAnswer = 0;
    if (prePaint & CDRF_NOTIFYITEMDRAW) {
        const unsigned itemState = (enabled ? 0 : CDIS_DISABLED) | (pressed ? CDIS_CHECKED : 0);
        itemAnswer = OnCustomDraw({CDDS_ITEMPREPAINT, &p, r, b.id, itemState});
        if (itemAnswer & CDRF_SKIPDEFAULT)
            return;
    }
    // A pressed button under the cursor keeps the face colour; otherwise it gets the light colour.
    p.fillRect(r, pressed && !hot ? m_lightColour : m_faceColour);
    if (pressed) {
        ui::Draw3dRect(p, r, m_shadowColour, m_highlightColour);
        if (!hot)
            ui::Draw3dRect(p, r.adjusted(1, 1, -1, -1), m_faceColour, m_faceColour);
    } else if (enabled && (hot || !m_flat)) {
        ui::Draw3dRect(p, r, m_highlightColour, m_shadowColour);
    }
    // The index is checked against the loaded cells, so a missing or short bitmap draws no image.
    if (b.image >= 0 && b.image < m_images.size()) {
        // A sunken button's image moves 1 pixel right and 1 down.
        const int shift = pressed ? 1 : 0;
        const QPoint at(r.left() + m_imageOffsetX + shift, r.top() + m_imageOffsetY + shift);
        if (enabled)
            p.drawImage(at, m_images[b.image]);
        else
            ui::DrawEmbossed(p, at, m_images[b.image]);
    }
    if (itemAnswer & CDRF_NOTIFYPOSTPAINT)
        OnCustomDraw({CDDS_ITEMPOSTPAINT, &p, r, b.id, 0});
}

void CToolBarEx::DrawSeparator(QPainter& p, int index)
{
    const QRect r = m_rects[index];
    if (r.width() > kSeparatorWidth)
        return;  // it carries a control
    // An etched line just below the separator, ending at its left edge: across the row it ends
    // when it wraps, else one button wide.
    const int left = m_buttons[index].state & TBSTATE_WRAP ? 0 : r.left() - m_buttonSize.width();
    const int y = r.bottom() + 1;
    p.fillRect(left, y, r.left() - left, 1, m_shadowColour);
    p.fillRect(left, y + 1, r.left() - left, 1, m_highlightColour);
}

void CToolBarEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int i = ButtonAt(event->position().toPoint());
    if (i < 0 || (m_buttons[i].style & TBSTYLE_SEP) || !(m_buttons[i].state & TBSTATE_ENABLED))
        return;
    // The pressed index lets move and release events follow this button even after the cursor
    // leaves it.
    m_pressed = i;
    SetButtonState(i, m_buttons[i].state | TBSTATE_PRESSED);
}

void CToolBarEx::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_pressed >= 0) {
        const uint8_t state = m_buttons[m_pressed].state;
        // While the button is held down, its pressed look follows whether the pointer is inside
        // its rectangle.
        SetButtonState(m_pressed, m_rects[m_pressed].contains(point) ? state | TBSTATE_PRESSED : state & ~TBSTATE_PRESSED);
    }
    if (!m_flat)
        return;
    int hot = -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (!(b.style & TBSTYLE_SEP) && (b.state & TBSTATE_ENABLED) && m_rects[i].contains(point))
            hot = i;
    }
    if (hot != m_hot) {
        // Both the old and the new hot button are repainted; an index of -1 gives a null
        // rectangle, so nothing is repainted for it.
        update(GetItemRect(m_hot));
        update(GetItemRect(hot));
        m_hot = hot;
    }
    // Restarting on every move makes the timer fire kHotTimerMs after the last move, and that is
    // what clears a hot button once the cursor has left the bar.
    m_hotTimer.start(kHotTimerMs, this);
}

void CToolBarEx::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressed < 0)
        return;
    const int i = m_pressed;
    // The pressed index is cleared before the state change and the command, so a handler that
    // alters the buttons does not find a stale press.
    m_pressed = -1;
    const bool inside = m_rects[i].contains(event->position().toPoint());
    SetButtonState(i, m_buttons[i].state & ~TBSTATE_PRESSED);
    // The command fires only on a release inside the button while it is still enabled, since the
    // command-state update may have disabled it after the press.
    if (inside && (m_buttons[i].state & TBSTATE_ENABLED))
        OnCommand(m_buttons[i].id);
}

void CToolBarEx::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_hotTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    if (m_hot >= 0 && !GetItemRect(m_hot).contains(mapFromGlobal(QCursor::pos()))) {
        update(GetItemRect(m_hot));
        m_hot = -1;
    }
    // Stopping the timer makes it one-shot until the next mouse move.
    m_hotTimer.stop();
}

void CToolBarEx::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        ReadColours();
        update();
    }
    QWidget::changeEvent(event);
}

bool CToolBarEx::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        // An empty text counts as no tool tip; returning true marks the tool tip event handled
        // either way.
        if (ToolTipAt(help->pos(), &text) && !text.isEmpty())
            QToolTip::showText(help->globalPos(), text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
