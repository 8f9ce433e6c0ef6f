#pragma once
// The numeric edit of the wizard: a single-precision number within a range, shown with as many
// decimals as the most precise value it has shown (never fewer), stepped by its spin control.
// Typing keeps it on the way to a number: a keystroke after which no further digits could make
// the text a number is undone; a text that may still become one ("1,", "1e", "-", ".") or a
// number out of range stays while it is typed, and the dialog judges it whole when the field is
// left or at OK. Numbers are read as the dialogs read typed numbers, in the C form or the
// locale's (os::readTypedNumber), and shown with a point.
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
    // Whether digits typed after the text could make it a number.
    static bool MayBecomeNumber(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    uint8_t m_decimals = 0;
    float m_delta = 1.0f;
    float m_min;
    float m_max;
};
