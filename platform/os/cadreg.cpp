// cadreg: the registry editor of the cadhost registry store. Exports and imports registry-editor
// text and reads or changes single keys and values from the command line.
#include "os/codepage.h"
#include "os/files.h"
#include "os/registry.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

using namespace os;

namespace {

// Printed by main: on standard output with status 0 when help is asked for, and on standard error
// with status 1 when cadreg is run with no arguments at all.
const char kUsage[] =
    "usage: cadreg COMMAND ...\n"
    "The registry editor of the cadhost registry store ($CADHOST_REGISTRY, else\n"
    "$XDG_DATA_HOME/cadhost/registry.db).\n"
    "\n"
    "  cadreg export [KEY] [FILE]          KEY (default: all of HKEY_LOCAL_MACHINE) with its subkeys\n"
    "                                      and values as registry-editor text, to FILE or standard output\n"
    "  cadreg import FILE                  such text back into the store, all of it or, on an error,\n"
    "                                      nothing; [-KEY] deletes a key tree, \"name\"=- a value\n"
    "  cadreg list KEY                     the subkeys (ending in \\) and the values of KEY\n"
    "  cadreg get KEY NAME                 one value: a text as it is, a number in decimal\n"
    "  cadreg set KEY NAME text|dword VALUE  sets a value (making the key); a dword in decimal or 0x hex\n"
    "  cadreg delete KEY [NAME]            deletes a value, or without NAME the key with its subkeys\n"
    "\n"
    "KEY is a path with \\ between its levels, with or without the HKEY_LOCAL_MACHINE\\ prefix.\n"
    "NAME \"\" is the key's default value, written @ in the text.\n"
    "\n"
    "Text format: the line \"Windows Registry Editor Version 5.00\", a blank line, then for each key a\n"
    "line [HKEY_LOCAL_MACHINE\\...] followed by its values and a blank line:\n"
    "  \"name\"=\"text\"     a text; inside quotes \\\\ is a backslash, \\\" a quote, and, so that texts\n"
    "                    with line breaks keep them, \\n a line feed and \\r a carriage return\n"
    "  \"name\"=dword:0000002a  a 32-bit number in hexadecimal\n"
    "  \"name\"=hex:01,ff  bytes of a binary value; hex(N): bytes of a value of type N (hexadecimal),\n"
    "                    also used for texts that are not UTF-8 or hold a NUL and numbers not of 4 bytes;\n"
    "                    a line ending in \\ goes on on the next line\n"
    "Lines beginning with ; are comments.\n"
    "\n"
    "The store is checked when it is opened. A damaged store is kept beside as FILE.damaged and a new one\n"
    "made in its place with what could still be read from it; an export or a list of it then ends with\n"
    "status 1.\n";

// Export writes this line followed by a blank line, and Parser::parse requires it, after trimming,
// as the text's first line.
const char kHeader[] = "Windows Registry Editor Version 5.00";
// The only root cadreg accepts. relativeKey and the parser compare against it without regard to
// case, and fullKey puts it back in front of a relative path.
const QString kRootName = QStringLiteral("HKEY_LOCAL_MACHINE");

// Every error in the tool is thrown as a Failure. main catches it, turns its line breaks into
// spaces so that each error stays on one line, and prints it after "cadreg: ".
class Failure {
public:
    explicit Failure(QString message) : text(std::move(message)) {}
    QString text;
};

// Turns a store result code into the words of an error message. Codes it does not know come out as
// "error N".
QString describe(int32_t rc)
{
    switch (rc) {
    case ERROR_FILE_NOT_FOUND: return QStringLiteral("not found");
    case ERROR_INVALID_PARAMETER: return QStringLiteral("invalid key or value name");
    case ERROR_KEY_DELETED: return QStringLiteral("the key was deleted");
    case ERROR_ACCESS_DENIED: return QStringLiteral("the registry store %1 is only read").arg(registryPath());
    // A failed read or write is told apart in this order: first a busy store, then a write failure
    // the store gave a reason for, else a store that cannot be used at all.
    case ERROR_REGISTRY_IO_FAILED:
        if (registryBusy())
            return QStringLiteral("the registry store %1 is busy: %2; try again when it is done")
                .arg(registryPath(), registryWriteFailure());
        if (const QString why = registryWriteFailure(); !why.isEmpty())
            return QStringLiteral("the registry store %1 could not be written (%2)").arg(registryPath(), why);
        return QStringLiteral("the registry store %1 cannot be used").arg(registryPath());
    default: return QStringLiteral("error %1").arg(rc);
    }
}

// "HKEY_LOCAL_MACHINE\a\b", "hkey_local_machine", "a\b" -> the path below the root; another
// root ("HKEY_CURRENT_USER\...") is none of ours.
std::optional<QString> relativeKey(const QString& key)
{
    // The prefix is compared without regard to case, so "hkey_local_machine\a" gives "a".
    // "HKEY_LOCAL_MACHINE\" gives the empty path, which is the root itself.
    if (key.startsWith(kRootName, Qt::CaseInsensitive)) {
        if (key.size() == kRootName.size())
            return QString();
        // A name that merely starts with the root, such as "HKEY_LOCAL_MACHINEX", is not ours
        // because the next character is not a backslash.
        if (key.at(kRootName.size()) == u'\\')
            return key.mid(kRootName.size() + 1);
        return std::nullopt;
    }
    // Only the first level is checked: "HKEY_CURRENT_USER\x" is refused, while "Software\x" is
    // returned unchanged as a path below the root.
    if (key.section(u'\\', 0, 0).startsWith(QStringLiteral("HKEY_"), Qt::CaseInsensitive))
        return std::nullopt;
    return key;
}

// The path as the store spells it (a key given in another case is exported with its own names).
QString storedSpelling(const QString& relative)
{
    // A single trailing backslash is dropped, so "a\b\" and "a\b" are spelled the same way.
    QString path = relative.endsWith(u'\\') ? relative.chopped(1) : relative;
    if (path.isEmpty())
        return path;
    QStringList spelled;
    HKEY parent = HKEY_LOCAL_MACHINE;
    for (const QString& part : path.split(u'\\')) {
        QString name, match = part;
        // Each level is found by a linear walk of the parent's subkeys, comparing case-folded
        // names; the first match wins. A part with no match keeps its spelling as typed.
        for (uint32_t i = 0; RegEnumKeyEx(parent, i, &name) == ERROR_SUCCESS; ++i)
            if (name.toCaseFolded() == part.toCaseFolded()) {
                match = name;
                break;
            }
        spelled << match;
        HKEY next = 0;
        // The key is opened with the part as typed. If that fails, the path is returned as given
        // and the spellings found so far are discarded.
        const bool ok = RegOpenKeyEx(parent, part, &next) == ERROR_SUCCESS;
        // Only handles this function opened are closed; the root handle never is.
        if (parent != HKEY_LOCAL_MACHINE)
            RegCloseKey(parent);
        if (!ok)
            return path;
        parent = next;
    }
    if (parent != HKEY_LOCAL_MACHINE)
        RegCloseKey(parent);
    return spelled.join(u'\\');
}

// "" gives "HKEY_LOCAL_MACHINE", and "a\b" gives "HKEY_LOCAL_MACHINE\a\b".
QString fullKey(const QString& relative)
{
    return relative.isEmpty() ? kRootName : kRootName + u'\\' + relative;
}

QString quote(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    out += u'"';
    return out;
}

// Each byte becomes two lowercase hexadecimal digits, joined by commas: the bytes 1 and 255 give
// "01,ff". Empty data gives an empty string, so the line ends right after the colon.
QString hexBytes(const QByteArray& data)
{
    QStringList bytes;
    for (char b : data)
        bytes << QStringLiteral("%1").arg(uint(uchar(b)), 2, 16, QChar(u'0'));
    return bytes.join(u',');
}

// The text of a REG_SZ value when it is one UTF-8 text ended by its only NUL.
std::optional<QString> plainText(const QByteArray& data)
{
    // Refuses empty data, data without a final NUL, and data with a NUL before its last byte.
    // formatData then writes such values as hex(N): bytes, which keeps them exact.
    if (data.isEmpty() || data.back() != '\0' || data.indexOf('\0') != data.size() - 1)
        return std::nullopt;
    const QByteArray body = data.chopped(1);
    if (!isValidUtf8(std::string_view(body.constData(), size_t(body.size()))))
        return std::nullopt;
    return QString::fromUtf8(body);
}

// Picks the most readable form the parser can read back. A text or number that does not fit that
// form falls through to the raw bytes.
QString formatData(uint32_t type, const QByteArray& data)
{
    if (type == REG_SZ)
        if (auto text = plainText(data))
            return quote(*text);
    if (type == REG_DWORD && data.size() == 4) {
        // The four bytes are read little-endian, so 2a 00 00 00 gives "dword:0000002a". A
        // REG_DWORD of any other size is written as hex(N).
        const uint32_t v = uint32_t(uchar(data[0])) | uint32_t(uchar(data[1])) << 8 | uint32_t(uchar(data[2])) << 16 |
                           uint32_t(uchar(data[3])) << 24;
        return QStringLiteral("dword:%1").arg(v, 8, 16, QChar(u'0'));
    }
    if (type == REG_BINARY)
        return QStringLiteral("hex:") + hexBytes(data);
    // The type number is written in lowercase hexadecimal without padding, matching the hex(N)
    // head that parseValue reads.
    return QStringLiteral("hex(%1):").arg(type, 0, 16) + hexBytes(data);
}

QString formatValue(const QString& name, uint32_t type, const QByteArray& data)
{
    // The empty name is the key's default value and is written @, which parseValue reads back as
    // the empty name.
    return (name.isEmpty() ? QStringLiteral("@") : quote(name)) + u'=' + formatData(type, data);
}

// Opens a path below the root, or throws a Failure naming the full key. The caller owns the handle
// and closes it with a KeyCloser.
HKEY openKey(const QString& relative)
{
    HKEY key = 0;
    const int32_t rc = RegOpenKeyEx(HKEY_LOCAL_MACHINE, relative, &key);
    if (rc != ERROR_SUCCESS)
        throw Failure(QStringLiteral("%1: %2").arg(fullKey(relative), describe(rc)));
    return key;
}

// Closes the handle when the scope ends, including when a Failure passes through, so each
// command's opened key is released on every path.
struct KeyCloser {
    HKEY key;
    ~KeyCloser() { RegCloseKey(key); }
};

void exportOneKey(const QString& relative, HKEY key, QString& out)
{
    // Such a name would break the [..] line across two lines, and the parser could not read it
    // back. Value names need no such check because quote escapes their line breaks.
    if (relative.contains(u'\n') || relative.contains(u'\r'))
        throw Failure(QStringLiteral("%1: a key name holds a line break, which the text cannot carry")
                          .arg(quote(fullKey(relative))));
    out += u'[' + fullKey(relative) + QStringLiteral("]\n");
    QString name;
    uint32_t type = 0;
    QByteArray data;
    // Values are enumerated by index until the store reports anything other than success.
    for (uint32_t i = 0; RegEnumValue(key, i, &name, &type, &data) == ERROR_SUCCESS; ++i)
        out += formatValue(name, type, data) + u'\n';
    out += u'\n';
}

// The key and its subkeys, each before its subkeys. The walk keeps its own stack of the keys open
// along the path rather than recursing, so that a tree of any depth is exported.
void exportKey(const QString& relative, HKEY key, QString& out)
{
    // One open key on the path being walked. It holds the names of its subkeys, listed once when
    // the key was entered, and the index of the next one to visit.
    struct Level {
        QString path;
        HKEY key;
        QStringList children;
        qsizetype next = 0;
    };
    std::vector<Level> path;
    // Writes the key before it lists its children, so each key appears in the text before its
    // subkeys.
    const auto enter = [&](const QString& at, HKEY opened) {
        exportOneKey(at, opened, out);
        Level level{at, opened, {}, 0};
        QString name;
        for (uint32_t i = 0; RegEnumKeyEx(opened, i, &name) == ERROR_SUCCESS; ++i)
            level.children << name;
        path.push_back(std::move(level));
    };
    // Index 0 is skipped because that handle belongs to the caller, and cmdExport's KeyCloser
    // closes it.
    const auto closeAll = [&] {
        for (size_t i = 1; i < path.size(); ++i)
            RegCloseKey(path[i].key);
    };
    try {
        enter(relative, key);
        while (!path.empty()) {
            Level& top = path.back();
            // Once all of a key's children are done, the key is closed (unless it is the caller's
            // root handle) and the walk returns to its parent.
            if (top.next >= top.children.size()) {
                if (path.size() > 1)
                    RegCloseKey(top.key);
                path.pop_back();
                continue;
            }
            const QString& child = top.children[top.next++];
            // The new path is computed as a copy before enter pushes a level, because that push
            // may move the vector and invalidate top and child. Children of the root have no
            // leading backslash.
            const QString at = top.path.isEmpty() ? child : top.path + u'\\' + child;
            HKEY sub = 0;
            if (RegOpenKeyEx(top.key, child, &sub) != ERROR_SUCCESS)
                continue;  // deleted meanwhile by another process
            try {
                enter(at, sub);
            } catch (...) {
                RegCloseKey(sub);
                throw;
            }
        }
    } catch (...) {
        closeAll();
        throw;
    }
}

// Both the count written and the flush are checked, so a full disk or a closed pipe becomes a
// Failure instead of a silently truncated output.
void writeOut(const QByteArray& bytes)
{
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) || std::fflush(stdout) != 0)
        throw Failure(QStringLiteral("cannot write to standard output"));
}

