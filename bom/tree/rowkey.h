#pragma once
// A row's key in the tree's index: its text (with case folded, but for a drawing's label), and
// that text's hash worked out once. Qt's hash tables keep no hash of their keys, so every probe and every growth of an index
// would hash the text again; a drawing scan indexes each of its entities and looks up its
// drawing and groups at every one of them.
//
// An entity's key text "<word>-<word>" (as FormatHandleText writes it) is kept as its two numbers
// instead of a text: a drawing holds one such key for every counted entity.
#include <QHashFunctions>
#include <QString>
#include <cstdint>
#include <utility>

class RowKey {
public:
    RowKey() = default;
    // The key of a row found by one column with case ignored: an entity's key text.
    explicit RowKey(const QString& text);
    // The key of a drawing's label, case kept: two files whose names differ only in case are
    // two drawings.
    static RowKey Label(const QString& label);
    // The key of a group row: its ID and name.
    RowKey(const QString& id, const QString& name);
    // The key of an entity's key text, from the entity's name: no text made and parsed again.
    static RowKey OfEntityName(std::pair<int32_t, int32_t> name);

    // A key made by default, of no text.
    bool IsNull() const { return !m_isHandle && m_text.isNull(); }
    // Whether the key is an entity's key text kept as its numbers; then the text it stands for.
    bool IsHandle() const { return m_isHandle; }
    QString HandleText() const;

    friend bool operator==(const RowKey& a, const RowKey& b)
    {
        return a.m_hash == b.m_hash && a.m_handle == b.m_handle && a.m_isHandle == b.m_isHandle && a.m_text == b.m_text;
    }
    friend bool operator!=(const RowKey& a, const RowKey& b) { return !(a == b); }
    // The table's seed went into the stored hash already (every table takes the global seed).
    friend size_t qHash(const RowKey& key, size_t = 0) noexcept { return key.m_hash; }

private:
    void Hash();

    QString m_text;
    uint64_t m_handle = 0;  // the two words, first in the high half
    uint32_t m_hash = 0;    // enough of it for any table of rows
    bool m_isHandle = false;
};
