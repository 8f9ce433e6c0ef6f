// The evaluator: symbols and calls, dynamic binding of local variables, errors as the host
// reports them, and the namespaces of the documents.
#include "cad/lisp/lispinterpreter.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/editor/coroutine.h"
#include "cad/lisp/lispcommandsession.h"
#include "os/codepage.h"

#include <QFile>
#include <cmath>

namespace cad {

namespace {
// Interns the name each time, so callers can compare symbol pointers.
const LispSymbol* sym(const char* name) { return internSymbol(name); }

// Drops a document's namespace when the document manager reports the document is about to be
// destroyed.
class NamespaceReactor : public DocManagerReactor {
public:
    void documentToBeDestroyed(Document* doc) override { LispInterpreter::instance().forgetDocument(doc); }
};

// Stack kept free for reporting an error (and running the user's *error*).
constexpr std::size_t kStackReserve = std::size_t(512) << 10;
// 512 KiB normally and 128 KiB while *error* runs. The smaller reserve inside the handler lets it
// run after the normal reserve has already been crossed.
constexpr std::size_t kStackReserveInHandler = std::size_t(128) << 10;
}  // namespace

LispInterpreter& LispInterpreter::instance()
{
    static LispInterpreter* lisp = new LispInterpreter;  // lives as long as the process
    return *lisp;
}

// Built-in tables are loaded in the order listed, then the special forms. A later entry with the
// same symbol replaces an earlier one in m_builtins, so a special form outranks a built-in of the
// same name.
LispInterpreter::LispInterpreter()
{
    for (auto table : {lispMathBuiltins(), lispListBuiltins(), lispStringBuiltins(), lispHostBuiltins(),
                       lispCommandBuiltins(), lispEditorBuiltins(), lispEntityBuiltins(),
                       lispReactorBuiltins()}) {
        for (const LispBuiltin& b : table) {
            auto f = std::make_shared<LispFunctionObject>();
            f->kind = LispFunctionObject::Kind::Builtin;
            f->name = internSymbol(b.name)->name;
            f->builtin = &b;
            m_builtins[internSymbol(b.name)] = LispValue::function(std::move(f));
        }
    }
    for (const LispSpecialForm& s : lispSpecialForms()) {
        auto f = std::make_shared<LispFunctionObject>();
        f->kind = LispFunctionObject::Kind::Special;
        f->name = internSymbol(s.name)->name;
        f->special = s.fn;
        m_builtins[internSymbol(s.name)] = LispValue::function(std::move(f));
    }
    m_builtins[sym("T")] = LispValue::t();
    m_builtins[sym("PI")] = LispValue::real(3.14159265358979323846);
    // PAUSE holds a one-character string containing a backslash.
    m_builtins[sym("PAUSE")] = LispValue::string(std::string("\\"));

    installLispAnswerSupplier();
    // The interpreter is created only once through instance(), so the reactor is registered only
    // once.
    static NamespaceReactor reactor;
    documentManager().addReactor(&reactor);
}

// ---- Namespaces ---------------------------------------------------------------------------

std::shared_ptr<LispNamespace> LispInterpreter::namespaceOf(Document* doc)
{
    // A namespace is created on first request; operator[] inserts an empty pointer, which is then
    // filled.
    std::shared_ptr<LispNamespace>& ns = m_namespaces[doc];
    if (!ns)
        ns = std::make_shared<LispNamespace>();
    return ns;
}

LispNamespace& LispInterpreter::currentNamespace()
{
    // The namespace pushed by run takes precedence over curDoc, so an evaluation keeps its
    // document's namespace even if the current document changes while it runs.
    if (!m_nsStack.empty())
        return *m_nsStack.back();
    return *namespaceOf(curDoc());
}

// A running evaluation still holds its namespace on m_nsStack, so erasing it here does not destroy
// the namespace in use.
void LispInterpreter::forgetDocument(Document* doc) { m_namespaces.erase(doc); }

void LispInterpreter::forEachNamespace(const std::function<void(LispNamespace&)>& fn)
{
    // A namespace that is both in the map and on the stack is visited once for each.
    for (auto& [doc, ns] : m_namespaces)
        fn(*ns);
    for (auto& ns : m_nsStack)  // a document closed while its Lisp runs
        fn(*ns);
}

// A namespace value shadows a built-in of the same symbol, and an unbound symbol gives nil.
LispValue LispInterpreter::value(const LispSymbol* s)
{
    const LispNamespace& ns = currentNamespace();
    if (auto it = ns.values.find(s); it != ns.values.end())
        return it->second;
    if (auto it = m_builtins.find(s); it != m_builtins.end())
        return it->second;
    return {};
}

// Always writes to the namespace, so (setq car ...) shadows the built-in without changing
// m_builtins.
void LispInterpreter::setValue(const LispSymbol* s, LispValue v) { currentNamespace().values[s] = std::move(v); }

LispInterpreter::Binding::~Binding()
{
    // Restoring in reverse order handles a symbol bound twice by one Binding. For example, with x
    // first 1, then bound to 2, then bound to 3, the saved 2 is put back first and the saved 1
    // last, leaving x at 1.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->had)
            m_ns.values[it->sym] = std::move(it->value);
        else
            m_ns.values.erase(it->sym);
    }
}

