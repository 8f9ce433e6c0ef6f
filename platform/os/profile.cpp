/*
 * Reads and writes profile files through one per-process cache of parsed documents, keyed by
 * absolute path and guarded by one mutex. Each file is kept as sections of raw lines, so a rewrite
 * keeps comments and spacing. Reads go through get, which parses the file again only when nothing
 * is pending and its stat stamp changed. A write edits the cached copy at once and also records a
 * Change. A flush takes the folder lock, parses the disk file again, replays the recorded changes
 * in order and replaces the file; UpdatePrivateProfile wraps a caller's reads and writes in one
 * such lock.
 */
#include "profile.h"

#include "codepage.h"
#include "files.h"
#include "numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include <cerrno>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace os {

namespace {

// A line of the file, kept as read so that comments and spacing survive a rewrite.
struct Line {
    // The line as read, without its line end; serialize writes it back as it is, and a Set on this
    // key rebuilds it.
    QString raw;
    bool isKey = false;
    QString key;
    // The case-folded key that every look-up compares; set only when isKey.
    QString keyFold;
    QString value;
};

struct Section {
    QString name;  // null for the lines before the first section
    QString fold;
    // The header line as read, written back unchanged.
    QString header;
    QList<Line> lines;
};

// What stat reports of the file; any difference makes get parse it again. A missing file gives
// exists false with zero fields, so two look-ups of a missing file compare equal.
struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

// A change a writer made, kept until the flush replays it on the file as it is then.
struct Change {
    enum Kind { Set, DeleteKey, DeleteSection } kind = Set;
    QString section;
    QString key;
    QString value;
};

struct Doc {
    QList<Section> sections;
    // The first section of each name (folded), so that a file of thousands of sections is not
    // searched from the top for every value.
    QHash<QString, qsizetype> index;
    // While dirty, get never parses again, so cached edits are not lost to a reread. Only a
    // successful flush or a discard replaces the Doc with a clean one.
    bool loaded = false;
    bool dirty = false;
    QList<Change> pending;
    Stamp stamp;
};

Stamp stampOf(const QString& path)
{
    Stamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        // Nanoseconds, so two writes within one second can still give different stamps where the
        // file system keeps sub-second times.
        s.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return s;
}

// A line is a key when it has an '=', does not begin with ';' and the text before the first '=' is
// not blank. For example "  Name = a=b " gives key "Name" and value "a=b", and "=5" is no key.
Line parseLine(const QString& raw)
{
    Line line;
    line.raw = raw;
    const QString trimmed = raw.trimmed();
    const qsizetype eq = raw.indexOf(u'=');
    if (eq >= 0 && !trimmed.startsWith(u';')) {
        line.key = raw.left(eq).trimmed();
        if (!line.key.isEmpty()) {
            line.isKey = true;
            line.keyFold = line.key.toCaseFolded();
            line.value = TrimBlanks(raw.mid(eq + 1));
        }
    }
    return line;
}

// Drops a UTF-8 BOM and the empty string a final newline leaves, and strips a CR from each line,
// so LF and CRLF files read alike. A header without ']' takes the rest of the line: "[abc" names
// "abc", and "[a]x" names "a".
QList<Section> parse(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList rawLines = decodeOutsideText(bytes).split(u'\n');
    if (!rawLines.isEmpty() && rawLines.last().isEmpty())
        rawLines.removeLast();
    // Section 0 has a null name, holds the lines before the first header and is written without
    // one.
    QList<Section> sections(1);
    for (QString& raw : rawLines) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[')) {
            Section s;
            const qsizetype close = trimmed.indexOf(u']');
            s.name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
            s.fold = s.name.toCaseFolded();
            s.header = raw;
            sections << s;
        } else {
            sections.last().lines << parseLine(raw);
        }
    }
    return sections;
}

