#include "bom/tree/rowkey.h"

namespace {

// Separates a group's ID from its name: texts from the drawing never hold it, so no two groups
// share a key.
constexpr QChar kSeparator = QChar(0);

// Appends the text with case folded. Most keys are ASCII, which folds by hand straight into
// the key; other texts fold through Qt.
void AppendFolded(QString& key, const QString& text)
{
    const qsizetype start = key.size();
    key.resize(start + text.size());
    QChar* to = key.data() + start;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            key.truncate(start);
            key.append(text.toCaseFolded());
            return;
        }
        *to++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u);
    }
}

}  // namespace

RowKey::RowKey(const QString& text) : m_text(text.toCaseFolded())
{
    Hash();
}

RowKey RowKey::Label(const QString& label)
{
    RowKey key;
    key.m_text = label;
    key.Hash();
    return key;
}

RowKey::RowKey(const QString& id, const QString& name)
{
    m_text.reserve(id.size() + 1 + name.size());
    AppendFolded(m_text, id);
    m_text.append(kSeparator);
    AppendFolded(m_text, name);
    Hash();
}

void RowKey::Hash()
{
    m_hash = qHash(m_text, QHashSeed::globalSeed());
}
