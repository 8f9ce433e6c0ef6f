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
#include "cad/database.h"
#include "cad/database/byteviewset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cad {

class Entity;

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
// which is written as groups.
bool appendEntityRecord(const Entity& e, bool paperSpace, RecordNameTable& names, std::string& out);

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
