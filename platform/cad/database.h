#pragma once
// The drawing database of the CAD host.
//
// Objects live in a database and are reached by object id. They are used in the host's way:
// open by id for read or for write, use, close. Many readers or one writer at a time. Closing a
// write-open object tells the database reactors: objectAppended on the first close after the
// object was appended, else objectErased (with the flag) when erase() changed its state, and
// objectModified when a setter changed it. During the notification the object is open for read.
// An object that is not in a database (a new entity) is always writable and is owned by whoever
// made it until it is appended; after a successful append the database owns it and it stays open
// for write until closed.
//
// Symbol tables (blocks, layers, linetypes, text styles, registered applications) hold records
// found by name, ignoring case. The block table always holds "*Model_Space" and "*Paper_Space".
//
// Texts (names, text strings, extended data) cross the interface as UTF-8 texts; an object keeps
// them as the bytes of its database's code page (drawingtext.h), an object outside any database
// as UTF-8 when new and in its source's code page when it is a copy, and appending it to a
// database turns them into that database's. The ...Bytes() accessors give and take the bytes as
// they are kept (file readers and writers, the code-page conversion).
#include "cad/geometry.h"
#include "cad/result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace cad {

class Database;
class DbObject;
class Entity;
class BlockTableRecord;
class NameIndex;
class ObjectArena;
class ObjectTable;
struct KeptGroups;

enum class OpenMode { ForRead, ForWrite, ForNotify };

// Names and ids of the standard records.
inline constexpr const char* kModelSpace = "*Model_Space";
inline constexpr const char* kPaperSpace = "*Paper_Space";
inline constexpr const char* kByLayer = "ByLayer";
inline constexpr const char* kByBlock = "ByBlock";
inline constexpr const char* kContinuous = "Continuous";
inline constexpr const char* kStandardStyle = "Standard";
inline constexpr const char* kLayerZero = "0";

// Colour numbers of the host's colour index.
inline constexpr int kColorByBlock = 0;
inline constexpr int kColorByLayer = 256;

// The id of a database object: the database's serial number and the object's handle. An id
// outlives its database safely: it then opens nothing.
class ObjectId {
public:
    ObjectId() = default;
    ObjectId(int32_t dbSerial, uint64_t handle) : m_db(dbSerial), m_handle(handle) {}
    static const ObjectId kNull;

    bool isNull() const { return m_handle == 0; }
    bool isValid() const;  // names a live object of a live database
    bool isErased() const;
    Database* database() const;
    uint64_t handle() const { return m_handle; }
    int32_t databaseSerial() const { return m_db; }
    // The host's entity name: two 32-bit words that convert back to the id.
    std::pair<int32_t, int32_t> entityName() const { return {m_db, static_cast<int32_t>(m_handle)}; }
    static ObjectId fromEntityName(int32_t w0, int32_t w1) { return {w0, static_cast<uint32_t>(w1)}; }

    auto operator<=>(const ObjectId&) const = default;
    explicit operator bool() const { return !isNull(); }

private:
    int32_t m_db = 0;
    uint64_t m_handle = 0;
};

// Extended data: a list of typed items as the host keeps them. Each application's part starts
// with a 1001 item holding its registered name. Strings are 1000..1009 (1001 the name, 1002 the
// braces "{" "}", 1003 a layer name, 1004 binary as hex, 1005 a handle); points 1010..1013;
// reals 1040..1042; 16-bit integers 1070; 32-bit integers 1071.
struct XDataItem {
    int code = 1000;
    std::variant<std::string, double, int32_t, Point3d> value;

    XDataItem() = default;
    XDataItem(int c, std::string s) : code(c), value(std::move(s)) {}
    XDataItem(int c, const char* s) : code(c), value(std::string(s)) {}
    XDataItem(int c, double d) : code(c), value(d) {}
    XDataItem(int c, int32_t i) : code(c), value(i) {}
    XDataItem(int c, const Point3d& p) : code(c), value(p) {}

    const std::string* string() const { return std::get_if<std::string>(&value); }
    double real() const;    // reals and integers
    int32_t integer() const;
    Point3d point() const;
    bool operator==(const XDataItem&) const = default;

    // What kind of value a group code holds.
    enum class Kind { String, Real, Integer, Point };
    static Kind kindOf(int code);
};
using XData = std::vector<XDataItem>;

// An item of extended data read where the object keeps it: a string is a view of its bytes.
struct XDataItemView {
    int code = 1000;
    std::variant<std::string_view, double, int32_t, Point3d> value;

    const std::string_view* bytes() const { return std::get_if<std::string_view>(&value); }
};

