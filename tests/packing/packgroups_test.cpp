// Backup / Share / Pack from the bar's menu to a package, and the installer on that package: the
// package, its archive and its registry text, the install into an empty folder, and the host
// loading the installed plug-in.
#include "../bar/nodetest.h"
#include "../support/dialogscript.h"

#include "bar/controls/checktreebox.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/packing/packgroupsdlg.h"
#include "os/process.h"
#include "setupstub/installer.h"

#include <QLineEdit>
#include <QLabel>
#include <QProcess>
#include <QCheckBox>

using namespace nodetest;
using dialogtest::Click;
using dialogtest::DialogScript;

namespace {

const QString kProduct = QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R16.2\\CADHOST:409");

QString Bin() { return qEnvironmentVariable("VANTREL_BIN") + u'/'; }
QString Work() { return qEnvironmentVariable("VANTREL_TEST_WORK") + u'/'; }

QStringList ArchiveNames(const QString& package)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), package});
    unzip.waitForFinished(60000);
    QStringList names = QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

class PackGroups : public NodeTest {
protected:
    // Three groups, the first not for packing; files with Chinese names; the last group with a
    // folder of its own outside the plug-in's.
    void MakeGroups()
    {
        SetOrder(kBase + "Container\\", {"Closed", "管線 Pipes", "Valves"});
        SetNumber(GroupKey("Closed"), "PACKING", 0);
        SetText(GroupKey("管線 Pipes"), "Company", "管線公司");
        SetNumber(GroupKey("管線 Pipes"), "PACKING", 1);
        SetNumber(GroupKey("管線 Pipes"), "LEVEL", 255);
        SetNumber(GroupKey("管線 Pipes"), "LOCK", 0);
        SetText(GroupKey("Valves"), "ExtPackingPath", Outside());
        SetNumber(GroupKey("Valves"), "PACKING", 1);
        WriteFile(Container() + "Closed/secret.txt", "not packed");
        WriteFile(Container() + "管線 Pipes/閥門圖.bmp", "BM valve");
        WriteFile(Container() + "管線 Pipes/readme.txt", "pipes");
        WriteFile(Container() + "Valves/v.txt", "valves");
        WriteFile(Outside() + "圖 a.dwg", "outside drawing");
        WriteFile(Outside() + "sub/b.txt", "outside text");
        // The plug-in and its system folder, as the build lays them out.
        ASSERT_TRUE(QFile::copy(Bin() + "TvTavelin.arx", GetModuleFolder() + "TvTavelin.arx"));
        for (const char* name : {"SplashScreen.bmp", "Vantrel.tip", "Vantrel_E.tip"}) {
            QDir().mkpath(GetModuleFolder() + "TVTLSYS");
            ASSERT_TRUE(QFile::copy(Bin() + "TVTLSYS/" + name, GetModuleFolder() + "TVTLSYS/" + name));
        }
    }
    QString Outside() const { return m_outside.path() + "/ext/"; }

    QTemporaryDir m_outside;
};