int cmdExport(const QStringList& args)
{
    if (args.size() > 2)
        throw Failure(QStringLiteral("export takes at most a key and a file"));
    // With no arguments, value(0) is the empty string, which relativeKey passes through, so the
    // whole of HKEY_LOCAL_MACHINE is exported.
    const auto relative = relativeKey(args.value(0));
    if (!relative)
        throw Failure(QStringLiteral("%1: not a key of HKEY_LOCAL_MACHINE").arg(args.value(0)));
    HKEY key = openKey(*relative);
    KeyCloser closer{key};
    QString text = QString::fromLatin1(kHeader) + QStringLiteral("\n\n");
    // The key was opened with the path as typed, but its lines are written with the store's own
    // spelling. The whole text is built in memory first, so nothing is written if the walk fails.
    exportKey(storedSpelling(*relative), key, text);
    const QByteArray bytes = text.toUtf8();
    if (args.size() == 2) {
        if (!replaceFile(args[1], bytes))
            throw Failure(QStringLiteral("cannot write %1 (%2)").arg(args[1], QString::fromLocal8Bit(std::strerror(errno))));
    } else {
        writeOut(bytes);
    }
    return 0;
}

// --- import ---------------------------------------------------------------------------------

struct Op {
    // One step of an import, in file order, with the line it came from for error messages. Key
    // steps use only key; value steps also use name, type and data.
    enum Kind { CreateKey, DeleteTree, SetValue, DeleteValue } kind;
    int line;
    QString key;
    QString name;
    uint32_t type = 0;
    QByteArray data;
};

