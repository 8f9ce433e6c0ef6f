// Entity lists: entities as typed DXF groups and back, and the walk of a drawing's entities.
#include "cad/entitylist.h"

#include "cad/database/databaseaccess.h"
#include "cad/database/dxfformat.h"
#include "cad/database/keptgroups.h"
#include "cad/documents.h"
#include "cad/drawingtext.h"
#include "cad/dxf.h"
#include "cad/entities.h"
#include "cad/files/dxfvalue.h"
#include "os/files.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

namespace cad {

GroupKind groupKindOf(int code)
{
    if (code == -3)
        return GroupKind::XDataStart;
    if (code == -1 || code == -2 || (code >= 330 && code <= 369))
        return GroupKind::Name;
    if ((code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013))
        return GroupKind::Point;
    if ((code >= 19 && code <= 59) || (code >= 140 && code <= 149) || (code >= 460 && code <= 469)
        || (code >= 1014 && code <= 1059))
        return GroupKind::Real;
    if ((code >= 60 && code <= 99) || (code >= 170 && code <= 179) || (code >= 270 && code <= 299)
        || (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429)
        || (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071))
        return GroupKind::Integer;
    return GroupKind::String;
}

NumberKind numberKindOfCode(int code)
{
    switch (groupKindOf(code)) {
    case GroupKind::Point:
    case GroupKind::Real: return NumberKind::Real;
    case GroupKind::Integer: return NumberKind::Integer;
    default: break;
    }
    // The second and third coordinates of points that groupKindOf names by their first, and
    // 64-bit integers.
    if ((code >= 120 && code <= 122) || (code >= 130 && code <= 132) || code == 220 || code == 230)
        return NumberKind::Real;
    if (code >= 160 && code <= 169)
        return NumberKind::Integer;
    return NumberKind::None;
}

bool numberFitsGroup(int code, double value)
{
    if (!std::isfinite(value))
        return false;
    const auto in = [&](int from, int to) { return code >= from && code <= to; };
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
        return value >= -32768 && value <= 65535;
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071)
        return value >= -2147483648.0 && value <= 2147483647.0;
    return true;
}

const EntityGroup* findGroup(const EntityList& list, int code)
{
    for (const EntityGroup& g : list)
        if (g.code == code)
            return &g;
    return nullptr;
}