// The items of one application's part of an object's extended data (its 1001 name first), read
// in place one by one: readers that go over many objects make no list and copy no string. The
// views hold while the object stays open and its extended data unchanged.
class XDataPart {
public:
    bool empty() const { return m_at == m_end; }
    // The next item; false after the last.
    bool next(XDataItemView& item);
    // The items not yet read as the object packs them: equal items, equal bytes. A key for a
    // reader that keeps what it made of a part.
    std::string_view packed() const { return {m_at, size_t(m_end - m_at)}; }

private:
    friend class DbObject;
    const char* m_at = nullptr;
    const char* m_end = nullptr;
};

// A name that many objects hold alike (layer, linetype and text style names): each distinct name
// is kept once for the whole process, and its holders keep a pointer to it.
class SharedName {
public:
    SharedName(const std::string& name = {}) : m_name(&intern(name)) {}
    SharedName(const char* name) : SharedName(std::string(name)) {}
    // A name every new object of a kind starts with, looked up once (a reader makes many objects).
    template <const char* const& Name>
    static const SharedName& constant()
    {
        static const SharedName name(Name);
        return name;
    }
    const std::string& str() const { return *m_name; }
    operator const std::string&() const { return *m_name; }

private:
    static const std::string& intern(const std::string& name);
    const std::string* m_name;
};

// A record of a table given another name through the interface: what names the record by its
// old name names it by the new one, as what refers to it by handle follows it. table: "LAYER",
// "LTYPE", "STYLE", "BLOCK" or "APPID".
struct NameChange {
    std::string_view table, from, to;
    // Whether a name given for a record of the table names the one renamed.
    bool renames(std::string_view recordTable, std::string_view name) const;
};

// Base of every database object.
class DbObject {
public:
    virtual ~DbObject();
    DbObject(const DbObject&) = delete;
    DbObject& operator=(const DbObject&) = delete;
    // The objects a file reader makes come from the database's arena (database/objectarena.h),
    // the others from the heap; delete gives each back where it came from.
    static void* operator new(size_t size);
    static void operator delete(DbObject* p, std::destroying_delete_t);
    static void operator delete(void* p);

    ObjectId objectId() const;
    ObjectId ownerId() const;
    Database* database() const { return m_db; }
    uint64_t handle() const { return m_handle; }
    // The type name as drawing files write it ("LINE", "LAYER", "BLOCK_RECORD", ...).
    virtual const char* dxfName() const = 0;
    // The object as an entity, else null: one virtual call, where a dynamic_cast compares the
    // names of the types on its way (a walk over a drawing's entities makes millions of them).
    virtual const Entity* asEntity() const { return nullptr; }

    bool isErased() const { return m_erased; }
    // Erases (or with false brings back) the object; it must be open for write.
    ErrorStatus erase(bool erasing = true);

    bool isReadEnabled() const { return !m_db || m_readers > 0 || m_writer || m_notifying; }
    bool isWriteEnabled() const { return !m_db || m_writer; }
    bool isNotifying() const { return m_notifying; }
    bool isNewObject() const { return m_db && m_appendPending; }
    ErrorStatus close();
    ErrorStatus upgradeOpen();
    ErrorStatus downgradeOpen();

    // All extended data (app empty) or that of one application; empty when there is none.
    XData xData(const std::string& app = {}) const;
    // Sets the parts of the applications named in the list; an application given without items
    // loses its data. Each application must be registered in the object's database (checked
    // only once the object is in one: eRegappIdNotFound, nothing stored).
    ErrorStatus setXData(const XData& data);
    // The same with the strings as the bytes the object keeps.
    XData xDataBytes(const std::string& appBytes = {}) const;
    ErrorStatus setXDataBytes(XData data);
    // One application's part (all of it for an empty name) read in place, its strings the bytes
    // the object keeps: empty when there is none.
    XDataPart xDataPart(const std::string& app) const { return xDataBytesPart(bytesOf(app)); }
    XDataPart xDataBytesPart(std::string_view appBytes) const;

