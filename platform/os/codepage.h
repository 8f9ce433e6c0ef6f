#pragma once
// Code pages of the system's texts: Big5 (950), GBK (936) and Western (1252) against UTF-8,
// through glibc's iconv. Byte strings in and out; std::nullopt where bytes do not convert, or "?"
// in their place through CodePageConverter.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os {

inline constexpr int CP_BIG5 = 950;
inline constexpr int CP_GBK = 936;
inline constexpr int CP_WESTERN = 1252;
inline constexpr int CP_UTF8 = 65001;

// Converts between any two of 950, 936, 1252 and 65001. Fails (nullopt) on bytes that are not
// text of the source code page, on a character cut at the end, on characters the target code
// page lacks, and on an unknown code page.
std::optional<std::string> convertCodePage(std::string_view bytes, int fromCodePage, int toCodePage);
std::optional<std::string> toUtf8(std::string_view bytes, int codePage);
std::optional<std::string> fromUtf8(std::string_view utf8, int codePage);

// Converts texts between two code pages without ever failing on a text: a character the target
// lacks, and a byte sequence that is not text of the source (a double-byte pair counts as one,
// a character cut at the end too), each become one "?", and the rest converts as it stands.
// No best fit: a character is either the same character in the target or "?". Opened once,
// it converts many texts; it is not for use by two threads at once.
class CodePageConverter {
public:
    CodePageConverter(int fromCodePage, int toCodePage);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    // False for a code page we do not carry, or when the system has no such conversion;
    // error() then tells why (errno, EINVAL for an unknown code page).
    bool isOpen() const { return m_error == 0; }
    int error() const { return m_error; }

    // The converted text; "" when the converter is not open. With `replaced`, the number of "?"
    // put in for what did not convert is added to it.
    std::string convert(std::string_view bytes, size_t* replaced = nullptr) const;

private:
    size_t unconvertibleLength(const char* at, size_t left) const;

    int m_from;
    void* m_convert = nullptr;  // source to target
    void* m_measure = nullptr;  // source to UTF-32, to tell a missing character from bad bytes
    int m_error = 0;
};

// One text through a CodePageConverter; nullopt only when the converter cannot be opened.
std::optional<std::string> convertCodePageReplacing(std::string_view bytes, int fromCodePage, int toCodePage);

bool isValidUtf8(std::string_view bytes);

// The order of two texts as the code page orders their bytes, the case of ASCII letters ignored;
// the byte after a lead byte belongs to its character and is never taken for a letter. A
// character the code page lacks sorts after every character it holds, by its code point.
// -1, 0 or 1; a strict weak order.
int compareInCodePage(QStringView a, QStringView b, int codePage);

// The longest start of a UTF-8 text that fits `maxBytes` without cutting a character.
QByteArray leftUtf8(const QByteArray& utf8, qsizetype maxBytes);

// The ANSI code page of a Windows language id: 950 for Chinese of Taiwan, Hong Kong and Macau,
// 936 for Chinese of the PRC and Singapore, 1252 for every other language.
int codePageOfLanguage(uint16_t langId);

// Text from outside in an unknown encoding: kept when it is valid UTF-8, otherwise decoded from
// the code page of the language (by default the system's), a byte that does not convert
// becoming U+FFFD.
QString decodeOutsideText(const QByteArray& bytes);
QString decodeOutsideText(const QByteArray& bytes, uint16_t langId);

// How a text file from outside is written, as decodeTextFile reads it, so that a program that
// changes part of it writes it back as it was: its encoding (UTF-8, UTF-16 in either byte order,
// or the code page of the system's language), its byte order mark, its line ends.
struct TextFileForm {
    static constexpr int kUtf16LittleEndian = 1200, kUtf16BigEndian = 1201;
    int codePage = CP_UTF8;      // CP_UTF8, kUtf16*, or a code page of this header
    bool byteOrderMark = false;  // always with UTF-16
    bool crlf = true;            // lines end in CR LF, else in LF (the first line end decides)
    bool operator==(const TextFileForm&) const = default;
};

// A text file from outside, as registry editors and other programs save them: a UTF-16 byte
// order mark (either byte order) decides the encoding, a UTF-8 one is dropped, and a file
// without a mark is read as decodeOutsideText reads it. `form`, when given, is how it was written.
QString decodeTextFile(const QByteArray& bytes);
QString decodeTextFile(const QByteArray& bytes, uint16_t langId, TextFileForm* form = nullptr);
// A text (its lines ending in LF or CR LF) as a file of that form; nothing when the form's code
// page lacks one of its characters.
std::optional<QByteArray> encodeTextFile(const QString& text, const TextFileForm& form);

// The lines of a text file decoded as decodeTextFile does. A line ends at a line feed; the carriage
// returns right before it belong to the line end, however many (a text converted to CR LF twice
// ends its lines in CR CR LF), so a line never ends in one. The final line feed closes the last
// line and opens none.
QStringList decodeTextLines(const QByteArray& bytes, TextFileForm* form = nullptr);

}  // namespace os
