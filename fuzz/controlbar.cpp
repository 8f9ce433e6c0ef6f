// The docking state of a control bar, as the registry keeps it under the bar's tool id: a bar made
// as a plug-in makes it, restored where the values say, and its state written back. The first
// byte chooses the sides the bar may dock on; the rest are registry values (writeRegistryValues).
// A bar that floats must come back where a person can reach it.
#include "fuzzsupport.h"

#include "cad/application.h"
#include "cad/controlbar.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    static QMainWindow* window = [] {
        auto* w = new QMainWindow;
        w->setCentralWidget(new QWidget);
        w->setGeometry(100, 50, 800, 600);
        cad::setMainWindow(w);
        w->show();
        return w;
    }();
    const QString toolId = QStringLiteral("{0F6B1E2A-9C3D-4E5F-8A7B-112233445566}");
    fuzz::Reader input(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const auto areas = Qt::DockWidgetAreas(input.byte() & Qt::AllDockWidgetAreas);
    fuzz::clearRegistry();
    fuzz::writeRegistryValues(input.rest(), {cad::ControlBar::stateKey(toolId)},
                              {QStringLiteral("Area"), QStringLiteral("X"), QStringLiteral("Y"),
                               QStringLiteral("Width"), QStringLiteral("Height")});

    auto* bar = new cad::ControlBar;
    bar->create(QStringLiteral("Tavelin"), QRect(0, 100, 250, 400));
    bar->setToolId(toolId);
    bar->enableDocking(areas ? areas : Qt::AllDockWidgetAreas);
    bar->restoreControlBar(Qt::LeftDockWidgetArea);
    QCoreApplication::processEvents();
    if (bar->isFloating()) {
        // In 64 bits: QRect's own test overflows at the ends of the range.
        const QRect g = bar->geometry();
        bool reachable = false;
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QRect a = screen->availableGeometry();
            reachable = reachable
                        || (int64_t(g.x()) < int64_t(a.x()) + a.width() && int64_t(a.x()) < int64_t(g.x()) + g.width()
                            && int64_t(g.y()) < int64_t(a.y()) + a.height() && int64_t(a.y()) < int64_t(g.y()) + g.height());
        }
        if (!reachable) {
            std::fprintf(stderr, "a floating bar out of reach at %d,%d %dx%d\n", bar->x(), bar->y(), bar->width(),
                         bar->height());
            std::abort();
        }
    }
    bar->saveDockingState();
    delete bar;
    (void)window;
    return 0;
}
