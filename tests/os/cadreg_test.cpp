/*
 * Runs the cadreg program as a child process against a store file in a fresh folder, then checks
 * its exit code, its standard output and error, and the store's contents as this process reads
 * them through the os registry calls. The fixture points this process (setRegistryPath) and the
 * child (CADHOST_REGISTRY) at the same file, and TearDown closes the store and restores the
 * variable. The tests cover a full export and import round trip, the exact export text, one-line
 * parse errors that leave the store untouched, code pages, deletes, a full disk through the fault
 * shim, very large or very deep data under a time limit, single-value commands, a store locked by
 * another process and a damaged store whose key tree loops.
 */
#include "os/process.h"
#include "os/registry.h"
#include "testutil.h"

#include "faultshim.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace os;
using ostest::readFile;
using ostest::writeFile;

namespace {

// exitCode stays -1 unless the run sets it; out and err hold the files that the shell redirected
// the child's standard output and error into.
struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class Cadreg : public testing::Test {
protected:
    // Each test starts with an empty folder of its own and the store store.db inside it, so no
    // test sees another's keys.
    void SetUp() override
    {
        m_dir = ostest::freshFolder();
        useStore(QStringLiteral("store.db"));
    }
    // An empty path closes this process's store; the variable goes back to the value it had when
    // the fixture was built.
    void TearDown() override
    {
        setRegistryPath(QString());
        qputenv("CADHOST_REGISTRY", m_savedEnv);
    }

    // This process and the cadreg it starts both use the store file `name`.
    void useStore(const QString& name)
    {
        // The path is m_dir with name appended directly, and both processes must use the same
        // text.
        const QString path = m_dir + name;
        setRegistryPath(path);
        // encodeName turns the path into the local 8-bit file name encoding that the environment
        // holds.
        qputenv("CADHOST_REGISTRY", QFile::encodeName(path));
    }

    // The binary is looked up under the folder named by VANTREL_BIN at every call.
    static QString program() { return QFile::decodeName(qgetenv("VANTREL_BIN")) + QStringLiteral("/cadreg"); }

    // `within`: seconds after which `timeout` stops it (exit code 124).
    Outcome cadreg(const QStringList& args, int within = 0)
    {
        // exec replaces the shell, so the exit code is cadreg's own; with a limit, timeout runs it
        // and reports 124 when it had to stop it.
        const QString run = within > 0 ? QStringLiteral("exec timeout %1 ").arg(within) : QStringLiteral("exec ");
        // The script is fixed, and the program and arguments arrive as "$0" and "$@", so arguments
        // containing spaces, quotes or backslashes pass through unchanged; the output goes to the
        // files out and err in m_dir, the working directory.
        const ProcessResult r = runProgram(QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                                       run + QStringLiteral("\"$0\" \"$@\" >out 2>err"), program()} + args,
                                          m_dir);
        // EXPECT rather than ASSERT, as gtest's ASSERT macros only compile in functions that
        // return void.
        EXPECT_TRUE(r.started);
        return {r.exitCode, readFile(m_dir + QStringLiteral("out")), readFile(m_dir + QStringLiteral("err"))};
    }

    // Imports `text` as the file `name`; `timeout` stops an import that takes more than `seconds`.
    ProcessResult importWithin(int seconds, const QString& name, const QByteArray& text)
    {
        // No redirection here: the caller looks only at the exit code, 124 meaning the import ran
        // past `seconds`.
        writeFile(m_dir + name, text);
        return runProgram({QStringLiteral("timeout"), QString::number(seconds), program(), QStringLiteral("import"), name}, m_dir);
    }

    // Creates the key under HKEY_LOCAL_MACHINE and returns it open; on failure the expectation
    // fails and 0 is returned.
    static HKEY create(const QString& path)
    {
        HKEY key = 0;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, &key), ERROR_SUCCESS);
        return key;
    }
    // Lets a test store any type with any bytes, including what the typed setters would not
    // produce: strings without a closing NUL, NULs inside them, a two-byte dword.
    static void setRaw(HKEY key, const QString& name, uint32_t type, const QByteArray& bytes)
    {
        EXPECT_EQ(RegSetValueEx(key, name, type, bytes.constData(), uint32_t(bytes.size())), ERROR_SUCCESS);
    }

    // The whole store as a list of lines, so comparing two dumps shows whether anything at all
    // changed.
    static QStringList dump() { return ostest::dumpRegistry(); }

    QString m_dir;
    // Read when the fixture is built, before SetUp changes the variable.
    QByteArray m_savedEnv = qgetenv("CADHOST_REGISTRY");
};

