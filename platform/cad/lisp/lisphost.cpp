// Functions that reach the host: printing, loading files, system variables, prompts and alerts.
#include "cad/application.h"
#include "cad/editor.h"
#include "cad/lisp/lispinterpreter.h"
#include "os/paths.h"
#include "ui/messagebox.h"

#include <QFileInfo>
#include <QMainWindow>

#include <optional>
#include <utility>

namespace cad {
namespace {

// ---- Printing -----------------------------------------------------------------------------

void printBytes(const std::string& bytes) { print(QString::fromStdString(bytes)); }

// princ and prin1 differ only in the flag passed to printBytes: false here, true in prin1. With no
// argument they print nothing and return the no-value marker rather than nil.
LispValue princ(LispInterpreter&, LispArgs& a)
{
    if (a.empty())
        return LispValue::noValue();
    printBytes(a[0].printBytes(false));
    return a[0];
}

LispValue prin1(LispInterpreter&, LispArgs& a)
{
    if (a.empty())
        return LispValue::noValue();
    printBytes(a[0].printBytes(true));
    return a[0];
}

LispValue printFn(LispInterpreter&, LispArgs& a)
{
    if (a.empty())
        return LispValue::noValue();
    // print writes a newline before the printed form and a space after it.
    printBytes('\n' + a[0].printBytes(true) + ' ');
    return a[0];
}

LispValue terpri(LispInterpreter&, LispArgs&)
{
    print(QStringLiteral("\n"));
    return {};
}

LispValue prompt(LispInterpreter& lisp, LispArgs& a)
{
    printBytes(stringArg(lisp, a[0]));
    return {};
}

LispValue alert(LispInterpreter& lisp, LispArgs& a)
{
    // The message box uses the main window as its parent, an empty title and a single OK button.
    // The function always returns nil.
    ui::MessageBox(mainWindow(), QString::fromStdString(stringArg(lisp, a[0])), QString(), ui::MB_OK);
    return {};
}

// ---- Files --------------------------------------------------------------------------------

LispValue load(LispInterpreter& lisp, LispArgs& a)
{
    const QString name = QString::fromStdString(stringArg(lisp, a[0]));
    const QString disk = os::toDiskPath(name);
    QString path;
    // A name with no suffix tries ".lsp" first and then the name as given, so "util" looks for
    // util.lsp and then util.
    if (QFileInfo(disk).suffix().isEmpty())
        path = findFile(disk + QStringLiteral(".lsp"));
    if (path.isEmpty())
        path = findFile(disk);
    // A path that is found but is not a regular file, such as a folder, also counts as a failure.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (a.size() > 1)
            return a[1];  // what the caller gave for a failure
        lisp.fail(QStringLiteral("LOAD failed: \"%1\"").arg(name));
    }
    // loadFile evaluates every form in the file and returns the value of the last one.
    return lisp.loadFile(path);
}

// (findfile name): the full path of the file where the host finds it (as given, in the current
// drawing's folder, in the support folder), or nil.
LispValue findfileFn(LispInterpreter& lisp, LispArgs& a)
{
    const QString path = findFile(os::toDiskPath(QString::fromStdString(stringArg(lisp, a[0]))));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return LispValue::string(path);
}

// Does nothing and returns the no-value marker.
LispValue vlLoadCom(LispInterpreter&, LispArgs&) { return LispValue::noValue(); }

// ---- System variables ---------------------------------------------------------------------

LispValue getvar(LispInterpreter& lisp, LispArgs& a)
{
    SysVarValue v;
    // An unknown variable, or any status other than RTNORM, gives nil.
    if (getVar(QString::fromStdString(stringArg(lisp, a[0])), &v) != RTNORM)
        return {};
    if (const int* i = std::get_if<int>(&v))
        return LispValue::integer(*i);
    if (const double* d = std::get_if<double>(&v))
        return LispValue::real(*d);
    if (const QString* s = std::get_if<QString>(&v))
        return LispValue::string(*s);
    // A point variable is always returned as a 3D list.
    const SysVarPoint& p = std::get<SysVarPoint>(v);
    return pointValue({p[0], p[1], p[2], true});
}

LispValue setvar(LispInterpreter& lisp, LispArgs& a)
{
    const QString name = QString::fromStdString(stringArg(lisp, a[0]));
    const LispValue& value = a[1];
    SysVarValue current;
    // An unknown variable keeps getVar's non-RTNORM status and ends in the error below.
    int rc = getVar(name, &current);
    if (rc == RTNORM) {
        // The value takes the variable's own type where it can: an integer for a real, a 2D
        // point for a 3D one.
        SysVarValue v;
        // A type mismatch, such as a string given for an integer variable, leaves RTREJ in place
        // and setVar is never called.
        rc = RTREJ;
        if (std::holds_alternative<int>(current) && value.isInteger()) {
            v = int(value.toInt());
            rc = RTNORM;
        } else if (std::holds_alternative<double>(current) && value.isNumber()) {
            v = value.toReal();
            rc = RTNORM;
        } else if (std::holds_alternative<QString>(current) && value.isString()) {
            v = value.toQString();
            rc = RTNORM;
        } else if (std::holds_alternative<SysVarPoint>(current) && isPointValue(value)) {
            const LispPoint p = pointArg(lisp, value);
            v = SysVarPoint{p.x, p.y, p.z};
            rc = RTNORM;
        }
        if (rc == RTNORM)
            rc = setVar(name, v);
    }
    if (rc != RTNORM)
        lisp.fail(QStringLiteral("variable setting rejected: \"%1\" %2").arg(name, value.print()));
    // The argument is returned as given, not as converted, so (setvar "X" 2) on a real variable
    // returns 2.
    return value;
}

// ---- Prompts ------------------------------------------------------------------------------

QString promptArg(LispInterpreter& lisp, const LispArgs& a, size_t i)
{
    // A missing or nil argument gives an empty message. Anything else must be a string.
    return a.size() > i && !a[i].isNil() ? QString::fromStdString(stringArg(lisp, a[i])) : QString();
}

// The flags and keywords of the last initget call, kept until the next prompt that applies them.
struct PromptSetupHeld {
    int flags = 0;
    QString keywords;
};

std::optional<PromptSetupHeld>& heldInitGet()
{
    // One held setup for the whole process, shared by every document's evaluation.
    static std::optional<PromptSetupHeld> held;
    return held;
}

// The optional integer flags come first, then an optional keyword string, so (initget "A B")
// leaves the flags at 0. A first argument that is neither an integer nor a string reaches
// stringArg and raises a type error.
LispValue initget(LispInterpreter& lisp, LispArgs& a)
{
    int flags = 0;
    QString keywords;
    size_t i = 0;
    if (i < a.size() && a[i].isInteger())
        flags = a[i++].toInt();
    if (i < a.size())
        keywords = QString::fromStdString(stringArg(lisp, a[i++]));
    if (i < a.size())
        lisp.fail(QStringLiteral("too many arguments"));
    // Replaces any setup held from an earlier initget.
    holdLispInitGet(flags, keywords);
    return {};
}

LispValue getstring(LispInterpreter& lisp, LispArgs& a)
{
    // (getstring [cr] [msg]): a non-nil first argument before the message lets blanks in.
    bool blanks = false;
    QString message;
    // With two arguments the first is the blanks flag. A single non-string argument is the flag
    // alone, with no message. Otherwise the first argument, if any, is the message. So (getstring
    // T "Name: ") allows blanks and (getstring "Name: ") does not.
    if (a.size() == 2) {
        blanks = !a[0].isNil();
        message = promptArg(lisp, a, 1);
    } else if (a.size() == 1 && !a[0].isString()) {
        blanks = !a[0].isNil();
    } else {
        message = promptArg(lisp, a, 0);
    }
    QString text;
    const int rc = getString(blanks, message, &text);
    if (rc == RTCAN)
        lisp.cancelled();
    // Any result other than RTNORM or RTCAN gives an empty string, not nil.
    return LispValue::string(rc == RTNORM ? text : QString());
}

LispValue getkword(LispInterpreter& lisp, LispArgs& a)
{
    QString keyword;
    // Applying the held initget clears it, so one initget shapes only the next prompt.
    applyLispInitGet();
    const int rc = getKword(promptArg(lisp, a, 0), &keyword);
    if (rc == RTCAN)
        lisp.cancelled();
    return rc == RTNORM ? LispValue::string(keyword) : LispValue();
}

// Shared by getint and getreal. The integer flag chooses both the host prompt and the type of the
// result.
LispValue numberPrompt(LispInterpreter& lisp, LispArgs& a, bool integer)
{
    const QString message = promptArg(lisp, a, 0);
    int i = 0;
    double d = 0;
    applyLispInitGet();
    const int rc = integer ? getInt(message, &i) : getReal(message, &d);
    switch (rc) {
    case RTNORM: return integer ? LispValue::integer(i) : LispValue::real(d);
    // When the user enters a keyword, the prompt returns that keyword as a string instead of a
    // number.
    case RTKWORD: {
        QString keyword;
        getInput(&keyword);
        return LispValue::string(keyword);
    }
    // cancelled throws, so this case never reaches the default.
    case RTCAN: lisp.cancelled();
    default: return {};
    }
}
LispValue getint(LispInterpreter& lisp, LispArgs& a) { return numberPrompt(lisp, a, true); }
LispValue getreal(LispInterpreter& lisp, LispArgs& a) { return numberPrompt(lisp, a, false); }

const LispBuiltin kHostBuiltins[] = {
    {"princ", 0, 1, princ},
    {"prin1", 0, 1, prin1},
    {"print", 0, 1, printFn},
    {"terpri", 0, 0, terpri},
    {"prompt", 1, 1, prompt},
    {"alert", 1, 1, alert},
    {"load", 1, 2, load},
    {"findfile", 1, 1, findfileFn},
    {"vl-load-com", 0, 0, vlLoadCom},
    {"getvar", 1, 1, getvar},
    {"setvar", 2, 2, setvar},
    {"initget", 0, 2, initget},
    {"getstring", 0, 2, getstring},
    {"getkword", 0, 1, getkword},
    {"getint", 0, 1, getint},
    {"getreal", 0, 1, getreal},
};

}  // namespace

// Replaces any setup already held.
void holdLispInitGet(int flags, const QString& keywords) { heldInitGet() = PromptSetupHeld{flags, keywords}; }

void applyLispInitGet()
{
    // std::exchange clears the held setup before initGet runs, so it is used at most once.
    if (std::optional<PromptSetupHeld> held = std::exchange(heldInitGet(), std::nullopt))
        initGet(held->flags, held->keywords);
}

std::span<const LispBuiltin> lispHostBuiltins() { return kHostBuiltins; }

}  // namespace cad
