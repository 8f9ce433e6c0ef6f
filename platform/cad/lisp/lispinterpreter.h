#pragma once
// Inside the host's Lisp: symbols, cells, function objects, the built-in tables and the
// interpreter that evaluates in the current document. Not for the host's users: see lisp.h.
#include "cad/lisp.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace cad {

class Document;
class LispInterpreter;
class LispCommandSession;

struct LispSymbol {
    std::string name;  // upper case (ASCII letters only: other bytes stay as given)
};
// The one symbol of a name, case ignored.
const LispSymbol* internSymbol(std::string_view name);

struct LispCons {
    LispValue car;
    LispValue cdr;
    LispCons(LispValue a, LispValue d) : car(std::move(a)), cdr(std::move(d)) {}
    ~LispCons();  // long lists are freed without deep recursion
};

using LispArgs = std::vector<LispValue>;
// A built-in function: gets its evaluated arguments, already counted against the table's bounds.
using LispBuiltinFn = LispValue (*)(LispInterpreter& lisp, LispArgs& args);
// A special form: gets its unevaluated argument list.
using LispSpecialFn = LispValue (*)(LispInterpreter& lisp, const LispValue& args);

inline constexpr int kManyArgs = -1;

// What a predicate returns: T or nil.
inline LispValue truth(bool b) { return b ? LispValue::t() : LispValue(); }

struct LispBuiltin {
    const char* name;
    int minArgs;
    int maxArgs;  // kManyArgs: no upper bound
    LispBuiltinFn fn;
};
struct LispSpecialForm {
    const char* name;
    LispSpecialFn fn;
};

// The built-in tables, one per area; adding a function is one line in its table.
std::span<const LispBuiltin> lispMathBuiltins();
std::span<const LispBuiltin> lispListBuiltins();
std::span<const LispBuiltin> lispStringBuiltins();
std::span<const LispBuiltin> lispHostBuiltins();
std::span<const LispBuiltin> lispCommandBuiltins();
std::span<const LispBuiltin> lispEditorBuiltins();
std::span<const LispBuiltin> lispEntityBuiltins();
std::span<const LispBuiltin> lispReactorBuiltins();
std::span<const LispSpecialForm> lispSpecialForms();

// A function a module defined. The linker empties `callback` before it unmaps the module.
struct LispExternal {
    std::string name;
    QString module;  // the module's path, empty when no module's entry was running
    LispFunction callback;
};

struct LispFunctionObject {
    enum class Kind { Builtin, Special, External, User };
    Kind kind = Kind::User;
    std::string name;  // upper case; empty for a lambda
    const LispBuiltin* builtin = nullptr;
    LispSpecialFn special = nullptr;
    std::shared_ptr<LispExternal> external;
    std::vector<const LispSymbol*> params;  // user functions
    std::vector<const LispSymbol*> locals;
    LispValue body;  // the list of body expressions
};

// The variables and functions of one document.
struct LispNamespace {
    std::unordered_map<const LispSymbol*, LispValue> values;
};

// Thrown to unwind an evaluation after its error was reported. Never leaves the interpreter.
struct LispAbort {};

class LispInterpreter {
public:
    static LispInterpreter& instance();

    LispValue eval(const LispValue& form);
    // Applies a function value (or a symbol naming one, or a (LAMBDA ...) list) to evaluated arguments.
    LispValue apply(const LispValue& function, LispArgs& args);
    // Evaluates a list of expressions; the last value.
    LispValue progn(const LispValue& body);

    LispValue value(const LispSymbol* sym);
    void setValue(const LispSymbol* sym, LispValue v);

    // Reports an error as the host does (the user's *error* or "; error: ...") and unwinds.
    [[noreturn]] void fail(const QString& message);
    [[noreturn]] void typeError(const char* predicate, const LispValue& v);
    // A prompt or a command that the person cancelled: "Function cancelled".
    [[noreturn]] void cancelled();
    [[noreturn]] void valueError(const LispValue& v);
    // Fails with "stack overflow" before the machine's stack runs out.
    void checkStack();

    // Runs `body` as one evaluation of the host: with its own (command ...) session, catching
    // every error. RTNORM or RTERROR; the value goes to `result`.
    int run(const std::function<LispValue()>& body, LispValue* result);
    LispCommandSession& session();

    // Reads and evaluates a file's expressions (load).
    LispValue loadFile(const QString& path);
    // Evaluates the expressions of a text (after an error the reader reports it).
    LispValue evalText(const std::string& text);

    // Namespaces of documents.
    LispNamespace& currentNamespace();
    std::shared_ptr<LispNamespace> namespaceOf(Document* doc);
    void forgetDocument(Document* doc);
    void forEachNamespace(const std::function<void(LispNamespace&)>& fn);

    // Local variables of a defun, foreach and the like: bound on entry, restored on exit.
    class Binding {
    public:
        explicit Binding(LispInterpreter& lisp) : m_ns(lisp.currentNamespace()) {}
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;
        void bind(const LispSymbol* sym, LispValue v);
    private:
        struct Saved {
            const LispSymbol* sym;
            bool had;
            LispValue value;
        };
        LispNamespace& m_ns;
        std::vector<Saved> m_saved;
    };

private:
    LispInterpreter();
    LispValue callUser(const LispFunctionObject& f, LispArgs& args);
    LispValue callExternal(const LispFunctionObject& f, LispArgs& args);
    LispValue functionValue(const LispValue& head);

    std::unordered_map<const LispSymbol*, LispValue> m_builtins;  // built-in functions and constants
    std::map<Document*, std::shared_ptr<LispNamespace>> m_namespaces;
    std::vector<std::shared_ptr<LispNamespace>> m_nsStack;  // of the evaluations running
    std::vector<LispCommandSession*> m_sessions;
    bool m_inErrorHandler = false;
};

// A user function from a parameter list "(a b / c d)" and a body (defun and lambda).
std::shared_ptr<LispFunctionObject> makeUserFunction(LispInterpreter& lisp, std::string name, const LispValue& params,
                                                     const LispValue& body);
// A list (LAMBDA params body...), which serves as a function where one is expected.
bool isLambdaList(const LispValue& v);

// ---- Helpers of the built-in functions ------------------------------------------------------
double numberArg(LispInterpreter& lisp, const LispValue& v);  // numberp
int32_t intArg(LispInterpreter& lisp, const LispValue& v);    // fixnump
const std::string& stringArg(LispInterpreter& lisp, const LispValue& v);  // stringp
// A point: a list of two or three numbers (pointp); z is 0 for a 2D point.
struct LispPoint {
    double x = 0, y = 0, z = 0;
    bool is3d = false;
};
LispPoint pointArg(LispInterpreter& lisp, const LispValue& v);
LispValue pointValue(const LispPoint& p);
bool isPointValue(const LispValue& v);

// Lisp's initget is held until the next Lisp input function (getpoint, getkword, getint, ...),
// which hands it to the editor right before its prompt: the prompts of commands that
// (command ...) runs in between never take it.
void holdLispInitGet(int flags, const QString& keywords);
void applyLispInitGet();

// Numbers as the command line reads and prints them.
std::string formatLispReal(double v);      // princ of a real: "1.0", "3.14159", "1.0e+20"
std::string formatShortestReal(double v);  // a typed answer: the shortest text that reads back exactly

// The characters of a UTF-8 text: the byte offset of each character (invalid bytes count one each).
std::vector<size_t> utf8CharStarts(const std::string& s);

}  // namespace cad