namespace {

// ---- Groups of files and typed groups -------------------------------------------------------------

EntityList typedGroups(const DxfGroups& groups, const Database& db, ListTexts texts = ListTexts::Text)
{
    EntityList out;
    for (size_t i = 0; i < groups.size(); ++i) {
        const DxfGroup& g = groups[i];
        switch (groupKindOf(g.code)) {
        case GroupKind::Point: {
            Point3d p(dxf::toDouble(g.value), 0, 0);
            bool twoD = true;
            if (i + 1 < groups.size() && groups[i + 1].code == g.code + 10)
                p.y = dxf::toDouble(groups[++i].value);
            if (i + 1 < groups.size() && groups[i + 1].code == g.code + 20) {
                p.z = dxf::toDouble(groups[++i].value);
                twoD = false;
            }
            out.emplace_back(g.code, p, twoD);
            break;
        }
        case GroupKind::Real: out.emplace_back(g.code, dxf::toDouble(g.value)); break;
        case GroupKind::Integer: out.emplace_back(g.code, int32_t(dxf::toLong(g.value))); break;
        case GroupKind::Name: {
            const uint64_t h = dxf::toHandle(g.value);
            if (h != 0)
                out.emplace_back(g.code, ObjectId(db.serial(), h));
            break;
        }
        default:
            out.emplace_back(g.code, texts == ListTexts::Bytes ? g.value : textOfBytes(textCodePage(&db), g.value));
            break;
        }
    }
    return out;
}

// The texts of a list's groups (which are UTF-8) as the drawing's bytes, as the entities take them.
void groupsToBytes(DxfGroups& groups, const Database& db)
{
    const int codePage = textCodePage(&db);
    for (DxfGroup& g : groups)
        if (groupKindOf(g.code) == GroupKind::String)
            g.value = bytesOfText(codePage, g.value);
}

// ---- What the drawing keeps of an object and the host does not model ----------------------------

const KeptGroups::Groups* keptExtrasOf(const Database& db, uint64_t handle)
{
    const KeptGroups* kept = DatabaseAccess::kept(db);
    return kept ? kept->extrasOf(handle) : nullptr;
}

// The object's own groups with those the drawing keeps of it, where the file had them.
DxfGroups withKept(const Database& db, uint64_t handle, DxfGroups own)
{
    const KeptGroups::Groups* extras = keptExtrasOf(db, handle);
    if (!extras)
        return own;
    DxfGroups out;
    out.reserve(own.size() + extras->size());
    KeptGroups::interleave(own, extras, [&out](int code, std::string_view v) {
        out.push_back({code, std::string(v)});
    });
    return out;
}

// The groups of a list that no field holds become what the drawing keeps of the object (held
// says which the fields hold); a list that carries none leaves what is kept as it was.
void keepFromList(Database& db, uint64_t handle, const DxfGroups& groups,
                  const std::function<bool(int code, std::string_view subclass)>& held)
{
    KeptGroups::Groups extras;
    keepExtras(dxfValuesOf(groups), held, true, extras);
    if (extras.empty())
        return;
    DatabaseAccess::kept(db).extras[handle] = std::move(extras);
}

// False when a number does not fit its group (one that is not finite, say), as a file's value that
// the reader refuses: it goes as 0 then.
bool appendDxf(DxfGroups& out, const EntityGroup& g)
{
    if (const auto* p = std::get_if<Point3d>(&g.value)) {
        out.push_back({g.code, dxf::num(p->x)});
        out.push_back({g.code + 10, dxf::num(p->y)});
        if (!g.point2d)
            out.push_back({g.code + 20, dxf::num(p->z)});
        return numberFitsGroup(g.code, p->x) && numberFitsGroup(g.code + 10, p->y) &&
               (g.point2d || numberFitsGroup(g.code + 20, p->z));
    } else if (const auto* d = std::get_if<double>(&g.value)) {
        out.push_back({g.code, dxf::num(*d)});
        return numberFitsGroup(g.code, *d);
    } else if (const auto* n = std::get_if<int32_t>(&g.value)) {
        // An integer where a real belongs is that real.
        out.push_back({g.code, groupKindOf(g.code) == GroupKind::Real ? dxf::num(*n) : std::to_string(*n)});
        return numberFitsGroup(g.code, *n);
    } else if (const auto* s = std::get_if<std::string>(&g.value)) {
        out.push_back({g.code, *s});
    } else if (const auto* id = std::get_if<ObjectId>(&g.value)) {
        out.push_back({g.code, dxf::hex(id->handle())});
    }
    return true;
}

// The groups a list gives for the entity (names, the type and the extended-data marker left
// out) and, apart, its extended data.
struct SplitList {
    DxfGroups groups;
    DxfGroups all;  // every group before the extended data but the names, in order
    DxfGroups xdata;
    std::vector<std::string> apps;  // the applications the extended data names
    std::optional<std::string> type;
    bool ok = true;
};

SplitList splitList(const EntityList& list)
{
    SplitList s;
    bool inXData = false;
    for (const EntityGroup& g : list) {
        if (g.code == -3) {
            inXData = true;
            continue;
        }
        if (inXData) {
            if (g.code < 1000) {
                s.ok = false;  // only extended data follows its marker
                continue;
            }
            if (g.code == 1001) {
                if (!g.string()) {
                    s.ok = false;
                    continue;
                }
                s.apps.push_back(*g.string());
            } else if (s.apps.empty()) {
                s.ok = false;  // an item before any application
            }
            s.ok = appendDxf(s.xdata, g) && s.ok;
            continue;
        }
        if (g.code == -1 || g.code == -2)
            continue;
        s.ok = appendDxf(s.all, g) && s.ok;
        if (g.code == 5 || g.code == 330)
            continue;  // who the entity is, not what it is
        if (g.code == 0) {
            if (!g.string())
                s.ok = false;
            else
                s.type = QString::fromStdString(*g.string()).toUpper().toStdString();
            continue;
        }
        appendDxf(s.groups, g);
    }
    return s;
}

// Checks what the groups (texts or bytes) name in the drawing: makes a missing layer; a missing
// linetype, block or application fails.
Es prepareNames(Database& db, const SplitList& s, ListTexts texts)
{
    const bool bytes = texts == ListTexts::Bytes;
    const auto text = [&](const std::string& v) { return bytes ? textOfBytes(textCodePage(&db), v) : v; };
    const auto layerOf = [&](const std::string& v) { return bytes ? db.layerIdBytes(v) : db.layerId(v); };
    if (const DxfGroup* layer = findDxfGroup(s.groups, 8); layer && layerOf(layer->value).isNull()) {
        if (!isValidSymbolName(layer->value))
            return Es::eInvalidInput;
        LayerTable* table = nullptr;
        if (Es es = db.getLayerTable(table, OpenMode::ForWrite); es != Es::eOk)
            return es;
        auto rec = std::make_unique<LayerTableRecord>();
        DatabaseAccess::setLooseCodePage(*rec, textCodePage(&db));
        rec->setNameBytes(bytes ? layer->value : bytesOfText(textCodePage(&db), layer->value));
        const Es es = table->add(rec.get());
        if (es == Es::eOk)
            rec.release()->close();
        table->close();
        if (es != Es::eOk)
            return es;
    }
    if (const DxfGroup* lt = findDxfGroup(s.groups, 6)) {
        if (!sameName(lt->value, kByLayer) && !sameName(lt->value, kByBlock) && db.linetypeId(text(lt->value)).isNull())
            return Es::eKeyNotFound;
    }
    for (const std::string& app : s.apps)
        if (!db.isApplicationRegistered(text(app)))
            return Es::eRegappIdNotFound;
    return Es::eOk;
}

// ---- Complex entities ---------------------------------------------------------------------------

std::vector<ObjectId> liveAttributes(const Entity& e)
{
    std::vector<ObjectId> out;
    if (const auto* r = dynamic_cast<const BlockReference*>(&e))
        for (ObjectId a : r->attributeIds())
            if (a.isValid() && !a.isErased())
                out.push_back(a);
    return out;
}

struct Sub {
    ObjectId owner;
    int index = -1;  // a vertex, or -1: the sequence end
};

std::optional<Sub> subOf(ObjectId id)
{
    Database* db = id.database();
    Sub s;
    if (!db || !db->subentityOf(id.handle(), s.owner, s.index))
        return std::nullopt;
    return s;
}

ObjectId subName(ObjectId owner, int index)
{
    Database* db = owner.database();
    return db ? ObjectId(db->serial(), db->subentityHandle(owner, index)) : ObjectId{};
}

// ---- The order of a drawing's entities ----------------------------------------------------------

// The entities of model and paper space in the order they were made (by handle), or those of a
// block definition, with each one's place; kept while the blocks do not grow.
struct Sequence {
    std::vector<size_t> sizes;
    std::vector<ObjectId> ids;
    std::unordered_map<uint64_t, size_t> place;
};

std::map<std::pair<int32_t, uint64_t>, Sequence>& sequences()
{
    static std::map<std::pair<int32_t, uint64_t>, Sequence> cache;
    return cache;
}

BlockTableRecord* blockOf(Database& db, ObjectId id)
{
    return dynamic_cast<BlockTableRecord*>(DatabaseAccess::lookup(db, id));
}

// The sequence `block` belongs to: the layouts together (null block), or one definition.
const Sequence& sequenceOf(Database& db, ObjectId definition)
{
    auto& cache = sequences();
    // Drawings that are gone leave their sequences behind: drop them.
    for (auto it = cache.begin(); it != cache.end();)
        it = Database::fromSerial(it->first.first) ? std::next(it) : cache.erase(it);

    std::vector<BlockTableRecord*> blocks;
    if (definition.isNull()) {
        for (ObjectId layout : {db.modelSpaceId(), db.paperSpaceId()})
            if (BlockTableRecord* b = blockOf(db, layout))
                blocks.push_back(b);
    } else if (BlockTableRecord* b = blockOf(db, definition)) {
        blocks.push_back(b);
    }
    std::vector<size_t> sizes;
    for (BlockTableRecord* b : blocks)
        sizes.push_back(DatabaseAccess::entities(*b).size());
    Sequence& s = cache[{db.serial(), definition.handle()}];
    if (s.sizes == sizes)
        return s;
    s.sizes = sizes;
    s.ids.clear();
    for (BlockTableRecord* b : blocks) {
        const std::vector<ObjectId>& ids = DatabaseAccess::entities(*b);
        s.ids.insert(s.ids.end(), ids.begin(), ids.end());
    }
    if (blocks.size() > 1)
        std::stable_sort(s.ids.begin(), s.ids.end(), [](ObjectId a, ObjectId b) { return a.handle() < b.handle(); });
    s.place.clear();
    for (size_t i = 0; i < s.ids.size(); ++i)
        s.place[s.ids[i].handle()] = i;
    return s;
}

ObjectId definitionOf(Database& db, const Entity& e)
{
    const BlockTableRecord* owner = blockOf(db, e.ownerId());
    if (!owner || owner->isLayout())
        return {};
    return owner->objectId();
}

// The first entity after position `from` (or from the start) that is not erased.
ObjectId firstLiveFrom(const Sequence& s, size_t from)
{
    for (size_t i = from; i < s.ids.size(); ++i)
        if (!s.ids[i].isErased())
            return s.ids[i];
    return {};
}

ObjectId nextMain(Database& db, ObjectId id)
{
    DbObject* obj = DatabaseAccess::lookup(db, id);
    const auto* e = dynamic_cast<const Entity*>(obj);
    if (!e)
        return {};
    const Sequence& s = sequenceOf(db, definitionOf(db, *e));
    const auto it = s.place.find(id.handle());
    return it == s.place.end() ? ObjectId{} : firstLiveFrom(s, it->second + 1);
}

Database* currentDatabase()
{
    Document* doc = curDoc();
    return doc ? doc->database() : nullptr;
}

// ---- Lists of vertices and sequence ends --------------------------------------------------------

Es subList(ObjectId id, const Sub& sub, EntityList& out, ListTexts texts)
{
    Database* db = id.database();
    ObjectPtr<Entity> owner(sub.owner, OpenMode::ForRead);
    if (!owner)
        return Es::eKeyNotFound;
    out.clear();
    out.emplace_back(-1, id);
    if (sub.index < 0) {
        out.emplace_back(0, "SEQEND");
        out.emplace_back(330, sub.owner);
        out.emplace_back(5, dxf::hex(id.handle()));
        out.emplace_back(100, "AcDbEntity");
        out.emplace_back(8, owner->layer());
        out.emplace_back(-2, sub.owner);
        return Es::eOk;
    }
    const std::vector<DxfGroups> records = vertexRecordsOf(*owner);
    if (size_t(sub.index) >= records.size())
        return Es::eKeyNotFound;
    out.emplace_back(0, "VERTEX");
    out.emplace_back(330, sub.owner);
    out.emplace_back(5, dxf::hex(id.handle()));
    // (The groups kept of a vertex stand among those of its record, as a save writes them.)
    const EntityList rest = typedGroups(withKept(*db, id.handle(), records[size_t(sub.index)]), *db, texts);
    out.insert(out.end(), rest.begin(), rest.end());
    return Es::eOk;
}

Es modifyVertex(ObjectId id, const Sub& sub, const EntityList& list, ListTexts texts)
{
    if (sub.index < 0)
        return Es::eOk;  // a sequence end has nothing to change
    ObjectPtr<Entity> pl(sub.owner, OpenMode::ForWrite);
    if (!pl)
        return pl.openStatus();
    if (!hasVertexRecords(*pl))
        return Es::eNotApplicable;
    std::vector<DxfGroups> records = vertexRecordsOf(*pl);
    if (size_t(sub.index) >= records.size())
        return Es::eKeyNotFound;
    const SplitList s = splitList(list);
    if (!s.ok || (s.type && *s.type != "VERTEX"))
        return Es::eInvalidInput;
    records[size_t(sub.index)] = s.groups;
    // Tried on a copy first, so that a list that cannot be read leaves the polyline as it was.
    const DxfGroups head = entityToDxf(*pl);
    std::unique_ptr<Entity> trial = pl->clone();
    if (Es es = applyDxfVertices(*trial, head, records); es != Es::eOk)
        return es;
    if (Es es = applyDxfVertices(*pl, head, records); es != Es::eOk)
        return es;
    DxfGroups all = s.all;
    if (texts == ListTexts::Text)
        groupsToBytes(all, *pl->database());
    keepFromList(*pl->database(), id.handle(), all,
                 [](int code, std::string_view) { return code == 0 || isHeldVertexGroup(code); });
    return Es::eOk;
}

// An entity kept whole as its groups holds its extended data among them, before the records
// after it: the groups with the parts of xdata (1001 groups and their items) in place of those of
// the same applications (a part without items takes the application's away), others added. Null
// for an entity that holds none of these among its groups.
std::optional<OtherEntity::Groups> withXDataOfWhole(const OtherEntity& e, const DxfGroups& xdata)
{
    using Part = std::vector<std::pair<int, std::string>>;
    Part head, records;
    std::vector<Part> parts;
    for (const auto& [code, value] : e.groups()) {
        if (!records.empty() || code == 0)
            records.emplace_back(code, value);
        else if (code == 1001)
            parts.emplace_back().emplace_back(code, value);
        else
            (parts.empty() ? head : parts.back()).emplace_back(code, value);
    }
    if (parts.empty() && records.empty())
        return std::nullopt;
    size_t at = 0;  // the part the list's items go to
    for (const DxfGroup& x : xdata) {
        if (x.code != 1001) {
            if (at < parts.size())
                parts[at].emplace_back(x.code, x.value);
            continue;
        }
        auto same = std::find_if(parts.begin(), parts.end(),
                                 [&](const Part& p) { return sameName(p.front().second, x.value); });
        if (same == parts.end())
            same = parts.insert(parts.end(), Part());
        same->assign({{x.code, x.value}});
        at = size_t(same - parts.begin());
    }
    OtherEntity::Groups out;
    for (const auto& [code, value] : head)
        out.push_back(code, value);
    for (const Part& p : parts)
        if (p.size() > 1)
            for (const auto& [code, value] : p)
                out.push_back(code, value);
    for (const auto& [code, value] : records)
        out.push_back(code, value);
    return out;
}

}  // namespace

