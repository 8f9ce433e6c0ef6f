#include "os/process.h"
#include "os/registry.h"
#include "faultshim.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <thread>

using namespace os;

namespace {

class Registry : public testing::Test {
protected:
    void SetUp() override
    {
        m_db = ostest::freshFolder() + QStringLiteral("registry.db");
        setRegistryPath(m_db);
    }
    void TearDown() override { setRegistryPath(QString()); }

    static HKEY create(const QString& path)
    {
        HKEY key = 0;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, &key), ERROR_SUCCESS) << path.toStdString();
        return key;
    }
    static QStringList subKeys(HKEY key)
    {
        QStringList names;
        QString name;
        for (uint32_t i = 0; RegEnumKeyEx(key, i, &name) == ERROR_SUCCESS; ++i)
            names << name;
        return names;
    }
    static QStringList valueNames(HKEY key)
    {
        QStringList names;
        QString name;
        for (uint32_t i = 0; RegEnumValue(key, i, &name, nullptr, nullptr) == ERROR_SUCCESS; ++i)
            names << name;
        return names;
    }
    static QByteArray value(HKEY key, const QString& name, uint32_t* type = nullptr)
    {
        uint32_t size = 0;
        if (RegQueryValueEx(key, name, type, nullptr, &size) != ERROR_SUCCESS)
            return QByteArray("<missing>");
        QByteArray data(qsizetype(size), '\0');
        EXPECT_EQ(RegQueryValueEx(key, name, type, data.data(), &size), ERROR_SUCCESS);
        return data;
    }

    QString m_db;
};

TEST_F(Registry, NamesCompareWithoutCaseAndKeepTheirSpelling)
{
    HKEY k = create(QStringLiteral("Software\\Tolven\\beta"));
    RegCloseKey(k);
    for (const char16_t* name : {u"Software\\Tolven\\Alpha", u"Software\\Tolven\\ÄRGER", u"Software\\Tolven\\gamma",
                                 u"Software\\Tolven\\ΣΟΦΟΣ"})
        RegCloseKey(create(QString::fromUtf16(name)));

    // The same keys reached by other spellings, Unicode letters and the Greek final sigma included.
    HKEY tolven = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\tolven"), &tolven), ERROR_SUCCESS);
    bool created = true;
    for (const char16_t* name : {u"ALPHA", u"ärger", u"σοφος", u"Beta"}) {
        HKEY again = 0;
        EXPECT_EQ(RegCreateKeyEx(tolven, QString::fromUtf16(name), &again, &created), ERROR_SUCCESS);
        EXPECT_FALSE(created) << QString::fromUtf16(name).toStdString();
        RegCloseKey(again);
    }
    EXPECT_EQ(subKeys(tolven), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                                            QStringLiteral("ÄRGER"), QStringLiteral("ΣΟΦΟΣ")}));
    // Values: creation order; setting one again, in another spelling, keeps its place and name.
    RegSetString(tolven, QStringLiteral("B"), QStringLiteral("1"));
    RegSetString(tolven, QStringLiteral("a"), QStringLiteral("2"));
    RegSetString(tolven, QStringLiteral("C"), QStringLiteral("3"));
    RegSetDword(tolven, QStringLiteral("b"), 7);
    EXPECT_EQ(valueNames(tolven), (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("C")}));
    uint32_t type = 0;
    EXPECT_EQ(value(tolven, QStringLiteral("B"), &type), QByteArray("\x07\0\0\0", 4));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(RegDeleteValue(tolven, QStringLiteral("A")), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(tolven, QStringLiteral("A")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(valueNames(tolven), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    RegCloseKey(tolven);

    // Subkeys sort by code point, as made and as read from the file again: a letter beyond
    // U+FFFF after the full-width letters, although UTF-16 would put it before them.
    HKEY order = create(QStringLiteral("Order"));
    for (const char16_t* name : {u"\U0001D400", u"\uFF21", u"z"})
        RegCloseKey(create(QStringLiteral("Order\\") + QString::fromUtf16(name)));
    const QStringList expected{QStringLiteral("z"), QString::fromUtf16(u"\uFF21"), QString::fromUtf16(u"\U0001D400")};
    EXPECT_EQ(subKeys(order), expected);
    RegCloseKey(order);
    setRegistryPath(m_db);
    order = create(QStringLiteral("Order"));
    EXPECT_EQ(subKeys(order), expected);

    // A value name beyond ASCII is found in another spelling when the file is read again too.
    ASSERT_EQ(RegSetString(order, QString::fromUtf16(u"Höhe"), QStringLiteral("9")), ERROR_SUCCESS);
    RegCloseKey(order);
    setRegistryPath(m_db);
    order = create(QStringLiteral("Order"));
    EXPECT_EQ(value(order, QString::fromUtf16(u"HÖHE")), QByteArray("9\0", 2));
    EXPECT_EQ(valueNames(order), QStringList{QString::fromUtf16(u"Höhe")});
    RegCloseKey(order);

    // Every letter, in a key name and in a value name, is found in the other case: in a key of
    // more values than are found by walking them (52), after one of them is removed, and read from
    // the file again.
    HKEY letters = create(QStringLiteral("Letters"));
    QStringList names;  // each letter once: U + A..Z, l + a..z
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        names << QStringLiteral("U") + QChar(c) << QStringLiteral("l") + QChar(char16_t(c + 32));
    const auto otherCase = [](const QString& name) {
        QString other = name;
        for (QChar& c : other)
            c = c.isUpper() ? c.toLower() : c.toUpper();
        return other;
    };
    for (const QString& name : names) {
        ASSERT_EQ(RegSetString(letters, name, name), ERROR_SUCCESS);
        RegCloseKey(create(QStringLiteral("Letters\\") + name));
    }
    ASSERT_EQ(RegDeleteValue(letters, otherCase(names[4])), ERROR_SUCCESS);  // the fifth
    for (int round = 0; round < 2; ++round) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString other = otherCase(names[i]);
            EXPECT_EQ(value(letters, other), i == 4 ? QByteArray("<missing>") : names[i].toUtf8() + '\0')
                << other.toStdString() << " round " << round;
            HKEY sub = 0;
            EXPECT_EQ(RegOpenKeyEx(letters, other, &sub), ERROR_SUCCESS) << other.toStdString();
            RegCloseKey(sub);
        }
        RegCloseKey(letters);
        setRegistryPath(m_db);
        letters = create(QStringLiteral("Letters"));
    }
    RegCloseKey(letters);
}