// The lines of a decoded text one after the other, as decodeTextLines cuts them, without a
// copy of each: a text of one long value is held once.
class Lines {
public:
    // Empty text is done at once and yields no lines at all.
    explicit Lines(const QString& text) : m_text(text), m_done(text.isEmpty())
    {
        // Dropping the final line feed means "a\n" yields a single line rather than "a" followed
        // by an empty line.
        if (m_text.endsWith(u'\n'))
            m_text.chop(1);  // no empty last line
    }
    std::optional<QStringView> next()
    {
        if (m_done)
            return std::nullopt;
        qsizetype end = m_text.indexOf(u'\n', m_at);
        if (end < 0) {
            end = m_text.size();
            m_done = true;
        }
        // Lines returns views into the caller's QString, so the Lines object and its views must
        // not outlive that text.
        QStringView line = m_text.mid(m_at, end - m_at);
        m_at = end + 1;
        // Trailing carriage returns are removed, so text with CRLF line ends parses the same as
        // text with LF.
        while (line.endsWith(u'\r'))
            line.chop(1);
        return line;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
    bool m_done;
};

// The bytes of a hex list ("01,ff,..."), given a piece at a time (the lines of a value that goes
// on over lines), cut into items at commas only, as if the pieces were one text.
class HexList {
public:
    // Appends each byte it accepts to the caller's array.
    explicit HexList(QByteArray& out) : m_out(out) {}
    // The item that is not a byte, when there is one.
    std::optional<QString> add(QStringView piece)
    {
        // Records whether any piece held more than blanks. That way "hex:" with nothing after it
        // gives empty data instead of an error for an empty item.
        m_given = m_given || !piece.trimmed().isEmpty();
        // Characters collect into the current item across pieces until a comma. A byte split at a
        // line end, "0\" then "1", therefore reads as 01.
        for (QChar c : piece) {
            if (c != u',') {
                m_item += c;
                continue;
            }
            if (auto bad = take())
                return bad;
        }
        return std::nullopt;
    }
    // Takes the item after the last comma. A trailing comma leaves an empty item, which take
    // reports as the empty string, so "01," is an error.
    std::optional<QString> finish() { return m_given ? take() : std::nullopt; }

private:
    std::optional<QString> take()
    {
        const QStringView b = QStringView(m_item).trimmed();
        bool ok = false;
        const uint v = b.toUInt(&ok, 16);
        // An item must be one or two hexadecimal digits after trimming; "100" and "0ff" are both
        // refused.
        if (!ok || b.isEmpty() || b.size() > 2 || v > 0xFF)
            return b.toString();
        m_out.append(char(v));
        // Resizing to zero empties the item but keeps its capacity for the next byte.
        m_item.resize(0);
        return std::nullopt;
    }
    QByteArray& m_out;
    QString m_item;
    bool m_given = false;
};

class Parser {
public:
    Parser(const QString& file) : m_file(file) {}