// ---- Reading ------------------------------------------------------------------------------------

Es entGet(ObjectId id, EntityList& out, const std::vector<std::string>& apps, ListTexts texts)
{
    out.clear();
    Database* db = id.database();
    if (!db)
        return Es::eNullObjectId;
    if (const std::optional<Sub> sub = subOf(id))
        return subList(id, *sub, out, texts);
    ObjectPtr<Entity> e(id, OpenMode::ForRead, true);
    if (!e)
        return e.openStatus() == Es::eNullObjectId ? Es::eKeyNotFound : e.openStatus();
    if (e->isErased())
        return Es::eWasErased;
    DxfGroups own = withKept(*db, id.handle(), entityToDxf(*e));
    // An entity kept whole as its groups holds its extended data and the records after it (its
    // vertices or attributes, its sequence end) among them: the list is its own groups alone.
    DxfGroups ownXData;
    if (dynamic_cast<const OtherEntity*>(e.get())) {
        const auto records = std::find_if(own.begin() + 1, own.end(), [](const DxfGroup& g) { return g.code == 0; });
        const auto xdata = std::find_if(own.begin(), records, [](const DxfGroup& g) { return g.code == 1001; });
        ownXData.assign(xdata, records);
        own.erase(xdata, own.end());
    }
    // The owner comes before the handle, unless the file put groups between them (an extension
    // dictionary, reactors).
    for (size_t i = 0; i + 1 < own.size(); ++i)
        if (own[i].code == 5) {
            if (own[i + 1].code == 330)
                std::swap(own[i], own[i + 1]);
            break;
        }
    out.emplace_back(-1, id);
    const EntityList groups = typedGroups(own, *db, texts);
    out.insert(out.end(), groups.begin(), groups.end());
    if (apps.empty())
        return Es::eOk;
    // The parts of the applications asked for, each from its 1001 group on, after a -3 group.
    EntityList all;
    if (!ownXData.empty()) {
        all = typedGroups(ownXData, *db, texts);
    } else {
        for (const XDataItem& x : texts == ListTexts::Bytes ? e->xDataBytes() : e->xData()) {
            switch (XDataItem::kindOf(x.code)) {
            case XDataItem::Kind::String: all.emplace_back(x.code, x.string() ? *x.string() : std::string()); break;
            case XDataItem::Kind::Real: all.emplace_back(x.code, x.real()); break;
            case XDataItem::Kind::Integer: all.emplace_back(x.code, x.integer()); break;
            case XDataItem::Kind::Point: all.emplace_back(x.code, x.point()); break;
            }
        }
    }
    EntityList xdata;
    bool take = false;
    for (const EntityGroup& x : all) {
        if (x.code == 1001) {
            const QString app = hostText(db, x.string() ? *x.string() : std::string());
            take = std::any_of(apps.begin(), apps.end(), [&app](const std::string& pattern) {
                return os::matchesWildcard(app, QString::fromStdString(pattern));
            });
        }
        if (take)
            xdata.push_back(x);
    }
    if (!xdata.empty()) {
        out.emplace_back(-3, std::string());
        out.insert(out.end(), xdata.begin(), xdata.end());
    }
    return Es::eOk;
}