TEST_F(Registry, ValueTypesAndSizes)
{
    HKEY k = create(QStringLiteral("Sizes"));
    ASSERT_EQ(RegSetString(k, QStringLiteral("text"), QStringLiteral("中文")), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(k, QStringLiteral("number"), 0x01020304), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(k, QStringLiteral("empty"), REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(k, QString(), QStringLiteral("default")), ERROR_SUCCESS);
    const char raw[3] = {'\x00', '\xff', '\x10'};
    ASSERT_EQ(RegSetValueEx(k, QStringLiteral("raw"), 9, raw, 3), ERROR_SUCCESS);

    struct Case { const char* name; uint32_t type; QByteArray bytes; };
    const Case cases[] = {
        {"text", REG_SZ, QByteArray("\xe4\xb8\xad\xe6\x96\x87\0", 7)},  // UTF-8 with its NUL counted
        {"number", REG_DWORD, QByteArray("\x04\x03\x02\x01", 4)},        // little-endian
        {"empty", REG_BINARY, QByteArray()},
        {"", REG_SZ, QByteArray("default\0", 8)},
        {"raw", 9, QByteArray(raw, 3)},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        uint32_t type = 0, size = 0;
        ASSERT_EQ(RegQueryValueEx(k, name, &type, nullptr, &size), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(size, uint32_t(c.bytes.size())) << c.name;
        if (size > 0) {
            // One byte short: 234 and the size needed, the buffer untouched.
            QByteArray small(qsizetype(size - 1), '#');
            uint32_t smallSize = size - 1;
            EXPECT_EQ(RegQueryValueEx(k, name, nullptr, small.data(), &smallSize), ERROR_MORE_DATA) << c.name;
            EXPECT_EQ(smallSize, size) << c.name;
            EXPECT_EQ(small, QByteArray(qsizetype(size - 1), '#')) << c.name;
        }
        QByteArray big(64, '#');
        uint32_t bigSize = 64;
        ASSERT_EQ(RegQueryValueEx(k, name, nullptr, big.data(), &bigSize), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(big.left(qsizetype(bigSize)), c.bytes) << c.name;
    }
    uint32_t size = 4;
    EXPECT_EQ(RegQueryValueEx(k, QStringLiteral("missing"), nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    char buf[4];
    EXPECT_EQ(RegQueryValueEx(k, QStringLiteral("text"), nullptr, buf, nullptr), ERROR_INVALID_PARAMETER);

    uint32_t subKeyCount = 9, valueCount = 0;
    EXPECT_EQ(RegQueryInfoKey(k, &subKeyCount, &valueCount), ERROR_SUCCESS);
    EXPECT_EQ(subKeyCount, 0u);
    EXPECT_EQ(valueCount, 5u);
    QString name;
    EXPECT_EQ(RegEnumKeyEx(k, 0, &name), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumValue(k, 5, &name, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(k);
}

TEST_F(Registry, KeyPathsAndNameLimits)
{
    const QString c255(255, u'k'), c256(256, u'k');
    struct Case { QString path; int32_t create; int32_t open; };
    const Case cases[] = {
        {QStringLiteral("a\\b"), ERROR_SUCCESS, ERROR_SUCCESS},
        {QStringLiteral("A\\B\\"), ERROR_SUCCESS, ERROR_SUCCESS},  // one trailing '\' names the same key
        {QStringLiteral("a\\\\b"), ERROR_INVALID_PARAMETER, ERROR_FILE_NOT_FOUND},
        {QStringLiteral("\\a"), ERROR_INVALID_PARAMETER, ERROR_FILE_NOT_FOUND},
        {QStringLiteral("a\\b\\\\"), ERROR_INVALID_PARAMETER, ERROR_FILE_NOT_FOUND},
        {QStringLiteral("x\\") + c255, ERROR_SUCCESS, ERROR_SUCCESS},
        {QStringLiteral("x\\") + c256, ERROR_INVALID_PARAMETER, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        HKEY k = 0;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, c.path, &k), c.create) << c.path.toStdString();
        if (c.create == ERROR_SUCCESS)
            RegCloseKey(k);
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, c.path, &k), c.open) << c.path.toStdString();
        if (c.open == ERROR_SUCCESS)
            RegCloseKey(k);
    }
    HKEY a = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("a"), &a), ERROR_SUCCESS);
    EXPECT_EQ(subKeys(a), QStringList{QStringLiteral("b")});  // the bad paths made nothing half-way

    EXPECT_EQ(RegSetString(a, QString(16383, u'v'), QStringLiteral("x")), ERROR_SUCCESS);
    EXPECT_EQ(RegSetString(a, QString(16384, u'v'), QStringLiteral("x")), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetString(a, QStringLiteral("back\\slash"), QStringLiteral("x")), ERROR_SUCCESS);
    EXPECT_EQ(value(a, QStringLiteral("BACK\\SLASH")), QByteArray("x\0", 2));
    RegCloseKey(a);
}

TEST_F(Registry, HandlesAreCheckedAndCloseOnce)
{
    HKEY k = create(QStringLiteral("h"));
    HKEY other = 0;
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetDword(k, QStringLiteral("v"), 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyEx(HKEY(123456), QStringLiteral("h"), &other), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);  // the root is predefined

    // Switching the store closes every handle.
    k = create(QStringLiteral("h"));
    setRegistryPath(m_db);
    EXPECT_EQ(RegQueryInfoKey(k, nullptr, nullptr), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, TreeDeleteAndHandlesOfDeletedKeys)
{
    HKEY deep = create(QStringLiteral("t\\a\\b\\c"));
    RegSetString(deep, QStringLiteral("v"), QStringLiteral("x"));
    HKEY sibling = create(QStringLiteral("t\\ab"));  // shares a prefix with the deleted key
    RegSetString(sibling, QStringLiteral("keep"), QStringLiteral("y"));
    HKEY mid = create(QStringLiteral("t\\a"));

    EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, QStringLiteral("T\\A\\")), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, QStringLiteral("t\\a")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, QString()), ERROR_INVALID_PARAMETER);  // never the root
    HKEY gone = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("t\\a\\b"), &gone), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value(sibling, QStringLiteral("keep")), QByteArray("y\0", 2));

    // Making the key again does not bring the old handles back.
    RegCloseKey(create(QStringLiteral("t\\a\\b\\c")));
    QString name;
    for (HKEY h : {deep, mid}) {
        uint32_t size = 4;
        EXPECT_EQ(RegQueryValueEx(h, QStringLiteral("v"), nullptr, nullptr, &size), ERROR_KEY_DELETED);
        EXPECT_EQ(RegSetDword(h, QStringLiteral("v"), 1), ERROR_KEY_DELETED);
        EXPECT_EQ(RegDeleteValue(h, QStringLiteral("v")), ERROR_KEY_DELETED);
        EXPECT_EQ(RegEnumKeyEx(h, 0, &name), ERROR_KEY_DELETED);
        EXPECT_EQ(RegEnumValue(h, 0, &name, nullptr, nullptr), ERROR_KEY_DELETED);
        EXPECT_EQ(RegQueryInfoKey(h, nullptr, nullptr), ERROR_KEY_DELETED);
        EXPECT_EQ(RegOpenKeyEx(h, QStringLiteral("b"), &gone), ERROR_KEY_DELETED);
        EXPECT_EQ(RegCreateKeyEx(h, QStringLiteral("n"), &gone), ERROR_KEY_DELETED);
        EXPECT_EQ(RegDeleteTree(h, QStringLiteral("b")), ERROR_KEY_DELETED);
        EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
    }
    RegCloseKey(sibling);
}