// The store is filled with hard cases: quotes and backslashes in names and data, line breaks, the
// default value (empty name), an empty value, an unknown type 7, strings with and without NULs,
// bytes that are not UTF-8, a dword of two bytes, empty keys and a key twelve levels deep.
// Exporting all of it and importing it into a new store must give an identical dump.
TEST_F(Cadreg, ExportThenImportGivesTheSameStore)
{
    HKEY k = create(QStringLiteral("Software\\Tolven\\Tavelin\\ACAD2004_5"));
    RegSetString(k, QStringLiteral("Quote\"And\\Backslash"), QStringLiteral("C:\\Program Files\\\"x\"\\"));
    RegSetString(k, QStringLiteral("Lines"), QStringLiteral("first\nsecond\r\nthird\\n not a break"));
    RegSetString(k, QString(), QStringLiteral("預設值 默认值"));
    RegSetString(k, QStringLiteral("名稱\n換行"), QString());
    RegSetDword(k, QStringLiteral("SHOWTIP"), 0xDEADBEEF);
    setRaw(k, QStringLiteral("bin"), REG_BINARY, QByteArray("\x00\xff\x10", 3));
    setRaw(k, QStringLiteral("emptybin"), REG_BINARY, QByteArray());
    setRaw(k, QStringLiteral("multi"), 7, QByteArray("a\0b\0\0", 5));
    setRaw(k, QStringLiteral("noNul"), REG_SZ, QByteArray("abc"));
    setRaw(k, QStringLiteral("innerNul"), REG_SZ, QByteArray("a\0b\0", 4));
    setRaw(k, QStringLiteral("notUtf8"), REG_SZ, QByteArray("\xA4\xA4\0", 3));
    setRaw(k, QStringLiteral("shortDword"), REG_DWORD, QByteArray("\x01\x02", 2));
    // Set after the others although its name would sort first, so the comparison also shows that
    // values keep the order in which they were made.
    RegSetString(k, QStringLiteral("ALPHA"), QStringLiteral("made last, listed last"));
    RegCloseKey(k);
    RegCloseKey(create(QStringLiteral("Software\\Tolven\\Empty Key")));
    RegCloseKey(create(QStringLiteral("Software\\Tolven\\圖塊 [x] = y")));
    QString deep = QStringLiteral("Deep");
    for (int i = 0; i < 12; ++i)
        deep += QStringLiteral("\\Level%1").arg(i);
    k = create(deep);
    RegSetDword(k, QStringLiteral("depth"), 12);
    RegCloseKey(k);

    const QStringList original = dump();
    // An empty key argument exports the whole store.
    Outcome o = cadreg({QStringLiteral("export"), QString(), QStringLiteral("all.reg")});
    ASSERT_EQ(o.exitCode, 0) << o.err.constData();

    // Both processes now use a file that does not yet exist, so the import starts from an empty
    // store.
    useStore(QStringLiteral("empty.db"));
    o = cadreg({QStringLiteral("import"), QStringLiteral("all.reg")});
    ASSERT_EQ(o.exitCode, 0) << o.err.constData();
    EXPECT_EQ(dump(), original);

    // The text itself survives a second trip unchanged, and standard output carries the same.
    o = cadreg({QStringLiteral("export"), QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("again.reg")});
    ASSERT_EQ(o.exitCode, 0);
    EXPECT_EQ(readFile(m_dir + QStringLiteral("again.reg")), readFile(m_dir + QStringLiteral("all.reg")));
    o = cadreg({QStringLiteral("export")});
    EXPECT_EQ(o.out, readFile(m_dir + QStringLiteral("all.reg")));
}

