// Lisp values: construction, access, printing and comparison.
#include "cad/lisp/lispinterpreter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace cad {

// ---- Symbols ------------------------------------------------------------------------------

const LispSymbol* internSymbol(std::string_view name)
{
    // Symbols live as long as the process: values point at them.
    static auto* table = new std::unordered_map<std::string, std::unique_ptr<LispSymbol>>;
    // Names fold to ASCII upper case, so "foo" and "FOO" give one symbol, and values compare
    // symbols by pointer.
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    auto it = table->find(upper);
    if (it == table->end())
        it = table->emplace(upper, std::make_unique<LispSymbol>(LispSymbol{upper})).first;
    return it->second.get();
}

// ---- Cells --------------------------------------------------------------------------------

namespace {
using CellPtr = std::shared_ptr<const LispCons>;
// Cells that become free while another cell is freed wait here, so that freeing a long or
// deeply nested list never recurses more than one level.
thread_local std::vector<CellPtr>* t_pending = nullptr;
}  // namespace

LispCons::~LispCons()
{
    // Only a child whose last owner is this cell is moved out; a shared child just loses one
    // reference. The first destructor on the thread makes local the pending list, and destructors
    // it sets off push their children there and return. For a list of 100000 cells, the head
    // pushes its cdr. Resetting that cdr runs the second cell's destructor, which pushes the
    // third, and so on, never more than one level deep.
    std::vector<CellPtr> local;
    std::vector<CellPtr>& pending = t_pending ? *t_pending : local;
    for (LispValue* v : {&car, &cdr}) {
        if (auto* cell = std::get_if<CellPtr>(&v->m_v); cell && cell->use_count() == 1)
            pending.push_back(std::move(*cell));
    }
    if (t_pending)
        return;  // the outermost destructor frees them
    t_pending = &local;
    while (!local.empty()) {
        CellPtr cell = std::move(local.back());
        local.pop_back();
        cell.reset();  // its children join `local`
    }
    // Cleared so that the next outermost destructor on this thread starts its own list.
    t_pending = nullptr;
}

// ---- Construction and access ----------------------------------------------------------------

LispValue LispValue::integer(int32_t value)
{
    LispValue v;
    v.m_v = value;
    return v;
}

LispValue LispValue::real(double value)
{
    LispValue v;
    v.m_v = value;
    return v;
}

LispValue LispValue::string(std::string bytes)
{
    LispValue v;
    // String bytes are shared and immutable. Copies of the value share one buffer, and that
    // buffer's identity is what eq compares.
    v.m_v = std::make_shared<const std::string>(std::move(bytes));
    return v;
}

LispValue LispValue::string(const QString& text) { return string(text.toStdString()); }

LispValue LispValue::symbol(const QString& name) { return symbol(internSymbol(name.toStdString())); }

LispValue LispValue::symbol(const LispSymbol* sym)
{
    LispValue v;
    v.m_v = sym;
    return v;
}

LispValue LispValue::t() { return symbol(internSymbol("T")); }
// The symbol with an empty name. The reader never produces it, since its tokens are never empty,
// and isNoValue recognises it by pointer.
LispValue LispValue::noValue() { return symbol(internSymbol("")); }

LispValue LispValue::cons(LispValue car, LispValue cdr)
{
    LispValue v;
    v.m_v = std::make_shared<const LispCons>(std::move(car), std::move(cdr));
    return v;
}

LispValue LispValue::list(std::vector<LispValue> items, LispValue tail)
{
    // Cells are built from the last item back, each wrapping the previous result. Items {1, 2}
    // with tail 3 give (1 2 . 3), and a nil tail gives a proper list.
    LispValue result = std::move(tail);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        result = cons(std::move(*it), std::move(result));
    return result;
}

LispValue LispValue::entityName(Words words)
{
    LispValue v;
    v.m_v = EntityWords{words};
    return v;
}

LispValue LispValue::selectionSet(Words words)
{
    LispValue v;
    v.m_v = SetWords{words};
    return v;
}

LispValue LispValue::reactor(Words words)
{
    LispValue v;
    v.m_v = ReactorWords{words};
    return v;
}

LispValue LispValue::function(std::shared_ptr<const LispFunctionObject> f)
{
    LispValue v;
    v.m_v = std::move(f);
    return v;
}

LispValue::Type LispValue::type() const
{
    // Maps the variant's alternative index to a type. Index 8 holds function objects, which are
    // split below by their kind.
    switch (m_v.index()) {
    case 0: return Type::Nil;
    case 1: return Type::Integer;
    case 2: return Type::Real;
    case 3: return Type::String;
    case 4: return Type::Symbol;
    case 5: return Type::List;
    case 6: return Type::EntityName;
    case 7: return Type::SelectionSet;
    case 9: return Type::Reactor;
    default: break;
    }
    switch (std::get<8>(m_v)->kind) {
    case LispFunctionObject::Kind::External: return Type::ExternalSubr;
    case LispFunctionObject::Kind::User: return Type::UserSubr;
    default: return Type::Subr;
    }
}

bool LispValue::isFunction() const { return m_v.index() == 8; }
bool LispValue::isNoValue() const { return symbolPtr() == internSymbol(""); }

