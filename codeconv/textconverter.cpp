/*
 * Converts the bytes of drawing texts by mode: stepsOf gives each mode its source and target code
 * pages and whether the character map runs, the constructor opens just the converters that plan
 * needs, and ConvertText sends a text through them. A mapped conversion decodes to UTF-8, maps the
 * characters, then encodes to the target; mode 2 uses one direct converter. Mode 5 scans for
 * escapes and sends each escaped character down the mode-0 chain, and UTF-8 texts skip the code
 * pages. The first error met while opening leaves every later text unchanged.
 */
#include "textconverter.h"

#include <cstring>

namespace kodrin {
namespace {

// One mode's plan: source and target code pages, whether the character map runs between them, and
// which way it maps.
struct ModeSteps {
    int from;
    int to;
    bool map;
    ChineseMap::Direction direction;
};

// Mode 5 shares mode 0's plan because its escaped characters go the mode-0 way; mode 4 and any
// other number get GBK to GBK, made traditional.
ModeSteps stepsOf(int mode)
{
    switch (mode) {
    case 0:
    case 5:
        return {os::CP_GBK, os::CP_BIG5, true, ChineseMap::ToTraditional};
    case 1:
        return {os::CP_BIG5, os::CP_GBK, true, ChineseMap::ToSimplified};
    case 2:
        return {os::CP_BIG5, os::CP_GBK, false, ChineseMap::ToSimplified};
    case 3:
        return {os::CP_GBK, os::CP_GBK, true, ChineseMap::ToSimplified};
    default:
        return {os::CP_GBK, os::CP_GBK, true, ChineseMap::ToTraditional};
    }
}

// Upper case only: 'a' to 'f' give -1, so an escape written in lower case stays as text.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The UTF-16 unit of an escape "\U+XXXX" at `at`, or -1 when there is none there.
int escapeAt(std::string_view text, size_t at)
{
    // All seven bytes must lie before the end, so "\U+4E2" at the end is no escape. Example:
    // "\U+4E2D" gives ((4*16+14)*16+2)*16+13 = 0x4E2D.
    if (text.size() - at < 7 || text.compare(at, 3, "\\U+") != 0)
        return -1;
    int code = 0;
    for (size_t i = at + 3; i < at + 7; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

// The character that the escapes at `at` stand for: one escape, or the two of a character
// beyond U+FFFF. Its length is 0 where no escape begins; a lone half is no character (null).
struct Escaped {
    size_t length = 0;
    QString character;
};

Escaped escapedAt(std::string_view text, size_t at)
{
    const int unit = escapeAt(text, at);
    if (unit < 0)
        return {};
    const QChar first{char16_t(unit)};
    // A high half counts only when a low-half escape follows 7 bytes on; then both escapes, 14
    // bytes, make one character, as \U+D840\U+DC00 does.
    if (first.isHighSurrogate()) {
        const int low = at + 7 < text.size() ? escapeAt(text, at + 7) : -1;
        if (low >= 0 && QChar(char16_t(low)).isLowSurrogate())
            return {14, QString(first) + QChar{char16_t(low)}};
        // A high half without its low half is passed over as one 7-byte escape and yields a null
        // character, which callers write as "?".
        return {7, {}};
    }
    if (first.isLowSurrogate())
        return {7, {}};
    return {7, QString(first)};
}

void countLost(size_t* lost)
{
    if (lost)
        ++*lost;
}

}  // namespace

TextConverter::TextConverter(int mode, const QString& configFolder, bool utf8) : m_mode(mode), m_utf8(utf8)
{
    // A mode out of range, or one with nothing to convert, opens nothing; isOpen stays true and
    // ConvertText returns such texts unchanged.
    if (mode < kFirstMode || mode > kLastMode || !converts(mode, utf8))
        return;
    if (utf8) {
        // UTF-8 texts need no code pages, and mode 5 there only decodes escapes, so only modes 3
        // and 4 open a map.
        if (mode != 5) {
            m_map = std::make_unique<ChineseMap>(stepsOf(mode).direction, configFolder);
            check(m_map->error(), m_map->errorText());
        }
        return;
    }
    const ModeSteps steps = stepsOf(mode);
    const auto open = [this](std::unique_ptr<os::CodePageConverter>& converter, int from, int to) {
        converter = std::make_unique<os::CodePageConverter>(from, to);
        check(converter->error(), QStringLiteral("code page %1 to %2").arg(from).arg(to));
    };
    if (!steps.map) {
        open(m_direct, steps.from, steps.to);
        return;
    }
    // check keeps only the first failure, so errorText names the earliest of these steps that
    // could not be opened.
    open(m_decode, steps.from, os::CP_UTF8);
    m_map = std::make_unique<ChineseMap>(steps.direction, configFolder);
    check(m_map->error(), m_map->errorText());
    open(m_encode, os::CP_UTF8, steps.to);
    // Mode 5 also turns an escape's UTF-8 character into GBK, the input the mode-0 chain expects.
    if (mode == 5)
        open(m_escape, os::CP_UTF8, os::CP_GBK);
}

TextConverter::~TextConverter() = default;

void TextConverter::check(int error, const QString& text)
{
    if (error == 0 || m_error != 0)
        return;
    m_error = error;
    m_errorText = text;
}

int TextConverter::targetCodePage() const
{
    return m_utf8 ? os::CP_UTF8 : stepsOf(m_mode).to;
}

int TextConverter::sourceCodePage(int mode)
{
    return mode == 5 || mode < kFirstMode || mode > kLastMode ? 0 : stepsOf(mode).from;
}

std::string TextConverter::ConvertText(std::string_view text, size_t* lost) const
{
    if (!isOpen() || m_mode < kFirstMode || m_mode > kLastMode || !converts(m_mode, m_utf8))
        return std::string(text);
    if (m_utf8)
        return convertUtf8(text, lost);
    return m_mode == 5 ? convertEscapes(text, lost) : convertWhole(text, lost);
}

std::string TextConverter::convertUtf8(std::string_view text, size_t* lost) const
{
    if (m_mode != 5)
        return m_map->map(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Escaped escaped = escapedAt(text, i);
        // An escape of U+0000 is copied as plain text, one byte at a time, starting with its
        // backslash.
        if (escaped.length == 0 || escapeAt(text, i) == 0) {
            out += text[i++];
            continue;
        }
        if (escaped.character.isNull()) {
            out += '?';
            countLost(lost);
        } else {
            out += escaped.character.toStdString();
        }
        i += escaped.length;
    }
    return out;
}

std::string TextConverter::convertWhole(std::string_view text, size_t* lost) const
{
    if (m_direct)
        return m_direct->convert(text, lost);
    // Decode to UTF-8, map, then encode to the target; both converters add to the same lost count.
    return m_encode->convert(m_map->map(m_decode->convert(text, lost)), lost);
}

std::string TextConverter::convertEscapes(std::string_view text, size_t* lost) const
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A lead byte from 0x81 to 0xFE carries its next byte along unread; a lead byte that is
        // the last byte falls through as a single byte.
        if (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) {
            // A double-byte character: its trail byte may be a backslash that begins nothing.
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        const Escaped escaped = escapedAt(text, i);
        if (escaped.length == 0 || escapeAt(text, i) == 0) {  // no escape, or one of the NUL, which a text cannot hold
            out += char(byte);
            ++i;
            continue;
        }
        i += escaped.length;
        if (escaped.character.isNull()) {
            out += '?';
            countLost(lost);
            continue;
        }
        // Unicode to GBK, then GBK to Big5 as mode 0 does: one or two bytes.
        size_t missing = 0;
        // Losses from both steps go into a private count, so one escaped character adds at most
        // one to `lost`.
        const std::string big5 = convertWhole(m_escape->convert(escaped.character.toStdString(), &missing), &missing);
        if (missing > 0)
            countLost(lost);
        out.append(big5.substr(0, 2));
    }
    return out;
}

}  // namespace kodrin
