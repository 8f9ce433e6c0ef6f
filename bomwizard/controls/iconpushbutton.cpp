/*
 * Draws a push button itself rather than through the style. It paints a focus or default frame,
 * the button fill, then either a raised two-line border or, while pressed, a one-line sunken
 * frame. The icon and the text come last and shift one pixel down and right while pressed. SetIcon
 * and SetFlat only store and repaint, and sizeHint fits icon and text with fixed padding.
 */
#include "bomwizard/controls/iconpushbutton.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

CIconPushButton::CIconPushButton(QWidget* parent) : QPushButton(parent) {}

CIconPushButton::CIconPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void CIconPushButton::SetIcon(const QIcon& normal, const QIcon& pressed, const QSize& size)
{
    m_normal = normal;
    // A null pressed icon falls back to the normal one, so paintEvent draws the same icon in both
    // states.
    m_pressed = pressed.isNull() ? normal : pressed;
    m_iconSize = size;
    update();
}

void CIconPushButton::SetFlat(bool flat)
{
    m_flat = flat;
    update();
}

QSize CIconPushButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    // At least 75 by 23 pixels. Example: text 40 wide and 13 high with a 16x16 icon gives max(75,
    // 76) = 76 by max(23, 24) = 24.
    return {std::max(75, text.width() + m_iconSize.width() + 20), std::max(23, std::max(text.height(), m_iconSize.height()) + 8)};
}

void CIconPushButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    QRect r = rect();
    const bool pressed = isDown();
    const bool enabled = isEnabled();

    if (hasFocus() || isDefault()) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The black frame takes the outer pixel, so the fill and the border are drawn one pixel
        // further in.
        r.adjust(1, 1, -1, -1);
    }
    p.fillRect(r, pal.button());
    if (pressed) {
        p.setPen(pal.dark().color());
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (!m_flat) {
        // Outer lines: highlight at top and left, dark shadow at bottom and right; inner lines:
        // light at top and left, shadow at bottom and right.
        const QRect o = r.adjusted(0, 0, -1, -1), i = r.adjusted(1, 1, -2, -2);
        auto frame = [&p](const QRect& f, const QColor& topLeft, const QColor& bottomRight) {
            p.setPen(topLeft);
            p.drawLine(f.topLeft(), f.topRight());
            p.drawLine(f.topLeft(), f.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(f.bottomLeft(), f.bottomRight());
            p.drawLine(f.topRight(), f.bottomRight());
        };
        frame(o, pal.light().color(), pal.shadow().color());
        frame(i, pal.midlight().color(), pal.dark().color());
    }

    const int shift = pressed ? 1 : 0;
    const QIcon& icon = pressed ? m_pressed : m_normal;
    // The text is centred in the area right of the icon, or in the whole button when there is no
    // icon.
    QRect textArea = r;
    if (!icon.isNull()) {
        // Without text the icon is centred; with text it sits three pixels in from the left.
        const int x = text().isEmpty() ? r.left() + (r.width() - m_iconSize.width()) / 2 : r.left() + 3;
        const QRect iconRect(x + shift, r.top() + (r.height() - m_iconSize.height()) / 2 + shift, m_iconSize.width(),
                             m_iconSize.height());
        icon.paint(&p, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        textArea.setLeft(iconRect.right() + 1);
    }
    if (!text().isEmpty()) {
        p.setPen(enabled ? pal.buttonText().color() : pal.color(QPalette::Disabled, QPalette::ButtonText));
        p.drawText(textArea.translated(shift, shift), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus rectangle sits three pixels inside the fill, within the two border lines.
        focus.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
