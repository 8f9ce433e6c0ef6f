/*
 * These tests drive the installer stub from start to end in a fresh folder per test, which also
 * holds the test's registry store as registry.db. They cover the version comparison, the checks
 * before the dialog, extraction and the registry writes, how failures are reported, all-or-nothing
 * behaviour under injected faults and kills, uninstall, and the dialog as WinMain runs it. Most
 * packages are made the way the packing makes them, by putting a zip archive behind the stub
 * program's bytes; others come from the zip tool or Python's zipfile. MessageBoxes records every
 * box the code under test shows and answers each with the given button. faultshim specs inject I/O
 * errors or kills, and runs that may be killed happen in a child started with --helper install so
 * the test itself survives.
 */
#include "dialogscript.h"
#include "faultshim.h"
#include "setuptest.h"

#include "setupstub/extraction.h"
#include "setupstub/hostcheck.h"
#include "setupstub/installdialog.h"
#include "setupstub/installer.h"
#include "setupstub/installertexts.h"
#include "setupstub/setupconstants.h"
#include "setupstub/setupmain.h"

#include "os/language.h"
#include "os/process.h"
#include "ui/filedialogs.h"
#include "ui/translations.h"

#include <QElapsedTimer>
#include <sqlite3.h>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <functional>
#include <iostream>
#include <thread>

using namespace setup;
using namespace setuptest;
using dialogtest::DialogScript;

namespace {

// A key of one host product. Its presence is what the checks take as an installed host, and the
// install registers the plug-in under its Applications subkey.
const QString kProduct = QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R16.2\\CADHOST:409");
// The installer's own key. It holds APPPATH, the install folder, and VERSION, the installed
// version, and it is what uninstall removes and what "nothing" outcomes must lack.
const QString kOwn = QStringLiteral("SOFTWARE\\TOLVEN\\Tavelin\\ACAD2004_5");

// The stub program that packages are built on, found through VANTREL_BIN. If the variable is unset
// this gives "/setupstub", and writePackage then fails because it reads nothing.
QString stubProgram()
{
    return qEnvironmentVariable("VANTREL_BIN") + QStringLiteral("/setupstub");
}

// A package as the packing writes it: the program, then the archive.
bool writePackage(const QString& path, const std::vector<Entry>& entries)
{
    // An empty stub returns false, so a test never goes on with a bare archive that has no program
    // in front.
    const QByteArray stub = readFile(stubProgram());
    return !stub.isEmpty() && writeArchive(path, entries, stub);
}

// A minimal whole package: an empty directory entry, a file with a non-ASCII name, the registry
// text that creates one group key, a module in a subfolder, and the plug-in at the top level.
const std::vector<Entry> kPackage = {
    {"Container/Group 1/", {}},
    {"Container/Group 1/圖塊.bmp", "BM"},
    {"Vantrel.reg", "Tavelin Write Registry\r\n\r\n[Software\\Tolven\\Tavelin\\ACAD2004_5\\Container\\Group 1\\]\r\n"
                    "\"PACKING\"=dword:1\r\n"},
    {"TVTLSYS/Kodrin.arx", "module"},
    {"TvTavelin.arx", "plug-in"},
};

// CompareVersions(installed, built-in) returns 0 when nothing is to be asked, 1 for a data-only
// install, 2 when the package is of a newer edition and 3 when it is of an older one.
TEST(Installer, VersionComparison)
{
    // The built-in version is "2:2005.07.30.0", as the install records it in VERSION and as the
    // dialog title shows it.
    const QString b = QString::fromLatin1(kBuiltInVersion);
    // A lower edition number than the built-in 2 means a newer package: "1:2009…" gives 2. A
    // higher one means an older package: "3:…" gives 3. Within edition 2 only a later installed
    // date gives 1. The sign is read, so "-2" is below 2 and also gives 2.
    const struct { const char* installed; int result; } cases[] = {
        {"2:2005.07.30.0", 0},    // the same
        {"2:2006.01.01.0", 1},    // same edition, a later date: data only
        {"2:2005.07.29.0", 0},
        {"2:2005.07.30.0A", 1},
        {"2:2005.07.30.0a", 1},   // dates compare without case, as texts
        {"1:2009.01.01.0", 2},    // the package is of a newer edition
        {"3:2000.01.01.0", 3},    // of an older one
        {"2005", 0},              // no edition
        {"2005.07.30:0", 0},      // the colon past the first 10 characters
        {" +2:2005.07.30.0", 0},  // blanks and a sign before the edition
        {"-2:2009", 2},
        {"x:2005", 2},            // no digits: edition 0
        {"", 0},
    };
    // Each failing case is labelled by its installed string, so the row that broke can be seen at
    // once.
    for (const auto& c : cases)
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.installed), b), c.result) << c.installed;
}

// CheckBeforeInstall reads the host keys, the recorded folder and VERSION, and asks at most one
// question. It fills state.dataOnly, state.installed and state.recordedFolder, and returns whether
// the install may go on.
TEST(Installer, ChecksBeforeTheDialog)
{
    const InstallerTexts texts = installerTexts();
    // host decides whether the product key exists, and pluginThere whether the plug-in file lies
    // in the recorded folder. version is the recorded VERSION, with "" meaning none. answer is the
    // button every box returns. go, dataOnly and question are the expected result, flag and single
    // message, where an empty question means no box at all.
    struct Case {
        const char* label;
        bool host;
        bool pluginThere;
        const char* version;
        int answer;
        bool go;
        bool dataOnly;
        QString question;
    };
    // A data-only result follows the version alone, not the plug-in file. "later date, plug-in
    // gone" still gives dataOnly, while state.installed is true only when the plug-in file is
    // there. Answering No to either version question stops the install.
    const Case cases[] = {
        {"no host", false, false, "", ui::IDYES, false, false,
         texts.noHost + "\n\nIf the host is installed but has never run, start cadhost once, then run this program "
                        "again."},
        {"fresh", true, false, "", ui::IDYES, true, false, {}},
        {"same version", true, true, "2:2005.07.30.0", ui::IDYES, true, false, {}},
        {"later date, installed", true, true, "2:2006.01.01.0", ui::IDYES, true, true, {}},
        {"later date, plug-in gone", true, false, "2:2006.01.01.0", ui::IDYES, true, true, {}},
        {"newer package, yes", true, true, "1:2009.01.01.0", ui::IDYES, true, false, texts.packageNewer},
        {"newer package, no", true, true, "1:2009.01.01.0", ui::IDNO, false, false, texts.packageNewer},
        {"older package, yes", true, true, "3:2000.01.01.0", ui::IDYES, true, true, texts.packageOlder},
        {"older package, no", true, true, "3:2000.01.01.0", ui::IDNO, false, false, texts.packageOlder},
        {"older package, plug-in gone, yes", true, false, "3:2000.01.01.0", ui::IDYES, true, true, texts.packageOlder},
        {"older package, plug-in gone, no", true, false, "3:2000.01.01.0", ui::IDNO, false, false, texts.packageOlder},
        {"newer package, plug-in gone", true, false, "1:2009.01.01.0", ui::IDYES, true, false, texts.packageNewer},
        {"no edition", true, true, "2005", ui::IDYES, true, false, {}},
    };
    for (const Case& c : cases) {
        // A fresh folder per case also gives a fresh registry store, so keys from one case never
        // reach the next.
        const QString dir = freshFolder();
        if (c.host) {
            ASSERT_TRUE(makeKey(kProduct));
        }
        if (c.pluginThere) {
            ASSERT_TRUE(writeFile(dir + "TvTavelin.arx", "plug-in"));
        }
        // APPPATH is stored without the separator, while recordedFolder is expected to equal dir,
        // which ends in '/'. The checks therefore add it back.
        ASSERT_TRUE(setText(kOwn, "APPPATH", dir.chopped(1)));  // recorded without its '/'
        if (*c.version) {
            ASSERT_TRUE(setText(kOwn, "VERSION", QString::fromLatin1(c.version)));
        }
        // Every box shown while this object lives is answered with c.answer and recorded for the
        // check below.
        MessageBoxes boxes(c.answer);
        InstallerState state;
        EXPECT_EQ(CheckBeforeInstall(state), c.go) << c.label;
        EXPECT_EQ(state.dataOnly, c.dataOnly) << c.label;
        EXPECT_EQ(state.installed, c.pluginThere) << c.label;
        if (c.pluginThere) {
            EXPECT_EQ(state.recordedFolder, dir) << c.label;
        }
        // Either no box at all or exactly the one question of the case.
        EXPECT_EQ(boxes.texts(), c.question.isEmpty() ? QStringList() : QStringList{c.question}) << c.label;
    }
}

