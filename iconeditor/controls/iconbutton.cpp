/*
 * Paints a push button by hand in three looks: flat, raised while the pointer is over it, and
 * sunken while pressed. A single mouse-over flag drives both the frame and the choice between the
 * hover and the normal icon. The enter, leave and focus-out handlers keep that flag current, and
 * paintEvent reads it together with isDown and isEnabled.
 */
#include "iconeditor/controls/iconbutton.h"

#include "ui/draw3d.h"
#include "ui/syscolors.h"

#include <QApplication>
#include <QPainter>

CIconButton::CIconButton(QWidget* parent) : QPushButton(parent) {}

CIconButton::CIconButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void CIconButton::SetIcon(int hoverId, int normalId)
{
    // Icons come from the application's resources and are named by their numeric id.
    const auto load = [](int id) { return QPixmap(QStringLiteral(":/Pixmerl/icons/%1.png").arg(id)); };
    // A normal id of 0 gives a null pixmap, which the overload below replaces with the hover icon.
    SetIcon(load(hoverId), normalId ? load(normalId) : QPixmap());
}

void CIconButton::SetIcon(const QPixmap& hover, const QPixmap& normal)
{
    m_hoverIcon = hover;
    // Falling back to the hover icon means a button with one icon looks the same in every state.
    m_normalIcon = normal.isNull() ? hover : normal;
    repaint();
}

void CIconButton::SetAlign(int layout)
{
    // Any other value is ignored, so m_align stays kIconLeft.
    if (layout == kIconLeft)
        m_align = layout;
    update();
}

QPoint CIconButton::IconPosition(bool pressed) const
{
    // The icon is placed by its logical size, so a high-DPI pixmap is not placed by its pixel
    // count.
    const QSize icon = m_hoverIcon.deviceIndependentSize().toSize();
    // With no caption the icon is centred, for example (40 - 16) / 2 = 12 on a 40-pixel button;
    // with a caption it sits 3 pixels from the left.
    const int x = text().isEmpty() ? (width() - icon.width()) / 2 : 3;
    const int y = (height() - icon.height()) / 2;
    return QPoint(x, y) + (pressed ? QPoint(1, 1) : QPoint());
}

QRect CIconButton::CaptionRect(bool pressed) const
{
    QRect caption = rect();
    // The caption starts where the icon ends: a 16-pixel icon at x 3 ends at 19, which becomes the
    // caption's left edge.
    if (!m_hoverIcon.isNull() && !text().isEmpty())
        caption.setLeft(m_hoverIcon.deviceIndependentSize().toSize().width() + 3);
    return pressed ? caption.translated(1, 1) : caption;
}

void CIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool pressed = isDown();
    const bool disabled = !isEnabled();
    // Pressing or hovering selects the hover icon.
    const bool active = pressed || m_mouseOver;
    p.fillRect(rect(), ui::GetSysColor(ui::COLOR_BTNFACE));
    // The pressed and hovered frames swap the shadow and highlight colours, so one looks sunken
    // and the other raised.
    if (pressed)
        ui::Draw3dRect(p, rect(), ui::GetSysColor(ui::COLOR_BTNSHADOW), ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT));
    else if (m_mouseOver)
        ui::Draw3dRect(p, rect(), ui::GetSysColor(ui::COLOR_BTNHIGHLIGHT), ui::GetSysColor(ui::COLOR_BTNSHADOW));

    // An icon is drawn only when a hover icon has been set.
    if (!m_hoverIcon.isNull()) {
        const QPixmap& icon = active ? m_hoverIcon : m_normalIcon;
        if (disabled)
            ui::DrawEmbossed(p, IconPosition(pressed), icon.toImage());
        else
            p.drawPixmap(IconPosition(pressed), icon);
    }
    if (text().isEmpty())
        return;
    const QRect caption = CaptionRect(pressed);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    p.setFont(font());
    if (disabled) {
        // The emboss helper calls back with an offset and a colour for each pass, and the caption
        // is drawn once per pass.
        ui::DrawEmbossed([&](QPoint offset, const QColor& colour) {
            p.setPen(colour);
            p.drawText(caption.translated(offset), flags, text());
        });
    } else {
        p.setPen(ui::GetSysColor(ui::COLOR_BTNTEXT));
        p.drawText(caption, flags, text());
    }
}

void CIconButton::SetMouseOver(bool over)
{
    // Skips the repaint when the state has not changed.
    if (over == m_mouseOver)
        return;
    m_mouseOver = over;
    update();
}

void CIconButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    if (!isEnabled())
        return;
    // A drag that began elsewhere does not light the button, nor does a window of another program.
    if ((QApplication::mouseButtons() & Qt::LeftButton) && !isDown())
        return;
    // With no active window the application is not in front.
    if (QApplication::activeWindow())
        SetMouseOver(true);
}

void CIconButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    SetMouseOver(false);
}

void CIconButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    SetMouseOver(false);
}
