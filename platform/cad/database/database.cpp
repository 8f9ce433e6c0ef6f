/*
 * Ids reach their database through a registry of live databases, keyed by serial number. Objects
 * are opened for read or write under reader, writer and notifying flags, and closing a write open
 * tells the database's reactors what changed. Extended data is kept as one packed block per
 * object. It is read back as parts by application and merged by application name on write. Each
 * symbol table keeps a list of record ids and a name index that maps names to 1-based places in
 * that list. The database hands out handles, adds objects under an owner, opens them, and builds
 * the standard tables and records.
 */
#include "cad/database.h"

#include "cad/app/reactorlist.h"
#include "cad/database/databaseaccess.h"
#include "cad/database/dxfformat.h"
#include "cad/database/keptgroups.h"
#include "cad/database/nameindex.h"
#include "cad/database/objectarena.h"
#include "cad/database/objecttable.h"
#include "cad/database/undogroup.h"
#include "cad/database/xdatapacker.h"
#include "cad/drawingtext.h"
#include "cad/entities.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace cad {

// The default id, with no database and no handle.
const ObjectId ObjectId::kNull{};

namespace {

// Live databases by serial number, so that an id never reaches a deleted database.
std::unordered_map<int32_t, Database*>& registry()
{
    // A function-local static, so the map exists on first use whatever order the statics are set
    // up in.
    static std::unordered_map<int32_t, Database*> r;
    return r;
}
// Incremented before use, so the first database gets serial 1.
int32_t g_lastSerial = 0;
// One guard for every database; isWriteAllowed consults it.
Database::WriteGuard g_writeGuard = nullptr;

// Only A to Z are folded. Every other byte, including those of 0x80 and above, compares as it is.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

// Lengths must match first. Then "Layer1" equals "LAYER1", but two names that differ in a byte
// outside A to Z do not match.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// An empty name, a space or tab at either end, any byte below 0x20 or any of the listed
// punctuation is refused. Bytes of 0x80 and above pass because of the unsigned cast.
bool isValidSymbolName(const std::string& name)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (name.empty() || blank(name.front()) || blank(name.back()))
        return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>/\\\":;?*|,=`").find(c) != std::string_view::npos)
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Ids and extended data

namespace {

// The name must already be in the database's bytes. The result is a null id when the table is
// missing, is not a symbol table, or has no such record.
ObjectId findRecordBytes(const Database& db, ObjectId table, const std::string& name)
{
    const auto* t = dynamic_cast<const SymbolTable*>(DatabaseAccess::lookup(db, table));
    ObjectId id;
    if (t)
        t->getAtBytes(name, id);
    return id;
}

ObjectId findRecord(const Database& db, ObjectId table, const std::string& name)
{
    // The text is converted to the database's code page before the lookup.
    return findRecordBytes(db, table, bytesOfText(textCodePage(&db), name));
}

}  // namespace

Database* ObjectId::database() const
{
    if (isNull())
        return nullptr;
    // The registry gives null for a serial whose database is gone, so the id never leads to a
    // deleted database.
    return Database::fromSerial(m_db);
}

bool ObjectId::isValid() const
{
    const Database* db = database();
    // An erased object still counts as valid; only its presence in the database matters.
    return db && DatabaseAccess::lookup(*db, *this) != nullptr;
}

bool ObjectId::isErased() const
{
    const Database* db = database();
    const DbObject* o = db ? DatabaseAccess::lookup(*db, *this) : nullptr;
    return o && o->isErased();
}

XDataItem::Kind XDataItem::kindOf(int code)
{
    // Codes outside the point, real and integer ranges count as strings, 1000 to 1005 among them.
    if (code >= 1010 && code <= 1013)
        return Kind::Point;
    if (code >= 1040 && code <= 1042)
        return Kind::Real;
    if (code >= 1060 && code <= 1071)
        return Kind::Integer;
    return Kind::String;
}

double XDataItem::real() const
{
    // A stored integer is widened to double. A string or a point reads as 0.
    if (auto d = std::get_if<double>(&value))
        return *d;
    if (auto i = std::get_if<int32_t>(&value))
        return *i;
    return 0;
}

int32_t XDataItem::integer() const
{
    if (auto i = std::get_if<int32_t>(&value))
        return *i;
    // A stored double is truncated toward zero.
    if (auto d = std::get_if<double>(&value))
        return static_cast<int32_t>(*d);
    return 0;
}

Point3d XDataItem::point() const
{
    if (auto p = std::get_if<Point3d>(&value))
        return *p;
    return {};
}

// ---------------------------------------------------------------------------------------------
// Objects

DbObject::~DbObject() = default;

void* DbObject::operator new(size_t size)
{
    // While a reader's arena scope is active, objects are placed in the arena; otherwise they come
    // from the heap.
    if (void* p = ObjectArena::allocateInScope(size))
        return p;
    return ::operator new(size);
}

void DbObject::operator delete(DbObject* p, std::destroying_delete_t)
{
    // Arena memory is only destroyed here, never freed one object at a time; it goes when the
    // arena is reset.
    const bool inArena = ObjectArena::owns(p);
    p->~DbObject();
    if (!inArena)
        ::operator delete(p);
}

void DbObject::operator delete(void* p)
{
    // The form a new-expression uses to release memory when the constructor throws, so arena
    // memory is left alone there too.
    if (!ObjectArena::owns(p))
        ::operator delete(p);
}

void DbObject::FreeBlock::operator()(char* p) const
{
    // Blocks from a reader's arena stay with the arena.
    if (!ObjectArena::owns(p))
        delete[] p;
}

namespace {

// A block of extended data: from the arena of a file being read, else from the heap.
char* newXDataBlock(size_t size)
{
    if (void* p = ObjectArena::allocateInScope(size))
        return static_cast<char*>(p);
    return new char[size];
}

}  // namespace

ErrorStatus DbObject::assertWriteEnabled()
{
    // Only an object in a database is marked modified, so setters on a loose object lead to no
    // notifications.
    if (!isWriteEnabled())
        return ErrorStatus::eNotOpenForWrite;
    if (m_db)
        m_modified = true;
    return ErrorStatus::eOk;
}

ErrorStatus DbObject::erase(bool erasing)
{
    if (!m_db)
        return ErrorStatus::eNotInDatabase;
    if (!m_writer)
        return ErrorStatus::eNotOpenForWrite;
    // No change, so the erase-changed flag stays as it is and nothing is reported.
    if (m_erased == erasing)
        return ErrorStatus::eOk;
    m_erased = erasing;
    // Toggled, not set. Erasing and then unerasing within one write open leaves it false, so
    // notifyClose reports no erase change.
    m_eraseChanged = !m_eraseChanged;
    // The attributes of a reference go with it.
    if (auto* ref = dynamic_cast<BlockReference*>(this))
        for (ObjectId a : ref->attributeIds())
            if (DbObject* att = m_db->lookup(a))
                att->m_erased = erasing;
    return ErrorStatus::eOk;
}

