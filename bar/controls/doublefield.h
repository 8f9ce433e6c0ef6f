#pragma once
// Real numbers typed into edits, in the C form or the locale's (os::readTypedNumber), blanks
// around them ignored: text that is no number, or a number outside the range, is refused with the
// framework's standard message, and the edit gets the focus with its text selected.
#include <QString>
#include <limits>

class QLineEdit;

// True and `value` set when the edit holds a number from `minimum` to `maximum`.
bool TakeDoubleField(QLineEdit* edit, double& value, double minimum = -std::numeric_limits<double>::infinity(),
                     double maximum = std::numeric_limits<double>::infinity());
// The number as the framework showed it: up to 15 significant digits, no trailing zeros.
QString DoubleFieldText(double value);