// Only integers give a value; a real gives 0, not its truncation.
int32_t LispValue::toInt() const
{
    const int32_t* i = std::get_if<int32_t>(&m_v);
    return i ? *i : 0;
}

double LispValue::toReal() const
{
    // An integer widens to a real, and values that are not numbers give 0.0.
    if (const int32_t* i = std::get_if<int32_t>(&m_v))
        return *i;
    const double* d = std::get_if<double>(&m_v);
    return d ? *d : 0.0;
}

const std::string& LispValue::bytes() const
{
    // Non-strings return a static empty string, so the returned reference stays valid.
    static const std::string empty;
    const auto* s = std::get_if<std::shared_ptr<const std::string>>(&m_v);
    return s ? **s : empty;
}

QString LispValue::toQString() const { return QString::fromStdString(bytes()); }

QString LispValue::symbolName() const
{
    const LispSymbol* s = symbolPtr();
    return s ? QString::fromStdString(s->name) : QString();
}

LispValue::Words LispValue::words() const
{
    if (const auto* e = std::get_if<EntityWords>(&m_v))
        return *e;
    if (const auto* s = std::get_if<SetWords>(&m_v))
        return *s;
    if (const auto* r = std::get_if<ReactorWords>(&m_v))
        return *r;
    return {};
}

const LispValue& LispValue::car() const
{
    // The car and cdr of anything but a cell, nil included, are nil.
    static const LispValue nil;
    const LispCons* c = consPtr();
    return c ? c->car : nil;
}

const LispValue& LispValue::cdr() const
{
    static const LispValue nil;
    const LispCons* c = consPtr();
    return c ? c->cdr : nil;
}

std::vector<LispValue> LispValue::items() const
{
    std::vector<LispValue> out;
    // Stops at the first cdr that is not a cell, so a dotted tail is dropped: (1 2 . 3) gives {1,
    // 2}.
    for (const LispValue* p = this; p->isCons(); p = &p->cdr())
        out.push_back(p->car());
    return out;
}

const LispSymbol* LispValue::symbolPtr() const
{
    const LispSymbol* const* s = std::get_if<const LispSymbol*>(&m_v);
    return s ? *s : nullptr;
}

const LispCons* LispValue::consPtr() const
{
    const auto* c = std::get_if<std::shared_ptr<const LispCons>>(&m_v);
    return c ? c->get() : nullptr;
}

const std::shared_ptr<const LispFunctionObject>& LispValue::functionPtr() const
{
    static const std::shared_ptr<const LispFunctionObject> none;
    const auto* f = std::get_if<std::shared_ptr<const LispFunctionObject>>(&m_v);
    return f ? *f : none;
}

// ---- Numbers as texts -----------------------------------------------------------------------

std::string formatLispReal(double v)
{
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    char buf[64];
    // Uses six significant digits in %g style. 1e20 gives "1e+20", whose mantissa "1" has no
    // point, so ".0" goes before the e to give "1.0e+20". Likewise 3.0 becomes "3.0", while 0.5
    // stays "0.5".
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    std::string s(buf, r.ptr);
    // A real always shows a decimal point: 1.0, 1.0e+20.
    const size_t e = s.find('e');
    const std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') == std::string::npos)
        s.insert(e == std::string::npos ? s.size() : e, ".0");
    return s;
}

