#include "iconeditor/dialogs/pixmerlprofile.h"

#include "os/paths.h"

#include <QDir>

QString PixmerlProfilePath()
{
    // The settings folder may not exist yet on a new account.
    const QString folder = os::configFolder();
    QDir().mkpath(folder);
    return folder + QStringLiteral("Pixmerl.INI");
}
