#pragma once
// The wizard's built-in linetype table: ByLayer, ByBlock and Continuous, then the host's 45
// standard linetypes with their descriptions and "A," patterns. The wizard's linetype list shows
// it, and the host's support file acad.lin is written from it (WriteLinetypeFile), so the two
// never disagree.
#include <QByteArray>
#include <span>

struct LinetypeRow {
    const char* name;
    const char* description;  // ends with the line's sample drawn in characters
    const char* pattern;      // "A,dash,gap,..."; complex rows name a shape or a text in brackets
};

// The 48 rows in the order the wizard's list shows them.
std::span<const LinetypeRow> BuiltinLinetypes();

// The text of the linetype definition file: a header, the host's own linetypes, the ISO 128
// linetypes, then the complex ones; "*NAME,description" and the pattern line for each, CR LF.
QByteArray LinetypeFileText();
