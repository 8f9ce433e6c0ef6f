/*
 * Builds command texts and hands them to the host, either at once through cad::postCommand or
 * later through StartDelayedPost. Folder macros are replaced by ReplaceMacro, the \e and \n
 * escapes by ReplaceCommandEscapes, and every folder or file path put into a command first passes
 * IsPathSafeForCommand; a refused path prints a line through ReportUnsafePath and nothing is
 * posted. LoadProgramFile picks by file ending how a program is loaded, and LoadSiblingModules
 * loads the companion modules from the module folder.
 */
#include "bar/drawing/runners.h"

#include "bar/base/pathutils.h"
#include "bar/texts/messagetable.h"

#include "cad/editor.h"
#include "cad/linker.h"
#include "os/paths.h"
#include "os/process.h"
#include "ui/messagebox.h"

namespace {

const QString kAppPathMacro = QStringLiteral("%APPPATH%");
const QString kNowPathMacro = QStringLiteral("%NOWPATH%");

QString Repeat(QChar c, int n)
{
    return QString(n, c);
}

void ReportUnsafePath(const QString& path)
{
    cad::print(QString::asprintf(g_messageTable.Get(MSG_PATH_NOT_IN_COMMAND).toUtf8().constData(),
                                 path.toUtf8().constData()));
}

// Puts the folder in place of the macro: with '/' and, when `quoted`, in double quotes; an empty
// folder removes the macro. False (and a line) when the folder cannot go into a command.
bool ReplaceMacro(QString& text, const QString& macro, const QString& folder, bool quoted)
{
    // A folder is checked only when its macro occurs, so an unsafe folder does not stop a text
    // that never names it.
    if (!text.contains(macro))
        return true;
    if (!IsPathSafeForCommand(folder)) {
        ReportUnsafePath(folder);
        return false;
    }
    QString value;
    // An empty folder leaves `value` empty, so the macro is simply removed from the text.
    if (!folder.isEmpty())
        value = quoted ? u'"' + os::toDiskPath(folder) + u'"' : os::toDiskPath(folder);
    // Replaces every occurrence of the macro, not only the first.
    text.replace(macro, value);
    return true;
}

bool EndsWithNoCase(const QString& path, QLatin1StringView ending)
{
    return path.endsWith(ending, Qt::CaseInsensitive);
}

}  // namespace

QStringList SiblingModuleNames()
{
    return {QStringLiteral("Quarnel.Arx"), QStringLiteral("Sysvane.arx"), QStringLiteral("TvLumeko.arx"),
            QStringLiteral("Kodrin.arx")};
}

bool IsPathSafeForCommand(const QString& path)
{
    for (QChar c : path)
        if (c == u'"' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString ReplaceCommandEscapes(const QString& text)
{
    QString result = text;
    // Only the two-character pairs are touched; octal escapes such as \134 pass through, which is
    // why EscapeItemLispString uses them.
    result.replace(QStringLiteral("\\e"), QString(kEscChar));
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return result;
}

QString WithoutValue(const QString& call)
{
    // princ with no argument as the last form gives the progn a value that prints as nothing.
    return QStringLiteral("(progn ") + call + QStringLiteral(" (princ))");
}

void LoadProgramFile(const QString& path)
{
    // The endings are matched without a dot, so any name ending in these three letters counts.
    if (EndsWithNoCase(path, QLatin1StringView("arx"))) {
        // The second argument is false here, where LoadSiblingModules passes true, and the result
        // is not checked.
        cad::loadModule(path, false);
        return;
    }
    if (EndsWithNoCase(path, QLatin1StringView("lsp"))) {
        const QString file = os::toDiskPath(path);
        if (!IsPathSafeForCommand(file)) {
            ReportUnsafePath(file);
            return;
        }
        // The three escapes cancel any running command before the load expression is read.
        cad::postCommand(Repeat(kEscChar, 3) + QStringLiteral("(Load \"") + file + QStringLiteral("\")\n"));
        return;
    }
    // Tested after arx and lsp, so an lsp file with a run bit is loaded, not run.
    if (EndsWithNoCase(path, QLatin1StringView("exe")) || os::isProgramFile(path))
        os::runProgram({path});  // waited for without limit, as the list expects
}

void PostGroupCommand(const QString& firstFolder, const QString& secondFolder, const QString& command,
                      DelayedPostKind kind)
{
    QString text = command;
    // The second macro is tried only when the first succeeded; either failure posts nothing.
    if (!ReplaceMacro(text, kAppPathMacro, firstFolder, true) || !ReplaceMacro(text, kNowPathMacro, secondFolder, true))
        return;
    StartDelayedPost(Repeat(kEscChar, 3) + text + u'\n', kind);
}

void RunItemCommand(const QString& programFile, const QString& firstFolder, const QString& secondFolder,
                    const QString& command)
{
    // The program file is loaded even when the command is then refused for an unsafe folder.
    if (!programFile.isEmpty())
        LoadProgramFile(programFile);
    QString text = command;
    if (!ReplaceMacro(text, kAppPathMacro, firstFolder, false) || !ReplaceMacro(text, kNowPathMacro, secondFolder, false))
        return;
    // Escapes are replaced after the macros, so the inserted folder text goes through that
    // replacement as well.
    cad::postCommand(ReplaceCommandEscapes(text));
}

void PostCommandMacro(const QString& text)
{
    cad::postCommand(ReplaceCommandEscapes(text));
}

void RunScriptFile(const QString& path)
{
    const QString file = os::toDiskPath(path);
    if (!IsPathSafeForCommand(file)) {
        ReportUnsafePath(file);
        return;
    }
    // RS characters cancel like the escape without echo, and WithoutValue keeps the script call's
    // value off the command line.
    cad::postCommand(Repeat(kRsChar, 3) + WithoutValue(QStringLiteral("(command \"_.script\" \"") + file + QStringLiteral("\")"))
                     + u'\n');
}

void LoadSiblingModules()
{
    const QString folder = GetModuleFolder();
    // A module that fails to load does not stop the loop; the next one is still tried.
    for (const QString& name : SiblingModuleNames()) {
        // Without a module folder nothing can be found; each module is still reported.
        if (folder.isEmpty() || !cad::loadModule(folder + QStringLiteral("TVTLSYS/") + name, true))
            ui::MessageBox(nullptr, QStringLiteral("Can't Load ") + name, QStringLiteral("Error"), ui::MB_OK);
    }
}
