/*
 * Tests the wrapper around the registry store below HKEY_LOCAL_MACHINE. The wrapper holds at most
 * one open key and keeps a record of the last operation: its result code, and the value type and
 * byte size it saw. ExpectRecord checks that record after each call. The tests cover creating,
 * writing, reading and deleting keys, how paths are trimmed, texts of any length, enumerations
 * that append, and replacing the held key. The fixture gives each test a key of its own, named
 * after the test, so tests cannot see each other's values.
 */
#include "bar/base/registrykey.h"

#include <gtest/gtest.h>

using os::HKEY_LOCAL_MACHINE;

namespace {

// Each test works below a key of its own, removed before it starts.
class RegistryKeyTest : public testing::Test {
protected:
    // Deleting the tree first clears whatever an earlier run of the same test left behind. Its
    // result is not checked because the key is usually absent.
    void SetUp() override
    {
        m_base = QStringLiteral("Software\\BarTests\\") + QString::fromLatin1(
            testing::UnitTest::GetInstance()->current_test_info()->name());
        os::RegDeleteTree(HKEY_LOCAL_MACHINE, m_base);
    }
    // An empty sub gives the test's own key. Any other sub is joined with one backslash, so
    // Key("A") gives the base path followed by a backslash and A.
    QString Key(const QString& sub = {}) const { return sub.isEmpty() ? m_base : m_base + u'\\' + sub; }
    QString m_base;
};

// A type and size of zero mean the operation recorded no value.
void ExpectRecord(const CRegistryKey& key, int32_t result, uint32_t type, uint32_t size)
{
    EXPECT_EQ(key.LastResult(), result);
    EXPECT_EQ(key.LastType(), type);
    EXPECT_EQ(key.LastSize(), size);
}

}  // namespace

TEST_F(RegistryKeyTest, RecordsTheResultTypeAndSizeOfEachOperation)
{
    CRegistryKey key;
    // A fresh wrapper already reports HKEY_LOCAL_MACHINE as its handle while holding nothing, so
    // IsHeld, not Handle, tells whether a key is open.
    EXPECT_EQ(key.Handle(), HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(key.IsHeld());

    // SetUp removed the key, so both the lookup and the open fail with ERROR_FILE_NOT_FOUND and
    // record no type or size.
    EXPECT_FALSE(key.KeyExists(HKEY_LOCAL_MACHINE, Key()));
    ExpectRecord(key, os::ERROR_FILE_NOT_FOUND, 0, 0);
    EXPECT_FALSE(key.Open(HKEY_LOCAL_MACHINE, Key()));
    ExpectRecord(key, os::ERROR_FILE_NOT_FOUND, 0, 0);
    EXPECT_FALSE(key.IsHeld());

    // This is an ASSERT because every later step writes below this key.
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, Key()));
    ExpectRecord(key, 0, 0, 0);
    EXPECT_TRUE(key.IsHeld());

    EXPECT_TRUE(key.SetString(QStringLiteral("Text"), QString::fromUtf8("圖塊")));
    ExpectRecord(key, 0, os::REG_SZ, 7);  // six UTF-8 bytes and the NUL
    // SetDword answers the store's result and records nothing.
    EXPECT_EQ(key.SetDword(QStringLiteral("Number"), 0x41), 0);
    ExpectRecord(key, 0, os::REG_SZ, 7);
    EXPECT_EQ(key.SetDword(QStringLiteral("Four"), 0x44434241), 0);

    uint32_t number = 0;
    // Although SetDword recorded nothing, a read records REG_DWORD and four bytes.
    EXPECT_TRUE(key.GetDword(QStringLiteral("Number"), number));
    EXPECT_EQ(number, 0x41u);
    ExpectRecord(key, 0, os::REG_DWORD, 4);

    QString text;
    EXPECT_TRUE(key.GetString(QStringLiteral("Text"), text));
    EXPECT_EQ(text, QString::fromUtf8("圖塊"));
    ExpectRecord(key, 0, os::REG_SZ, 7);
    // A number read as text gives its bytes up to the first NUL, never more than its four.
    EXPECT_TRUE(key.GetString(QStringLiteral("Number"), text));
    // 0x41 gives "A" followed by NULs, so the text stops after one character. 0x44434241 has no
    // NUL among its four bytes and gives all four letters.
    EXPECT_EQ(text, QStringLiteral("A"));
    ExpectRecord(key, 0, os::REG_DWORD, 4);
    EXPECT_TRUE(key.GetString(QStringLiteral("Four"), text));
    EXPECT_EQ(text, QStringLiteral("ABCD"));

    // Failed reads leave the out-arguments alone.
    text = QStringLiteral("untouched");
    EXPECT_FALSE(key.GetString(QStringLiteral("Missing"), text));
    EXPECT_EQ(text, QStringLiteral("untouched"));
    ExpectRecord(key, os::ERROR_FILE_NOT_FOUND, 0, 0);
    number = 7;
    EXPECT_FALSE(key.GetDword(QStringLiteral("Text"), number));  // seven bytes do not fit in four
    EXPECT_EQ(number, 7u);
    EXPECT_EQ(key.LastResult(), os::ERROR_MORE_DATA);
    int32_t signedNumber = 0;
    // uint32_t(-1) stores 0xFFFFFFFF, and the int32_t overload reads it back as -1.
    key.SetDword(QStringLiteral("Minus"), uint32_t(-1));
    EXPECT_TRUE(key.GetDword(QStringLiteral("Minus"), signedNumber));
    EXPECT_EQ(signedNumber, -1);

    // A key that exists: KeyExists records nothing and leaves no key held.
    key.GetString(QStringLiteral("Missing"), text);
    EXPECT_TRUE(key.KeyExists(HKEY_LOCAL_MACHINE, Key()));
    // The record still shows the failed GetString just before, which proves that KeyExists wrote
    // nothing to it.
    ExpectRecord(key, os::ERROR_FILE_NOT_FOUND, 0, 0);
    EXPECT_FALSE(key.IsHeld());

    // A successful delete records zero. Deleting the same key again fails with
    // ERROR_FILE_NOT_FOUND.
    EXPECT_TRUE(key.DeleteKey(HKEY_LOCAL_MACHINE, Key()));
    ExpectRecord(key, 0, 0, 0);
    EXPECT_FALSE(key.KeyExists(HKEY_LOCAL_MACHINE, Key()));
    EXPECT_FALSE(key.DeleteKey(HKEY_LOCAL_MACHINE, Key()));
    ExpectRecord(key, os::ERROR_FILE_NOT_FOUND, 0, 0);
}

