/*
 * Tests the import of registry texts and the registry routines it uses. Each test writes a
 * registry text into a fresh folder and imports it with ImportRegFile. It then reads back what
 * landed in the registry with valueOf or keyExists. A MessageBoxes object, created before the
 * calls, records the boxes shown, so the tests check both the stored data and the exact texts and
 * captions of the complaints. Cases cover key and value lines, malformed lines, encodings, path
 * relocation, the group order list, hexadecimal parsing and failed writes.
 */
#include "setuptest.h"
#include "../support/trailcharacters.h"

#include "setupstub/installertexts.h"
#include "setupstub/regfileimport.h"
#include "setupstub/registryroutines.h"

#include "os/codepage.h"

#include <cerrno>
#include <iterator>

using namespace setup;
using namespace setuptest;

namespace {

TEST(RegFile, KeysAndValuesOfTheRegistryText)
{
    const QString dir = freshFolder();
    // A 2000-character value that holds a bracketed key name mid-text, so a key line must be a
    // line of its own, not any bracket in the data.
    const QString text2000 = QString(1500, QLatin1Char('x')) + QStringLiteral("[Software\\Evil]") + QString(485, u'中');
    // The name of a value ends at the first quote-equals-quote, so later quotes and equals signs
    // stay in the value. "Ten" ends in a bare LF to show that both line endings work. The unquoted
    // line is skipped without a box.
    QByteArray reg = "Tavelin Write Registry\r\n"
                     "\"early\"=\"before any key\"\r\n"
                     "\r\n[Software\\Tolven\\G1\\]\r\n"
                     "\"Name\"=\"圖塊 1\"\r\n"
                     "\"NODEID\"=\"of the packing store\"\r\n"
                     "\"Empty\"=\"\"\r\n"
                     "\"(setq a (= b 1))\"=\"x\"\r\n"
                     "\"(TVTL_SENDMAIL 0 \"a\" \"\" \"s\" \"b\")\"=\"say \"=\" here\"\r\n"
                     "\"Long\"=\"" + text2000.toUtf8() + "\"\r\n"
                     "\"TYPE\"=dword:ff\r\n"
                     "\"Ten\"=dword:0000000a\n"
                     "\"Zero\"=dword:\r\n"
                     "\"Odd\"=dword:1g\r\n"
                     "\"Wrap\"=dword:123456789\r\n"
                     "\"a=dword:b\"=dword:7\r\n"
                     "a line of its own\r\n"
                     "\r\n[Software\\Tolven\\G1\\Sub]\r\n"
                     "\"Deep\"=\"yes\"\r\n";
    ASSERT_TRUE(writeFile(dir + "Vantrel.reg", reg));
    MessageBoxes boxes;
    ImportRegFile(dir + "Vantrel.reg");
    // No box at all, so the stray line, the early value and the odd numbers were passed over
    // quietly, not reported.
    EXPECT_EQ(boxes.texts(), QStringList());

    const QString g1 = QStringLiteral("Software\\Tolven\\G1");
    const struct { const char* name; QString value; } values[] = {
        {"Name", QStringLiteral("圖塊 1")},
        {"Empty", QString()},
        {"(setq a (= b 1))", QStringLiteral("x")},
        {"(TVTL_SENDMAIL 0 \"a\" \"\" \"s\" \"b\")", QStringLiteral("say \"=\" here")},
        {"Long", text2000},
        {"TYPE", QStringLiteral("dword:ff")},
        {"Ten", QStringLiteral("dword:a")},
        {"Zero", QStringLiteral("dword:0")},
        {"Odd", QStringLiteral("dword:10")},
        {"Wrap", QStringLiteral("dword:23456789")},
        {"a=dword:b", QStringLiteral("dword:7")},
    };
    for (const auto& v : values)
        EXPECT_EQ(valueOf(g1, QString::fromUtf8(v.name)), v.value) << v.name;
    EXPECT_EQ(valueOf(g1 + "\\Sub", "Deep"), "yes");
    EXPECT_FALSE(keyExists("Software\\Evil"));        // inside a text, not a line of its own
    EXPECT_EQ(valueOf(g1, "early"), QString());      // before the first key line
    EXPECT_EQ(valueOf(g1, "NODEID"), QString());     // a node's identity is of the store that packed it
    EXPECT_TRUE(QFile::exists(dir + "Vantrel.reg"));  // deleting it is the install's business
}

TEST(RegFile, MalformedLinesAreShownAndTheImportGoesOn)
{
    const QString dir = freshFolder();
    // Broken quoted lines, a lone "[" and the values under it each raise a box. "neither"=5 and
    // "nothing"= are dropped without one.
    ASSERT_TRUE(writeFile(dir + "Vantrel.reg", "[Software\\A]\n"
                                              "\"a\"=\"\n"
                                              "\"b\"=d\n"
                                              "\"no equals sign\n"
                                              "\"neither\"=5\n"
                                              "\"nothing\"=\n"
                                              "\"ok\"=\"1\"\n"
                                              "[\n"
                                              "\"lost\"=\"into no key\"\n"
                                              "\"lostnumber\"=dword:5\n"
                                              "[Software\\B]\n"
                                              "\"after\"=dword:2\n"));
    MessageBoxes boxes;
    ImportRegFile(dir + "Vantrel.reg");
    // A failed line is quoted as written, followed by a space. The empty key of "[" leaves two
    // spaces in its texts.
    EXPECT_EQ(boxes.texts(), QStringList({"Can't Create \"a\"=\" Registry Data ", "Can't Create \"b\"=d Registry Data ",
                                          "Can't Create \"no equals sign Registry Data ", "Can't Create  Registry",
                                          // each value below the key that failed
                                          "Can't Open  Registry", "Can't Open  Registry"}));
    ASSERT_EQ(boxes.shown().size(), 6u);
    EXPECT_EQ(boxes.shown()[0].caption, "Create Registry Data");
    EXPECT_EQ(boxes.shown()[3].caption, "Create Registry");
    EXPECT_EQ(boxes.shown()[4].caption, "Open Registry");
    EXPECT_EQ(valueOf("Software\\A", "ok"), "1");
    EXPECT_EQ(valueOf("Software\\A", "neither"), QString());
    EXPECT_EQ(valueOf("Software\\A", "lost"), QString());  // never written into the key before
    EXPECT_EQ(valueOf("Software\\A", "lostnumber"), QString());
    // A good key line after the failed one restores writing, so the failure does not spread past
    // the next key.
    EXPECT_EQ(valueOf("Software\\B", "after"), "dword:2");
}

TEST(RegFile, EmptyOrMissingTextImportsNothing)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(writeFile(dir + "empty.reg", ""));
    MessageBoxes boxes;
    ImportRegFile(dir + "empty.reg");
    // A missing file, like an empty one, raises no box, unlike the unreadable file further down.
    ImportRegFile(dir + "missing.reg");
    EXPECT_TRUE(boxes.texts().isEmpty());
    os::HKEY root = os::HKEY_LOCAL_MACHINE;
    uint32_t subKeys = 0, values = 0;
    // Afterwards the root has no subkeys, so neither import created a key.
    os::RegQueryInfoKey(root, &subKeys, &values);
    EXPECT_EQ(subKeys, 0u);
}

