// Runs the cadhost program headless, as a person's script would, and reads its command line
// from standard output.
#include "testutil.h"

#include "../support/faultshim.h"

#include "os/registry.h"

#include "cad/database.h"
#include "cad/entities.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

namespace {

// Path of the test module, fixed at build time. It is passed to --load and expected verbatim in
// the unload prompt and message.
const QString kModule = QStringLiteral(TEST_MODULE_PATH);

// Each test starts and ends with the applications registry key deleted, so registrations from one
// test cannot load modules in another.
class CadHost : public ::testing::Test {
protected:
    void SetUp() override { os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, cad::applicationsRegistryKey()); }
    void TearDown() override { os::RegDeleteTree(os::HKEY_LOCAL_MACHINE, cad::applicationsRegistryKey()); }

    // Work folder of the test run; scripts, screenshots and each test's own folder are made under
    // it.
    static QString work() { return qEnvironmentVariable("VANTREL_TEST_WORK"); }

    // Joins the lines with newlines, adds a final newline and writes UTF-8. The name may include a
    // subfolder, which must already exist; the path is returned even when opening failed.
    static QString writeScript(const QString& name, const QStringList& lines)
    {
        const QString path = work() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join(QStringLiteral("\n")) + u'\n').toUtf8());
        return path;
    }

    // Runs cadhost with the arguments; its exit code and standard output.
    static std::pair<int, QString> run(const QStringList& args, const QString& folder = {})
    {
        // An empty folder leaves the host in the test's working directory; otherwise relative
        // names in the script and arguments resolve against folder.
        QProcess host;
        if (!folder.isEmpty())
            host.setWorkingDirectory(folder);
        host.setProgram(qEnvironmentVariable("VANTREL_BIN") + QStringLiteral("/cadhost"));
        host.setArguments(args);
        // Standard error is kept apart, so the compared text is only what the host writes to
        // standard output.
        host.setProcessChannelMode(QProcess::SeparateChannels);
        host.start();
        EXPECT_TRUE(host.waitForFinished(60000));
        // A crashed or killed host yields -1 instead of an exit code; a host still running after
        // 60 seconds also fails the test.
        return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1,
                QString::fromUtf8(host.readAllStandardOutput())};
    }

    // Makes one sub-key per application under the applications key, holding LOADCTRLS, the LOADER
    // path and the name as DESCRIPTION. A failed create fails the test and returns before any
    // value is written.
    static void registerApplication(const QString& name, uint32_t loadCtrls, const QString& loader)
    {
        os::HKEY key = 0;
        ASSERT_EQ(os::RegCreateKeyEx(os::HKEY_LOCAL_MACHINE, cad::applicationsRegistryKey() + u'\\' + name, &key),
                  os::ERROR_SUCCESS);
        os::RegSetDword(key, QStringLiteral("LOADCTRLS"), loadCtrls);
        os::RegSetString(key, QStringLiteral("LOADER"), loader);
        os::RegSetString(key, QStringLiteral("DESCRIPTION"), name);
        os::RegCloseKey(key);
    }
};

}  // namespace

TEST_F(CadHost, ScriptRunsCommandsThenUnloadsTheModule)
{
    // Shows the bar and runs BOX, unloads the module through ARX's Unload option, then repeats the
    // bar command, which must then be unknown.
    const QString script = writeScript(QStringLiteral("tour.scr"),
                                       {QStringLiteral("TESTMODULE_SHOWBAR"), QStringLiteral("TESTMODULE_BOX"),
                                        QStringLiteral("ARX"), QStringLiteral("Unload"), kModule,
                                        QStringLiteral("TESTMODULE_SHOWBAR")});
    const auto [rc, out] = run({QStringLiteral("--headless"), QStringLiteral("--load"), kModule,
                                QStringLiteral("--script"), script});
    EXPECT_EQ(rc, 0) << out.toStdString();
    // Exact transcript, with every line opened by a newline. Messages 1 and 3 appear when the
    // module loads with Drawing1.dwg; 4 then 2 appear on unload, before the unloaded notice; the
    // host ends at an empty Command prompt.
    const QString expected = QStringLiteral(
        "\ntestmodule: msg 1"
        "\ntestmodule: msg 3 Drawing1.dwg"
        "\nCommand: TESTMODULE_SHOWBAR"
        "\ntestmodule: bar shown"
        "\nCommand: TESTMODULE_BOX"
        "\nError: Can't Load Quarnel.Arx"
        "\nCommand: ARX"
        "\nEnter an option [Load/Unload]: Unload"
        "\nARX file to unload: %1"
        "\ntestmodule: msg 4 Drawing1.dwg"
        "\ntestmodule: msg 2"
        "\n%1 unloaded."
        "\nCommand: TESTMODULE_SHOWBAR"
        "\nUnknown command \"TESTMODULE_SHOWBAR\".  Press F1 for help."
        "\nCommand: \n").arg(kModule);
    EXPECT_EQ(out, expected);
}

