#include "bom/tree/rowkey.h"

#include "bar/drawing/bomxdata.h"

namespace {

// Separates a group's ID from its name: texts from the drawing never hold it, so no two groups
// share a key.
constexpr QChar kKeySeparator = QChar(0);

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

// One signed 32-bit word as "%d" writes it: no plus sign, no leading zero, no "-0".
bool ParseWord(const QChar*& at, const QChar* end, int32_t& word)
{
    const bool negative = at != end && *at == u'-';
    if (negative)
        ++at;
    const QChar* digits = at;
    int64_t value = 0;
    while (at != end && *at >= u'0' && *at <= u'9' && at - digits < 11)
        value = value * 10 + (at++->unicode() - u'0');
    const qsizetype length = at - digits;
    if (length == 0 || (length > 1 && *digits == u'0') || (negative && value == 0))
        return false;
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    word = int32_t(value);
    return true;
}

// The two words of a text that is exactly "<first>-<second>".
bool ParseHandle(const QString& text, uint64_t& handle)
{
    const QChar* at = text.constData();
    const QChar* end = at + text.size();
    int32_t first = 0, second = 0;
    if (!ParseWord(at, end, first) || at == end || *at++ != u'-' || !ParseWord(at, end, second) || at != end)
        return false;
    handle = uint64_t(uint32_t(first)) << 32 | uint32_t(second);
    return true;
}

}  // namespace

RowKey::RowKey(const QString& text)
{
    m_isHandle = ParseHandle(text, m_handle);
    if (!m_isHandle)
        m_text = text.toCaseFolded();
    Hash();
}

QString RowKey::HandleText() const
{
    QString text;
    FormatHandleText(text, {int32_t(m_handle >> 32), int32_t(uint32_t(m_handle))});
    return text;
}

RowKey RowKey::OfEntityName(std::pair<int32_t, int32_t> name)
{
    RowKey key;
    key.m_isHandle = true;
    key.m_handle = uint64_t(uint32_t(name.first)) << 32 | uint32_t(name.second);
    key.Hash();
    return key;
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
    m_text.append(kKeySeparator);
    AppendFolded(m_text, name);
    Hash();
}

void RowKey::Hash()
{
    m_hash = uint32_t(m_isHandle ? qHash(m_handle, QHashSeed::globalSeed()) : qHash(m_text, QHashSeed::globalSeed()));
}
