// The text forms of DXF values: \U+XXXX escapes and ^-pairs for control characters.
#include "cad/dxf.h"

namespace cad {

namespace {

void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Length and code point of a valid UTF-8 sequence starting at s[i]; 0 when there is none.
int utf8At(const std::string& s, size_t i, uint32_t& cp)
{
    const auto c = static_cast<unsigned char>(s[i]);
    int n;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n >= s.size())
        return 0;
    for (int k = 1; k <= n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n + 1;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of n hex digits at s[i], or -1.
long hexAt(const std::string& s, size_t i, int n)
{
    if (i + n > s.size())
        return -1;
    long v = 0;
    for (int k = 0; k < n; ++k) {
        const int h = hexValue(s[i + k]);
        if (h < 0)
            return -1;
        v = v * 16 + h;
    }
    return v;
}

}  // namespace

std::string encodeDxfText(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20) {
            out += '^';
            out += char(c + 0x40);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        uint32_t cp = 0;
        const int n = utf8At(bytes, i, cp);
        if (n > 0 && cp < 0x10000) {
            out += "\\U+";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += digits[(cp >> shift) & 0xF];
            i += n;
        } else {
            // Bytes of another code page, and characters beyond the escapes' reach, go as they are.
            const int len = n > 0 ? n : 1;
            out.append(bytes, i, len);
            i += len;
        }
    }
    return out;
}

std::string decodeDxfText(const std::string& text)
{
    if (text.find('\\') == std::string::npos && text.find('^') == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\\' && i + 2 < text.size() && (text[i + 1] == 'U' || text[i + 1] == 'u') && text[i + 2] == '+') {
            // Eight digits "000XXXXX" for a character above U+FFFF, else four.
            const long v8 = text.compare(i + 3, 3, "000") == 0 ? hexAt(text, i + 3, 8) : -1;
            if (v8 >= 0x10000 && v8 <= 0x10FFFF) {
                appendUtf8(out, uint32_t(v8));
                i += 11;
                continue;
            }
            const long v = hexAt(text, i + 3, 4);
            if (v > 0 && !(v >= 0xD800 && v <= 0xDFFF)) {
                appendUtf8(out, uint32_t(v));
                i += 7;
                continue;
            }
        }
        if (c == '^' && i + 1 < text.size()) {
            const char d = text[i + 1];
            if (d >= 0x40 && d <= 0x5F) {
                out += char(d - 0x40);
                i += 2;
                continue;
            }
            if (d == ' ') {
                out += '^';
                i += 2;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace cad
