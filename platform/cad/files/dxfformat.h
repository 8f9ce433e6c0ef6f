#pragma once
// Number forms shared by the DXF reader and writer.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace cad::dxf {

// The shortest text that reads back as the same double, always with a decimal point.
inline std::string num(double v)
{
    if (!std::isfinite(v))
        v = 0;
    if (v == 0)
        v = 0;  // no "-0.0"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

inline std::string hex(uint64_t h)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    std::string s(buf, r.ptr);
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

inline double toDouble(const std::string& s, double fallback = 0)
{
    const char* p = s.c_str();
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    return end == p || !std::isfinite(v) ? fallback : v;
}

inline long toLong(const std::string& s, long fallback = 0)
{
    const char* p = s.c_str();
    char* end = nullptr;
    const double v = std::strtod(p, &end);  // some writers put "1.0" where an integer belongs
    if (end == p || !std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return fallback;
    return static_cast<long>(v);
}

inline uint64_t toHandle(const std::string& s)
{
    uint64_t h = 0;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const char* b = s.c_str() + i;
    auto r = std::from_chars(b, s.c_str() + s.size(), h, 16);
    return r.ec == std::errc() ? h : 0;
}

inline constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

}  // namespace cad::dxf
