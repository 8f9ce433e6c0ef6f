// The text forms of DXF values: ^-pairs for control characters, "^ " for a caret. Everything
// else, \U+XXXX and \M+nXXXX sequences included, is the text's own bytes (cad/drawingtext.h).
// A caret is a character of the text, not a byte: the second byte of a Big5 or GBK character
// may be 0x5E (英, 回, 區 ...), and it is written and read as it stands.
#include "cad/drawingtext.h"
#include "cad/dxf.h"

namespace cad {

std::string encodeDxfText(const std::string& bytes, int codePage)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (isDoubleByteAt(bytes, i, codePage)) {
            out += c;
            out += bytes[++i];
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += '^';
            out += char(c + 0x40);
        } else if (c == '^') {
            out += "^ ";  // a caret of the text, which "^L" and the like would turn into a control character
        } else {
            out += c;
        }
    }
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
