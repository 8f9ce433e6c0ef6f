#include "bar/app/tvtavelinapp.h"

#include "bar/app/globals.h"
#include "bar/app/startsplash.h"
#include "bar/base/pathutils.h"
#include "bar/dialogs/dailytipdlg.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/drawing/bomscan.h"
#include "bar/drawing/bomxdata.h"
#include "bar/drawing/delayedpost.h"
#include "bar/drawing/docdatamanager.h"
#include "bar/drawing/docreactor.h"
#include "bar/drawing/runners.h"
#include "bar/texts/messagetable.h"

#include "cad/application.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/linker.h"
#include "ui/translations.h"

#include <QMainWindow>

namespace {

void InitApplication(void* appPacket)
{
    // 1. Banner.
    cad::printf("\nVantrel 2004 VER: %s\n", kVersionText);

    // 2. The user may unload the plug-in; it works with several drawings open.
    cad::unlockApplication(appPacket);
    cad::registerAppMDIAware(appPacket);

    // 3. The command that shows the bar again, and the document reactor.
    RegisterBarCommand();

    // 4-5. The dialog and menu texts in the system's language.
    ui::installTranslations(QStringLiteral("TvTavelin"));
    QWidget* frame = cad::mainWindow();

    // 6. The bar: shown again when it exists, else made, which builds the node tree.
    if (g_mainBar) {
        ShowBarCommand();
    } else {
        g_mainBar = new CMainDockBar;
        EnableSplash(true);
        ShowSplash(frame);
        if (!g_mainBar->CreateBarWindow(frame)) {
            // No later step may use a bar without a window.
            DeleteMainBar();
            cad::print(g_messageTable[237]);
        } else {
            g_mainBar->SetUpDocking();
        }
    }

    // 7. The application name of the BOM extended data.
    if (cad::Document* doc = cad::documentManager().curDocument())
        if (cad::Database* db = doc->database())
            db->registerApplication(kBomApplication);

    // 8. Tip of the day unless SHOWTIP is 0.
    ShowTipAtStartup(frame);

    // 10. A user mode outside User and Developer becomes User.
    ResetInvalidUserMode();

    // 11. The BOM database program.
    DetectOrdavex();

    // 12. The companion modules of the system folder.
    LoadSiblingModules();

    // 13. The open drawings to the BOM pages, with their database reactors where pages count.
    ScanDrawingsForBom();
}

void UnloadApplication()
{
    if (g_mainBar) {
        g_mainBar->RunEndLists();
        DeleteMainBar();
    }
    // The end lists' commands go out now; nothing of this module may run after it is gone.
    FlushDelayedPostsAtUnload();
    CloseSplash();
    RemoveBarCommand();
    // The drawings' records and database reactors go now: no drawing event may reach this module
    // after its unload, whether or not the host unmaps it at once.
    g_docDataMgr.RemoveAll();
}

}  // namespace

int TvTavelinEntryPoint(int msg, void* appPacket)
{
    try {
        if (msg == cad::kInitAppMsg)
            InitApplication(appPacket);
        else if (msg == cad::kUnloadAppMsg)
            UnloadApplication();
    } catch (...) {
        // Failures are reported where they happen; nothing may escape into the host.
    }
    return 0;
}

cad::Es AddArxCommand(const QString& group, const QString& globalName, const QString& localName, int flags,
                      cad::CommandFunction function, int stringResourceId)
{
    Q_UNUSED(stringResourceId);
    return cad::commandStack().addCommand(group, globalName, localName, flags, std::move(function));
}

void RegisterBarCommand()
{
    AddArxCommand(QString::fromLatin1(kBarCommandGroup), QString::fromLatin1(kBarCommandName),
                  QString::fromLatin1(kBarCommandName), cad::CMD_TRANSPARENT | cad::CMD_USEPICKSET, ShowBarCommand);
    CreateDocReactor();
}

void ShowBarCommand()
{
    if (g_mainBar)
        g_mainBar->showControlBar(true);
}

void RemoveBarCommand()
{
    cad::commandStack().removeGroup(QString::fromLatin1(kBarCommandGroup));
    DeleteDocReactor();
}
