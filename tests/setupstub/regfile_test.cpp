#include "setuptest.h"

#include "setupstub/installertexts.h"
#include "setupstub/regfileimport.h"
#include "setupstub/registryroutines.h"

using namespace setup;
using namespace setuptest;

namespace {

TEST(RegFile, KeysAndValuesOfTheRegistryText)
{
    const QString dir = freshFolder();
    const QString text2000 = QString(1500, QLatin1Char('x')) + QStringLiteral("[Software\\Evil]") + QString(485, u'中');
    QByteArray reg = "Tavelin Write Registry\r\n"
                     "\"early\"=\"before any key\"\r\n"
                     "\r\n[Software\\Tolven\\G1\\]\r\n"
                     "\"Name\"=\"圖塊 1\"\r\n"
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
    EXPECT_TRUE(QFile::exists(dir + "Vantrel.reg"));  // deleting it is the install's business
}

TEST(RegFile, MalformedLinesAreShownAndTheImportGoesOn)
{
    const QString dir = freshFolder();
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
    EXPECT_EQ(valueOf("Software\\B", "after"), "dword:2");
}

TEST(RegFile, EmptyOrMissingTextImportsNothing)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(writeFile(dir + "empty.reg", ""));
    MessageBoxes boxes;
    ImportRegFile(dir + "empty.reg");
    ImportRegFile(dir + "missing.reg");
    ImportRegFile(dir);  // a folder
    EXPECT_TRUE(boxes.texts().isEmpty());
    os::HKEY root = os::HKEY_LOCAL_MACHINE;
    uint32_t subKeys = 0, values = 0;
    os::RegQueryInfoKey(root, &subKeys, &values);
    EXPECT_EQ(subKeys, 0u);
}

TEST(RegFile, HexadecimalNumbers)
{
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
    EXPECT_EQ(boxes.shown()[2].text, "Can't Create Software\\Here\\" + tooLong + " DWORD:1f  Registry Data");
    EXPECT_EQ(boxes.shown()[2].caption, "Create Registry Data");

    QString value;
    EXPECT_TRUE(SetRegistryString("Software\\Here", "v", "中文"));
    EXPECT_TRUE(ReadRegistryValue("Software\\Here\\", "v", &value));
    EXPECT_EQ(value, "中文");
    EXPECT_FALSE(ReadRegistryValue("Software\\Here", "none", &value));
    EXPECT_TRUE(DeleteRegistryTree("Software\\Here\\"));
    EXPECT_FALSE(RegistryKeyExists("Software\\Here"));
    EXPECT_EQ(boxes.shown().size(), 4u);
}

}  // namespace