ErrorStatus DbObject::close()
{
    if (!m_db)
        return ErrorStatus::eOk;
    // Only a close of a write open notifies. A close with no open left does nothing.
    if (m_writer) {
        m_writer = false;
        m_db->notifyClose(this);
        return ErrorStatus::eOk;
    }
    if (m_readers > 0)
        --m_readers;
    return ErrorStatus::eOk;
}

ErrorStatus DbObject::upgradeOpen()
{
    if (!m_db || m_writer)
        return ErrorStatus::eOk;
    // Only the sole reader may upgrade, and not while reactors are being told, since tellReactors
    // holds a reader of its own.
    if (m_readers != 1 || m_notifying)
        return ErrorStatus::eWasOpenForRead;
    if (!m_db->isWriteAllowed())
        return ErrorStatus::eLockViolation;
    // The object is recorded before its flags change. Clearing modified and erase-changed means
    // only changes made during this write open are reported.
    m_db->recordBeforeWrite(this);
    m_readers = 0;
    m_writer = true;
    m_modified = m_eraseChanged = false;
    return ErrorStatus::eOk;
}

ErrorStatus DbObject::downgradeOpen()
{
    if (!m_db || !m_writer)
        return ErrorStatus::eOk;
    // Closing as a writer notifies first, and the reader is added after that.
    m_writer = false;
    m_db->notifyClose(this);
    ++m_readers;
    return ErrorStatus::eOk;
}

namespace {

// Merges the parts of `data` (each application's, its 1001 name first) into `xdata`: a part takes
// the place of its application's part where there is one, else it goes at the end; a part with no
// items removes its application's. The parts are found by name through a table, so that an object
// of many applications costs no more for each than one of a few.
void mergeXData(XData& xdata, XData& data)
{
    // The key is the ASCII-folded name, so parts match whatever their case; a name item that holds
    // no string gives an empty key.
    const auto folded = [](const XDataItem& nameItem) {
        std::string s = nameItem.string() ? *nameItem.string() : std::string();
        for (char& c : s)
            c = lowerAscii(c);
        return s;
    };
    // Each part as the range [begin, end) of the list it lies in.
    struct Part {
        XData* from;
        size_t begin, end;
    };
    std::vector<Part> parts;
    std::unordered_map<std::string, size_t> byName;
    // A part runs from index i up to the next 1001 item. Its first item is taken as the name
    // whatever its code.
    const auto eachPart = [](XData& x, auto onPart) {
        for (size_t i = 0; i < x.size();) {
            size_t j = i + 1;
            while (j < x.size() && x[j].code != 1001)
                ++j;
            onPart(i, j);
            i = j;
        }
    };
    eachPart(xdata, [&](size_t i, size_t j) {
        // Where the existing list names one application twice, only the first part is kept; the
        // later one is not in parts and is dropped from the merged result.
        if (byName.emplace(folded(xdata[i]), parts.size()).second)
            parts.push_back({&xdata, i, j});
    });
    constexpr size_t kGone = size_t(-1);
    eachPart(data, [&](size_t i, size_t j) {
        const auto it = byName.find(folded(data[i]));
        // A part holding only its name item (j == i + 1) removes that application's part. For
        // example, [1001 "APP"] deletes APP's data.
        if (it != byName.end() && j == i + 1) {
            parts[it->second].begin = kGone;
            byName.erase(it);
        } else if (it != byName.end()) {
            // The new part takes the old part's place, so the applications keep their order.
            parts[it->second] = {&data, i, j};
        } else if (j > i + 1) {
            byName.emplace(folded(data[i]), parts.size());
            parts.push_back({&data, i, j});
        }
    });
    // The result is built in a separate list because parts still point into xdata; both sources
    // are moved from and then replaced.
    XData merged;
    for (const Part& p : parts)
        if (p.begin != kGone)
            merged.insert(merged.end(), std::make_move_iterator(p.from->begin() + std::ptrdiff_t(p.begin)),
                          std::make_move_iterator(p.from->begin() + std::ptrdiff_t(p.end)));
    xdata = std::move(merged);
}

bool valueMatchesCode(const XDataItem& it)
{
    switch (XDataItem::kindOf(it.code)) {
    case XDataItem::Kind::String: return std::holds_alternative<std::string>(it.value);
    // Real accepts an integer value too, which matches how real() reads it.
    case XDataItem::Kind::Real: return std::holds_alternative<double>(it.value) || std::holds_alternative<int32_t>(it.value);
    case XDataItem::Kind::Integer: return std::holds_alternative<int32_t>(it.value);
    case XDataItem::Kind::Point: return std::holds_alternative<Point3d>(it.value);
    }
    return false;
}

}  // namespace

// In a database the object uses the database's code page; a loose object uses its own.
int DbObject::bytesCodePage() const { return m_db ? textCodePage(m_db) : m_looseCodePage; }

std::string DbObject::bytesOf(const std::string& text) const { return bytesOfText(bytesCodePage(), text); }

std::string DbObject::textOf(const std::string& bytes) const { return textOfBytes(bytesCodePage(), bytes); }

// Only the string values of the extended data change. The block is unpacked, recoded and packed
// again.
void DbObject::recodeTexts(int from, int to)
{
    if (!m_xdata)
        return;
    XData x = unpackXData();
    for (XDataItem& it : x)
        if (auto* s = std::get_if<std::string>(&it.value))
            *s = recodeText(*s, from, to);
    packXData(x);
}

ErrorStatus DbObject::checkNewOwned(const DbObject* object) const
{
    // The checks run in order: null, already owned by a database, this object not in one, not open
    // for write.
    if (!object)
        return ErrorStatus::eNullObjectId;
    if (object->database())
        return ErrorStatus::eAlreadyInDb;
    if (!database())
        return ErrorStatus::eNotInDatabase;
    if (!isWriteEnabled())
        return ErrorStatus::eNotOpenForWrite;
    return ErrorStatus::eOk;
}

// The packed form of extended data: see xdatapacker.h.
namespace {

char* copyOfBlock(std::string_view block)
{
    char* p = newXDataBlock(block.size());
    std::memcpy(p, block.data(), block.size());
    return p;
}

}  // namespace

void DbObject::packXData(const XData& data)
{
    // An empty list frees the block, so a null m_xdata means there is no extended data.
    if (data.empty()) {
        m_xdata.reset();
        return;
    }
    XDataPacker packer;
    for (const XDataItem& it : data)
        packer.add(it);
    m_xdata.reset(copyOfBlock(packer.block()));
}

