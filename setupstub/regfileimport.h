#pragma once
// The registry text "Vantrel.reg" that a package carries, read into HKEY_LOCAL_MACHINE.
//
// The text is decoded as registry editors' texts are (a UTF-16 byte order mark honoured, UTF-8
// kept, otherwise the system language's code page: os::decodeTextFile). One line a key or a
// value, ended by a line feed (carriage returns before it are ignored), of any length:
//   [key path]          creates the key (one trailing '\' inside the brackets is removed) and
//                       makes it the current key; when it cannot be made, each value below it
//                       says that the key cannot be opened
//   "name"="text"       a text value of the current key: a line that ends in '"' splits at its
//                       first "=" between quotes, so a name holds no `"="` and a text anything
//   "name"=dword:hex    a number value: any other line that begins with '"' splits at its last
//                       "=dword:", and the rest is read by ParseHexNumber
//   Plug-in folder: /path/   where the packing machine kept the folders whose files the package
//   Outside folder: /path/   carries: a text value that begins with such a folder is moved below
//                       the install folder, where the package puts that folder's files (the
//                       plug-in's folder at the top, an outside folder by its full path)
// Every other line (the header "Tavelin Write Registry", blank lines) is ignored. A value line
// of neither form is shown as "Can't Create <line> Registry Data ", and a key or value whose name
// the store refuses with the registry routines' message; the import goes on. The groups that the
// text brings (keys right below the plug-in's Container key) join the end of the group order.
//
// The whole text is written as one transaction. When the store itself fails (a full disk, a
// damaged or read-only file), nothing of the text stays, and one message names the key that
// could not be written.
#include "registryroutines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace setup {

enum class ImportStatus {
    Imported,     // written (lines refused for their names excepted)
    Missing,      // no such file: nothing to import
    Unreadable,   // the file is there but cannot be read: nothing imported
    StoreFailed,  // the store failed: nothing imported
};

struct ImportOutcome {
    ImportStatus status = ImportStatus::Imported;
    QString failedAt;  // StoreFailed: the key whose write failed; empty when the transaction failed
    QString reason;    // Unreadable, StoreFailed: why (for the store, in its own words; may be empty)
    std::vector<RegistryMessage> lineMessages;  // lines that could not be written, in the text's order
};

// Writes the registry text at `path` into the store within the transaction that the caller holds
// open, with the packed folders' paths moved below `installFolder` (ending in '/'). Shows nothing.
ImportOutcome ImportRegText(const QString& path, const QString& installFolder);

// The outside folders that a registry text names (each ending in '/'): the package carries their
// files by their full paths, and the import moves their paths there.
QStringList OutsideFolders(const QByteArray& regText);

// The one message of an import that wrote nothing (empty for Imported and Missing).
QString ImportFailureText(const ImportOutcome& outcome, const QString& path);

// Imports the file as one transaction into the folder it lies in, then shows the boxes of its
// lines, or the one message of a failed import. A missing file imports nothing and says nothing.
ImportStatus ImportRegFile(const QString& path);

}  // namespace setup