TEST_F(Registry, KeyDeletedByAnotherProcess)
{
    HKEY k = create(QStringLiteral("Other\\Victim"));
    ASSERT_EQ(RegSetDword(k, QStringLiteral("v"), 1), ERROR_SUCCESS);
    const ProcessResult r =
        runProgram({ostest::selfProgram(), QStringLiteral("--helper"), QStringLiteral("delete"), m_db,
                    QStringLiteral("other")});
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.exitCode, 0);
    uint32_t size = 4;
    EXPECT_EQ(RegQueryValueEx(k, QStringLiteral("v"), nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetDword(k, QStringLiteral("v"), 2), ERROR_KEY_DELETED);
    RegCloseKey(k);
}

// The store serves reads from memory: what another process writes must show at the next read,
// and what a transaction rolls back must be gone, however much was read before.
TEST_F(Registry, ReadsFollowOtherProcessesAndRollbacks)
{
    HKEY k = create(QStringLiteral("Seen"));
    ASSERT_EQ(RegSetString(k, QStringLiteral("a"), QStringLiteral("1")), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(k, QStringLiteral("b"), QStringLiteral("2")), ERROR_SUCCESS);
    RegCloseKey(create(QStringLiteral("Seen\\m")));
    EXPECT_EQ(valueNames(k), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(subKeys(k), QStringList{QStringLiteral("m")});

    auto other = [&](const char* key, const char* name, const char* text) {
        const ProcessResult r = runProgram({ostest::selfProgram(), QStringLiteral("--helper"), QStringLiteral("set"),
                                            m_db, QString::fromUtf8(key), QString::fromUtf8(name),
                                            QString::fromUtf8(text)});
        ASSERT_TRUE(r.started);
        ASSERT_EQ(r.exitCode, 0);
    };
    other("Seen", "A", "changed");
    EXPECT_EQ(value(k, QStringLiteral("a")), QByteArray("changed\0", 8));
    other("Seen", "c", "3");
    other("Seen", "b", "-");
    EXPECT_EQ(valueNames(k), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    other("Seen\\L", "x", "y");
    EXPECT_EQ(subKeys(k), (QStringList{QStringLiteral("L"), QStringLiteral("m")}));

    {   // written, read inside, rolled back
        RegTransaction tx;
        ASSERT_EQ(RegSetString(k, QStringLiteral("a"), QStringLiteral("inside")), ERROR_SUCCESS);
        ASSERT_EQ(RegSetString(k, QStringLiteral("d"), QStringLiteral("4")), ERROR_SUCCESS);
        ASSERT_EQ(RegDeleteTree(k, QStringLiteral("m")), ERROR_SUCCESS);
        EXPECT_EQ(value(k, QStringLiteral("a")), QByteArray("inside\0", 7));
        EXPECT_EQ(subKeys(k), QStringList{QStringLiteral("L")});
    }
    EXPECT_EQ(value(k, QStringLiteral("a")), QByteArray("changed\0", 8));
    EXPECT_EQ(valueNames(k), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(subKeys(k), (QStringList{QStringLiteral("L"), QStringLiteral("m")}));

    {   // read at one moment, but written on the file as it is: another process's key is taken
        // as it is now, with its value, not made again or written past
        RegReadSnapshot snapshot;
        other("Seen\\N", "theirs", "1");
        EXPECT_EQ(subKeys(k), (QStringList{QStringLiteral("L"), QStringLiteral("m")}));
        HKEY n = 0;
        bool made = true;
        ASSERT_EQ(RegCreateKeyEx(k, QStringLiteral("N"), &n, &made), ERROR_SUCCESS);
        EXPECT_FALSE(made);
        ASSERT_EQ(RegSetString(n, QStringLiteral("mine"), QStringLiteral("2")), ERROR_SUCCESS);
        RegCloseKey(n);
    }
    HKEY n = 0;
    ASSERT_EQ(RegOpenKeyEx(k, QStringLiteral("N"), &n), ERROR_SUCCESS);
    EXPECT_EQ(valueNames(n), (QStringList{QStringLiteral("theirs"), QStringLiteral("mine")}));
    RegCloseKey(n);
    EXPECT_EQ(subKeys(k), (QStringList{QStringLiteral("L"), QStringLiteral("m"), QStringLiteral("N")}));
    RegCloseKey(k);

    // More keys than the store holds the values of: each still reads its own.
    HKEY many = create(QStringLiteral("Many"));
    constexpr int kKeys = 1500;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kKeys; ++i) {
            HKEY sub = 0;
            ASSERT_EQ(RegCreateKeyEx(many, QString::number(i), &sub), ERROR_SUCCESS);
            if (round == 0)
                RegSetDword(sub, QStringLiteral("n"), uint32_t(i));
            else
                ASSERT_EQ(value(sub, QStringLiteral("n")), QByteArray::fromRawData(reinterpret_cast<const char*>(&i), 4)) << i;
            RegCloseKey(sub);
        }
    RegCloseKey(many);
}

TEST_F(Registry, TransactionsLandWholeOrNotAtAll)
{
    auto exists = [](const QString& path) {
        HKEY k = 0;
        const bool found = RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, &k) == ERROR_SUCCESS;
        if (found)
            RegCloseKey(k);
        return found;
    };
    {
        RegTransaction tx;
        HKEY k = create(QStringLiteral("tx\\dropped"));
        RegSetDword(k, QStringLiteral("v"), 1);
        RegCloseKey(k);
        EXPECT_TRUE(exists(QStringLiteral("tx\\dropped")));  // visible inside
    }
    EXPECT_FALSE(exists(QStringLiteral("tx")));

    {   // an inner scope that gives up takes the outer one with it
        RegTransaction outer;
        RegCloseKey(create(QStringLiteral("tx\\outer")));
        {
            RegTransaction inner;
            RegCloseKey(create(QStringLiteral("tx\\inner")));
        }
        HKEY k = 0;
        EXPECT_NE(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("tx\\late"), &k), ERROR_SUCCESS);
        EXPECT_NE(outer.commit(), ERROR_SUCCESS);
    }
    EXPECT_FALSE(exists(QStringLiteral("tx")));

    {   // inner commits join the outer, which lands them
        RegTransaction outer;
        {
            RegTransaction inner;
            RegCloseKey(create(QStringLiteral("tx\\inner")));
            EXPECT_EQ(inner.commit(), ERROR_SUCCESS);
        }
        EXPECT_FALSE(exists(QStringLiteral("tx\\missing")));
        RegCloseKey(create(QStringLiteral("tx\\outer")));
        EXPECT_EQ(outer.commit(), ERROR_SUCCESS);
    }
    EXPECT_TRUE(exists(QStringLiteral("tx\\inner")));
    EXPECT_TRUE(exists(QStringLiteral("tx\\outer")));

    // A failing write inside a transaction leaves the others.
    {
        RegTransaction tx;
        HKEY k = 0;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("tx\\bad\\\\path"), &k), ERROR_INVALID_PARAMETER);
        RegCloseKey(create(QStringLiteral("tx\\good")));
        EXPECT_EQ(tx.commit(), ERROR_SUCCESS);
    }
    EXPECT_TRUE(exists(QStringLiteral("tx\\good")));
    EXPECT_FALSE(exists(QStringLiteral("tx\\bad")));
}

