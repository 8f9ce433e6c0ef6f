/*
 * Converts between host text (QString or UTF-8) and the bytes a drawing stores in its code page. A
 * drawing of version AC1021 or later uses UTF-8; an older one uses the number in its "ANSI_n" code
 * page name. Encoding converts the whole string when it can, and otherwise goes character by
 * character, writing what the page cannot hold as \U+XXXX. Decoding steps through the bytes one
 * character at a time using textCharacterLength. Plain bytes are collected into runs, each
 * converted in one call, and \U+ and \M+ escapes are decoded on their own. fitText relies on the
 * same character lengths to shorten text without splitting a character.
 */
#include "cad/drawingtext.h"

#include "os/codepage.h"
#include "os/language.h"

#include <QStringView>

#include <map>
#include <memory>

namespace cad {

namespace {

// Gives -1 for any byte that is not a hex digit, in either case.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of four hex digits at `at`, or -1.
long hex4(const std::string& s, size_t at)
{
    // Four bytes must remain; for example, at 3 in a six-byte string gives -1.
    if (at + 4 > s.size())
        return -1;
    long v = 0;
    for (size_t k = 0; k < 4; ++k) {
        const int d = hexDigit(s[at + k]);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

bool isEscapeStart(const std::string& s, size_t at, char kind)
{
    return at + 2 < s.size() && s[at] == '\\' && (s[at + 1] == kind || s[at + 1] == kind + 32) && s[at + 2] == '+';
}

// "\U+XXXX": 7 bytes; "\M+nXXXX" (n the code page's number, 1 to 5): 8 bytes; else 0.
size_t escapeLength(const std::string& s, size_t at)
{
    if (isEscapeStart(s, at, 'U') && hex4(s, at + 3) >= 0)
        return 7;
    // Only digits 1 to 5 are taken as n, followed by four hex digits.
    if (isEscapeStart(s, at, 'M') && at + 3 < s.size() && s[at + 3] >= '1' && s[at + 3] <= '5' && hex4(s, at + 4) >= 0)
        return 8;
    return 0;
}

size_t utf8Length(const std::string& s, size_t at)
{
    const auto c = static_cast<unsigned char>(s[at]);
    // A lead byte from F0 to F4 gives 4, any other from E0 gives 3, C2 to DF gives 2, and the rest
    // give 1.
    const size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
    if (n == 1 || at + n > s.size())
        return 1;
    // A sequence that is truncated or broken counts as one byte, so bad input is consumed a byte
    // at a time.
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80)
            return 1;
    return n;
}

bool isDoubleByte(int codePage)
{
    // Only Big5 and GBK are treated as double-byte.
    return codePage == os::CP_BIG5 || codePage == os::CP_GBK;
}

// The code page of the n of a \M+n sequence.
int codePageOfMif(char n)
{
    switch (n) {
    case '2': return os::CP_BIG5;
    case '5': return os::CP_GBK;
    default: return 0;  // Japanese, Korean and Johab: not carried here
    }
}

// One converter to UTF-8 per code page and thread, kept open: the host decodes every text it
// shows, and opening a converter costs far more than a text.
const os::CodePageConverter& converterToUtf8(int codePage)
{
    thread_local std::map<int, std::unique_ptr<os::CodePageConverter>> open;
    // open[codePage] inserts an empty pointer the first time, so each converter is created when it
    // is first needed. thread_local means no lock is needed.
    std::unique_ptr<os::CodePageConverter>& converter = open[codePage];
    if (!converter)
        converter = std::make_unique<os::CodePageConverter>(codePage, os::CP_UTF8);
    return *converter;
}

// Bytes of the code page as text; what does not convert as "?". Unknown code pages: UTF-8 when
// the bytes are that, else the system's code page.
QString decodeRun(const std::string& bytes, int codePage)
{
    if (bytes.empty())
        return {};
    if (codePage == 0)
        return os::decodeOutsideText(QByteArray::fromStdString(bytes));
    // Bytes that are not valid UTF-8 go through the converter instead.
    if (codePage == os::CP_UTF8 && os::isValidUtf8(bytes))
        return QString::fromStdString(bytes);
    const os::CodePageConverter& converter = converterToUtf8(codePage);
    // A converter that did not open passes the bytes through unchanged.
    return QString::fromStdString(converter.isOpen() ? converter.convert(bytes) : bytes);
}

void appendEscape(std::string& out, char16_t unit)
{
    static const char digits[] = "0123456789ABCDEF";
    out += "\\U+";
    // Writes the four hex digits, most significant first: unit 0x00E9 gives "\U+00E9".
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(unit >> shift) & 0xF];
}

}  // namespace

std::string systemDwgCodePage()
{
    // For example, a system code page of 1252 gives "ANSI_1252".
    return "ANSI_" + std::to_string(os::codePageOfLanguage(os::systemDefaultLanguage()));
}

int codePageOfName(const std::string& name)
{
    // At least one digit must follow the five-letter prefix.
    if (name.size() <= 5)
        return 0;
    const std::string prefix = name.substr(0, 5);
    if (prefix != "ANSI_" && prefix != "ansi_")
        return 0;
    int number = 0;
    for (size_t i = 5; i < name.size(); ++i) {
        // Any byte that is not a digit gives 0. The check before each digit caps the value at six
        // digits, so "ANSI_1234567" gives 0.
        if (name[i] < '0' || name[i] > '9' || number > 99999)
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

int textCodePage(const Database* db)
{
    // Without a database, the system language's code page is used.
    if (!db)
        return os::codePageOfLanguage(os::systemDefaultLanguage());
    return textCodePage(db->dxfVersion(), db->dwgCodePage());
}

int textCodePage(const std::string& dxfVersion, const std::string& dwgCodePage)
{
    // The versions compare as text, so AC1021, AC1024 and later give UTF-8.
    return dxfVersion >= "AC1021" ? os::CP_UTF8 : codePageOfName(dwgCodePage);
}

size_t textCharacterLength(const std::string& bytes, size_t at, int codePage)
{
    if (at >= bytes.size())
        return 0;
    // Most characters are ASCII, which no code page joins with another.
    if (const auto c = static_cast<unsigned char>(bytes[at]); c < 0x80 && c != '\\')
        return 1;
    if (const size_t n = escapeLength(bytes, at))
        return n;
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (codePage == os::CP_UTF8)
        return utf8Length(bytes, at);
    // Any lead byte from 0x81 to 0xFE that has a following byte takes two bytes; the trail byte is
    // not checked here, unlike in isDoubleByteAt.
    if (isDoubleByte(codePage) && c >= 0x81 && c <= 0xFE && at + 1 < bytes.size())
        return 2;
    return 1;
}

bool isDoubleByteAt(std::string_view bytes, size_t at, int codePage)
{
    if (!isDoubleByte(codePage) || at + 1 >= bytes.size())
        return false;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const auto trail = static_cast<unsigned char>(bytes[at + 1]);
    // The trail byte must lie in 0x40 to 0xFE and must not be 0x7F.
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

std::string drawingText(const Database* db, const QString& text) { return encodeText(textCodePage(db), text); }

QString hostText(const Database* db, const std::string& bytes) { return decodeText(textCodePage(db), bytes); }

namespace {

// A backslash counts as not plain, because it may begin an escape that only decodeText or
// encodeText handles.
bool plainAscii(const std::string& s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\')
            return false;
    return true;
}

}  // namespace

std::string bytesOfText(int codePage, const std::string& utf8)
{
    return plainAscii(utf8) ? utf8 : encodeText(codePage, QString::fromStdString(utf8));
}

std::string textOfBytes(int codePage, const std::string& bytes)
{
    return plainAscii(bytes) ? bytes : decodeText(codePage, bytes).toStdString();
}

std::string recodeText(const std::string& bytes, int from, int to)
{
    // Recoding is skipped when both pages match or the text is plain.
    return from == to || plainAscii(bytes) ? bytes : encodeText(to, decodeText(from, bytes));
}

std::string fitText(int codePage, const std::string& utf8, size_t maxBytes)
{
    const std::string bytes = bytesOfText(codePage, utf8);
    // Text that already fits comes back unchanged, as the caller's UTF-8.
    if (bytes.size() <= maxBytes)
        return utf8;
    size_t end = 0;
    while (end < bytes.size()) {
        const size_t n = textCharacterLength(bytes, end, codePage);
        // The cut stops before the first character that would pass maxBytes, so no escape or
        // multi-byte character is split. For example, "ab" followed by a seven-byte \U+ escape,
        // with maxBytes 8, keeps only "ab".
        if (end + n > maxBytes)
            break;
        end += n;
    }
    return textOfBytes(codePage, bytes.substr(0, end));
}

std::string encodeText(int codePage, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (codePage == os::CP_UTF8)
        return utf8.toStdString();
    if (codePage != 0)
        if (const auto whole = os::fromUtf8(utf8.toStdString(), codePage))
            return *whole;
    // Character by character: what the code page cannot hold becomes \U+XXXX (each half of a
    // character beyond U+FFFF its own sequence, as the UTF-16 that the escapes are made of).
    std::string out;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        // A surrogate pair is taken as one character; a lone surrogate is taken alone.
        const qsizetype n = view[i].isHighSurrogate() && i + 1 < view.size() && view[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView one = view.mid(i, n);
        const char16_t first = one[0].unicode();
        std::optional<std::string> bytes;
        // ASCII is copied as is, even for page 0. Under page 0, any other character is escaped.
        if (first < 0x80)
            bytes = std::string(1, char(first));
        else if (codePage != 0)
            bytes = os::fromUtf8(one.toUtf8().toStdString(), codePage);
        if (bytes) {
            out += *bytes;
        } else {
            for (QChar unit : one)
                appendEscape(out, unit.unicode());
        }
        i += n;
    }
    return out;
}

QString decodeText(int codePage, const std::string& bytes)
{
    QString out;
    std::string run;
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = textCharacterLength(bytes, at, codePage);
        QString escaped;
        if (n == 7 && escapeLength(bytes, at) == 7) {
            const long unit = hex4(bytes, at + 3);
            // \U+0000 is not turned into a character, so its seven bytes stay in the run.
            if (unit > 0)
                escaped = QChar(char16_t(unit));
        } else if (n == 8 && escapeLength(bytes, at) == 8) {
            const long pair = hex4(bytes, at + 4);
            const int mifPage = codePageOfMif(bytes[at + 3]);
            // The four hex digits split into a lead byte and a trail byte. For example, \M+5B0A1
            // gives bytes 0xB0 and 0xA1, which are decoded as GBK.
            const std::string two{char(pair >> 8), char(pair & 0xFF)};
            if (mifPage != 0)
                if (const auto utf8 = os::toUtf8(two, mifPage))
                    escaped = QString::fromStdString(*utf8);
        }
        // An escape that did not convert joins the run as plain bytes.
        if (escaped.isEmpty()) {
            run.append(bytes, at, n);
        } else {
            // The pending run is flushed before the escaped character, so the output keeps the
            // input's order.
            out += decodeRun(run, codePage);
            run.clear();
            out += escaped;
        }
        at += n;
    }
    // Bytes left after the last escape are decoded here.
    out += decodeRun(run, codePage);
    return out;
}

}  // namespace cad