// A damaged registry store is told, with what was done with it, before the checks that read it:
// a store made anew holds no host, and "no host" alone would not say why.
TEST(Installer, ADamagedRegistryStoreIsToldBeforeTheChecks)
{
    const QString dir = freshFolder();
    // 8192 bytes of 'x' are no SQLite database, so opening the store fails as damaged rather than
    // as missing.
    ASSERT_TRUE(writeFile(dir + "registry.db", QByteArray(8192, 'x')));
    MessageBoxes boxes;
    InstallerState state;
    EXPECT_FALSE(CheckBeforeInstall(state));
    const QStringList texts = boxes.texts();
    // Exactly two boxes are expected: first the damaged store together with where it was moved,
    // then "no host" from the check that runs on the store made anew.
    ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts[0].startsWith("The registry store " + dir + "registry.db is damaged")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(dir + "registry.db.damaged")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith(installerTexts().noHost)) << texts[1].toStdString();
}

// A host that uses the registry store or the folder that the install writes stops it; one of
// this user on another store and folder (a headless one, say) does not.
TEST(Installer, ARunningHostOfThisStoreOrFolderStopsTheInstaller)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey("SOFTWARE\\Autodesk\\AutoCAD\\R16.0"));  // a release without products is a host too
    EXPECT_TRUE(IsHostInstalled());
    const QString installed = dir + "installed/";
    ASSERT_TRUE(QDir().mkpath(installed + "bin"));
    ASSERT_TRUE(writeFile(installed + "TvTavelin.arx", "plug-in"));
    // A second store file that belongs to neither the install nor its registry store.
    ASSERT_TRUE(writeFile(dir + "other.db", "another store"));
    ASSERT_TRUE(setText(kOwn, "APPPATH", installed));
    // Host stand-ins under the host's name, holding a file open as long as they run; the one in
    // the install folder has its program loaded from there.
    ASSERT_TRUE(QFile::copy("/bin/sh", dir + hostProcessName()));
    ASSERT_TRUE(QFile::copy("/bin/sh", installed + "bin/" + hostProcessName()));
    const struct {
        const char* what;
        QString program;
        QString held;
        bool stops;
    } cases[] = {
        {"another store and folder", dir + hostProcessName(), dir + "other.db", false},
        {"the store", dir + hostProcessName(), dir + "registry.db", true},
        {"a file of the folder", dir + hostProcessName(), installed + "TvTavelin.arx", true},
        {"a program loaded from the folder", installed + "bin/" + hostProcessName(), dir + "other.db", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With sh -c, the argument after the script becomes $0, so the shell opens c.held on
        // descriptor 3 and sleeps until it is killed.
        const os::ProcessResult host =
            os::startProgram({c.program, "-c", "exec 3<\"$0\"; while :; do sleep 1; done", c.held});
        ASSERT_TRUE(host.started);
        // The held path is compared in canonical form, the form the process's open files are
        // matched against here.
        const QString held = QFileInfo(c.held).canonicalFilePath();
        for (int i = 0; i < 250 && !os::processFiles(host.pid).contains(held); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(os::processFiles(host.pid).contains(held));
        MessageBoxes boxes;
        InstallerState state;
        EXPECT_EQ(CheckBeforeInstall(state), !c.stops);
        EXPECT_EQ(boxes.texts(), c.stops ? QStringList{installerTexts().hostRunning} : QStringList());
        // The install asks again about the folder it is given.
        state.packagePath = dir + "none.exe";
        state.targetFolder = installed;
        MessageBoxes installing;
        // A null dialog means the install runs with no progress display.
        EXPECT_FALSE(InstallPackage(state, nullptr));
        EXPECT_EQ(installing.texts().value(0) == installerTexts().hostRunning, c.stops);
        ::kill(pid_t(host.pid), SIGKILL);
        for (int i = 0; i < 250 && os::userProcesses(hostProcessName()).contains(host.pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST(Installer, InstallsThePackageAndRegistersThePlugIn)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    // A second product in another release, so the test shows that the plug-in is registered under
    // each host product.
    ASSERT_TRUE(makeKey("SOFTWARE\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:409"));
    ASSERT_TRUE(writePackage(dir + "Vantrel.exe", kPackage));
    InstallerState state;
    state.packagePath = dir + "Vantrel.exe";
    // The target does not exist yet, so the install must create it together with its parent.
    state.targetFolder = dir + "empty/target";
    MessageBoxes boxes;
    ASSERT_TRUE(InstallPackage(state, nullptr));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(state.installDone);

    const QString target = dir + "empty/target/";
    // The registry text is not in the tree: it is imported and then removed. The directory entry
    // shows up as a folder.
    EXPECT_EQ(treeOf(target), QStringList({"Container/", "Container/Group 1/", "Container/Group 1/圖塊.bmp",
                                           "TVTLSYS/", "TVTLSYS/Kodrin.arx", "TvTavelin.arx"}));
    // The value comes from importing the registry text, with its dword form kept.
    EXPECT_EQ(valueOf("Software\\Tolven\\Tavelin\\ACAD2004_5\\Container\\Group 1", "PACKING"), "dword:1");
    // Each product gets the same registration: LOADCTRLS set to dword:2, LOADER holding the full
    // path of the installed plug-in, and some DESCRIPTION.
    for (const QString& product : {kProduct, QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:409")}) {
        const QString key = product + "\\Applications\\TvTavelin";
        EXPECT_EQ(valueOf(key, "LOADCTRLS"), "dword:2");
        EXPECT_EQ(valueOf(key, "LOADER"), target + "TvTavelin.arx");
        EXPECT_FALSE(valueOf(key, "DESCRIPTION").isEmpty());
    }
    // APPPATH is recorded with the trailing '/', and VERSION with the built-in version.
    EXPECT_EQ(valueOf(kOwn, "APPPATH"), target);
    EXPECT_EQ(valueOf(kOwn, "VERSION"), "2:2005.07.30.0");

    // Data only over it: the group data and the registry text, VERSION kept.
    ASSERT_TRUE(setText(kOwn, "VERSION", "2:2006.01.01.0"));
    // This package carries a different plug-in, so the check below can show that a data-only
    // install leaves the program files alone.
    ASSERT_TRUE(writePackage(dir + "Data.exe", {{"Container/Group 2/b.bmp", "BM2"},
                                                {"Vantrel.reg", "[Software\\Data]\n\"x\"=\"y\"\n"},
                                                {"TvTavelin.arx", "other plug-in"}}));
    InstallerState data;
    data.packagePath = dir + "Data.exe";
    data.targetFolder = target;
    data.dataOnly = true;
    ASSERT_TRUE(InstallPackage(data, nullptr));
    EXPECT_EQ(readFile(target + "Container/Group 2/b.bmp"), "BM2");
    // The old plug-in's content stays, because data only writes the groups' data and the registry
    // text and nothing of the program.
    EXPECT_EQ(readFile(target + "TvTavelin.arx"), "plug-in");
    EXPECT_EQ(valueOf("Software\\Data", "x"), "y");
    // VERSION keeps the later installed date instead of being lowered to the built-in one.
    EXPECT_EQ(valueOf(kOwn, "VERSION"), "2:2006.01.01.0");
    EXPECT_FALSE(QFile::exists(target + "Vantrel.reg"));
}

// The registry text moves an outside folder's paths below the install folder, data only too: the
// folder's files come along with the groups' data, and nothing else of the program does.
TEST(Installer, DataOnlyBringsTheOutsideFoldersThatTheRegistryTextNames)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    // The text's "Outside folder: /srv/docs/" is the folder that is moved below the target. The
    // entries srv/docs/... belong to it, while srv/docsX/... only share a prefix and are not
    // inside it.
    ASSERT_TRUE(writePackage(dir + "Data.exe",
                             {{"Container/G/a.bmp", "BM"},
                              {"Vantrel.reg", "Tavelin Write Registry\r\nPlug-in folder: /old/bin/\r\n\r\n"
                                              "Outside folder: /srv/docs/\r\n\r\n[Software\\Docs]\r\n"
                                              "\"DIR\"=\"/srv/docs/specs/\"\r\n"},
                              {"TVTLSYS/Kodrin.arx", "module"},
                              {"TvTavelin.arx", "plug-in"},
                              {"srv/docs/specs/pump.txt", "pump"},
                              {"srv/docsX/other.txt", "another folder"}}));
    InstallerState data;
    data.packagePath = dir + "Data.exe";
    data.targetFolder = dir + "target/";
    data.dataOnly = true;
    MessageBoxes boxes;
    ASSERT_TRUE(InstallPackage(data, nullptr));
    EXPECT_TRUE(boxes.texts().isEmpty());
    // /srv/docs/specs/ in the value is rewritten to the same path under the install folder.
    EXPECT_EQ(valueOf("Software\\Docs", "DIR"), data.targetFolder + "srv/docs/specs/");
    // The module, the plug-in and srv/docsX are missing from the tree: a data-only install brings
    // only the groups and the named outside folder.
    EXPECT_EQ(treeOf(data.targetFolder), QStringList({"Container/", "Container/G/", "Container/G/a.bmp", "srv/",
                                                      "srv/docs/", "srv/docs/specs/", "srv/docs/specs/pump.txt"}));
}

TEST(Installer, AFailedExtractionRegistersNothing)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    const QString target = dir + "target/";
    QDir().mkpath(target);
    ASSERT_TRUE(writeFile(target + "TvTavelin.arx", "old plug-in"));
    // Method 0 stores these entries uncompressed, so the plug-in's text appears verbatim in the
    // package bytes and can be changed in place.
    ASSERT_TRUE(writePackage(dir + "Vantrel.exe", {{"Vantrel.reg", "[Software\\Imported]\n", 0, 0},
                                                   {"TvTavelin.arx", "new plug-in", 0, 0}}));
    QByteArray bytes = readFile(dir + "Vantrel.exe");
    // A replacement of the same length keeps every size and offset, so only the CRC check of that
    // entry fails.
    bytes.replace("new plug-in", "bad plug-in");
    ASSERT_TRUE(writeFile(dir + "Vantrel.exe", bytes));

    // The last entry's local header is not where the directory says.
    QByteArray moved = bytes;
    // Breaking the last local header's signature means the entry cannot be found where the central
    // directory points.
    moved[moved.lastIndexOf("PK\x03\x04") + 3] = '\x05';
    ASSERT_TRUE(writeFile(dir + "Moved.exe", moved));

    // The entry that cannot be read is named with the reason; a file that is no package at all
    // has no entry to name.
    const QString cant = "Can't Extract Data from /somewhere/Vantrel.exe";
    // Four failures: a CRC mismatch and a damaged entry name that entry and the reason, while a
    // missing file and the stub without any archive give only the first line.
    const std::pair<QString, QString> packages[] = {
        {dir + "Vantrel.exe",
         cant + "\nTvTavelin.arx could not be read: its data does not match the checksum (CRC) the package holds."},
        {dir + "Moved.exe",
         cant + "\nTvTavelin.arx could not be read: the package is damaged where it lists or holds it."},
        {dir + "missing.exe", cant},
        {stubProgram(), cant},
    };
    for (const auto& [package, said] : packages) {
        MessageBoxes boxes;
        InstallerState state;
        state.packagePath = package;
        state.packageName = "/somewhere/Vantrel.exe";
        state.targetFolder = target;
        EXPECT_FALSE(InstallPackage(state, nullptr)) << package.toStdString();
        EXPECT_FALSE(state.installDone);
        // One box per failed install, with the caption "Install".
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, said);
        EXPECT_EQ(boxes.shown()[0].caption, "Install");
    }
    // The plug-in that was there before keeps its content, because no failing run replaced it.
    EXPECT_EQ(readFile(target + "TvTavelin.arx"), "old plug-in");
    EXPECT_FALSE(QFile::exists(target + "Vantrel.reg"));  // extracted before the broken entry, then removed
    // Neither the registry text's key, nor the registration, nor the own key was written, since
    // the extraction failed before any registry step.
    EXPECT_FALSE(keyExists("Software\\Imported"));
    EXPECT_FALSE(keyExists(kProduct + "\\Applications\\TvTavelin"));
    EXPECT_FALSE(keyExists(kOwn));

    // A registry text that was in the folder before an install that failed stays as it was.
    ASSERT_TRUE(writeFile(target + "Vantrel.reg", "someone's own"));
    // The new name has the same length, so the offsets hold. The entry is now extracted as
    // Vantrel.xyz, and the install still fails on the bad plug-in.
    bytes.replace("Vantrel.reg", "Vantrel.xyz");  // the entry no longer lands on it
    ASSERT_TRUE(writeFile(dir + "Other.exe", bytes));
    MessageBoxes boxes;
    InstallerState state;
    state.packagePath = dir + "Other.exe";
    state.targetFolder = target;
    EXPECT_FALSE(InstallPackage(state, nullptr));
    // The extracted file under its other name stays behind, while the registry text that was
    // already in the folder is not touched.
    EXPECT_EQ(readFile(target + "Vantrel.xyz"), "[Software\\Imported]\n");
    EXPECT_EQ(readFile(target + "Vantrel.reg"), "someone's own");
}

// The parent key of the group keys that groupsText writes and registryOutcome looks for.
const QString kGroups = QStringLiteral("Software\\Tolven\\Tavelin\\ACAD2004_5\\Container\\");

// The registry text of two groups of `values` values each, as the packing writes it.
QByteArray groupsText(int values)
{
    // The header line the packing writes, followed by the keys G1 and G2, each with `values`
    // string values of 40 'v'. With 300 values that is 600 values in all, enough to make the store
    // write many pages.
    QByteArray text = "Tavelin Write Registry\r\n";
    for (const char* group : {"G1", "G2"}) {
        text += "\r\n[" + kGroups.toUtf8() + group + "\\]\r\n";
        for (int i = 0; i < values; ++i)
            text += "\"Value " + QByteArray::number(i) + "\"=\"" + QByteArray(40, 'v') + "\"\r\n";
    }
    return text;
}

// Counts the values of a key below HKEY_LOCAL_MACHINE. A key that cannot be opened counts 0, the
// same as an empty key.
uint32_t valueCount(const QString& keyPath)
{
    os::HKEY key = 0;
    uint32_t subKeys = 0, values = 0;
    if (os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, keyPath, &key) != os::ERROR_SUCCESS)
        return 0;
    os::RegQueryInfoKey(key, &subKeys, &values);
    os::RegCloseKey(key);
    return values;
}

// What an install left in the registry: "all" (both groups whole, the registration and the
// install's own values), "nothing", or what else it found.
QString registryOutcome(int values)
{
    // A group counts as present if either group key exists, so a half-written pair does not count
    // as "nothing".
    const bool groups = keyExists(kGroups + "G1") || keyExists(kGroups + "G2");
    const bool registered = keyExists(kProduct + "\\Applications\\TvTavelin");
    const bool recorded = !valueOf(kOwn, "APPPATH").isEmpty();
    // "nothing" requires that no group key, no registration, no APPPATH and not even an empty own
    // key is left.
    if (!groups && !registered && !recorded && !keyExists(kOwn))
        return "nothing";
    // "all" needs both groups with exactly `values` values, the registration and APPPATH. A group
    // with fewer values falls through to the description below.
    if (valueCount(kGroups + "G1") == uint32_t(values) && valueCount(kGroups + "G2") == uint32_t(values) &&
        registered && recorded)
        return "all";
    // The mixed state is spelled out so that a failing expectation shows what was half written.
    return QStringLiteral("G1 %1, G2 %2 values, registered %3, recorded %4")
        .arg(valueCount(kGroups + "G1"))
        .arg(valueCount(kGroups + "G2"))
        .arg(registered)
        .arg(recorded);
}

// A store that fills up, cannot be opened at all, or refuses the text's third key while the
// install writes: nothing of the registry text, the registration or the install's own values
// stays, one message says which store or key could not be written and why, and the install fails.
TEST(Installer, ARegistryThatCannotBeWrittenKeepsNothingAndSaysSoOnce)
{
    const QString dir = freshFolder();
    // 300 values per group, then a third key G3 with one value, which the trigger case refuses. By
    // then much of the text has already been written.
    const QByteArray text = groupsText(300) + "\r\n[" + kGroups.toUtf8() + "G3\\]\r\n\"Value 0\"=\"v\"\r\n";
    ASSERT_TRUE(writePackage(dir + "Vantrel.exe", {{"Vantrel.reg", text}, {"TvTavelin.arx", "plug-in"}}));
    const QString store = dir + "registry.db";
    const QString storeNotWritten = "Can't write the registry store " + store + ". Nothing was written into the registry.";
    // breakStore runs before the install. spec arms the fault shim only around InstallPackage,
    // naming the file, the operations, the bytes let through and the errno that matches the case's
    // label. said is the head of the message and cause a part of what follows "Cause: ".
    const struct {
        const char* what;
        std::function<void()> breakStore;
        QString spec;
        QString said;
        QString cause;
    } cases[] = {
        // A full disk and a failing device, at the write of the store's pages and at their sync,
        // each with its own cause.
        {"a full disk", [] {}, "path=" + store + ";ops=write,fsync;after=4096;errno=ENOSPC",
         storeNotWritten, "No space left on device"},
        {"a failing device at the write", [] {}, "path=" + store + ";ops=write;after=4096;errno=EIO",
         storeNotWritten, "Input/output error"},
        {"a full disk at the sync", [] {}, "path=" + store + ";ops=fsync;errno=ENOSPC",
         storeNotWritten, "No space left on device"},
        {"a failing device at the sync", [] {}, "path=" + store + ";ops=fsync;errno=EIO",
         storeNotWritten, "Input/output error"},
        {"a store that cannot be opened (a folder in its place)",
         [&] { os::setRegistryPath(dir + "folder.db"); },
         "path=none",
         "Can't write the registry key " + kGroups + "G1\\. Nothing was written into the registry.",
         "unable to open database file"},
        // Last: the store keeps its rule.
        {"a store that refuses the third key (not a full disk)",
         [&] {
             // The store is opened directly with SQLite to add a trigger that aborts the insert of
             // the key whose folded name is g3.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(store).constData(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db,
                                    "CREATE TRIGGER refuse BEFORE INSERT ON keys WHEN NEW.fold = 'g3'"
                                    " BEGIN SELECT RAISE(ABORT, 'no third group here'); END",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         "path=none",
         "Can't write the registry key " + kGroups + "G3\\. Nothing was written into the registry.",
         "no third group here"},
    };
    // A folder in place of a store file, so that opening it as a database fails.
    QDir().mkpath(dir + "folder.db");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store path is reset for each case, since the folder case points it elsewhere.
        os::setRegistryPath(store);
        ASSERT_TRUE(makeKey(kProduct));
        // The host key is made first in the working store, so the checks' host exists before the
        // store is broken.
        c.breakStore();
        MessageBoxes boxes;
        InstallerState state;
        state.packagePath = dir + "Vantrel.exe";
        state.packageName = "Vantrel.exe";
        state.targetFolder = dir + "target/";
        {
            // The shim is armed only for this scope, so the checks below read the store without
            // faults.
            faultshim::Armed failing(c.spec);
            EXPECT_FALSE(InstallPackage(state, nullptr));
        }
        EXPECT_FALSE(state.installDone);
        ASSERT_EQ(boxes.shown().size(), 1u);
        // The text begins with the case's message and a "Cause: " line, and must contain the
        // system's or SQLite's own error text.
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(c.said + "\nCause: ")) << boxes.shown()[0].text.toStdString();
        EXPECT_TRUE(boxes.shown()[0].text.contains(c.cause)) << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(boxes.shown()[0].caption, "Install");
        // The outcome is read from the real store even in the case that pointed the registry at
        // the folder.
        os::setRegistryPath(store);
        EXPECT_EQ(registryOutcome(300), "nothing");
    }
}