TEST_F(CadHost, LoadsTheApplicationsRegisteredToLoadAtStart)
{
    // Three registrations that differ in LOADCTRLS. The missing file must be reported first, the
    // test module must load, and nothing about ondemand may appear.
    registerApplication(QStringLiteral("TestModule"), 2, kModule);
    registerApplication(QStringLiteral("OnDemand"), 1, work() + QStringLiteral("/ondemand.arx"));
    registerApplication(QStringLiteral("Missing"), 0xE, work() + QStringLiteral("/missing.arx"));
    const QString shot = work() + QStringLiteral("/host.png");
    // Removing the old screenshot ensures the image checked below comes from this run.
    QFile::remove(shot);
    const auto [rc, out] = run({QStringLiteral("--headless"), QStringLiteral("--script"),
                                writeScript(QStringLiteral("bar.scr"), {QStringLiteral("testmodule_showbar")}),
                                QStringLiteral("--screenshot"), shot});
    EXPECT_EQ(rc, 0);
    // Nothing may precede the missing module's message, and the test module's first message must
    // follow it directly.
    EXPECT_TRUE(out.startsWith(QStringLiteral("\nUnable to load \"%1/missing.arx\": file not found."
                                              "\ntestmodule: msg 1").arg(work())))
        << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("ondemand")));
    EXPECT_TRUE(out.contains(QStringLiteral("\ntestmodule: bar shown")));
    // Quitting unloads what is loaded.
    EXPECT_TRUE(out.endsWith(QStringLiteral("\ntestmodule: msg 4 Drawing1.dwg\ntestmodule: msg 2\n")));
    const QImage image(shot);
    EXPECT_FALSE(image.isNull());
    // The headless screenshot is expected at 1024 by 768.
    EXPECT_EQ(image.size(), QSize(1024, 768));
}

TEST_F(CadHost, KeepsItsApplicationsKeyAndFailsOnAnUnreadableScript)
{
    // A script that does not exist gives a non-zero exit and a message with its full path. SetUp
    // deleted the applications key, so opening it afterwards only succeeds if the host made it.
    const auto [rc, out] = run({QStringLiteral("--headless"), QStringLiteral("--script"), work() + QStringLiteral("/none.scr")});
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(out.contains(QStringLiteral("\nCannot open script file \"%1/none.scr\".").arg(work())));
    os::HKEY key = 0;
    EXPECT_EQ(os::RegOpenKeyEx(os::HKEY_LOCAL_MACHINE, cad::applicationsRegistryKey(), &key), os::ERROR_SUCCESS);
    os::RegCloseKey(key);

    // --script without a file name is expected to exit with code 2.
    const auto [badRc, badOut] = run({QStringLiteral("--headless"), QStringLiteral("--script")});
    EXPECT_EQ(badRc, 2);
}

