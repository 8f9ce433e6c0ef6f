#include "dialogscript.h"
#include "setuptest.h"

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

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <csignal>
#include <thread>

using namespace setup;
using namespace setuptest;
using dialogtest::DialogScript;

namespace {

const QString kProduct = QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R16.2\\CADHOST:409");
const QString kOwn = QStringLiteral("SOFTWARE\\TOLVEN\\Tavelin\\ACAD2004_5");

QString stubProgram()
{
    return qEnvironmentVariable("VANTREL_BIN") + QStringLiteral("/setupstub");
}

// A package as the packing writes it: the program, then the archive.
bool writePackage(const QString& path, const std::vector<Entry>& entries)
{
    const QByteArray stub = readFile(stubProgram());
    return !stub.isEmpty() && writeArchive(path, entries, stub);
}

const std::vector<Entry> kPackage = {
    {"Container/Group 1/", {}},
    {"Container/Group 1/圖塊.bmp", "BM"},
    {"Vantrel.reg", "Tavelin Write Registry\r\n\r\n[Software\\Tolven\\Tavelin\\ACAD2004_5\\Container\\Group 1\\]\r\n"
                    "\"PACKING\"=dword:1\r\n"},
    {"TVTLSYS/Kodrin.arx", "module"},
    {"TvTavelin.arx", "plug-in"},
};

TEST(Installer, VersionComparison)
{
    const QString b = QString::fromLatin1(kBuiltInVersion);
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
    for (const auto& c : cases)
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.installed), b), c.result) << c.installed;
}

TEST(Installer, ChecksBeforeTheDialog)
{
    const InstallerTexts texts = installerTexts();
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
    const Case cases[] = {
        {"no host", false, false, "", ui::IDYES, false, false, texts.noHost},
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
        const QString dir = freshFolder();
        if (c.host) {
            ASSERT_TRUE(makeKey(kProduct));
        }
        if (c.pluginThere) {
            ASSERT_TRUE(writeFile(dir + "TvTavelin.arx", "plug-in"));
        }
        ASSERT_TRUE(setText(kOwn, "APPPATH", dir.chopped(1)));  // recorded without its '/'
        if (*c.version) {
            ASSERT_TRUE(setText(kOwn, "VERSION", QString::fromLatin1(c.version)));
        }
        MessageBoxes boxes(c.answer);
        InstallerState state;
        EXPECT_EQ(CheckBeforeInstall(state), c.go) << c.label;
        EXPECT_EQ(state.dataOnly, c.dataOnly) << c.label;
        EXPECT_EQ(state.installed, c.pluginThere) << c.label;
        if (c.pluginThere) {
            EXPECT_EQ(state.recordedFolder, dir) << c.label;
        }
        EXPECT_EQ(boxes.texts(), c.question.isEmpty() ? QStringList() : QStringList{c.question}) << c.label;
    }
}

TEST(Installer, ARunningHostStopsTheInstaller)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey("SOFTWARE\\Autodesk\\AutoCAD\\R16.0"));  // a release without products is a host too
    EXPECT_TRUE(IsHostInstalled());
    ASSERT_TRUE(QFile::copy("/bin/sleep", dir + hostProcessName()));
    const os::ProcessResult host = os::startProgram({dir + hostProcessName(), "5"});
    ASSERT_TRUE(host.started);
    for (int i = 0; i < 100 && !IsHostRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MessageBoxes boxes;
    InstallerState state;
    EXPECT_FALSE(CheckBeforeInstall(state));
    ::kill(pid_t(host.pid), SIGKILL);
    EXPECT_EQ(boxes.texts(), QStringList{installerTexts().hostRunning});
}

