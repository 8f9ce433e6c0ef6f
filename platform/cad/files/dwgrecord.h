#pragma once
// The direct records of the host's .dwg layout (versions 3 and 4): lines, circles, arcs, lightweight
// polylines, texts and block references without attributes (of one copy) as their fields in a fixed order,
// read straight into a new object instead of through DXF groups. Layer, linetype, text style and
// block names are indices into a table of names written once ahead of the records; the extended
// data is the block the object keeps (database.cpp), copied as it is.
//
// A record (little-endian, numbers unaligned):
//   kind u8 (RecordKind), flags u8 (1: in paper space), handle u64, layer u32, linetype u32,
//   colour i32, thickness f64, normal 3 x f64, then the kind's fields:
//     LINE        start 3 x f64, end 3 x f64
//     CIRCLE      centre 3 x f64, radius f64
//     ARC         centre 3 x f64, radius f64, start angle f64, end angle f64
//     LWPOLYLINE  elevation f64, closed u8, count u32, then per vertex
//                 of version 3 (kind 4): x, y, bulge, start and end width f64;
//                 of version 4 (kind 7, packed): a form u8, whose bits 0-1 say how x is held and
//                 bits 2-3 how y is (0 the previous vertex's, 0 for the first; 1 f32, which holds
//                 it exactly; 2 f64), bit 4 that a bulge f64 follows, bit 5 that start and end
//                 width f64 follow (not there: 0); then those numbers in that order
//     TEXT        position 3 x f64, alignment point 3 x f64, height, rotation, width factor,
//                 oblique f64, style u32, generation flags i32, horizontal u8, vertical u8,
//                 text length u32 and bytes
//     INSERT      block u32, position 3 x f64, scale 3 x f64, rotation f64
//   and, when the object has extended data, its packed block up to the record's end.
// Points are world points and angles radians, as the objects hold them.
//
// Version 4 also packs the groups of an entity kept as groups (a hatch, a solid) in a run
// (DxfValue::Packed, of code 0 with the run's size after it, as a record's): each group a form u8,
// whose bits 0-2 say how its value is held (0-2 a real as a packed number, the number before it
// being the last real of its code in the run, 0 when none; 3 an integer i32; 4 a text as its length, u8 below
// 255 else 255 and u32, and bytes) and bits 3-4 where its code is (0 the code of the group two
// before, 1 the code of the group before, 0 at the run's start; 2 an i16 follows; 3 an i32), then
// the code and the value. A large entity's groups lie in several runs one after another, each
// starting afresh (packedruns.h).
#include "cad/database.h"
#include "cad/database/byteviewset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cad {

class Entity;

// The numbers of the packed forms: the number before (bits compared, so that -0 and 0 stay apart),
// a float that holds it exactly, or a double, in 0, 4 or 8 bytes.
constexpr uint8_t kSamePackedNumber = 0, kFloatPackedNumber = 1, kDoublePackedNumber = 2;
uint8_t packedNumberForm(double v, double before);
size_t packedNumberSize(uint8_t form);
void appendPackedNumber(std::string& out, uint8_t form, double v);
// The same written at `at` (room for 8 bytes); how many were written.
size_t packedNumberTo(char* at, uint8_t form, double v);
// The number of a form where it lies (packedNumberSize(form) bytes at p).
double packedNumberAt(const char* p, uint8_t form, double before);

// What the groups of a run before a group give it: the codes of the two groups before and the
// last real of a few codes.
class PackedGroupContext {
public:
    int codeBefore(int back) const { return m_codes[back - 1]; }
    // The last real of the code, when the context holds it (it holds one a code of those that
    // share a place).
    bool lastReal(int code, double& v) const;
    void add(int code);
    void addReal(int code, double v);

private:
    int m_codes[2] = {0, 0};
    struct Last {
        int code = -1;
        double value = 0;
    };
    Last m_reals[16];
};

