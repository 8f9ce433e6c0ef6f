#pragma once
// The wizard plug-in's work behind its three Lisp functions (lumekolisp.h holds the entry and
// the function table):
//   (lumeko <Lisp file> <function name>)  opens the wizard; 1 when it wrote the files, else -1
//   (tvxdatafileread <.BOM file>)  ((1000 . ID) (1000 . name) (1000 . memo)), the real ID
//       asked of the BOM program first when the record holds the temporary-ID marker
//   (tvloadltype <linetype> <linetype file>)  loads the linetype into every open drawing; 1 or -1
#include <QString>
#include <QStringList>

// Reads the BOM program's path and whether it is installed (this module's own copy).
void ReadOrdavexPath();

// Opens the wizard for the Lisp file and the function; true when the user confirmed it and the
// files were written. Refused without a dialog: a path that is not absolute ('\' read as '/')
// or holds no full stop, and a function name that is not a plain symbol.
bool RunLumekoWizard(const QString& lispPath, const QString& functionName);
// The .BOM file of a Lisp file: the file name's extension replaced (or ".BOM" appended).
QString BomPathOf(const QString& lispPath);

// Loads the linetype from the file (a bare name from the host's support folder) into every open
// drawing, each made current with a write lock in turn; the current drawing is active again
// afterwards. A linetype one drawing cannot take does not stop the others. Always true.
bool LoadLinetypeInAllDrawings(const QString& name, const QString& file);

// The ID, the name and the memo of a .BOM file as a routine gets them: empty texts for a missing
// or short file; for a record whose ID is the temporary-ID marker (case ignored), the texts the
// BOM program gives for it (the file keeps the marker, so the program is asked again on every
// read).
QStringList ReadXDataRecord(const QString& bomPath);
