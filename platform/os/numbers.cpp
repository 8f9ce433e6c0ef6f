#include "os/numbers.h"

#include <charconv>
#include <cstdint>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace os {

namespace {

// The common form of a number in a file, "-12.375": a sign, digits, a point and digits, no
// exponent, and few enough digits that they make an integer a double holds exactly. Its value is
// that integer divided by a power of ten that a double holds exactly too, which one correctly
// rounded division gives, as strtod would. Returns how many characters it read; 0 for any
// other form, left to the general way.
size_t readPlainDecimal(const char* p, const char* end, double& value)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr uint64_t kExact = uint64_t(1) << 53;
    const char* q = p;
    const bool negative = q < end && *q == '-';
    if (negative)
        ++q;
    uint64_t m = 0;
    int digits = 0, fraction = 0;
    const auto digit = [&] {
        if (m > (kExact - 9) / 10)
            return false;
        m = m * 10 + uint64_t(*q++ - '0');
        ++digits;
        return true;
    };
    while (q < end && *q >= '0' && *q <= '9')
        if (!digit())
            return 0;
    if (q < end && *q == '.') {
        ++q;
        while (q < end && *q >= '0' && *q <= '9') {
            if (!digit())
                return 0;
            ++fraction;
        }
    }
    if (digits == 0 || fraction > 22 || (q < end && (*q == 'e' || *q == 'E' || *q == 'x' || *q == 'X')))
        return 0;
    const double v = fraction ? double(m) / kPowers[fraction] : double(m);
    value = negative ? -v : v;
    return size_t(q - p);
}

}  // namespace

size_t readNumber(std::string_view text, double& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    if (p < end && *p == '+') {
        ++p;
        if (p < end && *p == '-')
            return 0;
    }
    if (const size_t n = readPlainDecimal(p, end, value))
        return size_t(p - begin) + n;
    const auto r = std::from_chars(p, end, value);
    if (r.ec == std::errc::invalid_argument)
        return 0;
    if (r.ec == std::errc() && !(r.ptr < end && (*r.ptr == 'x' || *r.ptr == 'X')))
        return size_t(r.ptr - begin);
    // Out of range, or a hexadecimal number: strtod's results for those, in the C locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string copy(text);
    char* stop = nullptr;
    value = strtod_l(copy.c_str(), &stop, c);
    return size_t(stop - copy.c_str());
}

}  // namespace os