    // The code page of the bytes the object keeps: its database's (textCodePage), else the one
    // it carries outside a database.
    int bytesCodePage() const;

protected:
    DbObject() = default;
    // A text as the object's bytes and back.
    std::string bytesOf(const std::string& text) const;
    std::string textOf(const std::string& bytes) const;
    // Turns every text the object keeps from bytes of one code page into bytes of another.
    virtual void recodeTexts(int from, int to);
    // Gives each name the object keeps of the renamed record the new name.
    virtual void renameReferences(const NameChange&) {}
    // For a copy: the bytes come in the code page of the original.
    void carryCodePageOf(const DbObject& o) { m_looseCodePage = o.bytesCodePage(); }
    // Setters call this first: eNotOpenForWrite when the object is not writable; else it marks
    // the object modified.
    ErrorStatus assertWriteEnabled();
    // Copies the extended data (used by clones).
    void copyXDataFrom(const DbObject& o);
    // What a setter does: checks that the object is open for write (which marks it modified),
    // then stores the value.
    template <class T, class V>
    ErrorStatus setMember(T& member, V&& value)
    {
        if (ErrorStatus es = assertWriteEnabled(); es != ErrorStatus::eOk)
            return es;
        member = std::forward<V>(value);
        return ErrorStatus::eOk;
    }
    // The checks before this object takes a new object of its own (an entity, a record, an
    // attribute): eNullObjectId, eAlreadyInDb, eNotInDatabase, eNotOpenForWrite.
    ErrorStatus checkNewOwned(const DbObject* object) const;

private:
    friend class Database;
    friend class DatabaseAccess;
    friend class BlockTableRecord;
    friend class SymbolTable;
    Database* m_db = nullptr;
    // The object's own handle and its owner's, in m_db (both 0 outside a database): its id and its
    // owner's are made from them.
    uint64_t m_handle = 0;
    uint64_t m_ownerHandle = 0;
    // The extended data packed in one block (database.cpp): most objects have none, and a list of
    // items would take several times the room.
    struct FreeBlock {
        void operator()(char* p) const;
    };
    std::unique_ptr<char[], FreeBlock> m_xdata;
    XData unpackXData(const std::string& appBytes = {}) const;
    void packXData(const XData& data);
    int m_looseCodePage = 65001;  // UTF-8
    int m_readers = 0;
    bool m_writer = false;
    bool m_notifying = false;
    bool m_erased = false;
    bool m_modified = false;
    bool m_eraseChanged = false;
    bool m_appendPending = false;
};

// Records of the symbol tables.
class SymbolTableRecord : public DbObject {
public:
    std::string getName() const { return textOf(m_name); }
    ErrorStatus setName(const std::string& name);
    const std::string& getNameBytes() const { return m_name; }
    ErrorStatus setNameBytes(const std::string& name);

protected:
    SymbolTableRecord() = default;
    void recodeTexts(int from, int to) override;

private:
    friend class DatabaseAccess;
    // The one place the name changes: the table holding the record finds it by the new name.
    void putName(std::string name);
    std::string m_name;
};

class LayerTableRecord : public SymbolTableRecord {
public:
    LayerTableRecord() = default;
    const char* dxfName() const override { return "LAYER"; }
    int colorIndex() const { return m_color; }  // 1..255
    ErrorStatus setColorIndex(int c);
    std::string linetype() const { return textOf(m_linetype); }
    ErrorStatus setLinetype(const std::string& name) { return setLinetypeBytes(bytesOf(name)); }
    const std::string& linetypeBytes() const { return m_linetype; }
    ErrorStatus setLinetypeBytes(const std::string& name);
    bool isOff() const { return m_off; }
    ErrorStatus setIsOff(bool v);
    bool isFrozen() const { return m_frozen; }
    ErrorStatus setIsFrozen(bool v);
    bool isLocked() const { return m_locked; }
    ErrorStatus setIsLocked(bool v);

protected:
    void recodeTexts(int from, int to) override;
    void renameReferences(const NameChange& change) override;

private:
    int m_color = 7;
    std::string m_linetype = kContinuous;
    bool m_off = false, m_frozen = false, m_locked = false;
};

class LinetypeTableRecord : public SymbolTableRecord {
public:
    LinetypeTableRecord() = default;
    const char* dxfName() const override { return "LTYPE"; }
    std::string comments() const { return textOf(m_comments); }
    ErrorStatus setComments(const std::string& s) { return setCommentsBytes(bytesOf(s)); }
    const std::string& commentsBytes() const { return m_comments; }
    ErrorStatus setCommentsBytes(const std::string& s);
    // Dash lengths: positive drawn, negative gaps, zero dots.
    const std::vector<double>& dashes() const { return m_dashes; }
    ErrorStatus setDashes(const std::vector<double>& d);
    double patternLength() const;

protected:
    void recodeTexts(int from, int to) override;

private:
    std::string m_comments;
    std::vector<double> m_dashes;
};

