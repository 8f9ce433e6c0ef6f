/*
 * Keeps process-wide application state in one function-local static reached through state(), with
 * plain getters and setters over it. findFile resolves a name against a fixed list of folders.
 * requestQuit offers to save modified drawings unless the application is headless or a quit was
 * already requested, then sets the flag and calls the installed handler, or else
 * QCoreApplication::quit.
 */
#include "cad/application.h"

#include "cad/commands/commandhelpers.h"
#include "cad/documents.h"
#include "os/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>

namespace cad {
namespace {
struct AppState {
    QPointer<QMainWindow> mainWindow;
    bool headless = false;
    bool interactive = false;
    bool quitRequested = false;
    QString supportFolder;
    std::function<void()> quitHandler;
};

AppState& state()
{
    // Created on first use, so callers from any file see one shared instance.
    static AppState s;
    return s;
}
}  // namespace

QMainWindow* mainWindow() { return state().mainWindow; }
void setMainWindow(QMainWindow* window) { state().mainWindow = window; }

bool isHeadless() { return state().headless; }
void setHeadless(bool headless) { state().headless = headless; }

bool isInteractive() { return state().interactive; }
void setInteractive(bool interactive) { state().interactive = interactive; }

QString supportFolder() { return state().supportFolder; }

void setSupportFolder(const QString& folder)
{
    // The trailing slash lets findFile append a name directly.
    state().supportFolder = os::withTrailingSlash(folder);
}

QString findFile(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QFileInfo given(name);
    if (given.isAbsolute())
        return given.exists() ? given.absoluteFilePath() : QString();
    // Search order is the current folder, then the current drawing's folder, then the support
    // folder; the first match wins. A drawing whose file name is not absolute adds no folder.
    QStringList folders{QDir::currentPath() + u'/'};
    if (Document* doc = documentManager().curDocument()) {
        const QFileInfo drawing(doc->fileName());
        if (drawing.isAbsolute())
            folders << drawing.absolutePath() + u'/';
    }
    folders << supportFolder();
    for (const QString& folder : folders) {
        const QFileInfo info(folder + name);
        // A support folder that was never set is empty and is skipped.
        if (!folder.isEmpty() && info.exists())
            return info.absoluteFilePath();
    }
    return {};
}

QString hostRegistryKey() { return QStringLiteral("SOFTWARE\\Autodesk\\AutoCAD\\R16.2\\CADHOST:409"); }
QString applicationsRegistryKey() { return hostRegistryKey() + QStringLiteral("\\Applications"); }

bool requestQuit()
{
    // Once a quit has been requested, later calls skip the save offer until clearQuitRequest
    // resets the flag.
    if (!state().headless && !state().quitRequested && !detail::offerToSaveModifiedDrawings())
        return false;
    state().quitRequested = true;
    if (state().quitHandler)
        state().quitHandler();
    else
        QCoreApplication::quit();
    return true;
}

void setQuitHandler(std::function<void()> handler) { state().quitHandler = std::move(handler); }
bool quitRequested() { return state().quitRequested; }
void clearQuitRequest() { state().quitRequested = false; }

}  // namespace cad