QByteArray serialize(const QList<Section>& sections)
{
    QString text;
    for (const Section& s : sections) {
        if (!s.name.isNull())
            text += s.header + QStringLiteral("\r\n");
        for (const Line& line : s.lines)
            text += line.raw + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

// The first section of each folded name wins, as findSection reads only that one. Later duplicates
// stay in the file but are never found; a call is needed after any removal, because positions
// shift.
void reindex(Doc& doc)
{
    doc.index.clear();
    for (qsizetype i = 0; i < doc.sections.size(); ++i)
        if (!doc.sections[i].name.isNull() && !doc.index.contains(doc.sections[i].fold))
            doc.index.insert(doc.sections[i].fold, i);
}

Section* findSection(Doc& doc, const QString& section)
{
    // Trimmed and folded, so " Foo " finds "[foo]".
    const auto found = doc.index.constFind(section.trimmed().toCaseFolded());
    return found == doc.index.constEnd() ? nullptr : &doc.sections[*found];
}

Line* findKey(Section& s, const QString& key)
{
    const QString fold = key.trimmed().toCaseFolded();
    // The first matching key answers; later duplicates are ignored.
    for (Line& line : s.lines)
        if (line.isKey && line.keyFold == fold)
            return &line;
    return nullptr;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

// A missing section is appended with header "[name]" and indexed directly, since appending shifts
// no position.
void applySet(Doc& doc, const QString& sectionName, const QString& keyName, const QString& value)
{
    Section* s = findSection(doc, sectionName);
    if (!s) {
        Section fresh;
        fresh.name = sectionName;
        fresh.fold = sectionName.toCaseFolded();
        fresh.header = u'[' + sectionName + u']';
        doc.sections << fresh;
        doc.index.insert(fresh.fold, doc.sections.size() - 1);
        s = &doc.sections.last();
    }
    if (Line* line = findKey(*s, keyName)) {
        // An existing key's line is rebuilt as "key=value", so that line's own spacing is lost;
        // the stored value is trimmed.
        line->value = TrimBlanks(value);
        line->raw = line->key + u'=' + value;
    } else {
        // A new key goes after the section's last key line, so trailing comments and blank lines
        // stay after it. With no key line it goes first. For lines [a=1, ;c, b=2, blank], at is 3.
        qsizetype at = 0;
        for (qsizetype i = 0; i < s->lines.size(); ++i)
            if (s->lines[i].isKey)
                at = i + 1;
        s->lines.insert(at, parseLine(keyName + u'=' + value));
    }
}

bool applyDeleteKey(Doc& doc, const QString& section, const QString& key)
{
    Section* s = findSection(doc, section);
    if (!s)
        return false;
    const QString fold = key.trimmed().toCaseFolded();
    // Removes every line of that key, not only the first; the result decides whether a Change is
    // recorded.
    return s->lines.removeIf([&](const Line& l) { return l.isKey && l.keyFold == fold; }) > 0;
}

bool applyDeleteSection(Doc& doc, const QString& section)
{
    const QString fold = section.trimmed().toCaseFolded();
    // The unnamed leading section is never removed.
    const bool removed = doc.sections.removeIf([&](const Section& s) { return !s.name.isNull() && s.fold == fold; }) > 0;
    if (removed)
        reindex(doc);
    return removed;
}

// Results are ignored: a change that no longer applies to the file as it now is (a key already
// gone) does nothing.
void apply(Doc& doc, const Change& change)
{
    switch (change.kind) {
    case Change::Set: applySet(doc, change.section, change.key, change.value); break;
    case Change::DeleteKey: applyDeleteKey(doc, change.section, change.key); break;
    case Change::DeleteSection: applyDeleteSection(doc, change.section); break;
    }
}

QString folderOfFile(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Docs live in a std::map, so the references that get returns stay valid while other paths are
// added.
class Cache {
public:
    ~Cache()
    {
        // Pending writes are not lost when the process ends without a flush.
        for (auto& [path, doc] : m_docs)
            flush(path, doc);
    }

    std::mutex mutex;

    // Callers hold the mutex. A missing or unreadable file parses as empty.
    Doc& get(const QString& file)
    {
        const QString path = QFileInfo(file).absoluteFilePath();
        Doc& doc = m_docs[path];
        if (!doc.dirty) {
            const Stamp now = stampOf(path);
            if (!doc.loaded || !(now == doc.stamp)) {
                QFile f(path);
                doc.sections = parse(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
                reindex(doc);
                doc.stamp = now;
                doc.loaded = true;
            }
        }
        return doc;
    }

    bool flush(const QString& file)
    {
        const QString path = QFileInfo(file).absoluteFilePath();
        auto it = m_docs.find(path);
        if (it == m_docs.end() || flush(path, it->second))
            return true;
        // What is read afterwards is what the file holds, not changes that never reached it.
        const int why = errno;
        m_docs.erase(it);
        errno = why;
        return false;
    }

    // The next get parses the file from the disk.
    void discard(const QString& file) { m_docs.erase(QFileInfo(file).absoluteFilePath()); }

    // The files whose folder lock this process holds (UpdatePrivateProfile): their flush does not
    // take it again.
    QStringList held;

private:
    // The changes are replayed on the file as it is on the disk now, under the lock of its folder
    // that every writer of the file takes: what another process wrote meanwhile stays.
    bool flush(const QString& path, Doc& doc)
    {
        if (!doc.dirty)
            return true;
        std::optional<FolderLock> lock;
        // Inside updateProfile the folder lock is already held by this process, so it is not taken
        // twice.
        if (!held.contains(path))
            lock.emplace(folderOfFile(path));
        // Example: this process set x=1 in [a] while another process added [b]. The file read here
        // holds [b], the replayed Set adds [a], and both are written.
        Doc fresh;
        QFile f(path);
        fresh.sections = parse(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        reindex(fresh);
        for (const Change& change : doc.pending)
            apply(fresh, change);
        // On failure doc keeps its pending changes; the public flush then drops it. errno is saved
        // because releasing the lock may change it.
        if (!replaceFile(path, serialize(fresh.sections))) {
            const int why = errno;  // the caller tells the user why
            lock.reset();
            errno = why;
            return false;
        }
        fresh.loaded = true;
        // Stamped after the write, so the next get does not parse this process's own write again.
        fresh.stamp = stampOf(path);
        doc = std::move(fresh);
        return true;
    }

    std::map<QString, Doc> m_docs;
};

Cache& cache()
{
    // A function-local static: its destructor runs at exit and flushes every pending file.
    static Cache c;
    return c;
}

}  // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& file, int bufferSize)
{
    QString value = defaultValue;
    {
        Cache& c = cache();
        std::lock_guard lock(c.mutex);
        Doc& doc = c.get(file);
        if (Section* s = findSection(doc, section)) {
            if (const Line* line = findKey(*s, key)) {
                value = line->value;
                // Matching quotes of either kind are stripped: "\"abc\"" gives abc. A lone quote
                // character stays, since two characters are needed.
                if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                    value.back() == value.front())
                    value = value.mid(1, value.size() - 2);
            }
        }
    }
    // For example, bufferSize 4 with value "abcdef" keeps 3 bytes, "abc"; leftUtf8 cuts the UTF-8
    // form.
    if (bufferSize > 0) {
        const QByteArray utf8 = value.toUtf8();
        if (utf8.size() > bufferSize - 1)
            value = QString::fromUtf8(leftUtf8(utf8, bufferSize - 1));
    }
    return value;
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& file)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    Doc& doc = c.get(file);
    // The default comes only when the section or key is missing; a present key without digits
    // gives 0.
    if (Section* s = findSection(doc, section))
        if (const Line* line = findKey(*s, key))
            return profileToInt(line->value);
    return defaultValue;
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // Line breaks are checked on the untrimmed names, while the trimmed names are what is stored.
    if (sectionName.isEmpty() || keyName.isEmpty() || hasLineBreak(section) || hasLineBreak(key) ||
        hasLineBreak(value) || sectionName.contains(u']') || keyName.contains(u'=') ||
        keyName.startsWith(u'[') || keyName.startsWith(u';'))
        return false;
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    Doc& doc = c.get(file);
    // Applied to the cache at once so reads in this process see it before any flush; the Change
    // replays it on the disk file later.
    applySet(doc, sectionName, keyName, value);
    doc.pending << Change{Change::Set, sectionName, keyName, value};
    doc.dirty = true;
    return true;
}

bool WritePrivateProfileInt(const QString& section, const QString& key, int value, const QString& file)
{
    return WritePrivateProfileString(section, key, QString::number(value), file);
}

bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& file)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    Doc& doc = c.get(file);
    // Always true. A Change is recorded only when the cached copy had something to remove.
    if (applyDeleteKey(doc, section, key)) {
        doc.pending << Change{Change::DeleteKey, section, key, QString()};
        doc.dirty = true;
    }
    return true;
}

bool DeletePrivateProfileSection(const QString& section, const QString& file)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    Doc& doc = c.get(file);
    if (applyDeleteSection(doc, section)) {
        doc.pending << Change{Change::DeleteSection, section, QString(), QString()};
        doc.dirty = true;
    }
    return true;
}

