#pragma once
// The editor services: printing on the command line, prompts, posting command texts, menu
// groups and system variables.
#include "result.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <variant>

namespace cad {

// ---- Printing on the command line -------------------------------------------------------
// Texts follow the host's habit: a message begins with "\n" rather than ending with one.
void print(const QString& text);
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));  // UTF-8

// Everything printed since the start (or the last clear), as the command-line history holds it.
QString commandLineText();
void clearCommandLineText();
// The headless host also writes the command line on standard output.
void setEchoToStandardOutput(bool echo);

// Tells the command-line window what is printed.
class CommandLineOutput : public QObject {
    Q_OBJECT
signals:
    void printed(const QString& text);
};
CommandLineOutput& commandLineOutput();

// ---- Prompts ------------------------------------------------------------------------------
// Prompts take their answer from the input stream (typed keys, posted texts, script lines, a
// test's queue). They answer RTNORM, RTCAN on an escape (or a "^C" line), RTNONE on an empty
// answer; with no one to answer (headless, no more lines) they answer RTCAN.

// Flags of initGet for the next prompt.
inline constexpr int RSG_NONULL = 1;  // an empty answer is refused: the prompt asks again
inline constexpr int RSG_NOZERO = 2;  // a number prompt refuses zero
inline constexpr int RSG_NONEG = 4;   // a number prompt refuses a negative number

// Sets the flags and keywords ("Load Unload": capitals are the short form) of the next prompt only.
void initGet(int flags, const QString& keywords = {});

// A text; with `allowBlanks` only a line end ends it. Enclosing double quotes are removed.
int getString(bool allowBlanks, const QString& prompt, QString* result);

// One of the keywords of initGet, answered by the keyword or its short form, case ignored;
// gives the keyword as declared. An answer that is no keyword prints "Invalid option keyword."
// and asks again.
int getKword(const QString& prompt, QString* result);

// A whole number from -32768 to 32767, or a real number. An answer that is no such number asks
// again; with keywords from initGet, a keyword answers RTKWORD and getInput gives it.
int getInt(const QString& prompt, int* result);
int getReal(const QString& prompt, double* result);
// The keyword of the last number prompt that answered RTKWORD.
int getInput(QString* keyword);

// The keyword that `answer` names among `keywords`, or empty.
QString matchKeyword(const QString& keywords, const QString& answer);

// Test and script input: lines answered in order ("^C" cancels).
void queueInput(const QStringList& lines);

// ---- Posting command texts ----------------------------------------------------------------
// At once: the text goes into the input line as typed keys; when the host is idle it runs now,
// while a command runs it becomes type-ahead.
void postCommand(const QString& text);
// Queued: the text runs when the host is idle (after the running command, through the event loop).
void postCommandQueued(const QString& text);

// ---- Menu groups --------------------------------------------------------------------------
// Loads a menu file: records its group (the "***MENUGROUP=" line, else the file's base name).
Es menuLoad(const QString& path, QString* groupName = nullptr);
bool isMenuGroupLoaded(const QString& groupName);  // case ignored
QStringList loadedMenuGroups();
void unloadAllMenuGroups();

// ---- System variables ---------------------------------------------------------------------
using SysVarPoint = std::array<double, 3>;
using SysVarValue = std::variant<int, double, QString, SysVarPoint>;

// RTNORM, or RTERROR for a variable the host does not have.
int getVar(const QString& name, SysVarValue* value);
// RTNORM; RTERROR for an unknown variable, RTREJ for a value of the wrong type or range.
int setVar(const QString& name, const SysVarValue& value);
// The integer value of an integer variable, `fallback` otherwise.
int getVarInt(const QString& name, int fallback = 0);
// Back to the values of a freshly started host.
void resetSysVars();

}  // namespace cad