// A registry text is read as registry editors save theirs: in UTF-16 with its byte order mark,
// in UTF-8, or in the code page of the system's language. Keys, names and values hold a character
// for each second byte that is ASCII (Big5's 許功蓋 ends each character in a backslash byte).
TEST(RegFile, TextsInTheEncodingsThatEditorsSaveThem)
{
    const QString dir = freshFolder();
    // Builds the same registry text around a key, a name and a value, with a dword line after them
    // that must survive each encoding.
    const auto text = [](const std::string& key, const std::string& name, const std::string& value) {
        return QStringLiteral("Tavelin Write Registry\r\n\r\n[Software\\%1\\]\r\n\"%2\"=\"%3\"\r\n\"n\"=dword:1f\r\n")
            .arg(QString::fromStdString(key), QString::fromStdString(name), QString::fromStdString(value));
    };
    const auto inCodePage = [](const QString& t, int codePage) {
        // Assumes the conversion succeeds, since value() is taken without a check.
        return QByteArray::fromStdString(os::fromUtf8(t.toStdString(), codePage).value());
    };
    const std::string big5 = pipetest::TrailCharacters(os::CP_BIG5), gbk = pipetest::TrailCharacters(os::CP_GBK);
    // The trail characters are appended to key, name and value, so each part carries the
    // characters described above.
    const std::string tKey = "管線" + big5, tName = "名稱" + big5, tValue = "閥門 許功蓋" + big5;
    const std::string sKey = "管线" + gbk, sName = "名称" + gbk, sValue = "阀门 许功盖" + gbk;
    const QString traditional = text(tKey, tName, tValue);
    const QString simplified = text(sKey, sName, sValue);
    // Hand-built UTF-16 little-endian text: the FF FE mark, then each unit's low byte before its
    // high byte.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : traditional)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const struct {
        const char* what;
        const char* locale;
        QByteArray bytes;
        std::string key, name, value;
    } cases[] = {
        {"Big5 under Traditional Chinese", "zh_TW.UTF-8", inCodePage(traditional, os::CP_BIG5), tKey, tName, tValue},
        {"GBK under Simplified Chinese", "zh_CN.UTF-8", inCodePage(simplified, os::CP_GBK), sKey, sName, sValue},
        {"UTF-16 with its mark", "en_US.UTF-8", utf16, tKey, tName, tValue},
        {"UTF-8 with its mark", "zh_TW.UTF-8", "\xEF\xBB\xBF" + traditional.toUtf8(), tKey, tName, tValue},
        {"UTF-8 under Simplified Chinese", "zh_CN.UTF-8", traditional.toUtf8(), tKey, tName, tValue},
    };
    // LC_ALL is set only around the import and put back at once, so the case's locale never
    // reaches later cases or tests.
    const QByteArray saved = qgetenv("LC_ALL");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshFolder();
        ASSERT_TRUE(writeFile(dir + "Vantrel.reg", c.bytes));
        MessageBoxes boxes;
        qputenv("LC_ALL", c.locale);
        const ImportStatus status = ImportRegFile(dir + "Vantrel.reg");
        qputenv("LC_ALL", saved);
        EXPECT_EQ(status, ImportStatus::Imported);
        EXPECT_EQ(boxes.texts(), QStringList());
        const QString key = "Software\\" + QString::fromStdString(c.key);
        EXPECT_EQ(valueOf(key, QString::fromStdString(c.name)), QString::fromStdString(c.value));
        EXPECT_EQ(valueOf(key, "n"), "dword:1f");
    }
}