class TextStyleTableRecord : public SymbolTableRecord {
public:
    TextStyleTableRecord() = default;
    const char* dxfName() const override { return "STYLE"; }
    std::string fileName() const { return textOf(m_file); }
    ErrorStatus setFileName(const std::string& f) { return setFileNameBytes(bytesOf(f)); }
    const std::string& fileNameBytes() const { return m_file; }
    ErrorStatus setFileNameBytes(const std::string& f);
    std::string bigFontFileName() const { return textOf(m_bigFont); }
    ErrorStatus setBigFontFileName(const std::string& f) { return setBigFontFileNameBytes(bytesOf(f)); }
    const std::string& bigFontFileNameBytes() const { return m_bigFont; }
    ErrorStatus setBigFontFileNameBytes(const std::string& f);
    double textSize() const { return m_size; }  // 0: the height is asked for each text
    ErrorStatus setTextSize(double h);
    double xScale() const { return m_xScale; }
    ErrorStatus setXScale(double s);
    double obliquingAngle() const { return m_oblique; }
    ErrorStatus setObliquingAngle(double a);

protected:
    void recodeTexts(int from, int to) override;

private:
    std::string m_file = "txt";
    std::string m_bigFont;
    double m_size = 0, m_xScale = 1, m_oblique = 0;
};

class RegAppTableRecord : public SymbolTableRecord {
public:
    RegAppTableRecord() = default;
    const char* dxfName() const override { return "APPID"; }
};

class BlockTableRecord;

// Walks the entities of a block in order.
class BlockTableRecordIterator {
public:
    void start(bool atBeginning = true);
    bool done() const;
    void step(bool forward = true);
    ObjectId objectId() const;
    ErrorStatus getEntity(Entity*& entity, OpenMode mode, bool openErased = false) const;

private:
    friend class BlockTableRecord;
    BlockTableRecordIterator(std::vector<ObjectId> ids, bool skipErased);
    void skip(bool forward);
    std::vector<ObjectId> m_ids;
    bool m_skipErased = true;
    long m_pos = 0;
};

class BlockTableRecord : public SymbolTableRecord {
public:
    BlockTableRecord() = default;
    const char* dxfName() const override { return "BLOCK_RECORD"; }

    // The base point of the block definition.
    Point3d origin() const { return m_origin; }
    ErrorStatus setOrigin(const Point3d& p);
    std::string comments() const { return textOf(m_comments); }
    ErrorStatus setComments(const std::string& s) { return setCommentsBytes(bytesOf(s)); }
    const std::string& commentsBytes() const { return m_comments; }
    ErrorStatus setCommentsBytes(const std::string& s);
    bool isLayout() const;  // model or paper space
    bool isAnonymous() const;
    bool hasAttributeDefinitions() const;

    // Appends a new entity (not in a database); the record must be open for write. On success the
    // database owns the entity, which stays open for write; on failure the caller still owns it.
    ErrorStatus appendAcDbEntity(ObjectId& id, Entity* entity);
    ErrorStatus appendAcDbEntity(Entity* entity);
    template <class T>
    ErrorStatus appendAcDbEntity(ObjectId& id, std::unique_ptr<T>& entity)
    {
        const ErrorStatus es = appendAcDbEntity(id, static_cast<Entity*>(entity.get()));
        if (es == ErrorStatus::eOk)
            entity.release();
        return es;
    }

    ErrorStatus newIterator(std::unique_ptr<BlockTableRecordIterator>& it, bool atBeginning = true,
                            bool skipErased = true) const;
    std::vector<ObjectId> entityIds(bool includeErased = false) const;

protected:
    void recodeTexts(int from, int to) override;

private:
    friend class Database;
    friend class DatabaseAccess;
    Point3d m_origin;
    std::string m_comments;
    std::vector<ObjectId> m_entities;
};

// A symbol table: records in the order they were added, found by name ignoring case.
class SymbolTable : public DbObject {
public:
    ~SymbolTable() override;
    bool has(const std::string& name) const;
    ErrorStatus getAt(const std::string& name, ObjectId& id, bool getErased = false) const;
    ErrorStatus getAtBytes(std::string_view name, ObjectId& id, bool getErased = false) const;
    ErrorStatus getAt(const std::string& name, SymbolTableRecord*& rec, OpenMode mode, bool openErased = false) const;
    // Adds a new record; the table must be open for write and the name unused (eDuplicateRecordName).
    ErrorStatus add(ObjectId& id, SymbolTableRecord* record);
    ErrorStatus add(SymbolTableRecord* record);
    std::vector<ObjectId> recordIds(bool includeErased = false) const;

protected:
    SymbolTable();
    virtual bool accepts(const SymbolTableRecord* r) const = 0;

private:
    friend class Database;
    friend class DatabaseAccess;
    friend class SymbolTableRecord;
    // The list of records and their index by name: a record added, renamed, taken out (the undo of
    // its addition).
    void appendRecord(ObjectId id, std::string_view nameBytes);
    void renameRecord(ObjectId id, std::string_view from, std::string_view to);
    void removeRecord(ObjectId id, std::string_view nameBytes);
    std::vector<ObjectId> m_records;
    std::unique_ptr<NameIndex> m_names;  // the records by name (database/nameindex.h)
};