TEST(Installer, InstallsThePackageAndRegistersThePlugIn)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    ASSERT_TRUE(makeKey("SOFTWARE\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:409"));
    ASSERT_TRUE(writePackage(dir + "Vantrel.exe", kPackage));
    InstallerState state;
    state.packagePath = dir + "Vantrel.exe";
    state.targetFolder = dir + "empty/target";
    MessageBoxes boxes;
    ASSERT_TRUE(InstallPackage(state, nullptr));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(state.installDone);

    const QString target = dir + "empty/target/";
    EXPECT_EQ(treeOf(target), QStringList({"Container/", "Container/Group 1/", "Container/Group 1/圖塊.bmp",
                                           "TVTLSYS/", "TVTLSYS/Kodrin.arx", "TvTavelin.arx"}));
    EXPECT_EQ(valueOf("Software\\Tolven\\Tavelin\\ACAD2004_5\\Container\\Group 1", "PACKING"), "dword:1");
    for (const QString& product : {kProduct, QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:409")}) {
        const QString key = product + "\\Applications\\TvTavelin";
        EXPECT_EQ(valueOf(key, "LOADCTRLS"), "dword:2");
        EXPECT_EQ(valueOf(key, "LOADER"), target + "TvTavelin.arx");
        EXPECT_FALSE(valueOf(key, "DESCRIPTION").isEmpty());
    }
    EXPECT_EQ(valueOf(kOwn, "APPPATH"), target);
    EXPECT_EQ(valueOf(kOwn, "VERSION"), "2:2005.07.30.0");

    // Data only over it: the group data and the registry text, VERSION kept.
    ASSERT_TRUE(setText(kOwn, "VERSION", "2:2006.01.01.0"));
    ASSERT_TRUE(writePackage(dir + "Data.exe", {{"Container/Group 2/b.bmp", "BM2"},
                                                {"Vantrel.reg", "[Software\\Data]\n\"x\"=\"y\"\n"},
                                                {"TvTavelin.arx", "other plug-in"}}));
    InstallerState data;
    data.packagePath = dir + "Data.exe";
    data.targetFolder = target;
    data.dataOnly = true;
    ASSERT_TRUE(InstallPackage(data, nullptr));
    EXPECT_EQ(readFile(target + "Container/Group 2/b.bmp"), "BM2");
    EXPECT_EQ(readFile(target + "TvTavelin.arx"), "plug-in");
    EXPECT_EQ(valueOf("Software\\Data", "x"), "y");
    EXPECT_EQ(valueOf(kOwn, "VERSION"), "2:2006.01.01.0");
    EXPECT_FALSE(QFile::exists(target + "Vantrel.reg"));
}

TEST(Installer, AFailedExtractionRegistersNothing)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    const QString target = dir + "target/";
    QDir().mkpath(target);
    ASSERT_TRUE(writeFile(target + "TvTavelin.arx", "old plug-in"));
    ASSERT_TRUE(writePackage(dir + "Vantrel.exe", {{"Vantrel.reg", "[Software\\Imported]\n", 0, 0},
                                                   {"TvTavelin.arx", "new plug-in", 0, 0}}));
    QByteArray bytes = readFile(dir + "Vantrel.exe");
    bytes.replace("new plug-in", "bad plug-in");
    ASSERT_TRUE(writeFile(dir + "Vantrel.exe", bytes));

    for (const QString& package : {dir + "Vantrel.exe", dir + "missing.exe", stubProgram()}) {
        MessageBoxes boxes;
        InstallerState state;
        state.packagePath = package;
        state.packageName = "/somewhere/Vantrel.exe";
        state.targetFolder = target;
        EXPECT_FALSE(InstallPackage(state, nullptr)) << package.toStdString();
        EXPECT_FALSE(state.installDone);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Can't Extract Data from /somewhere/Vantrel.exe");
        EXPECT_EQ(boxes.shown()[0].caption, "Install");
    }
    EXPECT_EQ(readFile(target + "TvTavelin.arx"), "old plug-in");
    EXPECT_FALSE(QFile::exists(target + "Vantrel.reg"));  // extracted before the broken entry, then removed
    EXPECT_FALSE(keyExists("Software\\Imported"));
    EXPECT_FALSE(keyExists(kProduct + "\\Applications\\TvTavelin"));
    EXPECT_FALSE(keyExists(kOwn));

    // A registry text that was in the folder before an install that failed stays as it was.
    ASSERT_TRUE(writeFile(target + "Vantrel.reg", "someone's own"));
    bytes.replace("Vantrel.reg", "Vantrel.xyz");  // the entry no longer lands on it
    ASSERT_TRUE(writeFile(dir + "Other.exe", bytes));
    MessageBoxes boxes;
    InstallerState state;
    state.packagePath = dir + "Other.exe";
    state.targetFolder = target;
    EXPECT_FALSE(InstallPackage(state, nullptr));
    EXPECT_EQ(readFile(target + "Vantrel.xyz"), "[Software\\Imported]\n");
    EXPECT_EQ(readFile(target + "Vantrel.reg"), "someone's own");
}