TEST_F(PackGroups, PacksTheTickedGroupsAndTheInstallerPutsThemOnAnotherWorkstation)
{
    MakeGroups();
    CMainDockBar* bar = MakeBar();
    ASSERT_TRUE(bar->GetRoot());
    const QString package = Work() + "out/deep/Vantrel.exe";
    QDir(Work() + "out").removeRecursively();
    // A FIFO among the group's files: nobody writes to it, so reading it would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Container() + "管線 Pipes/pipe").constData(), 0644), 0);

    DialogScript script;
    script.Then<CPackGroupsDlg>([&](CPackGroupsDlg& dialog) {
        CCheckTreeBox* tree = dialog.GroupTree();
        ASSERT_TRUE(tree);
        ASSERT_EQ(tree->GetCount(nullptr), 3);  // the group that is not for packing is not offered
        EXPECT_EQ(tree->GetItem(0)->text, "Select all application group");
        EXPECT_EQ(tree->GetItem(1)->text, "管線 Pipes");
        EXPECT_EQ(tree->GetItem(2)->text, "Valves");
        EXPECT_EQ(dialog.GetOutputPath(), QDir::homePath() + "/Vantrel.exe");
        dialog.grab().save(Work() + "packgroups-dialog.png");
        dialog.SetOutputPath(package);
        dialog.findChild<QCheckBox*>("email")->setChecked(false);
        Click(dialog, "okButton");
        EXPECT_EQ(dialog.GetStatusText(), "Packing successful !");
    });
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_TRUE(cad::commandLineText().contains("Not packed (not a readable regular file): " + Container() +
                                                "管線 Pipes/pipe"))
        << cad::commandLineText().toStdString();
    EXPECT_FALSE(QFile::exists(GetModuleFolder() + "Vantrel.zip"));

    // The program first, then the zip as it was written, which Info-ZIP reads on its own.
    const QByteArray stub = ReadFile(Bin() + "setupstub");
    const QByteArray bytes = ReadFile(package);
    ASSERT_FALSE(stub.isEmpty());
    EXPECT_EQ(bytes.left(stub.size()), stub);
    WriteFile(Work() + "behind.zip", bytes.mid(stub.size()));
    EXPECT_EQ(os::runProgram({"unzip", "-tqq", Work() + "behind.zip"}).exitCode, 0);
    const QString outside = Outside().mid(1);
    QStringList expected{"Container/管線 Pipes/readme.txt", "Container/管線 Pipes/閥門圖.bmp", "Container/Valves/v.txt",
                         "Vantrel.reg", "TVTLSYS/SplashScreen.bmp", "TVTLSYS/Vantrel.tip", "TVTLSYS/Vantrel_E.tip",
                         "TvTavelin.arx", outside + "圖 a.dwg", outside + "sub/b.txt"};
    expected.sort();
    EXPECT_EQ(ArchiveNames(package), expected);

    // The registry text stays in the plug-in's folder: CRLF, numbers in lower-case hexadecimal.
    QByteArray reg = ReadFile(GetModuleFolder() + "Vantrel.reg");
    reg.replace(Outside().toUtf8(), "@OUTSIDE@");
    WriteFile(Work() + "Vantrel.reg", reg);  // to compare by hand
    EXPECT_EQ(reg, ReadFile(qEnvironmentVariable("VANTREL_TEST_DATA") + "/packing/Vantrel.reg"));

    // On another workstation: a store with only the host's key, an empty folder.
    DeleteMainBar();
    const QString store = Work() + "workstation.db";
    QFile::remove(store);
    os::setRegistryPath(store);
    MakeKey(kProduct);
    const QString target = Work() + "installed/";
    QDir(target).removeRecursively();
    setup::InstallerState state;
    state.packagePath = package;
    state.packageName = package;
    state.targetFolder = target;
    ASSERT_TRUE(setup::InstallPackage(state, nullptr));
    EXPECT_EQ(ReadFile(target + "Container/管線 Pipes/閥門圖.bmp"), "BM valve");
    EXPECT_EQ(ReadFile(target + outside + "sub/b.txt"), "outside text");
    EXPECT_EQ(ReadFile(target + "TvTavelin.arx"), ReadFile(Bin() + "TvTavelin.arx"));
    EXPECT_FALSE(QFile::exists(target + "Vantrel.reg"));
    EXPECT_FALSE(QFile::exists(target + "Container/Closed/secret.txt"));
    EXPECT_EQ(Text(GroupKey("管線 Pipes"), "Company"), "管線公司");
    EXPECT_EQ(Number(GroupKey("管線 Pipes"), "LEVEL"), 255u);
    EXPECT_EQ(Number(GroupKey("Valves"), "PACKING"), 1u);
    EXPECT_FALSE(HasKey(GroupKey("Closed")));
    const QString registration = kProduct + "\\Applications\\TvTavelin\\";
    EXPECT_EQ(Number(registration, "LOADCTRLS"), 2u);
    EXPECT_EQ(Text(registration, "LOADER"), target + "TvTavelin.arx");
    EXPECT_EQ(Text(kBase, "APPPATH"), target);
    EXPECT_EQ(Text(kBase, "VERSION"), "2:2005.07.30.0");

    // The host on that store loads the installed plug-in from its registration.
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CADHOST_REGISTRY", store);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(env);
    host.start(Bin() + "cadhost", {"--headless", "--screenshot", Work() + "installed-host.png"});
    ASSERT_TRUE(host.waitForFinished(120000));
    const QString printed = QString::fromUtf8(host.readAllStandardOutput());
    EXPECT_EQ(host.exitCode(), 0) << printed.toStdString() << host.readAllStandardError().toStdString();
    EXPECT_TRUE(printed.contains("Vantrel 2004 VER: 2:2005.07.30.0")) << printed.toStdString();
    EXPECT_TRUE(QFile::exists(Work() + "installed-host.png"));
    os::setRegistryPath(qEnvironmentVariable("CADHOST_REGISTRY"));
}

