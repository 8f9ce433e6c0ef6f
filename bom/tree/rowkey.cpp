#include "bom/tree/rowkey.h"

namespace {

// Separates a group's ID from its name: texts from the drawing never hold it, so no two groups
// share a key.
constexpr QChar kSeparator = QChar(0);

}  // namespace

RowKey::RowKey(const QString& text) : m_text(text.toCaseFolded())
{
    Hash();
}

RowKey::RowKey(const QString& id, const QString& name)
{
    const QString foldedId = id.toCaseFolded();
    const QString foldedName = name.toCaseFolded();
    m_text.reserve(foldedId.size() + 1 + foldedName.size());
    m_text.append(foldedId).append(kSeparator).append(foldedName);
    Hash();
}

void RowKey::Hash()
{
    m_hash = qHash(m_text, QHashSeed::globalSeed());
}