// The export starts with the header and a blank line; each key is a bracketed full path followed
// by its values in the order they were made and then a blank line. A key's subkeys come after it.
// The default value is written as @, backslashes and quotes are escaped, a dword is eight
// lowercase hex digits (42 gives 0000002a), binary data is hex bytes, and any other type is hex(n)
// with n the type in hex, so 11 gives hex(b).
TEST_F(Cadreg, ExportTextFormat)
{
    HKEY k = create(QStringLiteral("Software\\Tolven"));
    RegSetString(k, QStringLiteral("APPPATH"), QStringLiteral("/opt/v\\"));
    RegSetString(k, QString(), QStringLiteral("say \"hi\""));
    RegSetDword(k, QStringLiteral("VERSION"), 42);
    setRaw(k, QStringLiteral("bin"), REG_BINARY, QByteArray("\x01\xab", 2));
    setRaw(k, QStringLiteral("qword"), 11, QByteArray("\x01\0\0\0\0\0\0\0", 8));
    RegCloseKey(k);
    RegCloseKey(create(QStringLiteral("Software\\Tolven\\Sub")));

    // The key may leave out the root, be in another case and end in a backslash; the output always
    // uses the stored spelling.
    for (const char* key : {"Software\\Tolven", "HKEY_LOCAL_MACHINE\\Software\\Tolven", "hkey_local_machine\\SOFTWARE\\tolven\\"}) {
        const Outcome o = cadreg({QStringLiteral("export"), QString::fromLatin1(key)});
        ASSERT_EQ(o.exitCode, 0) << key;
        EXPECT_EQ(o.out, "Windows Registry Editor Version 5.00\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Tolven]\n"
                         "\"APPPATH\"=\"/opt/v\\\\\"\n"
                         "@=\"say \\\"hi\\\"\"\n"
                         "\"VERSION\"=dword:0000002a\n"
                         "\"bin\"=hex:01,ab\n"
                         "\"qword\"=hex(b):01,00,00,00,00,00,00,00\n"
                         "\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Tolven\\Sub]\n"
                         "\n")
            << key;
    }
    // A missing key exits with 1 and one line on standard error.
    const Outcome missing = cadreg({QStringLiteral("export"), QStringLiteral("Software\\None")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "cadreg: HKEY_LOCAL_MACHINE\\Software\\None: not found\n");
}

// Every malformed file must exit with 1, report file and line in a single line, and leave the
// store as it was, even though the head sets v to a valid new value before the faulty line.
TEST_F(Cadreg, MalformedLinesAreReportedAndNothingIsWritten)
{
    HKEY k = create(QStringLiteral("Keep"));
    RegSetString(k, QStringLiteral("v"), QStringLiteral("before"));
    RegCloseKey(k);
    const QStringList before = dump();

    const QByteArray head = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Keep]\r\n\"v\"=\"after\"\r\n";
    struct Case { QByteArray text; int line; };
    // Besides the headers, the cases cover a key path that is unclosed, under another root, with a
    // wrong root name, with an empty part, or the root itself being deleted; a value outside any
    // key or inside a deleted key; string, dword and hex syntax errors; an unknown type; a value
    // name of 16384 characters; and a key part of 256.
    const Case cases[] = {
        {"REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Keep]\n", 1},
        {"", 1},
        {head + "[HKEY_LOCAL_MACHINE\\Keep", 5},
        {head + "[HKEY_CURRENT_USER\\Keep]", 5},
        {head + "[HKEY_LOCAL_MACHINEX\\Keep]", 5},
        {head + "[HKEY_LOCAL_MACHINE\\a\\\\b]", 5},
        {head + "[-HKEY_LOCAL_MACHINE]", 5},
        {"Windows Registry Editor Version 5.00\n\"v\"=\"outside a key\"\n", 2},
        {head + "[-HKEY_LOCAL_MACHINE\\Keep]\n\"v\"=\"in a deleted key\"", 6},
        {head + "\"v\"=\"unterminated", 5},
        {head + "\"v\"=\"bad \\q escape\"", 5},
        {head + "\"v\"=\"x\" trailing", 5},
        {head + "\"v\" \"x\"", 5},
        {head + "\"v\"=dword:123456789", 5},
        {head + "\"v\"=dword:xyz", 5},
        {head + "\"v\"=dword:", 5},
        {head + "\"v\"=hex:1,zz", 5},
        {head + "\"v\"=hex:100", 5},
        {head + "\"v\"=hex:01,\\\n  zz", 5},  // the line where the value begins
        {head + "\"v\"=hex(q):00", 5},
        {head + "\"v\"=str:abc", 5},
        {head + "garbage", 5},
        {head + "\"" + QByteArray(16384, 'n') + "\"=\"name too long\"", 5},
        {head + "[HKEY_LOCAL_MACHINE\\" + QByteArray(256, 'k') + "]", 5},
    };
    // Each case overwrites the same file, and the store is compared with the dump taken before
    // every case.
    for (const Case& c : cases) {
        writeFile(m_dir + QStringLiteral("bad.reg"), c.text);
        const Outcome o = cadreg({QStringLiteral("import"), QStringLiteral("bad.reg")});
        EXPECT_EQ(o.exitCode, 1) << c.text.constData();
        EXPECT_TRUE(o.err.startsWith("cadreg: bad.reg line " + QByteArray::number(c.line) + ":"))
            << o.err.constData() << " for " << c.text.constData();
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.constData();
        EXPECT_EQ(dump(), before) << c.text.constData();
    }
}

