#include "bar/drawing/bomxdata.h"

#include "bar/base/recordfields.h"

#include "cad/documents.h"
#include "cad/drawingtext.h"
#include "cad/entities.h"
#include "cad/result.h"

#include <charconv>
#include <cstdlib>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// White space of the single-byte range only: it never occurs inside a multi-byte character.
std::string Trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The field a string fills by its place n mod 6 (1 ID, 2 name, 3 memo, 4 and 5 the fourth and
// fifth texts, 0 the sixth).
std::string& FieldOf(BomXData& record, size_t place)
{
    switch (place) {
    case 1: return record.id;
    case 2: return record.name;
    case 3: return record.memo;
    case 4: return record.further[0];
    case 5: return record.further[1];
    default: return record.further[2];
    }
}

// Fills the record from the items of an application's part, each complete group of six strings
// straight into the record (the first) or a child of its own. The source steps through the items
// (Next: false after the last; Code; String: null when the item holds none) and fills a field
// from the current string (Fill).
template <class Source>
bool ParseGroups(Source& source, BomXData& record)
{
    record.Clear();
    BomXData* target = &record;
    size_t n = 0;
    bool valid = true;
    bool stored = false;
    for (; source.Next(); ++n) {
        const auto* text = source.String();
        if (n == 0) {
            if (!text || !cad::sameName(*text, kBomApplication)) {
                valid = false;
                break;
            }
            continue;
        }
        if (source.Code() != 1000 || !text) {
            valid = false;
            break;
        }
        const size_t p = n % 6;
        if (p == 1 && stored) {
            record.children.push_back(std::make_unique<BomXData>());
            target = record.children.back().get();
        }
        source.Fill(FieldOf(*target, p));
        stored = stored || p == 0;
    }
    // A first group cut short (the system's own writers give three strings) is the record; an
    // incomplete group after complete ones is dropped.
    if (stored && n > 0 && (n - 1) % 6 != 0)
        record.children.pop_back();
    return valid;
}

// The items of a list of texts.
class ListSource {
public:
    explicit ListSource(const cad::XData& list) : m_list(list) {}
    bool Next() { return m_at < m_list.size() && (m_item = &m_list[m_at++]); }
    int Code() const { return m_item->code; }
    const std::string* String() const { return m_item->string(); }
    void Fill(std::string& field) { field = Trimmed(*String()); }

private:
    const cad::XData& m_list;
    size_t m_at = 0;
    const cad::XDataItem* m_item = nullptr;
};

void ApplyToEntities(const QStringList& texts, bool highlight)
{
    for (const QString& text : texts) {
        cad::ObjectPtr<cad::Entity> entity(ObjectIdOfHandleText(text), cad::OpenMode::ForRead);
        if (!entity)
            continue;
        if (highlight)
            entity->highlight();
        else
            entity->unhighlight();
    }
}

int32_t ParseWord(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return static_cast<int32_t>(std::strtol(bytes.constData(), nullptr, 10));
}

}  // namespace

void BomXData::Clear()
{
    id.clear();
    name.clear();
    memo.clear();
    for (std::string& t : further)
        t.clear();
    while (!children.empty())
        children.pop_back();
    serial = 0;
}

bool ParseBomXData(const cad::XData& list, BomXData& record)
{
    ListSource source(list);
    return ParseGroups(source, record);
}

// The items of an entity's part, read in place; their strings as the reader's texts.
class BomXDataReader::PartSource {
public:
    PartSource(BomXDataReader& reader, cad::XDataPart part) : m_reader(reader), m_part(part) {}
    bool Next() { return m_part.next(m_item); }
    int Code() const { return m_item.code; }
    const std::string_view* String() const { return m_item.bytes(); }
    void Fill(std::string& field) { field = m_reader.TextOf(*String()); }

private:
    BomXDataReader& m_reader;
    cad::XDataPart m_part;
    cad::XDataItemView m_item;
};

BomXDataReader::BomXDataReader() = default;
BomXDataReader::~BomXDataReader() = default;