// The install's registry writes killed at every stage (after any number of bytes written to the
// store, and after swept delays): each time the registry holds all of them or none.
TEST(Installer, AKillAnywhereInTheRegistryWritesLeavesAllOrNothing)
{
    const QString dir = freshFolder();
    // 300 values per group make enough writes to give the kill points room between the first and
    // last byte.
    constexpr int kValues = 300;
    ASSERT_TRUE(
        writePackage(dir + "Vantrel.exe", {{"Vantrel.reg", groupsText(kValues)}, {"TvTavelin.arx", "plug-in"}}));
    const QString target = dir + "target/";
    // Every side file of the store (WAL, shared memory, journal) is removed too, so no half state
    // of a previous run is recovered into the next. The store gets the host key, and the path goes
    // back to the default store.
    const auto freshStore = [&](const QString& name) {
        const QString store = dir + name;
        for (const char* tail : {"", "-wal", "-shm", "-journal"})
            QFile::remove(store + tail);
        os::setRegistryPath(store);
        EXPECT_TRUE(makeKey(kProduct));
        os::setRegistryPath(dir + "registry.db");
        return store;
    };
    // The install runs in a child of this test program with the store as an argument. killAfterMs
    // = -1 waits for the child's own end, while any other value kills it after that many ms. The
    // outcome is then read from that store.
    const auto install = [&](const QString& store, const QString& spec, int killAfterMs) {
        QProcess child;
        child.setProcessEnvironment(faultshim::environment(spec));
        child.start(ostest::selfProgram(), {"--helper", "install", dir + "Vantrel.exe", target, store});
        EXPECT_TRUE(child.waitForStarted());
        if (killAfterMs >= 0 && !child.waitForFinished(killAfterMs))
            child.kill();
        child.waitForFinished(60000);
        EXPECT_EQ(child.state(), QProcess::NotRunning);
        os::setRegistryPath(store);
        const QString outcome = registryOutcome(kValues);
        os::setRegistryPath(dir + "registry.db");
        return outcome;
    };

    // The bytes an install writes into the store, counted in this process.
    const QString measured = freshStore("measured.db");
    long long total = 0;
    {
        os::setRegistryPath(measured);
        MessageBoxes boxes;
        InstallerState state;
        state.packagePath = dir + "Vantrel.exe";
        state.targetFolder = target;
        // The after value is far beyond any install, so nothing fails and the shim only counts.
        faultshim::Armed counting("path=" + measured + ";after=1000000000000");
        ASSERT_TRUE(InstallPackage(state, nullptr));
        total = faultshim_written();
        os::setRegistryPath(dir + "registry.db");
    }
    ASSERT_GT(total, 0);

    // From the first byte to the last of the install's, and on into the store's closing.
    QMap<QString, int> outcomes;
    constexpr int kPoints = 16;
    // The first byte, the last one, and 4096 bytes past the end, which reaches the store's
    // closing, plus 16 evenly spaced points. With total = 160000 those are 10000, 20000, …,
    // 160000.
    std::vector<long long> killPoints{1, total - 1, total + 4096};
    for (int i = 1; i <= kPoints; ++i)
        killPoints.push_back(total * i / kPoints);
    for (const long long killAt : killPoints) {
        const QString store = freshStore("killed.db");
        // The kill spec ends the child once that many bytes have gone to this store, and -1 turns
        // off the timed kill.
        const QString outcome = install(store, "path=" + store + ";kill=" + QString::number(killAt), -1);
        EXPECT_TRUE(outcome == "all" || outcome == "nothing")
            << "killed after " << killAt << " bytes: " << outcome.toStdString();
        ++outcomes[outcome];
    }
    // Kills at moments spread over a whole run's time.
    QElapsedTimer clock;
    // One full timed run gives the time scale. With whole = 700 ms the kills then fall at 100,
    // 200, …, 600 ms.
    clock.start();
    EXPECT_EQ(install(freshStore("timed.db"), "path=none", -1), "all");
    const int whole = int(clock.elapsed());
    for (int i = 1; i <= 6; ++i) {
        const QString outcome = install(freshStore("timed.db"), "path=none", whole * i / 7);
        EXPECT_TRUE(outcome == "all" || outcome == "nothing")
            << "killed after " << whole * i / 7 << " ms: " << outcome.toStdString();
        ++outcomes[outcome];
    }
    // Both outcomes must occur, otherwise the sweep never landed on both sides of the commit.
    EXPECT_GT(outcomes.value("nothing"), 0);
    EXPECT_GT(outcomes.value("all"), 0);
    std::cout << "kill sweep over " << total << " bytes, " << killPoints.size() << " byte counts and 6 delays: "
              << outcomes.value("all") << " all, " << outcomes.value("nothing") << " nothing\n";
}

