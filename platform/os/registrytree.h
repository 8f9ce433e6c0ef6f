#pragma once
// The registry store's content in memory: every key with its values, as the store's connection
// sees the file. The store reads it whole at first use and again after another connection has
// committed, and changes it along with each of its own writes (registry.cpp), so that a read
// costs a lookup in memory, not a query.
#include <QByteArray>
#include <QHash>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace os::detail {

class SqliteDb;

// The values of one key in creation order, packed into one buffer: per value a small header, its
// folded name, its spelling when that differs, and its data.
class RegValueList {
public:
    struct Entry {
        QStringView name;
        uint32_t type = 0;
        QByteArrayView data;
    };

    qsizetype size() const { return m_count; }
    // The position of the value with this folded name, or -1.
    qsizetype find(QStringView folded) const;
    Entry at(qsizetype index) const;
    // Sets the value: in its place when there is one (keeping its first spelling), else at the end.
    void set(QStringView name, QStringView folded, uint32_t type, QByteArrayView data);
    // Appends without looking for the name (reading the file, whose names are unique).
    void append(QStringView name, QStringView folded, uint32_t type, QByteArrayView data);
    // Appends `count` records that appendRecord wrote one after another (reading the file: a
    // key's values gathered in a buffer of the reader's go in with one copy).
    void appendRecords(QByteArrayView records, qsizetype count);
    static void appendRecord(QByteArray& records, QStringView name, QStringView folded, uint32_t type,
                             QByteArrayView data);
    bool remove(QStringView folded);

private:
    struct Header;
    qsizetype offsetOf(qsizetype index) const;
    static qsizetype recordSize(const Header& h);
    Header header(qsizetype offset) const;
    QStringView foldAt(qsizetype offset, const Header& h) const;

    // A bit for each name the list holds or held (by its length and ends): a name whose bit is
    // clear is not there, and costs no walk through the records to say so.
    static uint64_t nameBit(QStringView folded);
    uint64_t m_names = 0;
    QByteArray m_buffer;
    qsizetype m_count = 0;
    // The last position asked for, so that walking the values in order costs one step each.
    mutable qsizetype m_lastIndex = 0;
    mutable qsizetype m_lastOffset = 0;
    // For a key of many values, the position of each folded name: made when first needed, kept
    // by appends and dropped by a removal (which moves the values after it). Adding a value to a
    // key of thousands then costs no walk through all of them.
    static constexpr qsizetype kIndexedFrom = 32;
    void buildIndex() const;
    mutable QHash<QString, qsizetype> m_positions;
    mutable bool m_indexed = false;
};

struct RegKey {
    int64_t id = 0;
    RegKey* parent = nullptr;
    QString name;
    QString fold;
    std::vector<RegKey*> children;  // in subkey order
    RegValueList values;
};

class RegTree {
public:
    // The key HKEY_LOCAL_MACHINE stands for.
    static constexpr int64_t kTopId = 1;

    bool loaded() const { return !m_keys.empty(); }
    // The parent the file gives the top key: 0, unless the file is damaged (the tree leaves that
    // link out).
    int64_t topParent() const { return m_topParent; }
    // Changes made since the tree was read; a write that fails after making any is rolled back
    // in the file, and the store lets the tree go then.
    uint64_t edits() const { return m_edits; }
    // Changes whenever keys come or go or the tree is read anew: a key found earlier is still
    // the same object while it stays.
    uint64_t generation() const { return m_generation; }

    void clear();
    // Whole: a page that cannot be read fails the reading. ThroughDamage: the rows of the pages
    // that can be read are kept, those of a damaged page are left out (a key left out takes the
    // keys below it and its values along).
    enum class Reading { Whole, ThroughDamage };
    // Reads every key and value of the file; false (and empty) when it cannot be read. The tree
    // holds the keys the top key reaches, each once, whatever parents the file gives them.
    bool load(SqliteDb& db, Reading reading = Reading::Whole);

    RegKey* find(int64_t id) const;
    RegKey* child(const RegKey* parent, QStringView folded) const;
    // Null, and nothing added, for an id the tree holds already.
    RegKey* addChild(RegKey* parent, int64_t id, const QString& name, const QString& folded);
    // Removes the key with its subtree.
    void remove(RegKey* key);
    void setValue(RegKey* key, const QString& name, const QString& folded, uint32_t type, const QByteArray& data);
    void removeValue(RegKey* key, const QString& folded);

private:
    std::unordered_map<int64_t, std::unique_ptr<RegKey>> m_keys;
    int64_t m_topParent = 0;
    uint64_t m_edits = 0;
    uint64_t m_generation = 0;
};

// The folded form of a name, by which names compare and under which the file keeps them. ASCII
// names, nearly all of them, fold without allocating.
class Folded {
public:
    explicit Folded(QStringView name)
    {
        if (name.size() <= kInline && std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            for (qsizetype i = 0; i < name.size(); ++i) {
                const char16_t c = name[i].unicode();
                m_inline[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
            }
            m_view = QStringView(m_inline, name.size());
        } else {
            m_text = name.toString().toCaseFolded();
            m_view = m_text;
        }
    }
    Folded(const Folded&) = delete;
    Folded& operator=(const Folded&) = delete;

    QStringView view() const { return m_view; }
    QString toString() const { return m_text.isNull() ? m_view.toString() : m_text; }

private:
    static constexpr qsizetype kInline = 64;
    char16_t m_inline[kInline];
    QString m_text;
    QStringView m_view;
};

// The order of subkeys: their folded names as SQLite's BINARY collation sorts UTF-8, that is by
// code point (UTF-16 order differs from it for characters beyond U+FFFF).
bool foldLess(QStringView a, QStringView b);

}  // namespace os::detail