// ---- Making and changing ------------------------------------------------------------------------

Es entMake(const EntityList& list, ObjectId* id)
{
    if (id)
        *id = {};
    Database* db = currentDatabase();
    if (!db)
        return Es::eNoInputFiles;
    const SplitList s = splitList(list);
    if (!s.ok || !s.type)
        return Es::eInvalidInput;
    if (*s.type == "POLYLINE" || *s.type == "VERTEX" || *s.type == "SEQEND" || *s.type == "ATTRIB")
        return Es::eNotApplicable;
    std::unique_ptr<Entity> e = newEntityOfType(*s.type);
    if (!e)
        return Es::eInvalidInput;
    // Writes lock the drawing's document (nested in any lock the caller holds).
    const DocumentLock lock(documentManager().documentOf(db));
    if (Es es = prepareNames(*db, s, ListTexts::Text); es != Es::eOk)
        return es;
    // The entity takes the drawing's bytes from the start.
    DatabaseAccess::setLooseCodePage(*e, textCodePage(db));
    // Left out: the current layer, and the kind's own defaults otherwise.
    e->setLayer(db->clayer());
    DxfGroups groups = s.groups;
    groups.insert(groups.end(), s.xdata.begin(), s.xdata.end());
    groupsToBytes(groups, *db);
    if (Es es = applyDxfGroups(*e, groups, db); es != Es::eOk)
        return es;
    BlockTable* blocks = nullptr;
    if (Es es = db->getBlockTable(blocks, OpenMode::ForRead); es != Es::eOk)
        return es;
    BlockTableRecord* model = nullptr;
    Es es = blocks->getAt(kModelSpace, model, OpenMode::ForWrite);
    blocks->close();
    if (es != Es::eOk)
        return es;
    ObjectId made;
    Entity* raw = e.get();
    es = model->appendAcDbEntity(made, raw);
    model->close();
    if (es != Es::eOk)
        return es;
    e.release();  // the database owns it now; it is open for write until closed
    raw->close();
    if (id)
        *id = made;
    return Es::eOk;
}

