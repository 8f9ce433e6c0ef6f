#pragma once
// A small drawing with every kind the host holds, and a text form of a database's content that
// two databases (or a database and ezdxf's view of a file) can be compared by.
#include "cad/database.h"
#include "cad/entities.h"

#include <QStringList>

#include <string>

namespace drawingtest {

// Layers "Wall" (colour 1, locked) and "Hidden" (off, linetype DASHED); the application VANTREL;
// a block "DOOR" with its base point at (5, 5): a line, an arc and two attribute definitions;
// model space: a line with extended data of every item kind, a circle seen from below, an arc,
// an elliptical arc, a polyline with bulges and widths, a rotated centred text, a text of Big5
// bytes, a long multiline text, a reference to DOOR (scaled, rotated, with attributes); paper
// space: one line.
void buildSampleDrawing(cad::Database& db);

// One line per block and entity, numbers rounded to six decimals, texts as their bytes.
std::string describe(const cad::Database& db);

// Runs a script of the test (scripts/) with ezdxf's python; its standard output (a failure of
// the test when it fails).
std::string runScript(const char* script, const QStringList& args);

// The folder of the fixtures, and a scratch folder of the test run.
std::string dataPath(const std::string& name);
std::string workPath(const std::string& name);

}  // namespace drawingtest