void LispInterpreter::Binding::bind(const LispSymbol* s, LispValue v)
{
    // Records whether the symbol had a value, so the destructor knows whether to restore it or
    // erase it.
    auto it = m_ns.values.find(s);
    if (it == m_ns.values.end()) {
        m_saved.push_back({s, false, {}});
        m_ns.values.emplace(s, std::move(v));
    } else {
        m_saved.push_back({s, true, std::move(it->second)});
        it->second = std::move(v);
    }
}

// ---- Errors -------------------------------------------------------------------------------

void LispInterpreter::fail(const QString& message)
{
    // *error* is called only outside a handler and only when it holds a function or a lambda list.
    // Otherwise the message is printed here.
    if (!m_inErrorHandler) {
        const LispValue handler = value(sym("*ERROR*"));
        if (handler.isFunction() || isLambdaList(handler)) {
            // m_inErrorHandler stays true while *error* runs and is cleared by the destructor,
            // even when the handler throws.
            struct Flag {
                bool& f;
                ~Flag() { f = false; }
            } flag{m_inErrorHandler = true};
            try {
                LispArgs args{LispValue::string(message)};
                apply(handler, args);
            } catch (const LispAbort&) {
                // An error inside *error* was reported already.
            }
            // Both paths end in LispAbort, so fail never returns. An error inside *error* goes
            // through fail with the flag set, prints directly and is caught above.
            throw LispAbort{};
        }
    }
    print(QStringLiteral("\n; error: ") + message);
    throw LispAbort{};
}

void LispInterpreter::cancelled()
{
    // Goes through fail, so *error* receives "Function cancelled" as its message.
    fail(QStringLiteral("Function cancelled"));
}

void LispInterpreter::typeError(const char* predicate, const LispValue& v)
{
    fail(QStringLiteral("bad argument type: %1: %2").arg(QString::fromLatin1(predicate), v.print()));
}

void LispInterpreter::valueError(const LispValue& v)
{
    fail(QStringLiteral("bad argument value: %1").arg(v.print()));
}

void LispInterpreter::checkStack()
{
    // Checked by every list evaluation in eval and by every apply.
    if (Coroutine::stackLeft() < (m_inErrorHandler ? kStackReserveInHandler : kStackReserve))
        fail(QStringLiteral("stack overflow"));
}

// ---- Evaluation ---------------------------------------------------------------------------

bool isLambdaList(const LispValue& v) { return v.isCons() && v.car().symbolPtr() == sym("LAMBDA"); }

// Parameters come up to the first "/" and locals after it, so (a b / c) gives params a, b and
// local c. A later "/" is taken as a local named "/".
std::shared_ptr<LispFunctionObject> makeUserFunction(LispInterpreter& lisp, std::string name, const LispValue& params,
                                                     const LispValue& body)
{
    if (!params.isList())
        lisp.typeError("listp", params);
    auto f = std::make_shared<LispFunctionObject>();
    f->kind = LispFunctionObject::Kind::User;
    f->name = std::move(name);
    bool locals = false;
    for (const LispValue& p : params.items()) {
        const LispSymbol* s = p.symbolPtr();
        if (!s || s->name.empty())
            lisp.typeError("symbolp", p);
        if (s->name == "/" && !locals) {
            locals = true;
            continue;
        }
        (locals ? f->locals : f->params).push_back(s);
    }
    f->body = body;
    return f;
}

LispValue LispInterpreter::functionValue(const LispValue& head)
{
    LispValue v = head;
    // A symbol head uses its value, and an unbound one fails with "no function definition".
    if (const LispSymbol* s = head.symbolPtr()) {
        v = value(s);
        if (v.isNil())
            fail(QStringLiteral("no function definition: ") + QString::fromStdString(s->name));
    } else if (head.isCons() && !isLambdaList(head)) {
        v = eval(head);
    }
    if (v.isFunction())
        return v;
    // A lambda list becomes a new function object on each call.
    if (isLambdaList(v))
        return LispValue::function(makeUserFunction(*this, {}, v.cdr().car(), v.cdr().cdr()));
    fail(QStringLiteral("bad function: ") + v.print());
}

