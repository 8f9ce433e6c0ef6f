#pragma once
// Paths of this platform: the folder of a loaded module, disk paths from the '\' paths of the
// system, the temporary folder, a per-user private folder and unique temporary files.
#include <QString>

namespace os {

// The folder of the module (program or shared library) that holds `addressInside`, absolute,
// with a trailing '/'; empty when it cannot be found.
QString moduleFolder(const void* addressInside);

// The folder path with one '/' at its end: "/a/b", "/a/b/" and "/a/b//" give "/a/b/". An empty
// path stays empty: no folder is not the root.
QString withTrailingSlash(const QString& folder);

// Turns every '\' into '/'. Registry key paths keep their '\' and never pass here.
QString toDiskPath(const QString& path);

// $TMPDIR when set, else /tmp; with a trailing '/'.
QString tempFolder();

// Where a program keeps its own settings files (the Windows folder of the system's programs):
// $XDG_CONFIG_HOME when set, else ~/.config; with a trailing '/'.
QString configFolder();

// "<tempFolder>vantrel-<uid>/": the user's own folder (mode 0700) for files of fixed names such as
// the clip record. Made when missing; empty when the name is taken by a link, by something other
// than a folder, or by a folder of another user.
QString privateFolder();

// Makes a new, empty file "<folder><prefix>XXXXXX<suffix>" (mode 0600) and returns its path; the
// open descriptor goes to `fd` when given, else it is closed. Empty on failure.
QString makeTempFile(const QString& folder, const QString& prefix, const QString& suffix = QString(),
                     int* fd = nullptr);

}  // namespace os
