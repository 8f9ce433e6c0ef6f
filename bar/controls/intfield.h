#pragma once
// Whole numbers typed into edits, taken as the window framework took them: text that is no
// integer, or an integer outside the range, is refused with the framework's standard message,
// and the edit gets the focus with its text selected.
#include <QString>
#include <cstdint>

class QLineEdit;

// True and `value` set when the edit holds an integer from `minimum` to `maximum`.
bool TakeIntField(QLineEdit* edit, int32_t minimum, int32_t maximum, int32_t& value);