// No group has a larger code.
constexpr int kLastGroupCode = 1071;
// The groups of a run that a scan of a drawing's groups looks at (the objects' types, their
// handles, and codes no group has): those a run's summary lists.
inline bool isScannedGroupCode(int code)
{
    return code == 0 || code == 5 || code == 105 || code < 0 || code > kLastGroupCode;
}
// What a packed group's value is.
enum class PackedKind { Real, Integer, Text };
// Those groups of one run, in its order, as a reader of the run gives them: what a scan reads of
// it instead of the run, when its writer gives it (a run is its writer's to know).
struct PackedRunSummary {
    struct Group {
        int code = 0;
        PackedKind kind = PackedKind::Text;
        double number = 0;  // of a real or an integer
        std::string text;
    };
    std::vector<Group> groups;
};
// The summaries of the large runs of a drawing's groups, by where each run's group starts among
// them.
struct PackedRunSummaries {
    std::unordered_map<uint64_t, PackedRunSummary> runs;
};

// Appends groups to a run in the packed form (the groups a scan looks at noted in summary, when
// given).
class PackedGroupWriter {
public:
    explicit PackedGroupWriter(std::string& out, PackedRunSummary* summary = nullptr) : m_out(out), m_summary(summary)
    {
    }
    void real(int code, double v);
    void integer(int code, int32_t v);
    void text(int code, std::string_view v);

private:
    // The group's form and code at `at`; where they end.
    char* head(char* at, int code, uint8_t valueForm);
    std::string& m_out;
    PackedGroupContext m_context;
    PackedRunSummary* m_summary;
};

// Reads the groups of a run one after the other.
class PackedGroupReader {
public:
    enum Outcome { Read, More, Bad };
    struct Group {
        int code = 0;
        PackedKind kind = PackedKind::Real;
        double number = 0;    // of a real or an integer
        size_t textAt = 0;    // of a text: where its bytes start after the group's, and how many
        size_t textSize = 0;
    };
    // The group at p, of which left bytes are there: Read with used its size, More when it goes
    // on beyond them (nothing read), Bad when it is not of the form.
    Outcome read(const char* p, size_t left, Group& g, size_t& used);

private:
    PackedGroupContext m_context;
};

// The names that records give by index, as the writer collects them.
class RecordNameTable {
public:
    uint32_t indexOf(const std::string& name);
    // The table as the payload of its group: count u32, then each name as length u32 and bytes.
    std::string payload() const;

private:
    std::unordered_map<std::string, uint32_t> m_index;
    std::vector<std::string> m_names;
};

// The record of an entity of the direct kinds (appended to out); false for any other entity,
// which is written as groups. `between` is called now and then while a polyline's vertices are
// appended, once nothing can make the record fail: what is in out may go on meanwhile.
bool appendEntityRecord(const Entity& e, bool paperSpace, RecordNameTable& names, std::string& out,
                        const std::function<void()>& between = {});

// The names of a name table's payload; false when it is not well formed.
bool readRecordNames(std::string_view payload, std::vector<std::string>& names);

// Whether a record has the size of its kind and its fields, with names in a table of that many
// (the items of its extended data are checked as it is read).
bool recordWellFormed(std::string_view record, size_t names);
uint64_t recordHandle(std::string_view record);
bool recordInPaperSpace(std::string_view record);

// Where the reader makes sure of the table records that a record names, as for an entity of a
// DXF file that names them.
class RecordNameSource {
public:
    enum Table { Layer, Linetype, TextStyle, Block, Application };
    virtual void ensureName(Table table, const std::string& name) = 0;

protected:
    ~RecordNameSource() = default;
};

class RecordReader {
public:
    RecordReader(Database& db, std::vector<std::string> names, RecordNameSource& source);

    // The entity of a well-formed record, its fields given through its setters; null when a
    // setter refuses one (as the DXF reader leaves such an entity out).
    std::unique_ptr<Entity> read(std::string_view record);

private:
    const std::string& name(uint32_t index, RecordNameSource::Table table);
    // Walks a packed block of extended data, registering its applications; repeated says whether
    // one is named twice. False when the block is not well formed.
    bool walkApplications(std::string_view block, bool& repeated);

    Database& m_db;
    std::vector<std::string> m_names;
    std::vector<uint8_t> m_ensured;   // per name, a bit for each table it is made sure of in
    std::vector<ObjectId> m_blocks;   // per name, its block once looked up
    // The application names made sure of, found without a copy of the name looked for.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> m_applications;
    // Blocks of extended data walked already: the copies the drawing's arena shares, which the
    // entities given them keep (many entities of a drawing carry equal blocks).
    ByteViewSet m_walked;
    RecordNameSource& m_source;
};

}  // namespace cad