// A killed install leaves its temporary file in the target; the next install takes it away.
TEST(Installer, WhatAKilledInstallLeftGoesAtTheNextOne)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    // 200,000 bytes, so the kill at 100,000 bytes written lands in the middle of this one file.
    QByteArray big;
    for (int i = 0; i < 200000; ++i)
        big += char((i * 7919) % 251);
    ASSERT_TRUE(writePackage(dir + "Vantrel.exe", {{"Container/G1/big.bin", big}, {"TvTavelin.arx", "plug-in"}}));
    const QString target = dir + "target/";
    QProcess child;
    // The spec matches the temporary files the install writes, named with the .setupstub- prefix,
    // and kills the child after 100,000 of their bytes.
    child.setProcessEnvironment(faultshim::environment("path=.setupstub-;kill=100000"));
    child.start(ostest::selfProgram(), {"--helper", "install", dir + "Vantrel.exe", target, dir + "registry.db"});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QStringList left = treeOf(target);
    // What remains is the two folders and the temporary file, with no finished file and no
    // plug-in.
    ASSERT_EQ(left.size(), 3) << left.join(' ').toStdString();
    EXPECT_TRUE(left[2].startsWith("Container/G1/.setupstub-")) << left[2].toStdString();

    MessageBoxes boxes;
    InstallerState state;
    state.packagePath = dir + "Vantrel.exe";
    state.targetFolder = target;
    ASSERT_TRUE(InstallPackage(state, nullptr));
    // The next install removes the leftover temporary file and writes the whole file in its place.
    EXPECT_EQ(treeOf(target), QStringList({"Container/", "Container/G1/", "Container/G1/big.bin", "TvTavelin.arx"}));
    EXPECT_EQ(readFile(target + "Container/G1/big.bin"), big);
}

