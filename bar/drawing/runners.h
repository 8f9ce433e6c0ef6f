#pragma once
// Running the programs and posting the commands of the event lists and of the folder items:
// loading a program file by its type, the macros and escapes of command texts, posting at once
// or after a delay, the script run, and the sibling modules loaded at start-up.
//
// Command texts know two macros, %APPPATH% (the first folder the caller passes: the group's)
// and %NOWPATH% (the second: the list's program folder or the item's own folder), and, in the
// texts of folder items and the Word Bank, the escapes "\e" (an escape character) and "\n" (a
// line feed). A folder that would change what the command does (a double quote or a control
// character in it) is never put into a command: that text is not posted and a line says why.
#include "bar/drawing/delayedpost.h"

#include <QString>
#include <QStringList>

inline constexpr QChar kEscChar(27);  // cancels a running command
inline constexpr QChar kRsChar(30);   // cancels as the escape does, without echo

// A Lisp call that the bar posts for its own work, made to print no value: the command line shows
// the call and nothing after it (a bare "nil" means nothing to the person).
QString WithoutValue(const QString& call);

// The companion modules loaded from TVTLSYS/ at start-up, in this order.
QStringList SiblingModuleNames();

// By the last three letters of the path, case ignored: "arx" loads the module (failures are not
// reported), "lsp" posts ESC ESC ESC (Load "path") LF at once, "exe" or any file with a run bit
// is started and waited for (the path is the whole program name, no arguments). Others are
// passed over.
void LoadProgramFile(const QString& path);

// Replaces the macros by the folders, each in double quotes with '/', puts three escapes in front
// and a line feed behind, and posts the text 300 ms later. Texts of the end lists pass
// DelayedPostKind::EndList so that they still run when the plug-in unloads.
void PostGroupCommand(const QString& firstFolder, const QString& secondFolder, const QString& command,
                      DelayedPostKind kind = DelayedPostKind::Ordinary);

// Loads the program file (when given, waiting for a program), replaces the macros by the folders
// without quotes and the escapes, and posts the text at once as it is.
void RunItemCommand(const QString& programFile, const QString& firstFolder, const QString& secondFolder,
                    const QString& command);

// Replaces the escapes and posts the text at once.
void PostCommandMacro(const QString& text);

// Posts RS RS RS (command "_.script" "path") LF at once.
void RunScriptFile(const QString& path);

// Loads SiblingModuleNames() from the module folder's TVTLSYS/ with printing on; each failure
// shows "Can't Load <name>" in a box captioned "Error", and the next one is still tried.
void LoadSiblingModules();

// "\e" becomes ESC, then "\n" becomes LF.
QString ReplaceCommandEscapes(const QString& text);

// True when the path can go into a command text or a menu file: no double quote, no control
// character.
bool IsPathSafeForCommand(const QString& path);