std::string formatShortestReal(double v)
{
    char buf[64];
    // Produces the shortest text that reads back to the same double, with no point added, so 3.0
    // gives "3".
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// ---- Printing -----------------------------------------------------------------------------

namespace {
constexpr int kMaxPrintDepth = 10000;

void printString(const std::string& s, bool escape, std::string& out)
{
    if (!escape) {
        out += s;
        return;
    }
    // Backslash, quote, newline, carriage return, tab and ESC get letter escapes. Other bytes
    // below 32 take three octal digits, so byte 1 becomes "\001", which the reader's octal escape
    // turns back into the same byte. Bytes of 32 and up pass unchanged.
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case 27: out += "\\e"; break;
        default:
            if (c < 32) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\%03o", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

// A value that holds no other: everything but a list.
void printAtom(const LispValue& v, bool escape, std::string& out)
{
    char buf[64];
    switch (v.type()) {
    case LispValue::Type::Nil: out += "nil"; break;
    case LispValue::Type::Integer: out += std::to_string(v.toInt()); break;
    case LispValue::Type::Real: out += formatLispReal(v.toReal()); break;
    case LispValue::Type::String: printString(v.bytes(), escape, out); break;
    case LispValue::Type::Symbol: out += v.symbolPtr()->name; break;
    case LispValue::Type::List: break;  // printValue opens lists
    case LispValue::Type::EntityName:
        // Entity names show their first word in hexadecimal, and selection sets show it in
        // decimal.
        std::snprintf(buf, sizeof buf, "<Entity name: %x>", unsigned(v.words().w1));
        out += buf;
        break;
    case LispValue::Type::SelectionSet:
        std::snprintf(buf, sizeof buf, "<Selection set: %d>", int(v.words().w1));
        out += buf;
        break;
    case LispValue::Type::Reactor: out += "#<VLR-Editor-Reactor>"; break;
    case LispValue::Type::Subr:
    case LispValue::Type::ExternalSubr:
    case LispValue::Type::UserSubr: {
        const auto& f = v.functionPtr();
        const char* kind = v.type() == LispValue::Type::Subr ? "SUBR"
                           : v.type() == LispValue::Type::ExternalSubr ? "EXRXSUBR" : "USUBR";
        out += "#<";
        out += kind;
        out += ": ";
        // A function object without a name prints as -lambda-.
        out += f->name.empty() ? std::string("-lambda-") : f->name;
        out += '>';
        break;
    }
    }
}

// Lists are walked with a stack of our own rather than by recursion: the depth a structure can
// have must not be bound by the thread's stack (whose frames the sanitizers make several times
// larger). Beyond kMaxPrintDepth a value shows as "...".
void printValue(const LispValue& root, bool escape, std::string& out)
{
    struct OpenList {
        const LispValue* rest;  // the cell whose car comes next, or the dotted tail
        bool first = true;
    };
    // open holds the lists being printed, innermost last, and next holds the value to print now.
    // Tracing (1 2 . 3): '(' pushes the list, then 1 is printed and rest moves on, then " 2". Rest
    // is then 3, neither a cell nor nil, so " . " and 3 follow. Finally ')' pops the list.
    std::vector<OpenList> open;
    const LispValue* next = &root;
    for (;;) {
        if (next) {
            // With more than kMaxPrintDepth lists open, a value prints as "..." and is not opened.
            if (open.size() > size_t(kMaxPrintDepth)) {
                out += "...";
            } else if (next->type() == LispValue::Type::List) {
                out += '(';
                open.push_back({next});
            } else {
                printAtom(*next, escape, out);
            }
            next = nullptr;
        }
        if (open.empty())
            return;
        OpenList& list = open.back();
        if (list.rest && list.rest->isCons()) {
            if (!list.first)
                out += ' ';
            list.first = false;
            // These pointers into the structure stay valid because root keeps every cell alive
            // while printing.
            next = &list.rest->car();
            list.rest = &list.rest->cdr();
        } else if (list.rest && !list.rest->isNil()) {
            out += " . ";
            next = list.rest;
            list.rest = nullptr;
        } else {
            out += ')';
            open.pop_back();
        }
    }
}
}  // namespace

std::string LispValue::printBytes(bool escape) const
{
    std::string out;
    printValue(*this, escape, out);
    return out;
}

QString LispValue::print(bool escape) const { return QString::fromStdString(printBytes(escape)); }

// ---- Comparison ---------------------------------------------------------------------------

bool LispValue::eq(const LispValue& other) const
{
    // Values of different alternatives are never eq, so the integer 1 and the real 1.0 differ.
    if (m_v.index() != other.m_v.index())
        return false;
    switch (m_v.index()) {
    case 0: return true;
    case 1: return toInt() == other.toInt();
    case 2: return toReal() == other.toReal();
    // Compares the shared pointers, so two strings with the same bytes that were made separately
    // are not eq.
    case 3: return std::get<3>(m_v) == std::get<3>(other.m_v);
    case 4: return symbolPtr() == other.symbolPtr();
    // Lists are eq only when they are the same cell.
    case 5: return consPtr() == other.consPtr();
    case 6:
    case 7:
    case 9: return words() == other.words();
    default: return functionPtr() == other.functionPtr();
    }
}

bool LispValue::equal(const LispValue& other, double fuzz) const
{
    // An explicit stack: deeply nested lists must not exhaust the machine's stack.
    std::vector<std::pair<const LispValue*, const LispValue*>> todo{{this, &other}};
    while (!todo.empty()) {
        auto [a, b] = todo.back();
        todo.pop_back();
        if (a->isNumber() && b->isNumber()) {
            if (std::fabs(a->toReal() - b->toReal()) > fuzz)
                return false;
            continue;
        }
        if (a->isCons() && b->isCons()) {
            todo.push_back({&a->cdr(), &b->cdr()});
            todo.push_back({&a->car(), &b->car()});
            continue;
        }
        if (a->isString() && b->isString()) {
            if (a->bytes() != b->bytes())
                return false;
            continue;
        }
        // Everything else, symbols included, falls back to eq.
        if (!a->eq(*b))
            return false;
    }
    return true;
}

// ---- Helpers ------------------------------------------------------------------------------

std::vector<size_t> utf8CharStarts(const std::string& s)
{
    std::vector<size_t> starts;
    size_t i = 0;
    while (i < s.size()) {
        starts.push_back(i);
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte sets the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three and
        // 11110xxx four. Any other lead byte counts as one.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        bool valid = i + len <= s.size();
        for (size_t k = 1; valid && k < len; ++k)
            valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        // A sequence cut off by the end, or lacking a 10xxxxxx byte, counts its lead byte alone,
        // and the scan resumes at the next byte. For example, "a\xC3\xA9b" gives {0, 1, 3}.
        i += valid ? len : 1;
    }
    return starts;
}

}  // namespace cad
