#pragma once
// Fixed names of the installer: its version, the registry keys it reads and writes, the files
// of a package.
#include <QString>

namespace setup {

// The edition, a colon, and the date of this build.
inline constexpr const char* kBuiltInVersion = "2:2005.07.30.0";

// The plug-in's own key: APPPATH (the install folder with a trailing '/') and VERSION.
inline constexpr const char* kOwnKey = "SOFTWARE\\TOLVEN\\Tavelin\\ACAD2004_5\\";
inline constexpr const char* kAppPathValue = "APPPATH";
inline constexpr const char* kVersionValue = "VERSION";
// Below it, the identity of a group, page or function folder of this store (a text value of the
// node's key, bar/nodes/nodestorage.h): Pack leaves it out, and an install drops it from every key
// it writes, so that a node it brings is a new node to the hosts that run.
inline constexpr const char* kNodeIdValue = "NODEID";

// The host's releases, in the order they are handled; each product is a subkey of its release.
inline constexpr const char* kHostReleaseKeys[] = {
    "SOFTWARE\\Autodesk\\AutoCAD\\R16.0",
    "SOFTWARE\\Autodesk\\AutoCAD\\R16.1",
    "SOFTWARE\\Autodesk\\AutoCAD\\R16.2",
};
// Below a product: the plug-in's registration (LOADCTRLS, LOADER, DESCRIPTION).
inline constexpr const char* kRegistrationSubKey = "\\Applications\\TvTavelin\\";
inline constexpr const char* kDescription = "Vantrel 2004: dock bar of blocks, commands and bills of materials";

// The host's program, as it shows among the running processes.
inline constexpr const char* kHostProcessName = "cadhost";

inline constexpr const char* kPluginFileName = "TvTavelin.arx";
inline constexpr const char* kRegFileName = "Vantrel.reg";

// Lines of the registry text that name where the packing machine kept the folders whose files
// the package carries, each followed by the folder's path: the plug-in's folder (the archive's
// top), and a group's outside folder (whose files the archive names by their full paths).
inline constexpr const char* kPluginFolderLine = "Plug-in folder: ";
inline constexpr const char* kOutsideFolderLine = "Outside folder: ";

// The maker's page, shown on and opened by the dialog's address button.
inline constexpr const char* kMakerWebAddress = "https://www.tolven.example/";

// $XDG_DATA_HOME/TvTavelin/ACAD2004_5_6/ (~/.local/share/...), with a trailing '/'.
QString defaultTargetFolder();

}  // namespace setup
