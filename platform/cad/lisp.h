#pragma once
// The host's Lisp: values, the reader, the evaluator, and the functions that modules define.
//
// Lisp runs in the current document: each open drawing has its own variables and functions (a
// module defines its functions for every drawing at kLoadDwgMsg, as drawings load). Texts
// posted to the command line and script lines in parentheses are evaluated here, and their value
// is printed on the command line. Errors print "; error: <message>" (or call the user's *error*
// function with the message) and end the evaluation.
//
// A function a module defines belongs to the module whose entry point is running when it is
// defined (or, for a plain function defined elsewhere, to the module that holds its code): the
// linker removes the functions of a module from every drawing before it unmaps the module, so a
// module need not undefine its functions itself (it may, with undefineLispFunction).
#include "cad/result.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace cad {

struct LispSymbol;
struct LispCons;
struct LispFunctionObject;

// A Lisp value. Copies share what they hold; values are never changed in place.
class LispValue {
public:
    enum class Type {
        Nil,
        Integer,       // 32-bit, wrapping on overflow
        Real,
        String,        // the bytes given (UTF-8 in our texts)
        Symbol,        // case ignored, printed upper case
        List,          // a cons cell: lists and dotted pairs
        EntityName,    // opaque handles of the drawing database: two 32-bit words
        SelectionSet,
        Subr,          // a built-in function
        ExternalSubr,  // a function a module defined
        UserSubr,      // defun and lambda
        Reactor,       // a Visual LISP reactor object (its number in w0)
    };
    struct Words {
        int32_t w0 = 0;
        int32_t w1 = 0;
        bool operator==(const Words&) const = default;
    };

    LispValue() = default;  // nil
    static LispValue integer(int32_t value);
    static LispValue real(double value);
    static LispValue string(std::string bytes);
    static LispValue string(const QString& text);  // as UTF-8
    static LispValue symbol(const QString& name);
    static LispValue t();
    // What a function that returns nothing gives: printed as nothing at the command line.
    static LispValue noValue();
    static LispValue cons(LispValue car, LispValue cdr);
    // A list of the items; a non-nil `tail` ends it as a dotted list.
    static LispValue list(std::vector<LispValue> items, LispValue tail = {});
    static LispValue entityName(Words words);
    static LispValue selectionSet(Words words);
    static LispValue reactor(Words words);

    Type type() const;
    bool isNil() const { return m_v.index() == 0; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isSymbol() const { return type() == Type::Symbol; }
    bool isCons() const { return type() == Type::List; }
    bool isList() const { return isNil() || isCons(); }  // nil is the empty list
    bool isFunction() const;
    bool isNoValue() const;

    int32_t toInt() const;   // 0 unless an integer
    double toReal() const;   // an integer widened; 0 unless a number
    const std::string& bytes() const;  // empty unless a string
    QString toQString() const;         // a string's bytes read as UTF-8
    QString symbolName() const;        // upper case; empty unless a symbol
    Words words() const;               // entity name, selection set or reactor
    const LispValue& car() const;      // nil unless a cons
    const LispValue& cdr() const;
    // The items of a list, up to a dotted tail.
    std::vector<LispValue> items() const;

    // The printed form: `escape` as prin1 (strings quoted, control characters escaped), else as princ.
    QString print(bool escape = true) const;
    std::string printBytes(bool escape = true) const;

    // The same object (numbers, symbols and handles by value).
    bool eq(const LispValue& other) const;
    // The same structure; numbers differing by at most `fuzz` are equal.
    bool equal(const LispValue& other, double fuzz = 0.0) const;

    // For the evaluator.
    const LispSymbol* symbolPtr() const;
    const LispCons* consPtr() const;
    const std::shared_ptr<const LispFunctionObject>& functionPtr() const;
    static LispValue symbol(const LispSymbol* sym);
    static LispValue function(std::shared_ptr<const LispFunctionObject> f);

private:
    friend struct LispCons;
    struct EntityWords : Words {};
    struct SetWords : Words {};
    struct ReactorWords : Words {};
    std::variant<std::monostate, int32_t, double, std::shared_ptr<const std::string>, const LispSymbol*,
                 std::shared_ptr<const LispCons>, EntityWords, SetWords, std::shared_ptr<const LispFunctionObject>,
                 ReactorWords>
        m_v;
};

// ---- Reader -------------------------------------------------------------------------------
struct LispReadResult {
    bool ok = false;
    std::vector<LispValue> values;  // every expression of the text, in order
    QString error;                  // e.g. "malformed list on input"
};
LispReadResult readLisp(const std::string& text);

// ---- Evaluation ---------------------------------------------------------------------------
// Evaluates every expression of `text` in the current document; `result` gets the last value.
// RTNORM, or RTERROR after an error (printed, or handed to *error*). A command that (command ...)
// left running goes on with the normal input before this returns.
int evaluateLisp(const QString& text, LispValue* result = nullptr);

// The command processor's evaluator: evaluates a parenthesised text of the command line or a
// script and prints its value as the host does. Always handles the text.
bool evaluateCommandLineLisp(const QString& text);

// ---- Functions defined by modules ---------------------------------------------------------
// What a module's function answers: RTNORM with a value (none by default), or an error status
// that fails the Lisp call (with `message` as the error text when given).
struct LispResult {
    int status = RTNORM;
    LispValue value = LispValue::noValue();
    QString message;

    static LispResult ok(LispValue v) { return {RTNORM, std::move(v), {}}; }
    static LispResult error(int status = RTERROR, QString message = {}) { return {status, {}, std::move(message)}; }
};
// Gets the evaluated arguments.
using LispFunction = std::function<LispResult(const std::vector<LispValue>& args)>;

// Defines the function in the current document (replacing what the name held). RTNORM, or
// RTERROR for a name that is empty or holds a blank or a parenthesis.
int defineLispFunction(const QString& name, LispFunction function);
// Removes a function a module defined from the current document: RTNORM, or RTERROR when the
// name holds no such function.
int undefineLispFunction(const QString& name);
// Calls a function of the current document (defined by a module, with defun, or built in) with
// the arguments. RTNORM with its value in `result`; RTERROR for an undefined function (nothing
// is printed) or when the call failed.
int invokeLisp(const QString& name, const std::vector<LispValue>& args, LispValue* result = nullptr);

// Called by the linker before it unmaps a module: its functions go from every document.
void undefineModuleLispFunctions(const QString& modulePath);

}  // namespace cad