Es entMod(const EntityList& list, ListTexts texts)
{
    const EntityGroup* nameGroup = findGroup(list, -1);
    const ObjectId* named = nameGroup ? std::get_if<ObjectId>(&nameGroup->value) : nullptr;
    if (!named)
        return Es::eInvalidInput;
    const ObjectId id = *named;
    Database* db = id.database();
    if (!db)
        return Es::eNullObjectId;
    const DocumentLock lock(documentManager().documentOf(db));
    if (const std::optional<Sub> sub = subOf(id))
        return modifyVertex(id, *sub, list, texts);
    SplitList s = splitList(list);
    if (!s.ok)
        return Es::eInvalidInput;
    ObjectPtr<Entity> e(id, OpenMode::ForRead);
    if (!e)
        return e.openStatus();
    // The names the list gives are those of the merged list (the others are the entity's own).
    if (Es es = prepareNames(*db, s, texts); es != Es::eOk)
        return es;
    if (texts == ListTexts::Text) {
        groupsToBytes(s.groups, *db);
        groupsToBytes(s.all, *db);
        groupsToBytes(s.xdata, *db);
    }
    const DxfGroups current = withKept(*db, id.handle(), entityToDxf(*e));
    if (s.type && !sameName(*s.type, e->dxfName()))
        return Es::eInvalidInput;
    if (!s.type) {
        // A list of some groups: each replaces the entity's group of its code (the first one).
        DxfGroups merged;
        std::vector<bool> used(s.groups.size(), false);
        for (const DxfGroup& g : current) {
            auto it = std::find_if(s.groups.begin(), s.groups.end(), [&](const DxfGroup& x) { return x.code == g.code; });
            if (it != s.groups.end() && !used[size_t(it - s.groups.begin())]) {
                used[size_t(it - s.groups.begin())] = true;
                merged.push_back(*it);
            } else {
                merged.push_back(g);
            }
        }
        for (size_t i = 0; i < s.groups.size(); ++i)
            if (!used[i])
                merged.push_back(s.groups[i]);
        s.groups = std::move(merged);
        s.all = s.groups;
    }
    // (The extended data of an entity kept whole goes among its groups.)
    auto* other = dynamic_cast<OtherEntity*>(e.get());
    std::optional<OtherEntity::Groups> whole = other ? withXDataOfWhole(*other, s.xdata) : std::nullopt;
    DxfGroups groups = s.groups;
    if (!whole)
        groups.insert(groups.end(), s.xdata.begin(), s.xdata.end());
    // Tried on a copy first, so that a group the entity refuses leaves it unchanged.
    std::unique_ptr<Entity> trial = e->clone();
    if (Es es = applyDxfGroups(*trial, groups, db); es != Es::eOk)
        return es;
    if (Es es = e->upgradeOpen(); es != Es::eOk)
        return es;
    if (Es es = applyDxfGroups(*e, groups, db); es != Es::eOk)
        return es;
    if (whole && !s.xdata.empty())
        return other->setGroups(std::move(*whole));
    // (Of an entity kept as groups, what is kept around them stays as it is.)
    if (e->entityType() != EntityType::Other)
        keepFromList(*db, id.handle(), s.all,
                     [&](int code, std::string_view subclass) { return isHeldGroup(*e, code, subclass, false); });
    return Es::eOk;
}

