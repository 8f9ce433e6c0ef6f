// Backup / Share / Pack from the bar's menu to a package, and the installer on that package: the
// package, its archive and its registry text, the install into an empty folder, and the host
// loading the installed plug-in.
#include "../bar/nodetest.h"
#include "../support/dialogscript.h"

#include "bar/controls/checktreebox.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/packing/packgroupsdlg.h"
#include "os/paths.h"
#include "os/process.h"
#include "setupstub/installer.h"

#include "faultshim.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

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

// Opens a FIFO's writing end once `bound` has passed, so that a reader that waits on it goes on
// (and the test fails instead of hanging); says whether it had to.
class FifoWatch {
public:
    FifoWatch(const QString& fifo, std::chrono::seconds bound) : m_fifo(QFile::encodeName(fifo))
    {
        m_thread = std::thread([this, bound] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, bound, [this] { return m_stopped; }))
                return;
            m_fired = true;
            for (int i = 0; i < 1000; ++i) {
                const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);  // the reader sees the end
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoWatch() { stop(); }
    // True when the bound passed before the stop.
    bool stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stopped = false;
    bool m_fired = false;
    std::thread m_thread;
};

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
    const QString fifo = Container() + "管線 Pipes/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);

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
    FifoWatch watch(fifo, std::chrono::seconds(30));
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    EXPECT_FALSE(watch.stop()) << "the packing waited on the FIFO";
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
    reg.replace(GetModuleFolder().toUtf8(), "@PLUGIN@");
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
    EXPECT_EQ(boxes, QStringList{"Can't Create File\n" + taken + "\n" + qt_error_string(EISDIR)});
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

    // Mail only, with the temporary folder full: the mail command file cannot be written. That is
    // said, no success is, and the package stays where it was built.
    QFile::remove(GetModuleFolder() + "TVTLSYS/mailed");
    boxes.clear();
    const QStringList commandFiles = QDir(os::privateFolder()).entryList({"ml*"}, QDir::Files);
    const QString package = GetModuleFolder() + "Vantrel.exe";
    const QString notMailed = "The package " + package + " was not handed to the mail program: " +
                              qt_error_string(ENOSPC);
    DialogScript full;
    full.Then<CPackGroupsDlg>([&](CPackGroupsDlg& dialog) {
        dialog.findChild<QCheckBox*>("file")->setChecked(false);
        faultshim::Armed failing("path=" + os::privateFolder() + "ml;ops=write;errno=ENOSPC");
        Click(dialog, "okButton");
        EXPECT_EQ(dialog.GetStatusText(), notMailed);
        dialog.reject();
    });
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    EXPECT_EQ(boxes, QStringList{notMailed});
    EXPECT_FALSE(QFile::exists(GetModuleFolder() + "TVTLSYS/mailed"));
    EXPECT_TRUE(QFile::exists(package));
    EXPECT_EQ(QDir(os::privateFolder()).entryList({"ml*"}, QDir::Files), commandFiles);  // none half written
}