template <class Rec, const char* Name>
class SymbolTableOf : public SymbolTable {
public:
    using RecordType = Rec;
    const char* dxfName() const override { return Name; }
    ErrorStatus getAt(const std::string& name, ObjectId& id, bool getErased = false) const
    {
        return SymbolTable::getAt(name, id, getErased);
    }
    ErrorStatus getAt(const std::string& name, Rec*& rec, OpenMode mode, bool openErased = false) const
    {
        SymbolTableRecord* r = nullptr;
        const ErrorStatus es = SymbolTable::getAt(name, r, mode, openErased);
        rec = static_cast<Rec*>(r);
        return es;
    }

protected:
    bool accepts(const SymbolTableRecord* r) const override { return dynamic_cast<const Rec*>(r) != nullptr; }
};

inline constexpr char kBlockTableName[] = "BLOCK_RECORD";
inline constexpr char kLayerTableName[] = "LAYER";
inline constexpr char kLinetypeTableName[] = "LTYPE";
inline constexpr char kTextStyleTableName[] = "STYLE";
inline constexpr char kRegAppTableName[] = "APPID";
using BlockTable = SymbolTableOf<BlockTableRecord, kBlockTableName>;
using LayerTable = SymbolTableOf<LayerTableRecord, kLayerTableName>;
using LinetypeTable = SymbolTableOf<LinetypeTableRecord, kLinetypeTableName>;
using TextStyleTable = SymbolTableOf<TextStyleTableRecord, kTextStyleTableName>;
using RegAppTable = SymbolTableOf<RegAppTableRecord, kRegAppTableName>;

// Told of changes of a database's objects; the object is open for read during the call.
class DatabaseReactor {
public:
    virtual ~DatabaseReactor() = default;
    virtual void objectAppended(const Database* db, const DbObject* obj) {}
    virtual void objectModified(const Database* db, const DbObject* obj) {}
    virtual void objectErased(const Database* db, const DbObject* obj, bool erased) {}
};

// Saving options of drawing files (see drawingfile.h).
struct SaveOptions {
    std::string versionTag = "AC1018";  // the tag a .dwg file starts with
    bool withPreview = true;
};

class Database {
public:
    // With buildDefaultDrawing the database holds what a new drawing holds: layer "0", the
    // linetypes ByBlock, ByLayer and Continuous, the text style Standard, the application ACAD,
    // *Model_Space and *Paper_Space. Without it the database is empty until a file is read into it.
    explicit Database(bool buildDefaultDrawing = true);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    int32_t serial() const { return m_serial; }
    static Database* fromSerial(int32_t serial);

    // Opens an object by id. Erased objects open only with openErased.
    ErrorStatus openObject(DbObject*& obj, ObjectId id, OpenMode mode, bool openErased = false);
    ObjectId objectIdOfHandle(uint64_t handle) const;

    // Handles for the parts of complex entities that are no objects here (a polyline's vertices,
    // the sequence end after vertices or attributes): the same owner and index (-1 the sequence
    // end) give the same handle while the drawing is in memory; no object ever gets one. A part
    // has the handle its file gave it where that is free.
    uint64_t subentityHandle(ObjectId owner, int index);
    // The owner and index of such a handle; false when it is none.
    bool subentityOf(uint64_t handle, ObjectId& owner, int& index) const;

    ObjectId blockTableId() const { return m_blockTable; }
    ObjectId layerTableId() const { return m_layerTable; }
    ObjectId linetypeTableId() const { return m_linetypeTable; }
    ObjectId textStyleTableId() const { return m_textStyleTable; }
    ObjectId regAppTableId() const { return m_regAppTable; }
    ErrorStatus getBlockTable(BlockTable*& t, OpenMode mode);
    ErrorStatus getLayerTable(LayerTable*& t, OpenMode mode);
    ErrorStatus getLinetypeTable(LinetypeTable*& t, OpenMode mode);
    ErrorStatus getTextStyleTable(TextStyleTable*& t, OpenMode mode);
    ErrorStatus getRegAppTable(RegAppTable*& t, OpenMode mode);
    ObjectId modelSpaceId() const;
    ObjectId paperSpaceId() const;
    // A record's id by name (null when missing or erased); the ...Bytes forms by its bytes.
    ObjectId blockId(const std::string& name) const;
    ObjectId layerId(const std::string& name) const;
    ObjectId linetypeId(const std::string& name) const;
    ObjectId textStyleId(const std::string& name) const;
    ObjectId blockIdBytes(const std::string& name) const;
    ObjectId layerIdBytes(const std::string& name) const;
    ObjectId linetypeIdBytes(const std::string& name) const;
    ObjectId textStyleIdBytes(const std::string& name) const;

