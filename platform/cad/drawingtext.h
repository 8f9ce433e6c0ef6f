#pragma once
// Texts in drawings. A drawing keeps its texts as the bytes of its code page ($DWGCODEPAGE, such
// as "ANSI_950"), or as UTF-8 when it was read from a file of R2007 or later, and keeps them as
// it was given them through open and save. A text may also hold \U+XXXX sequences (a Unicode
// character) and \M+nXXXX sequences (a double-byte character of another code page): they stay
// those characters of the text, and stand for their character only when the text is shown.
// The host's own texts are UTF-8; these functions turn one into the other. The interface gives
// and takes texts (the entities' and records' getters and setters, extended data, names): it
// turns them into the bytes of the owning drawing here, and the ...Bytes() accessors give the
// bytes as they are, for the file readers and writers and the code-page conversion.
#include "cad/database.h"

#include <QString>

#include <string>
#include <string_view>

namespace cad {

// The code page a new drawing gets: that of the system's language, "ANSI_950" for Chinese of
// Taiwan and Hong Kong, "ANSI_936" for Chinese of the PRC and Singapore, "ANSI_1252" otherwise.
std::string systemDwgCodePage();
// The number of a code page name ("ANSI_950" -> 950, case ignored); 0 for a name it is not.
int codePageOfName(const std::string& name);
// The code page of a drawing's texts: 65001 (UTF-8) for a drawing of R2007 or later, else that
// of its $DWGCODEPAGE (0 when unknown); the system's for no drawing.
int textCodePage(const Database* db);
// The same of a drawing's $ACADVER and $DWGCODEPAGE, for a reader that has no database yet.
int textCodePage(const std::string& dxfVersion, const std::string& dwgCodePage);

// A text made in the host, as the drawing stores it: in its code page, each character that the
// code page cannot hold as a \U+XXXX sequence (as ASCII and \U+XXXX for an unknown code page).
std::string drawingText(const Database* db, const QString& text);
// A text of the drawing as the host shows it or copies it into its own files: decoded through
// the drawing's code page, \U+XXXX and \M+nXXXX sequences as the characters they stand for.
QString hostText(const Database* db, const std::string& bytes);

// The same through a code page given by number (textCodePage's numbers), and for UTF-8 texts in
// std::string: unchanged when they are ASCII without a backslash.
std::string encodeText(int codePage, const QString& text);
QString decodeText(int codePage, const std::string& bytes);
std::string bytesOfText(int codePage, const std::string& utf8);
std::string textOfBytes(int codePage, const std::string& bytes);
// Bytes of one code page as the same text in another; unchanged when the two are one.
std::string recodeText(const std::string& bytes, int from, int to);
// Each of the byte strings, in place, as the same text in the other code page.
template <typename... Bytes>
void recodeEach(int from, int to, Bytes&... bytes)
{
    ((bytes = recodeText(bytes, from, to)), ...);
}
// The longest start of a UTF-8 text whose bytes in the code page fit maxBytes, cut between
// characters (a character the code page lacks counts as its \U+XXXX sequence).
std::string fitText(int codePage, const std::string& utf8, size_t maxBytes);

// The length in bytes of the character of the text at `at` (an escape sequence counting as one
// character, a double-byte character as two bytes), so that a text is never cut inside one.
size_t textCharacterLength(const std::string& bytes, size_t at, int codePage);
// Whether the two bytes at `at` are one character of a double-byte code page (Big5, GBK): a lead
// byte and a byte that may follow one. That second byte may be ASCII punctuation (the 0x5E of
// 英, the 0x5C of 許), which inside the character is never a caret or a backslash of the text.
bool isDoubleByteAt(std::string_view bytes, size_t at, int codePage);

}  // namespace cad
