/*
 * Tests CMessageTable, the numbered text table chosen per language. A language id or the system
 * locale selects English, Traditional or Simplified Chinese. Some entries are fixed, and
 * out-of-range numbers give null. Translations must keep the English text's format items and
 * edges. One test scans the project's sources for uses of g_messageTable with a literal or
 * named-constant entry and checks that each caller fills that entry's format items. Entries run
 * from 1 to LastEntry(), and those after kOriginalEntries must all be non-empty.
 */
#include "bar/texts/messagetable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using Lang = CMessageTable::Language;

TEST(MessageTable, LanguageIsChosenFromTheLanguageId)
{
    // One expected row per language id; the three Get() numbers read below are the entries the
    // field names describe.
    struct Case {
        uint16_t id;
        Lang language;
        int fontHeight;
        const char* tabFont;
        const char* tipsFile;
        const char* definitionHeading;  // of the Word Bank list
    };
    // Only 0x0404 and 0x0804 select Chinese; the other Chinese ids fall back to English like any
    // other language.
    const Case cases[] = {
        {0x0404, Lang::Traditional, 11, "細明體", "Vantrel.tip", "定義"},   // Chinese, Taiwan
        {0x0804, Lang::Simplified, 9, "宋体", "Vantrel.tip", "定义"},       // Chinese, PRC
        {0x0C04, Lang::English, 11, "Arial", "Vantrel_E.tip", "Default"},   // Chinese, Hong Kong
        {0x1004, Lang::English, 11, "Arial", "Vantrel_E.tip", "Default"},   // Chinese, Singapore
        {0x1404, Lang::English, 11, "Arial", "Vantrel_E.tip", "Default"},   // Chinese, Macao
        {0x0409, Lang::English, 11, "Arial", "Vantrel_E.tip", "Default"},
        {0x0407, Lang::English, 11, "Arial", "Vantrel_E.tip", "Default"},   // German
    };
    for (const Case& c : cases) {
        const CMessageTable table(c.id);
        // The id is printed in hex so a failing row reads like the ids in the table.
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        EXPECT_EQ(table.language(), c.language);
        EXPECT_EQ(table.FontHeight(), c.fontHeight);
        EXPECT_EQ(table.Get(2), QString::fromUtf8(c.tabFont));
        EXPECT_EQ(table.Get(21), QString::fromUtf8(c.tipsFile));
        EXPECT_EQ(table.Get(198), QString::fromUtf8(c.definitionHeading));
    }
}

TEST(MessageTable, DefaultLanguageComesFromTheSystem)
{
    // Each table is built while LC_ALL is set and checked after it is unset, which shows the
    // language is taken at construction; unsetting also keeps the variable from reaching later
    // tests.
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    const CMessageTable traditional;
    setenv("LC_ALL", "zh_HK.UTF-8", 1);
    const CMessageTable hongKong;
    unsetenv("LC_ALL");
    EXPECT_EQ(traditional.language(), Lang::Traditional);
    EXPECT_EQ(traditional.Get(70), QString::fromUtf8("在這裡按右鍵新增應用群組"));
    // zh_HK gives English, matching the 0x0C04 row in the test above.
    EXPECT_EQ(hongKong.language(), Lang::English);
}

TEST(MessageTable, FixedEntriesAndBounds)
{
    const CMessageTable english(0x0409), traditional(0x0404), simplified(0x0804);
    for (const CMessageTable* table : {&english, &traditional, &simplified}) {
        // Entry 23 reads the same everywhere and 102 exists but is empty, while 0, -1 and
        // LastEntry()+1 give a null string, so an empty entry can be told apart from an
        // out-of-range one.
        EXPECT_EQ(table->Get(23), QStringLiteral("_VTLORDVX_TMP_ID_"));
        EXPECT_TRUE(table->Get(102).isEmpty());
        EXPECT_TRUE(table->Get(0).isNull());
        EXPECT_TRUE(table->Get(-1).isNull());
        EXPECT_TRUE(table->Get(table->LastEntry() + 1).isNull());
        EXPECT_GE(table->LastEntry(), CMessageTable::kOriginalEntries);
    }
    // Entry 1 differs between English and Simplified, and entry 190 differs only in capital
    // letters.
    EXPECT_EQ(english.Get(1), QStringLiteral("Ms Serif"));
    EXPECT_EQ(simplified.Get(1), QStringLiteral("Terminal"));
    EXPECT_EQ(english.Get(190), QStringLiteral("Vantrel export file"));
    EXPECT_EQ(simplified.Get(190), QStringLiteral("Vantrel Export File"));
    EXPECT_EQ(english.Get(26), QStringLiteral("Item name can't include \\ / : * ? \" < > | character"));
    EXPECT_EQ(traditional.Get(135), QString::fromUtf8("單一圖塊匣檔案匯入數量不能超過 %d 個, 超過部分將忽略!"));
    EXPECT_EQ(traditional.Get(197), QString::fromUtf8("單一文件匣檔案匯入數量不能超過 %d 個, 超過部分將忽略!"));
}

