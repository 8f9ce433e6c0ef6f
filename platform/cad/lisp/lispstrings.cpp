// String functions. Strings are the bytes given; lengths and positions count the characters of
// UTF-8 texts, so that no character is cut in two.
#include "cad/lisp/lispinterpreter.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace cad {
namespace {

// Concatenates the bytes of every argument in order. With no arguments the result is "".
LispValue strcat(LispInterpreter& lisp, LispArgs& a)
{
    std::string s;
    for (const LispValue& v : a)
        s += stringArg(lisp, v);
    return LispValue::string(std::move(s));
}

LispValue strlen(LispInterpreter& lisp, LispArgs& a)
{
    size_t n = 0;
    // Counts characters over all arguments. "é" is two bytes but one character, and each byte of a
    // broken sequence counts as one.
    for (const LispValue& v : a)
        n += utf8CharStarts(stringArg(lisp, v)).size();
    return LispValue::integer(int32_t(n));
}

// The start is one-based and the count optional, both in characters. For "héllo" with start 2 and
// count 2, starts is {0,1,3,4,5} and first is 1. The end is starts[3] = 4, so bytes 1 to 3 give
// "él".
LispValue substr(LispInterpreter& lisp, LispArgs& a)
{
    const std::string& s = stringArg(lisp, a[0]);
    const int32_t start = intArg(lisp, a[1]);
    if (start < 1)
        lisp.valueError(a[1]);
    int32_t count = INT32_MAX;
    if (a.size() > 2) {
        count = intArg(lisp, a[2]);
        if (count < 0)
            lisp.valueError(a[2]);
    }
    const std::vector<size_t> starts = utf8CharStarts(s);
    const size_t first = size_t(start - 1);
    // A start past the last character gives "" rather than an error.
    if (first >= starts.size())
        return LispValue::string(std::string());
    // Count is compared with the characters left, not added to first, so the default INT32_MAX
    // cannot index past the vector. Any count that reaches the end takes the rest of the string.
    const size_t end = size_t(count) >= starts.size() - first ? s.size() : starts[first + size_t(count)];
    return LispValue::string(s.substr(starts[first], end - starts[first]));
}

LispValue strcase(LispInterpreter& lisp, LispArgs& a)
{
    std::string s = stringArg(lisp, a[0]);
    // A non-nil second argument lowers the case. Without a second argument, or with nil, letters
    // are raised.
    const bool lower = a.size() > 1 && !a[1].isNil();
    // Only the ASCII letters: the bytes of other characters stay as they are.
    for (char& c : s) {
        if (lower && c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        else if (!lower && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return LispValue::string(std::move(s));
}

LispValue itoa(LispInterpreter& lisp, LispArgs& a) { return LispValue::string(std::to_string(intArg(lisp, a[0]))); }

// The leading number of a text, after blanks: "12abc" is 12, "abc" 0.
const char* numberStart(const std::string& s, bool* negative)
{
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    *negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    return p;
}

LispValue atoi(LispInterpreter& lisp, LispArgs& a)
{
    const std::string& s = stringArg(lisp, a[0]);
    bool negative = false;
    const char* p = numberStart(s, &negative);
    uint32_t v = 0;
    // Digits accumulate in 32 unsigned bits, so "4294967297" gives 1. The sign is applied by
    // unsigned negation: "-5" gives 0u - 5, which converts to -5.
    for (; *p >= '0' && *p <= '9'; ++p)
        v = v * 10 + uint32_t(*p - '0');  // wraps as the host's integers do
    return LispValue::integer(int32_t(negative ? 0u - v : v));
}

LispValue atof(LispInterpreter& lisp, LispArgs& a)
{
    const std::string& s = stringArg(lisp, a[0]);
    bool negative = false;
    const char* p = numberStart(s, &negative);
    double v = 0;
    // When the text holds no number, from_chars leaves v at 0, so "abc" gives 0.0.
    std::from_chars(p, s.c_str() + s.size(), v);
    return LispValue::real(negative ? -v : v);
}

std::string fixed(double v, int precision)
{
    char buf[400];
    // Adding 0.0 turns -0.0 into 0.0. The buffer fits the widest fixed text: about 309 integer
    // digits of a large double, plus a sign, a point and at most 16 decimals.
    const auto r = std::to_chars(buf, buf + sizeof buf, v + 0.0, std::chars_format::fixed, precision);
    std::string s(buf, r.ptr);
    // A negative value that rounds to zero, such as -0.001 at precision 2, prints "-0.00" and
    // loses its minus here.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-')
        s.erase(0, 1);  // no "-0.00"
    return s;
}

int precisionArg(LispInterpreter& lisp, const LispArgs& a, size_t i, int fallback)
{
    // A missing or nil precision takes the fallback. Any other precision must lie in 0 to 16.
    if (a.size() <= i || a[i].isNil())
        return fallback;
    const int32_t p = intArg(lisp, a[i]);
    if (p < 0 || p > 16)
        lisp.valueError(a[i]);
    return p;
}

LispValue rtos(LispInterpreter& lisp, LispArgs& a)
{
    const double v = numberArg(lisp, a[0]);
    // Mode defaults to 2, fixed decimals with 4 places. Mode 1 gives scientific notation with an
    // upper-case E, so 1234.5 at precision 2 is "1.23E+03".
    const int32_t mode = a.size() > 1 && !a[1].isNil() ? intArg(lisp, a[1]) : 2;
    const int precision = precisionArg(lisp, a, 2, 4);
    if (mode == 2)
        return LispValue::string(fixed(v, precision));
    if (mode == 1) {
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v + 0.0, std::chars_format::scientific, precision);
        std::string s(buf, r.ptr);
        for (char& c : s)
            if (c == 'e')
                c = 'E';
        return LispValue::string(s);
    }
    lisp.valueError(a[1]);  // engineering, architectural and fractional units are not offered
}

LispValue angtos(LispInterpreter& lisp, LispArgs& a)
{
    // fmod keeps the sign of the dividend, so a negative angle is moved into [0, 2π). For example,
    // -π/2 becomes 3π/2, which mode 0 at precision 0 prints as "270".
    double v = std::fmod(numberArg(lisp, a[0]), 2 * std::numbers::pi);
    if (v < 0)
        v += 2 * std::numbers::pi;
    const int32_t mode = a.size() > 1 && !a[1].isNil() ? intArg(lisp, a[1]) : 0;
    const int precision = precisionArg(lisp, a, 2, 0);
    switch (mode) {
    case 0: return LispValue::string(fixed(v * 180.0 / std::numbers::pi, precision));
    // 2π radians are 400 grads, so mode 2 scales by 200/π and appends "g". Mode 3 prints radians
    // with "r".
    case 2: return LispValue::string(fixed(v * 200.0 / std::numbers::pi, precision) + 'g');
    case 3: return LispValue::string(fixed(v, precision) + 'r');
    default: lisp.valueError(a[1]);  // degrees-minutes-seconds and surveyor's units are not offered
    }
}

// The code point of the character at `i` (a byte that starts no valid character: its value).
uint32_t codePointAt(const std::string& s, size_t i, size_t end)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (end - i == 1)
        return c;
    // end - i is the character's byte length, and 0x7F >> length keeps the payload bits of the
    // lead byte. "é" is C3 A9: 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 233.
    uint32_t cp = c & (0x7F >> (end - i));
    for (size_t k = i + 1; k < end; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

LispValue ascii(LispInterpreter& lisp, LispArgs& a)
{
    const std::string& s = stringArg(lisp, a[0]);
    const std::vector<size_t> starts = utf8CharStarts(s);
    // An empty string gives 0.
    if (starts.empty())
        return LispValue::integer(0);
    return LispValue::integer(int32_t(codePointAt(s, 0, starts.size() > 1 ? starts[1] : s.size())));
}

LispValue chr(LispInterpreter& lisp, LispArgs& a)
{
    const int32_t code = intArg(lisp, a[0]);
    if (code < 0 || code > 0x10FFFF)
        lisp.valueError(a[0]);
    // Code 0 gives an empty string rather than a NUL byte. Other codes are encoded as UTF-8
    // through QString.
    if (code == 0)
        return LispValue::string(std::string());
    const char32_t c = char32_t(code);
    return LispValue::string(QString::fromUcs4(&c, 1).toStdString());
}

LispValue vlStringSearch(LispInterpreter& lisp, LispArgs& a)
{
    const std::string& pattern = stringArg(lisp, a[0]);
    const std::string& s = stringArg(lisp, a[1]);
    const std::vector<size_t> starts = utf8CharStarts(s);
    size_t from = 0;
    if (a.size() > 2) {
        const int32_t start = intArg(lisp, a[2]);
        // Positions are zero-based character indexes. A negative start is taken as 0, and a start
        // beyond the length gives nil.
        from = start < 0 ? 0 : size_t(start);
    }
    if (from > starts.size())
        return {};
    // A match must begin at a character: one inside a character is passed over.
    for (size_t i = from; i <= starts.size(); ++i) {
        const size_t at = i < starts.size() ? starts[i] : s.size();
        if (s.compare(at, pattern.size(), pattern) == 0)
            return LispValue::integer(int32_t(i));
    }
    return {};
}

const LispBuiltin kStringBuiltins[] = {
    {"strcat", 0, kManyArgs, strcat},
    {"strlen", 0, kManyArgs, strlen},
    {"substr", 2, 3, substr},
    {"strcase", 1, 2, strcase},
    {"itoa", 1, 1, itoa},
    {"atoi", 1, 1, atoi},
    {"atof", 1, 1, atof},
    {"rtos", 1, 3, rtos},
    {"angtos", 1, 3, angtos},
    {"ascii", 1, 1, ascii},
    {"chr", 1, 1, chr},
    {"vl-string-search", 2, 3, vlStringSearch},
};

}  // namespace

std::span<const LispBuiltin> lispStringBuiltins() { return kStringBuiltins; }

}  // namespace cad
