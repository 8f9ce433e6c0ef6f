#include "bomwizard/controls/numedit.h"

#include "os/numbers.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <limits>

CNumEdit::CNumEdit(QWidget* parent)
    : QLineEdit(parent), m_min(std::numeric_limits<float>::lowest()), m_max(std::numeric_limits<float>::max())
{
    // The numbers are shown with a point; a number typed or pasted in the locale's form, with its
    // decimal separator or its digit grouping, is shown with a point as soon as it reads as one.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
        const QString plain = os::typedNumberText(edited);
        if (plain.isEmpty() || plain == edited)
            return;
        // The caret keeps its place from the end: what it passed were the separators.
        const int fromEnd = int(edited.size()) - cursorPosition();
        setText(plain);
        setCursorPosition(std::max(0, int(plain.size()) - fromEnd));
    });
}

void CNumEdit::GetRange(float& minimum, float& maximum) const
{
    minimum = m_min;
    maximum = m_max;
}

void CNumEdit::SetRange(float minimum, float maximum)
{
    m_min = minimum;
    m_max = maximum;
}

int CNumEdit::IsValid(const QString& text) const
{
    if (text == u"+" || text == u"-")
        return LoneSign;
    double value = 0;
    if (!os::readTypedNumber(text, value) || std::fabs(value) > std::numeric_limits<float>::max())
        return NotANumber;
    return float(value) < m_min || float(value) > m_max ? OutOfRange : Valid;
}

float CNumEdit::GetValue() const
{
    if (IsValid() != Valid)
        return m_min;
    double value = 0;
    os::readTypedNumber(text(), value);
    return float(value);
}

QString CNumEdit::ConstructFormat(float value)
{
    const QString shortest = QString::asprintf("%G", double(value));
    const qsizetype point = shortest.indexOf(u'.');
    if (point >= 0) {
        qsizetype digits = 0;
        for (qsizetype i = point + 1; i < shortest.size() && shortest[i].isDigit(); ++i)
            ++digits;
        if (digits > m_decimals)
            m_decimals = uint8_t(digits);
    }
    return QStringLiteral("%.%1f").arg(m_decimals);
}

bool CNumEdit::SetValue(float value)
{
    if (value < m_min || value > m_max)
        return false;
    const QString format = ConstructFormat(value);
    setText(QString::asprintf(format.toLatin1().constData(), double(value)));
    return true;
}

void CNumEdit::ChangeAmount(int steps)
{
    float value = GetValue() + float(steps) * m_delta;
    value = std::min(std::max(value, m_min), m_max);
    SetValue(value);
}

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Keys that type nothing (arrows, Home, shortcuts) work as in any edit.
    if (typed.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (typed == u" ")
        return;
    const QString before = text();
    const int cursor = cursorPosition();
    QLineEdit::keyPressEvent(event);
    const int validity = IsValid();
    if (validity == Valid) {
        ConstructFormat(GetValue());
    } else if (validity == NotANumber && !MayBecomeNumber(text())) {
        // The keystroke alone is undone; a text on its way to a number ("1,", "1e", "-", ".")
        // stays, and is judged whole when the field is left or at OK.
        setText(before);
        setCursorPosition(cursor);
    }
}

bool CNumEdit::MayBecomeNumber(const QString& text)
{
    if (text.isEmpty())
        return true;
    // Digits still to come make it one: a decimal, the rest of a group of three, an exponent's.
    for (const char* more : {"0", "00", "000"})
        if (double value = 0; os::readTypedNumber(text + QLatin1String(more), value))
            return true;
    return false;
}
