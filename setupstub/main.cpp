// setupstub: the installer in front of a package's archive. Its own file is the package; the
// archive reader finds the archive behind the program's bytes.
#include "setupmain.h"

#include "ui/translations.h"

#include <QApplication>
#include <QFile>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::installTranslations(QStringLiteral("setupstub"));
    const QString self = QStringLiteral("/proc/self/exe");
    const QString packageName = QFile::symLinkTarget(self);
    if (packageName.isEmpty())
        return -1;
    return setup::WinMain(self, packageName);
}