// Another process deletes a key and makes it again with its value, commit after commit: every
// read of this process sees one commit whole, never the key of one without the value of the next.
TEST_F(Registry, ReadsWhileAnotherProcessCommitsSeeEachCommitWhole)
{
    HKEY pair = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Pair"), &pair), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(pair, QStringLiteral("v"), QStringLiteral("start")), ERROR_SUCCESS);
    RegCloseKey(pair);
    ProcessResult result;
    std::atomic<bool> ended = false;
    std::thread renewer([&] {
        result = runProgram({ostest::selfProgram(), QStringLiteral("--helper"), QStringLiteral("renew"), m_db,
                             QStringLiteral("20000")});
        ended = true;
    });
    int reads = 0, torn = 0;
    for (; !ended; ++reads) {
        const RegReadSnapshot snapshot;
        HKEY key = 0;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Pair"), &key) != ERROR_SUCCESS)
            continue;
        uint32_t size = 0;
        if (RegQueryValueEx(key, QStringLiteral("v"), nullptr, nullptr, &size) != ERROR_SUCCESS)
            ++torn;
        RegCloseKey(key);
    }
    renewer.join();
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST_F(Registry, TwoProcessesWritingAtOnceLoseNothing)
{
    constexpr int kEach = 2000;
    ProcessResult results[2];
    std::thread writers[2];
    const char* prefixes[2] = {"p", "q"};
    for (int w = 0; w < 2; ++w)
        writers[w] = std::thread([&, w] {
            results[w] = runProgram({ostest::selfProgram(), QStringLiteral("--helper"), QStringLiteral("writer"), m_db,
                                     QString::fromLatin1(prefixes[w]), QString::number(kEach)});
        });
    for (std::thread& t : writers)
        t.join();
    for (const ProcessResult& r : results) {
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.exitCode, 0);
    }
    HKEY shared = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Shared"), &shared), ERROR_SUCCESS);
    EXPECT_EQ(value(shared, QStringLiteral("count")), QByteArray("\xa0\x0f\0\0", 4));  // 4000: no increment lost
    uint32_t values = 0;
    ASSERT_EQ(RegQueryInfoKey(shared, nullptr, &values), ERROR_SUCCESS);
    EXPECT_EQ(values, uint32_t(2 * kEach + 1));
    for (int i = 0; i < kEach; i += 397)
        for (const char* prefix : prefixes)
            EXPECT_EQ(value(shared, QString::fromLatin1(prefix) + QString::number(i)),
                      QString::number(i).toUtf8() + QByteArray(1, '\0'));
    RegCloseKey(shared);
}

}  // namespace

namespace {

TEST(RegistryFile, PathFromTheEnvironmentAndFoldersMade)
{
    const QString dir = ostest::freshFolder();
    const QByteArray savedReg = qgetenv("CADHOST_REGISTRY"), savedData = qgetenv("XDG_DATA_HOME"),
                     savedHome = qgetenv("HOME");
    struct Case { const char* reg; QString data; QString expected; };
    const Case cases[] = {
        {"", dir + QStringLiteral("xdg"), dir + QStringLiteral("xdg/cadhost/registry.db")},
        {"", QString(), dir + QStringLiteral("home/.local/share/cadhost/registry.db")},
        {"", QStringLiteral("relative"), dir + QStringLiteral("home/.local/share/cadhost/registry.db")},
        {"set", dir + QStringLiteral("xdg"), dir + QStringLiteral("own/deep/reg.db")},
    };
    qputenv("HOME", QFile::encodeName(dir + QStringLiteral("home")));
    for (const Case& c : cases) {
        if (*c.reg)
            qputenv("CADHOST_REGISTRY", QFile::encodeName(dir + QStringLiteral("own/deep/reg.db")));
        else
            qunsetenv("CADHOST_REGISTRY");
        if (c.data.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", QFile::encodeName(c.data));
        setRegistryPath(QString());
        HKEY k = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("k"), &k), ERROR_SUCCESS);
        RegCloseKey(k);
        EXPECT_EQ(registryPath(), c.expected);
        EXPECT_TRUE(QFile::exists(c.expected)) << c.expected.toStdString();
    }
    // A store that cannot be made answers with an error, not a crash.
    ostest::writeFile(dir + QStringLiteral("file"), "");
    setRegistryPath(dir + QStringLiteral("file/reg.db"));
    HKEY k = 0;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("k"), &k), ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QString(), &k), ERROR_REGISTRY_IO_FAILED);
    qputenv("CADHOST_REGISTRY", savedReg);
    qputenv("XDG_DATA_HOME", savedData);
    qputenv("HOME", savedHome);
    setRegistryPath(QString());
}

}  // namespace

namespace {

// A store of 20 keys with 30 texts each, written and closed: the lines of its content.
QStringList writeStore(const QString& path)
{
    setRegistryPath(path);
    {
        RegTransaction tx;
        // One value longer than a page: its bytes go on over pages of their own.
        HKEY big = 0;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Tolven\\Long"), &big), ERROR_SUCCESS);
        RegSetString(big, QStringLiteral("Text"), QString(10000, u'L'));
        RegCloseKey(big);
        for (int k = 0; k < 20; ++k) {
            HKEY key = 0;
            EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Tolven\\G%1").arg(k), &key),
                      ERROR_SUCCESS);
            for (int v = 0; v < 30; ++v)
                RegSetString(key, QStringLiteral("V%1").arg(v), QString(60, QChar(u'a' + v % 26)));
            RegCloseKey(key);
        }
        EXPECT_EQ(tx.commit(), ERROR_SUCCESS);
    }
    const QStringList lines = ostest::dumpRegistry();
    setRegistryPath(QString());  // closed: the file holds all of it
    return lines;
}

