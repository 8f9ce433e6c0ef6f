#pragma once
// The generated Lisp file: its data map, the option strings of the drawing commands, the routine
// templates and their placeholders. Window-free, so that the dialog and the tests share it.
//
// A generated file is, line by line with CR LF: the header ";;BOMLumeko ...", the data map
// between ";;{{BOMLUMEKO_DATA_MAP" and ";;}}BOMLUMEKO_DATA_MAP" (one ";; KEY = value" line per
// setting), the common Lisp text, and the routine of the chosen command ending with
// ";;}}Tolven BOMLumeko End".
#include "wizardsettings.h"

#include "os/codepage.h"

#include <QByteArray>
#include <QString>
#include <span>
#include <utility>
#include <vector>

// The banner the module prints and the first line of every file carries after ";;".
inline constexpr char kLumekoBanner[] = "BOMLumeko (Build:ACAD2004_0034) for Vantrel";
inline constexpr char kDataMapBegin[] = ";;{{BOMLUMEKO_DATA_MAP";
inline constexpr char kDataMapEnd[] = ";;}}BOMLUMEKO_DATA_MAP";

using KeyValues = std::vector<std::pair<QString, QString>>;

// A text as it goes between the double quotes of a Lisp string: each '\' doubled, then each '"'
// preceded by a '\'.
QString LispStringText(const QString& text);

// A name the routine's defun can carry: not empty, not a number, and no blank, parenthesis,
// double or single quote, semicolon or control character.
bool IsPlainSymbolName(const QString& name);

// Numbers as the file writes them: "%.5f".
QString FormatNumber(float value);

// Option strings of the commands; empty for a mode outside the command's range.
QString CircleOptionString(int mode, bool radiusFixed, float radius);
QString ArcOptionString(int mode);
QString PLineOptionString(int mode, float startWidth, float endWidth);
QString TextOptionString(int justify, float height, float angle, const QString& text);

// The data map of the settings' command: the six common keys, then the command's own.
KeyValues DataMapPairs(const WizardSettings& settings);
// Header, begin marker, the pairs as ";; KEY = value" and the end marker.
QByteArray DataMapText(const KeyValues& pairs);

// The template of a command: lines with their leading blanks and line ends.
std::span<const char* const> RoutineTemplate(int command);
// The placeholders of the settings' command and what they stand for, in order.
KeyValues RoutinePlaceholders(const WizardSettings& settings, const QString& functionName, const QString& bomFileName);
// Replaces each placeholder of the template's text by its value. Values are put in as they
// stand: a value holding a placeholder's name keeps it.
QByteArray ExpandTemplate(std::span<const char* const> lines, const KeyValues& placeholders);

// The common Lisp text every file carries, built into the module; empty when it cannot be read.
QByteArray CommonLispText();

// The whole file: header and data map, the common Lisp text, the routine.
QByteArray GenerateLispFile(const WizardSettings& settings, const QString& functionName, const QString& bomFileName,
                            const QByteArray& commonLisp);
// The generated file in the form of the routine it replaces (its encoding, mark and line ends),
// so that what the user did not change stays as it was; where that code page lacks one of its
// characters, UTF-8 with those line ends.
QByteArray InRoutineForm(const QByteArray& file, const os::TextFileForm& form);

// A data-map block read back: the key and value pairs of the lines between the markers, in
// file order (a line without '=' gives an empty key). Lines before the begin marker are skipped;
// a missing end marker reads to the end. `form`, when given, is how the file is written.
KeyValues ReadDataMapPairs(const QByteArray& fileText, os::TextFileForm* form = nullptr);

// Leading numbers as the reader takes them: 0 when the text starts with none.
int LeadingInt(const QString& text);
double LeadingNumber(const QString& text);
