#pragma once
// The groups of one object as the DXF reader hands them to the entities: views of the values,
// with the numbers already read where the file held them as numbers (the host's .dwg layout).
// The public forms of dxf.h (DxfGroups) go through the same code.
#include "cad/dxf.h"
#include "cad/entities.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QFile;
class QIODevice;

namespace cad {

struct DxfValue {
    // Record and Names: the direct records of the host's .dwg layout and their table of names
    // (dwgrecord.h), as groups of code 0 whose bytes are the record's; Packed: a run of groups
    // packed (dwgrecord.h) that the reader gives as the groups it holds, never as itself.
    enum Kind : uint8_t { Text, Real, Integer, Record, Names, Packed };
    int code = 0;
    Kind kind = Text;
    // Of Text: whether number is what toDouble reads of it (the reader checked it was a number as
    // it read it).
    bool numberRead = false;
    double number = 0;      // of Real and Integer, and of Text where numberRead
    std::string_view text;  // of Text: decoded, no ^-pairs

    // The value as the file's text form gives it: numbers as the writer writes them.
    std::string_view textIn(std::string& scratch) const;
    std::string string() const
    {
        std::string scratch;
        return std::string(textIn(scratch));
    }
    double toDouble(double fallback = 0) const;
    long toLong(long fallback = 0) const;
};
using DxfValues = std::span<const DxfValue>;

// Views of groups (valid as long as they are).
std::vector<DxfValue> dxfValuesOf(const DxfGroups& groups);
// The groups back as texts.
void dxfGroupsOf(DxfValues values, DxfGroups& out);

// How a drawing's groups are held: DXF text; the binary groups of the host's .dwg layout
// (drawingfile.h); those with what a first pass over them learns written ahead of them, so
// that they are read once; or those with the common entities as direct records, their table of
// names after the scan.
enum class GroupForm { Text, Binary, ScannedBinary, Records };

// Reads a whole drawing (readDxf) from bytes, or from the next length bytes of a file a piece at
// a time.
ErrorStatus readDxfGroups(Database& db, std::string_view bytes, GroupForm form);
ErrorStatus readDxfGroups(Database& db, QIODevice& file, qint64 length, GroupForm form);
// writeDxf in binary groups, scanned, with direct records (GroupForm::Records).
ErrorStatus writeDxfBinary(const Database& db, std::string& out);
// The same a piece at a time: the drawing's groups go to `body` (of which the first bytes are
// given back in head), what goes ahead of them to `ahead`. The header has the drawing's extents
// from `extents` when given (the caller measures them once for its own use too, perhaps while the
// groups are written), else measures them itself.
class DxfSink;
ErrorStatus writeDxfBinary(const Database& db, DxfSink& body, std::string& head, std::string& ahead,
                           std::function<Extents3d()> extents = {});
// What the first pass learns of binary groups, as groups to write ahead of them; from bytes, or
// from the next length bytes of a device. Of a run that `runs` summarises (its start counted from
// runsAt), the summary is read instead of the run.
struct PackedRunSummaries;
ErrorStatus scanDxfBinary(std::string_view binary, DxfGroups& scan, const PackedRunSummaries* runs = nullptr,
                          uint64_t runsAt = 0);
ErrorStatus scanDxfBinary(QIODevice& device, qint64 length, DxfGroups& scan, const PackedRunSummaries* runs = nullptr,
                          uint64_t runsAt = 0);

// Where the groups of an entity go as they are made: collected (entityToDxf), or written.
class DxfGroupSink {
public:
    virtual void text(int code, std::string_view value) = 0;
    virtual void integer(int code, long value) = 0;
    virtual void real(int code, double value) = 0;
    // The groups of an entity kept as groups, as texts (each to text(), unless a sink takes them
    // at once).
    virtual void keptGroups(const OtherEntity::Groups& groups);

protected:
    ~DxfGroupSink() = default;
};
// entityToDxf, group by group. kept: the groups to write for an entity kept as groups instead of
// its own (its links to what a save leaves out taken out).
void writeEntityGroups(const Entity& e, DxfGroupSink& out, const OtherEntity::Groups* kept = nullptr);
DxfGroups entityToDxf(const Entity& e, const OtherEntity::Groups* kept);

// encodeDxfText appended to out, and the size it has.
void appendDxfText(std::string& out, std::string_view bytes, int codePage);
size_t dxfTextSize(std::string_view bytes, int codePage);

// What the last read or write of a drawing file found wrong (drawingFileProblem(), drawingfile.h):
// a system error (its errno), a file that is not a drawing the host reads, or a damaged drawing
// (at: the byte of the file where, -1 when not known); of DXF text, a drawing cut short or a line
// found wrong (at: the line where it ends, or that line). Each read and write notes its outcome.
enum class FileProblem { None, System, NotADrawing, Damaged, CutShort, DamagedLine };
void noteFileProblem(FileProblem kind, int error = 0, int64_t at = -1);
// Opens a drawing file for reading; false with the problem noted and status eFileNotFound or
// eFileAccessErr.
bool openDrawingForReading(QFile& file, const std::string& path, ErrorStatus& status);
// Replaces a drawing file with its content (os::replaceFile), the outcome noted; or with what
// fill writes to the new file's descriptor (os::replaceFileWith).
ErrorStatus writeFileNoted(const std::string& path, const QByteArray& content);
ErrorStatus writeFileNoted(const std::string& path, const std::function<bool(int fd)>& fill);

// applyDxfGroups and newEntityOfType on values. A lightweight polyline given vertices takes them
// (moved) instead of those of its groups.
ErrorStatus applyDxfValues(Entity& e, DxfValues groups, const Database* db, Polyline::Vertices* vertices = nullptr);
std::unique_ptr<Entity> newEntityOfType(std::string_view type, DxfValues groups);

// Whether a group of an entity's is one that a field of the entity holds (entityToDxf writes it
// from that field). taken: an entity kept as groups whose own groups were read apart (the groups
// asked about are then those around them).
// subclass: the marker the group follows.
bool isHeldGroup(const Entity& e, int code, std::string_view subclass, bool taken);
// Whether an entity's groups before its extended data hold any that no field of it holds (a
// reactor or dictionary section and an embedded object among them): keepExtras keeps nothing of
// those that do not, which most entities of a file are, and this tells it without a step of it.
bool holdsExtraGroups(const Entity& e, DxfValues g, bool taken);
// The same of a polyline's vertex: those of its record (polylineVertexRecords); the others (its
// linetype, a mesh's flags) are its own, kept.
bool isHeldVertexGroup(int code);
// The groups of an object that no field holds, as KeptGroups::extras keeps them (keptgroups.h):
// each run after the group that places it. held says which codes the object's fields hold;
// its extended data (from the first 1001 on) is held too when xdataHeld. Held groups that are not
// among g (a lightweight polyline's vertices) stood after its first verticesAt: what follows them
// until the next held group goes at the end, where the writer puts them. writtenCount, when
// given, says how many groups of a code the writer writes of the object: a run goes after a held
// group it writes (one it leaves out at its default places nothing); and a group that is held but
// under the subclass it stood in (a text's 71 and 72 under an attribute's marker) goes after a
// held group the writer writes after its last marker, or after that marker.
struct WrittenCount {
    int all = 0;
    int afterLastMarker = 0;  // of them, after the last 100 group (that one too)
};
void keepExtras(DxfValues g, const std::function<bool(int code, std::string_view subclass)>& held, bool xdataHeld,
                OtherEntity::Groups& out, size_t verticesAt = size_t(-1),
                const std::function<WrittenCount(int code)>& writtenCount = {});

}  // namespace cad