namespace {

QStringList FormatItems(const QString& text)
{
    // Collects printf-style conversions in order, e.g. "%d of %-5s%%" gives "%d", "%-5s", "%%";
    // "%%" counts as an item, so a translation must keep literal percent signs too.
    static const QRegularExpression item(QStringLiteral("%[-+ #0]*[0-9]*(?:\\.[0-9]+)?(?:l|ll|h)?[diouxXcsfgeEp%]"));
    QStringList items;
    for (auto it = item.globalMatch(text); it.hasNext();)
        items << it.next().captured();
    return items;
}

// The run of new lines and blanks at one end of a text.
QString Edge(const QString& text, bool leading)
{
    // Counts matching characters from the front or, through the reversed index, from the back;
    // e.g. "\n hi \n" gives "\n " at the front and " \n" at the back, and tabs stop the run.
    qsizetype n = 0;
    const qsizetype size = text.size();
    auto at = [&](qsizetype i) { return leading ? text[i] : text[size - 1 - i]; };
    while (n < size && (at(n) == u'\n' || at(n) == u' '))
        ++n;
    return leading ? text.left(n) : text.right(n);
}

}  // namespace

// Every translation keeps what the callers rely on: the format items in their order, the
// new lines and blanks at both ends, and a text wherever English has one.
TEST(MessageTable, TranslationsKeepFormatItemsAndEdges)
{
    const CMessageTable english(0x0409);
    // Texts that are the same in every language.
    const int sameInEveryLanguage[] = {23, 125};
    for (const uint16_t id : {uint16_t(0x0404), uint16_t(0x0804)}) {
        const CMessageTable chinese(id);
        // Equal counts are required first so every English entry has a Chinese counterpart to
        // compare.
        ASSERT_EQ(chinese.LastEntry(), english.LastEntry());
        for (int n = 1; n <= english.LastEntry(); ++n) {
            SCOPED_TRACE(testing::Message() << std::hex << id << std::dec << " entry " << n);
            const QString en = english.Get(n), zh = chinese.Get(n);
            // An empty entry must stay empty and a non-empty one must stay non-empty, so a
            // translation can neither drop a text nor add one.
            EXPECT_EQ(zh.isEmpty(), en.isEmpty());
            EXPECT_EQ(FormatItems(zh), FormatItems(en));
            EXPECT_EQ(Edge(zh, true), Edge(en, true));
            EXPECT_EQ(Edge(zh, false), Edge(en, false));
            const bool same = std::find(std::begin(sameInEveryLanguage), std::end(sameInEveryLanguage), n)
                              != std::end(sameInEveryLanguage);
            // A non-empty English entry must differ in translation unless it is listed as the same
            // everywhere or is entry 1 of the Traditional table.
            if (!en.isEmpty() && !same && !(n == 1 && id == 0x0404)) {
                EXPECT_NE(zh, en) << "not translated";
            }
        }
    }
}

