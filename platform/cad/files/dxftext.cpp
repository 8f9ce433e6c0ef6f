// The text forms of DXF values: ^-pairs for control characters, "^ " for a caret. Everything
// else, \U+XXXX and \M+nXXXX sequences included, is the text's own bytes (cad/drawingtext.h).
// A caret is a character of the text, not a byte: the second byte of a Big5 or GBK character
// may be 0x5E (英, 回, 區 ...), and it is written and read as it stands.
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "cad/files/dxfvalue.h"

#include <utility>

namespace cad {

namespace {

// Bytes that the text form writes otherwise than as they are, or that may start a double-byte
// character.
bool special(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == '^' || static_cast<unsigned char>(c) >= 0x81;
}

// Gives the text form to `plain` (a run of bytes written as they are) and `pair` (two bytes).
template <class Plain, class Pair>
void walkDxfText(std::string_view bytes, int codePage, Plain plain, Pair pair)
{
    size_t run = 0;
    bool lone = false;  // whether the byte before would take a caret after it as its second byte
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool afterLone = std::exchange(lone, false);
        if (!special(c))
            continue;
        if (isDoubleByteAt(bytes, i, codePage)) {
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(c) >= 0x20 && c != '^') {
            const char withCaret[2] = {c, '^'};
            lone = isDoubleByteAt(std::string_view(withCaret, 2), 0, codePage);
            continue;
        }
        // A control character after such a byte: its ^-pair would read as that byte's second
        // byte and a character, so it is written as it is. A line break cannot be: the byte,
        // which is no character of the code page, goes as "?", which reads back as it was written.
        if (afterLone && c != '\n' && c != '\r')
            continue;
        if (afterLone) {
            plain(bytes.substr(run, i - 1 - run));
            plain("?");
        } else {
            plain(bytes.substr(run, i - run));
        }
        if (c == '^')
            pair('^', ' ');  // a caret of the text, which "^L" and the like would turn into a control character
        else
            pair('^', char(c + 0x40));
        run = i + 1;
    }
    plain(bytes.substr(run));
}

}  // namespace

void appendDxfText(std::string& out, std::string_view bytes, int codePage)
{
    walkDxfText(
        bytes, codePage, [&out](std::string_view run) { out.append(run); },
        [&out](char a, char b) {
            out += a;
            out += b;
        });
}

size_t dxfTextSize(std::string_view bytes, int codePage)
{
    size_t size = 0;
    walkDxfText(
        bytes, codePage, [&size](std::string_view run) { size += run.size(); }, [&size](char, char) { size += 2; });
    return size;
}

std::string encodeDxfText(const std::string& bytes, int codePage)
{
    std::string out;
    out.reserve(bytes.size());
    appendDxfText(out, bytes, codePage);
    return out;
}

std::string decodeDxfText(const std::string& text, int codePage)
{
    if (text.find('^') == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (isDoubleByteAt(text, i, codePage)) {
            out.append(text, i, 2);
            i += 2;
            continue;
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
