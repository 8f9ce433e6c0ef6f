/*
 * Reads and writes a category's word file as a private profile. Section WORDBANK_INFO holds the
 * count, default height and rotation, and the two decimal counts. Each word sits in its own
 * ITEM<n> section with its text, definition, numbers and BOM data. ReadWordBank and ReadWordTexts
 * walk the ITEM sections found below the count; the writers set single keys, AppendWord reads the
 * count and writes inside os::UpdatePrivateProfile, and FlushWordBank returns what
 * os::FlushPrivateProfile reports.
 */
#include "commandfolders/wordbank/wordfile.h"

#include "os/profile.h"

#include <algorithm>

namespace {

// Passed as the buffer size to every string read made through Read.
constexpr int kBufferSize = 4096;
const QString kInfo = QStringLiteral("WORDBANK_INFO");

QString Read(const QString& section, const char* key, const QString& fallback, const QString& file)
{
    return os::GetPrivateProfileString(section, QString::fromLatin1(key), fallback, file, kBufferSize);
}

// Decimals as the file gives them; a value outside 0 to 8 reads as 1.
int Decimals(const char* key, const QString& file)
{
    const int decimals = os::GetPrivateProfileInt(kInfo, QString::fromLatin1(key), 1, file);
    return decimals >= 0 && decimals <= 8 ? decimals : 1;
}

int ItemCount(const QString& file)
{
    // A file with no ITEMNUM key reads as holding no words.
    return os::GetPrivateProfileInt(kInfo, QStringLiteral("ITEMNUM"), 0, file);
}

// The word sections the file holds below its count, in order; the count alone may claim billions.
QList<int> ItemSections(const QString& file, int count)
{
    return os::ProfileItemSections(file, QStringLiteral("ITEM"), count);
}

QString Section(int index)
{
    // Words are numbered from 0, so ITEMNUM 3 covers ITEM0 to ITEM2.
    return QStringLiteral("ITEM%1").arg(index);
}

}  // namespace

bool IsAskDefinition(const QString& definition)
{
    // Case-insensitive, so "u" and "U" both mean asked; callers trim the definition before
    // testing.
    return definition.compare(QLatin1String("u"), Qt::CaseInsensitive) == 0;
}

bool IsDefaultDefinition(const QString& definition)
{
    // Only the single character "*" counts, so " *" matches only after ReadWordBank trims it.
    return definition == u'*';
}

WordBankData ReadWordBank(const QString& file, bool trim)
{
    WordBankData data;
    data.itemCount = ItemCount(file);
    data.defaultHeight = os::profileToDouble(Read(kInfo, "DEFHEIGHT", QStringLiteral("1.0"), file));
    data.defaultRotation = os::profileToDouble(Read(kInfo, "DEFROTATE", QStringLiteral("0.0"), file));
    data.heightDecimals = Decimals("TEXTHEIGHTACCNUM", file);
    data.angleDecimals = Decimals("ANGACCNUM", file);
    // trim applies to the text and BOM fields only; the definition is trimmed either way.
    auto text = [trim](const QString& value) { return trim ? os::TrimBlanks(value) : value; };
    for (int i : ItemSections(file, data.itemCount)) {
        const QString section = Section(i);
        WordEntry word;
        word.text = text(Read(section, "STRING", QString(), file));
        // Sections with no text are skipped, so data.words can be shorter than itemCount.
        if (word.text.isEmpty())
            continue;
        word.definition = os::TrimBlanks(Read(section, "DEFINE", QString(), file));
        // A "*" word takes the defaults just read and ignores its own HEIGHT and ANGLE keys, e.g.
        // DEFHEIGHT 2.5 gives every "*" word height 2.5.
        if (IsDefaultDefinition(word.definition)) {
            word.height = data.defaultHeight;
            word.angle = data.defaultRotation;
        } else {
            // Missing keys fall back to 1.0 and 0.0, the same fallbacks used for the defaults.
            word.height = os::profileToDouble(Read(section, "HEIGHT", QStringLiteral("1.0"), file));
            word.angle = os::profileToDouble(Read(section, "ANGLE", QStringLiteral("0.0"), file));
        }
        word.bomId = text(Read(section, "BOMID", QString(), file));
        word.bomName = text(Read(section, "BOMName", QString(), file));
        word.bomMemo = text(Read(section, "BOMMemo", QString(), file));
        data.words << word;
    }
    return data;
}

