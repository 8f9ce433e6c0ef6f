#pragma once
// The registry text "Vantrel.reg" that a package carries, read into HKEY_LOCAL_MACHINE.
//
// One line a key or a value, UTF-8, ended by a line feed (carriage returns before it are
// ignored), of any length:
//   [key path]          creates the key (one trailing '\' inside the brackets is removed) and
//                       makes it the current key; when it cannot be made, there is no current key
//                       until the next key line, and the values between are dropped
//   "name"="text"       a text value of the current key: a line that ends in '"' splits at its
//                       first "=" between quotes, so a name holds no `"="` and a text anything
//   "name"=dword:hex    a number value: any other line that begins with '"' splits at its last
//                       "=dword:", and the rest is read by ParseHexNumber
// Every other line (the header "Tavelin Write Registry", blank lines) is ignored. A value line
// of neither form is shown as "Can't Create <line> Registry Data " and the import goes on.
#include <QString>

namespace setup {

// Nothing happens when the file cannot be opened.
void ImportRegFile(const QString& path);

}  // namespace setup
