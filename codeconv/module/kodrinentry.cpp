// The plug-in module Kodrin.arx, in the system folder beside the main plug-in: it defines tvkodrin
// in every drawing, with the character-map configurations that lie beside it.
#include "codeconv/kodrin.h"

#include "cad/linker.h"

#include <QFileInfo>

namespace {

QString g_configFolder;

}  // namespace

extern "C" __attribute__((visibility("default"))) int acrxEntryPoint(int msg, void* appPacket)
{
    switch (msg) {
    case cad::kInitAppMsg:
        cad::unlockApplication(appPacket);
        cad::registerAppMDIAware(appPacket);
        g_configFolder = QFileInfo(cad::modulePath(appPacket)).absolutePath() + QLatin1Char('/');
        break;
    case cad::kLoadDwgMsg:
        kodrin::RegisterKodrinFunction(g_configFolder);
        break;
    default:  // the host calls tvkodrin's callback itself; the linker removes it on unload
        break;
    }
    return cad::kRetOK;
}