const std::string& BomXDataReader::TextOf(std::string_view bytes)
{
    if (const auto found = m_texts.find(bytes); found != m_texts.end())
        return found->second;
    // As the list of texts would give it: decoded and trimmed.
    std::string text = Trimmed(cad::textOfBytes(m_codePage, std::string(bytes)));
    if (m_texts.size() < kMaxKept)
        return m_texts.emplace(std::string(bytes), std::move(text)).first->second;
    m_spareText = std::move(text);
    return m_spareText;
}

void BomXDataReader::UseCodePageOf(const cad::Entity& entity)
{
    if (const int codePage = entity.bytesCodePage(); codePage != m_codePage) {
        m_codePage = codePage;
        m_texts.clear();
        m_records.clear();
    }
}

const BomXData* BomXDataReader::Read(const cad::Entity& entity)
{
    const cad::XDataPart part = entity.xDataPart(kBomApplication);
    if (part.empty())
        return nullptr;
    UseCodePageOf(entity);
    if (const auto found = m_records.find(part.packed()); found != m_records.end())
        return &found->second;
    const bool kept = m_records.size() < kMaxKept;
    BomXData* record = kept ? &m_records.try_emplace(std::string(part.packed())).first->second : &m_spareRecord;
    PartSource source(*this, part);
    ParseGroups(source, *record);
    // Numbered for the whole process: readers come and go, a page outlives them.
    static uint64_t lastSerial = 0;
    if (kept)
        record->serial = ++lastSerial;
    return record;
}

bool BomXDataReader::Read(const cad::Entity& entity, BomXData& record)
{
    const cad::XDataPart part = entity.xDataPart(kBomApplication);
    if (part.empty())
        return false;
    UseCodePageOf(entity);
    PartSource source(*this, part);
    ParseGroups(source, record);
    return true;
}

bool ReadEntityBomXData(const cad::Entity& entity, BomXData& record)
{
    return BomXDataReader().Read(entity, record);
}

namespace {

// Sets the list as the object's extended data under a write lock of the object's own drawing
// (a database of no drawing needs none). RTFAIL when the object does not open as T, or when
// nothing was stored (the application is not registered in that drawing).
template <class T>
int StoreXData(cad::ObjectId id, const cad::XData& list)
{
    cad::DocumentLock lock(cad::documentManager().documentOf(id.database()), cad::LockMode::Write);
    cad::ObjectPtr<T> object(id, cad::OpenMode::ForWrite);
    if (!object)
        return cad::RTFAIL;
    return object->setXData(list) == cad::Es::eOk ? cad::RTNORM : cad::RTFAIL;
}

}  // namespace

int SetBomXData(cad::ObjectId id, const QString& bomId, const QString& name, const QString& memo)
{
    const cad::XData list{{1001, kBomApplication}, {1000, bomId.toStdString()}, {1000, name.toStdString()},
                          {1000, memo.toStdString()}};
    return StoreXData<cad::DbObject>(id, list);
}

int SetBomXData(cad::ObjectId id, BomTag record)
{
    return SetBomXData(id, BomTagId(record), BomTagName(record), BomTagMemo(record));
}

int RemoveBomXData(cad::ObjectId id)
{
    // The application's name alone takes its data away. Only block references carry it here.
    return StoreXData<cad::BlockReference>(id, {{1001, kBomApplication}});
}

void FormatHandleText(QString& text, EntityNameWords name)
{
    // A scan keys every entity it counts: no format parsed each time.
    char buffer[24];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, name.first).ptr;
    *end++ = '-';
    end = std::to_chars(end, buffer + sizeof buffer, name.second).ptr;
    text = QString::fromLatin1(buffer, end - buffer);
}

void ParseHandleText(EntityNameWords& name, const QString& text)
{
    const qsizetype hyphen = text.indexOf(u'-');
    if (hyphen < 0) {
        name = {ParseWord(text), 0};
        return;
    }
    name = {ParseWord(text.left(hyphen)), ParseWord(text.mid(hyphen + 1))};
}

cad::ObjectId ObjectIdOfHandleText(const QString& text)
{
    EntityNameWords name;
    ParseHandleText(name, text);
    return cad::ObjectId::fromEntityName(name.first, name.second);
}

void HighlightEntities(const QStringList& texts)
{
    ApplyToEntities(texts, true);
}

void UnhighlightEntities(const QStringList& texts)
{
    ApplyToEntities(texts, false);
}
