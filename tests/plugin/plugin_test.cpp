// The plug-in loaded into the cadhost program, driven by scripts, with the registry written by
// cadreg: what a person sees on the command line.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString bin() { return qEnvironmentVariable("VANTREL_BIN"); }

struct ProgramRun {
    int exitCode = -1;
    QString out;
};

ProgramRun runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessEnvironment(env);
    p.start();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput())};
}

// A plug-in folder of its own (module, system folder, Container) and a registry of its own, so
// that the runs of this program never share data with each other or with the build tree.
class PluginRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString root = m_dir.path();
        ASSERT_TRUE(QDir().mkpath(root + "/bin/TVTLSYS"));
        ASSERT_TRUE(QFile::copy(bin() + "/TvTavelin.arx", modulePath()));
        const QDir sys(bin() + "/TVTLSYS");
        for (const QString& f : sys.entryList(QDir::Files))
            QFile::copy(sys.filePath(f), root + "/bin/TVTLSYS/" + f);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("CADHOST_REGISTRY", root + "/registry.db");
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
    }

    QString modulePath() const { return m_dir.path() + "/bin/TvTavelin.arx"; }

    void importRegistry(const QString& text)
    {
        const QString file = m_dir.path() + "/import.reg";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        const ProgramRun r = runProgram(bin() + "/cadreg", {"import", file}, m_env);
        ASSERT_EQ(r.exitCode, 0);
    }

    ProgramRun host(const QStringList& scriptLines)
    {
        const QString script = m_dir.path() + "/run.scr";
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((scriptLines.join('\n') + '\n').toUtf8());
        f.close();
        return runProgram(bin() + "/cadhost", {"--headless", "--load", modulePath(), "--script", script}, m_env);
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

TEST_F(PluginRun, BannerShowCommandAndUnload)
{
    const ProgramRun r = host({"TVTL_SHOWVANTREL", "ARX", "Unload", modulePath(), "TVTL_SHOWVANTREL"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\nVantrel 2004 VER: 2:2005.07.30.0\n")) << r.out.toStdString();
    // The command exists while the plug-in is loaded, and is gone after the unload.
    const QString unknown = "Unknown command \"TVTL_SHOWVANTREL\"";
    EXPECT_EQ(r.out.count(unknown), 1) << r.out.toStdString();
    EXPECT_GT(r.out.indexOf(unknown), r.out.indexOf("unloaded.")) << r.out.toStdString();
    // The companion modules outside this system are reported, and start-up goes on.
    EXPECT_TRUE(r.out.contains("Error: Can't Load Quarnel.Arx")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Error: Can't Load Sysvane.arx")) << r.out.toStdString();
}

// A group written by cadreg is what the plug-in builds: the default group starts and posts its
// start commands in order; the hidden group never starts; every group's end list runs at unload.
TEST_F(PluginRun, GroupsFromCadregStartAndEnd)
{
    importRegistry(R"(Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5]
"Default"="Piping"
"DYNALOAD"=dword:00000001

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5\Container\Piping]
"HIDE"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5\Container\Piping\START_CMD]
"PIPESTARTONE"=dword:00000001
"PIPESTARTTWO"=dword:00000001

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5\Container\Piping\END_CMD]
"PIPEEND"=dword:00000001

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5\Container\Hidden]
"HIDE"=dword:00000001

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5\Container\Hidden\START_CMD]
"HIDDENSTART"=dword:00000001

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5\Container\Hidden\END_CMD]
"HIDDENEND"=dword:00000001
)");
    // The start commands are posted a moment after start-up; the wait leaves a loaded machine room.
    const ProgramRun r = host({"DELAY", "2000", "ARX", "Unload", modulePath(), "DELAY", "100"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QString& out = r.out;
    const int one = out.indexOf("Unknown command \"PIPESTARTONE\"");
    const int two = out.indexOf("Unknown command \"PIPESTARTTWO\"");
    EXPECT_GE(one, 0) << out.toStdString();
    EXPECT_GT(two, one) << out.toStdString();
    EXPECT_FALSE(out.contains("HIDDENSTART")) << out.toStdString();
    // End lists run for every group, the hidden one included, each command once.
    EXPECT_EQ(out.count("Unknown command \"PIPEEND\""), 1) << out.toStdString();
    EXPECT_EQ(out.count("Unknown command \"HIDDENEND\""), 1) << out.toStdString();

    // cadreg reads back what the plug-in left: the group is still there and was not rewritten empty.
    const ProgramRun exported = runProgram(bin() + "/cadreg",
                                    {"export", "HKEY_LOCAL_MACHINE\\Software\\Tolven\\Tavelin\\ACAD2004_5\\Container\\Piping"},
                                    m_env);
    ASSERT_EQ(exported.exitCode, 0);
    EXPECT_TRUE(exported.out.contains("\"PIPESTARTONE\"=dword:00000001")) << exported.out.toStdString();
}

// The document reactor lives from start-up to unload: each new drawing runs the open-drawing list
// once while the plug-in is loaded, and none after.
TEST_F(PluginRun, NewDrawingsRunTheOpenDrawingListOnceWhileLoaded)
{
    importRegistry(R"(Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5]
"Default"="Piping"

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5\Container\Piping\DWGLOAD_CMD]
"OPENDWGCMD"=dword:00000001
)");
    const ProgramRun r = host({"DELAY", "800", "NEW", ".", "DELAY", "800", "ARX", "Unload", modulePath(), "NEW", ".",
                               "DELAY", "800"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.out.count("Unknown command \"OPENDWGCMD\""), 1) << r.out.toStdString();
    EXPECT_LT(r.out.indexOf("Unknown command \"OPENDWGCMD\""), r.out.indexOf("unloaded.")) << r.out.toStdString();
}

// QUIT ends the host in the order in which the bar can tidy up: the main window goes first, and
// with it the bar's window, which removes the folders of Container/ that belong to no group, page
// or folder; the plug-in is unloaded after. Nothing outside Container/ is touched.
TEST_F(PluginRun, QuitRemovesOnlyTheStaleFoldersOfTheContainer)
{
    importRegistry(R"(Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5]
"Default"="Piping"
"SHOWTIP"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5\Container\Piping\Container\Pipes]
"TYPE"=dword:00000001

[HKEY_LOCAL_MACHINE\Software\Tolven\Tavelin\ACAD2004_5\Container\Piping\Container\Pipes\Container\Valves]
"TYPE"=dword:00000003
)");
    const QString bin = m_dir.path() + "/bin/";
    const QStringList kept{"Container/Piping/StartLoad/start.lsp", "Container/Piping/Pipes/Valves/Gate.dwg",
                           "Container/loose.txt", "Outside/keep.txt", "TVTLSYS/Stale/keep.txt"};
    const QStringList stale{"Container/Stale/old.txt", "Container/Piping/OldPage/old.txt",
                            "Container/Piping/Pipes/OldFolder/old.txt"};
    for (const QString& file : kept + stale) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(bin + file).path()));
        QFile f(bin + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const ProgramRun r = host({"QUIT"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    for (const QString& file : kept)
        EXPECT_TRUE(QFile::exists(bin + file)) << file.toStdString();
    for (const QString& file : stale)
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(bin + file).path())) << file.toStdString();
}