TEST_F(PackGroups, FailuresWriteNoPackageAndSendNoMail)
{
    MakeGroups();
    CMainDockBar* bar = MakeBar();
    // A stand-in mail program that would leave a trace when started.
    QDir().mkpath(GetModuleFolder() + "TVTLSYS");
    WriteFile(GetModuleFolder() + "TVTLSYS/Pelmora.exe", "#!/bin/sh\ntouch \"$(dirname \"$0\")/mailed\"\n");
    ::chmod(QFile::encodeName(GetModuleFolder() + "TVTLSYS/Pelmora.exe").constData(), 0755);
    // The output's place is taken by a folder.
    const QString taken = Work() + "taken.exe";
    QDir().mkpath(taken);
    DialogScript script;
    script.Then<CPackGroupsDlg>([&](CPackGroupsDlg& dialog) {
        dialog.SetOutputPath(taken);
        Click(dialog, "okButton");
        EXPECT_TRUE(dialog.isVisible());  // stays open
        EXPECT_NE(dialog.GetStatusText(), "Packing successful !");
        dialog.reject();
    });
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    EXPECT_EQ(boxes, QStringList{"Can't Create File\n" + taken});
    EXPECT_FALSE(QFile::exists(GetModuleFolder() + "TVTLSYS/mailed"));
    EXPECT_TRUE(QFileInfo(taken).isDir());

    // Neither output: the dialog ends, nothing is written.
    QFile::remove(GetModuleFolder() + "Vantrel.reg");
    DialogScript none;
    none.Then<CPackGroupsDlg>([&](CPackGroupsDlg& dialog) {
        dialog.findChild<QCheckBox*>("email")->setChecked(false);
        dialog.findChild<QCheckBox*>("file")->setChecked(false);
        Click(dialog, "okButton");
        EXPECT_FALSE(dialog.isVisible());
    });
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    EXPECT_FALSE(QFile::exists(GetModuleFolder() + "Vantrel.reg"));

    // Mail only: built in the plug-in's folder, handed to the mail program, then deleted.
    DialogScript mail;
    mail.Then<CPackGroupsDlg>([&](CPackGroupsDlg& dialog) {
        dialog.findChild<QCheckBox*>("file")->setChecked(false);
        Click(dialog, "okButton");
    });
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    EXPECT_TRUE(QFile::exists(GetModuleFolder() + "TVTLSYS/mailed"));
    EXPECT_FALSE(QFile::exists(GetModuleFolder() + "Vantrel.exe"));
}

// The registry text cannot be opened (a folder holds its place): each ticked group says so and
// is left out, and the package is still made of the rest.
TEST_F(PackGroups, AGroupWhoseRegistryTextCannotBeWrittenIsLeftOut)
{
    MakeGroups();
    CMainDockBar* bar = MakeBar();
    QDir().mkpath(GetModuleFolder() + "Vantrel.reg");
    const QString package = Work() + "noreg/Vantrel.exe";
    QDir(Work() + "noreg").removeRecursively();
    DialogScript script;
    script.Then<CPackGroupsDlg>([&](CPackGroupsDlg& dialog) {
        dialog.SetOutputPath(package);
        dialog.findChild<QCheckBox*>("email")->setChecked(false);
        Click(dialog, "okButton");
        EXPECT_EQ(dialog.GetStatusText(), "Packing successful !");
    });
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    const QString cantOpen = "Can't Open File\n" + GetModuleFolder() + "Vantrel.reg";
    EXPECT_EQ(boxes, QStringList({cantOpen, cantOpen}));
    QStringList expected{"TVTLSYS/SplashScreen.bmp", "TVTLSYS/Vantrel.tip", "TVTLSYS/Vantrel_E.tip", "TvTavelin.arx"};
    expected.sort();
    EXPECT_EQ(ArchiveNames(package), expected);
}

}  // namespace