    // Registered application names. registerApplication adds a name (true when added or there).
    bool registerApplication(const std::string& name);
    bool isApplicationRegistered(const std::string& name) const;

    // Adds the linetype `name` (case ignored) from a linetype definition file ("*NAME,description"
    // and an "A,..." pattern line); a bare file name is found as findFile finds it, so in the
    // support folder too. eFileNotFound without the file, eKeyNotFound when it does not define
    // the name, eInvalidInput for a pattern it cannot read or a name no symbol may have,
    // eDuplicateRecordName when the drawing has the linetype already. The file is outside text
    // (UTF-8, else the system's code page). Shapes and texts inside a pattern ("[...]") are not drawn here;
    // their gaps are.
    ErrorStatus loadLineTypeFile(const std::string& name, const std::string& fileName);  // UTF-8

    // Current values given to new entities by Entity::setDatabaseDefaults.
    std::string clayer() const;
    ErrorStatus setClayer(const std::string& layer);
    int cecolor() const { return m_cecolor; }
    void setCecolor(int c) { m_cecolor = c; }
    std::string celtype() const;
    void setCeltype(const std::string& lt);
    std::string textstyle() const;
    ErrorStatus setTextstyle(const std::string& style);
    // The same as the bytes the drawing keeps.
    const std::string& clayerBytes() const { return m_clayer; }
    ErrorStatus setClayerBytes(const std::string& layer);
    const std::string& celtypeBytes() const { return m_celtype; }
    void setCeltypeBytes(const std::string& lt) { m_celtype = lt; }
    const std::string& textstyleBytes() const { return m_textstyle; }
    ErrorStatus setTextstyleBytes(const std::string& style);
    double textsize() const { return m_textsize; }
    void setTextsize(double h) { m_textsize = h; }
    // The base point of the drawing when it is inserted as a block.
    Point3d insbase() const { return m_insbase; }
    void setInsbase(const Point3d& p) { m_insbase = p; }
    // The user coordinate system saved with the drawing.
    const CoordSystem& ucs() const { return m_ucs; }
    void setUcs(const CoordSystem& u) { m_ucs = u; }
    // The window of model space shown when the drawing was last viewed (the preview shows it);
    // none: the preview shows the extents.
    const std::optional<Extents3d>& viewWindow() const { return m_view; }
    void setViewWindow(const std::optional<Extents3d>& w) { m_view = w; }

    // Extents of model space (or of the given block); invalid when it is empty.
    Extents3d extents(ObjectId block = {}) const;

    // The host's document locks: with a guard set, an object of a database may be opened for
    // write (or upgraded to write) only while the guard allows it; eLockViolation otherwise.
    using WriteGuard = bool (*)(const Database& db);
    static void setWriteGuard(WriteGuard guard);
    bool isWriteAllowed() const;

    // Reactors, not owned.
    void addReactor(DatabaseReactor* r);
    void removeReactor(DatabaseReactor* r);

    // Drawing files (drawingfile.h): reads a .dwg of the host's layout or a DXF file into this
    // database, replacing its content; saves as .dwg (or DXF when the path ends in ".dxf").
    ErrorStatus readDwgFile(const std::string& path);
    ErrorStatus saveAs(const std::string& path, const SaveOptions& options = {});
    const std::string& fileName() const { return m_fileName; }
    void setFileName(const std::string& f) { m_fileName = f; }
    const std::string& originalVersion() const { return m_version; }
    void setOriginalVersion(const std::string& v) { m_version = v; }

    // The code page of the drawing's texts as files name it ($DWGCODEPAGE, "ANSI_950"): read and
    // written back as found; a new drawing takes that of the system's language (drawingtext.h).
    const std::string& dwgCodePage() const { return m_dwgCodePage; }
    void setDwgCodePage(const std::string& name) { m_dwgCodePage = name; }
    // Gives the drawing another code page (a name such as "ANSI_936"): every text it keeps
    // becomes the same characters in that code page's bytes (those it lacks as \U+XXXX
    // sequences), and $DWGCODEPAGE names it. A drawing of R2007 or later keeps its UTF-8 texts
    // and takes the name only. Within an open undo group, undo takes it back, the entities to
    // the bytes they had. eInvalidInput for a name that is no code page, eLockViolation where
    // writes are not allowed, eWasOpenForWrite while an object is open.
    ErrorStatus changeCodePage(const std::string& name);
    // The $ACADVER of the DXF text the drawing was read from; empty for a new drawing. From
    // AC1021 (R2007) on, the drawing's texts are UTF-8 whatever its code page says, and the
    // writer keeps that version.
    const std::string& dxfVersion() const { return m_dxfVersion; }
    void setDxfVersion(const std::string& v) { m_dxfVersion = v; }