bool XDataPart::next(XDataItemView& item)
{
    if (m_at == m_end)
        return false;
    // Each item is an int16 code and then a tag byte: 0 is a string with a uint32 length, 1 a
    // double, 2 an int32, anything else a point of three doubles.
    item.code = takePacked<int16_t>(m_at);
    switch (*m_at++) {
    case 0: {
        const auto size = takePacked<uint32_t>(m_at);
        // The view points into the block and lasts as long as the block is not replaced.
        item.value = std::string_view(m_at, size);
        m_at += size;
        break;
    }
    case 1: item.value = takePacked<double>(m_at); break;
    case 2: item.value = takePacked<int32_t>(m_at); break;
    default: {
        Point3d pt;
        pt.x = takePacked<double>(m_at);
        pt.y = takePacked<double>(m_at);
        pt.z = takePacked<double>(m_at);
        item.value = pt;
    }
    }
    return true;
}

XDataPart DbObject::xDataBytesPart(std::string_view appBytes) const
{
    XDataPart part;
    if (!m_xdata)
        return part;
    const char* p = m_xdata.get();
    const char* const end = p + takePacked<uint32_t>(p);
    // An empty application name gives every item.
    if (appBytes.empty()) {
        part.m_at = p;
        part.m_end = end;
        return part;
    }
    // From the application's name up to the next name.
    XDataPart walk;
    walk.m_at = p;
    walk.m_end = end;
    XDataItemView item;
    // at is the position before each item is read, so the part begins at its 1001 name item and
    // ends just before the next 1001 item. Names compare case-insensitively, and the first
    // matching part is taken.
    for (const char* at = p; walk.next(item); at = walk.m_at) {
        if (item.code != 1001)
            continue;
        if (part.m_at) {
            part.m_end = at;
            return part;
        }
        if (const std::string_view* name = item.bytes(); name && sameName(*name, appBytes))
            part.m_at = at;
    }
    // A matching part that is last runs to the end of the block. No match leaves the part empty.
    if (part.m_at)
        part.m_end = end;
    return part;
}

XData DbObject::unpackXData(const std::string& appBytes) const
{
    XData x;
    XDataPart part = xDataBytesPart(appBytes);
    XDataItemView item;
    while (part.next(item)) {
        if (const std::string_view* s = item.bytes())
            x.emplace_back(item.code, std::string(*s));
        else if (const double* d = std::get_if<double>(&item.value))
            x.emplace_back(item.code, *d);
        else if (const int32_t* i = std::get_if<int32_t>(&item.value))
            x.emplace_back(item.code, *i);
        else
            x.emplace_back(item.code, std::get<Point3d>(item.value));
    }
    return x;
}

void DbObject::copyXDataFrom(const DbObject& o)
{
    // The block is copied, so the two objects never share one.
    m_xdata.reset(o.m_xdata ? copyOfBlock(DatabaseAccess::packedXData(o)) : nullptr);
}

std::string_view DatabaseAccess::packedXData(const DbObject& o)
{
    if (!o.m_xdata)
        return {};
    uint32_t size = 0;
    // The block's total size is its first four bytes, read with memcpy because the block may not
    // be aligned.
    std::memcpy(&size, o.m_xdata.get(), 4);
    return {o.m_xdata.get(), size};
}

void DatabaseAccess::setPackedXData(DbObject& o, std::string_view block)
{
    // The objects a reader makes share equal blocks in its arena: a block is never changed in
    // place, and arena memory goes with the arena, not with each object.
    if (const char* shared = ObjectArena::shareInScope(block))
        o.m_xdata.reset(const_cast<char*>(shared));
    else
        o.m_xdata.reset(copyOfBlock(block));
}

XData DbObject::xDataBytes(const std::string& appBytes) const { return unpackXData(appBytes); }

XData DbObject::xData(const std::string& app) const
{
    // The application name is turned into this object's bytes, and the string values are turned
    // back into text.
    XData x = xDataBytes(bytesOf(app));
    for (XDataItem& it : x)
        if (auto* s = std::get_if<std::string>(&it.value))
            *s = textOf(*s);
    return x;
}

ErrorStatus DbObject::setXData(const XData& data)
{
    // A copy, so the caller's list keeps its texts.
    XData bytes = data;
    for (XDataItem& it : bytes)
        if (auto* s = std::get_if<std::string>(&it.value))
            *s = bytesOf(*s);
    return setXDataBytes(std::move(bytes));
}

ErrorStatus DbObject::setXDataBytes(XData data)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    // An empty list changes nothing; a part is removed by giving only its name item.
    if (data.empty())
        return ErrorStatus::eOk;
    if (data.front().code != 1001)
        return ErrorStatus::eInvalidInput;
    // Check everything before storing anything.
    for (const XDataItem& it : data) {
        // Each code must be in 1000 to 1071 with a value of its kind, each 1001 name must be
        // non-empty, and in a database it must be registered. A loose object skips the
        // registration check.
        if (it.code < 1000 || it.code > 1071 || !valueMatchesCode(it))
            return ErrorStatus::eInvalidInput;
        if (it.code == 1001) {
            const std::string& name = *it.string();
            if (name.empty())
                return ErrorStatus::eInvalidInput;
            if (m_db && findRecordBytes(*m_db, m_db->regAppTableId(), name).isNull())
                return ErrorStatus::eRegappIdNotFound;
        }
    }
    // Nothing is stored until every item has passed the checks.
    XData xdata = unpackXData();
    mergeXData(xdata, data);
    packXData(xdata);
    return ErrorStatus::eOk;
}

// ---------------------------------------------------------------------------------------------
// Symbol table records

ErrorStatus SymbolTableRecord::setName(const std::string& name) { return setNameBytes(bytesOf(name)); }

void SymbolTableRecord::recodeTexts(int from, int to)
{
    DbObject::recodeTexts(from, to);
    // The name goes through putName, so the table's index follows the recoded name.
    putName(recodeText(m_name, from, to));
}

void LayerTableRecord::recodeTexts(int from, int to)
{
    SymbolTableRecord::recodeTexts(from, to);
    recodeEach(from, to, m_linetype);
}

void LinetypeTableRecord::recodeTexts(int from, int to)
{
    SymbolTableRecord::recodeTexts(from, to);
    recodeEach(from, to, m_comments);
}

void TextStyleTableRecord::recodeTexts(int from, int to)
{
    SymbolTableRecord::recodeTexts(from, to);
    recodeEach(from, to, m_file, m_bigFont);
}

void BlockTableRecord::recodeTexts(int from, int to)
{
    SymbolTableRecord::recodeTexts(from, to);
    recodeEach(from, to, m_comments);
}

