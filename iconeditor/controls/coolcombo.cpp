/*
 * A drop-down control split into a face part (left) and an arrow part (right), which LayOut
 * recomputes on every resize. A press on the arrow opens a CCoolComboPopup; a second press on the
 * arrow, or a call to DropDown, closes it again. The popup reports back through OnComboNotify, and
 * the OnPopup* handlers update the current item and pass each event on to the owner through
 * Notify, carrying the control's id. A click on the face is turned into the same notifications the
 * popup would send, so both paths share the same handlers. Hot, pressed and dropped flags decide
 * how DrawCombo draws the edges.
 */
#include "iconeditor/controls/coolcombo.h"

#include "iconeditor/controls/bitmapcells.h"

#include "ui/draw3d.h"
#include "ui/syscolors.h"
#include "ui/sysmetrics.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

CCoolCombo::CCoolCombo(QWidget* parent) : QWidget(parent)
{
    // The widget draws its own background, so Qt does not erase it before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Lets mouseMoveEvent set the hot look even while no button is held.
    setMouseTracking(true);
    LayOut();
}

CCoolCombo::~CCoolCombo() = default;

bool CCoolCombo::Create(QWidget* parent, const QRect& rect, unsigned id)
{
    setParent(parent);
    m_id = id;
    setGeometry(rect);
    LayOut();
    show();
    return true;
}

QWidget* CCoolCombo::GetOwner() const
{
    // m_owner is a QPointer, so a deleted owner falls back to the parent.
    return m_owner ? m_owner.data() : parentWidget();
}

void CCoolCombo::LayOut()
{
    const int w = width(), h = height();
    // The arrow's width, never negative. Example: w 48, h 24 gives min(44 / 3, 46 / 3) = 14, so
    // the arrow covers x 34 to 47 and the face x 0 to 33.
    const int a = std::max(0, std::min((2 * h - 4) / 3, (w - 2) / 3));
    m_arrowRect = QRect(w - a, 0, a, h);
    m_faceRect = QRect(0, 0, w - a, h);
}

void CCoolCombo::resizeEvent(QResizeEvent*) { LayOut(); }

bool CCoolCombo::SetFaceImage(int id, int cellWidth, int index, COLORREF mask)
{
    const QList<QImage> cells = LoadBitmapCells(id, cellWidth, mask);
    // On failure the previous face image stays in place.
    if (index < 0 || index >= cells.size())
        return false;
    m_faceImage = cells[index];
    update();
    return true;
}

void CCoolCombo::SetItemImages(int id, int cellWidth, COLORREF mask)
{
    const QList<QImage> cells = LoadBitmapCells(id, cellWidth, mask);
    // An empty result keeps the previous pictures and count.
    if (cells.isEmpty())
        return;
    m_pictures = cells;
    m_count = int(cells.size());
}

void CCoolCombo::SetCurSel(int index)
{
    if (index != m_current) {
        m_current = index;
        update();
    }
    // The popup is told even when the index is unchanged, which keeps a torn-off palette in step.
    if (m_popup)
        m_popup->SetCurrent(index);
}

void CCoolCombo::SetFlat(bool flat)
{
    m_flat = flat;
    update();
}

qintptr CCoolCombo::Notify(int code, int32_t value)
{
    QWidget* target = GetOwner();
    if (!target)
        return 0;
    return SendComboNotify(target, {this, m_id, code, this, value});
}

qintptr CCoolCombo::OnComboNotify(const ComboNotify& n)
{
    // Takes only messages from its popup (kPopupId) or the ones OnFaceClick addresses to the
    // control itself. It returns 1 when handled and 0 otherwise.
    if (n.id != kPopupId && n.window != this)
        return 0;
    switch (n.code) {
    case CCN_HOTITEM: OnPopupHotItem(n.value); break;
    case CCN_DROPDOWN: OnPopupShown(n.value); break;
    case CCN_CLOSEUP: OnPopupClosed(); break;
    case CCN_CHOOSE: OnPopupChoose(n.value); break;
    case CCN_CANCEL: OnPopupCancel(); break;
    case CCN_DEFAULT: OnPopupDefault(); break;
    case CCN_EXTRA: OnPopupExtra(n.value); break;
    case CCN_TORNOFF: OnPopupTornOff(); break;
    default: return 0;
    }
    return 1;
}

void CCoolCombo::OnPopupChoose(int32_t value)
{
    // Negative values are not item indexes and are dropped here; the colour picker overrides this
    // to accept colours.
    if (value < 0)
        return;
    SetCurSel(value);
    Notify(CCN_CHOOSE, value);
}

void CCoolCombo::OnPopupDefault()
{
    SetCurSel(kDefault);
    Notify(CCN_DEFAULT, 0);
}

void CCoolCombo::OnPopupExtra(int k)
{
    SetCurSel(kFirstExtra + k);
    Notify(CCN_EXTRA, k);
}

