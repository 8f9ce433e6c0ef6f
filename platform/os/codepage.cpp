#include "codepage.h"

#include "language.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <unordered_map>
#include <vector>

namespace os {

namespace {

const char* iconvName(int codePage)
{
    switch (codePage) {
    case CP_BIG5: return "CP950";
    case CP_GBK: return "CP936";
    case CP_WESTERN: return "CP1252";
    case CP_UTF8: return "UTF-8";
    default: return nullptr;
    }
}

// One descriptor per pair of code pages and thread, kept open: opening one costs far more than
// converting a drawing's text, and the host converts each text it shows or stores.
class OpenDescriptors {
public:
    OpenDescriptors() = default;
    OpenDescriptors(const OpenDescriptors&) = delete;
    OpenDescriptors& operator=(const OpenDescriptors&) = delete;
    ~OpenDescriptors()
    {
        for (const Entry& e : m_open)
            iconv_close(e.cd);
    }

    // The descriptor from one code page to the other, in its initial state; -1 when it cannot
    // be opened.
    iconv_t get(int from, int to)
    {
        for (const Entry& e : m_open)
            if (e.from == from && e.to == to) {
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
                return e.cd;
            }
        const iconv_t cd = iconv_open(iconvName(to), iconvName(from));
        if (cd != iconv_t(-1))
            m_open.push_back({from, to, cd});
        return cd;
    }

private:
    struct Entry {
        int from;
        int to;
        iconv_t cd;
    };
    std::vector<Entry> m_open;
};

// With `lenient`, a byte that does not convert becomes U+FFFD (the target must be UTF-8).
std::optional<std::string> run(std::string_view bytes, int from, int to, bool lenient)
{
    if (!iconvName(from) || !iconvName(to))
        return std::nullopt;
    thread_local OpenDescriptors descriptors;
    iconv_t cd = descriptors.get(from, to);
    if (cd == iconv_t(-1))
        return std::nullopt;
    std::string out;
    out.resize(bytes.size() * 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    size_t used = 0;
    bool ok = true;
    while (true) {
        char* dst = out.data() + used;
        size_t outLeft = out.size() - used;
        const size_t rc = inLeft ? iconv(cd, &in, &inLeft, &dst, &outLeft) : iconv(cd, nullptr, nullptr, &dst, &outLeft);
        used = out.size() - outLeft;
        if (rc != size_t(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if ((errno == EILSEQ || errno == EINVAL) && lenient && inLeft > 0) {
            out.resize(std::max(out.size(), used + 3));
            out.replace(used, 3, "\xEF\xBF\xBD");
            used += 3;
            ++in;
            --inLeft;
            if (out.size() - used < 16)
                out.resize(out.size() * 2 + 16);
        } else {
            ok = false;
            break;
        }
    }
    if (!ok)
        return std::nullopt;
    out.resize(used);
    return out;
}

bool isDoubleByte(int codePage)
{
    return codePage == CP_BIG5 || codePage == CP_GBK;
}

bool isTrailByte(int codePage, unsigned char b)
{
    if (b >= 0x40 && b <= 0x7E)
        return true;
    return codePage == CP_GBK ? b >= 0x80 && b <= 0xFE : b >= 0xA1 && b <= 0xFE;
}

// A character's place in the code page's order, as one number: its byte, or its lead byte above
// its trail byte (no single byte of these code pages is a lead byte, so comparing these numbers
// orders the texts as their bytes); an ASCII letter as its lower case; after all of them, the
// characters the code page lacks.
uint32_t orderKey(char32_t c, int codePage)
{
    if (c < 0x80)
        return uint32_t(c >= u'A' && c <= u'Z' ? c + 0x20 : c) << 8;
    // A text's characters are looked up one at a time; each is converted once.
    thread_local std::unordered_map<uint64_t, uint32_t> known;
    const uint64_t id = uint64_t(uint32_t(codePage)) << 32 | c;
    if (const auto it = known.find(id); it != known.end())
        return it->second;
    uint32_t key = 0x10000 + c;
    if (const auto bytes = fromUtf8(QString::fromUcs4(&c, 1).toStdString(), codePage)) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes->data());
        if (bytes->size() == 1)
            key = uint32_t(b[0]) << 8;
        else if (bytes->size() == 2)
            key = uint32_t(b[0]) << 8 | b[1];
    }
    known.emplace(id, key);
    return key;
}

// The code point at `i` of the text, and `i` moved past it; a lone surrogate stands for itself.
char32_t nextCodePoint(QStringView text, qsizetype& i)
{
    const QChar c = text[i++];
    if (c.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i++]);
    return c.unicode();
}

}  // namespace

CodePageConverter::CodePageConverter(int fromCodePage, int toCodePage) : m_from(fromCodePage)
{
    const char* fromName = iconvName(fromCodePage);
    const char* toName = iconvName(toCodePage);
    if (!fromName || !toName) {
        m_error = EINVAL;
        return;
    }
    iconv_t convert = iconv_open(toName, fromName);
    if (convert == iconv_t(-1)) {
        m_error = errno;
        return;
    }
    // UTF-32LE: no byte-order mark, exactly four bytes a character.
    iconv_t measure = iconv_open("UTF-32LE", fromName);
    if (measure == iconv_t(-1)) {
        m_error = errno;
        iconv_close(convert);
        return;
    }
    m_convert = convert;
    m_measure = measure;
}

CodePageConverter::~CodePageConverter()
{
    if (m_convert)
        iconv_close(iconv_t(m_convert));
    if (m_measure)
        iconv_close(iconv_t(m_measure));
}

std::string CodePageConverter::convert(std::string_view bytes, size_t* replaced) const
{
    if (!isOpen())
        return {};
    // iconv is fed a window at a time: after a character that does not convert it goes back to
    // the start of the bytes it was given, and a long text with many such characters would be
    // converted again and again.
    constexpr size_t kWindow = 512;
    iconv_t cd = iconv_t(m_convert);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.resize(std::min(bytes.size(), kWindow) * 4 + 16);
    char* in = const_cast<char*>(bytes.data());
    char* const end = in + bytes.size();
    size_t used = 0;
    while (in < end) {
        if (out.size() - used < kWindow * 4)
            out.resize(out.size() * 2 + kWindow * 4);
        char* dst = out.data() + used;
        size_t outLeft = out.size() - used;
        size_t inLeft = std::min<size_t>(size_t(end - in), kWindow);
        const bool last = inLeft == size_t(end - in);
        const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
        used = out.size() - outLeft;
        if (rc == size_t(-1) && errno == E2BIG) {
            out.resize(out.size() * 2 + kWindow * 4);
            continue;
        }
        if (rc != size_t(-1) || (errno == EINVAL && !last))
            continue;  // the next window; a character cut by the window's end starts it
        // iconv stopped in front of a character the target lacks, or of bytes that are no
        // character of the source: one "?" for either, then go on behind it.
        const size_t skip = std::min(size_t(end - in), unconvertibleLength(in, size_t(end - in)));
        out[used++] = '?';
        in += skip;
        if (replaced)
            ++*replaced;
    }
    out.resize(used);
    return out;
}

size_t CodePageConverter::unconvertibleLength(const char* at, size_t left) const
{
    iconv_t measure = iconv_t(m_measure);
    iconv(measure, nullptr, nullptr, nullptr, nullptr);
    char one[4];
    char* dst = one;
    size_t outLeft = sizeof one;
    char* in = const_cast<char*>(at);
    // No character of these code pages is longer than four bytes; more input would only make
    // iconv convert ahead into its own buffers.
    const size_t window = std::min<size_t>(left, 4);
    size_t inLeft = window;
    iconv(measure, &in, &inLeft, &dst, &outLeft);
    if (inLeft < window)
        return window - inLeft;  // a real character: the target lacks it
    if (errno == EINVAL && window == left)
        return left;  // a character cut at the end
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    if (isDoubleByte(m_from) && left >= 2 && b[0] >= 0x81 && b[0] <= 0xFE && isTrailByte(m_from, b[1]))
        return 2;  // a well-formed pair that names no character
    return 1;
}

std::optional<std::string> convertCodePageReplacing(std::string_view bytes, int fromCodePage, int toCodePage)
{
    const CodePageConverter converter(fromCodePage, toCodePage);
    if (!converter.isOpen())
        return std::nullopt;
    return converter.convert(bytes);
}

std::optional<std::string> convertCodePage(std::string_view bytes, int fromCodePage, int toCodePage)
{
    return run(bytes, fromCodePage, toCodePage, false);
}

std::optional<std::string> toUtf8(std::string_view bytes, int codePage)
{
    return run(bytes, codePage, CP_UTF8, false);
}

std::optional<std::string> fromUtf8(std::string_view utf8, int codePage)
{
    return run(utf8, CP_UTF8, codePage, false);
}

int compareInCodePage(QStringView a, QStringView b, int codePage)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const uint32_t ka = orderKey(nextCodePoint(a, i), codePage);
        const uint32_t kb = orderKey(nextCodePoint(b, j), codePage);
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    return (i < a.size()) - (j < b.size());
}

