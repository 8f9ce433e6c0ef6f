#pragma once
// The host as the installer sees it: installed when one of its release keys exists, in the way
// when a host of this user uses what the install writes, and the plug-in's registration under
// every product of every installed release.
#include <QString>

namespace setup {

bool IsHostInstalled();
// A process of this user runs under the host's program name and has the registry store that the
// install writes open, or a file below `folder` open or loaded (the plug-in that the install would
// replace). Hosts on other stores and folders, headless ones too, do not count.
bool IsHostRunning(const QString& folder);

// The name the running host has among the processes: "cadhost". Tests, which run beside hosts of
// their own, give a name of their own.
QString hostProcessName();
void setHostProcessName(const QString& name);

// Registers the plug-in with every product of each installed release (R16.0, R16.1, R16.2), so
// that the host loads it at start: LOADCTRLS 2, LOADER the plug-in's path, DESCRIPTION. It shows
// nothing: false at the first key that could not be written, named in `failedKey`.
bool RegisterWithHost(const QString& pluginPath, QString* failedKey = nullptr);
// Deletes the registration under every product of each installed release.
void UnregisterFromHost();

}  // namespace setup