// What cannot be written fails the install with a message that names it and says why: the
// target folder, or the entry. Entries left out for their names are said in one more line.
TEST(Installer, WhatCannotBeWrittenFailsTheInstallAndIsNamed)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    ASSERT_TRUE(writeFile(dir + "file.txt", "a file"));
    // 300 characters for one name component, more than a file system name may hold, so writing it
    // fails with ENAMETOOLONG.
    const QByteArray longName(300, 'n');
    // locale, when set, becomes LC_ALL for that case only, so the entry name is read as the
    // system's language would read it.
    const struct {
        const char* what;
        std::vector<Entry> entries;
        QString target;
        QString said;
        const char* locale = nullptr;  // the system's language, when not the test's
    } cases[] = {
        {"a target below a file", kPackage, dir + "file.txt/target/",
         "Can't write into the folder " + dir + "file.txt/target/: "},
        {"a target that is a file", kPackage, dir + "file.txt/", "Can't write into the folder " + dir + "file.txt/: "},
        {"a name that is no text of the system's language", {{"Container/\x81.dwg", "x", 0, Z_DEFLATED, false}},
         dir + "t/", "Can't read the name Container/\\x81.dwg in Vantrel.exe: "},
        {"a Big5 name that a Western system reads as a folder's, with data",
         {{"Container/file\xB3\x5C", "data", 0, Z_DEFLATED, false}}, dir + "t/",
         "Can't read the name Container/file\\xB3\\x5C in Vantrel.exe: ", "C"},
        {"a name too long for the file system", {{"../outside", "x"}, {"Container/" + longName, "x"}}, dir + "t/",
         "Can't write " + (dir + "t/Container/" + QString(longName)).left(150) + QChar(0x2026)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writePackage(dir + "Vantrel.exe", c.entries));
        MessageBoxes boxes;
        InstallerState state;
        state.packagePath = dir + "Vantrel.exe";
        state.packageName = "Vantrel.exe";
        state.targetFolder = c.target;
        // LC_ALL is saved and restored around the install, so later cases run in the test's own
        // language again.
        const QByteArray saved = qgetenv("LC_ALL");
        if (c.locale)
            qputenv("LC_ALL", c.locale);
        EXPECT_FALSE(InstallPackage(state, nullptr));
        qputenv("LC_ALL", saved);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(c.said)) << boxes.shown()[0].text.toStdString();
        // A failure before the registry step leaves no own key.
        EXPECT_FALSE(keyExists(kOwn));
    }
    // The last one: the name's reason, and the entry left out for its name.
    MessageBoxes boxes;
    InstallerState state;
    state.packagePath = dir + "Vantrel.exe";
    state.targetFolder = dir + "t/";
    EXPECT_FALSE(InstallPackage(state, nullptr));
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The end holds the system's text for ENAMETOOLONG, the line saying the install stopped there,
    // and the "../outside" entry, which was left out without failing the install.
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(": " + qt_error_string(ENAMETOOLONG) +
                                               "\nThe installation stopped there.\n"
                                               "Left out, their names lead outside the folder: ../outside"))
        << boxes.shown()[0].text.toStdString();
}