    // raw is taken by value so that it can be released once decoded. The result is the full list
    // of steps, built before the store is touched.
    std::vector<Op> parse(QByteArray raw)
    {
        // UTF-16 as other registry editors write it, or a text saved in the system's code page.
        const QString text = decodeTextFile(raw);
        raw = QByteArray();  // the text is held once, decoded
        Lines lines(text);
        std::vector<Op> ops;
        bool headerSeen = false;
        std::optional<QString> current;
        // m_line counts every line read, including the continuation lines that parseValue takes
        // from `lines`.
        m_line = 0;
        while (const std::optional<QStringView> next = lines.next()) {
            ++m_line;
            const QStringView line = next->trimmed();
            // The first line must be the header. An empty text never enters this loop and is
            // caught after it instead.
            if (!headerSeen) {
                if (line != QLatin1String(kHeader))
                    fail(QStringLiteral("the text must begin with \"%1\"").arg(QLatin1String(kHeader)));
                headerSeen = true;
                continue;
            }
            // Blank lines and ; comments are skipped anywhere after the header, though not inside
            // a hex value's continuation lines, which parseValue reads itself.
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            if (line.startsWith(u'[')) {
                // A bare "[" has no closing bracket. "[]" passes this check but yields an empty
                // name, which the rooted test then refuses.
                if (!line.endsWith(u']') || line.size() < 2)
                    fail(QStringLiteral("a key line must end with ]"));
                QString inner = line.mid(1, line.size() - 2).toString();
                const bool remove = inner.startsWith(u'-');
                if (remove)
                    inner.remove(0, 1);
                // In the text every key names its root.
                const bool rooted = inner.startsWith(kRootName, Qt::CaseInsensitive);
                const auto relative = relativeKey(inner);
                if (!rooted || !relative)
                    fail(QStringLiteral("%1 is not a key of HKEY_LOCAL_MACHINE").arg(inner));
                if (!validPath(*relative))
                    fail(QStringLiteral("%1 is not a valid key path").arg(inner));
                if (remove && relative->isEmpty())
                    fail(QStringLiteral("HKEY_LOCAL_MACHINE itself cannot be deleted"));
                ops.push_back({remove ? Op::DeleteTree : Op::CreateKey, m_line, *relative, {}, 0, {}});
                // After a [-KEY] line there is no current key, so a value line that follows fails
                // as being outside a key until the next [KEY] line.
                current = remove ? std::nullopt : relative;
                continue;
            }
            if (line.startsWith(u'"') || line.startsWith(u'@')) {
                if (!current)
                    fail(QStringLiteral("a value outside a key"));
                // For a hex list this call may consume further lines from `lines`.
                Op op = parseValue(line, lines);
                op.key = *current;
                ops.push_back(std::move(op));
                continue;
            }
            fail(QStringLiteral("unexpected text: %1").arg(line.left(40)));
        }
        if (!headerSeen) {
            m_line = 1;
            fail(QStringLiteral("the text must begin with \"%1\"").arg(QLatin1String(kHeader)));
        }
        return ops;
    }

private:
    // Reports the file and the current line. The function is noreturn, so callers need nothing
    // after it.
    [[noreturn]] void fail(const QString& message) const
    {
        throw Failure(QStringLiteral("%1 line %2: %3").arg(m_file).arg(m_line).arg(message));
    }