ErrorStatus SymbolTableRecord::setNameBytes(const std::string& name)
{
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    if (name.empty())
        return ErrorStatus::eInvalidInput;
    // A name in use by another record of the same table is refused.
    if (Database* db = database()) {
        if (DbObject* owner = DatabaseAccess::lookup(*db, ownerId()))
            if (auto* table = dynamic_cast<SymbolTable*>(owner)) {
                ObjectId other;
                // The record's own entry does not count, so a change of case, such as "Wall" to
                // "WALL", passes.
                if (table->getAtBytes(name, other) == ErrorStatus::eOk && other != objectId())
                    return ErrorStatus::eDuplicateRecordName;
            }
    }
    // What names the record follows it (the same name in another case too).
    if (Database* db = database(); db && !m_name.empty()) {
        const std::string_view kind = dxfName();
        // References are renamed while m_name still holds the old name. A block record is named as
        // the BLOCK kind.
        DatabaseAccess::renameReferences(*db, {kind == "BLOCK_RECORD" ? "BLOCK" : kind, m_name, name});
    }
    putName(name);
    return ErrorStatus::eOk;
}

void SymbolTableRecord::putName(std::string name)
{
    // Exact bytes are compared, so a change of case still updates the table's index.
    if (name == m_name)
        return;
    if (Database* db = database())
        if (auto* table = dynamic_cast<SymbolTable*>(DatabaseAccess::lookup(*db, ownerId())))
            table->renameRecord(objectId(), m_name, name);
    // The table is told before m_name changes, since renameRecord looks up the old name.
    m_name = std::move(name);
}

void DatabaseAccess::setName(SymbolTableRecord& r, const std::string& name) { r.putName(name); }

// These setters check only the write open; the values are stored as given.
#define CAD_SETTER(Class, Name, Type, member)      \
    ErrorStatus Class::Name(Type v)                \
    {                                              \
        if (ErrorStatus es = assertWriteEnabled(); \
            es != ErrorStatus::eOk)                \
            return es;                             \
        member = v;                                \
        return ErrorStatus::eOk;                   \
    }

ErrorStatus LayerTableRecord::setColorIndex(int c)
{
    // The range is checked before assertWriteEnabled, so a refused colour does not mark the record
    // modified.
    if (c < 1 || c > 255)
        return ErrorStatus::eInvalidInput;
    if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    m_color = c;
    return ErrorStatus::eOk;
}
CAD_SETTER(LayerTableRecord, setLinetypeBytes, const std::string&, m_linetype)
CAD_SETTER(LayerTableRecord, setIsOff, bool, m_off)
CAD_SETTER(LayerTableRecord, setIsFrozen, bool, m_frozen)
CAD_SETTER(LayerTableRecord, setIsLocked, bool, m_locked)
CAD_SETTER(LinetypeTableRecord, setCommentsBytes, const std::string&, m_comments)
CAD_SETTER(LinetypeTableRecord, setDashes, const std::vector<double>&, m_dashes)
CAD_SETTER(TextStyleTableRecord, setFileNameBytes, const std::string&, m_file)
CAD_SETTER(TextStyleTableRecord, setBigFontFileNameBytes, const std::string&, m_bigFont)
CAD_SETTER(TextStyleTableRecord, setTextSize, double, m_size)
CAD_SETTER(TextStyleTableRecord, setXScale, double, m_xScale)
CAD_SETTER(TextStyleTableRecord, setObliquingAngle, double, m_oblique)
CAD_SETTER(BlockTableRecord, setOrigin, const Point3d&, m_origin)
CAD_SETTER(BlockTableRecord, setCommentsBytes, const std::string&, m_comments)
#undef CAD_SETTER

double LinetypeTableRecord::patternLength() const
{
    // For dashes {0.5, -0.25, 0} the length is 0.75.
    double l = 0;
    for (double d : m_dashes)
        l += std::fabs(d);
    return l;
}

// ---------------------------------------------------------------------------------------------
// Blocks

bool BlockTableRecord::isLayout() const
{
    const std::string& name = getNameBytes();
    // The model and paper space names count, and so does a longer name whose first twelve bytes
    // equal the paper space name.
    return sameName(name, kModelSpace) || sameName(name, kPaperSpace) ||
           (name.size() > 12 && sameName(name.substr(0, 12), kPaperSpace));
}

// An anonymous block starts with '*' and is not a layout.
bool BlockTableRecord::isAnonymous() const { return !getNameBytes().empty() && getNameBytes()[0] == '*' && !isLayout(); }

bool BlockTableRecord::hasAttributeDefinitions() const
{
    Database* db = database();
    // Ids that no longer resolve and erased definitions are skipped.
    for (ObjectId id : m_entities) {
        const DbObject* o = db ? DatabaseAccess::lookup(*db, id) : nullptr;
        const Entity* e = o ? o->asEntity() : nullptr;
        if (e && !e->isErased() && e->entityType() == EntityType::AttributeDefinition)
            return true;
    }
    return false;
}

ErrorStatus BlockTableRecord::appendAcDbEntity(ObjectId& id, Entity* entity)
{
    id = {};
    if (ErrorStatus es = checkNewOwned(entity); es != ErrorStatus::eOk)
        return es;
    Database* db = database();
    // A loose entity's texts are recoded into the database's code page before it is added.
    DatabaseAccess::recodeFor(*entity, *db);
    std::unique_ptr<DbObject> owned(entity);
    id = db->addObjectRaw(owned, objectId());
    if (id.isNull()) {
        // addObjectRaw did not keep the object, so the unique_ptr lets go and the caller still
        // owns it.
        owned.release();  // still the caller's
        return ErrorStatus::eInvalidInput;
    }
    m_entities.push_back(id);
    DatabaseAccess::openAsNew(*entity);
    return ErrorStatus::eOk;
}

ErrorStatus BlockTableRecord::appendAcDbEntity(Entity* entity)
{
    ObjectId id;
    return appendAcDbEntity(id, entity);
}

ErrorStatus BlockTableRecord::newIterator(std::unique_ptr<BlockTableRecordIterator>& it, bool atBeginning,
                                          bool skipErased) const
{
    // The iterator works on a copy of the ids, so entities appended while it runs are not seen.
    it.reset(new BlockTableRecordIterator(m_entities, skipErased));
    it->start(atBeginning);
    return ErrorStatus::eOk;
}

std::vector<ObjectId> BlockTableRecord::entityIds(bool includeErased) const
{
    if (includeErased)
        return m_entities;
    std::vector<ObjectId> r;
    for (ObjectId id : m_entities)
        if (!id.isErased())
            r.push_back(id);
    return r;
}

BlockTableRecordIterator::BlockTableRecordIterator(std::vector<ObjectId> ids, bool skipErased)
    : m_ids(std::move(ids)), m_skipErased(skipErased)
{
}