// Packed here and installed into another folder with an empty registry: every path that a
// folder kind keeps lands below the install folder as the files of its folder do (the plug-in's
// folder at the top, an outside folder by its full path), a path outside both stays, and the
// groups come in the order they were packed in.
TEST_F(PackGroups, InstalledPathsAndGroupOrderFollowThePackage)
{
    MakeGroups();
    SetOrder(kBase, {"Closed", "Valves", "管線 Pipes"});
    const QString plugin = GetModuleFolder();
    const struct {
        const char* group;
        const char* folder;
        uint32_t type;
        const char* value;
        QString stored;
        QString installed;  // below the install folder; the stored path itself when empty
    } kinds[] = {
        {"管線 Pipes", "Blocks", 3, "DIR", plugin + "Container/管線 Pipes/Page/Blocks/mine/",
         "Container/管線 Pipes/Page/Blocks/mine/"},
        {"管線 Pipes", "Commands", 4, "BKIMG", plugin + "Container/管線 Pipes/back.bmp",
         "Container/管線 Pipes/back.bmp"},
        {"Valves", "Block Tree", 7, "DIR", Outside() + "blocks/", Outside().mid(1) + "blocks/"},
        {"Valves", "Documents", 8, "DIR", "/srv/nowhere/documents/", {}},
        {"管線 Pipes", "Words", 9, "DIR", plugin + "Container/管線 Pipes/Page/Words/",
         "Container/管線 Pipes/Page/Words/"},
    };
    for (const auto& k : kinds) {
        SetNumber(PageKey(k.group, "Page"), "TYPE", 1);
        SetNumber(FolderKey(k.group, "Page", k.folder), "TYPE", k.type);
        SetNumber(FolderKey(k.group, "Page", k.folder), "USRDWGPATH", 1);
        SetText(FolderKey(k.group, "Page", k.folder), k.value, k.stored);
    }
    CMainDockBar* bar = MakeBar();
    const QString package = Work() + "paths/Vantrel.exe";
    QDir(Work() + "paths").removeRecursively();
    DialogScript script;
    script.Then<CPackGroupsDlg>([&](CPackGroupsDlg& dialog) {
        EXPECT_EQ(dialog.GroupTree()->GetItem(1)->text, "Valves");
        dialog.SetOutputPath(package);
        dialog.findChild<QCheckBox*>("email")->setChecked(false);
        Click(dialog, "okButton");
    });
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    ASSERT_TRUE(QFile::exists(package));

    DeleteMainBar();
    const QString store = Work() + "paths.db";
    QFile::remove(store);
    os::setRegistryPath(store);
    MakeKey(kProduct);
    const QString target = Work() + "paths-installed/";
    QDir(target).removeRecursively();
    setup::InstallerState state;
    state.packagePath = package;
    state.targetFolder = target;
    ASSERT_TRUE(setup::InstallPackage(state, nullptr));
    for (const auto& k : kinds)
        EXPECT_EQ(Text(FolderKey(k.group, "Page", k.folder), k.value),
                  k.installed.isEmpty() ? k.stored : target + k.installed)
            << k.folder;
    EXPECT_EQ(Text(GroupKey("Valves"), "ExtPackingPath"), target + Outside().mid(1));

    QStringList shown;
    for (CAppGroupNode* group : MakeBar()->GetRoot()->Groups())
        shown << group->GetName();
    EXPECT_EQ(shown, QStringList({"Valves", "管線 Pipes"}));
    DeleteMainBar();
    os::setRegistryPath(qEnvironmentVariable("CADHOST_REGISTRY"));
}

QString Reg() { return GetModuleFolder() + "Vantrel.reg"; }

// The registry text cannot be made (the file system refuses it): each ticked group says so, is
// packed with its files and without its registry text, and the end names them.
TEST_F(PackGroups, AGroupWhoseRegistryTextCannotBeWrittenIsPackedWithoutIt)
{
    MakeGroups();
    CMainDockBar* bar = MakeBar();
    const QString package = Work() + "noreg/Vantrel.exe";
    QDir(Work() + "noreg").removeRecursively();
    const QString without = "Packed without the registry text of these application groups (their files are in the "
                            "package):\n管線 Pipes\nValves";
    DialogScript script;
    script.Then<CPackGroupsDlg>([&](CPackGroupsDlg& dialog) {
        dialog.SetOutputPath(package);
        dialog.findChild<QCheckBox*>("email")->setChecked(false);
        faultshim::Armed failing("path=Vantrel.reg;ops=open;errno=EROFS");
        Click(dialog, "okButton");
        EXPECT_EQ(dialog.GetStatusText(), without);
    });
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    const QString cantCreate = "Can't Create File\n" + Reg();
    EXPECT_EQ(boxes, QStringList({cantCreate, cantCreate, without}));
    const QString outside = Outside().mid(1);
    QStringList expected{"Container/管線 Pipes/readme.txt", "Container/管線 Pipes/閥門圖.bmp", "Container/Valves/v.txt",
                         "TVTLSYS/SplashScreen.bmp", "TVTLSYS/Vantrel.tip", "TVTLSYS/Vantrel_E.tip", "TvTavelin.arx",
                         outside + "圖 a.dwg", outside + "sub/b.txt"};
    expected.sort();
    EXPECT_EQ(ArchiveNames(package), expected);
}