bool isValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

QByteArray leftUtf8(const QByteArray& utf8, qsizetype maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    qsizetype cut = std::max<qsizetype>(maxBytes, 0);
    while (cut > 0 && (uchar(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.left(cut);
}

int codePageOfLanguage(uint16_t langId)
{
    switch (langId) {
    case LANG_CHINESE_TAIWAN:
    case LANG_CHINESE_HONGKONG:
    case LANG_CHINESE_MACAU:
        return CP_BIG5;
    case LANG_CHINESE_PRC:
    case LANG_CHINESE_SINGAPORE:
        return CP_GBK;
    default:
        return CP_WESTERN;
    }
}

QString decodeOutsideText(const QByteArray& bytes)
{
    return decodeOutsideText(bytes, systemDefaultLanguage());
}

QString decodeOutsideText(const QByteArray& bytes, uint16_t langId)
{
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    if (isValidUtf8(view))
        return QString::fromUtf8(bytes);
    if (const auto text = run(view, codePageOfLanguage(langId), CP_UTF8, true))
        return QString::fromStdString(*text);
    return QString::fromUtf8(bytes);
}

QString decodeTextFile(const QByteArray& bytes)
{
    return decodeTextFile(bytes, systemDefaultLanguage());
}

QString decodeTextFile(const QByteArray& bytes, uint16_t langId, TextFileForm* form)
{
    TextFileForm read;
    QString text;
    const bool little = bytes.startsWith("\xFF\xFE"), big = bytes.startsWith("\xFE\xFF");
    if (little || big) {
        read.codePage = little ? TextFileForm::kUtf16LittleEndian : TextFileForm::kUtf16BigEndian;
        read.byteOrderMark = true;
        // A last odd byte is half a character: it is left out.
        const qsizetype count = (bytes.size() - 2) / 2;
        text.resize(count);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < count; ++i)
            text[i] = little ? QChar(data[2 * i], data[2 * i + 1]) : QChar(data[2 * i + 1], data[2 * i]);
    } else {
        read.byteOrderMark = bytes.startsWith("\xEF\xBB\xBF");
        const QByteArray body = read.byteOrderMark ? bytes.mid(3) : bytes;
        if (!isValidUtf8(std::string_view(body.constData(), size_t(body.size()))))
            read.codePage = codePageOfLanguage(langId);
        text = decodeOutsideText(body, langId);
    }
    if (form) {
        const qsizetype lineFeed = text.indexOf(u'\n');
        read.crlf = lineFeed < 0 || (lineFeed > 0 && text[lineFeed - 1] == u'\r');
        *form = read;
    }
    return text;
}

std::optional<QByteArray> encodeTextFile(const QString& text, const TextFileForm& form)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (form.crlf)
        lines.replace(u'\n', QStringLiteral("\r\n"));
    const bool little = form.codePage == TextFileForm::kUtf16LittleEndian;
    if (little || form.codePage == TextFileForm::kUtf16BigEndian) {
        QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : lines) {
            const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
            bytes.append(little ? low : high).append(little ? high : low);
        }
        return bytes;
    }
    const std::string utf8 = lines.toStdString();
    const std::optional<std::string> body = form.codePage == CP_UTF8 ? utf8 : fromUtf8(utf8, form.codePage);
    if (!body)
        return std::nullopt;
    return (form.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + QByteArray::fromStdString(*body);
}

QStringList decodeTextLines(const QByteArray& bytes, TextFileForm* form)
{
    QStringList lines = decodeTextFile(bytes, systemDefaultLanguage(), form).split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line[end - 1] == u'\r')
            --end;
        line.truncate(end);
    }
    return lines;
}

}  // namespace os
