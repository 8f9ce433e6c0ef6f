#pragma once
// Numbers as texts of files, drawings, the registry and generated routines follow the C locale's
// rules (a full stop) whatever the process's locale says: Qt sets the user's, and a decimal comma
// there must not cut "1.5" to 1.
#include <QLocale>
#include <QString>
#include <cstddef>
#include <string_view>

namespace os {

// The number at the start of a text as strtod reads it in the C locale (leading blanks, a sign,
// decimal or hexadecimal digits, an exponent, inf, nan; out of range gives inf or 0 as strtod
// does). Returns how many characters it read, blanks included; 0 when no number starts the text.
size_t readNumber(std::string_view text, double& value);
// The common form of a number in a file, "-12.375" (a sign, digits, perhaps a point and digits,
// no exponent, few enough digits for a double to hold them as an integer), read exactly as strtod
// would read it. Returns how many characters it read; 0 for any other form.
size_t readPlainDecimal(std::string_view text, double& value);

// A number as a person types or pastes it into a dialog, in one of two forms: the C form that
// the dialogs show ("-1234.5", "1e3"), or the locale's form with its decimal separator and its
// digit grouping, groups of three ("1.234,5" in Germany; "1 234,5" in France, with a blank, a
// no-break or a narrow no-break space; "1,234.5" in Taiwan). A text that is both ("1.234" in
// Germany) is taken in the C form. Full-width digits, signs, points and commas of an input method
// ("１２３．５") are their ASCII characters. The whole text is the number: no blank around it, no unit
// after it. Returns the number in the C form ("1234.5", "2." while "2," is being typed), empty
// when the text holds none.
QString typedNumberText(const QString& text, const QLocale& locale = QLocale());
// The value of a typed number: false when the text holds none, or only one out of a double's
// range.
bool readTypedNumber(const QString& text, double& value, const QLocale& locale = QLocale());
// An integer as a person types it: a sign and decimal digits, full-width forms as their ASCII
// characters; false for anything else or one beyond a long long.
bool readTypedInteger(const QString& text, qlonglong& value);

}  // namespace os
