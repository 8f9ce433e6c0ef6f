// The plug-in module TvTavelin.arx: the host loads it and calls its entry. The table of content
// kinds is filled before the start-up reads the registry and makes the bar's folders and pages.
#include "bar/app/tvtavelinapp.h"
#include "tvtavelin/contentkinds.h"

#include "cad/linker.h"

extern "C" __attribute__((visibility("default"))) int acrxEntryPoint(int msg, void* appPacket)
{
    if (msg == cad::kInitAppMsg)
        RegisterContentKinds();
    return TvTavelinEntryPoint(msg, appPacket);
}
