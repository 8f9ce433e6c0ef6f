// Pixmerl: the icon editor that the bar starts with a width, a height and a bitmap path.
#include "iconeditor/app/pixmerlapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pixmerl"));
    return CPixmerlApp().Run(QApplication::arguments());
}