TEST_F(RegistryKeyTest, DeleteOfAnEmptyPathIsRefused)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, Key()));
    // An empty path, a single backslash and a double backslash all count as empty and are refused
    // with ERROR_INVALID_PARAMETER. The key created above must therefore survive.
    for (const QString& path : {QString(), QStringLiteral("\\"), QStringLiteral("\\\\")}) {
        EXPECT_FALSE(key.DeleteKey(HKEY_LOCAL_MACHINE, path));
        EXPECT_EQ(key.LastResult(), os::ERROR_INVALID_PARAMETER);
    }
    EXPECT_TRUE(key.KeyExists(HKEY_LOCAL_MACHINE, Key()));
}

TEST_F(RegistryKeyTest, OneTrailingBackslashIsDropped)
{
    CRegistryKey writer;
    ASSERT_TRUE(writer.Create(HKEY_LOCAL_MACHINE, Key(QStringLiteral("Node\\"))));
    writer.SetString(QStringLiteral("NAME"), QStringLiteral("node"));
    writer.Close();

    CRegistryKey reader;
    // Both spellings reach the same key, and KeyPath reports the path without the trailing
    // backslash.
    for (const QString& path : {Key(QStringLiteral("Node")), Key(QStringLiteral("Node\\"))}) {
        EXPECT_TRUE(reader.KeyExists(HKEY_LOCAL_MACHINE, path));
        ASSERT_TRUE(reader.Open(HKEY_LOCAL_MACHINE, path));
        QString text;
        // The value was written as NAME and is read as name: value names compare without case.
        EXPECT_TRUE(reader.GetString(QStringLiteral("name"), text));
        EXPECT_EQ(text, QStringLiteral("node"));
        EXPECT_EQ(reader.KeyPath(), Key(QStringLiteral("Node")));
    }
    // Only one trailing backslash is dropped. A path ending in two backslashes keeps one.
    reader.Open(HKEY_LOCAL_MACHINE, Key(QStringLiteral("Node\\\\")));
    EXPECT_EQ(reader.KeyPath(), Key(QStringLiteral("Node\\")));
}

