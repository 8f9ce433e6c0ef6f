#pragma once
// Paths, folders, string lists and fixed texts that the whole plug-in shares. Disk paths use
// '/' and folders keep a trailing '/'. Names compare without regard to case. The folder
// functions act only strictly inside the plug-in's own folder.
#include <QString>
#include <QStringList>

// The folder of the module that holds this code, with a trailing '/'; found once. Empty when
// it cannot be found, which the plug-in treats as fatal.
QString GetModuleFolder();
// Points GetModuleFolder at another folder (tests); a trailing '/' is added when missing.
// An empty text stands for a module folder that could not be found.
void SetModuleFolder(const QString& folder);

// The part after the last '/', or the whole path when it has none.
QString ExtractFileName(const QString& path);
// The part up to and including the last '/'; empty when there is none.
QString ExtractFolderPath(const QString& path);

// Creates, below the module folder, each '/'-terminated level of the part of the path after the
// module folder. A path outside the module folder creates nothing. Always true.
bool CreateModuleSubfolders(const QString& path);
// Deletes everything inside the folder, which must lie strictly inside the module folder; links
// are removed, never followed. True when the folder could be listed.
bool DeleteFolderContents(const QString& folder);
// Deletes every subfolder of the folder whose name is not among the names to keep (case
// ignored); files stay, and so does a folder that its maker still fills (os::makeLockedTempFolder).
// Acts only strictly inside the module folder.
void RemoveStaleSubfolders(const QString& folder, const QStringList& keep);

void CopyStringArray(QStringList& destination, const QStringList& source);
// Removes every element equal to the text, case ignored.
void RemoveStringFromArray(QStringList& array, const QString& text);
// Puts the names in the saved order; names the order does not hold follow, last found first.
void SortBySequence(QStringList& names, const QStringList& order);
// True when an element equals the text, case ignored.
bool StringArrayContains(const QString& text, const QStringList& array);

// The function name of a command "(name arguments)", or the trimmed text.
QString ExtractLispFunctionName(const QString& command);
// The full path of a drawing from its BOM page row label "name.dwg <folder/>".
QString GetPathFromDrawingLabel(const QString& label);
// "User" for 0, "Developer" for 1, empty otherwise.
QString GetUserModeName(int mode);
// The home address of a new browser page; %PATH% stands for the group's folder.
QString GetDefaultHomeUrl();
// The host name of the web site a new browser page offers: the root key's value WEBHOST,
// else the product's own site.
QString GetDefaultWebHost();

// The path without trailing separators (a lone separator stays).
QString WithoutTrailing(QString path, QChar separator);
// A folder that is no symbolic link (trailing '/' ignored): emptying it cannot reach through a link.
bool IsRealFolder(const QString& folder);
