#pragma once
// The dynamic linker: loads plug-in modules (shared libraries exporting acrxEntryPoint), sends
// them the entry messages, and unloads them.
//
// A module exports   extern "C" int acrxEntryPoint(int msg, void* appPacket);
// and answers kRetOK (0) to go on. The packet identifies the module to the linker's services
// (unlockApplication, registerAppMDIAware) while it runs its messages.
#include <QString>
#include <QStringList>

namespace cad {

// Entry messages.
enum AppMsgCode : int {
    kInitAppMsg = 1,    // the module was loaded
    kUnloadAppMsg = 2,  // the module is about to be unloaded
    kLoadDwgMsg = 3,    // a drawing was opened (sent once per open drawing, with it current)
    kUnloadDwgMsg = 4,  // a drawing is about to close
    kInvkSubrMsg = 5,   // a Lisp function the module defined is invoked
};

// Answers of an entry point.
enum AppRetCode : int { kRetOK = 0, kRetError = 3 };

using EntryPointFunction = int (*)(int msg, void* appPacket);

// The outcome of a load or unload; `reason` says why it failed, ready to print.
struct LinkResult {
    bool ok = false;
    QString reason;
    explicit operator bool() const { return ok; }
};

// Loads the module at `path` (a relative path is taken from the working folder, then from the
// host's support folder): opens it, finds its entry and sends kInitAppMsg, then kLoadDwgMsg for
// every open drawing. A module that is loaded already succeeds without a second initialisation.
// With `printIt`, a failure is also printed on the command line.
LinkResult loadModule(const QString& path, bool printIt = false);

// Unloads a module given by its path or its file name (case ignored): kUnloadDwgMsg for every
// open drawing, kUnloadAppMsg, then closes the library. A module that is still locked (it never
// called unlockApplication) or whose entry refuses the unload stays loaded. `force` unloads a
// locked module too (the host quitting).
LinkResult unloadModule(const QString& pathOrName, bool printIt = false, bool force = false);

// Unloads every module, the last loaded first. The host quitting passes `closeLibraries` false:
// the modules get their messages but stay mapped until the process ends, so that anything a
// module left behind (a window, a timer) can still be destroyed safely.
void unloadAllModules(bool closeLibraries = true);

// Services for a module's entry, given the packet it received.
bool unlockApplication(void* appPacket);
bool lockApplication(void* appPacket);
bool registerAppMDIAware(void* appPacket);

// Queries about loaded modules (paths are canonical, in load order).
QStringList loadedModules();
bool isModuleLoaded(const QString& pathOrName);
bool isApplicationLocked(const QString& pathOrName);
bool isApplicationMDIAware(const QString& pathOrName);
// The module's own file path from its packet; empty for an unknown packet.
QString modulePath(void* appPacket);
// The path of the module whose entry point is running now (the innermost), or empty.
QString runningModule();

// Sends a message to one loaded module (given by path or file name) and answers its entry's
// answer; kRetError for a module that is not loaded.
int sendMessageToModule(const QString& pathOrName, AppMsgCode msg);

// Sends a message to every loaded module in load order (the document manager sends the drawing
// messages this way). Answers of the entries are not used.
void sendMessageToModules(AppMsgCode msg);

}  // namespace cad
