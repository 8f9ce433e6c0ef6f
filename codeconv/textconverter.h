#pragma once
// The conversions of tvkodrin on the bytes of drawing texts, by mode:
//   0  GBK to Big5, simplified characters made traditional first
//   1  Big5 to GBK, traditional characters made simplified
//   2  Big5 to GBK
//   3  GBK, traditional characters made simplified
//   4  GBK, simplified characters made traditional
//   5  each escape \U+XXXX (four hexadecimal digits, upper case) becomes its character in Big5, as
//      mode 0 gives it from GBK; every other byte stays
// A byte sequence that is not text of the source, and a character the target lacks, each become
// "?". The result is a new text, which may be longer than the old (GBK's one-byte euro sign is
// two bytes in Big5). A character beyond U+FFFF is written as the escapes of its two UTF-16
// halves, \U+D840\U+DC00: such a pair is one character.
// The texts of a drawing of R2007 or later are UTF-8: there mode 3 and 4 map the characters,
// mode 5 turns each escape into its character, and modes 0 to 2 have nothing to convert.
#include "chinesemap.h"

#include "os/codepage.h"

#include <QString>
#include <memory>
#include <string>
#include <string_view>

namespace kodrin {

inline constexpr int kFirstMode = 0;
inline constexpr int kLastMode = 5;

class TextConverter {
public:
    // Opens what the mode needs: code-page converters, and the character map (configurations in
    // `configFolder`) for modes 0, 1, 3, 4 and 5. With utf8 the texts are UTF-8.
    TextConverter(int mode, const QString& configFolder, bool utf8 = false);

    // Whether the mode converts anything in texts of its kind (modes 0 to 2 of UTF-8 texts do not).
    static bool converts(int mode, bool utf8) { return !utf8 || mode >= 3; }
    ~TextConverter();

    // False when something the mode needs cannot be opened: error() is the system's error number,
    // errorText() says what could not be opened.
    bool isOpen() const { return m_error == 0; }
    int error() const { return m_error; }
    QString errorText() const { return m_errorText; }

    // The text converted; unchanged for a mode outside 0 to 5 or a converter that is not open.
    // With `lost`, the number of characters that became "?" is added to it.
    std::string ConvertText(std::string_view text, size_t* lost = nullptr) const;
    // The code page of the converted texts: Big5 for modes 0 and 5, GBK for the others.
    int targetCodePage() const;
    // The code page of the texts a mode reads: GBK for 0, 3 and 4, Big5 for 1 and 2; 0 for mode 5,
    // whose escapes may stand in a text of any code page.
    static int sourceCodePage(int mode);

private:
    std::string convertWhole(std::string_view text, size_t* lost) const;
    std::string convertEscapes(std::string_view text, size_t* lost) const;
    std::string convertUtf8(std::string_view text, size_t* lost) const;
    void check(int error, const QString& text);

    int m_mode;
    bool m_utf8 = false;
    std::unique_ptr<os::CodePageConverter> m_direct;   // mode 2
    std::unique_ptr<os::CodePageConverter> m_decode;   // the source to UTF-8
    std::unique_ptr<ChineseMap> m_map;
    std::unique_ptr<os::CodePageConverter> m_encode;   // UTF-8 to the target
    std::unique_ptr<os::CodePageConverter> m_escape;   // mode 5: an escape's character to GBK
    int m_error = 0;
    QString m_errorText;
};

}  // namespace kodrin