void BlockTableRecordIterator::start(bool atBeginning)
{
    // On an empty list a backward start gives -1, which done() reports.
    m_pos = atBeginning ? 0 : long(m_ids.size()) - 1;
    skip(atBeginning);
}

bool BlockTableRecordIterator::done() const { return m_pos < 0 || m_pos >= long(m_ids.size()); }

void BlockTableRecordIterator::step(bool forward)
{
    if (done())
        return;
    m_pos += forward ? 1 : -1;
    skip(forward);
}

void BlockTableRecordIterator::skip(bool forward)
{
    // Erased ids are passed over in the same direction the iterator moves.
    while (m_skipErased && !done() && m_ids[m_pos].isErased())
        m_pos += forward ? 1 : -1;
}

ObjectId BlockTableRecordIterator::objectId() const { return done() ? ObjectId{} : m_ids[m_pos]; }

ErrorStatus BlockTableRecordIterator::getEntity(Entity*& entity, OpenMode mode, bool openErased) const
{
    entity = nullptr;
    if (done())
        return ErrorStatus::eInvalidIndex;
    return openObject(entity, m_ids[m_pos], mode, openErased);
}

// ---------------------------------------------------------------------------------------------
// Symbol tables

bool SymbolTable::has(const std::string& name) const
{
    ObjectId id;
    return getAt(name, id) == ErrorStatus::eOk;
}

ErrorStatus SymbolTable::getAt(const std::string& name, ObjectId& id, bool getErased) const
{
    return getAtBytes(bytesOf(name), id, getErased);
}

SymbolTable::SymbolTable() : m_names(std::make_unique<NameIndex>()) {}

SymbolTable::~SymbolTable() = default;

ErrorStatus SymbolTable::getAtBytes(std::string_view name, ObjectId& id, bool getErased) const
{
    id = {};
    Database* db = database();
    if (!db)
        return ErrorStatus::eNotInDatabase;
    // The index only narrows the search. The predicate confirms each candidate place by erased
    // state and a case-insensitive name match; 0 means none was found.
    const uint32_t found = m_names->find(name, [&](uint32_t place) {
        const auto* rec = static_cast<const SymbolTableRecord*>(DatabaseAccess::lookup(*db, m_records[place - 1]));
        return rec && (getErased || !rec->isErased()) && sameName(rec->getNameBytes(), name);
    });
    if (found == 0)
        return ErrorStatus::eKeyNotFound;
    id = m_records[found - 1];
    return ErrorStatus::eOk;
}

// The index holds each record's place in the list, counted from 1.
void SymbolTable::appendRecord(ObjectId id, std::string_view nameBytes)
{
    m_records.push_back(id);
    m_names->insert(nameBytes, uint32_t(m_records.size()));
}

void SymbolTable::renameRecord(ObjectId id, std::string_view from, std::string_view to)
{
    uint32_t place = 0;
    // Several places can hold the same name (an erased record and its replacement), so the entry
    // is chosen by id.
    m_names->erase(from, [&](uint32_t p) {
        if (m_records[p - 1] != id)
            return false;
        place = p;
        return true;
    });
    // A record that was not in the index is not added to it.
    if (place != 0)
        m_names->insert(to, place);
}

void DatabaseAccess::reserveRecords(SymbolTable& t, size_t n)
{
    // With room for the standard records (ensureDefaults) that a reader adds after a file's.
    constexpr size_t kStandardRecords = 3;
    // Reserving both the list and the index spares them from growing while a file's records are
    // added.
    t.m_records.reserve(n + kStandardRecords);
    t.m_names->reserve(n + kStandardRecords);
}

void SymbolTable::removeRecord(ObjectId id, std::string_view nameBytes)
{
    if (!m_records.empty() && m_records.back() == id) {
        // The last added, as what an undo takes back mostly is.
        m_names->erase(nameBytes, [&](uint32_t p) { return p == m_records.size(); });
        m_records.pop_back();
        return;
    }
    m_records.erase(std::remove(m_records.begin(), m_records.end(), id), m_records.end());
    // The places after it moved: the index is made again.
    m_names->clear();
    const Database* db = database();
    for (size_t k = 0; k < m_records.size(); ++k)
        if (const auto* rec = db ? static_cast<const SymbolTableRecord*>(DatabaseAccess::lookup(*db, m_records[k])) : nullptr)
            m_names->insert(rec->getNameBytes(), uint32_t(k + 1));
}

ErrorStatus SymbolTable::getAt(const std::string& name, SymbolTableRecord*& rec, OpenMode mode, bool openErased) const
{
    rec = nullptr;
    ObjectId id;
    // Erased records are found only when openErased asks for them.
    if (ErrorStatus es = getAt(name, id, openErased); es != ErrorStatus::eOk)
        return es;
    return openObject(rec, id, mode, openErased);
}

ErrorStatus SymbolTable::add(ObjectId& id, SymbolTableRecord* record)
{
    id = {};
    if (ErrorStatus es = checkNewOwned(record); es != ErrorStatus::eOk)
        return es;
    Database* db = database();
    if (!accepts(record))
        return ErrorStatus::eNotThatKindOfClass;
    if (record->getNameBytes().empty())
        return ErrorStatus::eInvalidInput;
    DatabaseAccess::recodeFor(*record, *db);
    ObjectId same;
    // The duplicate check runs after recoding, since names are compared in the database's bytes.
    if (getAtBytes(record->getNameBytes(), same) == ErrorStatus::eOk)
        return ErrorStatus::eDuplicateRecordName;
    std::unique_ptr<DbObject> owned(record);
    id = db->addObjectRaw(owned, objectId());
    if (id.isNull()) {
        owned.release();  // still the caller's
        return ErrorStatus::eInvalidInput;
    }
    appendRecord(id, record->getNameBytes());
    DatabaseAccess::openAsNew(*record);
    return ErrorStatus::eOk;
}

ErrorStatus SymbolTable::add(SymbolTableRecord* record)
{
    ObjectId id;
    return add(id, record);
}

std::vector<ObjectId> SymbolTable::recordIds(bool includeErased) const
{
    if (includeErased)
        return m_records;
    std::vector<ObjectId> r;
    for (ObjectId id : m_records)
        if (!id.isErased())
            r.push_back(id);
    return r;
}

// ---------------------------------------------------------------------------------------------
// The database

Database::Database(bool buildDefaultDrawing)
    : m_objects(std::make_unique<ObjectTable>()), m_dwgCodePage(systemDwgCodePage())
{
    // The database is registered under a fresh serial, so ids can reach it.
    m_serial = ++g_lastSerial;
    registry()[m_serial] = this;
    if (buildDefaultDrawing)
        ensureDefaults();
}