QStringList ReadWordTexts(const QString& file)
{
    QStringList texts;
    for (int i : ItemSections(file, ItemCount(file))) {
        // Always trimmed, unlike ReadWordBank's optional trim, and blank texts are dropped.
        const QString word = os::TrimBlanks(Read(Section(i), "STRING", QString(), file));
        if (!word.isEmpty())
            texts << word;
    }
    return texts;
}

QString FormatWordNumber(double value, int decimals)
{
    // Out-of-range decimals are clamped: 12 prints 8 decimals, and -1 prints none.
    return QString::number(value, 'f', std::clamp(decimals, 0, 8));
}

QString FormatTrimmedNumber(double value, int decimals)
{
    QString text = FormatWordNumber(value, decimals);
    // Only text containing a point loses zeros, so "100" stays, "2.500" becomes "2.5", and "3.000"
    // becomes "3." with the point kept.
    if (text.contains(u'.'))
        while (text.endsWith(u'0'))
            text.chop(1);
    return text;
}

double WordNumber(const QString& text)
{
    return os::profileToDouble(text);
}

QString WordFileNumber(double value)
{
    return os::profileDouble(value);
}

QString WordForFile(const QString& text)
{
    QString word = text;
    // A profile value lives on one line, so each CR, LF or NUL becomes a space: "a\r\nb" is
    // written as "a  b".
    for (QChar& c : word)
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            c = u' ';
    return word;
}

void WriteWordCount(const QString& file, int count)
{
    os::WritePrivateProfileString(kInfo, QStringLiteral("ITEMNUM"), QString::number(count), file);
}

void WriteWordDefaults(const QString& file, double height, double rotation)
{
    os::WritePrivateProfileString(kInfo, QStringLiteral("DEFHEIGHT"), WordFileNumber(height), file);
    os::WritePrivateProfileString(kInfo, QStringLiteral("DEFROTATE"), WordFileNumber(rotation), file);
}

void WriteWordDecimals(const QString& file, int heightDecimals, int angleDecimals)
{
    // Written as given; the 0-to-8 check happens only when Decimals reads them.
    os::WritePrivateProfileString(kInfo, QStringLiteral("TEXTHEIGHTACCNUM"), QString::number(heightDecimals), file);
    os::WritePrivateProfileString(kInfo, QStringLiteral("ANGACCNUM"), QString::number(angleDecimals), file);
}

void WriteWordSection(const QString& file, int index, const WordEntry& word, const QString& heightText,
                      const QString& angleText)
{
    const QString section = Section(index);
    auto write = [&](const char* key, const QString& value) {
        // Every value, the number texts included, goes through WordForFile.
        os::WritePrivateProfileString(section, QString::fromLatin1(key), WordForFile(value), file);
    };
    write("STRING", word.text);
    write("DEFINE", word.definition);
    // HEIGHT and ANGLE take text the caller already formatted, not a double.
    write("HEIGHT", heightText);
    write("ANGLE", angleText);
    write("BOMID", word.bomId);
    write("BOMName", word.bomName);
    write("BOMMemo", word.bomMemo);
}

bool AppendWord(const QString& file, const WordEntry& word, const QString& heightText, const QString& angleText)
{
    return os::UpdatePrivateProfile(file, [&] {
        // The new word goes at the old count, so with ITEMNUM 3 it lands in ITEM3 and the count
        // becomes 4; reading and writing inside the update keep both in step.
        const int index = ItemCount(file);
        WriteWordCount(file, index + 1);
        WriteWordSection(file, index, word, heightText, angleText);
    });
}

bool FlushWordBank(const QString& file)
{
    // A failed write drops the changes: what is read afterwards is what the file holds.
    return os::FlushPrivateProfile(file);
}
