#pragma once
// The installer's file-system routines.
#include <QString>

namespace setup {

// Creates the folder with every missing level, one level after the other; false at the first
// level that cannot be made, and for an empty path. True when the folder exists afterwards.
bool MakeDirectoryPath(const QString& path);

// True when the path names something on disk (a file or a folder).
bool FileExists(const QString& path);

// Deletes what an install brings below the folder: TvTavelin.arx, TVTLSYS/, Container/ and
// Vantrel.*, with everything below them. Other files stay (the folder may be one the user
// chose, with files of their own), and no link is followed. The folder itself stays.
void DeleteFolderTree(const QString& folder);

}  // namespace setup