// Every use of an entry with format items in the code formats it: Get() or [] as the format of
// asprintf, Format() only for entries of at most two texts. Entries reached through a variable
// cannot be followed here; literal numbers and named constants can.
TEST(MessageTable, CallersFillTheFormatItems)
{
    // Scans the source tree named by the VANTREL_SOURCE_DIR macro.
    const QDir root(QStringLiteral(VANTREL_SOURCE_DIR));
    QFile header(root.filePath(QStringLiteral("bar/texts/messagetable.h")));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    // Constants come from "constexpr int NAME = N;" lines so a use such as
    // Get(MSG_PATH_NOT_IN_COMMAND) resolves to its entry number; the assert shows the pattern
    // still finds them.
    static const QRegularExpression constant(QStringLiteral("constexpr int (\\w+) = (\\d+);"));
    QHash<QString, int> tableConstants;
    for (auto it = constant.globalMatch(QString::fromUtf8(header.readAll())); it.hasNext();) {
        const auto m = it.next();
        tableConstants.insert(m.captured(1), m.captured(2).toInt());
    }
    ASSERT_TRUE(tableConstants.contains(QStringLiteral("MSG_PATH_NOT_IN_COMMAND")));

    const CMessageTable english(0x0409);
    // Matches g_messageTable.Get(, .Format( or [ followed by a single word and then ',', ')' or
    // ']'; capture 1 is the method, empty for [], capture 2 the entry, so an argument such as n +
    // 1 does not match and is skipped.
    static const QRegularExpression use(
        QStringLiteral("g_messageTable\\s*(?:\\.\\s*(Get|Format)\\s*\\(|\\[)\\s*(\\w+)\\s*([,)\\]])"));
    // asprintf( at the very end of the preceding text, with only blanks or new lines after it,
    // means the entry is the format argument.
    static const QRegularExpression formatStart(QStringLiteral("asprintf\\s*\\(\\s*$"));
    int checked = 0;
    QDirIterator files(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        // Test, bench and build folders are skipped, so only the product's own sources are
        // checked.
        if (relative.startsWith(u"tests/") || relative.startsWith(u"bench/") || relative.startsWith(u"build"))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        // Each file starts from the header's constants and adds its own, so a file-local constant
        // resolves only within that file.
        QHash<QString, int> constants = tableConstants;
        for (auto it = constant.globalMatch(source); it.hasNext();) {
            const auto m = it.next();
            constants.insert(m.captured(1), m.captured(2).toInt());
        }
        for (auto it = use.globalMatch(source); it.hasNext();) {
            const auto m = it.next();
            bool literal = false;
            int n = m.captured(2).toInt(&literal);
            // A word that is neither a number nor a known constant is taken as a variable and not
            // checked.
            if (!literal) {
                if (!constants.contains(m.captured(2)))
                    continue;  // a variable
                n = constants.value(m.captured(2));
            }
            const QStringList items = FormatItems(english.Get(n));
            // The line for the trace is the count of new lines before the match plus one.
            const int line = int(source.left(m.capturedStart()).count(u'\n')) + 1;
            SCOPED_TRACE(testing::Message() << relative.toStdString() << ":" << line << " entry " << n);
            ++checked;
            if (m.captured(1) == u"Format") {
                // Format() may only be used for entries with at most two items, each of them %s.
                EXPECT_LE(items.size(), 2);
                for (const QString& item : items)
                    EXPECT_EQ(item, u"%s");
            } else if (!items.isEmpty()) {
                // Looks at up to 80 characters before the use, fewer near the file's start; e.g. a
                // use at offset 30 examines characters 0 to 29.
                EXPECT_TRUE(formatStart
                                .match(source.mid(std::max<qsizetype>(0, m.capturedStart() - 80),
                                                  std::min<qsizetype>(80, m.capturedStart())))
                                .hasMatch())
                    << "shown without its format items filled: " << items.join(u' ').toStdString();
            }
        }
    }
    // A lower bound on checked uses keeps the test from passing if the patterns or the source path
    // stop matching anything.
    EXPECT_GT(checked, 100);
}

TEST(MessageTable, AddedEntriesFollowTheOriginalTableWithoutGaps)
{
    for (const uint16_t id : {uint16_t(0x0409), uint16_t(0x0404), uint16_t(0x0804)}) {
        const CMessageTable table(id);
        // Every entry after kOriginalEntries must be non-empty, so added entries leave no gaps;
        // the loop is empty when nothing was added.
        for (int n = CMessageTable::kOriginalEntries + 1; n <= table.LastEntry(); ++n)
            EXPECT_FALSE(table.Get(n).isEmpty()) << std::hex << id << std::dec << " entry " << n;
    }
    // Keeps MSG_ITEM_NAME_FORM inside the English table, so Get() returns its text rather than
    // null.
    EXPECT_GE(CMessageTable(0x0409).LastEntry(), MSG_ITEM_NAME_FORM);
}
