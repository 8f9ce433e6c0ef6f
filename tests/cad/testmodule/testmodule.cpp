// A module for the host's tests. It prints every entry message it gets ("testmodule: msg N" and,
// for drawing messages, the current drawing) and behaves as the environment asks:
//   TESTMODULE_FAIL_INIT    answers kRetError to kInitAppMsg
//   TESTMODULE_LOCKED       does not unlock itself
//   TESTMODULE_REFUSE_UNLOAD answers kRetError to kUnloadAppMsg
// Its command TESTMODULE_SHOWBAR shows a control bar; TESTMODULE_BOX shows a message box.
#include "cad/commands.h"
#include "cad/controlbar.h"
#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/linker.h"
#include "ui/messagebox.h"

#include <cstdlib>

namespace {
cad::ControlBar* g_bar = nullptr;

void showBar()
{
    if (!g_bar) {
        g_bar = new cad::ControlBar;
        g_bar->create(QStringLiteral("Test bar"), QRect(0, 100, 250, 400));
        g_bar->setToolId(QStringLiteral("{6A1C52D0-3F7B-4C2E-9E51-0B7D2C4A8F10}"));
        g_bar->enableDocking(Qt::AllDockWidgetAreas);
        g_bar->restoreControlBar(Qt::LeftDockWidgetArea);
    }
    g_bar->showControlBar(true);
    cad::printf("\ntestmodule: bar %s", g_bar->isVisible() ? "shown" : "hidden");
}

void showBox() { ui::MessageBox(nullptr, QStringLiteral("Can't Load Quarnel.Arx"), QStringLiteral("Error")); }
}  // namespace

extern "C" __attribute__((visibility("default"))) int acrxEntryPoint(int msg, void* appPacket)
{
    if (msg == cad::kLoadDwgMsg || msg == cad::kUnloadDwgMsg) {
        cad::Document* doc = cad::curDoc();
        cad::printf("\ntestmodule: msg %d %s", msg, doc ? doc->docTitle().toUtf8().constData() : "-");
        return cad::kRetOK;
    }
    cad::printf("\ntestmodule: msg %d", msg);
    switch (msg) {
    case cad::kInitAppMsg:
        if (std::getenv("TESTMODULE_FAIL_INIT"))
            return cad::kRetError;
        if (!std::getenv("TESTMODULE_LOCKED"))
            cad::unlockApplication(appPacket);
        cad::registerAppMDIAware(appPacket);
        cad::commandStack().addCommand(QStringLiteral("TESTMODULE"), QStringLiteral("TESTMODULE_SHOWBAR"),
                                       QStringLiteral("TESTMODULE_SHOWBAR"), cad::CMD_TRANSPARENT | cad::CMD_USEPICKSET,
                                       showBar);
        cad::commandStack().addCommand(QStringLiteral("TESTMODULE"), QStringLiteral("TESTMODULE_BOX"),
                                       QStringLiteral("TESTMODULE_BOX"), cad::CMD_MODAL, showBox);
        break;
    case cad::kUnloadAppMsg:
        if (std::getenv("TESTMODULE_REFUSE_UNLOAD"))
            return cad::kRetError;
        delete g_bar;
        g_bar = nullptr;
        cad::commandStack().removeGroup(QStringLiteral("TESTMODULE"));
        break;
    default:
        break;
    }
    return cad::kRetOK;
}
