#pragma once
// Numbers as texts of files, drawings, the registry and generated routines follow the C locale's
// rules (a full stop) whatever the process's locale says: Qt sets the user's, and a decimal comma
// there must not cut "1.5" to 1.
#include <cstddef>
#include <string_view>

namespace os {

// The number at the start of a text as strtod reads it in the C locale (leading blanks, a sign,
// decimal or hexadecimal digits, an exponent, inf, nan; out of range gives inf or 0 as strtod
// does). Returns how many characters it read, blanks included; 0 when no number starts the text.
size_t readNumber(std::string_view text, double& value);

}  // namespace os