// Another host packs while this one writes its archive (its packing runs whole when this one's
// progress bar reaches the second file): each package is whole, with the registry text,
// and neither packing leaves a file of its own behind.
TEST_F(PackGroups, TwoPackingsAtOnceEachMakeAWholePackage)
{
    MakeGroups();
    CMainDockBar* bar = MakeBar();
    const QString first = Work() + "once/first.exe", second = Work() + "once/second.exe";
    QDir(Work() + "once").removeRecursively();
    auto otherHost = [&] {
        CPackGroupsDlg dialog(bar->GetRoot());
        dialog.SetOutputPath(second);
        dialog.findChild<QCheckBox*>("email")->setChecked(false);
        dialog.OnOK();
    };
    DialogScript script;
    script.Then<CPackGroupsDlg>([&](CPackGroupsDlg& dialog) {
        dialog.SetOutputPath(first);
        dialog.findChild<QCheckBox*>("email")->setChecked(false);
        QProgressBar* progress = dialog.findChild<QProgressBar*>();
        QObject::connect(progress, &QProgressBar::valueChanged, progress, [&](int files) {
            if (files == 2)
                otherHost();
        });
        Click(dialog, "okButton");
        EXPECT_EQ(dialog.GetStatusText(), "Packing successful !");
    });
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    const QByteArray reg = ReadFile(Reg());
    EXPECT_TRUE(reg.contains("\\Container\\Valves\\]"));
    const QByteArray stub = ReadFile(Bin() + "setupstub");
    for (const QString& package : {first, second}) {
        SCOPED_TRACE(package.toStdString());
        WriteFile(Work() + "behind.zip", ReadFile(package).mid(stub.size()));
        EXPECT_EQ(os::runProgram({"unzip", "-tqq", Work() + "behind.zip"}).exitCode, 0);
        EXPECT_TRUE(ArchiveNames(package).contains("Container/Valves/v.txt"));
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), package, QStringLiteral("Vantrel.reg")});
        unzip.waitForFinished(60000);
        EXPECT_EQ(unzip.readAllStandardOutput(), reg);
    }
    EXPECT_EQ(QDir(GetModuleFolder()).entryList({".Vantrel*", "Vantrel.zip"}, QDir::Files | QDir::Hidden),
              QStringList());
}

// The registry text fails part-way through the second group's text (an I/O error after 3000
// bytes): the package holds the first group's text whole, the second group's files, and no part
// of its text; the end names the second group, and no file of the writer's is left behind.
TEST_F(PackGroups, ARegistryTextThatFailsPartWayIsNeverPacked)
{
    MakeGroups();
    for (int i = 0; i < 100; ++i)
        SetText(GroupKey("Valves"), QStringLiteral("Value %1").arg(i), QString(40, u'v'));
    CMainDockBar* bar = MakeBar();
    const QString package = Work() + "cut/Vantrel.exe";
    QDir(Work() + "cut").removeRecursively();
    DialogScript script;
    script.Then<CPackGroupsDlg>([&](CPackGroupsDlg& dialog) {
        dialog.SetOutputPath(package);
        dialog.findChild<QCheckBox*>("email")->setChecked(false);
        faultshim::Armed failing("path=Vantrel.reg;ops=write;after=3000;errno=EIO");
        Click(dialog, "okButton");
    });
    bar->OnMenuCommand(CMainDockBar::ID_BACKUP_SHARE_PACK);
    const QString without = "Packed without the registry text of these application groups (their files are in the "
                            "package):\nValves";
    EXPECT_EQ(boxes, QStringList({"Can't Create File\n" + Reg(), without}));

    const QByteArray reg = ReadFile(Reg());
    EXPECT_TRUE(reg.startsWith("Tavelin Write Registry\r\n"));
    EXPECT_TRUE(reg.endsWith("\"PACKING\"=dword:1\r\n"));
    EXPECT_TRUE(reg.contains("\\Container\\管線 Pipes\\]"));
    EXPECT_FALSE(reg.contains("Valves"));
    const QStringList names = ArchiveNames(package);
    for (const char* name : {"Vantrel.reg", "Container/管線 Pipes/readme.txt", "Container/Valves/v.txt"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(names.contains(Outside().mid(1) + "sub/b.txt"));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), package, QStringLiteral("Vantrel.reg")});
    unzip.waitForFinished(60000);
    EXPECT_EQ(unzip.readAllStandardOutput(), reg);
    EXPECT_EQ(QDir(GetModuleFolder()).entryList({".Vantrel*"}, QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
