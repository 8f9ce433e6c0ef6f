#pragma once
// Starting the programs the plug-in hands jobs to: the BOM database program (maintenance,
// packing of its data, choosing or resolving a BOM record through an exchange file), the mail
// program with its command file, the icon editor, the paint program and the estimation program.
// Programs start with an argument vector, never through a shell; every launcher but the
// estimation program's waits for the child to end.
#include <QString>

// The BOM database program (g_bomProgramPath) with "-P", then alone; each waits. Always true.
bool RunOrdavexPack();
bool RunOrdavex();

// Writes the three texts into a 512-byte exchange file (a BOM record) in the user's temporary
// folder, runs the BOM database program with "-D<file>" (the wizard) or "-R<file>" (the real ID
// of a temporary one) and waits; when the file is still there afterwards, the texts are replaced
// by what it holds. The file is deleted. The wizard answers whether the program started; the
// other always true.
bool RunOrdavexWizard(QString& id, QString& name, QString& memo);
bool RunOrdavexInput(QString& id, QString& name, QString& memo);
// The same exchange with any program and mode flag ("-D", "-R"); true when the program started.
bool RunOrdavexExchange(const QString& program, const QString& flag, QString& id, QString& name, QString& memo);

// Writes the mail command file (five lines TVTL_MAILTO: to TVTL_MAILBODY:, CRLF) in the user's
// temporary folder and hands it to the mail program. The file stays. When the file cannot be
// written, none is left, the mail program is not started, and the answer is false with errno
// saying why.
bool WriteMailCommandFile(const QString& to, const QString& cc, const QString& subject, const QString& body,
                          const QString& attachment);
// TVTLSYS/Pelmora.exe with the command file; waits. True when it started.
bool RunPelmora(const QString& commandFile);

// A folder item's mail command "(TVTL_SENDMAIL <choice> "to" "cc" "subject" "body")", each text
// a Lisp string with the escapes of EscapeItemLispString (lisputils.h). False, and `command` as
// it was, when a text holds a character no Lisp string carries.
bool FormatSendMailCommand(int attachment, const QString& to, const QString& cc, const QString& subject,
                           const QString& body, QString& command);
// Splits such a command again, escapes read back. False when the text is not a complete mail
// command; outputs read before the failure are set.
bool ParseSendMailCommand(const QString& text, int& attachment, QString& to, QString& cc, QString& subject,
                          QString& body);

// TVTLSYS/Pixmerl.exe with the width, the height and the bitmap path; waits. True when it ran; a
// program that did not start or could not run (exit status 127) is named in a message box. A
// bitmap of another size that the editor leaves there is refused ("Image Size must be ..."), the
// file put back as it was before, and the answer is false.
bool RunIconEditor(int width, int height, const QString& bitmapPath);
// TVTLSYS/paint.exe with the bitmap path; waits. True when it started.
bool RunPaint(const QString& bitmapPath);

// True when either edition of the estimation program is registered.
bool IsValumetInstalled();
// Starts the registered edition (the standard one first) on the data file in its own folder,
// without waiting. True when it started.
bool RunValumet(const QString& dataFile);
