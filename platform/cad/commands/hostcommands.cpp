// The host's own commands that the system uses: ARX, SCRIPT, QUIT, MENULOAD, MENUUNLOAD and
// DELAY here, the drawing, block and file commands in their own files.
#include "cad/application.h"
#include "cad/commands.h"
#include "cad/commands/commandhelpers.h"
#include "cad/editor.h"
#include "cad/inputstream.h"
#include "cad/linker.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace cad {
namespace {

void arxCommand()
{
    // Only Load or Unload is accepted; anything else ends the command.
    initGet(0, QStringLiteral("Load Unload"));
    QString option;
    if (getKword(QStringLiteral("\nEnter an option [Load/Unload]: "), &option) != RTNORM)
        return;
    const bool load = option == u"Load";
    QString path;
    if (getString(true, load ? QStringLiteral("\nARX file to load: ") : QStringLiteral("\nARX file to unload: "),
                  &path) != RTNORM)
        return;
    if (load) {
        // A success message is printed only when loading succeeds; nothing is printed here when it
        // fails.
        if (loadModule(path, true))
            print(QStringLiteral("\n%1 loaded.").arg(path));
    } else if (unloadModule(path, true)) {
        print(QStringLiteral("\n%1 unloaded.").arg(path));
    }
}

void scriptCommand()
{
    QString name;
    if (getString(true, QStringLiteral("\nEnter script file name: "), &name) != RTNORM)
        return;
    // Like OPEN, the name is tried as typed first and with ".scr" only when it has no extension.
    QString path = findFile(name);
    if (path.isEmpty() && QFileInfo(name).suffix().isEmpty())
        path = findFile(name + QStringLiteral(".scr"));
    // The message shows the name as typed, whether the file was not found or the script did not
    // start.
    if (path.isEmpty() || !inputStream().startScript(path))
        print(QStringLiteral("\nCannot open script file \"%1\".").arg(name));
}

void quitCommand() { requestQuit(); }

void menuLoadCommand()
{
    QString name;
    if (getString(true, QStringLiteral("\nEnter name of menu file to load: "), &name) != RTNORM)
        return;
    // No extension is added to a bare name here, so the name must already find the file.
    const QString path = findFile(name);
    QString group;
    // group is filled in by menuLoad and shown in the success message.
    if (path.isEmpty() || menuLoad(path, &group) != Es::eOk)
        print(QStringLiteral("\nCannot open menu file \"%1\".").arg(name));
    else
        print(QStringLiteral("\nMenu group %1 loaded.").arg(group));
}

void menuUnloadCommand()
{
    QString group;
    if (getString(true, QStringLiteral("\nEnter the name of the MENUGROUP to unload: "), &group) != RTNORM)
        return;
    if (menuUnload(group))
        print(QStringLiteral("\nMenu group %1 unloaded.").arg(group));
    else
        print(QStringLiteral("\nMenu group %1 is not loaded.").arg(group));
}

// Scripts pause with it: timers and posted texts go on meanwhile, which is what a script waits for.
void delayCommand()
{
    QString text;
    if (getString(false, QStringLiteral("\nEnter delay time (in milliseconds): "), &text) != RTNORM)
        return;
    bool ok = false;
    const int ms = text.toInt(&ok);
    // Anything that is not an integer in the range 0 to 32767 is rejected, and nothing waits.
    if (!ok || ms < 0 || ms > 32767) {
        print(QStringLiteral("\nRequires an integer between 0 and 32767."));
        return;
    }
    // A local event loop keeps timers and posted input running during the wait, and the
    // single-shot timer ends it after ms milliseconds.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

// Registers the host's own commands here, then hands the same processor to the drawing, block,
// file and undo registrars.
void registerHostCommands(CommandProcessor& processor)
{
    processor.addHostCommand(QStringLiteral("ARX"), arxCommand);
    processor.addHostCommand(QStringLiteral("SCRIPT"), scriptCommand);
    processor.addHostCommand(QStringLiteral("QUIT"), quitCommand);
    processor.addHostCommand(QStringLiteral("MENULOAD"), menuLoadCommand);
    processor.addHostCommand(QStringLiteral("MENUUNLOAD"), menuUnloadCommand);
    processor.addHostCommand(QStringLiteral("DELAY"), delayCommand);
    detail::registerDrawingCommands(processor);
    detail::registerBlockCommands(processor);
    detail::registerFileCommands(processor);
    detail::registerUndoCommands(processor);
}

}  // namespace cad
