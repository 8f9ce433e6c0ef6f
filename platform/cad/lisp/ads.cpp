// Module Lisp functions by function code, over defineLispFunction: a call becomes the module's
// kInvkSubrMsg, with the call's code and arguments at hand and the result set by the module.
#include "cad/ads.h"

#include "cad/linker.h"
#include "cad/lisp/lispinterpreter.h"

namespace cad {

// Gives text only when the buffer holds a string; any other kind of value reads as an empty
// QString.
QString ResBuf::text() const
{
    const auto* s = std::get_if<std::string>(&value);
    return s ? QString::fromStdString(*s) : QString();
}

int32_t ResBuf::integer() const
{
    const auto* i = std::get_if<int32_t>(&value);
    return i ? *i : 0;
}

// A double comes back as it is; otherwise the value goes through integer(), so an RTSHORT or
// RTLONG buffer widens to a real and any other kind gives 0.
double ResBuf::number() const
{
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    return integer();
}

namespace {

// One call of a module function in progress: the code given to defun, the arguments as buffers,
// and the result the module's ret* calls set. The result starts as noValue, so a module that sets
// nothing returns nothing printed.
struct Invocation {
    int code = -1;
    ResBufList args;
    LispValue result = LispValue::noValue();
};
// A stack rather than a single slot, because a module's kInvkSubrMsg handler can run Lisp that
// calls another module function; getFunCode, getArgs and the ret* calls always refer to the
// innermost call at the back.
std::vector<Invocation*>& invocations()
{
    static std::vector<Invocation*> stack;
    return stack;
}
Invocation* current() { return invocations().empty() ? nullptr : invocations().back(); }

void appendValue(ResBufList& out, const LispValue& v)
{
    switch (v.type()) {
    case LispValue::Type::Nil: out.push_back(ResBuf::code(RTNIL)); return;
    case LispValue::Type::Integer:
        // Integers from -32768 to 32767 go as RTSHORT and the rest as RTLONG; for example 300 is
        // short and 40000 is long.
        out.push_back(v.toInt() >= -32768 && v.toInt() <= 32767 ? ResBuf::shortInt(v.toInt()) : ResBuf::longInt(v.toInt()));
        return;
    case LispValue::Type::Real: out.push_back(ResBuf::real(v.toReal())); return;
    case LispValue::Type::String: out.push_back({RTSTR, v.bytes()}); return;
    case LispValue::Type::EntityName: out.push_back(ResBuf::entityName(v.words())); return;
    case LispValue::Type::SelectionSet: out.push_back({RTPICKS, v.words()}); return;
    case LispValue::Type::Symbol:
        // Buffers have no symbol kind: T becomes RTT and every other symbol becomes RTNIL.
        out.push_back(ResBuf::code(v.symbolName() == u"T" ? RTT : RTNIL));
        return;
    case LispValue::Type::List: {
        // A list that reads as a point becomes one point buffer. With three items it is a 3D
        // point; with two, z is 0 and the 3D flag is false.
        if (isPointValue(v)) {
            const std::vector<LispValue> c = v.items();
            out.push_back(ResBuf::point({c[0].toReal(), c[1].toReal(), c.size() > 2 ? c[2].toReal() : 0}, c.size() > 2));
            return;
        }
        // Other lists are bracketed. A dotted tail is written as one more item before RTDOTE, so
        // (1 . 2) becomes RTLB, 1, 2, RTDOTE.
        out.push_back(ResBuf::code(RTLB));
        const LispValue* p = &v;
        for (; p->isCons(); p = &p->cdr())
            appendValue(out, p->car());
        if (!p->isNil()) {
            appendValue(out, *p);
            out.push_back(ResBuf::code(RTDOTE));
        } else {
            out.push_back(ResBuf::code(RTLE));
        }
        return;
    }
    // Functions, reactors and no-value have no buffer form and go as RTNIL.
    default: out.push_back(ResBuf::code(RTNIL)); return;
    }
}

// Reads the value at `i` (a list from RTLB to RTLE or RTDOTE); false when the buffers are malformed.
bool readValue(const ResBufList& list, size_t& i, LispValue& out)
{
    if (i >= list.size())
        return false;
    const ResBuf& rb = list[i++];
    switch (rb.restype) {
    case RTNIL: out = {}; return true;
    case RTT: out = LispValue::t(); return true;
    case RTSHORT:
    case RTLONG: out = LispValue::integer(rb.integer()); return true;
    case RTREAL:
    case RTANG:
    // Angles and RTORINT buffers read as reals through number(), which also accepts an integer
    // payload.
    case RTORINT: out = LispValue::real(rb.number()); return true;
    case RTSTR: {
        // A buffer whose payload is not a string still reads as an empty string rather than
        // failing.
        const auto* text = std::get_if<std::string>(&rb.value);
        out = LispValue::string(text ? *text : std::string());
        return true;
    }
    case RTENAME:
    case RTPICKS: {
        const auto* w = std::get_if<LispValue::Words>(&rb.value);
        const LispValue::Words words = w ? *w : LispValue::Words{};
        out = rb.restype == RTENAME ? LispValue::entityName(words) : LispValue::selectionSet(words);
        return true;
    }
    case RTPOINT:
    case RT3DPOINT: {
        const auto* p = std::get_if<Point3d>(&rb.value);
        const Point3d q = p ? *p : Point3d();
        out = pointValue({q.x, q.y, q.z, rb.restype == RT3DPOINT});
        return true;
    }
    case RTLB: {
        std::vector<LispValue> items;
        // Nested lists are read by the recursive call, which consumes its own closer, so this loop
        // stops only at the closer of this level.
        while (i < list.size() && list[i].restype != RTLE && list[i].restype != RTDOTE) {
            LispValue item;
            if (!readValue(list, i, item))
                return false;
            items.push_back(std::move(item));
        }
        // Running out of buffers before a closer makes the whole read malformed.
        if (i >= list.size())
            return false;
        // A dotted closer needs at least one item before the tail: RTLB, 1, 2, RTDOTE reads as (1
        // . 2), while RTLB, 2, RTDOTE is rejected.
        if (list[i++].restype == RTDOTE) {
            // The last item read is the tail of a dotted list.
            if (items.size() < 2)
                return false;
            LispValue tail = std::move(items.back());
            items.pop_back();
            out = LispValue::list(std::move(items), std::move(tail));
        } else {
            out = LispValue::list(std::move(items));
        }
        return true;
    }
    // A closer where a value should start, or any unknown type, is malformed.
    default: return false;
    }
}

}  // namespace

// Values are appended one after another with no outer RTLB and RTLE, which is the flat argument
// form getArgs hands out.
ResBufList toResBufs(const std::vector<LispValue>& values)
{
    ResBufList out;
    for (const LispValue& v : values)
        appendValue(out, v);
    return out;
}

LispValue fromResBufs(const ResBufList& list)
{
    size_t i = 0;
    LispValue v;
    // Exactly one value must fill the buffers: malformed input or buffers left over (two atoms,
    // say) give nil.
    if (!readValue(list, i, v) || i != list.size())
        return {};
    return v;
}

int defun(const QString& name, int funcCode)
{
    // The function is tied to the module whose entry point is running; outside one there is no
    // module to message, so defun fails with RTERROR.
    const QString module = runningModule();
    if (module.isEmpty())
        return RTERROR;
    return defineLispFunction(name, [module, funcCode](const std::vector<LispValue>& args) {
        // The call is visible to the module's handler only while kInvkSubrMsg is being delivered;
        // it is popped afterwards so an enclosing call becomes current again.
        Invocation call{funcCode, toResBufs(args), LispValue::noValue()};
        invocations().push_back(&call);
        const int rc = sendMessageToModule(module, kInvkSubrMsg);
        invocations().pop_back();
        // Only RSERR fails the Lisp call; any other return code yields whatever result the module
        // set.
        return rc == RSERR ? LispResult::error(RTERROR) : LispResult::ok(call.result);
    });
}

// The function code is ignored: removal goes by name and succeeds only for a module-defined
// function.
int undef(const QString& name, int) { return undefineLispFunction(name); }

// -1 when no module function call is in progress.
int getFunCode() { return current() ? current()->code : -1; }

ResBufList getArgs() { return current() ? current()->args : ResBufList{}; }

namespace {
// Outside a call there is nowhere to store the result, so this gives RTERROR. Each call overwrites
// the previous one, so the last ret* before the handler returns wins.
int setResult(LispValue v)
{
    Invocation* c = current();
    if (!c)
        return RTERROR;
    c->result = std::move(v);
    return RTNORM;
}
}  // namespace

int retVoid() { return setResult(LispValue::noValue()); }
int retNil() { return setResult({}); }
int retT() { return setResult(LispValue::t()); }
int retInt(int32_t value) { return setResult(LispValue::integer(value)); }
int retReal(double value) { return setResult(LispValue::real(value)); }
int retStr(const QString& text) { return setResult(LispValue::string(text)); }
// A single buffer is read alone; a lone RTLB or RTLE is malformed and gives nil.
int retVal(const ResBuf& value) { return setResult(fromResBufs({value})); }

// The buffers are wrapped in RTLB and RTLE so they read as one list: RTSHORT 1 and RTSHORT 2 give
// (1 2). Malformed contents give nil.
int retList(const ResBufList& list)
{
    ResBufList whole;
    whole.reserve(list.size() + 2);
    whole.push_back(ResBuf::code(RTLB));
    whole.insert(whole.end(), list.begin(), list.end());
    whole.push_back(ResBuf::code(RTLE));
    return setResult(fromResBufs(whole));
}

}  // namespace cad