// What a store that cannot be used is told apart by: its trouble, and the file its text names.
QString expectNotice(RegistryTrouble trouble, const QString& path)
{
    const RegistryNotice notice = takeRegistryNotice();
    EXPECT_EQ(notice.trouble, trouble);
    EXPECT_TRUE(notice.text.contains(path)) << notice.text.toStdString();
    EXPECT_EQ(takeRegistryNotice().trouble, RegistryTrouble::None);  // told once
    return notice.text;
}

// The leaf pages (or the upper pages: "internal") of the values table of the store file `path`,
// in file order.
std::vector<int> valuePages(const QString& path, const char* type = "leaf")
{
    std::vector<int> pages;
    sqlite3* db = nullptr;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'vals' AND pagetype = ? ORDER BY pageno",
                              -1, &q, nullptr) == SQLITE_OK
        && sqlite3_bind_text(q, 1, type, -1, SQLITE_STATIC) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
            pages.push_back(sqlite3_column_int(q, 0));
    sqlite3_finalize(q);
    sqlite3_close(db);
    return pages;
}

// The content `lines` of the store file `path` (dumpRegistry's) without the values that the leaf
// pages `lost` of its values table hold: what a salvage that loses those pages, and nothing
// else, keeps. The rows of a page are its cells' rowids (SQLite's file format: the cell count at
// byte 3 of the page, its pointers from byte 8, each cell a varint size and a varint rowid).
QStringList withoutValuesOf(const QString& path, const QStringList& lines, const std::vector<int>& lost)
{
    const QByteArray file = ostest::readFile(path);
    const auto varint = [&](qsizetype* at) {
        int64_t v = 0;
        for (int i = 0; i < 9; ++i) {
            const uchar b = uchar(file[(*at)++]);
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return v;
    };
    QSet<QString> gone;  // "key name|value name"
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT k.name || '|' || v.name FROM vals v JOIN keys k ON k.id = v.key WHERE v.id = ?", -1,
                       &q, nullptr);
    for (const int page : lost) {
        const qsizetype base = qsizetype(page - 1) * 4096;
        EXPECT_EQ(uchar(file[base]), 0x0D);  // a table's leaf
        const int cells = uchar(file[base + 3]) << 8 | uchar(file[base + 4]);
        for (int i = 0; i < cells; ++i) {
            qsizetype at = base + (uchar(file[base + 8 + 2 * i]) << 8 | uchar(file[base + 9 + 2 * i]));
            varint(&at);  // the payload's size
            sqlite3_bind_int64(q, 1, varint(&at));
            if (sqlite3_step(q) == SQLITE_ROW)
                gone.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))));
            sqlite3_reset(q);
        }
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    EXPECT_FALSE(gone.isEmpty());
    QStringList kept;
    QString key;
    for (const QString& line : lines) {
        if (line.startsWith(u'['))
            key = line.mid(1, line.size() - 2).section(u'\\', -1);
        else if (gone.contains(key + u'|' + line.section(u'|', 0, 0)))
            continue;
        kept << line;
    }
    return kept;
}

// A damaged store is never used or written into: it is kept beside, byte for byte, and a new
// store made in its place with what can still be read from it.
TEST(RegistryFile, ADamagedStoreIsKeptBesideAndReplacedWithWhatCanBeRead)
{
    const QString dir = ostest::freshFolder();
    const QString path = dir + QStringLiteral("registry.db");
    const QStringList original = writeStore(path);
    const QByteArray good = ostest::readFile(path);
    ASSERT_GT(good.size(), 8 * 4096);
    auto withUnusedPage = [&] {
        // One more page, counted in the header but used by nothing.
        QByteArray bytes = good + QByteArray(4096, '\0');
        const uint32_t pages = uint32_t(bytes.size() / 4096);
        for (int i = 0; i < 4; ++i)
            bytes[28 + i] = char(pages >> (24 - 8 * i));
        return bytes;
    };
    // A leaf page of the values in the middle, and the pages from the middle of the file on.
    const std::vector<int> leaves = valuePages(path);
    ASSERT_GT(leaves.size(), 4u);
    const int zeroed = leaves[leaves.size() / 2];
    auto zeroedPage = [&] {
        QByteArray bytes = good;
        bytes.replace(4096 * qsizetype(zeroed - 1), 4096, QByteArray(4096, '\0'));
        return bytes;
    };
    const int halfPages = int(good.size() / 4096 / 2);
    std::vector<int> cutLeaves;
    std::copy_if(leaves.begin(), leaves.end(), std::back_inserter(cutLeaves), [&](int page) { return page > halfPages; });
    QByteArray header = good;
    header.replace(0, 16, "not a store at a");
    QByteArray noHeader = good;
    noHeader.replace(0, 100, QByteArray(100, '\0'));
    // The values' upper page zeroed, and the file cut right after the first leaf beyond the half:
    // only a reading of the leaves themselves reaches the values, the last page's too.
    const std::vector<int> upper = valuePages(path, "internal");
    ASSERT_FALSE(upper.empty());
    QByteArray noUpper = good;
    noUpper.replace(4096 * qsizetype(upper.front() - 1), 4096, QByteArray(4096, '\0'));
    ASSERT_GT(cutLeaves.size(), 1u);
    ASSERT_LT(upper.front(), cutLeaves.front());
    const std::vector<int> beyondLeaf(cutLeaves.begin() + 1, cutLeaves.end());
    // exact: the content read, when it is known (the rows of the pages that are left, and nothing
    // else); otherwise what is read is content the store held, nothing else.
    struct Case { const char* what; QByteArray bytes; std::optional<QStringList> exact; };
    const Case cases[] = {{"a page nobody uses", withUnusedPage(), original},
                          {"a zeroed page", zeroedPage(), withoutValuesOf(path, original, {zeroed})},
                          {"cut short", good.left(4096 * halfPages), withoutValuesOf(path, original, cutLeaves)},
                          {"an upper page lost, cut after a leaf", noUpper.left(4096 * qsizetype(cutLeaves.front())),
                           withoutValuesOf(path, original, beyondLeaf)},
                          {"a damaged header", header, original},
                          {"a header lost", noHeader, original},
                          {"no store at all", QByteArray(good.size(), 'x'), std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        ASSERT_TRUE(ostest::writeFile(path, c.bytes));
        setRegistryPath(path);
        const QStringList read = ostest::dumpRegistry();
        const QString told = expectNotice(RegistryTrouble::Damaged, path + QStringLiteral(".damaged"));
        EXPECT_EQ(ostest::readFile(path + QStringLiteral(".damaged")), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".damaged-wal")));  // none held anything
        for (const QString& line : read)
            EXPECT_TRUE(original.contains(line)) << line.toStdString();
        if (c.exact) {
            EXPECT_EQ(read, *c.exact);
            // How much was kept is told.
            const qsizetype keys = read.filter(QRegularExpression(QStringLiteral("^\\["))).size() - 1;
            EXPECT_TRUE(told.contains(QStringLiteral("%1 keys and %2 values").arg(keys).arg(read.size() - keys - 1)))
                << told.toStdString();
        }
        // The new store takes writes, and opens again without a word.
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\New"), &key), ERROR_SUCCESS);
        EXPECT_EQ(RegSetString(key, QStringLiteral("v"), QStringLiteral("x")), ERROR_SUCCESS);
        RegCloseKey(key);
        setRegistryPath(QString());
        setRegistryPath(path);
        EXPECT_TRUE(ostest::dumpRegistry().contains(QStringLiteral("[\\Software\\New]")));
        EXPECT_EQ(takeRegistryNotice().trouble, RegistryTrouble::None);
        setRegistryPath(QString());
    }
}