// A registry text that is there but cannot be read says so, and imports nothing.
TEST(RegFile, ATextThatCannotBeReadIsSaid)
{
    const QString dir = freshFolder();
    // A folder at the text's path: it exists, but reading it fails with EISDIR.
    QDir().mkpath(dir + "Vantrel.reg");
    MessageBoxes boxes;
    EXPECT_EQ(ImportRegFile(dir + "Vantrel.reg"), ImportStatus::Unreadable);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The box names the path and the system's error text, then says that nothing was imported.
    EXPECT_EQ(boxes.shown()[0].text,
              "Can't read " + dir + "Vantrel.reg: " + qt_error_string(EISDIR) + ". Nothing of it was imported.");
}

// Paths below the folders that the packing machine packed land below the install folder, where
// the package puts those folders' files; other paths stay as they are.
TEST(RegFile, PathsOfThePackedFoldersLandBelowTheInstallFolder)
{
    const QString dir = freshFolder();
    // The text is saved inside this install folder, and every expected path is built from it.
    const QString to = dir + "installed/";
    QDir().mkpath(to);
    const struct {
        const char* stored;
        QString installed;
    } cases[] = {
        {"/old/bin/Container/G/P/Words/", to + "Container/G/P/Words/"},
        {"/old/bin/Container/G/back.bmp", to + "Container/G/back.bmp"},
        {"/old/bin", to.chopped(1)},
        {"/old/ext", to + "old/ext"},
        {"/old/ext/blocks/", to + "old/ext/blocks/"},
        {"/old/bin/Extra/x.dwg", to + "old/bin/Extra/x.dwg"},  // an outside folder inside the plug-in's
        {"/old/binary/x.dwg", "/old/binary/x.dwg"},
        {"/srv/blocks/", "/srv/blocks/"},
        {"relative/old/bin/", "relative/old/bin/"},
        {"", ""},
    };
    // The header names the plug-in folder and two outside folders. A path under an outside folder
    // moves in whole beneath the install folder, e.g. /old/ext becomes installed/old/ext.
    QByteArray reg = "Tavelin Write Registry\r\nPlug-in folder: /old/bin/\r\nOutside folder: /old/ext\r\n"
                     "Outside folder: /old/bin/Extra/\r\n\r\n[Software\\Paths]\r\n";
    // Each case becomes value v0, v1 and so on under one key, in case order.
    for (size_t i = 0; i < std::size(cases); ++i)
        reg += "\"v" + QByteArray::number(qulonglong(i)) + "\"=\"" + cases[i].stored + "\"\r\n";
    ASSERT_TRUE(writeFile(to + "Vantrel.reg", reg));
    MessageBoxes boxes;
    ASSERT_EQ(ImportRegFile(to + "Vantrel.reg"), ImportStatus::Imported);
    EXPECT_TRUE(boxes.texts().isEmpty());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(valueOf("Software\\Paths", "v" + QString::number(i)), cases[i].installed) << cases[i].stored;
}