Database::~Database()
{
    // The database is unregistered before its objects go, so ids resolve to null while they are
    // cleared.
    registry().erase(m_serial);
    m_objects->clear();
}

Database* Database::fromSerial(int32_t serial)
{
    auto it = registry().find(serial);
    return it == registry().end() ? nullptr : it->second;
}

DbObject* Database::lookup(ObjectId id) const
{
    // Ids of other databases never resolve here.
    if (id.databaseSerial() != m_serial)
        return nullptr;
    return m_objects->find(id.handle());
}

ObjectId Database::objectIdOfHandle(uint64_t handle) const
{
    return m_objects->contains(handle) ? ObjectId(m_serial, handle) : ObjectId{};
}

uint64_t Database::subentityHandle(ObjectId owner, int index)
{
    const auto key = std::make_pair(owner.handle(), index);
    if (auto it = m_subHandles.find(key); it != m_subHandles.end())
        return it->second;
    // The handle the file gave it, while nothing else took it.
    uint64_t h = m_kept ? m_kept->sequenceHandle(owner.handle(), index) : 0;
    // The file's handle is kept unless an object or another subentity holds it; otherwise a new
    // handle is made.
    if (h == 0 || m_objects->contains(h) || m_subentities.count(h))
        h = newId(0).handle();
    // A zero handle from newId means none is free.
    if (h == 0)
        return 0;  // no handle is free
    m_subHandles[key] = h;
    m_subentities[h] = key;
    return h;
}

bool Database::subentityOf(uint64_t handle, ObjectId& owner, int& index) const
{
    auto it = m_subentities.find(handle);
    if (it == m_subentities.end()) {
        // One the file gave that no list reached yet: its owner's part, unless that took another.
        uint64_t o = 0;
        int i = 0;
        // An object's handle is never a subentity's. A kept pair that has already been given
        // another handle is refused too.
        if (!m_kept || m_objects->contains(handle) || !m_kept->sequenceOf(handle, o, i))
            return false;
        if (auto taken = m_subHandles.find({o, i}); taken != m_subHandles.end() && taken->second != handle)
            return false;
        owner = ObjectId(m_serial, o);
        index = i;
        return true;
    }
    owner = ObjectId(m_serial, it->second.first);
    index = it->second.second;
    return true;
}

void Database::noteHandle(uint64_t handle)
{
    // Past the top there is nothing left above (0).
    if (m_nextHandle != 0 && handle >= m_nextHandle)
        m_nextHandle = handle + 1;
}

ObjectId Database::newId(uint64_t wanted)
{
    const auto free = [this](uint64_t h) { return h != 0 && !m_objects->contains(h) && !m_subentities.count(h); };
    // A wanted handle of 0 is never free.
    if (free(wanted)) {
        noteHandle(wanted);
        return {m_serial, wanted};
    }
    // Above every handle given so far, while the top is not reached; then the free handles from
    // the lowest up. A handle never wraps to 0.
    for (; m_nextHandle != 0; ++m_nextHandle)
        if (free(m_nextHandle)) {
            ++m_handlesMade;
            return {m_serial, m_nextHandle++};
        }
    for (; m_lowHandle != 0; ++m_lowHandle)
        if (free(m_lowHandle) && !(m_kept && m_kept->uses(m_lowHandle))) {
            ++m_handlesMade;
            return {m_serial, m_lowHandle++};
        }
    // A null id when every handle is taken.
    return {};
}

ObjectId Database::addObjectRaw(std::unique_ptr<DbObject>& obj, ObjectId owner, uint64_t handle)
{
    DbObject& o = *obj;
    // The handle wanted is taken where it is free (as the file's handles mostly are).
    if (handle != 0 && !m_subentities.count(handle)) {
        o.m_handle = handle;
        if (m_objects->insert(handle, obj)) {
            o.m_db = this;
            o.m_ownerHandle = owner.handle();
            noteHandle(handle);
            recordAdded(handle);
            return {m_serial, handle};
        }
    }
    const ObjectId id = newId(handle);
    o.m_handle = id.handle();
    if (id.isNull() || !m_objects->insert(id.handle(), obj)) {
        // On failure the object's handle is cleared again and the object is not tied to this
        // database.
        o.m_handle = 0;
        return {};
    }
    o.m_db = this;
    o.m_ownerHandle = owner.handle();
    recordAdded(id.handle());
    return id;
}

ObjectId Database::addObjectRaw(std::unique_ptr<DbObject>&& obj, ObjectId owner, uint64_t handle)
{
    return addObjectRaw(obj, owner, handle);
}

ErrorStatus Database::openObject(DbObject*& obj, ObjectId id, OpenMode mode, bool openErased)
{
    obj = nullptr;
    if (id.isNull())
        return ErrorStatus::eNullObjectId;
    if (id.databaseSerial() != m_serial)
        return ErrorStatus::eNotInDatabase;
    DbObject* o = lookup(id);
    if (!o)
        return ErrorStatus::eKeyNotFound;
    // Erased objects open only when openErased asks for it.
    if (o->m_erased && !openErased)
        return ErrorStatus::eWasErased;
    if (mode == OpenMode::ForWrite) {
        // A write open needs the guard's leave and no writer, readers or notification in progress.
        // The object is recorded before the open.
        if (!isWriteAllowed())
            return ErrorStatus::eLockViolation;
        if (o->m_writer)
            return ErrorStatus::eWasOpenForWrite;
        if (o->m_readers > 0 || o->m_notifying)
            return ErrorStatus::eWasOpenForRead;
        recordBeforeWrite(o);
        o->m_writer = true;
        o->m_modified = o->m_eraseChanged = false;
    } else {
        // Many readers may open at once, but not while a writer holds the object.
        if (o->m_writer)
            return ErrorStatus::eWasOpenForWrite;
        ++o->m_readers;
    }
    obj = o;
    return ErrorStatus::eOk;
}

void Database::notifyClose(DbObject* obj)
{
    const bool appended = obj->m_appendPending;
    const bool erasedChanged = obj->m_eraseChanged;
    const bool modified = obj->m_modified;
    // The flags are cleared before the reactors run, so a reactor that opens and closes the object
    // does not report the same change again.
    obj->m_appendPending = obj->m_eraseChanged = obj->m_modified = false;
    if (!appended && !erasedChanged && !modified)
        return;
    tellReactors(obj, appended, erasedChanged, modified);
}

void Database::tellReactors(DbObject* obj, bool appended, bool erasedChanged, bool modified)
{
    // The reactors see the object open for read.
    ++obj->m_readers;
    // While the reactors run, the object counts as open for read, so a write open or an upgrade of
    // it is refused.
    obj->m_notifying = true;
    detail::notifyReactors(m_reactors, [&](DatabaseReactor* r) {
        // An append is reported alone. Otherwise an erase change and a modification are each
        // reported.
        if (appended) {
            r->objectAppended(this, obj);
        } else {
            if (erasedChanged)
                r->objectErased(this, obj, obj->m_erased);
            if (modified)
                r->objectModified(this, obj);
        }
    });
    obj->m_notifying = false;
    --obj->m_readers;
}