TEST_F(RegistryKeyTest, TextsOfAnyLengthReadWhole)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, Key()));
    // The lengths 199 and 200 sit on either side of a boundary, 5000 is well beyond it, and the
    // multibyte text and the empty text exercise the byte count.
    const QString texts[] = {
        QString(199, u'a'), QString(200, u'b'), QString(5000, u'c'),
        QString::fromUtf8("材料").repeated(150),  // 300 characters, 900 bytes
        QString(),
    };
    for (const QString& written : texts) {
        ASSERT_TRUE(key.SetString(QStringLiteral("Long"), written));
        QString read = QStringLiteral("stale");
        EXPECT_TRUE(key.GetString(QStringLiteral("Long"), read)) << written.size();
        EXPECT_EQ(read, written);
        // The recorded size is the UTF-8 byte count plus the NUL. For example, 900 bytes records
        // 901 and the empty text records 1.
        EXPECT_EQ(key.LastSize(), uint32_t(written.toUtf8().size() + 1));
    }
}

TEST_F(RegistryKeyTest, EnumerationsAppendInTheStoresOrder)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, Key()));
    QStringList names{QStringLiteral("kept")};
    // With no subkeys the call still succeeds, and the existing entry shows that results are
    // appended rather than replaced.
    EXPECT_TRUE(key.EnumSubKeys(names));  // no subkeys yet
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});

    for (const char* sub : {"Gamma", "Alpha", "Beta"}) {
        CRegistryKey child;
        ASSERT_TRUE(child.Create(HKEY_LOCAL_MACHINE, Key(QString::fromLatin1(sub))));
    }
    key.SetString(QStringLiteral("S2"), QStringLiteral("two"));
    key.SetDword(QStringLiteral("D1"), 1);
    key.SetString(QStringLiteral("S1"), QStringLiteral("one"));
    key.SetDword(QStringLiteral("D2"), 2);

    // Opening the key again sees the children created through other wrappers.
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, Key()));
    EXPECT_TRUE(key.EnumSubKeys(names));
    // The subkeys come back as Alpha, Beta, Gamma, although they were created in the order Gamma,
    // Alpha, Beta.
    EXPECT_EQ(names, (QStringList{"kept", "Alpha", "Beta", "Gamma"}));

    QMap<QString, QString> texts{{QStringLiteral("old"), QStringLiteral("x")}};
    // Only text values land in the text map and only DWORD values in the number map. The entry
    // already in the map is kept.
    EXPECT_TRUE(key.EnumStringValues(texts));
    EXPECT_EQ(texts, (QMap<QString, QString>{{"old", "x"}, {"S1", "one"}, {"S2", "two"}}));
    QMap<QString, uint32_t> numbers;
    EXPECT_TRUE(key.EnumDwordValues(numbers));
    EXPECT_EQ(numbers, (QMap<QString, uint32_t>{{"D1", 1}, {"D2", 2}}));
}

TEST_F(RegistryKeyTest, AWrapperHoldsAtMostOneKey)
{
    CRegistryKey other;
    ASSERT_TRUE(other.Create(HKEY_LOCAL_MACHINE, Key(QStringLiteral("A"))));
    // The second Create on the same wrapper replaces the key it held.
    ASSERT_TRUE(other.Create(HKEY_LOCAL_MACHINE, Key(QStringLiteral("B"))));

    CRegistryKey key;
    EXPECT_TRUE(key.KeyExists(HKEY_LOCAL_MACHINE, Key(QStringLiteral("A"))));
    EXPECT_FALSE(key.IsHeld());
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, Key(QStringLiteral("A"))));
    const os::HKEY first = key.Handle();
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, Key(QStringLiteral("B"))));
    // Opening B closed A: the old handle no longer answers.
    if (key.Handle() != first) {
        const uint32_t one = 1;
        EXPECT_NE(os::RegSetValueEx(first, QStringLiteral("X"), os::REG_DWORD, &one, 4), 0);
    }
    // KeyExists on a held wrapper leaves it holding nothing.
    EXPECT_TRUE(key.KeyExists(HKEY_LOCAL_MACHINE, Key(QStringLiteral("A"))));
    EXPECT_FALSE(key.IsHeld());
    // Closing a wrapper that holds nothing returns 0.
    EXPECT_EQ(key.Close(), 0);
}