// A package of more than 65,535 entries, its archive written by another program with the zip64
// end record: the installer in front does not move what that record's locator counts from.
TEST(Installer, APackageOfMoreThan65535EntriesInstalls)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    // 70,000 entries in 70 groups of 1,000 plus the plug-in, 70,001 in all. That is beyond what
    // the 16-bit count of the classic end record can hold.
    const char* script = "import io, sys, zipfile\n"
                         "b = io.BytesIO()\n"
                         "with zipfile.ZipFile(b, 'w', zipfile.ZIP_STORED) as z:\n"
                         "    for i in range(70000):\n"
                         "        z.writestr('Container/G%d/%d.txt' % (i // 1000, i), str(i))\n"
                         "    z.writestr('TvTavelin.arx', 'plug-in')\n"
                         "open(sys.argv[1], 'wb').write(b.getvalue())\n";
    ASSERT_EQ(os::runProgram({"python3", "-c", script, dir + "many.zip"}).exitCode, 0);
    // The archive is put behind the stub unchanged, so all its offsets still count from the start
    // of the zip file.
    ASSERT_TRUE(writeFile(dir + "Vantrel.exe", readFile(stubProgram()) + readFile(dir + "many.zip")));

    // Both the bare zip and the package must read as 70,001 entries through OpenArchive.
    for (const char* archive : {"many.zip", "Vantrel.exe"}) {
        unzFile zip = OpenArchive(dir + archive);
        ASSERT_NE(zip, nullptr) << archive;
        unz_global_info64 info{};
        EXPECT_EQ(unzGetGlobalInfo64(zip, &info), UNZ_OK);
        EXPECT_EQ(info.number_entry, 70001u) << archive;
        unzClose(zip);
    }
    MessageBoxes boxes;
    InstallerState state;
    state.packagePath = dir + "Vantrel.exe";
    state.targetFolder = dir + "target/";
    ASSERT_TRUE(InstallPackage(state, nullptr));
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Groups G0 to G69 give 70 folders, and the last group's last file is checked for its content.
    EXPECT_EQ(QDir(dir + "target/Container").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 70);
    EXPECT_EQ(QDir(dir + "target/Container/G69").entryList(QDir::Files).size(), 1000);
    EXPECT_EQ(readFile(dir + "target/Container/G69/69999.txt"), "69999");
    EXPECT_EQ(readFile(dir + "target/TvTavelin.arx"), "plug-in");
    QDir(dir).removeRecursively();  // not left for the next run to wade through
}

