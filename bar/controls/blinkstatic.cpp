/*
 * A label filled with the button-face colour. Its text colour is either fixed by the caller or
 * follows the system's button text.
 */
#include "bar/controls/blinkstatic.h"

#include "ui/syscolors.h"

CBlinkStatic::CBlinkStatic(QWidget* parent) : CBlinkStatic(QString(), parent) {}

CBlinkStatic::CBlinkStatic(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAutoFillBackground(true);
    ApplyColours();
}

CBlinkStatic::~CBlinkStatic() = default;

void CBlinkStatic::SetTextColor(const QColor& colour)
{
    m_systemTextColour = !colour.isValid();
    if (!m_systemTextColour)
        m_textColour = colour;
    ApplyColours();
}

void CBlinkStatic::ApplyColours()
{
    // The system colour is read again on each apply instead of being kept from the first one.
    if (m_systemTextColour)
        m_textColour = ui::GetSysColor(ui::COLOR_BTNTEXT);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_textColour);
    p.setColor(QPalette::Window, ui::GetSysColor(ui::COLOR_BTNFACE));
    setPalette(p);
    update();
}
