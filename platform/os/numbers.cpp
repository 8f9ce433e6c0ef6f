#include "os/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace os {

// Its value is the integer of its digits divided by a power of ten that a double holds exactly
// too, which one correctly rounded division gives, as strtod would.
size_t readPlainDecimal(std::string_view text, double& value)
{
    const char* const p = text.data();
    const char* const end = p + text.size();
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
    if (const size_t n = readPlainDecimal(std::string_view(p, size_t(end - p)), value))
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

namespace os {

namespace {

// A Chinese input method types the full-width forms (１２３．５, －, ｅ, ，): they are the
// characters they stand for.
QString halfWidth(const QString& typed)
{
    QString text = typed;
    for (QChar& c : text)
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(char16_t(c.unicode() - 0xFEE0));
    return text;
}

bool isTypedDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The C form as a person types it: a sign, digits with a point among or after them (at least one
// digit), an exponent with its digits.
bool isTypedCForm(QStringView t)
{
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < t.size() && isTypedDigit(t[i]))
            ++i;
        return i - from;
    };
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < t.size() && t[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == t.size();
}

}  // namespace

QString typedNumberText(const QString& typed, const QLocale& locale)
{
    const QString text = halfWidth(typed);
    if (isTypedCForm(text))
        return text;
    const QStringView t(text);
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // Where the locale groups with a space, people type whichever space their keyboard or the
    // text they copy holds.
    const bool spaceGroups = group.size() == 1 && group[0].isSpace();
    const auto groupAt = [&](qsizetype i) -> qsizetype {
        if (spaceGroups)
            return t[i] == u' ' || t[i] == QChar(0x00A0) || t[i] == QChar(0x202F) ? 1 : 0;
        return !group.isEmpty() && t.mid(i).startsWith(group) ? group.size() : 0;
    };
    QString out;
    qsizetype i = 0;
    if (t.startsWith(u'-') || t.startsWith(locale.negativeSign())) {
        out += u'-';
        i = t.startsWith(u'-') ? 1 : locale.negativeSign().size();
    } else if (t.startsWith(u'+') || t.startsWith(locale.positiveSign())) {
        i = t.startsWith(u'+') ? 1 : locale.positiveSign().size();
    }
    // The whole number: a first group of one to three digits, then groups of three.
    qsizetype digits = 0, run = 0;
    bool grouped = false;
    while (i < t.size()) {
        if (isTypedDigit(t[i])) {
            out += t[i++];
            ++digits;
            ++run;
            continue;
        }
        const qsizetype separator = groupAt(i);
        if (separator == 0)
            break;
        if (run == 0 || run > 3 || (grouped && run != 3))
            return {};
        grouped = true;
        run = 0;
        i += separator;
    }
    if (grouped && run != 3)
        return {};
    if (!point.isEmpty() && t.mid(i).startsWith(point)) {
        out += u'.';
        i += point.size();
        while (i < t.size() && isTypedDigit(t[i])) {
            out += t[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return {};
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        out += u'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            out += t[i++];
        const qsizetype from = i;
        while (i < t.size() && isTypedDigit(t[i]))
            out += t[i++];
        if (i == from)
            return {};
    }
    return i == t.size() ? out : QString();
}

bool readTypedNumber(const QString& text, double& value, const QLocale& locale)
{
    const std::string c = typedNumberText(text, locale).toStdString();
    double number = 0;
    if (c.empty() || readNumber(c, number) != c.size() || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

bool readTypedInteger(const QString& text, qlonglong& value)
{
    // Digits only after the sign: toLongLong would take blanks around them too.
    const QString t = halfWidth(text);
    const qsizetype sign = t.startsWith(u'+') || t.startsWith(u'-') ? 1 : 0;
    if (t.size() == sign || !std::all_of(t.begin() + sign, t.end(), isTypedDigit))
        return false;
    bool ok = false;
    const qlonglong number = t.toLongLong(&ok, 10);
    if (ok)
        value = number;
    return ok;
}

}  // namespace os