// The host's first use of a damaged store tells which file it is and what was done with it,
// before anything works with what the store holds.
TEST_F(CadHost, SaysWhatWasDoneWithADamagedRegistryStore)
{
    // The store is 8192 bytes of x, not a database. Its folder is emptied first, so an old
    // .damaged file cannot pass the size check.
    const QString store = work() + QStringLiteral("/damaged/registry.db");
    QDir(work() + QStringLiteral("/damaged")).removeRecursively();
    QDir().mkpath(work() + QStringLiteral("/damaged"));
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    // Started by hand instead of through run(), because the environment must carry
    // CADHOST_REGISTRY; the script only quits.
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CADHOST_REGISTRY"), store);
    host.setProcessEnvironment(env);
    host.start(qEnvironmentVariable("VANTREL_BIN") + QStringLiteral("/cadhost"),
               {QStringLiteral("--headless"), QStringLiteral("--script"),
                writeScript(QStringLiteral("quit.scr"), {QStringLiteral("QUIT")})});
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    // The damage message must be the very first output, with the store's path in both places.
    EXPECT_TRUE(out.startsWith(QStringLiteral("\nRegistry store: The registry store %1 is damaged (file is not a "
                                              "database). It was kept as %1.damaged, and a new, empty store was made "
                                              "in its place")
                                   .arg(store)))
        << out.toStdString();
    // The kept copy still has all 8192 bytes, so the file was set aside unchanged.
    EXPECT_EQ(QFile(store + QStringLiteral(".damaged")).size(), 8192);
}