void CCoolCombo::OnPopupClosed()
{
    // The popup has already destroyed itself and sent CCN_CLOSEUP. The pointer is cleared at once,
    // because deleteLater has not run yet.
    m_popup = nullptr;
    m_dropped = false;
    m_hot = false;
    update();
    Notify(CCN_CLOSEUP, 0);
}

void CCoolCombo::OnPopupTornOff()
{
    // m_popup is kept: the floating palette stays this control's popup, so SetCurSel keeps
    // updating it, and the next DropDown or arrow press closes it.
    m_dropped = false;
    m_hot = false;
    update();
    Notify(CCN_TORNOFF, 0);
}

void CCoolCombo::OnPopupShown(int32_t value) { Notify(CCN_DROPDOWN, value); }
void CCoolCombo::OnPopupCancel() { Notify(CCN_CANCEL, 0); }
void CCoolCombo::OnPopupHotItem(int32_t value) { Notify(CCN_HOTITEM, value); }

void CCoolCombo::ClosePopup()
{
    // DestroyWindow sends CCN_CLOSEUP back, which runs OnPopupClosed and resets the dropped look.
    if (m_popup)
        m_popup->DestroyWindow();
    m_popup = nullptr;
}

QPoint CCoolCombo::PopupPosition() const
{
    return mapToGlobal(QPoint(0, height()));
}

// Acts as a toggle: an open popup, floating or not, is closed instead of a second one being
// opened.
void CCoolCombo::DropDown()
{
    if (m_popup) {
        ClosePopup();
        return;
    }
    CCoolComboPopup::Setup setup = PopupSetup();
    setup.pictures = m_pictures;
    // The popup parents itself to the owner's window in Create and deletes itself with deleteLater
    // in DestroyWindow.
    auto* popup = new CCoolComboPopup;
    m_popup = popup;
    popup->Create(PopupPosition(), this, kPopupId, setup);
}

CCoolComboPopup::Setup CCoolCombo::PopupSetup() const
{
    CCoolComboPopup::Setup setup;
    setup.count = m_count;
    setup.current = m_current;
    setup.columns = m_columns;
    setup.tearOff = m_tearOff;
    setup.defaultText = m_defaultText;
    setup.extras = m_extras;
    setup.title = m_title;
    // Lets the popup's Layout move it above the control when it would reach below the work area.
    setup.placeAbove = true;
    return setup;
}

void CCoolCombo::OnFaceClick()
{
    const int n = m_count;
    const int c = m_current;
    if (n <= 0)
        return;
    ComboNotify self{this, m_id, CCN_CHOOSE, this, 0};
    // Steps to the next item. With 3 items: item 0 sends CCN_CHOOSE 1; item 2, the last, sends
    // CCN_DEFAULT when a default entry exists, otherwise CCN_CHOOSE 0, which wraps around;
    // kDefault sends CCN_CHOOSE 0.
    if (c >= 0 && c < n - 1) {
        self.value = c + 1;
    } else if (c == n - 1) {
        if (!m_defaultText.isEmpty())
            self.code = CCN_DEFAULT;
    } else if (c != kDefault) {
        // Other positions (none, indeterminate, extra entries) do nothing.
        return;
    }
    // The message is handled as if the popup had sent it, so the selection changes and the owner
    // is notified.
    OnComboNotify(self);
}

void CCoolCombo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    const QPoint point = event->position().toPoint();
    // A press on the arrow while a popup is open only marks that the popup should close on
    // release; it opens nothing.
    if (m_arrowRect.contains(point) && m_popup) {
        m_closeOnRelease = true;
        return;
    }
    if (m_faceRect.contains(point)) {
        m_facePressed = m_pressedInside = true;
        // repaint draws at once, so the pressed look shows before any slow work.
        repaint();
    } else if (m_arrowRect.contains(point)) {
        // The flags are set first, so the arrow is drawn pushed while the popup is being created.
        m_dropped = m_hot = true;
        repaint();
        DropDown();
    }
}

void CCoolCombo::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_facePressed) {
        const bool inside = m_faceRect.contains(point);
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            update();
        }
    } else if (!m_hot && rect().contains(point)) {
        m_hot = true;
        if (m_flat)
            update();
    }
}

void CCoolCombo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_closeOnRelease) {
        ClosePopup();
        m_closeOnRelease = false;
    }
    // The face counts as clicked only when both the press and the release happen inside it.
    if (m_facePressed && m_faceRect.contains(event->position().toPoint()))
        OnFaceClick();
    // m_dropped stays set; OnPopupClosed or OnPopupTornOff clears it.
    m_facePressed = m_pressedInside = m_hot = false;
    update();
}

void CCoolCombo::enterEvent(QEnterEvent*)
{
    if (!m_hot && isEnabled()) {
        m_hot = true;
        if (m_flat)
            update();
    }
}

