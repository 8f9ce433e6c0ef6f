// A companion module of the demo's plug-in folder: it loads, and does nothing else.
#include "cad/linker.h"

extern "C" __attribute__((visibility("default"))) int acrxEntryPoint(int msg, void* appPacket)
{
    if (msg == cad::kInitAppMsg) {
        cad::unlockApplication(appPacket);
        cad::registerAppMDIAware(appPacket);
    }
    return cad::kRetOK;
}