// Values about one and two pages in size are read whole from their pages when the upper pages of
// the values are lost, where only the pages reach them: each side of where a value's end goes to
// pages of its own (a payload of 4061 bytes on pages of 4096), and of where the share kept on its
// own page is the most it may be (4061 + 4092 bytes: its one page of the end then full).
TEST(RegistryFile, ValuesAboutAPageInSizeAreSalvagedWhole)
{
    const QString dir = ostest::freshFolder();
    const QString path = dir + QStringLiteral("registry.db");
    setRegistryPath(path);
    {
        RegTransaction tx;
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Tolven\\Sizes"), &key), ERROR_SUCCESS);
        // A value's payload is its bytes and about a dozen more: these sizes span both limits.
        QList<int> sizes;
        for (int size = 4030; size <= 4070; ++size)
            sizes << size << size + 4090;
        for (const int size : sizes) {
            QByteArray bytes(size, '\0');
            for (int i = 0; i < size; ++i)
                bytes[i] = char(i * 7 + size);
            ASSERT_EQ(RegSetValueEx(key, QStringLiteral("B%1").arg(size), REG_BINARY, bytes.constData(), uint32_t(size)),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
        ASSERT_EQ(tx.commit(), ERROR_SUCCESS);
    }
    const QStringList original = ostest::dumpRegistry();
    setRegistryPath(QString());
    const std::vector<int> upper = valuePages(path, "internal");
    ASSERT_FALSE(upper.empty());
    QByteArray bytes = ostest::readFile(path);
    for (const int page : upper)
        bytes.replace(4096 * qsizetype(page - 1), 4096, QByteArray(4096, '\0'));
    ASSERT_TRUE(ostest::writeFile(path, bytes));
    setRegistryPath(path);
    const QStringList read = ostest::dumpRegistry();
    // Told by name: a value's bytes fill a page.
    QStringList lost, changed;
    for (const QString& line : original)
        if (!read.contains(line))
            (read.filter(QRegularExpression(QStringLiteral("^") + line.section(u'|', 0, 0) + QStringLiteral("\\|"))).isEmpty()
                 ? lost
                 : changed)
                << line.section(u'|', 0, 0);
    EXPECT_EQ(lost, QStringList());
    EXPECT_EQ(changed, QStringList());
    EXPECT_EQ(read.size(), original.size());
    expectNotice(RegistryTrouble::Damaged, path + QStringLiteral(".damaged"));
    setRegistryPath(QString());
}

// A damaged store's latest changes, still in its WAL, are kept with the copy beside it and read
// into the new store.
TEST(RegistryFile, TheWalOfADamagedStoreIsKeptAndRead)
{
    const QString dir = ostest::freshFolder();
    const QString path = dir + QStringLiteral("registry.db");
    const QString copy = dir + QStringLiteral("copy.db");
    writeStore(path);
    setRegistryPath(path);
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Latest"), &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // The store as a copy of its files shows it while it is open: the change only in its WAL.
    const QByteArray wal = ostest::readFile(path + QStringLiteral("-wal"));
    ASSERT_FALSE(wal.isEmpty());
    QByteArray damaged = ostest::readFile(path);
    damaged.replace(4096 * (damaged.size() / 4096 / 2), 4096, QByteArray(4096, '\0'));
    setRegistryPath(QString());
    ASSERT_TRUE(ostest::writeFile(copy, damaged));
    ASSERT_TRUE(ostest::writeFile(copy + QStringLiteral("-wal"), wal));
    setRegistryPath(copy);
    EXPECT_TRUE(ostest::dumpRegistry().contains(QStringLiteral("[\\Software\\Latest]")));
    expectNotice(RegistryTrouble::Damaged, copy + QStringLiteral(".damaged"));
    setRegistryPath(QString());
    EXPECT_EQ(ostest::readFile(copy + QStringLiteral(".damaged")), damaged);
    EXPECT_EQ(ostest::readFile(copy + QStringLiteral(".damaged-wal")), wal);
}

// Hosts that start at one moment on a damaged store: one of them keeps it beside and makes the new
// store, the others use that new store; none takes the new store for the damaged one, and every
// host's write lands in the store in use.
TEST(RegistryFile, HostsStartingAtOnceOnADamagedStoreShareOneNewStore)
{
    const QString dir = ostest::freshFolder();
    const QString path = dir + QStringLiteral("registry.db");
    writeStore(path);
    QByteArray damaged = ostest::readFile(path);
    damaged.replace(4096 * (damaged.size() / 4096 / 2), 4096, QByteArray(4096, '\0'));
    constexpr int kHosts = 3;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        ASSERT_TRUE(ostest::writeFile(path, damaged));
        ProcessResult results[kHosts];
        std::thread hosts[kHosts];
        for (int h = 0; h < kHosts; ++h)
            hosts[h] = std::thread([&, h] {
                results[h] = runProgram({ostest::selfProgram(), QStringLiteral("--helper"), QStringLiteral("set"), path,
                                         QStringLiteral("Software\\Host%1").arg(h), QStringLiteral("v"),
                                         QStringLiteral("x")});
            });
        for (std::thread& t : hosts)
            t.join();
        for (const ProcessResult& r : results)
            EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(ostest::readFile(path + QStringLiteral(".damaged")), damaged);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".damaged-2")));
        setRegistryPath(path);
        EXPECT_EQ(takeRegistryNotice().trouble, RegistryTrouble::None);
        for (int h = 0; h < kHosts; ++h) {
            HKEY key = 0;
            EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Host%1").arg(h), &key), ERROR_SUCCESS)
                << h;
            RegCloseKey(key);
        }
        setRegistryPath(QString());
    }
}