// The demo that scripts/run writes before it opens the host on a display is made without one: its
// set-up step leaves the sample blocks with their records and the plant drawing in place, and
// the host opens that drawing with the bar on the demo's groups.
TEST_F(PluginRun, TheDemoSetUpWritesTheSampleBlocksAndThePlantWithoutADisplay)
{
    const QString plugin = m_dir.path() + "/bin";
    const QString drawings = m_dir.path() + "/demo";
    QProcessEnvironment env = m_env;
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    const ProgramRun setup = runProgram("bash", {QStringLiteral(VANTREL_SOURCE_DIR "/scripts/demo/setup-demo"), bin(), plugin, drawings}, env);
    ASSERT_EQ(setup.exitCode, 0) << setup.out.toStdString();
    const QString valves = plugin + "/Container/Architecture/Blocks/Valves/";
    for (const char* block : {"GateValve", "CheckValve", "Flange", "Pump"})
        EXPECT_GT(QFileInfo(valves + block + ".dwg").size(), 0) << block;
    for (const char* block : {"GateValve", "CheckValve"}) {
        EXPECT_EQ(QFileInfo(valves + block + ".bom").size(), 512) << block;
        EXPECT_EQ(QFileInfo(valves + block + ".bid").size(), 488) << block;
    }
    ASSERT_TRUE(QFileInfo::exists(drawings + "/Plant.dwg"));

    const QString script = m_dir.path() + "/demo.scr";
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TVTL_SHOWVANTREL\nDELAY\n300\n(princ (getvar \"DWGNAME\"))\n");
    f.close();
    const ProgramRun r = runProgram(bin() + "/cadhost",
                                    {"--headless", "--load", modulePath(), "--script", script, drawings + "/Plant.dwg"}, m_env);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Cannot find drawing")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Plant.dwg")) << r.out.toStdString();
}

// The programs the plug-in's folder carries run from a copy of the folder, where none of the
// build's libraries lie beside them: the icon editor starts and waits for its user.
TEST_F(PluginRun, TheIconEditorRunsFromACopiedPluginFolder)
{
    const QString editor = m_dir.path() + "/bin/TVTLSYS/Pixmerl.exe";
    ASSERT_TRUE(QFileInfo(editor).isExecutable());
    QProcessEnvironment env = m_env;
    env.remove("LD_LIBRARY_PATH");
    QProcess p;
    p.setProgram(editor);
    p.setArguments({"16", "15", m_dir.path() + "/new icon.bmp"});
    p.setProcessEnvironment(env);
    p.start();
    ASSERT_TRUE(p.waitForStarted(10000));
    // Still running after a while: it loaded and shows its window.
    const bool ended = p.waitForFinished(3000);
    EXPECT_FALSE(ended) << "exit " << p.exitCode() << ": " << p.readAllStandardError().toStdString();
    p.kill();
    p.waitForFinished(5000);
}

}  // namespace