QStringList GetPrivateProfileSectionNames(const QString& file)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    QStringList names;
    // In file order, duplicate names included.
    for (const Section& s : c.get(file).sections)
        if (!s.name.isNull())
            names << s.name;
    return names;
}

bool FlushPrivateProfile(const QString& file)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.flush(file);
}

void DiscardPrivateProfile(const QString& file)
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.discard(file);
}

namespace {

// The folder lock is taken before the path is marked held. Held is destroyed first, so the mark
// goes while the lock is still held. errno is copied to why because releasing the lock may change
// it.
bool updateProfile(const QString& file, const std::function<void()>& change, int& why)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    const FolderLock lock(folderOfFile(path));
    Cache& c = cache();
    struct Held {
        Cache& c;
        const QString& path;
        Held(Cache& cache, const QString& p) : c(cache), path(p)
        {
            std::lock_guard guard(c.mutex);
            c.held << path;
        }
        ~Held()
        {
            std::lock_guard guard(c.mutex);
            c.held.removeOne(path);
        }
    } held(c, path);
    {
        // Changes made before go first; then the change reads the file as it is now.
        std::lock_guard guard(c.mutex);
        const bool flushed = c.flush(path);
        why = errno;
        // Dropped so that the change reads the file as it is on the disk now.
        c.discard(path);
        if (!flushed)
            return false;
    }
    // Runs without the cache mutex, because the change's own calls take it and std::mutex is not
    // recursive.
    change();
    std::lock_guard guard(c.mutex);
    const bool flushed = c.flush(path);
    why = errno;
    return flushed;
}

}  // namespace