    // Copies model space of source into this database as the block `name` with the source's base
    // point as origin, with the blocks, layers, linetypes and styles it uses that this database
    // lacks, their texts turned from the source's code page into this one's. An existing block of
    // that name is redefined. The source stays unchanged.
    ErrorStatus insert(ObjectId& blockId, const std::string& name, Database* source);
    // A new database holding copies of the given entities (with what they use) in model space and
    // basePoint as its base point, with this drawing's code page and version.
    ErrorStatus wblock(std::unique_ptr<Database>& out, const std::vector<ObjectId>& ids, const Point3d& basePoint);
    // Copies entities of this drawing or of another (all of one) into the block `owner` of this
    // drawing, as insert and wblock copy theirs: one deep copy, each entity with what it owns (its
    // extension dictionary and the records in it, an image's reactor, a reference's attributes)
    // and the anonymous blocks it inserts; from another drawing also the layers, linetypes, text
    // styles and blocks it names (those this drawing has by name stay its own) and the objects it
    // points at hard (an image's definition, a multileader's style), listed in this drawing's
    // dictionaries of named objects as the source listed them. Every link the copies hold is
    // translated: a link to what was not copied stays (within this drawing) or goes (from another),
    // so that no copy names what its source did not. With a transform, each copy is moved as
    // exploding a reference moves what its block holds; all or nothing: what moving one gives
    // (eNotApplicable, eCannotScaleNonUniformly) when one cannot be moved. copies: each copy's id,
    // in the order of ids. The copies are told to the reactors as appended.
    ErrorStatus copyEntities(const std::vector<ObjectId>& ids, ObjectId owner, std::vector<ObjectId>* copies = nullptr,
                             const Matrix3d* transform = nullptr);
    // Gives `copy`, an entity of this drawing made from the entity `source` (a piece of it cut
    // off), what copyEntities gives the copy of source: copies of the objects source owns, and the
    // links source holds (its extended data's among them), translated alike.
    ErrorStatus copyLinksOf(ObjectId source, ObjectId copy);

    // ---- Undo --------------------------------------------------------------------------------
    // While an undo group is open the database keeps what it takes to take the group's changes
    // back: each entity as it was before it was first opened for write in the group (erased or
    // not), and every object added in it. Each command and each Lisp expression of the command
    // line opens a group (UndoScope::Command), UNDO BEgin opens one until UNDO End
    // (UndoScope::Explicit); a scope that begins while a group is open joins it, and the group
    // closes when the last of its scopes ends. undo() takes the last group with changes back
    // (closing an open one first) and tells the reactors: the entities come back as they were
    // (modified, or erased or unerased), the added objects go away (erased, then removed). It
    // answers false when there is nothing to take back or an object of the group is open.
    // Changes to symbol table records other than additions are not kept, nor changes made while
    // no group is open. Reading a file forgets every group, and only the last kMaxUndoGroups
    // groups are kept.
    enum class UndoScope { Command, Explicit };
    static constexpr size_t kMaxUndoGroups = 100;
    void beginUndoGroup(UndoScope scope);
    void endUndoGroup(UndoScope scope);
    bool isUndoGroupOpen() const { return m_undoCommandDepth + m_undoExplicitDepth > 0; }
    size_t undoGroupCount() const;
    bool undo();

    // Adds an object that was made outside the normal append paths (file readers). The object gets
    // the given handle when it is free and non-zero, else a new one. Null when no handle is free:
    // obj is then still the caller's (the first form), or deleted (the second).
    ObjectId addObjectRaw(std::unique_ptr<DbObject>& obj, ObjectId owner, uint64_t handle = 0);
    ObjectId addObjectRaw(std::unique_ptr<DbObject>&& obj, ObjectId owner, uint64_t handle = 0);
    // The handle above every handle given so far; 0 when the top has been reached (new handles
    // are then the free ones below).
    uint64_t handseed() const { return m_nextHandle; }
    // Removes everything (before a file is read).
    void clear();
    // Makes sure the standard records exist (after a file was read).
    void ensureDefaults();

private:
    friend class DbObject;
    friend class BlockTableRecord;
    friend class SymbolTable;
    friend class DatabaseAccess;

    DbObject* lookup(ObjectId id) const;
    // A free handle: `wanted` when it is free and non-zero, else a new one; null when none is free.
    ObjectId newId(uint64_t wanted);
    void noteHandle(uint64_t handle);
    void notifyClose(DbObject* obj);
    void tellReactors(DbObject* obj, bool appended, bool erasedChanged, bool modified);
    struct UndoGroup;
    void recordBeforeWrite(DbObject* obj);
    void recordAdded(uint64_t handle);
    void closeUndoGroup();
    void removeFromOwner(DbObject* obj);
    void recodeAll(int from, int to);
    template <class T>
    ErrorStatus getTable(T*& t, ObjectId id, OpenMode mode);

