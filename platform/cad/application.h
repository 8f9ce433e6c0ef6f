#pragma once
// The host application's own services: its main window, whether a person sits at it, its support
// folder, its registry key and quitting. The host program sets these at start; modules only read.
#include <QString>
#include <functional>

class QMainWindow;

namespace cad {

// The host's main window (null before the host made it, and in tests that make none).
QMainWindow* mainWindow();
void setMainWindow(QMainWindow* window);

// Headless: the host runs offscreen from a script, printing the command line on standard output.
bool isHeadless();
void setHeadless(bool headless);

// Interactive: a person can type at the command line, so a prompt that finds no input waits for
// keys. Otherwise (headless, tests) a prompt that runs out of input is cancelled.
bool isInteractive();
void setInteractive(bool interactive);

// The host's support folder, with a trailing '/': bare file names are looked up there.
QString supportFolder();
void setSupportFolder(const QString& folder);

// A file the host is given by name: an absolute path as it is; a relative one from the working
// folder, then the current drawing's folder, then the support folder. Empty when not found.
QString findFile(const QString& name);

// The host's key in the registry store (release and product subkey), without a trailing '\'.
QString hostRegistryKey();
// Its Applications key, from which the host loads modules at start.
QString applicationsRegistryKey();

// Asks the host to quit (the QUIT command, the close button of its window). Unless the host runs
// headless, each modified drawing is offered for saving first, in a box with Yes, No and Cancel
// (a drawing that was never saved is named in the save dialog); Cancel, or a save that was
// cancelled or failed, keeps the host running: false. The host installs what quitting does;
// without a handler the Qt application is asked to quit.
bool requestQuit();
void setQuitHandler(std::function<void()> handler);
// True once quitting was asked for: the command processor stops reading input then.
bool quitRequested();
void clearQuitRequest();

}  // namespace cad
