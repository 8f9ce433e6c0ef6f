/*
 * Builds and takes apart the COMMAND text of folder items. ComposeCommand frames a body with the
 * cancel prefix and enter suffix, and ParseCommand strips them again. ClassifyCommand tells which
 * wizard made a body. The three call builders make a Lisp call with quoted macros as trailing
 * arguments; CutBeforeLastParen reopens a call that is already in parentheses. Nothing is kept
 * between calls apart from the two constant strings.
 */
#include "commandfolders/items/commandtext.h"

#include "bar/app/globals.h"
#include "bar/drawing/lisputils.h"

namespace commandtext {

namespace {

// The prefix and the suffix are plain backslash-letter pairs, matched literally.
const QString kPrefix = QLatin1String(kCancelPrefix);
const QString kSuffix = QLatin1String(kEnterSuffix);

QString QuotedMacro(const char* macro)
{
    return u'"' + QLatin1String(macro) + u'"';
}

}  // namespace

QString ComposeCommand(const QString& body, bool cancelPrevious, bool enterAfter, bool onlyNonEmpty)
{
    // For example, an empty body with both options stays "" instead of becoming prefix plus
    // suffix.
    if (onlyNonEmpty && body.isEmpty())
        return body;
    return (cancelPrevious ? kPrefix : QString()) + body + (enterAfter ? kSuffix : QString());
}

ParsedCommand ParseCommand(const QString& stored)
{
    ParsedCommand parsed;
    parsed.body = stored;
    // For example, \e\e\eLINE\n gives the body LINE with both flags set.
    if (parsed.body.startsWith(kPrefix)) {
        parsed.body.remove(0, kPrefix.size());
        parsed.cancelPrevious = true;
    }
    if (parsed.body.endsWith(kSuffix)) {
        parsed.body.chop(kSuffix.size());
        parsed.enterAfter = true;
    }
    return parsed;
}

CommandKind ClassifyCommand(const QString& body, const QString& programPath)
{
    // The program path decides first, so a BOM item whose body also names the mail function still
    // counts as BOM; mail is tested before file-open.
    if (!programPath.isEmpty() && IsBomWizardLispFile(programPath))
        return CommandKind::BomWizard;
    if (body.contains(QLatin1String(kSendMailFunction)))
        return CommandKind::Mail;
    if (body.contains(QLatin1String(kShellOpenFunction)))
        return CommandKind::FileOpen;
    return CommandKind::Plain;
}

QString CutBeforeLastParen(const QString& command)
{
    const qsizetype close = command.lastIndexOf(u')');
    // For example, "(f a)" gives "(f a".
    return close < 0 ? command : command.left(close);
}

QString BomWizardCall(const QString& command)
{
    // A command already holding the macro is returned unchanged, so running the wizard again adds
    // no second argument.
    if (command.contains(QLatin1String(kNowPathMacro)))
        return command;
    // For example, "(f a)" gives (f a "%NOWPATH%").
    if (command.startsWith(u'('))
        return CutBeforeLastParen(command) + u' ' + QuotedMacro(kNowPathMacro) + u')';
    return u'(' + command + u' ' + QuotedMacro(kNowPathMacro) + u')';
}

QString FileOpenCall(const QString& fileName)
{
    // A backslash of the name goes in as an octal escape, so the runner finds no "\e" or "\n".
    QString name = fileName;
    EscapeItemLispString(fileName, name);
    // For example, a.txt gives (TVTL_SHELLOPEN "%NOWPATH%a.txt"): the macro and the name form one
    // Lisp string.
    return u'(' + QLatin1String(kShellOpenFunction) + QLatin1String(" \"") + QLatin1String(kNowPathMacro) + name
           + QLatin1String("\")");
}

QString DevWizardCall(const QString& command, bool passGroupPath, bool passItemPath)
{
    const QString partA = passGroupPath ? u' ' + QuotedMacro(kAppPathMacro) : QString();
    const QString partB = passItemPath ? u' ' + QuotedMacro(kNowPathMacro) : QString();
    if (command.startsWith(u'('))
        return CutBeforeLastParen(command) + partA + partB + u')';
    return u'(' + command + partA + partB + u')';
}

bool IsFileNameSafeForCall(const QString& fileName)
{
    // Other_Control covers CR, LF and the other C0 and C1 controls; the Unicode line and paragraph
    // separators are not in that category, so they are tested one by one.
    for (QChar c : fileName)
        if (c == u'"' || c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

}  // namespace commandtext
