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

bool EqualsNoCase(const std::string& a, const char* b)
{
    return cad::sameName(a, b);
}

// The six strings of a group, by their place n mod 6: 1 ID, 2 name, 3 memo, 4 and 5 the fourth
// and fifth texts, 0 the sixth.
struct Group {
    std::array<std::string, 6> text;
    void Store(BomXData& record) const
    {
        record.id = text[1];
        record.name = text[2];
        record.memo = text[3];
        record.further = {text[4], text[5], text[0]};
    }
    void Clear()
    {
        for (std::string& t : text)
            t.clear();
    }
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
}

bool ParseBomXData(const cad::XData& list, BomXData& record, int codePage)
{
    record.Clear();
    Group work;
    size_t n = 0;
    bool valid = true;
    bool stored = false;
    for (const cad::XDataItem& item : list) {
        const std::string* text = item.string();
        if (n == 0) {
            if (!text || !EqualsNoCase(*text, kBomApplication)) {
                valid = false;
                break;
            }
        } else {
            if (item.code != 1000 || !text) {
                valid = false;
                break;
            }
            const size_t p = n % 6;
            work.text[p] = cad::fitText(codePage, Trimmed(*text), p == 1 || p == 2 ? 127 : 255);
            if (p == 0) {
                if (!stored) {
                    work.Store(record);
                    stored = true;
                } else {
                    auto child = std::make_unique<BomXData>();
                    work.Store(*child);
                    record.children.push_back(std::move(child));
                }
                work.Clear();
            }
        }
        ++n;
    }
    // A first group cut short (the system's own writers give three strings) is the record; an
    // incomplete group after complete ones is dropped.
    if (!stored && n > 1)
        work.Store(record);
    return valid;
}

bool ReadEntityBomXData(const cad::Entity& entity, BomXData& record)
{
    const cad::XData data = entity.xData(kBomApplication);
    if (data.empty())
        return false;
    ParseBomXData(data, record, entity.bytesCodePage());
    return true;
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

int SetBomXData(cad::ObjectId id, BomTag record)
{
    const cad::XData list{{1001, kBomApplication},
                          {1000, TextFieldBytes(record.id)},
                          {1000, TextFieldBytes(record.name)},
                          {1000, TextFieldBytes(record.memo)}};
    return StoreXData<cad::DbObject>(id, list);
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
