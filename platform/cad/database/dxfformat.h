#pragma once
// Number forms of DXF texts: the reader and writer use them, and the kinds kept as their groups.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "os/numbers.h"

namespace cad::dxf {

// The shortest text that reads back as the same double, always with a decimal point, written at
// `buf` (of kNumSize bytes); returns its end.
inline constexpr size_t kNumSize = 64;
inline char* numTo(char* buf, double v)
{
    if (!std::isfinite(v))
        v = 0;
    if (v == 0)
        v = 0;  // no "-0.0"
    char* const end = std::to_chars(buf, buf + kNumSize - 2, v).ptr;
    for (const char* p = buf; p < end; ++p)
        if (*p == '.' || *p == 'e')
            return end;
    end[0] = '.';
    end[1] = '0';
    return end + 2;
}

// Whether `v` is, in its common plain form ("-12.375", "40.0"), the very text numTo gives for
// the double it reads as (that double in x). False when it is not, or not of that form: what that
// form leaves out is told by numTo itself. Cheap: few digits make the value exact and its text the
// shortest, so only the choice between the fixed and the exponent form is left to check.
inline bool isPlainNumText(std::string_view v, double& x)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const auto digit = [&v](size_t k) { return k < v.size() && v[k] >= '0' && v[k] <= '9'; };
    const bool negative = !v.empty() && v[0] == '-';
    size_t k = negative;
    const size_t intStart = k;
    while (digit(k))
        ++k;
    const size_t intLen = k - intStart;
    if (intLen == 0 || (intLen > 1 && v[intStart] == '0') || k == v.size() || v[k] != '.')
        return false;
    const size_t fracStart = ++k;
    while (digit(k))
        ++k;
    const size_t fracLen = k - fracStart;
    if (k != v.size() || fracLen == 0)
        return false;
    const bool whole = fracLen == 1 && v[fracStart] == '0';  // "40.0"
    if (!whole && v.back() == '0')
        return false;
    const bool zeroInt = v[intStart] == '0';
    if ((zeroInt ? 0 : intLen) + fracLen > 15)
        return false;
    uint64_t m = 0;
    size_t first = 0, last = 0, at = 0;  // the significant digits, counted over int and fraction
    for (size_t j = zeroInt ? fracStart : intStart; j < v.size(); ++j) {
        if (v[j] == '.')
            continue;
        const int d = v[j] - '0';
        m = m * 10 + uint64_t(d);
        ++at;
        if (d != 0) {
            if (first == 0)
                first = at;
            last = at;
        }
    }
    if (m == 0) {
        x = 0;
        return !negative && whole;  // "0.0"; numTo never gives "-0.0"
    }
    x = double(m) / kPow10[fracLen];  // both exact: the quotient is rounded once, as a reader rounds
    if (negative)
        x = -x;
    // The fixed form is the one numTo gives only while it is no longer than the exponent form.
    const size_t significant = last - first + 1;
    const long exponent = zeroInt ? -long(first) : long(intLen) - 1;
    const size_t fixedLen = whole ? v.size() - 2 : v.size();
    const size_t expLen = size_t(negative) + significant + (significant > 1) + 2 + (std::labs(exponent) >= 100 ? 3 : 2);
    return fixedLen <= expLen;
}

inline std::string num(double v)
{
    char buf[kNumSize];
    return std::string(buf, numTo(buf, v));
}

// A handle in upper-case hexadecimal, written at `buf` (of kNumSize bytes); returns its end.
inline char* hexTo(char* buf, uint64_t h)
{
    char* const end = std::to_chars(buf, buf + kNumSize, h, 16).ptr;
    for (char* p = buf; p < end; ++p)
        if (*p >= 'a')
            *p = char(*p - 'a' + 'A');
    return end;
}

inline std::string hex(uint64_t h)
{
    char buf[kNumSize];
    return std::string(buf, hexTo(buf, h));
}

inline double toDouble(std::string_view s, double fallback = 0)
{
    double v = 0;
    return os::readNumber(s, v) && std::isfinite(v) ? v : fallback;
}

inline long toLong(std::string_view s, long fallback = 0)
{
    double v = 0;  // some writers put "1.0" where an integer belongs
    if (!os::readNumber(s, v) || !std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return fallback;
    return static_cast<long>(v);
}

// Whether a group's value is a number as files write it: the whole text (blanks around it aside)
// in the C locale's decimal form, finite and in a double's range; of an integer's group, a whole
// number in 64 bits ("1.0" too, as some writers put it). NaN, infinities, hexadecimal numbers,
// decimal commas and numbers out of range are not. value: the number, as toDouble reads it.
inline bool readNumberText(std::string_view s, bool integer, double& value)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    if (b < e && s[b] == '+' && e - b > 1 && s[b + 1] != '-')
        ++b;
    const char* const p = s.data() + b;
    const char* const end = s.data() + e;
    if (p == end)
        return false;
    // Most values of a file are of the plain form, whose value is exact.
    double v = 0;
    if (os::readPlainDecimal(std::string_view(p, e - b), v) == e - b) {
        value = v;
        return !integer || v == std::floor(v);
    }
    if (integer) {
        int64_t n = 0;
        const auto r = std::from_chars(p, end, n);
        if (r.ec == std::errc() && r.ptr == end) {
            value = double(n);
            return true;
        }
    }
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return false;
    value = v;
    return !integer || (v == std::floor(v) && std::fabs(v) < 9.2e18);
}

// A handle's hexadecimal digits, after any blanks, read into h.
inline std::from_chars_result readHandle(std::string_view s, uint64_t& h)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return std::from_chars(s.data() + i, s.data() + s.size(), h, 16);
}

inline uint64_t toHandle(std::string_view s)
{
    uint64_t h = 0;
    return readHandle(s, h).ec == std::errc() ? h : 0;
}

// Whether a value is a handle too long for any drawing to hold (more than sixteen hexadecimal
// digits, which toHandle takes for 0): a link that gives one names nothing.
inline bool namesNoHandle(std::string_view s)
{
    uint64_t h = 0;
    return readHandle(s, h).ec == std::errc::result_out_of_range;
}

inline constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

}  // namespace cad::dxf
