/*
 * Tests the module linker: loading a shared module once and registering its commands, finding it
 * again under other spellings of its path, unloading it, and reporting every failure as a result
 * with a reason. Each test's fixture calls cad::unloadAllModules before the base teardown, so a
 * module a test leaves loaded does not reach the next test. The test module is steered by
 * environment variables that EnvScope sets only around the load or unload that reads them. The
 * messages it prints show when its initialisation, per-drawing and unload code ran.
 */
#include "testutil.h"

#include "cad/commands.h"
#include "cad/linker.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

namespace {
const QString kLinkedModule = QStringLiteral(TEST_MODULE_PATH);

// Sets an environment variable for one scope.
struct EnvScope {
    // Set to "1", overwriting any earlier value; the destructor removes the variable rather than
    // restoring what was there.
    const char* name;
    explicit EnvScope(const char* n) : name(n) { setenv(name, "1", 1); }
    ~EnvScope() { unsetenv(name); }
};

class Linker : public HostTest {
protected:
    // Modules are unloaded before the base teardown runs.
    void TearDown() override
    {
        cad::unloadAllModules();
        HostTest::TearDown();
    }
};
}  // namespace

TEST_F(Linker, LoadInitialisesOnceAndUnloadSendsItsMessages)
{
    cad::documentManager().createNewDocument();  // two drawings open: Drawing<n>.dwg and Drawing<n+1>.dwg
    const QString first = cad::documentManager().documents()[0]->docTitle();
    const QString second = cad::documentManager().documents()[1]->docTitle();

    ASSERT_TRUE(cad::loadModule(kLinkedModule));
    EXPECT_TRUE(cad::isModuleLoaded(kLinkedModule));
    EXPECT_FALSE(cad::isApplicationLocked(kLinkedModule));
    EXPECT_TRUE(cad::isApplicationMDIAware(kLinkedModule));
    EXPECT_TRUE(cad::commandStack().lookupCommand(QStringLiteral("testmodule_showbar")));
    // One "msg 1" for the load, then one "msg 3" per open drawing, in the order documentManager
    // lists them.
    EXPECT_EQ(printed(), QStringLiteral("\ntestmodule: msg 1\ntestmodule: msg 3 %1\ntestmodule: msg 3 %2").arg(first, second));

    // Loaded already: no second initialisation, also through another spelling of the path.
    cad::clearCommandLineText();
    // Inserting "/./" names the same file; the call succeeds, prints nothing and adds no second
    // entry, so loaded paths are compared after normalising.
    EXPECT_TRUE(cad::loadModule(QFileInfo(kLinkedModule).absolutePath() + QStringLiteral("/./") + QFileInfo(kLinkedModule).fileName()));
    EXPECT_EQ(printed(), QString());
    EXPECT_EQ(cad::loadedModules().size(), 1);

    // A new drawing gets its load message; unloading by file name, case ignored.
    cad::documentManager().createNewDocument();
    // Only the drawing created after the load gets a "msg 3".
    EXPECT_EQ(countOf(printed(), QStringLiteral("msg 3")), 1);
    cad::clearCommandLineText();
    // A bare file name in upper case is enough to find the loaded module.
    ASSERT_TRUE(cad::unloadModule(QFileInfo(kLinkedModule).fileName().toUpper()));
    // Three drawings are open by now, so one "msg 4" each, with "msg 2" printed last.
    EXPECT_EQ(countOf(printed(), QStringLiteral("msg 4")), 3);
    EXPECT_TRUE(printed().endsWith(QStringLiteral("\ntestmodule: msg 2")));
    EXPECT_FALSE(cad::isModuleLoaded(kLinkedModule));
    // The module's commands leave the command stack with it.
    EXPECT_FALSE(cad::commandStack().lookupCommand(QStringLiteral("TESTMODULE_SHOWBAR")));
}

