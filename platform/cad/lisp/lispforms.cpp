// The special forms: their arguments are not evaluated before the form runs.
#include "cad/lisp/lispinterpreter.h"

namespace cad {
namespace {

// The unevaluated arguments, counted.
std::vector<LispValue> formArgs(LispInterpreter& lisp, const LispValue& args, size_t min, size_t max = size_t(-1))
{
    // The arguments stay unevaluated. max defaults to size_t(-1), meaning no upper bound, and
    // either failure throws through fail.
    std::vector<LispValue> items = args.items();
    if (items.size() < min)
        lisp.fail(QStringLiteral("too few arguments"));
    if (items.size() > max)
        lisp.fail(QStringLiteral("too many arguments"));
    return items;
}

const LispSymbol* symbolArg(LispInterpreter& lisp, const LispValue& v)
{
    const LispSymbol* s = v.symbolPtr();
    // Non-symbols, symbols with an empty name and T are rejected, so no form can bind or assign T.
    if (!s || s->name.empty() || s->name == "T")
        lisp.typeError("symbolp", v);
    return s;
}

LispValue quote(LispInterpreter& lisp, const LispValue& args) { return formArgs(lisp, args, 1, 1)[0]; }

LispValue function(LispInterpreter& lisp, const LispValue& args)
{
    const LispValue f = formArgs(lisp, args, 1, 1)[0];
    // A (lambda params body...) form becomes a function object at once. Anything else, such as a
    // symbol, is returned unevaluated.
    if (isLambdaList(f))
        return LispValue::function(makeUserFunction(lisp, {}, f.cdr().car(), f.cdr().cdr()));
    return f;
}

LispValue setq(LispInterpreter& lisp, const LispValue& args)
{
    const std::vector<LispValue> items = formArgs(lisp, args, 2);
    // An odd count such as (setq a 1 b) is reported as too few arguments. Pairs are evaluated and
    // assigned left to right, so a later value can use an earlier variable, and the last value is
    // returned.
    if (items.size() % 2 != 0)
        lisp.fail(QStringLiteral("too few arguments"));
    LispValue v;
    for (size_t i = 0; i < items.size(); i += 2) {
        const LispSymbol* s = symbolArg(lisp, items[i]);
        v = lisp.eval(items[i + 1]);
        lisp.setValue(s, v);
    }
    return v;
}

LispValue defun(LispInterpreter& lisp, const LispValue& args)
{
    const std::vector<LispValue> items = formArgs(lisp, args, 2);
    const LispSymbol* name = symbolArg(lisp, items[0]);
    // items[0] is the name, so the cdr holds (params body...). The function becomes the symbol's
    // value in the current namespace, and the form returns the name symbol.
    const LispValue& rest = args.cdr();
    lisp.setValue(name, LispValue::function(makeUserFunction(lisp, name->name, rest.car(), rest.cdr())));
    return items[0];
}

LispValue lambda(LispInterpreter& lisp, const LispValue& args)
{
    formArgs(lisp, args, 1);
    // args.car() is the parameter list, so at least one item is required.
    return LispValue::function(makeUserFunction(lisp, {}, args.car(), args.cdr()));
}

LispValue ifForm(LispInterpreter& lisp, const LispValue& args)
{
    const std::vector<LispValue> items = formArgs(lisp, args, 2, 3);
    if (!lisp.eval(items[0]).isNil())
        return lisp.eval(items[1]);
    // Without an else branch a false test gives nil.
    return items.size() == 3 ? lisp.eval(items[2]) : LispValue();
}

LispValue cond(LispInterpreter& lisp, const LispValue& args)
{
    for (const LispValue* p = &args; p->isCons(); p = &p->cdr()) {
        const LispValue& clause = p->car();
        if (!clause.isCons())
            lisp.typeError("consp", clause);
        LispValue test = lisp.eval(clause.car());
        if (test.isNil())
            continue;
        // A clause holding only a test returns the test's own value, so (cond ((+ 1 2))) gives 3.
        // When no clause matches the result is nil.
        return clause.cdr().isNil() ? test : lisp.progn(clause.cdr());
    }
    return {};
}

LispValue progn(LispInterpreter& lisp, const LispValue& args) { return lisp.progn(args); }

LispValue whileForm(LispInterpreter& lisp, const LispValue& args)
{
    formArgs(lisp, args, 1);
    LispValue result;
    while (!lisp.eval(args.car()).isNil())
        result = lisp.progn(args.cdr());
    // If the test is nil the first time, the result is nil.
    return result;
}

LispValue foreachForm(LispInterpreter& lisp, const LispValue& args)
{
    const std::vector<LispValue> items = formArgs(lisp, args, 2);
    const LispSymbol* var = symbolArg(lisp, items[0]);
    // The list is evaluated once, before the variable is bound. A nil list runs the body zero
    // times and gives nil.
    const LispValue list = lisp.eval(items[1]);
    if (!list.isList())
        lisp.typeError("listp", list);
    const LispValue& body = args.cdr().cdr();
    // Binding restores the variable's earlier value, or removes it, when the form exits, including
    // when the body throws.
    LispInterpreter::Binding binding(lisp);
    binding.bind(var, {});
    LispValue result;
    for (const LispValue* p = &list; p->isCons(); p = &p->cdr()) {
        lisp.setValue(var, p->car());
        result = lisp.progn(body);
    }
    return result;
}

LispValue repeat(LispInterpreter& lisp, const LispValue& args)
{
    formArgs(lisp, args, 1);
    // The count is evaluated once. Zero or a negative count runs nothing and gives nil.
    const int32_t n = intArg(lisp, lisp.eval(args.car()));
    LispValue result;
    for (int32_t i = 0; i < n; ++i)
        result = lisp.progn(args.cdr());
    return result;
}

LispValue andForm(LispInterpreter& lisp, const LispValue& args)
{
    // Evaluation stops at the first nil. The result is T, never the last value, and (and) with no
    // arguments gives T.
    for (const LispValue* p = &args; p->isCons(); p = &p->cdr())
        if (lisp.eval(p->car()).isNil())
            return {};
    return LispValue::t();
}

LispValue orForm(LispInterpreter& lisp, const LispValue& args)
{
    // Evaluation stops at the first non-nil value and returns T, not that value. (or) with no
    // arguments gives nil.
    for (const LispValue* p = &args; p->isCons(); p = &p->cdr())
        if (!lisp.eval(p->car()).isNil())
            return LispValue::t();
    return {};
}

const LispSpecialForm kForms[] = {
    {"quote", quote},   {"function", function}, {"setq", setq},   {"defun", defun},     {"lambda", lambda},
    {"if", ifForm},     {"cond", cond},         {"progn", progn}, {"while", whileForm}, {"foreach", foreachForm},
    {"repeat", repeat}, {"and", andForm},       {"or", orForm},
};

}  // namespace

std::span<const LispSpecialForm> lispSpecialForms() { return kForms; }

}  // namespace cad