TEST_F(CadHost, AScriptDrawsMakesABlockWritesItOutAndOpensIt)
{
    // A fresh folder, also the host's working directory, so B.dwg and the screenshot can only come
    // from this run.
    const QString folder = work() + QStringLiteral("/done");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // Draws a closed four-line rectangle, a circle, a three-point arc, a text and two attribute
    // definitions. It then makes block B at 0,0 from all of them, writes it to B.dwg and opens
    // that file; empty entries answer a prompt with Enter.
    const QString script = writeScript(QStringLiteral("done/drawing.scr"), {
        "LINE", "0,0", "200,0", "200,100", "0,100", "C",
        "CIRCLE", "100,50", "30",
        "ARC", "20,20", "50,40", "80,20",
        "TEXT", "10,110", "8", "0", "Drawn by a script",
        "ATTDEF", "", "PARTNO", "Part number", "A-100", "10,-15", "6", "0",
        "ATTDEF", "", "NAME", "Name", "Bracket", "10,-25", "6", "0",
        "BLOCK", "B", "0,0", "ALL", "",
        "WBLOCK", "B.dwg", "B",
        "OPEN", "B.dwg",
    });
    const QString shot = folder + QStringLiteral("/screenshot.png");
    const auto [rc, out] = run({QStringLiteral("--headless"), QStringLiteral("--script"), script,
                                QStringLiteral("--screenshot"), shot}, folder);
    EXPECT_EQ(rc, 0);
    // 9 found is the count of drawn entities: 4 lines, 1 circle, 1 arc, 1 text and 2 attribute
    // definitions.
    EXPECT_TRUE(out.contains(QStringLiteral("\nSelect objects: ALL\n9 found")));
    // Any unknown command or "Cannot" message means a step of the script went astray; the whole
    // output is printed on failure.
    EXPECT_FALSE(out.contains(QStringLiteral("Unknown command")) || out.contains(QStringLiteral("Cannot")))
        << out.toStdString();

    // The file holds what was drawn, the attribute definitions included, based where the block was.
    cad::Database written(false);
    // Reads B.dwg back into a separate database, whose model space must list the entities in the
    // order they were drawn.
    ASSERT_EQ(written.readDwgFile((folder + QStringLiteral("/B.dwg")).toStdString()), cad::Es::eOk);
    QStringList types;
    {
        // The objects are opened inside this block, so they are released before the list is
        // compared.
        cad::ObjectPtr<cad::BlockTableRecord> ms(written.modelSpaceId(), cad::OpenMode::ForRead);
        for (cad::ObjectId id : ms->entityIds())
            types << QString::fromLatin1(cad::ObjectPtr<cad::Entity>(id, cad::OpenMode::ForRead)->dxfName());
    }
    EXPECT_EQ(types, (QStringList{"LINE", "LINE", "LINE", "LINE", "CIRCLE", "ARC", "TEXT", "ATTDEF", "ATTDEF"}));

    // The screenshot shows the opened drawing: light lines on the dark view, spread over its width.
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // Takes the leftmost and rightmost pixels with grey above 200 in rows 40 to 599. Left below
    // 200 and right above 800 mean the drawing spreads across the view.
    int left = image.width(), right = 0;
    for (int y = 40; y < 600; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_LT(left, 200);
    EXPECT_GT(right, 800);
}

// A save killed part-way leaves its temporary file beside the drawing; the next save of that
// drawing removes it, and nothing else: no file the writer did not make, no other drawing's.
TEST_F(CadHost, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    const QString folder = work() + QStringLiteral("/killed");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // Draws one line, ends LINE with an empty entry, and saves as x.dwg in the working folder.
    const QString script = writeScript(QStringLiteral("killed/save.scr"), {"LINE", "0,0", "200,0", "", "SAVEAS", "x.dwg"});
    // Reports whether the host exited normally, so a run ended early counts as false.
    const auto runWith = [&](const QProcessEnvironment& env) {
        QProcess host;
        host.setWorkingDirectory(folder);
        host.setProcessEnvironment(env);
        host.start(qEnvironmentVariable("VANTREL_BIN") + QStringLiteral("/cadhost"),
                   {QStringLiteral("--headless"), QStringLiteral("--script"), script});
        EXPECT_TRUE(host.waitForFinished(60000));
        return host.exitStatus() == QProcess::NormalExit;
    };
    const auto entries = [&folder] {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // Files the later save must keep: a temporary-looking name for x.dwg that the writer did not
    // make, one for another drawing y.dwg, and an unrelated file.
    for (const char* name : {".x.dwg.tmp-mine", ".y.dwg.tmpabc", "notes.txt"}) {
        QFile f(folder + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList others{QStringLiteral(".x.dwg.tmp-mine"), QStringLiteral(".y.dwg.tmpabc"),
                             QStringLiteral("notes.txt"), QStringLiteral("save.scr")};

    // The first run uses a faultshim environment aimed at the x.dwg path and must end abnormally.
    // Apart from the known files, exactly one file may remain, named like the save's temporary
    // file.
    EXPECT_FALSE(runWith(faultshim::environment(QStringLiteral("path=%1/.x.dwg;kill=2000").arg(folder))));
    QStringList left = entries();
    for (const QString& o : others)
        left.removeOne(o);
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(left[0].startsWith(QStringLiteral(".x.dwg.tmp"))) << left[0].toStdString();

    // A normal run must leave only the known files plus x.dwg. The killed run's leftover is gone,
    // while .x.dwg.tmp-mine and .y.dwg.tmpabc remain.
    EXPECT_TRUE(runWith(QProcessEnvironment::systemEnvironment()));
    QStringList after = others;
    after << QStringLiteral("x.dwg");
    after.sort();
    // Both lists are sorted so the comparison ignores the order of the directory listing.
    QStringList now = entries();
    now.sort();
    EXPECT_EQ(now, after);
}

// Drawings named at start that cannot be opened are said to be missing, or why they cannot be read.
TEST_F(CadHost, SaysWhyADrawingNamedAtStartCannotBeOpened)
{
    const QString folder = work() + QStringLiteral("/unreadable");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile junk(folder + QStringLiteral("/junk.dwg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Writes archive bytes instead of drawing data under a .dwg name.
    junk.write("PK\3\4 an archive, not a drawing");
    junk.close();
    const QString quit = writeScript(QStringLiteral("unreadable/quit.scr"), {"QUIT"});
    // Drawings named after the options resolve against the folder. Each of the two must get its
    // own message, and the host must still exit 0.
    const auto [rc, out] = run({QStringLiteral("--headless"), QStringLiteral("--script"), quit,
                                QStringLiteral("missing.dwg"), QStringLiteral("junk.dwg")}, folder);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(out.contains(QStringLiteral("\nCannot find drawing \"missing.dwg\".\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nCannot open drawing \"junk.dwg\": it is not a drawing this host reads.")))
        << out.toStdString();
}