Es entUpd(ObjectId id)
{
    if (!id.isValid() && !subOf(id))
        return Es::eKeyNotFound;
    if (Document* doc = documentManager().documentOf(id.database()))
        emit documentManager().databaseChanged(doc);
    return Es::eOk;
}

Es entDel(ObjectId id)
{
    if (subOf(id))
        return Es::eNotApplicable;
    const DocumentLock lock(documentManager().documentOf(id.database()));
    ObjectPtr<Entity> e(id, OpenMode::ForWrite, true);
    if (!e)
        return e.openStatus();
    if (dynamic_cast<Attribute*>(e.get()))
        return Es::eNotApplicable;
    return e->erase(!e->isErased());
}

// ---- Walking ------------------------------------------------------------------------------------

ObjectId entNext(ObjectId id)
{
    if (id.isNull()) {
        Database* db = currentDatabase();
        return db ? firstLiveFrom(sequenceOf(*db, {}), 0) : ObjectId{};
    }
    Database* db = id.database();
    if (!db)
        return {};
    if (const std::optional<Sub> sub = subOf(id)) {
        ObjectPtr<Entity> owner(sub->owner, OpenMode::ForRead);
        if (!owner)
            return {};
        if (sub->index < 0) {
            owner.close();
            return nextMain(*db, sub->owner);
        }
        const size_t vertices = vertexRecordsOf(*owner).size();
        return subName(sub->owner, size_t(sub->index) + 1 < vertices ? sub->index + 1 : -1);
    }
    ObjectPtr<Entity> e(id, OpenMode::ForRead, true);
    if (!e)
        return {};
    if (auto* a = dynamic_cast<Attribute*>(e.get())) {
        ObjectPtr<Entity> owner(a->ownerId(), OpenMode::ForRead);
        if (!owner)
            return {};
        const std::vector<ObjectId> attributes = liveAttributes(*owner);
        auto it = std::find(attributes.begin(), attributes.end(), id);
        if (it != attributes.end() && ++it != attributes.end())
            return *it;
        return subName(a->ownerId(), -1);
    }
    if (!e->isErased()) {
        if (hasVertexRecords(*e))
            return subName(id, vertexRecordsOf(*e).empty() ? -1 : 0);
        if (const std::vector<ObjectId> attributes = liveAttributes(*e); !attributes.empty())
            return attributes.front();
    }
    e.close();
    return nextMain(*db, id);
}

