/*
 * Loads and unloads plug-in modules: shared libraries opened with dlopen whose exported
 * acrxEntryPoint receives application messages. Each loaded module is a Module record in one
 * process-wide list. The record's address is also the packet handed to its entry, and
 * lockApplication, registerAppMDIAware and modulePath use it to find the module. Loading sends
 * kInitAppMsg, then kLoadDwgMsg for each open document. Unloading sends kUnloadDwgMsg for each
 * document, then kUnloadAppMsg, then drops and unmaps the library. Entries may load, unload or
 * close documents from inside, so the code checks with findByPacket after each call.
 */
#include "cad/linker.h"

#include "cad/application.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/lisp.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <dlfcn.h>
#include <memory>
#include <vector>

namespace cad {
namespace {

// unlocked starts false, so unloadModule refuses such a module unless forced; mdiAware is only
// recorded and reported.
struct Module {
    QString path;  // canonical
    void* handle = nullptr;
    EntryPointFunction entry = nullptr;
    bool unlocked = false;
    bool mdiAware = false;
};

std::vector<std::unique_ptr<Module>>& modules()
{
    static std::vector<std::unique_ptr<Module>> list;
    return list;
}

// The packet is the Module's address, so this also tells whether a module is still loaded: after
// closeLibrary the same pointer finds nothing.
Module* findByPacket(void* packet)
{
    for (auto& m : modules())
        if (m.get() == packet)
            return m.get();
    return nullptr;
}

// Matched by canonical path of an existing file or by the stored path exactly, then by bare file
// name: "Tools.ARX" finds "/opt/x/tools.arx". The canonical string is empty for a missing file,
// and stored paths are never empty, so it cannot match them.
Module* findModule(const QString& pathOrName)
{
    if (pathOrName.isEmpty())
        return nullptr;
    const QFileInfo info(pathOrName);
    const QString canonical = info.exists() ? info.canonicalFilePath() : QString();
    for (auto& m : modules())
        if (m->path == canonical || m->path == pathOrName)
            return m.get();
    // A bare file name names the module with that file name, case ignored.
    if (!pathOrName.contains(u'/'))
        for (auto& m : modules())
            if (QFileInfo(m->path).fileName().compare(pathOrName, Qt::CaseInsensitive) == 0)
                return m.get();
    return nullptr;
}

// The modules whose entries are running, the innermost last.
std::vector<QString>& runningEntries()
{
    static std::vector<QString> list;
    return list;
}

// Runs an entry and turns anything it throws into an error answer: exceptions never cross into
// the host.
int callEntry(Module* m, int msg)
{
    // Pushed before and popped after the call, even when the entry throws, so runningModule names
    // the innermost entry.
    runningEntries().push_back(m->path);
    int rc = kRetError;
    try {
        rc = m->entry(msg, m);
    } catch (...) {
        rc = kRetError;
    }
    runningEntries().pop_back();
    return rc;
}

void sendDrawingMessages(Module* m, AppMsgCode msg)
{
    DocumentManager& dm = documentManager();
    // A copy, so that documents opened by a handler during the loop get no message from this loop.
    const std::vector<Document*> docs = dm.documents();
    for (Document* doc : docs) {
        // A module may close documents from inside its handler: only send to those still open.
        const std::vector<Document*> now = dm.documents();
        if (std::find(now.begin(), now.end(), doc) == now.end())
            continue;
        // Makes doc curDocument() while the entry handles the message.
        DocumentManager::MessageScope scope(doc);
        callEntry(m, msg);
    }
}

// Set only during unloadAllModules(false): modules leave the list but their libraries stay mapped.
bool g_keepMapped = false;

void closeLibrary(Module* m)
{
    // The module's Lisp functions hold its code: they go before it is unmapped.
    undefineModuleLispFunctions(m->path);
    if (m->handle && !g_keepMapped)
        dlclose(m->handle);
    auto& list = modules();
    // Erasing destroys the Module, so m must not be used after this call.
    list.erase(std::remove_if(list.begin(), list.end(), [m](const auto& p) { return p.get() == m; }), list.end());
}

QString resolveModulePath(const QString& path)
{
    const QString found = findFile(path);
    // The canonical path resolves links, so one library reached by two paths loads once.
    return found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
}

LinkResult failure(const QString& what, const QString& path, const QString& reason, bool printIt)
{
    if (printIt)
        print(QStringLiteral("\nUnable to %1 \"%2\": %3.").arg(what, path, reason));
    return {false, reason};
}

}  // namespace

LinkResult loadModule(const QString& path, bool printIt)
{
    const QString canonical = resolveModulePath(path);
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return failure(QStringLiteral("load"), path, QStringLiteral("file not found"), printIt);
    // Loading a module twice is a success without a second kInitAppMsg.
    if (findModule(canonical))
        return {true, {}};

    // RTLD_LOCAL keeps each module's symbols to itself: two modules built from the same static
    // libraries must not bind to each other's copies, or unloading one would break the other.
    void* handle = dlopen(QFile::encodeName(canonical).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return failure(QStringLiteral("load"), path, QString::fromLocal8Bit(dlerror()), printIt);
    auto entry = reinterpret_cast<EntryPointFunction>(dlsym(handle, "acrxEntryPoint"));
    if (!entry) {
        dlclose(handle);
        return failure(QStringLiteral("load"), path, QStringLiteral("no entry point acrxEntryPoint"), printIt);
    }

    auto owned = std::make_unique<Module>();
    Module* m = owned.get();
    m->path = canonical;
    m->handle = handle;
    m->entry = entry;
    modules().push_back(std::move(owned));  // listed first, so a load from inside its init is no reload

    // A failed init is undone fully: the record is dropped and the library unmapped.
    if (callEntry(m, kInitAppMsg) != kRetOK) {
        closeLibrary(m);
        return failure(QStringLiteral("load"), path, QStringLiteral("its initialisation failed"), printIt);
    }
    // The init handler may have unloaded its own module; then no drawing messages go out.
    if (findByPacket(m))
        sendDrawingMessages(m, kLoadDwgMsg);
    return {true, {}};
}

LinkResult unloadModule(const QString& pathOrName, bool printIt, bool force)
{
    Module* m = findModule(pathOrName);
    if (!m)
        return failure(QStringLiteral("unload"), pathOrName, QStringLiteral("not loaded"), printIt);
    if (!m->unlocked && !force)
        return failure(QStringLiteral("unload"), pathOrName, QStringLiteral("the application is locked"), printIt);
    sendDrawingMessages(m, kUnloadDwgMsg);
    // A drawing handler unloaded the module itself; that counts as success.
    if (!findByPacket(m))
        return {true, {}};
    // With force a refusal is ignored and the library is closed anyway.
    if (callEntry(m, kUnloadAppMsg) != kRetOK && !force)
        return failure(QStringLiteral("unload"), pathOrName, QStringLiteral("the application refused to unload"), printIt);
    if (findByPacket(m))
        closeLibrary(m);
    return {true, {}};
}

void unloadAllModules(bool closeLibraries)
{
    g_keepMapped = !closeLibraries;
    // Forced, last loaded first; each call removes the back module, so the loop ends.
    while (!modules().empty())
        unloadModule(modules().back()->path, false, true);
    // Reset so later unloads unmap their libraries again.
    g_keepMapped = false;
}

bool unlockApplication(void* appPacket)
{
    Module* m = findByPacket(appPacket);
    if (m)
        m->unlocked = true;
    return m != nullptr;
}

bool lockApplication(void* appPacket)
{
    Module* m = findByPacket(appPacket);
    if (m)
        m->unlocked = false;
    return m != nullptr;
}

bool registerAppMDIAware(void* appPacket)
{
    Module* m = findByPacket(appPacket);
    if (m)
        m->mdiAware = true;
    return m != nullptr;
}

QStringList loadedModules()
{
    QStringList list;
    for (auto& m : modules())
        list << m->path;
    return list;
}

bool isModuleLoaded(const QString& pathOrName) { return findModule(pathOrName) != nullptr; }

bool isApplicationLocked(const QString& pathOrName)
{
    Module* m = findModule(pathOrName);
    return m && !m->unlocked;
}

bool isApplicationMDIAware(const QString& pathOrName)
{
    Module* m = findModule(pathOrName);
    return m && m->mdiAware;
}

QString modulePath(void* appPacket)
{
    Module* m = findByPacket(appPacket);
    return m ? m->path : QString();
}

QString runningModule() { return runningEntries().empty() ? QString() : runningEntries().back(); }

int sendMessageToModule(const QString& pathOrName, AppMsgCode msg)
{
    Module* m = findModule(pathOrName);
    return m ? callEntry(m, msg) : kRetError;
}

void sendMessageToModules(AppMsgCode msg)
{
    // A snapshot; each module is checked again before its call, since an earlier entry may have
    // unloaded it.
    std::vector<Module*> list;
    for (auto& m : modules())
        list.push_back(m.get());
    for (Module* m : list)
        if (findByPacket(m))
            callEntry(m, msg);
}

}  // namespace cad