TEST(Installer, UninstallRemovesOnlyWhatTheInstallBrought)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct + "\\Applications\\TvTavelin"));
    ASSERT_TRUE(makeKey(kProduct + "\\Applications\\Other"));
    ASSERT_TRUE(makeKey("SOFTWARE\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:409\\Applications\\TvTavelin"));
    ASSERT_TRUE(setText(kOwn + "\\Container\\G1", "TYPE", "1"));
    const QString target = dir + "target/";
    QDir().mkpath(target + "TVTLSYS/HomePage");
    QDir().mkpath(dir + "outside");
    ASSERT_TRUE(writeFile(dir + "outside/keep.dwg", "outside"));
    ASSERT_TRUE(QFile::link(dir + "outside", target + "Container"));
    for (const char* name : {"TvTavelin.arx", "TVTLSYS/Kodrin.arx", "TVTLSYS/HomePage/root.htm", "Vantrel.reg",
                             "vantrel.exe", "my drawing.dwg"})
        ASSERT_TRUE(writeFile(target + name, "x"));

    Uninstall(target);
    EXPECT_EQ(treeOf(target), QStringList({"my drawing.dwg"}));
    EXPECT_EQ(readFile(dir + "outside/keep.dwg"), "outside");
    EXPECT_FALSE(keyExists(kOwn));
    EXPECT_FALSE(keyExists(kProduct + "\\Applications\\TvTavelin"));
    EXPECT_TRUE(keyExists(kProduct + "\\Applications\\Other"));
    EXPECT_FALSE(keyExists("SOFTWARE\\Autodesk\\AutoCAD\\R16.0\\ACAD-201:409\\Applications\\TvTavelin"));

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
    script.Then<InstallDialog>([&](InstallDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>("directory");
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), defaultTargetFolder());
        EXPECT_TRUE(defaultTargetFolder().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_FALSE(dialog.findChild<QPushButton*>("uninstall")->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), "Install Vantrel 2003    Ver: 2:2005.07.30.0");
        const auto old = ui::setFileDialogAnswerer([&](const ui::FileDialogRequest& r) {
            EXPECT_EQ(r.kind, ui::FileDialogKind::Folder);
            EXPECT_EQ(r.caption, "Select Output Directory");
            return QStringList{dir + "chosen"};
        });
        dialogtest::Click(dialog, "browse");
        ui::setFileDialogAnswerer(old);
        EXPECT_EQ(edit->text(), dir + "chosen/");
        dialogtest::Click(dialog, "install");
        EXPECT_EQ(dialog.findChild<QProgressBar*>("progress")->value(), int(kPackage.size()));
    });
    EXPECT_EQ(WinMain(dir + "Vantrel.exe", dir + "Vantrel.exe"), 0);
    EXPECT_EQ(boxes.texts(), QStringList{"Install Vantrel Successful !"});
    EXPECT_EQ(boxes.shown().at(0).caption, "Install");
    EXPECT_EQ(readFile(dir + "chosen/TvTavelin.arx"), "plug-in");
    EXPECT_EQ(valueOf(kOwn, "APPPATH"), dir + "chosen/");
}