    std::unique_ptr<ObjectArena> m_arena;  // first: its objects are gone before it is
    int32_t m_serial = 0;
    uint64_t m_nextHandle = 1;  // 0: the top was reached
    uint64_t m_lowHandle = 1;   // where the search for a free handle below goes on
    uint64_t m_handlesMade = 0;  // handles given other than the one asked for
    std::unique_ptr<ObjectTable> m_objects;  // by handle (database/objecttable.h)
    std::vector<DatabaseReactor*> m_reactors;
    ObjectId m_blockTable, m_layerTable, m_linetypeTable, m_textStyleTable, m_regAppTable;
    std::string m_clayer = kLayerZero, m_celtype = kByLayer, m_textstyle = kStandardStyle;
    int m_cecolor = kColorByLayer;
    double m_textsize = 2.5;
    Point3d m_insbase;
    CoordSystem m_ucs;
    std::optional<Extents3d> m_view;
    std::string m_fileName, m_version;
    std::string m_dwgCodePage, m_dxfVersion;
    std::string m_preview;  // the preview picture's data (drawingfile.h)
    std::unique_ptr<KeptGroups> m_kept;  // what the file read holds and the host does not model
    std::unique_ptr<UndoGroup> m_undoOpen;             // the group being recorded
    std::vector<std::unique_ptr<UndoGroup>> m_undoGroups;  // closed groups, the last one last
    int m_undoCommandDepth = 0;
    int m_undoExplicitDepth = 0;
    bool m_undoing = false;
    std::map<std::pair<uint64_t, int>, uint64_t> m_subHandles;       // (owner, index) to handle
    std::map<uint64_t, std::pair<uint64_t, int>> m_subentities;      // and back
};

inline ObjectId DbObject::objectId() const { return m_db ? ObjectId(m_db->m_serial, m_handle) : ObjectId(); }
inline ObjectId DbObject::ownerId() const
{
    return m_db && m_ownerHandle ? ObjectId(m_db->m_serial, m_ownerHandle) : ObjectId();
}

// Opens an object of the id's database as type T: eNotThatKindOfClass when it is another kind.
template <class T>
ErrorStatus openObject(T*& obj, ObjectId id, OpenMode mode, bool openErased = false)
{
    obj = nullptr;
    Database* db = id.database();
    if (id.isNull())
        return ErrorStatus::eNullObjectId;
    if (!db)
        return ErrorStatus::eNotInDatabase;
    DbObject* o = nullptr;
    ErrorStatus es = db->openObject(o, id, mode, openErased);
    if (es != ErrorStatus::eOk)
        return es;
    if constexpr (std::is_same_v<T, DbObject>) {
        obj = o;
    } else {
        obj = dynamic_cast<T*>(o);
        if (!obj) {
            o->close();
            return ErrorStatus::eNotThatKindOfClass;
        }
    }
    return ErrorStatus::eOk;
}

// Opens in its constructor and closes in its destructor.
template <class T>
class ObjectPtr {
public:
    ObjectPtr() = default;
    ObjectPtr(ObjectId id, OpenMode mode, bool openErased = false) { open(id, mode, openErased); }
    ~ObjectPtr() { close(); }
    ObjectPtr(const ObjectPtr&) = delete;
    ObjectPtr& operator=(const ObjectPtr&) = delete;
    ObjectPtr(ObjectPtr&& o) noexcept : m_obj(o.m_obj), m_es(o.m_es) { o.m_obj = nullptr; }

    ErrorStatus open(ObjectId id, OpenMode mode, bool openErased = false)
    {
        close();
        return m_es = openObject(m_obj, id, mode, openErased);
    }
    ErrorStatus close()
    {
        ErrorStatus es = ErrorStatus::eOk;
        if (m_obj)
            es = m_obj->close();
        m_obj = nullptr;
        return es;
    }
    ErrorStatus openStatus() const { return m_es; }
    T* get() const { return m_obj; }
    T* operator->() const { return m_obj; }
    T& operator*() const { return *m_obj; }
    explicit operator bool() const { return m_obj != nullptr; }

private:
    T* m_obj = nullptr;
    ErrorStatus m_es = ErrorStatus::eNullObjectId;
};

// Compares two names as symbol tables do (ASCII letters without case).
bool sameName(std::string_view a, std::string_view b);

// A name for a layer, block or another symbol: not empty, no blank at either end, none of
// <>/\":;?*|,=` and no control character.
bool isValidSymbolName(const std::string& name);

}  // namespace cad
