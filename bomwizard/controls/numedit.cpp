#include "bomwizard/controls/numedit.h"

#include "os/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

CNumEdit::CNumEdit(QWidget* parent)
    : QLineEdit(parent), m_min(std::numeric_limits<float>::lowest()), m_max(std::numeric_limits<float>::max())
{
    // A number in the locale's form, with its decimal separator or its digit grouping, is shown
    // with a point when the field is left; while it is typed, it stays as typed.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        const QString plain = os::typedNumberText(text().trimmed());
        if (!plain.isEmpty() && plain != text())
            setText(plain);
    });
    // A number typed or pasted may show more decimals than any before it.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (IsValid() == Valid)
            ConstructFormat(GetValue());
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
    const QString number = text.trimmed();
    if (number == u"+" || number == u"-")
        return LoneSign;
    double value = 0;
    if (!os::readTypedNumber(number, value) || std::fabs(value) > std::numeric_limits<float>::max())
        return NotANumber;
    return float(value) < m_min || float(value) > m_max ? OutOfRange : Valid;
}

float CNumEdit::GetValue() const
{
    if (IsValid() != Valid)
        return m_min;
    double value = 0;
    os::readTypedNumber(text().trimmed(), value);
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