bool UpdatePrivateProfile(const QString& file, const std::function<void()>& change)
{
    // errno says why it was not written, past the unlocking of the file.
    int why = 0;
    const bool written = updateProfile(file, change, why);
    if (!written)
        errno = why;
    return written;
}

QList<int> ProfileItemSections(const QString& file, const QString& prefix, int limit)
{
    QList<int> items;
    // Section names come through the cache, so pending changes count. For example "item7" is kept,
    // while "ITEM07" fails the text comparison.
    for (const QString& name : GetPrivateProfileSectionNames(file)) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QStringView digits = QStringView(name).mid(prefix.size());
        bool ok = false;
        const int n = digits.toInt(&ok);
        // Only the name a look-up of "ITEM<n>" finds: no sign, blank or leading zero.
        if (ok && n >= 0 && n < limit && digits == QString::number(n))
            items << n;
    }
    // Duplicate sections give one number each.
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

QString profileDouble(double value)
{
    // Six fixed decimals in the C locale: 1.5 gives "1.500000".
    return QString::number(value, 'f', 6);
}

int profileToInt(const QString& text)
{
    // toLatin1 turns non-Latin-1 characters into '?', which ends the digits: "-5x" gives -5.
    const QByteArray s = text.trimmed().toLatin1();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (s[i] - '0'), 1LL << 40);
    value = negative ? -value : value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double profileToDouble(const QString& text)
{
    double value = 0;
    // Non-finite results such as inf or nan give 0.
    return readNumber(text.toLatin1().toStdString(), value) && std::isfinite(value) ? value : 0.0;
}

QString TrimBlanks(const QString& text, BlankEnds ends)
{
    // Blank means space or \t through \r: tab, LF, VT, FF and CR.
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    if (ends != BlankEnds::End)
        while (begin < end && blank(text[begin]))
            ++begin;
    if (ends != BlankEnds::Start)
        while (end > begin && blank(text[end - 1]))
            --end;
    return text.mid(begin, end - begin);
}

}  // namespace os
