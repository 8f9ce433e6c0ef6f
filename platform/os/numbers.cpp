#include "os/numbers.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace os {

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