// The groups that a registry text brings join the end of the group order, in the text's order;
// a group the order lists already keeps its place.
TEST(RegFile, GroupsJoinTheEndOfTheGroupOrder)
{
    const QString dir = freshFolder();
    const QString container = "Software\\Tolven\\Tavelin\\ACAD2004_5\\Container\\";
    const QString order = "SOFTWARE\\TOLVEN\\Tavelin\\ACAD2004_5\\TL_ITEM_SEQUENCE";
    // Seeds an order of two groups, the second of them a group the text brings again.
    ASSERT_TRUE(setText(order, "ITEM0", "Old"));
    ASSERT_TRUE(setText(order, "ITEM1", "z group"));
    os::HKEY key = 0;
    ASSERT_EQ(os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, order, &key), os::ERROR_SUCCESS);
    ASSERT_EQ(os::RegSetDword(key, "ITEMNUM", 2), os::ERROR_SUCCESS);
    os::RegCloseKey(key);
    // Groups are added in the text's order, B before A, not sorted. The keys below z group and b
    // add no group of their own.
    const QByteArray reg = "Tavelin Write Registry\r\n"
                           "\r\n[" + container.toUtf8() + "z group\\]\r\n\"PACKING\"=dword:1\r\n"
                           "\r\n[" + container.toUtf8() + "z group\\Container\\Page\\]\r\n"
                           "\r\n[" + container.toUtf8() + "B\\]\r\n\"PACKING\"=dword:1\r\n"
                           "\r\n[" + container.toUtf8() + "A\\]\r\n\"PACKING\"=dword:1\r\n"
                           "\r\n[" + container.toUtf8() + "b\\Container\\]\r\n";
    ASSERT_TRUE(writeFile(dir + "Vantrel.reg", reg));
    MessageBoxes boxes;
    // A second import of the same text leaves the count at 4, so no group is ever listed twice.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(ImportRegFile(dir + "Vantrel.reg"), ImportStatus::Imported);
        EXPECT_EQ(valueOf(order, "ITEMNUM"), "dword:4") << run;
        QStringList names;
        for (int i = 0; i < 4; ++i)
            names << valueOf(order, "ITEM" + QString::number(i));
        EXPECT_EQ(names, QStringList({"Old", "z group", "B", "A"})) << run;
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST(RegFile, HexadecimalNumbers)
{
    // These results fit a reading where each character shifts the total by one hex digit, and a
    // non-hex character adds nothing. So 1g is 1×16+0 = 16, and -1 is 0×16+1 = 1. Overflow wraps
    // at 32 bits, so 100000000 gives 0.
    const struct { const char* text; uint32_t value; } cases[] = {
        {"1f", 31}, {"2", 2}, {"1g", 16}, {"", 0}, {"FF", 255}, {"0000000a", 10}, {"ffffffff", 0xffffffffu},
        {"100000000", 0}, {"-1", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(RegFile, FailedWritesAreShownWithTheirKeyAndValue)
{
    freshFolder();
    MessageBoxes boxes;
    // Writing into a key that is missing fails with an Open box. The message drops the key's
    // trailing backslash.
    EXPECT_FALSE(SetRegistryString("Software\\Missing\\", "a", "b"));
    ASSERT_TRUE(CreateRegistryKey("Software\\Here\\"));
    EXPECT_TRUE(RegistryKeyExists("Software\\Here"));
    const QString tooLong(20000, QLatin1Char('n'));  // beyond what a value name may hold
    EXPECT_FALSE(SetRegistryString("Software\\Here", tooLong, "t"));
    EXPECT_FALSE(SetRegistryDword("Software\\Here", tooLong, "1f"));
    EXPECT_FALSE(CreateRegistryKey(QString()));
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.shown()[0].text, "Can't Open Software\\Missing Registry");
    EXPECT_EQ(boxes.shown()[0].caption, "Open Registry");
    EXPECT_EQ(boxes.shown()[1].text, "Can't Create Software\\Here\\" + tooLong + " t Registry Data");
    // The dword's text shows its hex text after "DWORD:", with two spaces before "Registry Data".
    EXPECT_EQ(boxes.shown()[2].text, "Can't Create Software\\Here\\" + tooLong + " DWORD:1f  Registry Data");
    EXPECT_EQ(boxes.shown()[2].caption, "Create Registry Data");

    QString value;
    // These all succeed and raise no box, since the count checked at the end is still 4. A missing
    // value only returns false.
    EXPECT_TRUE(SetRegistryString("Software\\Here", "v", "中文"));
    EXPECT_TRUE(ReadRegistryValue("Software\\Here\\", "v", &value));
    EXPECT_EQ(value, "中文");
    EXPECT_FALSE(ReadRegistryValue("Software\\Here", "none", &value));
    EXPECT_TRUE(DeleteRegistryTree("Software\\Here\\"));
    EXPECT_FALSE(RegistryKeyExists("Software\\Here"));
    EXPECT_EQ(boxes.shown().size(), 4u);
}

}  // namespace