TEST(InstallDialog, CancelFailureAndUninstallEndWithoutAnInstall)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    ASSERT_TRUE(writeFile(dir + "not-a-package", "no archive behind"));
    {
        DialogScript script;
        script.Then<InstallDialog>([](InstallDialog& dialog) { dialogtest::Click(dialog, "cancel"); });
        EXPECT_EQ(WinMain(dir + "not-a-package", "pkg"), -1);
    }
    {
        MessageBoxes boxes;
        DialogScript script;
        script.Then<InstallDialog>([](InstallDialog& dialog) { dialogtest::Click(dialog, "install"); });
        EXPECT_EQ(WinMain(dir + "not-a-package", "pkg"), -1);
        EXPECT_EQ(boxes.texts(), QStringList{"Can't Extract Data from pkg"});
    }

    // Installed: the recorded folder, fixed; UnInstall asks first.
    QDir().mkpath(dir + "installed");
    ASSERT_TRUE(writeFile(dir + "installed/TvTavelin.arx", "x"));
    ASSERT_TRUE(setText(kOwn, "APPPATH", dir + "installed/"));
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
    const QString out = qEnvironmentVariable("VANTREL_TEST_WORK") + "/";
    const struct { uint16_t language; const char* file; const char* install; } languages[] = {
        {os::LANG_ENGLISH_US, "setupstub-dialog.png", "Install"},
        {os::LANG_CHINESE_TAIWAN, "setupstub-dialog-zh_TW.png", "安裝"},
        {os::LANG_CHINESE_PRC, "setupstub-dialog-zh_CN.png", "安装"},
    };
    for (const auto& l : languages) {
        ASSERT_TRUE(ui::installTranslations("setupstub", l.language));
        InstallerState state;
        InstallDialog dialog(state);
        dialog.show();
        dialog.setStatus(QStringLiteral("Now Extracting Container/Group 1/圖塊.bmp"));
        dialog.setProgressRange(4);
        dialog.stepProgress();
        QCoreApplication::processEvents();
        const QImage shot = dialog.grab().toImage();
        EXPECT_TRUE(shot.save(out + l.file));
        EXPECT_EQ(dialog.findChild<QPushButton*>("install")->text(), QString::fromUtf8(l.install));
        // The banner is there: the dark blue of its sky in the upper part of the dialog.
        const QImage banner = dialog.findChild<QLabel*>("banner")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_LT(qBlue(banner.pixel(banner.width() / 2, 4)), 200);
        EXPECT_GE(banner.width(), 400);
    }
    ui::installTranslations("setupstub", os::LANG_ENGLISH_US);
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
// adjusted by `zip -A`: both install alike.
TEST(InstallDialog, PackagesMadeByInfoZip)
{
    const QString dir = freshFolder();
    ASSERT_TRUE(makeKey(kProduct));
    const QString src = dir + "src/";
    QDir().mkpath(src + "Container/G1/empty");
    QDir().mkpath(src + "TVTLSYS");
    ASSERT_TRUE(writeFile(src + "Container/G1/a.bmp", QByteArray(5000, 'a')));
    ASSERT_TRUE(writeFile(src + "TVTLSYS/tool.sh", "#!/bin/sh\necho hi\n"));
    ::chmod(QFile::encodeName(src + "TVTLSYS/tool.sh").constData(), 0755);
    ASSERT_TRUE(writeFile(src + "TvTavelin.arx", "plug-in"));
    ASSERT_TRUE(QFile::link("TvTavelin.arx", src + "TVTLSYS/link.arx"));
    const auto run = [](const QStringList& argv, const QString& in) {
        return os::runProgram(argv, in).exitCode;
    };
    ASSERT_EQ(run({"zip", "-q", "-r", "-6", "-y", dir + "data.zip", "."}, src), 0);
    ASSERT_TRUE(writeFile(dir + "cat.exe", readFile(stubProgram()) + readFile(dir + "data.zip")));
    ASSERT_TRUE(QFile::copy(dir + "cat.exe", dir + "adjusted.exe"));
    ASSERT_EQ(run({"zip", "-q", "-A", dir + "adjusted.exe"}, dir), 0);
    ASSERT_NE(readFile(dir + "cat.exe"), readFile(dir + "adjusted.exe"));

    QList<QStringList> trees;
    for (const char* package : {"cat.exe", "adjusted.exe"}) {
        InstallerState state;
        state.packagePath = dir + package;
        state.targetFolder = dir + "to-" + package;
        MessageBoxes boxes;
        ASSERT_TRUE(InstallPackage(state, nullptr)) << package;
        const QString t = state.targetFolder;
        trees << treeOf(t);
        EXPECT_EQ(fileMode(t + "TVTLSYS/tool.sh") & 0777, mode_t(0755)) << package;
        EXPECT_EQ(fileMode(t + "TVTLSYS/link.arx") & S_IFMT, mode_t(S_IFREG)) << package;
        EXPECT_EQ(readFile(t + "TVTLSYS/link.arx"), "TvTavelin.arx") << package;
        EXPECT_EQ(readFile(t + "Container/G1/a.bmp"), QByteArray(5000, 'a')) << package;
    }
    EXPECT_EQ(trees[0], trees[1]);
    EXPECT_TRUE(trees[0].contains("Container/G1/empty/"));
}

}  // namespace