    // The empty path is the root and is valid. A single trailing backslash is allowed: "a\" is
    // checked as "a", but "a\\" leaves an empty part and is refused, as are parts longer than 255
    // characters.
    static bool validPath(const QString& relative)
    {
        if (relative.isEmpty())
            return true;
        const QString path = relative.endsWith(u'\\') ? relative.chopped(1) : relative;
        for (const QString& part : path.split(u'\\'))
            if (part.isEmpty() || part.size() > 255)
                return false;
        return true;
    }

    // Reads a quoted text at `pos` (on the opening quote); `pos` ends after the closing quote.
    QString quoted(QStringView line, qsizetype& pos) const
    {
        // For the line "a\"b"=..., this reads a"b and leaves pos on the =.
        QString out;
        for (++pos; pos < line.size(); ++pos) {
            const QChar c = line[pos];
            if (c == u'"') {
                ++pos;
                return out;
            }
            if (c != u'\\') {
                out += c;
                continue;
            }
            // A backslash as the last character of the line falls out of the loop into the
            // missing-quote error.
            if (++pos >= line.size())
                break;
            switch (line[pos].unicode()) {
            case '\\': out += u'\\'; break;
            case '"': out += u'"'; break;
            case 'n': out += u'\n'; break;
            case 'r': out += u'\r'; break;
            // Any other escape fails, so a quoted text means exactly what quote wrote.
            default: fail(QStringLiteral("unknown escape \\%1 in a quoted text").arg(line[pos]));
            }
        }
        fail(QStringLiteral("a quoted text without its closing quote"));
    }

