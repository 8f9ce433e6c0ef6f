#include "bar/controls/colortextbutton.h"

#include "ui/syscolors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

CColorTextButton::CColorTextButton(QWidget* parent) : QPushButton(parent)
{
    m_normalFont = QApplication::font();
    m_boldFont = m_normalFont;
    m_boldFont.setWeight(QFont::Bold);
    // The title's font: what the strip's text is measured in.
    setFont(m_boldFont);
    setFocusPolicy(Qt::NoFocus);
}

CColorTextButton::~CColorTextButton() = default;

void CColorTextButton::DrawItem(QPainter& painter, const QRect& rect) const
{
    QString title = text();
    if (title.isEmpty()) {
        painter.fillRect(rect, ui::GetSysColor(ui::COLOR_BTNFACE));
        return;
    }

    // One pixel column at a time; the running values are fractional and each column takes
    // their integer parts, so the right edge only approaches the right colour.
    const int width = rect.width();
    if (width > 0) {
        const double stepR = double(m_rightColour.red() - m_leftColour.red()) / width;
        const double stepG = double(m_rightColour.green() - m_leftColour.green()) / width;
        const double stepB = double(m_rightColour.blue() - m_leftColour.blue()) / width;
        double r = m_leftColour.red();
        double g = m_leftColour.green();
        double b = m_leftColour.blue();
        for (int x = 0; x < width; ++x) {
            painter.fillRect(QRect(rect.left() + x, rect.top(), 1, rect.height()),
                             QColor(int(std::trunc(r)), int(std::trunc(g)), int(std::trunc(b))));
            r += stepR;
            g += stepG;
            b += stepB;
        }
    }

    painter.save();
    painter.setPen(m_textColour);
    const int tab = title.indexOf(u'\t', 1);
    if (tab > 0) {
        painter.setFont(m_normalFont);
        painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         title.mid(tab + 1));
        title.truncate(tab);
    }
    painter.setFont(m_boldFont);
    painter.drawText(rect.adjusted(2, 1, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    painter.restore();
}

QSize CColorTextButton::minimumSizeHint() const
{
    QString title = text();
    int width = 0;
    const int tab = title.indexOf(u'\t', 1);
    if (tab > 0) {
        width += QFontMetrics(m_normalFont).horizontalAdvance(title.mid(tab + 1)) + QFontMetrics(m_normalFont).averageCharWidth();
        title.truncate(tab);
    }
    // The margins DrawItem keeps, and a pixel that rounding of the bold face may need.
    width += QFontMetrics(m_boldFont).horizontalAdvance(title) + 2 + 2 + 1;
    return {width, QFontMetrics(m_boldFont).height() + 2};
}

QSize CColorTextButton::sizeHint() const
{
    return minimumSizeHint().expandedTo(QPushButton::sizeHint());
}

void CColorTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawItem(painter, rect());
}