// A text with no declared encoding that is not UTF-8 is read in the system language's code page.
TEST_F(Cadreg, ImportReadsTextsOfTheSystemCodePage)
{
    const QByteArray text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\\xBA\xDE\xBDu]\n"
                            "\"\xA6W\xBA\xD9\"=\"\xBB\xD6\xAA\xF9\"\n";  // 管線, 名稱 = 閥門 in Big5
    writeFile(m_dir + QStringLiteral("big5.reg"), text);
    const QByteArray saved = qgetenv("LC_ALL");
    // The same bytes imported under two locales give two different texts, one for each locale's
    // code page.
    const struct {
        const char* locale;
        const char* key;
        const char* name;
        const char* value;
    } cases[] = {
        {"zh_TW.UTF-8", "管線", "名稱", "閥門"},
        {"en_US.UTF-8", "ºÞ½u", "¦WºÙ", "»Öªù"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // LC_ALL is changed only around the child's run and restored at once, so this process
        // keeps its own locale.
        qputenv("LC_ALL", c.locale);
        const Outcome o = cadreg({QStringLiteral("import"), QStringLiteral("big5.reg")});
        qputenv("LC_ALL", saved);
        EXPECT_EQ(o.exitCode, 0) << o.err.constData();
        HKEY key = 0;
        // The key is opened by the decoded text, and its only value is at index 0.
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QString::fromUtf8(c.key), &key), ERROR_SUCCESS);
        QString name;
        uint32_t type = 0;
        QByteArray data;
        EXPECT_EQ(RegEnumValue(key, 0, &name, &type, &data), ERROR_SUCCESS);
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        // String data is stored as UTF-8 with a closing NUL.
        EXPECT_EQ(data, QByteArray(c.value) + '\0');
        RegCloseKey(key);
    }
}

// The import file starts with a UTF-8 byte order mark, and a line starting with ; is a comment. A
// key in brackets preceded by - is deleted together with its subtree, and a name followed by =-
// removes that value; deleting a key or value that does not exist is not an error, and value names
// match in any case, so GONE removes gone. A backslash at the end of a hex line continues it on
// the next.
TEST_F(Cadreg, ImportAppliesDeletesAndIsAtomic)
{
    HKEY k = create(QStringLiteral("Old\\Tree\\Deep"));
    RegSetString(k, QStringLiteral("v"), QStringLiteral("x"));
    RegCloseKey(k);
    k = create(QStringLiteral("Kept"));
    RegSetString(k, QStringLiteral("gone"), QStringLiteral("x"));
    RegSetString(k, QStringLiteral("stays"), QStringLiteral("x"));
    RegCloseKey(k);
    const QStringList before = dump();

    const QByteArray good = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
                            "\n"
                            "; a comment\n"
                            "[-HKEY_LOCAL_MACHINE\\Old\\Tree]\n"
                            "[-HKEY_LOCAL_MACHINE\\Never\\Was]\n"
                            "\n"
                            "[HKEY_LOCAL_MACHINE\\Kept]\n"
                            "\"GONE\"=-\n"
                            "\"missing\"=-\n"
                            "\"new\"=\"1\"\n"
                            "\"long\"=hex:01,02,\\\n"
                            "  03,04\n"
                            "\n"
                            "[HKEY_LOCAL_MACHINE\\New\\Key]\n"
                            "@=dword:7\n";
    writeFile(m_dir + QStringLiteral("bad.reg"), good + "\"broken\"=dword:\n");
    Outcome o = cadreg({QStringLiteral("import"), QStringLiteral("bad.reg")});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "cadreg: bad.reg line 16: dword: needs 1 to 8 hexadecimal digits\n");
    EXPECT_EQ(dump(), before);

    writeFile(m_dir + QStringLiteral("good.reg"), good);
    o = cadreg({QStringLiteral("import"), QStringLiteral("good.reg")});
    ASSERT_EQ(o.exitCode, 0) << o.err.constData();
    // Old survives because only its subtree Tree was deleted, New was made as the parent of
    // New\Key, and the default value has an empty name. Each line shows a name, a type number and
    // the data in hex.
    EXPECT_EQ(dump(), (QStringList{
                          QStringLiteral("[]"),
                          QStringLiteral("[\\Kept]"),
                          QStringLiteral("stays|1|7800"),
                          QStringLiteral("new|1|3100"),
                          QStringLiteral("long|3|01020304"),
                          QStringLiteral("[\\New]"),
                          QStringLiteral("[\\New\\Key]"),
                          QStringLiteral("|4|07000000"),
                          QStringLiteral("[\\Old]"),
                      }));
}

