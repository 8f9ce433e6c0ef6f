// The Lisp reader: numbers, strings with escapes, symbols, lists and dotted pairs, quote and
// comments. Iterative, so that deep nesting cannot exhaust the stack.
#include "cad/lisp/lispinterpreter.h"

#include <charconv>
#include <cmath>

namespace cad {
namespace {

// Characters that end a number or symbol token: blanks, both parentheses, the double quote, the
// comment sign and the quote. So "a'b" reads as A followed by 'B, and "(x)" needs no spaces.
bool isDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '(' || c == ')'
           || c == '"' || c == ';' || c == '\'';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number token: [+-] digits [. digits] [e [+-] digits], with at least one digit before the
// exponent ("1.", ".5", "1e3"). Integers beyond 32 bits read as reals.
bool parseNumber(const std::string& t, LispValue* out)
{
    // The scan only checks the shape of the token, and from_chars below does the conversion. "1e",
    // "." or a lone "+" fails here and is then read as a symbol.
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i]))
        ++i, ++digits;
    bool real = false;
    if (i < t.size() && t[i] == '.') {
        real = true;
        ++i;
        while (i < t.size() && isDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        real = true;
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i]))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    // Trailing characters, as in "12abc", make the whole token a symbol rather than a number.
    if (i != t.size())
        return false;
    if (!real) {
        long long v = 0;
        // from_chars rejects a leading plus but accepts a minus, so only the plus is skipped.
        const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
        const auto r = std::from_chars(begin, t.data() + t.size(), v);
        // "3000000000" parses as a long long but is above INT32_MAX. A text beyond the range of
        // long long gives an error code. Both fall through and read as reals.
        if (r.ec == std::errc() && v >= INT32_MIN && v <= INT32_MAX) {
            *out = LispValue::integer(int32_t(v));
            return true;
        }
    }
    double d = 0;
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    std::from_chars(begin, t.data() + t.size(), d);  // a text too large reads as inf
    if (std::from_chars(begin, t.data() + t.size(), d).ec == std::errc::result_out_of_range)
        d = (t[0] == '-' ? -1.0 : 1.0) * HUGE_VAL;
    *out = LispValue::real(d);
    return true;
}

// One list being read. The bottom frame of the stack is never closed: it collects the top-level
// data that read() returns.
struct Frame {
    std::vector<LispValue> items;
    LispValue tail;
    int dotState = 0;      // 0 no dot, 1 a dot was read, 2 the tail was read
    int quotes = 0;        // quotes waiting for the next datum of this frame
    int quotesOnClose = 0; // quotes that wrap this list when it closes
};

// Reads through a reference to the caller's text, using the cursor m_i. readLisp builds one Reader
// per call, so the text outlives it.
class Reader {
public:
    explicit Reader(const std::string& text) : m_s(text) {}

    LispReadResult read()
    {
        LispReadResult result;
        // Each '(' pushes a frame and each ')' pops one into its parent, so nesting costs heap
        // rather than stack. For example, "'(a b)" sets quotes to 1 on the bottom frame, '(' moves
        // that count to quotesOnClose, and ')' yields (QUOTE (A B)).
        std::vector<Frame> stack(1);
        while (true) {
            skipBlanks();
            if (m_i >= m_s.size())
                break;
            const char c = m_s[m_i];
            if (c == '(') {
                ++m_i;
                Frame f;
                f.quotesOnClose = std::exchange(stack.back().quotes, 0);
                // A list after the tail of a dotted list, as in "(a . b (c))", is refused as soon
                // as it opens.
                if (stack.back().dotState == 2)
                    return failure(result, "misplaced dot on input");
                stack.push_back(std::move(f));
                continue;
            }
            if (c == ')') {
                ++m_i;
                if (stack.size() == 1)
                    return failure(result, "extra right paren on input");
                Frame f = std::move(stack.back());
                stack.pop_back();
                // A quote or a dot with nothing after it before ')', as in "(a ')" or "(a .)".
                if (f.quotes > 0 || f.dotState == 1)
                    return failure(result, "malformed list on input");
                LispValue list = LispValue::list(std::move(f.items), std::move(f.tail));
                if (!add(stack.back(), wrap(std::move(list), f.quotesOnClose)))
                    return failure(result, "misplaced dot on input");
                continue;
            }
            if (c == '\'') {
                ++m_i;
                ++stack.back().quotes;
                continue;
            }
            LispValue atom;
            if (c == '"') {
                if (!readString(&atom))
                    return failure(result, "malformed string on input");
            } else {
                const size_t start = m_i;
                while (m_i < m_s.size() && !isDelimiter(m_s[m_i]))
                    ++m_i;
                const std::string token = m_s.substr(start, m_i - start);
                // A lone dot starts a dotted tail, while tokens such as ".5" or "..." go on as a
                // number or a symbol. The dot needs an enclosing list, at least one item before
                // it, no earlier dot and no pending quote, so "(. a)", "(a . b . c)" and a
                // top-level "a . b" all fail.
                if (token == ".") {
                    Frame& f = stack.back();
                    if (stack.size() == 1 || f.items.empty() || f.dotState != 0 || f.quotes > 0)
                        return failure(result, "misplaced dot on input");
                    f.dotState = 1;
                    continue;
                }
                if (!parseNumber(token, &atom)) {
                    // Symbols are interned in upper case, so "nil", "Nil" and "NIL" all read as
                    // the empty list, not as a symbol.
                    const LispSymbol* sym = internSymbol(token);
                    atom = sym->name == "NIL" ? LispValue() : LispValue::symbol(sym);
                }
            }
            Frame& f = stack.back();
            // Pending quotes wrap the atom and are reset. A datum after a tail that was already
            // read, as in "(a . b c)", makes add fail.
            if (!add(f, wrap(std::move(atom), std::exchange(f.quotes, 0))))
                return failure(result, "misplaced dot on input");
        }
        // Input that ends inside a list, as in "(a", or after a quote with no datum, as in "x '",
        // fails.
        if (stack.size() > 1 || stack.back().quotes > 0)
            return failure(result, "malformed list on input");
        result.ok = true;
        // Top-level data come out in text order. A text of only blanks and comments reads as ok
        // with no values.
        result.values = std::move(stack.back().items);
        return result;
    }

private:
    // Values collected before the error are dropped, so callers see either all the data or none of
    // it.
    static LispReadResult& failure(LispReadResult& r, const char* message)
    {
        r.ok = false;
        r.values.clear();
        r.error = QString::fromLatin1(message);
        return r;
    }

