/*
 * Builds the global message table once at start-up: the system's language id picks one fill
 * routine, after which entry 23 and the added texts are laid over it.
 */
#include "bar/texts/messagetable.h"

#include "os/language.h"

CMessageTable g_messageTable;

CMessageTable::CMessageTable() : CMessageTable(os::systemDefaultLanguage()) {}

CMessageTable::CMessageTable(uint16_t languageId)
{
    Build(LanguageOf(languageId));
}

CMessageTable::Language CMessageTable::LanguageOf(uint16_t languageId)
{
    constexpr uint16_t kChinese = 0x04;
    if (os::primaryLanguage(languageId) != kChinese)
        return Language::English;
    // Taiwan reads Traditional, the People's Republic Simplified; Hong Kong, Singapore and
    // Macao get English.
    switch (os::subLanguage(languageId)) {
    case 1: return Language::Traditional;
    case 2: return Language::Simplified;
    default: return Language::English;
    }
}

void CMessageTable::Build(Language language)
{
    m_language = language;
    m_entries = QVector<QString>(kOriginalEntries + 1);
    switch (language) {
    case Language::English: FillEnglish(); break;
    case Language::Traditional: FillTraditional(); break;
    case Language::Simplified: FillSimplified(); break;
    }
    // Set after the language fill so it is the same in every language, whatever the fill put
    // there.
    m_entries[23] = QString::fromLatin1(kTemporaryBomId);
    FillAdded();
}

void CMessageTable::Put(const Text* texts, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const int n = texts[i].entry;
        // An entry past the end grows the table: entry 240 in a 232-entry table makes it 241 long.
        if (n >= m_entries.size())
            m_entries.resize(n + 1);
        m_entries[n] = QString::fromUtf8(texts[i].utf8);
    }
}

QString CMessageTable::Get(int n) const
{
    if (n < 1 || n >= m_entries.size())
        return {};
    return m_entries[n];
}

QString CMessageTable::Format(int n, const QString& first, const QString& second) const
{
    // Both texts go in as UTF-8 %s arguments; a format with one %s ignores the empty default
    // second.
    return QString::asprintf(Get(n).toUtf8().constData(), first.toUtf8().constData(), second.toUtf8().constData());
}