// A host that opened the store while it was whole goes on with it after another host found it
// damaged and mended it: its handle names the same key, its write lands in the store in use, and
// the copy kept beside stays as it was found.
TEST(RegistryFile, AHostThatOpenedTheStoreBeforeItWasMendedWritesIntoTheMendedStore)
{
    const QString dir = ostest::freshFolder();
    const QString path = dir + QStringLiteral("registry.db");
    writeStore(path);
    setRegistryPath(path);
    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Tolven\\G7"), &key), ERROR_SUCCESS);
    // Outside damage while it is open: the header counts one more page than the store uses.
    QByteArray damaged = ostest::readFile(path) + QByteArray(4096, '\0');
    const uint32_t pages = uint32_t(damaged.size() / 4096);
    for (int i = 0; i < 4; ++i)
        damaged[28 + i] = char(pages >> (24 - 8 * i));
    ASSERT_TRUE(ostest::writeFile(path, damaged));
    const ProcessResult other = runProgram({ostest::selfProgram(), QStringLiteral("--helper"), QStringLiteral("set"),
                                            path, QStringLiteral("Software\\Other"), QStringLiteral("v"),
                                            QStringLiteral("x")});
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_EQ(RegSetString(key, QStringLiteral("after"), QStringLiteral("y")), ERROR_SUCCESS);
    RegCloseKey(key);
    setRegistryPath(QString());
    EXPECT_EQ(ostest::readFile(path + QStringLiteral(".damaged")), damaged);
    setRegistryPath(path);
    EXPECT_EQ(takeRegistryNotice().trouble, RegistryTrouble::None);
    const QStringList lines = ostest::dumpRegistry();
    EXPECT_TRUE(lines.contains(QStringLiteral("[\\Software\\Other]")));
    const qsizetype g7 = lines.indexOf(QStringLiteral("[\\Software\\Tolven\\G7]"));
    ASSERT_GE(g7, 0);
    EXPECT_TRUE(lines.value(g7 + 31).startsWith(QStringLiteral("after|")));  // after its 30 values
    setRegistryPath(QString());
}

// A host that reads the store at the moment another host finds it damaged: in the rollback
// journal (a store on a file system without shared memory for the WAL's index) the mend waits for
// that read to end, and the store is mended, not left only read.
TEST(RegistryFile, AStoreIsMendedWhileAnotherHostReadsIt)
{
    const QString dir = ostest::freshFolder();
    const QString path = dir + QStringLiteral("registry.db");
    const QStringList original = writeStore(path);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const std::vector<int> leaves = valuePages(path);
    ASSERT_GT(leaves.size(), 2u);
    const int zeroed = leaves[leaves.size() / 2];
    const QStringList expected = withoutValuesOf(path, original, {zeroed});
    QByteArray damaged = ostest::readFile(path);
    damaged.replace(4096 * qsizetype(zeroed - 1), 4096, QByteArray(4096, '\0'));
    ASSERT_TRUE(ostest::writeFile(path, damaged));
    QProcess reader;
    reader.start(ostest::selfProgram(),
                 {QStringLiteral("--helper"), QStringLiteral("hold"), path, QStringLiteral("read"), QStringLiteral("1500")});
    ASSERT_TRUE(reader.waitForReadyRead(10000));
    ASSERT_EQ(reader.readAll(), "held\n");
    setRegistryPath(path);
    EXPECT_EQ(ostest::dumpRegistry(), expected);
    const QString told = expectNotice(RegistryTrouble::Damaged, path + QStringLiteral(".damaged"));
    EXPECT_TRUE(told.contains(QStringLiteral("a new store was made"))) << told.toStdString();
    HKEY key = 0;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\New"), &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_TRUE(reader.waitForFinished(10000));
    EXPECT_EQ(reader.exitCode(), 0);
    setRegistryPath(QString());
}

// A store on a read-only file system or a full disk is read as it is, every write is refused and
// the file stays as it was; one that cannot be opened at all is said to be so.
TEST(RegistryFile, AStoreThatCannotBeWrittenIsReadAndRefusesWrites)
{
    HKEY key = 0;
    const QString dir = ostest::freshFolder();
    const QString path = dir + QStringLiteral("registry.db");
    const QStringList original = writeStore(path);
    const QByteArray bytes = ostest::readFile(path);
    for (const char* spec : {"ops=open,write;errno=EROFS", "ops=write;errno=ENOSPC"}) {
        SCOPED_TRACE(spec);
        {
            faultshim::Armed armed(QStringLiteral("path=%1;%2").arg(dir, QLatin1String(spec)));
            setRegistryPath(path);
            EXPECT_EQ(ostest::dumpRegistry(), original);
            expectNotice(RegistryTrouble::ReadOnly, path);
            ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Tolven\\G1"), &key), ERROR_SUCCESS);
            EXPECT_EQ(RegSetString(key, QStringLiteral("V1"), QStringLiteral("changed")), ERROR_ACCESS_DENIED);
            EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software")), ERROR_ACCESS_DENIED);
            RegCloseKey(key);
            EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\New"), &key), ERROR_ACCESS_DENIED);
            RegTransaction tx;
            EXPECT_NE(tx.commit(), ERROR_SUCCESS);
        }
        setRegistryPath(QString());
        EXPECT_EQ(ostest::readFile(path), bytes);
    }
    // A copied store whose latest change is still in its WAL, without the WAL's index (which
    // cannot be made here): read with that change.
    const QString copied = dir + QStringLiteral("copied/registry.db");
    {
        setRegistryPath(path);
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Latest"), &key), ERROR_SUCCESS);
        RegCloseKey(key);
        ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("copied")));
        ASSERT_TRUE(QFile::copy(path, copied));
        ASSERT_TRUE(QFile::copy(path + QStringLiteral("-wal"), copied + QStringLiteral("-wal")));
        setRegistryPath(QString());
    }
    {
        faultshim::Armed armed(QStringLiteral("path=%1copied/;ops=open,write;errno=EROFS").arg(dir));
        setRegistryPath(copied);
        EXPECT_TRUE(ostest::dumpRegistry().contains(QStringLiteral("[\\Software\\Latest]")));
        expectNotice(RegistryTrouble::ReadOnly, copied);
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\New"), &key), ERROR_ACCESS_DENIED);
        setRegistryPath(QString());
    }
    EXPECT_FALSE(QFileInfo::exists(copied + QStringLiteral("-shm")));
    // The same copy with a page of its values zeroed: neither kept beside nor mended there, it is
    // read as far as it can be, its WAL's change with it, and changes are refused.
    const std::vector<int> leaves = valuePages(path);  // the copy's WAL changed no page of the values
    ASSERT_GT(leaves.size(), 2u);
    QByteArray damaged = ostest::readFile(copied);
    damaged.replace(4096 * qsizetype(leaves[leaves.size() / 2] - 1), 4096, QByteArray(4096, '\0'));
    ASSERT_TRUE(ostest::writeFile(copied, damaged));
    {
        faultshim::Armed armed(QStringLiteral("path=%1copied/;ops=open,write;errno=EROFS").arg(dir));
        setRegistryPath(copied);
        const QStringList read = ostest::dumpRegistry();
        EXPECT_TRUE(read.contains(QStringLiteral("[\\Software\\Latest]")));
        EXPECT_GT(read.size(), original.size() * 3 / 4);
        const QString told = expectNotice(RegistryTrouble::Damaged, copied);
        EXPECT_TRUE(told.contains(QStringLiteral("only read"))) << told.toStdString();
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\New"), &key), ERROR_ACCESS_DENIED);
        setRegistryPath(QString());
    }
    EXPECT_EQ(ostest::readFile(copied), damaged);

    // Its folder is a file: nothing to read, nothing to write, and a word why.
    const QString lost = dir + QStringLiteral("registry.db/inner.db");
    setRegistryPath(lost);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QString(), &key), ERROR_REGISTRY_IO_FAILED);
    expectNotice(RegistryTrouble::Unusable, lost);
    setRegistryPath(QString());
}

