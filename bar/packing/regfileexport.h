#pragma once
// The registry text "Vantrel.reg" that a package carries: the keys of the packed groups with
// their text and number values, for the installer to import (UTF-8, CRLF line ends).
//
//   Tavelin Write Registry          once, when the file is made
//                                   a blank line before each key
//   [key path\]                     the key as the node keeps it, trailing '\' included
//   "name"="text"                   every text value of the key
//   "name"=dword:ff                 every number value, lower-case hexadecimal
// Subkeys follow their key, depth first. The installer splits a text line at its first `"="`
// and reads a line at a time: a value with a line break, or a text value whose name holds
// `"="`, could not be read back and is left out.
//
// Two more kinds of line tell the installer where the paths that texts hold lie on this machine,
// so that it can put them below the folder it installs into, where the files of these folders
// land (lines that begin with neither '[' nor '"' are no keys or values to any reader):
//   Plug-in folder: /path/       after the header: the plug-in's folder (the archive's top)
//   Outside folder: /path/       before a group's keys: its ExtPackingPath folder, whose files
//                                the archive names by their full paths
#include <QString>
#include <QStringList>

class QIODevice;

// The folders that AppendRegFile names in the text (none when empty).
struct RegTextFolders {
    QString plugin;   // written with the header
    QString outside;  // written before the group's keys
};

// Appends the key's tree to the file, making it when missing; a file missing or empty gets the
// header first. The key's text is written to a file of its own beside it first and appended only
// when whole, so the file never holds part of a key's text. "Can't Open File" or "Can't Create
// File" with the path (`shownPath` when given: the name the file is known by), in a message box,
// when it cannot be opened or written; then false, and the file is as it was. The values left
// out are added to `leftOut` as "key path" + name.
bool AppendRegFile(const QString& filePath, const QString& keyPath, QStringList* leftOut = nullptr,
                   const RegTextFolders& folders = {}, const QString& shownPath = QString());

// Writes the key's tree into the open file; nothing when the key does not exist. False when a
// write failed.
bool ExportRegistryKey(QIODevice& file, const QString& keyPath, QStringList* leftOut = nullptr);