    // The value of a line; a hex list may go on over the lines that follow, each ending in a
    // backslash but the last. The bytes are read a line at a time, in time and room linear in
    // the text.
    Op parseValue(QStringView line, Lines& lines)
    {
        // The key is left empty here; parse fills it in from the current key.
        Op op{Op::SetValue, m_line, {}, {}, 0, {}};
        qsizetype pos = 0;
        // @ names the default value, whose name stays empty.
        if (line.startsWith(u'@'))
            pos = 1;
        else
            op.name = quoted(line, pos);
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        if (pos >= line.size() || line[pos] != u'=')
            fail(QStringLiteral("= expected after the value name"));
        ++pos;
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        const QStringView rest = line.mid(pos);
        // "name"=- deletes the value rather than setting it.
        if (rest == u"-") {
            op.kind = Op::DeleteValue;
        } else if (rest.startsWith(u'"')) {
            qsizetype p = 0;
            const QString text = quoted(rest, p);
            // Anything after the closing quote fails, including a ; comment.
            if (!rest.mid(p).trimmed().isEmpty())
                fail(QStringLiteral("text after the closing quote"));
            op.type = REG_SZ;
            // The text is stored as UTF-8 with one terminating NUL, the shape plainText accepts
            // when exporting.
            op.data = text.toUtf8() + QByteArray(1, '\0');
        } else if (rest.startsWith(QStringLiteral("dword:"), Qt::CaseInsensitive)) {
            const QStringView digits = rest.mid(6).trimmed();
            bool ok = false;
            const uint v = digits.toUInt(&ok, 16);
            // Signs and more than eight digits are refused explicitly. dword:2a gives the
            // little-endian bytes 2a 00 00 00.
            if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+') || digits.startsWith(u'-'))
                fail(QStringLiteral("dword: needs 1 to 8 hexadecimal digits"));
            op.type = REG_DWORD;
            op.data = QByteArray(4, '\0');
            for (int b = 0; b < 4; ++b)
                op.data[b] = char((v >> (8 * b)) & 0xFF);
        } else if (rest.startsWith(QStringLiteral("hex"), Qt::CaseInsensitive)) {
            // head is computed before colon is checked. When colon is -1, left(-1) gives the whole
            // text, but the check that follows fails first.
            qsizetype colon = rest.indexOf(u':');
            const QStringView head = rest.left(colon);
            if (colon < 0)
                fail(QStringLiteral("hex needs a colon"));
            if (head.compare(QStringLiteral("hex"), Qt::CaseInsensitive) == 0) {
                op.type = REG_BINARY;
            } else {
                bool ok = false;
                // The head must read hex(N). "hex(7)" gives the type 7, while "hex()" leaves no
                // digits, so toUInt fails.
                if (!head.endsWith(u')') || head.mid(3, 1) != u"(")
                    fail(QStringLiteral("hex(N): expected"));
                op.type = head.mid(4, head.size() - 5).toUInt(&ok, 16);
                if (!ok)
                    fail(QStringLiteral("hex(N): needs a hexadecimal type"));
            }
            HexList bytes(op.data);
            // The line where the value began is remembered so that a bad byte is reported there,
            // even when it sits on a later continuation line.
            const int first = m_line;
            QStringView piece = rest.mid(colon + 1);
            std::optional<QString> bad;
            for (;;) {
                // A trailing backslash means the list goes on; the next line is taken straight
                // from `lines`, so parse never sees it.
                const bool goesOn = piece.endsWith(u'\\');
                if (goesOn)
                    piece.chop(1);
                if ((bad = bytes.add(piece)))
                    break;
                // If the text ends while a continuation is still pending, the list simply ends
                // there.
                const std::optional<QStringView> next = goesOn ? lines.next() : std::nullopt;
                if (!next)
                    break;
                ++m_line;
                piece = next->trimmed();
            }
            // The item after the last comma is only checked by finish, so a bad final byte is
            // caught here.
            if (bad || (bad = bytes.finish())) {
                m_line = first;
                fail(QStringLiteral("%1 is not a byte in hexadecimal").arg(*bad));
            }
        } else {
            fail(QStringLiteral("unknown value: %1").arg(rest.left(40)));
        }
        return op;
    }

    QString m_file;
    int m_line = 0;
};

int cmdImport(const QStringList& args)
{
    if (args.size() != 1)
        throw Failure(QStringLiteral("import takes one file"));
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("cannot read %1").arg(args[0]));
    // The whole file is parsed before any change, so a syntax error anywhere leaves the store
    // untouched.
    const std::vector<Op> ops = Parser(args[0]).parse(file.readAll());

