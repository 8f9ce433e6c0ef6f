#pragma once
// DXF: the host's reader and writer of drawing exchange files.
//
// The writer writes the R2000 form (AC1015): a HEADER, empty CLASSES, the TABLES VPORT (only
// with a saved view), LTYPE, LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE (the names dimensions use)
// and BLOCK_RECORD, the BLOCKS (every block with its base point and its entities, attribute
// definitions included), the ENTITIES of model space (and of paper space, group 67) and a small
// OBJECTS section. Handles are the objects' own handles.
//
// The reader takes the R12 to R2018 forms (what other programs write): the tables above,
// blocks, and the entity kinds LINE, ARC, CIRCLE, ELLIPSE, LWPOLYLINE, POLYLINE (2D and 3D) with
// VERTEX and SEQEND, TEXT, MTEXT, INSERT (an array of copies too) with ATTRIB and SEQEND, ATTDEF and DIMENSION, each with
// its extended data; entities of other kinds (HATCH, POINT, SOLID, ...) are kept as they are
// (OtherEntity) and written back; other sections (a preview picture's) are kept whole and written
// back where they stood (cad/database/keptgroups.h). Handles of the file
// are kept where they are free. A file is read a piece at a time, twice: once to learn its handles
// and table handles (and that it is well formed: else nothing changes), once to build.
//
// Texts: a drawing keeps the bytes it was given (cad/drawingtext.h): the reader keeps the texts'
// bytes, \U+XXXX sequences included, and the writer writes them as they are; only control
// characters travel as ^J-style pairs. $DWGCODEPAGE is read and written back as found. The writer
// keeps a drawing of R2004 at its version ($ACADVER), whose form is the R2000 one with more, and
// one of R2007 or later, since such a file holds UTF-8; it writes every other drawing as AC1015
// (writtenDxfVersion). MTEXT contents go in pieces of at most 250 bytes, cut between characters
// of the drawing's code page.
#include "cad/database.h"
#include "cad/entities.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cad {

// One group: its code and its value as written in the file.
struct DxfGroup {
    int code = 0;
    std::string value;
    bool operator==(const DxfGroup&) const = default;
};
using DxfGroups = std::vector<DxfGroup>;
// The first group of a code, or null.
const DxfGroup* findDxfGroup(const DxfGroups& groups, int code);

// Whole drawings. readDxf replaces the content of the database.
// The version ($ACADVER) a drawing is written in: its own where the R2000 form the writer gives is
// of that version too (AC1015, AC1018) or where its texts are UTF-8 (AC1021 on); AC1015 else.
std::string writtenDxfVersion(const Database& db);
ErrorStatus writeDxf(const Database& db, std::string& out);
ErrorStatus readDxf(Database& db, std::string_view text);
ErrorStatus writeDxfFile(const Database& db, const std::string& path);
ErrorStatus readDxfFile(Database& db, const std::string& path);

// One entity as the groups a file holds for it (type, handle, owner, properties; no extended
// data), texts decoded. The Lisp entity lists are built on this.
DxfGroups entityToDxf(const Entity& e);
// A new entity of a DXF type name ("LINE", ...); null for a kind the host does not hold. The
// groups tell the kinds that share a name: a POLYLINE with flag 8 is a 3D polyline.
std::unique_ptr<Entity> newEntityOfType(const std::string& type, const DxfGroups& groups = {});
// An entity of a kind the host does not model, kept with the groups of its own data. whole: with
// its extended data, embedded object and whatever follows them as well (an entity of a kind the
// host models whose values the model has no place for, its records after it).
std::unique_ptr<Entity> newOtherEntity(const std::string& type, const DxfGroups& groups, bool whole = false);
// The vertices of a 2D polyline as the VERTEX records that follow it in a file (each from its
// subclass marker on: no type, handle or owner), and the vertices back from such records, with
// the widths of the POLYLINE's own groups where a vertex gives none. The entity groups of a 2D
// polyline are those of the POLYLINE record alone.
std::vector<DxfGroups> polylineVertexRecords(const Polyline2d& pl);
ErrorStatus applyDxfVertices(Polyline2d& pl, const DxfGroups& polyline, const std::vector<DxfGroups>& vertices);
// The same for a 3D polyline: its vertices are world points, VERTEX records of flag 32.
std::vector<DxfGroups> polylineVertexRecords(const Polyline3d& pl);
ErrorStatus applyDxfVertices(Polyline3d& pl, const std::vector<DxfGroups>& vertices);
// Either of the two: whether an entity keeps its vertices as records (a 2D or 3D polyline), its
// records (none for other kinds), and its vertices from records (eNotApplicable for other kinds).
bool hasVertexRecords(const Entity& e);
std::vector<DxfGroups> vertexRecordsOf(const Entity& e);
size_t vertexRecordCount(const Entity& e);  // how many vertexRecordsOf gives
ErrorStatus applyDxfVertices(Entity& e, const DxfGroups& polyline, const std::vector<DxfGroups>& vertices);
// Sets an entity from groups of its kind (texts decoded); groups it does not know are ignored.
// Block names (group 2 of INSERT) are looked up in db, else in the entity's own database.
ErrorStatus applyDxfGroups(Entity& e, const DxfGroups& groups, const Database* db = nullptr);

// The text forms of the file: control characters as ^-pairs, a caret as "^ ". The code page is
// the text's (textCodePage): the second byte of a double-byte character is never a caret.
std::string encodeDxfText(const std::string& bytes, int codePage);
std::string decodeDxfText(const std::string& text, int codePage);

}  // namespace cad
