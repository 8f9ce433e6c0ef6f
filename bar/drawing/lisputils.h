#pragma once
// Calls of Lisp functions that other modules define: the BOM Lisp wizard's "lumeko" and the
// outside conversion function behind the main menu's Traditional and Simplified command; and
// the texts that folder items put into Lisp strings of their commands.
#include <QString>

// Runs the wizard for the Lisp file and function. True unless the call gave no value (the
// wizard module is missing, the function undefined or failing) or a negative integer (the
// user cancelled).
bool InvokeLumeko(const QString& lispFile, const QString& functionName);

// Invokes "tvkodrinlsp" with the date's number (yyyymmdd) and prints "\nCommand:"; a call that
// does not answer (no module defines the function) is named in a message box. Always true.
bool InvokeKodrinLsp();

// The text as it goes between the double quotes of a Lisp string in a folder item's command.
// The runner turns every "\e" and "\n" pair of such a command into keys, so no "\\" may stand
// there: a backslash, a double quote and every control character go in as three-digit octal
// escapes ("\134"), which the Lisp reader turns back into the character. False for a text with
// a NUL, which no Lisp string carries.
bool EscapeItemLispString(const QString& text, QString& escaped);
// Reads the Lisp string that begins at `pos` (its opening double quote) with its escapes; `pos`
// ends after the closing quote. False when there is no string there or it does not end.
bool ReadLispString(const QString& text, qsizetype& pos, QString& content);
