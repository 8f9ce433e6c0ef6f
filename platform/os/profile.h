#pragma once
// Profile files ("[section]" and "key=value" lines) as the Windows profile functions read and
// write them: sections and keys compared without case, a missing key giving the default, values
// cut to a caller's buffer size, surrounding quotes stripped on reading. Writes are kept in memory
// until the file is flushed, and then written through a temporary file and a rename, with CRLF
// line ends (either line end is read). Files are UTF-8; other bytes are decoded as outside text.
#include <QString>
#include <QList>
#include <QStringList>
#include <functional>

namespace os {

// The value of `key` in `section`, else `defaultValue`. With a `bufferSize` above 0 the answer is
// cut, as a buffer of that many bytes with its NUL would cut it, never inside a UTF-8 character.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& file, int bufferSize = 0);

// The leading integer of the value ("12", " -3", "0.0" -> 0, "7px" -> 7; no digits -> 0), else
// `defaultValue` when the key is missing.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& file);

// Sets the value, making the section and the key when missing (new keys go after the section's
// last key). Refused (false) when a name or the value would break the file's lines: a line break
// in any of them, '=' in a key or a key beginning with '[' or ';', ']' in a section name, or an
// empty section or key.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file);
bool WritePrivateProfileInt(const QString& section, const QString& key, int value, const QString& file);

bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& file);
bool DeletePrivateProfileSection(const QString& section, const QString& file);
// The names of the file's sections, in file order (pending changes included).
QStringList GetPrivateProfileSectionNames(const QString& file);

// Writes the file's pending changes (the Windows write with no section, key or value): under a
// lock of the file's folder that every writer takes, they are made again on the file as it is on
// the disk at that moment, so that what another process wrote meanwhile stays. True when nothing
// was pending or the file was written; when it cannot be written, the pending changes are
// dropped, so that what is read next is what the file holds (errno says why). Pending changes of
// every file are also written when the process ends.
bool FlushPrivateProfile(const QString& file);
// Drops the file's pending changes: the next read sees the file as it is on the disk.
void DiscardPrivateProfile(const QString& file);
// Runs `change` (reads and writes of the file through these functions) with the file's lock held,
// the reads seeing the file as it is on the disk at that moment, and flushes it before the lock
// goes: a number read and written back (a count, the next free section) is the file's own even
// while other processes change it. Pending changes are flushed first. False when the file could
// not be written (errno says why).
bool UpdatePrivateProfile(const QString& file, const std::function<void()>& change);

// The numbers n below `limit` of the file's sections named `prefix` followed by n in decimal
// ("ITEM0", "ITEM1", ...; the prefix compared without case), ascending, each once: the items a
// file holds, however many its count claims.
QList<int> ProfileItemSections(const QString& file, const QString& prefix, int limit);

// The text without the blanks that a profile value loses at its ends: the white-space bytes
// every code page shares (space, tab, line ends, vertical tab, form feed), never a character such
// as the ideographic space, which a double-byte code page holds as a character of its own.
enum class BlankEnds { Both, Start, End };
QString TrimBlanks(const QString& text, BlankEnds ends = BlankEnds::Both);

// Numbers in profile files always use a full stop: "%lf" ("1.500000") whatever the locale, and
// the leading number of a text as atof reads it (0 when there is none).
QString profileDouble(double value);
double profileToDouble(const QString& text);
// The leading integer of a text as atoi reads it, as GetPrivateProfileInt takes a value.
int profileToInt(const QString& text);

}  // namespace os
