#pragma once
// The editor's own profile file: Pixmerl.INI in the settings folder ($XDG_CONFIG_HOME).
#include <QString>

QString PixmerlProfilePath();
