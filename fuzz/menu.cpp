// The menu file reader: MENULOAD of the file (its group and the tool bars of ***TOOLBARS shown
// in a main window), then MENUUNLOAD.
#include "fuzzsupport.h"

#include "cad/application.h"
#include "cad/editor.h"

#include <QMainWindow>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::needApplication();
    static QMainWindow* window = [] {
        auto* w = new QMainWindow;
        w->setGeometry(100, 50, 800, 600);
        cad::setMainWindow(w);
        return w;
    }();
    (void)window;
    QString group;
    if (cad::menuLoad(fuzz::writeFile(QStringLiteral("input.mnu"), fuzz::bytes(data, size)), &group) == cad::Es::eOk)
        cad::menuUnload(group);
    return 0;
}