ObjectId entLast()
{
    Database* db = currentDatabase();
    if (!db)
        return {};
    const Sequence& s = sequenceOf(*db, {});
    for (auto it = s.ids.rbegin(); it != s.ids.rend(); ++it)
        if (!it->isErased())
            return *it;
    return {};
}

ObjectId handEnt(const std::string& handle)
{
    Database* db = currentDatabase();
    const uint64_t h = dxf::toHandle(handle);
    if (!db || h == 0 || handle.find_first_not_of("0123456789abcdefABCDEF ") != std::string::npos)
        return {};
    const ObjectId id = db->objectIdOfHandle(h);
    if (!id.isNull())
        return id;
    ObjectId owner;
    int index = 0;
    if (!db->subentityOf(h, owner, index))
        return {};
    // (A handle the file gave a vertex that the polyline no longer has names none.)
    if (index >= 0) {
        ObjectPtr<Entity> e(owner, OpenMode::ForRead, true);
        if (!e || size_t(index) >= vertexRecordsOf(*e).size())
            return {};
    }
    return ObjectId(db->serial(), h);
}

// ---- Symbol tables ------------------------------------------------------------------------------

Es tblSearch(const std::string& table, const std::string& name, EntityList& out, ListTexts texts)
{
    out.clear();
    Database* db = currentDatabase();
    if (!db)
        return Es::eNoInputFiles;
    const std::string kind = QString::fromStdString(table).toUpper().toStdString();
    const DbObject* found = nullptr;
    auto record = [&](ObjectId tableId) -> DbObject* {
        auto* t = dynamic_cast<SymbolTable*>(DatabaseAccess::lookup(*db, tableId));
        ObjectId id;
        if (!t || (texts == ListTexts::Bytes ? t->getAtBytes(name, id) : t->getAt(name, id)) != Es::eOk)
            return nullptr;
        DbObject* o = DatabaseAccess::lookup(*db, id);
        found = o;
        return o;
    };
    if (kind == "LAYER") {
        const auto* r = dynamic_cast<const LayerTableRecord*>(record(db->layerTableId()));
        if (!r)
            return Es::eKeyNotFound;
        out = {{0, "LAYER"}, {2, r->getName()}, {70, int32_t((r->isFrozen() ? 1 : 0) | (r->isLocked() ? 4 : 0))},
               {62, int32_t(r->isOff() ? -r->colorIndex() : r->colorIndex())}, {6, r->linetype()}};
    } else if (kind == "LTYPE") {
        const auto* r = dynamic_cast<const LinetypeTableRecord*>(record(db->linetypeTableId()));
        if (!r)
            return Es::eKeyNotFound;
        out = {{0, "LTYPE"}, {2, r->getName()}, {70, int32_t(0)}, {3, r->comments()}, {72, int32_t(65)},
               {73, int32_t(r->dashes().size())}, {40, r->patternLength()}};
        for (double d : r->dashes())
            out.emplace_back(49, d);
    } else if (kind == "STYLE") {
        const auto* r = dynamic_cast<const TextStyleTableRecord*>(record(db->textStyleTableId()));
        if (!r)
            return Es::eKeyNotFound;
        out = {{0, "STYLE"},         {2, r->getName()},       {70, int32_t(0)},
               {40, r->textSize()},  {41, r->xScale()},       {50, r->obliquingAngle() * dxf::kRadToDeg},
               {71, int32_t(0)},     {42, r->textSize() > 0 ? r->textSize() : db->textsize()},
               {3, r->fileName()},   {4, r->bigFontFileName()}};
    } else if (kind == "BLOCK") {
        const auto* r = dynamic_cast<const BlockTableRecord*>(record(db->blockTableId()));
        if (!r)
            return Es::eKeyNotFound;
        out = {{0, "BLOCK"}, {2, r->getName()}, {70, int32_t((r->isAnonymous() ? 1 : 0) | (r->hasAttributeDefinitions() ? 2 : 0))},
               {10, r->origin()}};
        if (const ObjectId first = firstLiveFrom(sequenceOf(*db, r->objectId()), 0); !first.isNull())
            out.emplace_back(-2, first);
    } else if (kind == "APPID") {
        const auto* r = dynamic_cast<const RegAppTableRecord*>(record(db->regAppTableId()));
        if (!r)
            return Es::eKeyNotFound;
        out = {{0, "APPID"}, {2, r->getName()}, {70, int32_t(0)}};
    } else {
        return Es::eInvalidInput;
    }
    // A record's groups that the host keeps from the file (a layer's lineweight, its flag bits
    // beyond frozen and locked) show where the file had them. (A block's belong to its record,
    // not to the block the list shows.)
    if (const KeptGroups::Groups* extras = kind == "BLOCK" ? nullptr : keptExtrasOf(*db, found->handle())) {
        if (const long other = KeptGroups::otherFlags(extras); other != 0)
            for (EntityGroup& g : out)
                if (g.code == 70)
                    g.value = int32_t(std::get<int32_t>(g.value) | other);
        DxfGroups own;
        for (const EntityGroup& g : out)
            appendDxf(own, g);
        groupsToBytes(own, *db);
        out = typedGroups(withKept(*db, found->handle(), std::move(own)), *db, texts);
        return Es::eOk;
    }
    if (texts == ListTexts::Bytes)
        for (EntityGroup& g : out)
            if (auto* v = std::get_if<std::string>(&g.value); v && g.code != 0)
                *v = bytesOfText(textCodePage(db), *v);
    return Es::eOk;
}

Es regApp(const std::string& name)
{
    Database* db = currentDatabase();
    if (!db)
        return Es::eNoInputFiles;
    if (!isValidSymbolName(name))
        return Es::eInvalidInput;
    if (db->isApplicationRegistered(name))
        return Es::eDuplicateKey;
    const DocumentLock lock(documentManager().documentOf(db));
    return db->registerApplication(name) ? Es::eOk : Es::eInvalidInput;
}

}  // namespace cad