LispValue LispInterpreter::eval(const LispValue& form)
{
    switch (form.type()) {
    case LispValue::Type::Symbol: return value(form.symbolPtr());
    case LispValue::Type::List: break;
    // Non-symbol, non-list values evaluate to themselves.
    default: return form;
    }
    checkStack();
    const LispValue fn = functionValue(form.car());
    const LispFunctionObject& f = *fn.functionPtr();
    // A special form receives its arguments unevaluated. All other functions get their arguments
    // evaluated left to right before apply.
    if (f.kind == LispFunctionObject::Kind::Special)
        return f.special(*this, form.cdr());
    LispArgs args;
    for (const LispValue* p = &form.cdr(); p->isCons(); p = &p->cdr())
        args.push_back(eval(p->car()));
    return apply(fn, args);
}

LispValue LispInterpreter::progn(const LispValue& body)
{
    LispValue result;
    for (const LispValue* p = &body; p->isCons(); p = &p->cdr())
        result = eval(p->car());
    return result;
}

LispValue LispInterpreter::apply(const LispValue& function, LispArgs& args)
{
    checkStack();
    LispValue fn = function;
    // Lets apply take a symbol or a lambda list as well as a function object.
    if (fn.isSymbol() || isLambdaList(fn))
        fn = functionValue(fn);
    if (!fn.isFunction())
        fail(QStringLiteral("bad function: ") + fn.print());
    const LispFunctionObject& f = *fn.functionPtr();
    switch (f.kind) {
    case LispFunctionObject::Kind::Builtin: {
        const LispBuiltin& b = *f.builtin;
        if (int(args.size()) < b.minArgs)
            fail(QStringLiteral("too few arguments"));
        // kManyArgs marks a built-in with no upper limit on arguments.
        if (b.maxArgs != kManyArgs && int(args.size()) > b.maxArgs)
            fail(QStringLiteral("too many arguments"));
        return b.fn(*this, args);
    }
    case LispFunctionObject::Kind::External: return callExternal(f, args);
    case LispFunctionObject::Kind::User: return callUser(f, args);
    // A special form cannot be applied to evaluated arguments, so it falls through to the error.
    case LispFunctionObject::Kind::Special: break;
    }
    fail(QStringLiteral("bad function: ") + fn.print());
}

LispValue LispInterpreter::callUser(const LispFunctionObject& f, LispArgs& args)
{
    // A user function needs exactly as many arguments as it has parameters.
    if (args.size() < f.params.size())
        fail(QStringLiteral("too few arguments"));
    if (args.size() > f.params.size())
        fail(QStringLiteral("too many arguments"));
    // Arguments are moved into the bindings and locals start at nil. The Binding destructor
    // restores every earlier value when the body returns or throws.
    Binding binding(*this);
    for (size_t i = 0; i < f.params.size(); ++i)
        binding.bind(f.params[i], std::move(args[i]));
    for (const LispSymbol* s : f.locals)
        binding.bind(s, {});
    return progn(f.body);
}

LispValue LispInterpreter::callExternal(const LispFunctionObject& f, LispArgs& args)
{
    // The shared pointer keeps the external alive for the whole call, even if the function is
    // redefined during it.
    const std::shared_ptr<LispExternal> ext = f.external;
    const QString name = QString::fromStdString(f.name);
    if (!ext || !ext->callback)
        fail(QStringLiteral("no function definition: ") + name);
    LispResult r;
    QString thrown;
    // A C++ exception from the callback becomes an RTERROR status here, so it never leaves through
    // the Lisp stack.
    try {
        r = ext->callback(args);
    } catch (const std::exception& ex) {
        thrown = QString::fromLocal8Bit(ex.what());
        r.status = RTERROR;
    } catch (...) {
        thrown = QStringLiteral("unknown exception");
        r.status = RTERROR;
    }
    if (r.status == RTNORM)
        return r.value;
    // Errors are chosen in this order: the thrown exception's text, the callback's own message, a
    // cancellation, and finally a generic "function failed".
    if (!thrown.isEmpty())
        fail(QStringLiteral("exception in %1: %2").arg(name, thrown));
    if (!r.message.isEmpty())
        fail(r.message);
    if (r.status == RTCAN)
        cancelled();
    fail(QStringLiteral("function failed: ") + name);
}

