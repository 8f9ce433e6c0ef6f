#pragma once
// Calls of Lisp functions that other modules define: the BOM Lisp wizard's "lumeko" and the
// outside conversion function behind the main menu's Traditional and Simplified command.
#include <QString>

// Runs the wizard for the Lisp file and function. True unless the call gave no value (the
// wizard module is missing, the function undefined or failing) or a negative integer (the
// user cancelled).
bool InvokeLumeko(const QString& lispFile, const QString& functionName);

// Invokes "tvkodrinlsp" with the date's number (yyyymmdd), ignores its answer and prints
// "\nCommand:". Always true.
bool InvokeKodrinLsp();
