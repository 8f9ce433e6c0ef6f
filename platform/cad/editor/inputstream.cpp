/*
 * Gathers everything the command line reads (typed keys, posted texts and script lines) into one
 * pending buffer and cuts it into entries. take asks an installed supplier first, then scans the
 * buffer, refilling it from the queue on idle takes and then from script lines one at a time until
 * an entry is complete. scan splits at line ends, and at blanks unless blanks are allowed, keeping
 * quoted text and open Lisp expressions whole. Escape and the two separators are cancels. A
 * partial scan is cached so appended text is not scanned twice.
 */
#include "cad/inputstream.h"
#include "os/codepage.h"

#include <QFile>

namespace cad {

InputStream& inputStream()
{
    static InputStream* stream = new InputStream;  // lives as long as the process
    return *stream;
}

void InputStream::setBuffer(const QString& text)
{
    // Every replacement drops the cached scan, even an unchanged one; only appendToBuffer keeps
    // it, since appending cannot change what was already scanned.
    m_scan.valid = false;
    if (text == m_buffer)
        return;
    m_buffer = text;
    emit pendingTextChanged(m_buffer);
}

void InputStream::appendToBuffer(const QString& text)
{
    if (text.isEmpty())
        return;
    m_buffer += text;
    emit pendingTextChanged(m_buffer);
}

void InputStream::type(const QString& keys)
{
    if (keys.isEmpty())
        return;
    m_scriptInBuffer = false;
    m_personInBuffer = false;
    appendToBuffer(keys);
    emit keysArrived();
    emit inputArrived();
}

void InputStream::typeByPerson(const QString& keys)
{
    if (keys.isEmpty())
        return;
    // Keys count as a person's only when they start an empty buffer or follow a person's keys.
    const bool person = m_buffer.isEmpty() || m_personInBuffer;
    m_scriptInBuffer = false;
    m_personInBuffer = person;
    appendToBuffer(keys);
    emit keysArrived();
    emit inputArrived();
}

void InputStream::backspace()
{
    if (!m_buffer.isEmpty())
        setBuffer(m_buffer.chopped(1));
}

void InputStream::postQueued(const QString& text)
{
    if (text.isEmpty())
        return;
    m_queued << text;
    emit inputArrived();
}

bool InputStream::startScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A script declares no encoding: one written on an older system is in its code page.
    m_lines.clear();
    for (const QString& line : os::decodeTextLines(file.readAll()))
        m_lines.push_back(line);
    emit inputArrived();
    return true;
}

void InputStream::addLines(const QStringList& lines)
{
    for (const QString& line : lines)
        m_lines.push_back(line);
    emit inputArrived();
}

void InputStream::clear()
{
    m_queued.clear();
    m_lines.clear();
    setBuffer({});
    emit inputArrived();
}

std::optional<InputStream::Entry> InputStream::scan(Mode mode)
{
    const QString& buf = m_buffer;
    const qsizetype n = buf.size();
    qsizetype i = 0;
    qsizetype start = 0;
    bool lisp = false;
    int depth = 0;
    bool inQuote = false;
    if (m_scan.valid && m_scan.mode == mode) {
        // Only text came after what the last scan found incomplete: go on from where it stopped.
        i = m_scan.at;
        start = m_scan.start;
        lisp = m_scan.lisp;
        depth = m_scan.depth;
        inQuote = m_scan.inQuote;
    } else {
        // Only commands skip leading blanks and line ends; in answer modes an immediate line end
        // gives an empty entry.
        if (mode == Mode::Command)
            while (i < n && (buf[i] == u' ' || buf[i] == u'\t' || buf[i] == u'\n' || buf[i] == u'\r'))
                ++i;
        start = i;
        lisp = i < n && buf[i] == u'(';
    }
    for (; i < n; ++i) {
        const QChar c = buf[i];
        const Source source = m_scriptInBuffer ? Source::Script : Source::Keys;
        if (c == kEscape || c == kRecordSeparator || c == kFileSeparator) {
            // Text gathered before the cancel is discarded with it; the entry has no text, and its
            // second flag is set for the separators but not for Escape.
            setBuffer(buf.mid(i + 1));
            return Entry{true, c != kEscape, {}, source, m_personInBuffer};
        }
        const bool lineEnd = c == u'\n' || c == u'\r';
        if (inQuote) {
            // Inside a Lisp string a backslash skips the next character, so \" does not end the
            // string.
            if (lisp && c == u'\\') {
                ++i;  // an escaped character inside a Lisp string
                continue;
            }
            if (c == u'"')
                inQuote = false;
            // Outside Lisp a line end still ends the entry inside an unclosed quote; in Lisp it
            // belongs to the string.
            if (!lineEnd || lisp)
                continue;
        } else if (c == u'"') {
            inQuote = true;
            continue;
        }
        if (lisp && !inQuote) {
            if (c == u'(')
                ++depth;
            else if (c == u')')
                --depth;
            // With "(+ 1\n 2)\n" the first line end comes at depth 1 and is kept; the entry "(+
            // 1\n 2)" ends at the line end after ')'.
            if (depth > 0)
                continue;  // blanks and line ends inside an open expression belong to it
        }
        const bool blank = c == u' ' || c == u'\t';
        if (lineEnd || (blank && mode != Mode::AnswerWithBlanks)) {
            Entry e{false, false, buf.mid(start, i - start), source, m_personInBuffer};
            qsizetype next = i + 1;
            // A CR LF pair is consumed as one line end.
            if (c == u'\r' && next < n && buf[next] == u'\n')
                ++next;
            setBuffer(buf.mid(next));
            return e;
        }
    }
    const bool begun = start < n;  // the entry's first character, and so its kind, is known
    if (start > 0) {
        setBuffer(buf.mid(start));  // skipped blanks are gone; the rest stays in the input line
        i -= start;
        start = 0;
    }
    // Lines of an open Lisp expression come one by one: each is scanned once, not the whole
    // expression again for every line.
    if (begun)
        m_scan = {true, mode, i, start, lisp, depth, inQuote};
    // A buffer holding only skipped blanks was emptied above and left no cached scan, so the next
    // scan starts fresh.
    return std::nullopt;
}

void InputStream::tookElsewhere(const Entry& entry)
{
    if (m_supplier)
        m_supplier->took(entry);
}

std::optional<InputStream::Entry> InputStream::take(Mode mode, bool idle)
{
    // Idle takes never consult or notify the supplier.
    if (m_supplier && !idle) {
        if (std::optional<Entry> e = m_supplier->supply(mode))
            return e;
    }
    for (;;) {
        if (auto e = scan(mode)) {
            if (m_supplier && !idle)
                m_supplier->took(*e);
            return e;
        }
        if (idle && !m_queued.isEmpty()) {
            // All queued texts enter the buffer at once, joined without separators, and never
            // count as a person's keys.
            const QString queued = m_queued.join(QString());
            m_queued.clear();
            appendToBuffer(queued);
            m_personInBuffer = false;
            continue;
        }
        // Script lines enter one at a time, only when the buffer holds no complete entry, so text
        // already pending is read first.
        if (!m_lines.empty()) {
            const QString line = m_lines.front();
            m_lines.pop_front();
            m_scriptInBuffer = true;
            m_personInBuffer = false;
            // A line that is just ^C becomes an Escape, which scan turns into a cancel; every
            // other line gets its line end.
            if (line.trimmed() == u"^C")
                appendToBuffer(QString(QChar(kEscape)));
            else
                appendToBuffer(line + u'\n');
            continue;
        }
        return std::nullopt;
    }
}

}  // namespace cad
