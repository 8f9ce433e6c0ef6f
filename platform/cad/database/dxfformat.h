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

inline uint64_t toHandle(std::string_view s)
{
    uint64_t h = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), h, 16);
    return r.ec == std::errc() ? h : 0;
}

inline constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

}  // namespace cad::dxf