    // Changes go through this transaction, and commit is reached only after every step succeeded.
    // This is how the usage's all-or-nothing import is kept.
    RegTransaction tx;
    HKEY current = 0;
    // Closes the open key before throwing, so a failed step leaks no handle.
    auto fail = [&](const Op& op, int32_t rc) {
        if (current)
            RegCloseKey(current);
        throw Failure(QStringLiteral("%1 line %2: %3").arg(args[0]).arg(op.line).arg(describe(rc)));
    };
    for (const Op& op : ops) {
        int32_t rc = ERROR_SUCCESS;
        switch (op.kind) {
        // Each key line closes the previous key and creates or opens the next one; the values that
        // follow are written to it.
        case Op::CreateKey:
            if (current)
                RegCloseKey(current);
            current = 0;
            rc = RegCreateKeyEx(HKEY_LOCAL_MACHINE, op.key, &current);
            break;
        case Op::DeleteTree:
            // Deleting a key tree or value that is already absent is not an error during import.
            rc = RegDeleteTree(HKEY_LOCAL_MACHINE, op.key);
            if (rc == ERROR_FILE_NOT_FOUND)
                rc = ERROR_SUCCESS;
            break;
        case Op::SetValue:
            // The parser emits values only after a [KEY] line, so current is the key created by
            // the last CreateKey step.
            rc = RegSetValueEx(current, op.name, op.type, op.data.constData(), uint32_t(op.data.size()));
            break;
        case Op::DeleteValue:
            rc = RegDeleteValue(current, op.name);
            if (rc == ERROR_FILE_NOT_FOUND)
                rc = ERROR_SUCCESS;
            break;
        }
        if (rc != ERROR_SUCCESS)
            fail(op, rc);
    }
    if (current)
        RegCloseKey(current);
    const int32_t rc = tx.commit();
    if (rc != ERROR_SUCCESS)
        throw Failure(QStringLiteral("%1: nothing imported: %2").arg(args[0], describe(rc)));
    return 0;
}

// --- single keys and values --------------------------------------------------------------------

QString keyArg(const QString& arg)
{
    // Like relativeKey, but it throws for a key under another root.
    const auto relative = relativeKey(arg);
    if (!relative)
        throw Failure(QStringLiteral("%1: not a key of HKEY_LOCAL_MACHINE").arg(arg));
    return *relative;
}

int cmdList(const QStringList& args)
{
    if (args.size() != 1)
        throw Failure(QStringLiteral("list takes one key"));
    HKEY key = openKey(keyArg(args[0]));
    KeyCloser closer{key};
    QString out, name;
    uint32_t type = 0;
    QByteArray data;
    // Subkeys are listed first, each ending in a backslash, for example "Software\". Values follow
    // in the export format.
    for (uint32_t i = 0; RegEnumKeyEx(key, i, &name) == ERROR_SUCCESS; ++i)
        out += name + QStringLiteral("\\\n");
    for (uint32_t i = 0; RegEnumValue(key, i, &name, &type, &data) == ERROR_SUCCESS; ++i)
        out += formatValue(name, type, data) + u'\n';
    // Nothing is written until both enumerations are done.
    writeOut(out.toUtf8());
    return 0;
}

int cmdGet(const QStringList& args)
{
    if (args.size() != 2)
        throw Failure(QStringLiteral("get takes a key and a value name"));
    const QString relative = keyArg(args[0]);
    HKEY key = openKey(relative);
    KeyCloser closer{key};
    uint32_t type = 0, size = 0;
    // The first query passes no buffer, only to learn the size. The second fills a buffer of that
    // size, and size then holds the bytes actually given.
    int32_t rc = RegQueryValueEx(key, args[1], &type, nullptr, &size);
    QByteArray data(qsizetype(size), '\0');
    if (rc == ERROR_SUCCESS)
        rc = RegQueryValueEx(key, args[1], &type, data.data(), &size);
    if (rc != ERROR_SUCCESS)
        throw Failure(QStringLiteral("%1 %2: %3").arg(fullKey(relative), quote(args[1]), describe(rc)));
    data.truncate(qsizetype(size));
    QString out;
    // A plain text is printed without quotes and a four-byte number in decimal, so dword 2a prints
    // 42. Anything else is printed in its export form.
    if (type == REG_SZ && plainText(data))
        out = *plainText(data);
    else if (type == REG_DWORD && data.size() == 4)
        out = QString::number(uint32_t(uchar(data[0])) | uint32_t(uchar(data[1])) << 8 |
                              uint32_t(uchar(data[2])) << 16 | uint32_t(uchar(data[3])) << 24);
    else
        out = formatData(type, data);
    writeOut((out + u'\n').toUtf8());
    return 0;
}

