#pragma once
// The numeric edit of the wizard: a single-precision number within a range, shown with as many
// decimals as the most precise value it has shown (never fewer), stepped by its spin control.
// What is typed stays as typed, every key: the whole text is read as the bar's number fields read
// typed numbers, in the C form or the locale's (os::readTypedNumber, blanks around it ignored),
// and the dialog judges it when the field is left or at OK. Taking a key out would make a number
// of what is left ("1.234,5" less its comma), one the user never typed. A number is shown with a
// point once the field is left.
#include <QLineEdit>
#include <QString>
#include <cstdint>

class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    // Results of IsValid.
    enum Validity { Valid = 0, OutOfRange = 1, NotANumber = 2, LoneSign = 3 };

    explicit CNumEdit(QWidget* parent = nullptr);

    // Adds steps times the step to the value, held within the range.
    virtual void ChangeAmount(int steps);
    virtual float GetDelta() const { return m_delta; }
    virtual void SetDelta(float delta) { m_delta = delta; }
    virtual void GetRange(float& minimum, float& maximum) const;
    virtual void SetRange(float minimum, float maximum);
    virtual int IsValid(const QString& text) const;
    virtual int IsValid() const { return IsValid(text()); }
    // False (and nothing shown) for a value outside the range.
    virtual bool SetValue(float value);
    // The text's number when it is valid, else the minimum.
    virtual float GetValue() const;
    // The fixed-point format for the value: "%.<n>f" with n the most decimals seen so far.
    virtual QString ConstructFormat(float value);

    int Decimals() const { return m_decimals; }

private:
    uint8_t m_decimals = 0;
    float m_delta = 1.0f;
    float m_min;
    float m_max;
};