void Database::setWriteGuard(WriteGuard guard) { g_writeGuard = guard; }

// With no guard set, writes are allowed.
bool Database::isWriteAllowed() const { return !g_writeGuard || g_writeGuard(*this); }

void Database::addReactor(DatabaseReactor* r)
{
    // Null reactors and ones already added are ignored.
    if (r && std::find(m_reactors.begin(), m_reactors.end(), r) == m_reactors.end())
        m_reactors.push_back(r);
}

void Database::removeReactor(DatabaseReactor* r)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), r), m_reactors.end());
}

template <class T>
ErrorStatus Database::getTable(T*& t, ObjectId id, OpenMode mode)
{
    return cad::openObject(t, id, mode);
}

ErrorStatus Database::getBlockTable(BlockTable*& t, OpenMode mode) { return getTable(t, m_blockTable, mode); }
ErrorStatus Database::getLayerTable(LayerTable*& t, OpenMode mode) { return getTable(t, m_layerTable, mode); }
ErrorStatus Database::getLinetypeTable(LinetypeTable*& t, OpenMode mode) { return getTable(t, m_linetypeTable, mode); }
ErrorStatus Database::getTextStyleTable(TextStyleTable*& t, OpenMode mode)
{
    return getTable(t, m_textStyleTable, mode);
}
ErrorStatus Database::getRegAppTable(RegAppTable*& t, OpenMode mode) { return getTable(t, m_regAppTable, mode); }

// The layout names are looked up as bytes, as they stand.
ObjectId Database::modelSpaceId() const { return blockIdBytes(kModelSpace); }
ObjectId Database::paperSpaceId() const { return blockIdBytes(kPaperSpace); }
ObjectId Database::blockIdBytes(const std::string& name) const { return findRecordBytes(*this, m_blockTable, name); }
ObjectId Database::layerIdBytes(const std::string& name) const { return findRecordBytes(*this, m_layerTable, name); }
ObjectId Database::linetypeIdBytes(const std::string& name) const { return findRecordBytes(*this, m_linetypeTable, name); }
ObjectId Database::textStyleIdBytes(const std::string& name) const { return findRecordBytes(*this, m_textStyleTable, name); }
ObjectId Database::blockId(const std::string& name) const { return findRecord(*this, m_blockTable, name); }
ObjectId Database::layerId(const std::string& name) const { return findRecord(*this, m_layerTable, name); }
ObjectId Database::linetypeId(const std::string& name) const { return findRecord(*this, m_linetypeTable, name); }
ObjectId Database::textStyleId(const std::string& name) const { return findRecord(*this, m_textStyleTable, name); }

bool Database::registerApplication(const std::string& name)
{
    if (name.empty())
        return false;
    if (isApplicationRegistered(name))
        return true;
    auto* t = dynamic_cast<SymbolTable*>(lookup(m_regAppTable));
    if (!t)
        return false;
    auto rec = std::make_unique<RegAppTableRecord>();
    // The name is converted to the database's bytes, as findRecord does when the name is checked.
    DatabaseAccess::setName(*rec, bytesOfText(textCodePage(this), name));
    return !DatabaseAccess::addRecord(*this, *t, std::move(rec)).isNull();
}

bool Database::isApplicationRegistered(const std::string& name) const
{
    return !name.empty() && !findRecord(*this, m_regAppTable, name).isNull();
}

std::string Database::clayer() const { return textOfBytes(textCodePage(this), m_clayer); }
std::string Database::celtype() const { return textOfBytes(textCodePage(this), m_celtype); }
std::string Database::textstyle() const { return textOfBytes(textCodePage(this), m_textstyle); }
ErrorStatus Database::setClayer(const std::string& layer) { return setClayerBytes(bytesOfText(textCodePage(this), layer)); }
void Database::setCeltype(const std::string& lt) { m_celtype = bytesOfText(textCodePage(this), lt); }
ErrorStatus Database::setTextstyle(const std::string& style)
{
    return setTextstyleBytes(bytesOfText(textCodePage(this), style));
}

ErrorStatus Database::setClayerBytes(const std::string& layer)
{
    // The current layer must name an existing layer record.
    if (layerIdBytes(layer).isNull())
        return ErrorStatus::eKeyNotFound;
    m_clayer = layer;
    return ErrorStatus::eOk;
}

ErrorStatus Database::setTextstyleBytes(const std::string& style)
{
    if (textStyleIdBytes(style).isNull())
        return ErrorStatus::eKeyNotFound;
    m_textstyle = style;
    return ErrorStatus::eOk;
}

Extents3d Database::extents(ObjectId block) const
{
    Extents3d ext;
    // A null block means model space.
    if (block.isNull())
        block = modelSpaceId();
    const auto* btr = dynamic_cast<const BlockTableRecord*>(lookup(block));
    if (!btr)
        return ext;
    // The extents of the entities that are not erased are joined. Entities that give no extents
    // are skipped, and no entities leave the result empty.
    for (ObjectId id : btr->m_entities) {
        const DbObject* o = lookup(id);
        const Entity* e = o ? o->asEntity() : nullptr;
        Extents3d x;
        if (e && !e->isErased() && e->getGeomExtents(x) == ErrorStatus::eOk)
            ext.addExt(x);
    }
    return ext;
}

void Database::clear()
{
    m_undoGroups.clear();
    // An open undo group is replaced by an empty one, so recording goes on after the clear.
    if (m_undoOpen)
        m_undoOpen = std::make_unique<UndoGroup>();
    m_objects->clear();
    if (m_arena)
        m_arena->reset();
    // Handles are given out from 1 again.
    m_nextHandle = m_lowHandle = 1;
    m_blockTable = m_layerTable = m_linetypeTable = m_textStyleTable = m_regAppTable = {};
    m_clayer = kLayerZero;
    m_celtype = kByLayer;
    m_textstyle = kStandardStyle;
    m_cecolor = kColorByLayer;
    m_insbase = {};
    m_ucs = {};
    m_view.reset();
    m_preview.clear();
    m_kept.reset();
    m_dwgCodePage = systemDwgCodePage();
    m_dxfVersion.clear();
    m_subHandles.clear();
    m_subentities.clear();
}

KeptGroups& DatabaseAccess::kept(Database& db)
{
    if (!db.m_kept)
        db.m_kept = std::make_unique<KeptGroups>();
    return *db.m_kept;
}

