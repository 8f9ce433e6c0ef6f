#pragma once
// The command text of a folder item (the registry value COMMAND of a Command List item, a
// Command Tree node or a Software Tablet button) and the texts the four command wizards build.
// No windows here: the item dialogs and the folders call these rules.
//
// A stored command is an optional prefix "\e\e\e" (cancel the command in progress), the body,
// and an optional suffix "\n" (end the command line), all as plain characters; the runner turns
// the pairs into an escape and a line feed and replaces the macros %APPPATH% (the group's folder)
// and %NOWPATH% (the item's own folder), without quotes of its own.
#include <QString>

namespace commandtext {

inline constexpr const char* kCancelPrefix = "\\e\\e\\e";
inline constexpr const char* kEnterSuffix = "\\n";
inline constexpr const char* kSendMailFunction = "TVTL_SENDMAIL";
inline constexpr const char* kShellOpenFunction = "TVTL_SHELLOPEN";
inline constexpr const char* kAppPathMacro = "%APPPATH%";
inline constexpr const char* kNowPathMacro = "%NOWPATH%";

// Which wizard made a body; it decides what a Modify dialog lets the user change.
enum class CommandKind : int { Plain = 0, BomWizard = 1, Mail = 2, FileOpen = 3 };

// Prefix, body and suffix as the options ask. With `onlyNonEmpty` (a new tablet button or tree
// node) an empty body stays empty.
QString ComposeCommand(const QString& body, bool cancelPrevious, bool enterAfter, bool onlyNonEmpty = false);

// A stored command taken apart again: the prefix and the suffix only when they stand exactly.
struct ParsedCommand {
    QString body;
    bool cancelPrevious = false;
    bool enterAfter = false;
};
ParsedCommand ParseCommand(const QString& stored);

// The kind of a body whose item loads `programPath` (a full path, or empty): a BOM-wizard Lisp
// program first, then a mail call, then a file-open call.
CommandKind ClassifyCommand(const QString& body, const QString& programPath);

// The text before the last ')' of a call; a text without one counts as cut already.
QString CutBeforeLastParen(const QString& command);

// The BOM wizard's call of `command` (its function name, or a call already in parentheses)
// with the quoted %NOWPATH% as the last argument; a command that holds %NOWPATH% stays.
QString BomWizardCall(const QString& command);
// The file-open wizard's call of TVTL_SHELLOPEN on a file of the item folder.
QString FileOpenCall(const QString& fileName);
// The Developer Wizard's call: the command (a bare name, or a call in parentheses) with the
// quoted %APPPATH% and %NOWPATH% as last arguments, each when asked for.
QString DevWizardCall(const QString& command, bool passGroupPath, bool passItemPath);

// True when a file name can stand inside the Lisp string of a file-open call: no double quote,
// no line break, no other control character.
bool IsFileNameSafeForCall(const QString& fileName);

}  // namespace commandtext
