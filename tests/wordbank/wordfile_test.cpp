// The word file as the Word Bank list reads it, the number texts of the lists, and the words of a
// text file.
#include "wordbanktest.h"

#include "commandfolders/wordbank/textsplit.h"

using namespace wordtest;

namespace {

class WordFile : public WordBankTest {};

}  // namespace

// A count of 2^31 - 1 with three sections, one at the count itself and one whose number a look-up
// of ITEM3 never finds.
const QByteArray kClaimsTheMost = "[WORDBANK_INFO]\r\nITEMNUM=2147483647\r\n[ITEM7]\r\nSTRING=Seven\r\n"
                                  "[ITEM0]\r\nSTRING=Zero\r\n[ITEM2147483647]\r\nSTRING=Beyond\r\n"
                                  "[ITEM03]\r\nSTRING=Padded\r\n";

// Words and a BOM ID that begin or end with ideographic spaces, between blanks.
const QByteArray kIdeographicSpaces = "[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=\" 　給水管　\t\"\r\nDEFINE=v\r\n"
                                      "BOMID= 　P1\r\n";

TEST_F(WordFile, TheListShowsTheFileAsItsRulesSay)
{
    struct Case {
        const char* label;
        QByteArray file;
        QStringList rows;
    };
    const Case cases[] = {
        {"no file: no words", {}, {}},
        {"ITEMNUM missing: no words", "[ITEM0]\r\nSTRING=A\r\n", {}},
        {"ITEMNUM beyond the sections, an empty word, a word of blanks",
         "[WORDBANK_INFO]\r\nITEMNUM=5\r\n[ITEM0]\r\nSTRING=Bolt\r\nDEFINE=v\r\nHEIGHT=2.5\r\nANGLE=90\r\n"
         "[ITEM1]\r\nSTRING=\r\n[ITEM2]\r\nSTRING=\"   \"\r\n",
         {"Bolt|v|2.5|90.0"}},
        {"sorted by word, texts trimmed, definition case",
         "[WORDBANK_INFO]\nITEMNUM=3\n[ITEM0]\nSTRING=\"  nut \"\nDEFINE= U \n[ITEM1]\nSTRING=Anchor\nDEFINE=x\n"
         "[ITEM2]\nSTRING=bolt\n",
         {"Anchor|x|1.0|0.0", "bolt||1.0|0.0", "nut|U||"}},
        {"\"*\" shows the defaults, not its own values",
         "[WORDBANK_INFO]\r\nITEMNUM=1\r\nDEFHEIGHT=3.26\r\nDEFROTATE=45\r\n[ITEM0]\r\nSTRING=Note\r\nDEFINE=*\r\n"
         "HEIGHT=9\r\nANGLE=9\r\n",
         {"Note|*|3.3|45.0"}},
        {"0 height decimals, 3 angle decimals",
         "[WORDBANK_INFO]\r\nITEMNUM=1\r\nDEFROTATE=90\r\nTEXTHEIGHTACCNUM=0\r\nANGACCNUM=3\r\n[ITEM0]\r\nSTRING=Note\r\n"
         "DEFINE=v\r\nHEIGHT=2.4\r\nANGLE=90\r\n",
         {"Note|v|2|90.000"}},
        {"decimals outside 0 to 8 read as 1",
         "[WORDBANK_INFO]\r\nITEMNUM=1\r\nTEXTHEIGHTACCNUM=9\r\nANGACCNUM=-2\r\n[ITEM0]\r\nSTRING=Note\r\nDEFINE=v\r\n"
         "HEIGHT=2.26\r\nANGLE=7\r\n",
         {"Note|v|2.3|7.0"}},
        {"a Chinese word", "[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=閘閥\r\nDEFINE=v\r\n", {"閘閥|v|1.0|0.0"}},
        {"a count the file does not hold: its sections below the count", kClaimsTheMost, {"Seven||1.0|0.0", "Zero||1.0|0.0"}},
        {"the ideographic space is a character of the word, not a blank", kIdeographicSpaces, {"　給水管　|v|1.0|0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(File());
        if (!c.file.isNull())
            Write(c.file);
        MakeList();
        EXPECT_EQ(Rows(), c.rows);
    }
    // The list's BOM ID and the Combine dialog's words keep their ideographic spaces too.
    EXPECT_EQ(list->EntryOfRow(0).bomId, u"　P1");
    EXPECT_EQ(ReadWordTexts(File()), QStringList({"　給水管　"}));
    // The Combine dialog's words, in section order.
    Write(kClaimsTheMost);
    EXPECT_EQ(ReadWordTexts(File()), QStringList({"Zero", "Seven"}));

    // The list shows the file as it read it; Refresh and Cancel of its menu do nothing.
    MakeList();
    Write("[WORDBANK_INFO]\r\nITEMNUM=1\r\n[ITEM0]\r\nSTRING=Later\r\n");
    for (int command : {CWordListCtrl::ID_REFRESH, CWordListCtrl::ID_CANCEL})
        list->OnCommand(command);
    EXPECT_EQ(Rows(), QStringList({"Seven||1.0|0.0", "Zero||1.0|0.0"}));
}

TEST_F(WordFile, NumberTexts)
{
    struct Case {
        double value;
        int decimals;
        const char* fixed;
        const char* trimmed;
    };
    const Case cases[] = {
        {2.5, 2, "2.50", "2.5"}, {2.0, 2, "2.00", "2."}, {10, 0, "10", "10"},
        {90, 1, "90.0", "90."},  {2.26, 1, "2.3", "2.3"}, {0.4, 0, "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatWordNumber(c.value, c.decimals), c.fixed) << c.value;
        EXPECT_EQ(FormatTrimmedNumber(c.value, c.decimals), c.trimmed) << c.value;
    }
    EXPECT_EQ(WordFileNumber(0.4), "0.400000");
}

TEST(TextSplit, WordsOfATextFile)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        bool lines;
        bool separator;
        const char* with;
        QStringList words;
    };
    const Case cases[] = {
        {"both splits", "a,b\r\nc", true, true, ",", {"a", "b", "c"}},
        {"two separators: an empty word", "a,,b", true, true, ",", {"a", "", "b"}},
        {"empty lines make no word", "a\r\n\r\n\nb\n", true, false, ",", {"a", "b"}},
        {"both off: one word, line ends and all", "a,b\r\nc", false, false, ",", {"a,b\r\nc"}},
        {"a separator of two characters never matches", "a,;b\nc", true, true, ",;", {"a,;b", "c"}},
        {"a separator of one wide character never matches", "a，b", true, true, "，", {"a，b"}},
        {"a separator at the end", "a,", true, true, ",", {"a"}},
        {"Chinese words", "閘門,b", true, true, ",", {QString::fromUtf8("閘門"), "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitImportedText(c.bytes, c.lines, c.separator, QString::fromUtf8(c.with)), c.words) << c.label;
}