    // Each pending quote adds one level, so two quotes before X give (QUOTE (QUOTE X)). The QUOTE
    // symbol is interned once and shared.
    static LispValue wrap(LispValue v, int quotes)
    {
        static const LispValue quote = LispValue::symbol(internSymbol("QUOTE"));
        for (int i = 0; i < quotes; ++i)
            v = LispValue::list({quote, std::move(v)});
        return v;
    }

    // False when a second datum follows the tail of a dotted list.
    static bool add(Frame& f, LispValue v)
    {
        if (f.dotState == 2)
            return false;
        // The datum right after the dot becomes the tail and moves the frame to state 2.
        if (f.dotState == 1) {
            f.tail = std::move(v);
            f.dotState = 2;
        } else {
            f.items.push_back(std::move(v));
        }
        return true;
    }

    void skipBlanks()
    {
        // Runs until neither a blank nor a comment follows, so any mix of them is skipped in one
        // call.
        while (m_i < m_s.size()) {
            const char c = m_s[m_i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++m_i;
            } else if (c == ';') {
                // ";|" opens a block comment up to "|;" that may span lines. Without a closing
                // "|;" it runs to the end of the text.
                if (m_i + 1 < m_s.size() && m_s[m_i + 1] == '|') {
                    const size_t end = m_s.find("|;", m_i + 2);
                    m_i = end == std::string::npos ? m_s.size() : end + 2;
                } else {
                    // A line comment stops at the newline, which the next turn skips as a blank.
                    while (m_i < m_s.size() && m_s[m_i] != '\n')
                        ++m_i;
                }
            } else {
                break;
            }
        }
    }

    bool readString(LispValue* out)
    {
        std::string s;
        ++m_i;  // the opening quote
        while (m_i < m_s.size()) {
            const char c = m_s[m_i++];
            if (c == '"') {
                *out = LispValue::string(std::move(s));
                return true;
            }
            if (c != '\\') {
                s += c;
                continue;
            }
            // A backslash as the last byte, or text that ends before the closing quote, makes the
            // string malformed.
            if (m_i >= m_s.size())
                break;
            const char e = m_s[m_i++];
            switch (e) {
            case 'n': s += '\n'; break;
            case 't': s += '\t'; break;
            case 'r': s += '\r'; break;
            case 'e': s += char(27); break;
            default:
                // Takes up to three octal digits, so "\101" gives 65, which is 'A'. The value is
                // cut to one byte, so "\777" (511) gives 255.
                if (e >= '0' && e <= '7') {
                    int code = e - '0';
                    for (int k = 0; k < 2 && m_i < m_s.size() && m_s[m_i] >= '0' && m_s[m_i] <= '7'; ++k)
                        code = code * 8 + (m_s[m_i++] - '0');
                    s += char(code & 0xFF);
                } else {
                    s += e;  // \\, \" and any other character stand for themselves
                }
            }
        }
        return false;
    }

    const std::string& m_s;
    size_t m_i = 0;
};

}  // namespace

LispReadResult readLisp(const std::string& text) { return Reader(text).read(); }

}  // namespace cad