TEST(Installer, UninstallRemovesOnlyWhatTheInstallBrought)
{
    const QString dir = freshFolder();
    // Registrations of the plug-in in two products, a foreign application's registration, and a
    // group key under the own key.
    ASSERT_TRUE(makeKey(kProduct + "\\Applications\\TvTavelin"));
    ASSERT_TRUE(makeKey(kProduct + "\\Applications\\Other"));
    ASSERT_TRUE(makeKey("SOFTWARE\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:409\\Applications\\TvTavelin"));
    ASSERT_TRUE(setText(kOwn + "\\Container\\G1", "TYPE", "1"));
    const QString target = dir + "target/";
    QDir().mkpath(target + "TVTLSYS/HomePage");
    QDir().mkpath(dir + "outside");
    ASSERT_TRUE(writeFile(dir + "outside/keep.dwg", "outside"));
    // Container is a symbolic link to a folder outside the target. Uninstall removes the link and
    // leaves what it points to.
    ASSERT_TRUE(QFile::link(dir + "outside", target + "Container"));
    for (const char* name : {"TvTavelin.arx", "TVTLSYS/Kodrin.arx", "TVTLSYS/HomePage/root.htm", "Vantrel.reg",
                             "vantrel.exe", "my drawing.dwg"})
        ASSERT_TRUE(writeFile(target + name, "x"));

    // Only the user's drawing is left, while the plug-in, the module folder, the registry text,
    // the program copy and the link all go.
    Uninstall(target);
    EXPECT_EQ(treeOf(target), QStringList({"my drawing.dwg"}));
    EXPECT_EQ(readFile(dir + "outside/keep.dwg"), "outside");
    EXPECT_FALSE(keyExists(kOwn));
    EXPECT_FALSE(keyExists(kProduct + "\\Applications\\TvTavelin"));
    // The foreign registration stays, while the plug-in's is removed in both products.
    EXPECT_TRUE(keyExists(kProduct + "\\Applications\\Other"));
    EXPECT_FALSE(keyExists("SOFTWARE\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:409\\Applications\\TvTavelin"));

    // With only the plug-in left and the folder given without '/', uninstall empties the folder
    // and removes the folder itself.
    QFile::remove(target + "my drawing.dwg");
    ASSERT_TRUE(writeFile(target + "TvTavelin.arx", "x"));
    Uninstall(target.chopped(1));
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The dialog, run as the program runs it: the checks, then Install or UnInstall or Cancel.
TEST(InstallDialog, InstallsFromTheDialog)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    ASSERT_TRUE(writePackage(dir + "Vantrel.exe", kPackage));
    MessageBoxes boxes;
    DialogScript script;
    // The script runs when the InstallDialog is shown, much as a user would act on it.
    script.Then<InstallDialog>([&](InstallDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>("directory");
        ASSERT_TRUE(edit);
        // Nothing is installed, so the folder field shows the default below XDG_DATA_HOME, stays
        // editable, and UnInstall is off.
        EXPECT_EQ(edit->text(), defaultTargetFolder());
        EXPECT_TRUE(defaultTargetFolder().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_FALSE(dialog.findChild<QPushButton*>("uninstall")->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), "Install Vantrel 2003    Ver: 2:2005.07.30.0");
        // The folder dialog is answered in code, and the previous answerer is put back after
        // Browse.
        const auto old = ui::setFileDialogAnswerer([&](const ui::FileDialogRequest& r) {
            EXPECT_EQ(r.kind, ui::FileDialogKind::Folder);
            EXPECT_EQ(r.caption, "Select Output Directory");
            return QStringList{dir + "chosen"};
        });
        dialogtest::Click(dialog, "browse");
        ui::setFileDialogAnswerer(old);
        // The chosen folder gets a trailing '/'.
        EXPECT_EQ(edit->text(), dir + "chosen/");
        dialogtest::Click(dialog, "install");
        // The progress bar steps once per entry, five for kPackage.
        EXPECT_EQ(dialog.findChild<QProgressBar*>("progress")->value(), int(kPackage.size()));
    });
    // WinMain returns 0 after a successful install and shows the success box with the caption
    // "Install".
    EXPECT_EQ(WinMain(dir + "Vantrel.exe", dir + "Vantrel.exe"), 0);
    EXPECT_EQ(boxes.texts(), QStringList{"Install Vantrel Successful !"});
    EXPECT_EQ(boxes.shown().at(0).caption, "Install");
    EXPECT_EQ(readFile(dir + "chosen/TvTavelin.arx"), "plug-in");
    EXPECT_EQ(valueOf(kOwn, "APPPATH"), dir + "chosen/");
}

// Entries left out for their names do not fail the install: its message says so in one line.
TEST(InstallDialog, EntriesLeftOutForTheirNamesAreSaidInOneLine)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    std::vector<Entry> entries = kPackage;
    // Six names leading outside: parent steps, an absolute path, a drive path, and paths that
    // climb out after going in.
    for (const char* name : {"../up", "/abs", "C:/drive", "a/../../b", "x/../../../c", "../more"})
        entries.push_back({name, "outside"});
    ASSERT_TRUE(writePackage(dir + "Vantrel.exe", entries));
    MessageBoxes boxes;
    DialogScript script;
    script.Then<InstallDialog>([&](InstallDialog& dialog) {
        dialog.findChild<QLineEdit*>("directory")->setText(dir + "target");
        dialogtest::Click(dialog, "install");
    });
    EXPECT_EQ(WinMain(dir + "Vantrel.exe", dir + "Vantrel.exe"), 0);
    // Five names are listed, and the sixth shows only as an ellipsis. The install itself succeeds.
    EXPECT_EQ(boxes.texts(), QStringList{"Install Vantrel Successful !\nLeft out, their names lead outside the folder: "
                                         "../up, /abs, C:/drive, a/../../b, x/../../../c, \u2026"});
    EXPECT_EQ(readFile(dir + "target/TvTavelin.arx"), "plug-in");
}

// The line names five entries, each of up to 301 characters, and an ellipsis for more.
TEST(Installer, TheLineOfEntriesLeftOutAtItsBounds)
{
    const QString head = "Left out, their names lead outside the folder: ";
    // a300 is "../" plus 297 characters, 300 in all. a301 and a302 add one character each.
    const QString a300 = "../" + QString(297, u'名'), a301 = a300 + "x", a302 = a301 + "y";
    // A name over 301 characters keeps its first and last 150 around an ellipsis, so a302 becomes
    // 301 characters long.
    const QString elided302 = a302.left(150) + QChar(0x2026) + a302.right(150);
    const struct {
        const char* what;
        QStringList names;
        QString said;
    } cases[] = {
        {"none", {}, ""},
        {"four", {"../1", "../2", "../3", "../4"}, head + "../1, ../2, ../3, ../4"},
        {"five", {"../1", "../2", "../3", "../4", "../5"}, head + "../1, ../2, ../3, ../4, ../5"},
        {"six", {"../1", "../2", "../3", "../4", "../5", "../6"}, head + "../1, ../2, ../3, ../4, ../5, \u2026"},
        {"names of 300, 301 and 302 characters", {a300, a301, a302}, head + a300 + ", " + a301 + ", " + elided302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UnsafeEntriesLine(c.names), c.said);
    }
}

TEST(InstallDialog, CancelFailureAndUninstallEndWithoutAnInstall)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    ASSERT_TRUE(writeFile(dir + "not-a-package", "no archive behind"));
    {
        DialogScript script;
        // Cancel ends WinMain with -1 and installs nothing.
        script.Then<InstallDialog>([](InstallDialog& dialog) { dialogtest::Click(dialog, "cancel"); });
        EXPECT_EQ(WinMain(dir + "not-a-package", "pkg"), -1);
    }
    {
        MessageBoxes boxes;
        DialogScript script;
        script.Then<InstallDialog>([](InstallDialog& dialog) { dialogtest::Click(dialog, "install"); });
        // Install on a file with no archive behind fails with -1, and the message names "pkg", the
        // name passed in.
        EXPECT_EQ(WinMain(dir + "not-a-package", "pkg"), -1);
        EXPECT_EQ(boxes.texts(), QStringList{"Can't Extract Data from pkg"});
    }

    // Installed: the recorded folder, fixed; UnInstall asks first.
    QDir().mkpath(dir + "installed");
    ASSERT_TRUE(writeFile(dir + "installed/TvTavelin.arx", "x"));
    ASSERT_TRUE(setText(kOwn, "APPPATH", dir + "installed/"));
    // UnInstall asks first: No keeps the files and the own key, while Yes removes both. WinMain
    // returns -1 either way.
    for (const int answer : {ui::IDNO, ui::IDYES}) {
        MessageBoxes boxes(answer);
        DialogScript script;
        script.Then<InstallDialog>([&](InstallDialog& dialog) {
            EXPECT_EQ(dialog.findChild<QLineEdit*>("directory")->text(), dir + "installed/");
            EXPECT_FALSE(dialog.findChild<QLineEdit*>("directory")->isEnabled());
            EXPECT_FALSE(dialog.findChild<QPushButton*>("browse")->isEnabled());
            dialogtest::Click(dialog, "uninstall");
            if (dialog.isVisible())
                dialog.reject();  // No leaves the dialog open
        });
        EXPECT_EQ(WinMain(dir + "not-a-package", "pkg"), -1);
        EXPECT_EQ(boxes.texts(), QStringList{installerTexts().uninstallQuestion});
        EXPECT_EQ(QFile::exists(dir + "installed/TvTavelin.arx"), answer == ui::IDNO);
        EXPECT_EQ(keyExists(kOwn), answer == ui::IDNO);
    }
}

