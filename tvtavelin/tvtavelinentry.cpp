// The plug-in module TvTavelin.arx: the host loads it and calls its entry.
#include "tvtavelinapp.h"

extern "C" __attribute__((visibility("default"))) int acrxEntryPoint(int msg, void* appPacket)
{
    return TvTavelinEntryPoint(msg, appPacket);
}