int cmdSet(const QStringList& args)
{
    if (args.size() != 4)
        throw Failure(QStringLiteral("set takes a key, a value name, text or dword, and the value"));
    const QString relative = keyArg(args[0]);
    int32_t rc;
    HKEY key = 0;
    // The key is created if it does not exist, as the usage says.
    rc = RegCreateKeyEx(HKEY_LOCAL_MACHINE, relative, &key);
    if (rc != ERROR_SUCCESS)
        throw Failure(QStringLiteral("%1: %2").arg(fullKey(relative), describe(rc)));
    KeyCloser closer{key};
    // The type word must be exactly "text" or "dword", matched case-sensitively.
    if (args[2] == u"text") {
        rc = RegSetString(key, args[1], args[3]);
    } else if (args[2] == u"dword") {
        bool ok = false;
        const QString v = args[3];
        // "0x2A" and "42" both give 42. Anything above 0xFFFFFFFF is refused by the check that
        // follows.
        const qulonglong n = v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? v.mid(2).toULongLong(&ok, 16)
                                                                                       : v.toULongLong(&ok, 10);
        if (!ok || n > 0xFFFFFFFFull)
            throw Failure(QStringLiteral("%1 is not a 32-bit number").arg(v));
        rc = RegSetDword(key, args[1], uint32_t(n));
    } else {
        throw Failure(QStringLiteral("the type must be text or dword, not %1").arg(args[2]));
    }
    if (rc != ERROR_SUCCESS)
        throw Failure(QStringLiteral("%1 %2: %3").arg(fullKey(relative), quote(args[1]), describe(rc)));
    return 0;
}

int cmdDelete(const QStringList& args)
{
    if (args.isEmpty() || args.size() > 2)
        throw Failure(QStringLiteral("delete takes a key and maybe a value name"));
    const QString relative = keyArg(args[0]);
    int32_t rc;
    // Deleting a value needs the key to exist, because openKey throws otherwise.
    if (args.size() == 2) {
        HKEY key = openKey(relative);
        KeyCloser closer{key};
        rc = RegDeleteValue(key, args[1]);
    } else {
        // relativeKey returns "\" unchanged because it has no HKEY_ prefix, so that spelling of
        // the root is refused here as well.
        if (relative.isEmpty() || relative == u"\\")
            throw Failure(QStringLiteral("HKEY_LOCAL_MACHINE itself cannot be deleted"));
        // Unlike import, deleting a key that is missing is reported as an error.
        rc = RegDeleteTree(HKEY_LOCAL_MACHINE, relative);
    }
    if (rc != ERROR_SUCCESS)
        throw Failure(QStringLiteral("%1%2: %3")
                          .arg(fullKey(relative), args.size() == 2 ? u' ' + quote(args[1]) : QString(), describe(rc)));
    return 0;
}

// Command names are matched exactly and case-sensitively.
int runCommand(const QString& command, const QStringList& args)
{
    if (command == u"export")
        return cmdExport(args);
    if (command == u"import")
        return cmdImport(args);
    if (command == u"list")
        return cmdList(args);
    if (command == u"get")
        return cmdGet(args);
    if (command == u"set")
        return cmdSet(args);
    if (command == u"delete")
        return cmdDelete(args);
    throw Failure(QStringLiteral("unknown command %1 (cadreg --help lists them)").arg(command));
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    // Arguments are decoded with the local 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // With no arguments the usage goes to standard error with status 1; with a help word it goes
    // to standard output with status 0.
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help") {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 1 : 0;
    }
    const QString command = args.takeFirst();
    // rc stays 1 when a Failure or any std::exception ends the command.
    int rc = 1;
    try {
        rc = runCommand(command, args);
    } catch (const Failure& f) {
        QString text = f.text;
        text.replace(u'\n', u' ');
        std::fprintf(stderr, "cadreg: %s\n", text.toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cadreg: %s\n", e.what());
    }
    // What the store found wrong with its file, and what it did about it.
    const RegistryNotice notice = takeRegistryNotice();
    // Each non-empty line of the notice is printed on its own line with the "cadreg: " prefix.
    for (const QString& line : notice.text.split(u'\n', Qt::SkipEmptyParts))
        std::fprintf(stderr, "cadreg: %s\n", line.toUtf8().constData());
    // An export or a list of a damaged store holds only what could still be read from it.
    if ((command == u"export" || command == u"list") && notice.trouble == RegistryTrouble::Damaged)
        rc = 1;
    return rc;
}
