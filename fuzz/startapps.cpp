// The host's start: the applications registered under its Applications key (LOADCTRLS, LOADER),
// the host started headless on them and shut down again. The input is registry values
// (writeRegistryValues) under a few application keys.
#include "fuzzsupport.h"

#include "host.h"
#include "hostoptions.h"

#include "cad/application.h"
#include "cad/editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    fuzz::clearRegistry();
    const QString apps = cad::applicationsRegistryKey() + u'\\';
    fuzz::writeRegistryValues(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)),
                              {apps + QStringLiteral("Vantrel"), apps + QStringLiteral("Other"), apps},
                              {QStringLiteral("LOADCTRLS"), QStringLiteral("LOADER"), QStringLiteral("DESCRIPTION")});
    HostOptions options;
    options.headless = true;
    Host(options).run();
    cad::clearCommandLineText();  // what the host printed must not pile up
    return 0;
}
