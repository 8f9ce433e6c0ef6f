#pragma once
// The BOM record that travels with a drawing entity as extended data of the application
// "VANTREL": (1001 "VANTREL") (1000 ID) (1000 name) (1000 memo). Readers also take the longer
// form of groups of six strings (ID, name, memo and three further texts): the first group is the
// entity's own record, each further complete group a child record (a sub-item).
//
// Also here: the text form of an entity's name, "<word>-<word>", with which the BOM pages key
// their entity rows, and the highlighting of the entities such texts name.
#include "bar/drawing/bomtag.h"

#include "cad/database.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

inline constexpr const char* kBomApplication = "VANTREL";
// The bytes that an ID, a name and a memo typed for a drawing may take, in the code page of the
// drawing that keeps them: the fields of the BOM record less their terminators. What is read is
// never cut to them.
inline constexpr int kBomIdBytes = 127;
inline constexpr int kBomNameBytes = 127;
inline constexpr int kBomMemoBytes = 255;

// Texts (UTF-8) as the drawing holds them, whole: two groups whose names differ in their last
// character stay two groups, however long the names.
struct BomXData {
    std::string id;
    std::string name;
    std::string memo;
    std::array<std::string, 3> further;  // the fourth to sixth strings; read nowhere
    std::vector<std::unique_ptr<BomXData>> children;
    // Not 0: a record a reader keeps (BomXDataReader), whose texts stay as they are; no two such
    // records share a number, so a page can look up what it made of the texts by it.
    uint64_t serial = 0;

    BomXData() = default;
    ~BomXData() { Clear(); }
    BomXData(const BomXData&) = delete;
    BomXData& operator=(const BomXData&) = delete;

    // Empties the texts and deletes the children, the last first.
    void Clear();
};

// Fills the record from an entity's extended data (empty for none). True when the data begins
// with the application "VANTREL" (case ignored) and every later item is a 1000 string. Texts are
// trimmed of white space.
bool ParseBomXData(const cad::XData& list, BomXData& record);
// The entity's own "VANTREL" data parsed into the record, wherever it stands among the entity's
// applications. False when the entity carries none (the record is then left as it was).
bool ReadEntityBomXData(const cad::Entity& entity, BomXData& record);

// Reads the "VANTREL" data of entity after entity, as a drawing scan does: in place from each
// entity's extended data, each distinct part parsed once and each distinct string decoded once
// (the entities of a group carry the same data). The records are the same as
// ReadEntityBomXData's.
class BomXDataReader {
public:
    BomXDataReader();
    ~BomXDataReader();
    // The entity's record, null when it carries none; valid until the next Read.
    const BomXData* Read(const cad::Entity& entity);
    // The same into the record (false, the record as it was, when there is none).
    bool Read(const cad::Entity& entity, BomXData& record);

private:
    class PartSource;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // By the bytes as the entity keeps them: the texts, and the records of whole parts.
    using Texts = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;
    using Records = std::unordered_map<std::string, BomXData, Hash, std::equal_to<>>;
    // Kept at most of each: drawings name a few hundred groups, a memo per entity would only
    // fill the tables.
    static constexpr size_t kMaxKept = 4096;

    const std::string& TextOf(std::string_view bytes);
    // The texts of the entity's code page from here on.
    void UseCodePageOf(const cad::Entity& entity);

    int m_codePage = -1;  // the code page the texts were decoded from
    Texts m_texts;
    std::string m_spareText;
    Records m_records;
    BomXData m_spareRecord;
};

// Sets the object's "VANTREL" data to the record's ID, name and memo, under a write lock of the
// object's own drawing. RTNORM when stored; RTFAIL when the object cannot be opened or the data
// was not stored (the application is not registered in its drawing).
int SetBomXData(cad::ObjectId id, BomTag record);
// The same with the three texts, whole: the dialogs keep what is typed within kBom...Bytes of the
// object's drawing, and what was read from a drawing goes back as it was.
int SetBomXData(cad::ObjectId id, const QString& bomId, const QString& name, const QString& memo);
// Removes the "VANTREL" data of a block reference, the same way. RTFAIL for any other object.
int RemoveBomXData(cad::ObjectId id);

// The host's entity name of an entity: two 32-bit words.
using EntityNameWords = std::pair<int32_t, int32_t>;

// "<first>-<second>", both signed decimal.
void FormatHandleText(QString& text, EntityNameWords name);
// The number before the first hyphen and the one after it (a number ends at its first
// non-digit; no digits give 0). A text without a hyphen gives its number and 0.
void ParseHandleText(EntityNameWords& name, const QString& text);
// The object a handle text names (null when it names none).
cad::ObjectId ObjectIdOfHandleText(const QString& text);

// Highlights (or takes the highlight from) each entity that a text names; texts that name no
// entity that opens are passed over.
void HighlightEntities(const QStringList& texts);
void UnhighlightEntities(const QStringList& texts);
