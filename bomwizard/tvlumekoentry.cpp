// The plug-in TvLumeko.arx: the host's entry point around the wizard library.
#include "bomwizard/lumekolisp.h"

extern "C" __attribute__((visibility("default"))) int acrxEntryPoint(int msg, void* appPacket)
{
    return LumekoEntryPoint(msg, appPacket);
}