TEST_F(Linker, FailuresAreResultsWithAReason)
{
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("notalibrary.arx")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is no shared library\n");
    text.close();
    // Path from VANTREL_BIN: a library that loads but lacks the expected entry point.
    const QString noEntry = qEnvironmentVariable("VANTREL_BIN") + QStringLiteral("/libplatform-ui.so");

    struct Case { QString path; QString reason; };
    // The middle case's reason comes from the system loader, so only its presence is checked.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.arx")), QStringLiteral("file not found")},
        {text.fileName(), QString()},  // the loader's own words
        {noEntry, QStringLiteral("no entry point acrxEntryPoint")},
    };
    for (const Case& c : cases) {
        cad::clearCommandLineText();
        const cad::LinkResult r = cad::loadModule(c.path, true);
        EXPECT_FALSE(r.ok) << c.path.toStdString();
        EXPECT_FALSE(r.reason.isEmpty());
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(r.reason, c.reason);
        }
        // Every failure is echoed as \nUnable to load "<path>": <reason>.
        EXPECT_EQ(printed(), QStringLiteral("\nUnable to load \"%1\": %2.").arg(c.path, r.reason));
        EXPECT_FALSE(cad::isModuleLoaded(c.path));
    }

    {
        // When the module's initialisation fails, it is not kept as loaded.
        EnvScope fail("TESTMODULE_FAIL_INIT");
        EXPECT_FALSE(cad::loadModule(kLinkedModule));
        EXPECT_FALSE(cad::isModuleLoaded(kLinkedModule));
    }
    // Unloading a module that is not loaded is a failure, not a no-op.
    EXPECT_FALSE(cad::unloadModule(kLinkedModule).ok);  // not loaded
}

TEST_F(Linker, LockedOrRefusingModulesStayLoaded)
{
    {
        // The variable is gone after this scope, yet the lock stays: it is read at load time.
        EnvScope locked("TESTMODULE_LOCKED");
        ASSERT_TRUE(cad::loadModule(kLinkedModule));
    }
    EXPECT_TRUE(cad::isApplicationLocked(kLinkedModule));
    const cad::LinkResult r = cad::unloadModule(kLinkedModule);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, QStringLiteral("the application is locked"));
    EXPECT_TRUE(cad::isModuleLoaded(kLinkedModule));

    cad::clearCommandLineText();
    {
        EnvScope refuse("TESTMODULE_REFUSE_UNLOAD");
        // The third argument forces the unload past the module's refusal; its unload message is
        // still printed once.
        EXPECT_TRUE(cad::unloadModule(kLinkedModule, false, true).ok);  // forced: unloads all the same
    }
    EXPECT_FALSE(cad::isModuleLoaded(kLinkedModule));
    EXPECT_EQ(countOf(printed(), QStringLiteral("msg 2")), 1);

    ASSERT_TRUE(cad::loadModule(kLinkedModule));
    {
        EnvScope refuse("TESTMODULE_REFUSE_UNLOAD");
        // Without force, the refusal keeps the module loaded.
        EXPECT_FALSE(cad::unloadModule(kLinkedModule).ok);
        EXPECT_TRUE(cad::isModuleLoaded(kLinkedModule));
    }
    EXPECT_TRUE(cad::unloadModule(kLinkedModule));
}

TEST_F(Linker, ArxCommandLoadsAndUnloadsFromTheCommandLine)
{
    // Command name, option and path each end with a newline, answering one prompt each.
    cad::postCommand(QStringLiteral("ARX\nLoad\n%1\n").arg(kLinkedModule));
    EXPECT_TRUE(cad::isModuleLoaded(kLinkedModule));
    // The same answers separated by spaces on one line, with only the file name.
    cad::postCommand(QStringLiteral("ARX U %1\n").arg(QFileInfo(kLinkedModule).fileName()));
    EXPECT_FALSE(cad::isModuleLoaded(kLinkedModule));
    EXPECT_TRUE(printed().contains(QStringLiteral("\nEnter an option [Load/Unload]: U\nARX file to unload: ")));

    cad::clearCommandLineText();
    cad::postCommand(QStringLiteral("ARX\nUnload\n%1\n").arg(kLinkedModule));
    // A failed unload prints the path as it was typed.
    EXPECT_TRUE(printed().contains(QStringLiteral("\nUnable to unload \"%1\": not loaded.").arg(kLinkedModule)));
}