// ---- Evaluations of the host ----------------------------------------------------------------

LispCommandSession& LispInterpreter::session() { return *m_sessions.back(); }

// Each top-level evaluation gets its own command session and the current document's namespace.
// Both are removed again after the body, whether it succeeds or fails.
int LispInterpreter::run(const std::function<LispValue()>& body, LispValue* result)
{
    // Prompts of this evaluation read the normal input, even inside a command's answers.
    const LispCommandSession::NoOwner noOwner;
    LispCommandSession session;
    m_sessions.push_back(&session);
    m_nsStack.push_back(namespaceOf(curDoc()));
    // Clearing the flag gives an evaluation started from inside *error* its own handler and the
    // normal stack reserve. The old value is restored afterwards.
    const bool wasInHandler = std::exchange(m_inErrorHandler, false);
    bool failed = false;
    QString thrown;
    LispValue value;
    try {
        value = body();
    } catch (const LispAbort&) {
        failed = true;
    } catch (const std::exception& ex) {
        failed = true;
        thrown = QString::fromLocal8Bit(ex.what());
    } catch (...) {
        failed = true;
        thrown = QStringLiteral("unknown exception");
    }
    // A LispAbort was already reported by fail, so only other exceptions are printed here.
    if (!thrown.isEmpty())
        print(QStringLiteral("\n; error: ") + thrown);
    // Outside every handler: finishing a command switches stacks.
    session.finish(failed);
    m_inErrorHandler = wasInHandler;
    m_nsStack.pop_back();
    m_sessions.pop_back();
    // On failure the result is nil and the status is RTERROR.
    if (result)
        *result = failed ? LispValue() : value;
    return failed ? RTERROR : RTNORM;
}

LispValue LispInterpreter::evalText(const std::string& text)
{
    const LispReadResult read = readLisp(text);
    // A read error fails before any form is evaluated. Empty text yields nil.
    if (!read.ok)
        fail(read.error);
    LispValue result;
    for (const LispValue& form : read.values)
        result = eval(form);
    return result;
}

LispValue LispInterpreter::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("LOAD failed: \"%1\"").arg(path));
    // A routine declares no encoding: one written on an older system is in its code page.
    return evalText(os::decodeTextFile(file.readAll()).toStdString());
}

// ---- Helpers of the built-in functions ------------------------------------------------------

double numberArg(LispInterpreter& lisp, const LispValue& v)
{
    // An integer is accepted too and converted to a real.
    if (!v.isNumber())
        lisp.typeError("numberp", v);
    return v.toReal();
}

int32_t intArg(LispInterpreter& lisp, const LispValue& v)
{
    if (!v.isInteger())
        lisp.typeError("fixnump", v);
    return v.toInt();
}

const std::string& stringArg(LispInterpreter& lisp, const LispValue& v)
{
    if (!v.isString())
        lisp.typeError("stringp", v);
    return v.bytes();
}

bool isPointValue(const LispValue& v)
{
    const std::vector<LispValue> items = v.items();
    // A point is a proper list of two or three numbers.
    if (items.size() < 2 || items.size() > 3 || !v.isCons())
        return false;
    const LispValue* p = &v;
    // Walks the cdr once per item, which must end on nil. So (1 2 . 3) is rejected, while (1 2.5)
    // passes.
    for (size_t i = 0; i < items.size(); ++i)
        p = &p->cdr();
    if (!p->isNil())
        return false;  // a dotted pair is no point
    for (const LispValue& i : items)
        if (!i.isNumber())
            return false;
    return true;
}

LispPoint pointArg(LispInterpreter& lisp, const LispValue& v)
{
    if (!isPointValue(v))
        lisp.typeError("pointp", v);
    const std::vector<LispValue> items = v.items();
    LispPoint p;
    p.x = items[0].toReal();
    p.y = items[1].toReal();
    // z is set only for a three-item list. For a 2D point it keeps LispPoint's initial value.
    p.is3d = items.size() == 3;
    if (p.is3d)
        p.z = items[2].toReal();
    return p;
}

LispValue pointValue(const LispPoint& p)
{
    // Every coordinate is returned as a real, so an integer point (1 2) comes back as (1.0 2.0).
    std::vector<LispValue> items{LispValue::real(p.x), LispValue::real(p.y)};
    if (p.is3d)
        items.push_back(LispValue::real(p.z));
    return LispValue::list(std::move(items));
}

}  // namespace cad