bool KeptGroups::holds(const Groups* extras, int code)
{
    if (extras)
        for (const auto& [c, v] : *extras)
            if (c == code)
                return true;
    return false;
}

long KeptGroups::otherFlags(const Groups* extras)
{
    if (extras && !extras->empty())
        if (const auto [code, v] = *extras->begin(); code == kFlags)
            return dxf::toLong(std::string(v));
    return 0;
}

bool KeptGroups::uses(uint64_t handle) const
{
    // (Asked while a file is read, by a search that wrapped past the top: made again once more
    // has been kept since.)
    size_t kept = objects.size() + blockEnds.size() + sequences.size();
    for (const auto& [name, groups] : tables)
        kept += groups.size() + 1;
    for (const Section& section : sections)
        kept += section.groups.size() + 1;
    // The cache is rebuilt only when the count of kept entries has changed. 0 is put in, so handle
    // 0 always counts as used.
    if (m_handles.empty() || kept != m_handlesFrom) {
        m_handlesFrom = kept;
        m_handles.clear();
        m_handles.insert(0);
        for (const auto& [block, ends] : blockEnds)
            m_handles.insert({ends.first, ends.second});
        for (const auto& [owner, handles] : sequences)
            m_handles.insert(handles.begin(), handles.end());
        const auto add = [&](const Groups& groups) {
            for (const auto& [code, v] : groups)
                if (code == 5 || code == 105)
                    m_handles.insert(dxf::toHandle(std::string(v)));
        };
        add(objects);
        for (const auto& [name, groups] : tables)
            add(groups);
        for (const Section& section : sections)
            add(section.groups);
    }
    return m_handles.count(handle) != 0;
}

void DatabaseAccess::setTable(Database& db, const std::string& kind, ObjectId id)
{
    if (kind == kBlockTableName)
        db.m_blockTable = id;
    else if (kind == kLayerTableName)
        db.m_layerTable = id;
    else if (kind == kLinetypeTableName)
        db.m_linetypeTable = id;
    else if (kind == kTextStyleTableName)
        db.m_textStyleTable = id;
    else if (kind == kRegAppTableName)
        db.m_regAppTable = id;
}

void DatabaseAccess::recodeFor(DbObject& o, const Database& db)
{
    const int to = textCodePage(&db);
    // An object already in a database, or already in this code page, is left as it is.
    if (o.m_db || o.m_looseCodePage == to)
        return;
    o.recodeTexts(o.m_looseCodePage, to);
    o.m_looseCodePage = to;  // so that the object still reads right when it is not added after all
}

ObjectArena& DatabaseAccess::arena(Database& db)
{
    if (!db.m_arena)
        db.m_arena = std::make_unique<ObjectArena>();
    return *db.m_arena;
}

ErrorStatus DatabaseAccess::setReadXData(DbObject& o, std::string_view block, std::span<const std::string_view> apps)
{
    if (ErrorStatus es = o.assertWriteEnabled(); es != ErrorStatus::eOk)
        return es;
    // Every application named by the block must be registered before the block is stored.
    if (o.m_db)
        for (std::string_view app : apps)
            if (findRecordBytes(*o.m_db, o.m_db->regAppTableId(), std::string(app)).isNull())
                return ErrorStatus::eRegappIdNotFound;
    setPackedXData(o, block);
    return ErrorStatus::eOk;
}

size_t DatabaseAccess::objectCount(const Database& db) { return db.m_objects->size(); }

// The reserve grows with the objects already held.
void DatabaseAccess::reserveObjects(Database& db, size_t n) { db.m_objects->reserve(db.m_objects->size() + n); }

ObjectId DatabaseAccess::addEntity(Database& db, BlockTableRecord& block, std::unique_ptr<Entity> e, uint64_t handle)
{
    const ObjectId id = db.addObjectRaw(std::move(e), block.objectId(), handle);
    // The entity joins the block's list only once the database has taken it.
    if (!id.isNull())
        block.m_entities.push_back(id);
    return id;
}

ObjectId DatabaseAccess::addRecord(Database& db, SymbolTable& table, std::unique_ptr<SymbolTableRecord> r,
                                   uint64_t handle)
{
    const ObjectId id = db.addObjectRaw(std::move(r), table.objectId(), handle);
    if (!id.isNull())
        table.appendRecord(id, static_cast<const SymbolTableRecord*>(lookup(db, id))->getNameBytes());
    return id;
}

void Database::ensureDefaults()
{
    // (A table or record the database refuses, for want of a free handle, stays missing.)
    auto table = [&](ObjectId& id, std::unique_ptr<SymbolTable> t) -> SymbolTable* {
        // A table is made when its id is null or no longer resolves.
        if (id.isNull() || !lookup(id))
            id = addObjectRaw(std::move(t), {});
        return static_cast<SymbolTable*>(lookup(id));
    };
    SymbolTable* blocks = table(m_blockTable, std::make_unique<BlockTable>());
    SymbolTable* layers = table(m_layerTable, std::make_unique<LayerTable>());
    SymbolTable* ltypes = table(m_linetypeTable, std::make_unique<LinetypeTable>());
    SymbolTable* styles = table(m_textStyleTable, std::make_unique<TextStyleTable>());
    SymbolTable* apps = table(m_regAppTable, std::make_unique<RegAppTable>());
    auto record = [&](SymbolTable* t, const char* name, std::unique_ptr<SymbolTableRecord> r) {
        // A missing table or an existing record is left alone; the names are set as raw bytes.
        if (!t || t->has(name))
            return;
        DatabaseAccess::setName(*r, name);
        DatabaseAccess::addRecord(*this, *t, std::move(r));
    };
    record(blocks, kModelSpace, std::make_unique<BlockTableRecord>());
    record(blocks, kPaperSpace, std::make_unique<BlockTableRecord>());
    record(layers, kLayerZero, std::make_unique<LayerTableRecord>());
    record(ltypes, kByBlock, std::make_unique<LinetypeTableRecord>());
    record(ltypes, kByLayer, std::make_unique<LinetypeTableRecord>());
    if (ltypes && !ltypes->has(kContinuous)) {
        auto lt = std::make_unique<LinetypeTableRecord>();
        DatabaseAccess::setName(*lt, kContinuous);
        lt->setCommentsBytes("Solid line");
        DatabaseAccess::addRecord(*this, *ltypes, std::move(lt));
    }
    record(styles, kStandardStyle, std::make_unique<TextStyleTableRecord>());
    record(apps, "ACAD", std::make_unique<RegAppTableRecord>());
    // A current layer or text style that is not found falls back to the standard one.
    if (layerIdBytes(m_clayer).isNull())
        m_clayer = kLayerZero;
    if (textStyleIdBytes(m_textstyle).isNull())
        m_textstyle = kStandardStyle;
}

}  // namespace cad
