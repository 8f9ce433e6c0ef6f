// Predicates and list functions.
#include "cad/lisp/lispinterpreter.h"

namespace cad {
namespace {

// A proper list's items; anything else is a bad argument.
std::vector<LispValue> listArg(LispInterpreter& lisp, const LispValue& v)
{
    // Only a non-list is rejected here; a dotted list is caught once the walk below reaches its
    // tail.
    if (!v.isList())
        lisp.typeError("listp", v);
    const LispValue* p = &v;
    std::vector<LispValue> items;
    for (; p->isCons(); p = &p->cdr())
        items.push_back(p->car());
    // A dotted list such as (1 . 2) leaves p on the atom 2 rather than nil, so the whole argument
    // is reported as not a list.
    if (!p->isNil())
        lisp.typeError("listp", v);
    return items;
}

// car and cdr along `path`, read from its end: "ad" is the car of the cdr (cadr).
LispValue cxr(LispInterpreter& lisp, const LispValue& v, const char* path)
{
    LispValue r = v;
    // Starts past the path's last letter and steps back, so the rightmost letter applies first:
    // for "add" (caddr) on (1 2 3), the two d's give (2 3) and then (3), and the a gives 3.
    for (const char* c = path + std::char_traits<char>::length(path); c != path;) {
        --c;
        // Running into nil ends the walk with nil instead of failing: cadr of (1) takes the cdr to
        // nil and returns nil, while car of a number fails consp.
        if (r.isNil())
            return {};
        if (!r.isCons())
            lisp.typeError("consp", r);
        r = *c == 'a' ? r.car() : r.cdr();
    }
    return r;
}

LispValue notFn(LispInterpreter&, LispArgs& a) { return truth(a[0].isNil()); }
LispValue atom(LispInterpreter&, LispArgs& a) { return truth(!a[0].isCons()); }
LispValue listp(LispInterpreter&, LispArgs& a) { return truth(a[0].isList()); }
LispValue eq(LispInterpreter&, LispArgs& a) { return truth(a[0].eq(a[1])); }

LispValue equal(LispInterpreter& lisp, LispArgs& a)
{
    // An optional third argument is the tolerance passed to equal and must be a number; without it
    // the tolerance is 0.
    const double fuzz = a.size() > 2 ? numberArg(lisp, a[2]) : 0.0;
    return truth(a[0].equal(a[1], fuzz));
}

LispValue boundp(LispInterpreter& lisp, LispArgs& a)
{
    if (!a[0].isSymbol())
        lisp.typeError("symbolp", a[0]);
    // A symbol counts as bound only when its value is not nil, so a symbol set to nil reads as
    // unbound.
    return truth(!lisp.value(a[0].symbolPtr()).isNil());
}

LispValue type(LispInterpreter&, LispArgs& a)
{
    const char* name = nullptr;
    switch (a[0].type()) {
    // The type of nil is nil itself, not a symbol.
    case LispValue::Type::Nil: return {};
    case LispValue::Type::Integer: name = "INT"; break;
    case LispValue::Type::Real: name = "REAL"; break;
    case LispValue::Type::String: name = "STR"; break;
    case LispValue::Type::Symbol: name = "SYM"; break;
    case LispValue::Type::List: name = "LIST"; break;
    case LispValue::Type::EntityName: name = "ENAME"; break;
    case LispValue::Type::SelectionSet: name = "PICKSET"; break;
    case LispValue::Type::Reactor: name = "VLR-Editor-Reactor"; break;
    case LispValue::Type::Subr: name = "SUBR"; break;
    case LispValue::Type::ExternalSubr: name = "EXRXSUBR"; break;
    case LispValue::Type::UserSubr: name = "USUBR"; break;
    }
    return LispValue::symbol(internSymbol(name));
}

LispValue cons(LispInterpreter&, LispArgs& a) { return LispValue::cons(a[0], a[1]); }
LispValue list(LispInterpreter&, LispArgs& a) { return LispValue::list(a); }

LispValue append(LispInterpreter& lisp, LispArgs& a)
{
    if (a.empty())
        return {};
    std::vector<LispValue> items;
    // Every argument but the last is copied item by item, and listArg rejects any that is not a
    // proper list.
    for (size_t i = 0; i + 1 < a.size(); ++i)
        for (LispValue& v : listArg(lisp, a[i]))
            items.push_back(std::move(v));
    // The last argument is only checked, so a non-list or dotted last argument fails with listp.
    listArg(lisp, a.back());
    return LispValue::list(std::move(items), a.back());  // the last list is shared, not copied
}

// Counts by collecting the items, so a dotted list fails listp instead of being measured.
LispValue length(LispInterpreter& lisp, LispArgs& a) { return LispValue::integer(int32_t(listArg(lisp, a[0]).size())); }

LispValue nth(LispInterpreter& lisp, LispArgs& a)
{
    const int32_t n = intArg(lisp, a[0]);
    if (!a[1].isList())
        lisp.typeError("listp", a[1]);
    const LispValue* p = &a[1];
    // Takes at most n cdrs and stops early at the list's end: (nth 1 '(a b c)) steps once to (b c)
    // and returns b.
    for (int32_t i = 0; i < n && p->isCons(); ++i)
        p = &p->cdr();
    return n < 0 ? LispValue() : p->car();
}

LispValue reverse(LispInterpreter& lisp, LispArgs& a)
{
    LispValue r;
    for (LispValue& v : listArg(lisp, a[0]))
        r = LispValue::cons(std::move(v), std::move(r));
    return r;
}

LispValue member(LispInterpreter& lisp, LispArgs& a)
{
    if (!a[1].isList())
        lisp.typeError("listp", a[1]);
    // The walk stops at a dotted tail without failing; the result is the tail that starts at the
    // first equal item, so (member 2 '(1 2 3)) gives (2 3).
    for (const LispValue* p = &a[1]; p->isCons(); p = &p->cdr())
        if (p->car().equal(a[0]))
            return *p;
    return {};
}

LispValue assoc(LispInterpreter& lisp, LispArgs& a)
{
    if (!a[1].isList())
        lisp.typeError("listp", a[1]);
    // Items that are not conses are skipped, and only the car of each pair is compared with the
    // key.
    for (const LispValue* p = &a[1]; p->isCons(); p = &p->cdr())
        if (p->car().isCons() && p->car().car().equal(a[0]))
            return p->car();
    return {};
}

LispValue substIn(LispInterpreter& lisp, const LispValue& with, const LispValue& old, const LispValue& in)
{
    // The whole value is compared before its parts, so a sublist equal to old is replaced as a
    // unit.
    if (in.equal(old))
        return with;
    if (!in.isCons())
        return in;
    // Each level of nesting recurses into car and into a dotted tail; checkStack fails cleanly on
    // very deep nesting.
    lisp.checkStack();
    std::vector<LispValue> items;
    const LispValue* p = &in;
    for (; p->isCons(); p = &p->cdr())
        items.push_back(substIn(lisp, with, old, p->car()));
    return LispValue::list(std::move(items), p->isNil() ? LispValue() : substIn(lisp, with, old, *p));
}

LispValue subst(LispInterpreter& lisp, LispArgs& a) { return substIn(lisp, a[0], a[1], a[2]); }

LispValue last(LispInterpreter& lisp, LispArgs& a)
{
    if (!a[0].isList())
        lisp.typeError("listp", a[0]);
    const LispValue* p = &a[0];
    // Follows cdrs while the next one is a cons, so a dotted list (1 2 . 3) yields 2.
    while (p->cdr().isCons())
        p = &p->cdr();
    return p->car();
}

LispValue mapcar(LispInterpreter& lisp, LispArgs& a)
{
    std::vector<std::vector<LispValue>> lists;
    // n starts at the largest size and drops to the shortest list's length: (mapcar '+ '(1 2 3)
    // '(10 20)) calls + twice and gives (11 22).
    size_t n = size_t(-1);
    for (size_t i = 1; i < a.size(); ++i) {
        lists.push_back(listArg(lisp, a[i]));
        n = std::min(n, lists.back().size());
    }
    std::vector<LispValue> results;
    for (size_t k = 0; k < n; ++k) {
        LispArgs args;
        for (auto& l : lists)
            args.push_back(l[k]);
        // The function gets the k-th item of every list, in the order the lists were given.
        results.push_back(lisp.apply(a[0], args));
    }
    return LispValue::list(std::move(results));
}

LispValue apply(LispInterpreter& lisp, LispArgs& a)
{
    // The second argument must be a proper list; its items become the arguments.
    LispArgs args = listArg(lisp, a[1]);
    return lisp.apply(a[0], args);
}

// not and null share one function.
const LispBuiltin kListBuiltins[] = {
    {"not", 1, 1, notFn},
    {"null", 1, 1, notFn},
    {"atom", 1, 1, atom},
    {"listp", 1, 1, listp},
    {"eq", 2, 2, eq},
    {"equal", 2, 3, equal},
    {"boundp", 1, 1, boundp},
    {"type", 1, 1, type},
    {"car", 1, 1, [](LispInterpreter& l, LispArgs& a) { return cxr(l, a[0], "a"); }},
    {"cdr", 1, 1, [](LispInterpreter& l, LispArgs& a) { return cxr(l, a[0], "d"); }},
    {"caar", 1, 1, [](LispInterpreter& l, LispArgs& a) { return cxr(l, a[0], "aa"); }},
    {"cadr", 1, 1, [](LispInterpreter& l, LispArgs& a) { return cxr(l, a[0], "ad"); }},
    {"cdar", 1, 1, [](LispInterpreter& l, LispArgs& a) { return cxr(l, a[0], "da"); }},
    {"cddr", 1, 1, [](LispInterpreter& l, LispArgs& a) { return cxr(l, a[0], "dd"); }},
    {"caddr", 1, 1, [](LispInterpreter& l, LispArgs& a) { return cxr(l, a[0], "add"); }},
    {"cadar", 1, 1, [](LispInterpreter& l, LispArgs& a) { return cxr(l, a[0], "ada"); }},
    {"cdddr", 1, 1, [](LispInterpreter& l, LispArgs& a) { return cxr(l, a[0], "ddd"); }},
    {"cons", 2, 2, cons},
    {"list", 0, kManyArgs, list},
    {"append", 0, kManyArgs, append},
    {"length", 1, 1, length},
    {"nth", 2, 2, nth},
    {"reverse", 1, 1, reverse},
    {"member", 2, 2, member},
    {"assoc", 2, 2, assoc},
    {"subst", 3, 3, subst},
    {"last", 1, 1, last},
    {"mapcar", 2, kManyArgs, mapcar},
    {"apply", 2, 2, apply},
};

}  // namespace

std::span<const LispBuiltin> lispListBuiltins() { return kListBuiltins; }

}  // namespace cad