// An import that fills the store's disk part-way imports nothing, and an export that fills the
// disk of its file leaves no file; each names the cause.
TEST_F(Cadreg, AnImportOrExportOntoAFullDiskSaysSo)
{
    // 200 keys of ten values of 200 characters each, over 400,000 bytes of data, so the import
    // writes far more than a small amount before it ends.
    const QStringList before = dump();
    QByteArray text = "Windows Registry Editor Version 5.00\n";
    for (int k = 0; k < 200; ++k) {
        text += "[HKEY_LOCAL_MACHINE\\Big\\K" + QByteArray::number(k) + "]\n";
        for (int v = 0; v < 10; ++v)
            text += "\"v" + QByteArray::number(v) + "\"=\"" + QByteArray(200, 'x') + "\"\n";
    }
    writeFile(m_dir + QStringLiteral("big.reg"), text);
    QDir().mkpath(m_dir + QStringLiteral("full"));
    const struct {
        QStringList args;
        QString spec;
        QByteArray errStart;
        QByteArray cause;
    } cases[] = {
        {{"import", "big.reg"}, "path=" + m_dir + "store.db;ops=write;after=100000;errno=ENOSPC",
         "cadreg: big.reg: nothing imported: the registry store ", "could not be written (database or disk is full"},
        {{"export", "", "full/all.reg"}, QStringLiteral("path=full/;ops=write;errno=ENOSPC"),
         "cadreg: cannot write full/all.reg", "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        setRegistryPath(QString());  // closed, so that the file is the other process's alone
        // The child takes this process's environment: the shim's, as a sanitizer build needs it too.
        const QProcessEnvironment shim = faultshim::environment(c.spec);
        // Saved so that it can be put back exactly; isNull tells an unset variable apart from an
        // empty one.
        const QByteArray asanOptions = qgetenv("ASAN_OPTIONS");
        // Set in this process because the child inherits this process's environment.
        for (const char* name : {"LD_PRELOAD", "FAULTSHIM", "ASAN_OPTIONS"})
            qputenv(name, shim.value(QString::fromLatin1(name)).toUtf8());
        const Outcome o = cadreg(c.args);
        // Removed right after the run, so later children run without the shim.
        qunsetenv("LD_PRELOAD");
        qunsetenv("FAULTSHIM");
        if (asanOptions.isNull())
            qunsetenv("ASAN_OPTIONS");
        else
            qputenv("ASAN_OPTIONS", asanOptions);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.err.startsWith(c.errStart)) << o.err.constData();
        EXPECT_TRUE(o.err.contains(c.cause)) << o.err.constData();
        // Reopens the store in this process and checks that the failed import left it unchanged.
        useStore(QStringLiteral("store.db"));
        EXPECT_EQ(dump(), before);
    }
    // Hidden files are included, so no temporary file may remain either.
    EXPECT_EQ(QDir(m_dir + QStringLiteral("full")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A binary value of a megabyte written a byte a line (a backslash ends each line but the last)
// imports whole and without a wait: each line is added to the value once. Were the value copied
// anew for every line, the import would take many minutes, and `timeout` stops it.
TEST_F(Cadreg, AHexValueOverAMillionLinesImports)
{
    // Each byte is two hex digits followed by ",\\\n  ", seven characters, hence the reserve of
    // kBytes * 7.
    constexpr int kBytes = 1000000;
    QByteArray text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Big]\n\"v\"=hex:";
    text.reserve(text.size() + kBytes * 7);
    QByteArray bytes;
    for (int i = 0; i < kBytes; ++i) {
        // i * 7 cut to a byte gives varying byte values, so a byte that is lost or moved shows in
        // the comparison.
        bytes += char(i * 7);
        text += QByteArray::number(uchar(i * 7), 16).rightJustified(2, '0');
        text += i + 1 < kBytes ? ",\\\n  " : "\n";
    }
    const ProcessResult r = importWithin(60, QStringLiteral("long.reg"), text);
    ASSERT_EQ(r.exitCode, 0);
    HKEY k = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Big"), &k), ERROR_SUCCESS);
    // size goes in as the buffer's size and comes back as the value's, so read.left(size) is
    // exactly the stored value.
    QByteArray read(kBytes + 1, '\0');
    uint32_t type = 0, size = uint32_t(read.size());
    EXPECT_EQ(RegQueryValueEx(k, QStringLiteral("v"), &type, read.data(), &size), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(type, uint32_t(REG_BINARY));
    EXPECT_EQ(read.left(size), bytes);
}

// A key tree of any depth exports whole, each key once: the walk does not use the program's stack
// for its levels (run here with a small stack, on which a key 3,000 levels deep was a crash).
TEST_F(Cadreg, AKeyTreeOfThousandsOfLevelsExports)
{
    // Single-digit key names keep the path short while still giving 3000 levels below Deep.
    constexpr int kLevels = 3000;
    QStringList levels;
    for (int i = 0; i < kLevels; ++i)
        levels << QString::number(i % 10);
    HKEY k = create(QStringLiteral("Deep\\") + levels.join(u'\\'));
    RegSetString(k, QStringLiteral("v"), QStringLiteral("bottom"));
    RegCloseKey(k);
    RegCloseKey(create(QStringLiteral("Deep\\Side")));
    // ulimit -s 256 shrinks the stack, and exec keeps that limit for cadreg itself.
    const ProcessResult r = runProgram({QStringLiteral("sh"), QStringLiteral("-c"),
                                        QStringLiteral("ulimit -s 256 && exec \"$0\" export Deep deep.reg"), program()},
                                       m_dir);
    ASSERT_EQ(r.exitCode, 0);
    const QByteArray text = readFile(m_dir + QStringLiteral("deep.reg"));
    // Every header follows a newline; Deep, its 3000 levels and Side give kLevels + 2.
    EXPECT_EQ(text.count("\n[HKEY_LOCAL_MACHINE\\Deep"), kLevels + 2);
    const QByteArray bottom = "[HKEY_LOCAL_MACHINE\\Deep\\" + levels.join(u'\\').toUtf8() + "]\n\"v\"=\"bottom\"\n\n";
    // The deepest key comes before Side, so each subtree is written whole before its next sibling.
    EXPECT_TRUE(text.endsWith(bottom + "[HKEY_LOCAL_MACHINE\\Deep\\Side]\n\n"));
}

// A key of 100,000 values imports without a wait (finding whether each new name is there took a
// walk through all values before it: minutes, which `timeout` stops), and its values keep their
// order through a change in place, a removal and a value added after it.
TEST_F(Cadreg, AKeyOfAHundredThousandValuesImports)
{
    constexpr int kValues = 100000;
    QByteArray text = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Many]\n";
    for (int i = 0; i < kValues; ++i)
        text += "\"v" + QByteArray::number(i) + "\"=dword:" + QByteArray::number(i, 16) + "\n";
    const ProcessResult r = importWithin(30, QStringLiteral("many.reg"), text);
    ASSERT_EQ(r.exitCode, 0);
    HKEY k = 0;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Many"), &k), ERROR_SUCCESS);
    // V5 differs from v5 only in case, so it changes v5 in place: the name stays v5 at index 5.
    EXPECT_EQ(RegSetDword(k, QStringLiteral("V5"), 55), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(k, QStringLiteral("v7")), ERROR_SUCCESS);
    // The second delete of the same name reports that it is no longer there.
    EXPECT_EQ(RegDeleteValue(k, QStringLiteral("v7")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetDword(k, QStringLiteral("added"), 1), ERROR_SUCCESS);
    struct Expected { uint32_t index; const char* name; uint32_t value; };
    // With v7 removed, v8 moves to index 7 and v99999 to kValues - 2, and the value added
    // afterwards comes last.
    for (const Expected& e : {Expected{5, "v5", 55}, {7, "v8", 8}, {kValues - 2, "v99999", 99999}, {kValues - 1, "added", 1}}) {
        QString name;
        uint32_t type = 0;
        QByteArray data;
        ASSERT_EQ(RegEnumValue(k, e.index, &name, &type, &data), ERROR_SUCCESS) << e.index;
        EXPECT_EQ(name, QLatin1String(e.name));
        // The dword data is the four bytes of the number in this machine's byte order.
        EXPECT_EQ(data, QByteArray(reinterpret_cast<const char*>(&e.value), 4)) << e.name;
    }
    RegCloseKey(k);
}

// The cases run in turn against one store, so each sees what the cases before it left; their order
// matters. get prints a dword in decimal (0x10 gives 16), and list prints subkeys with a closing
// backslash, then the values in export form. delete with a value name removes the value and
// without one removes the key, after which listing Software prints nothing.
TEST_F(Cadreg, SingleKeysAndValues)
{
    struct Case { QStringList args; int exitCode; QByteArray out; QByteArray errStart; };
    const Case cases[] = {
        {{"set", "Software\\Tolven", "SHOWTIP", "dword", "0x10"}, 0, "", ""},
        {{"set", "HKEY_LOCAL_MACHINE\\Software\\Tolven", "Company", "text", "Tolven 圖"}, 0, "", ""},
        {{"set", "Software\\Tolven\\Sub", "", "text", "default"}, 0, "", ""},
        {{"get", "software\\tolven", "showtip"}, 0, "16\n", ""},
        {{"get", "Software\\Tolven", "Company"}, 0, "Tolven 圖\n", ""},
        {{"get", "Software\\Tolven\\Sub", ""}, 0, "default\n", ""},
        {{"list", "Software\\Tolven"}, 0, "Sub\\\n\"SHOWTIP\"=dword:00000010\n\"Company\"=\"Tolven 圖\"\n", ""},
        {{"get", "Software\\Tolven", "missing"}, 1, "", "cadreg: HKEY_LOCAL_MACHINE\\Software\\Tolven \"missing\": not found"},
        {{"set", "Software\\Tolven", "n", "dword", "4294967296"}, 1, "", "cadreg: 4294967296 is not a 32-bit number"},
        {{"set", "Software\\Tolven", "n", "qword", "1"}, 1, "", "cadreg: the type must be text or dword"},
        {{"set", "Software\\\\Tolven", "n", "text", "1"}, 1, "", "cadreg: HKEY_LOCAL_MACHINE\\Software\\\\Tolven: invalid"},
        {{"list", "HKEY_CURRENT_USER\\Software"}, 1, "", "cadreg: HKEY_CURRENT_USER\\Software: not a key"},
        {{"delete", "Software\\Tolven", "SHOWTIP"}, 0, "", ""},
        {{"delete", "Software\\Tolven", "SHOWTIP"}, 1, "", "cadreg: HKEY_LOCAL_MACHINE\\Software\\Tolven \"SHOWTIP\": not found"},
        {{"delete", "HKEY_LOCAL_MACHINE"}, 1, "", "cadreg: HKEY_LOCAL_MACHINE itself cannot be deleted"},
        {{"delete", "Software\\Tolven"}, 0, "", ""},
        {{"list", "Software"}, 0, "", ""},
        {{"delete", "Software\\Tolven"}, 1, "", "cadreg: HKEY_LOCAL_MACHINE\\Software\\Tolven: not found"},
        {{"frobnicate"}, 1, "", "cadreg: unknown command frobnicate"},
        {{}, 1, "", "usage: cadreg"},
    };
    for (const Case& c : cases) {
        const Outcome o = cadreg(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(o.exitCode, c.exitCode) << what << ": " << o.err.constData();
        EXPECT_EQ(o.out, c.out) << what;
        EXPECT_TRUE(o.err.startsWith(c.errStart)) << what << ": " << o.err.constData();
        // Each error is a single line; the usage text with no arguments is excluded from this
        // check.
        if (c.exitCode == 1 && !c.args.isEmpty()) {
            EXPECT_EQ(o.err.count('\n'), 1) << what;
        }
    }
    EXPECT_TRUE(cadreg({QStringLiteral("--help")}).out.contains("\\n a line feed"));
}

// While another process holds the store's lock, a write (or, where that lock shuts out readers, a
// read) waits a few seconds, not a minute, and then says that another process is writing it: the
// store is busy, not unusable. `timeout` stops a wait of a minute.
TEST_F(Cadreg, AStoreThatAnotherProcessWritesIsSaidToBeBusy)
{
    // The key exists before the store is closed here, so set changes a key that is already
    // present.
    RegCloseKey(create(QStringLiteral("Software\\Tolven")));
    setRegistryPath(QString());  // the lock holder alone may change the journal
    const struct {
        const char* lock;
        QStringList args;
    } cases[] = {
        {"write", {"set", "Software\\Tolven", "v", "text", "x"}},
        {"exclusive", {"list", "Software\\Tolven"}},
        {"exclusive", {"set", "Software\\Tolven", "v", "text", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lock + (u' ' + c.args.join(u' ')).toStdString());
        QProcess holder;
        // This test program in helper mode takes a lock of the given kind on the store, prints
        // "held" once it has it, and keeps it until its standard input closes.
        holder.start(ostest::selfProgram(), {QStringLiteral("--helper"), QStringLiteral("hold"),
                                             m_dir + QStringLiteral("store.db"), QString::fromLatin1(c.lock)});
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        ASSERT_EQ(holder.readAll(), "held\n");
        // A limit of 30 seconds: a wait that long ends with 124 and fails the exit code check.
        const Outcome o = cadreg(c.args, 30);
        // Closing its input makes the holder let go of the lock and exit.
        holder.closeWriteChannel();
        EXPECT_TRUE(holder.waitForFinished(10000));
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.err.contains("another process is writing it")) << o.err.constData();
        EXPECT_TRUE(o.err.contains("try again when it is done")) << o.err.constData();
        // The message must call the store busy, not claim it cannot be opened or used.
        EXPECT_FALSE(o.err.contains("cannot be")) << o.err.constData();
    }
    // Once it lets go, the store is used as before.
    EXPECT_EQ(cadreg({QStringLiteral("set"), QStringLiteral("Software\\Tolven"), QStringLiteral("v"),
                      QStringLiteral("text"), QStringLiteral("x")})
                  .exitCode,
              0);
}

// A store whose key tree loops is exported once, not until the stack runs out, and the export
// says which key is damaged and ends with a failure.
TEST_F(Cadreg, AStoreWhoseKeyTreeLoopsIsExportedOnceAndReported)
{
    // This process's store is closed because each case replaces the store file in the folder.
    setRegistryPath(QString());
    // A list, as an export, shows what could be read and ends with a failure.
    const struct {
        QStringList args;
        QByteArray outEnd;
    } cases[] = {
        {{"export"},
         "[HKEY_LOCAL_MACHINE\\Software\\Loop]\n\"Name\"=\"kept\"\n\n"
         "[HKEY_LOCAL_MACHINE\\Software\\Loop\\Inner]\n\"Count\"=dword:00000007\n\n"},
        {{"list", "Software\\Loop"}, "Inner\\\n\"Name\"=\"kept\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // Each case starts from a new copy of the looped store.
        QDir(m_dir).removeRecursively();
        QDir().mkpath(m_dir);
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("VANTREL_TEST_DATA") + QStringLiteral("/os/looped.db"),
                                m_dir + QStringLiteral("store.db")));
        const Outcome r = cadreg(c.args);
        EXPECT_EQ(r.exitCode, 1);
        // The output still holds what could be read before the failure.
        EXPECT_TRUE(r.out.endsWith(c.outEnd)) << r.out.constData();
        // The error names the key found as its own ancestor and the path ending in
        // store.db.damaged.
        EXPECT_TRUE(r.err.contains("HKEY_LOCAL_MACHINE\\Software\\Loop as its parent")) << r.err.constData();
        EXPECT_TRUE(r.err.contains(QFile::encodeName(m_dir + QStringLiteral("store.db.damaged")))) << r.err.constData();
    }
}

}  // namespace
