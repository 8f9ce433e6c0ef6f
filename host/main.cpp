// cadhost: the CAD host that loads the plug-ins.
#include "host.h"
#include "hostoptions.h"

#include "os/heap.h"
#include "ui/translations.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    // A large drawing's objects, index and lists fill the heap as it opens.
    os::useHugePagesForHeap(size_t(128) << 20);
    HostOptions options;
    QString error;
    if (!options.parse(argc, argv, &error)) {
        std::fprintf(stderr, "cadhost: %s\n%s", error.toLocal8Bit().constData(),
                     HostOptions::usage().toLocal8Bit().constData());
        return 2;
    }
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (options.headless || (noDisplay && !std::getenv("QT_QPA_PLATFORM")))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Chromium refuses to run as root with its sandbox; a plug-in may embed a browser.
    if (geteuid() == 0 && !std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"))
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox", 1);
    // A plug-in may load Qt WebEngine after the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cadhost"));
    // The host has no texts of its own to translate; Qt's (its file dialogs and buttons) follow
    // the system's language.
    ui::installQtTranslations();
    return Host(options).run();
}