// A write of the store that fails, at the write of its pages or at their sync, says why in the
// system's words, so that a full disk is told apart from a failing device; nothing of it lands.
TEST(RegistryFile, AFailedWriteNamesTheSystemsCause)
{
    const QString dir = ostest::freshFolder();
    const QString path = dir + QStringLiteral("registry.db");
    const QStringList original = writeStore(path);
    const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const QString failing = QString::fromLocal8Bit(std::strerror(EIO));
    const struct {
        const char* spec;
        QString cause;
        QString notCause;
    } cases[] = {
        {"ops=write;errno=ENOSPC", full, failing},
        {"ops=write;errno=EIO", failing, full},
        {"ops=fsync;errno=ENOSPC", full, failing},
        {"ops=fsync;errno=EIO", failing, full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        setRegistryPath(path);
        ASSERT_EQ(ostest::dumpRegistry(), original);
        {
            faultshim::Armed armed(QStringLiteral("path=%1;%2").arg(dir, QLatin1String(c.spec)));
            RegTransaction tx;
            HKEY key = 0;
            ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\New"), &key), ERROR_SUCCESS);
            RegSetString(key, QStringLiteral("Text"), QString(100000, u'n'));
            RegCloseKey(key);
            EXPECT_NE(tx.commit(), ERROR_SUCCESS);
            const QString said = registryWriteFailure();
            EXPECT_TRUE(said.endsWith(c.cause)) << said.toStdString();
            EXPECT_FALSE(said.contains(c.notCause)) << said.toStdString();
        }
        setRegistryPath(QString());
        setRegistryPath(path);
        EXPECT_EQ(ostest::dumpRegistry(), original);
        setRegistryPath(QString());
    }
}

// A store whose top key names a key below it as its parent: every walk of its tree would loop.
TEST(RegistryFile, AKeyTreeThatLoopsIsReadOnceAndItsStoreReplaced)
{
    const QString path = ostest::freshFolder() + QStringLiteral("looped.db");
    const QString fixture = qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/os/looped.db");
    ASSERT_TRUE(QFile::copy(fixture, path));
    setRegistryPath(path);
    EXPECT_EQ(ostest::dumpRegistry(),
              (QStringList{"[]", "[\\Software]", "[\\Software\\Loop]", "Name|1|6b65707400",
                           "[\\Software\\Loop\\Inner]", "Count|4|07000000"}));
    const RegistryNotice notice = takeRegistryNotice();
    EXPECT_EQ(notice.trouble, RegistryTrouble::Damaged);
    EXPECT_TRUE(notice.text.contains(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Loop as its parent")))
        << notice.text.toStdString();
    EXPECT_EQ(ostest::readFile(path + QStringLiteral(".damaged")), ostest::readFile(fixture));
    EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Loop")), ERROR_SUCCESS);
    EXPECT_EQ(ostest::dumpRegistry(), (QStringList{"[]", "[\\Software]"}));
    setRegistryPath(QString());
}

// A store whose damaged page gives a key's id after a higher one: reading on past the damage from
// there would find that id again, and again, without end.
TEST(RegistryFile, AStoreWhoseIdsComeOutOfOrderIsReadOnceAndReplaced)
{
    const QString path = ostest::freshFolder() + QStringLiteral("ids-out-of-order.db");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/os/ids-out-of-order.db"),
                            path));
    setRegistryPath(path);
    EXPECT_EQ(ostest::dumpRegistry(), (QStringList{"[]", "[\\Software]", "[\\Software\\Tolven]"}));
    expectNotice(RegistryTrouble::Damaged, path + QStringLiteral(".damaged"));
    setRegistryPath(QString());
}

// A store whose schema cannot be read again once a read of its keys failed: no try to read on
// past the damage can succeed, and each would read the damaged schema anew (SQLite logs each such
// read), some 200 reads of a costly schema for a 4 KB file where 20 do.
TEST(RegistryFile, AStoreWhoseSchemaCannotBeReadIsGivenUpAtOnce)
{
    const QString path = ostest::freshFolder() + QStringLiteral("unreadable-schema.db");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/os/unreadable-schema.db"),
                            path));
    setRegistryPath(QString());  // SQLite takes a log only with no connection open
    static int damageReported;
    damageReported = 0;  // (a static for the log's plain function; counted anew at each run)
    auto logTo = [](void (*log)(void*, int, const char*)) {
        ASSERT_EQ(sqlite3_shutdown(), SQLITE_OK);
        ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_LOG, log, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);
    };
    logTo([](void*, int code, const char*) { damageReported += (code & 0xFF) == SQLITE_CORRUPT; });
    setRegistryPath(path);
    EXPECT_EQ(ostest::dumpRegistry(), QStringList{"[]"});
    expectNotice(RegistryTrouble::Damaged, path + QStringLiteral(".damaged"));
    setRegistryPath(QString());
    logTo(nullptr);
    EXPECT_GT(damageReported, 0);
    EXPECT_LT(damageReported, 40) << damageReported;
}

}  // namespace