void CCoolCombo::leaveEvent(QEvent*)
{
    // While the popup is open the control keeps its dropped look.
    if (m_hot && !m_dropped && !m_facePressed) {
        m_hot = false;
        if (m_flat)
            update();
    }
}

void CCoolCombo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            m_hot = m_facePressed = m_pressedInside = false;
        update();
    }
    QWidget::changeEvent(event);
}

void CCoolCombo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawCombo(p);
}

void CCoolCombo::DrawCombo(QPainter& p)
{
    // Flat controls use one-pixel edges; raised ones use the system edge sizes.
    const int ex = m_flat ? 1 : ui::GetSystemMetrics(ui::SM_CXEDGE);
    const int ey = m_flat ? 1 : ui::GetSystemMetrics(ui::SM_CYEDGE);
    const bool disabled = !isEnabled();
    const QColor face = ui::GetSysColor(ui::COLOR_BTNFACE);
    const auto frame = [&](const QRect& r) { ui::Draw3dRect(p, r, face, face); };

    unsigned state = ui::DFCS_SCROLLDOWN;
    if (m_dropped)
        state |= ui::DFCS_PUSHED;
    else if (m_flat)
        state |= ui::DFCS_FLAT;
    if (disabled)
        state |= ui::DFCS_INACTIVE;
    if (m_flat) {
        // Drawn one edge larger on each side. Its own border falls outside m_arrowRect, where the
        // widget's bounds clip it or the face frame drawn below covers it, and the frame drawn
        // next gives the flat look.
        ui::DrawScrollButton(p, m_arrowRect.adjusted(-ex, -ey, ex, ey), state);
        if (m_dropped)
            ui::DrawEdge(p, m_arrowRect, ui::BDR_SUNKENOUTER);
        else if (m_hot)
            ui::DrawEdge(p, m_arrowRect, ui::BDR_RAISEDINNER);
        else
            frame(m_arrowRect);
    } else {
        ui::DrawScrollButton(p, m_arrowRect, state);
    }

    const bool sunken = m_facePressed && m_pressedInside && !disabled;
    // Example: a flat control that is neither hot, dropped nor pressed draws no edge, only a frame
    // in the face colour.
    const bool edged = !m_flat || m_hot || m_dropped || (m_facePressed && !m_pressedInside);
    if (disabled || (!sunken && !edged)) {
        if (m_flat)
            frame(m_faceRect);
    } else if (m_flat) {
        ui::DrawEdge(p, m_faceRect, sunken ? ui::BDR_SUNKENOUTER : ui::BDR_RAISEDINNER);
    } else {
        ui::DrawEdge(p, m_faceRect, sunken ? ui::EDGE_SUNKEN : ui::EDGE_RAISED);
    }

    const QRect inner = m_faceRect.adjusted(ex, ey, -ex, -ey);
    // A value of no common value is filled with the light colour, and DrawFace dithers over it.
    p.fillRect(inner, ui::GetSysColor(m_current == kIndeterminate && !disabled ? ui::COLOR_3DLIGHT : ui::COLOR_BTNFACE));
    DrawFace(p, inner, disabled);
}

void CCoolCombo::DrawPicture(QPainter& p, const QRect& r, const QImage& picture, bool disabled)
{
    // Centred. Example: a 16-pixel picture in a 20-pixel rectangle starts 2 pixels in.
    const QPoint at(r.left() + (r.width() - picture.width()) / 2, r.top() + (r.height() - picture.height()) / 2);
    if (disabled)
        ui::DrawEmbossed(p, at, picture);
    else
        p.drawImage(at, picture);
}

void CCoolCombo::Dither(QPainter& p, const QRect& r)
{
    const QColor light = ui::GetSysColor(ui::COLOR_3DLIGHT);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left() + ((r.left() + y + 1) & 1); x <= r.right(); x += 2)
            p.fillRect(x, y, 1, 1, light);
}

void CCoolCombo::DrawFace(QPainter& p, const QRect& rect, bool disabled)
{
    // Inset by a further system edge, so pictures keep clear of the frame.
    const QRect r = rect.adjusted(ui::GetSystemMetrics(ui::SM_CXEDGE), ui::GetSystemMetrics(ui::SM_CYEDGE),
                                  -ui::GetSystemMetrics(ui::SM_CXEDGE), -ui::GetSystemMetrics(ui::SM_CYEDGE));
    p.save();
    p.setClipRect(r);
    // The current item's picture is shown only while enabled; a disabled control shows the face
    // image embossed.
    if (m_showCurrentPicture && !disabled && m_current >= 0 && m_current < m_pictures.size())
        DrawPicture(p, r, m_pictures[m_current], disabled);
    else if (!m_faceImage.isNull())
        DrawPicture(p, r, m_faceImage, disabled);
    if (m_current == kIndeterminate && !disabled)
        Dither(p, r);
    p.restore();
}