TEST(InstallDialog, Screenshots)
{
    const QString dir = freshFolder();
    // The screenshots are written to VANTREL_TEST_WORK.
    const QString out = qEnvironmentVariable("VANTREL_TEST_WORK") + "/";
    const struct { uint16_t language; const char* file; const char* install; } languages[] = {
        {os::LANG_ENGLISH_US, "setupstub-dialog.png", "Install"},
        {os::LANG_CHINESE_TAIWAN, "setupstub-dialog-zh_TW.png", "安裝"},
        {os::LANG_CHINESE_PRC, "setupstub-dialog-zh_CN.png", "安装"},
    };
    for (const auto& l : languages) {
        // The dialog is built after the translations are installed, so its texts come out in that
        // language.
        ASSERT_TRUE(ui::installTranslations("setupstub", l.language));
        InstallerState state;
        InstallDialog dialog(state);
        dialog.show();
        // A status line and one step of four, so the picture shows the progress bar partly filled.
        dialog.setStatus(QStringLiteral("Now Extracting Container/Group 1/圖塊.bmp"));
        dialog.setProgressRange(4);
        dialog.stepProgress();
        QCoreApplication::processEvents();
        const QImage shot = dialog.grab().toImage();
        EXPECT_TRUE(shot.save(out + l.file));
        EXPECT_EQ(dialog.findChild<QPushButton*>("install")->text(), QString::fromUtf8(l.install));
        // The banner is there: the dark blue of its sky in the upper part of the dialog.
        const QImage banner = dialog.findChild<QLabel*>("banner")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The middle pixel of row 4 must have little blue.
        EXPECT_LT(qBlue(banner.pixel(banner.width() / 2, 4)), 200);
        EXPECT_GE(banner.width(), 400);
    }
    // English is put back so later tests compare against English texts.
    ui::installTranslations("setupstub", os::LANG_ENGLISH_US);
    // The Chinese (Taiwan) texts are taken under that translation, and English is restored before
    // the checks.
    const InstallerTexts zh = [] {
        ui::installTranslations("setupstub", os::LANG_CHINESE_TAIWAN);
        InstallerTexts t = installerTexts();
        ui::installTranslations("setupstub", os::LANG_ENGLISH_US);
        return t;
    }();
    EXPECT_EQ(zh.installFinished, "Vantrel 安裝完成");
    EXPECT_EQ(zh.titleFormat.arg("v"), "安裝 Vantrel 2003    Ver: v");
}

// A folder zipped by Info-ZIP and put behind the program by `cat`, with and without its offsets
// adjusted by `zip -A`, and zipped by Python with every size and offset in the zip64 fields (as
// those of a file of 4 GiB are): all install alike.
TEST(InstallDialog, PackagesMadeByInfoZip)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    const QString src = dir + "src/";
    // An empty folder, so the test can check that directory entries are installed as folders.
    QDir().mkpath(src + "Container/G1/empty");
    QDir().mkpath(src + "TVTLSYS");
    ASSERT_TRUE(writeFile(src + "Container/G1/a.bmp", QByteArray(5000, 'a')));
    ASSERT_TRUE(writeFile(src + "TVTLSYS/tool.sh", "#!/bin/sh\necho hi\n"));
    ::chmod(QFile::encodeName(src + "TVTLSYS/tool.sh").constData(), 0755);
    ASSERT_TRUE(writeFile(src + "TvTavelin.arx", "plug-in"));
    // A relative symbolic link that zip -y stores as a link entry.
    ASSERT_TRUE(QFile::link("TvTavelin.arx", src + "TVTLSYS/link.arx"));
    const auto run = [](const QStringList& argv, const QString& in) {
        return os::runProgram(argv, in).exitCode;
    };
    // zip runs in src, so the names in the archive are relative to it.
    ASSERT_EQ(run({"zip", "-q", "-r", "-6", "-y", dir + "data.zip", "."}, src), 0);
    ASSERT_TRUE(writeFile(dir + "cat.exe", readFile(stubProgram()) + readFile(dir + "data.zip")));
    ASSERT_TRUE(QFile::copy(dir + "cat.exe", dir + "adjusted.exe"));
    // zip -A rewrites the offsets to count from the start of the package, and the next line checks
    // that it changed the bytes.
    ASSERT_EQ(run({"zip", "-q", "-A", dir + "adjusted.exe"}, dir), 0);
    ASSERT_NE(readFile(dir + "cat.exe"), readFile(dir + "adjusted.exe"));
    // Setting ZIP64_LIMIT to 0 makes zipfile write zip64 fields for every entry. Symbolic links
    // are written as entries with the S_IFLNK mode and the link's target as data.
    const char* script = "import os, stat, sys, zipfile\n"
                         "zipfile.ZIP64_LIMIT = 0\n"
                         "src = sys.argv[1]\n"
                         "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                         "    for root, dirs, files in os.walk(src):\n"
                         "        for name in sorted(dirs) + sorted(files):\n"
                         "            path = os.path.join(root, name)\n"
                         "            arc = os.path.relpath(path, src)\n"
                         "            if os.path.islink(path):\n"
                         "                info = zipfile.ZipInfo(arc)\n"
                         "                info.create_system = 3\n"
                         "                info.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
                         "                z.writestr(info, os.readlink(path))\n"
                         "            else:\n"
                         "                z.write(path, arc)\n";
    ASSERT_EQ(run({"python3", "-c", script, src, dir + "zip64.zip"}, dir), 0);
    ASSERT_TRUE(writeFile(dir + "python.exe", readFile(stubProgram()) + readFile(dir + "zip64.zip")));

    QList<QStringList> trees;
    // Each package goes into its own target folder, and the trees are compared afterwards.
    for (const char* package : {"cat.exe", "adjusted.exe", "python.exe"}) {
        InstallerState state;
        state.packagePath = dir + package;
        state.targetFolder = dir + "to-" + package;
        MessageBoxes boxes;
        ASSERT_TRUE(InstallPackage(state, nullptr)) << package;
        const QString t = state.targetFolder;
        trees << treeOf(t);
        // The executable mode comes through, while a link entry lands as a regular file holding
        // the link's target name.
        EXPECT_EQ(fileMode(t + "TVTLSYS/tool.sh") & 0777, mode_t(0755)) << package;
        EXPECT_EQ(fileMode(t + "TVTLSYS/link.arx") & S_IFMT, mode_t(S_IFREG)) << package;
        EXPECT_EQ(readFile(t + "TVTLSYS/link.arx"), "TvTavelin.arx") << package;
        EXPECT_EQ(readFile(t + "Container/G1/a.bmp"), QByteArray(5000, 'a')) << package;
    }
    // All three packages give the same tree, including the empty folder.
    EXPECT_EQ(trees[0], trees[1]);
    EXPECT_EQ(trees[0], trees[2]);
    EXPECT_TRUE(trees[0].contains("Container/G1/empty/"));
}

}  // namespace
