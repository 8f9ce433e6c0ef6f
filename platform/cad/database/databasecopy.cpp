// Copying entities within a drawing and between drawings (objectcopy.h): inserting a drawing as a
// block, writing out a selection, a block made or exploded, a piece cut off.
#include "cad/database/objectcopy.h"

#include "cad/database/databaseaccess.h"
#include "cad/database/dxfformat.h"
#include "cad/database/grouplinks.h"
#include "cad/drawingtext.h"

#include <algorithm>

namespace cad {

namespace {

using GroupList = std::vector<std::pair<int, std::string_view>>;

// The groups of a kept object, [begin, end) of its run, as pairs.
GroupList groupsOf(const KeptObjects::Object& o)
{
    GroupList groups;
    for (auto it = o.begin; it != o.end; ++it)
        groups.push_back(*it);
    return groups;
}

// The dictionary's groups without its entries (a 3 group and the 350 or 360 after it).
GroupList withoutEntries(GroupList groups)
{
    GroupList out;
    bool braces = false;
    for (size_t k = 0; k < groups.size(); ++k) {
        const auto [code, value] = groups[k];
        if (code == 102)
            braces = !value.empty() && value.front() == '{';
        if (!braces && code == 3 && k + 1 < groups.size() && (groups[k + 1].first == 350 || groups[k + 1].first == 360)) {
            ++k;
            continue;
        }
        out.emplace_back(code, value);
    }
    return out;
}

// The table a drawing keeps whole (its own groups first), or null.
template <class Kept>  // KeptGroups, const or not
auto wholeTable(Kept* kept, std::string_view name) -> decltype(&kept->tables.front().second)
{
    if (kept)
        for (auto& [table, groups] : kept->tables)
            if (table == name && !groups.empty() && (*groups.begin()).first != 0)
                return &groups;
    return nullptr;
}

// A record of a table kept whole by its name (case aside), from its 0 group on; empty when the
// table has none of the name.
GroupList recordOf(const KeptGroups::Groups& table, std::string_view name)
{
    GroupList record;
    bool found = false;
    for (const auto& [code, value] : table) {
        if (code == 0) {
            if (found)
                break;
            record.clear();
        }
        if (!record.empty() || code == 0)
            record.emplace_back(code, value);
        found = found || (code == 2 && !record.empty() && sameName(value, name));
    }
    if (!found)
        record.clear();
    return record;
}

// The handle of a record or a table: its first 5 or 105 group.
template <class Groups>
uint64_t recordHandle(const Groups& groups)
{
    for (const auto& [code, value] : groups)
        if (code == 5 || code == 105)
            return dxf::toHandle(value);
    return 0;
}

const char* kindOf(const DbObject& o)
{
    // For an entity of type Other, the kind is its own type name rather than the class's DXF name,
    // so the links and names in its groups are read by what it really is. The returned pointer
    // stays valid only while that entity lives.
    const Entity* e = o.asEntity();
    return e && e->entityType() == EntityType::Other ? static_cast<const OtherEntity*>(e)->typeName().c_str()
                                                     : o.dxfName();
}

}  // namespace

// m_same switches to within-drawing rules, where named records and named blocks stay themselves.
// The two code pages drive every text recode. m_fromKept may be null when the source keeps no
// groups, and each use checks for that.
DeepCopy::DeepCopy(const Database& from, Database& to)
    : m_from(from), m_to(to), m_same(&from == &to), m_fromPage(textCodePage(&from)), m_toPage(textCodePage(&to)),
      m_fromKept(DatabaseAccess::kept(from))
{
}

template <class T>
const T* DeepCopy::source(uint64_t handle) const
{
    // An erased object and an object of another type both give null, so callers treat them as
    // absent.
    const DbObject* o = DatabaseAccess::lookup(m_from, ObjectId(m_from.serial(), handle));
    return o && !o->isErased() ? dynamic_cast<const T*>(o) : nullptr;
}

// Every name and text that moves from source to target is converted here; target look-ups by name
// happen only after this conversion.
std::string DeepCopy::recode(const std::string& bytes) const { return recodeText(bytes, m_fromPage, m_toPage); }

// Every copy goes through here. The map gives later links their target handle, m_copied lets
// addReactors tell copies from shared objects, and the item queues the pair for reachFrom and
// translate in finish.
void DeepCopy::note(Item::Kind kind, uint64_t source, uint64_t copy)
{
    m_map[source] = copy;
    m_copied.insert(source);
    m_items.push_back({kind, source, copy, false});
}

// ---- What the copies name by name ------------------------------------------------------------

ObjectId DeepCopy::addRecord(ObjectId table, std::unique_ptr<SymbolTableRecord> r, const std::string& name)
{
    // The name is set before the record is added, so the table sees its final name. A missing
    // table or a refused record gives a null id.
    DatabaseAccess::setName(*r, name);
    auto* t = dynamic_cast<SymbolTable*>(DatabaseAccess::lookup(m_to, table));
    return t ? DatabaseAccess::addRecord(m_to, *t, std::move(r)) : ObjectId();
}

template <class Record, class Fill>
ObjectId DeepCopy::record(ObjectId (Database::*find)(const std::string&) const, ObjectId table, const std::string& name,
                          const Fill& fill)
{
    // An empty name asks for nothing and creates nothing.
    if (name.empty())
        return {};
    const ObjectId src = (m_from.*find)(name);
    // A source record that is already mapped, whether copied or matched earlier, resolves without
    // a second look-up.
    if (const auto it = m_map.find(src.handle()); !src.isNull() && it != m_map.end())
        return {m_to.serial(), it->second};
    // The target is searched by the name in its own code page. A target record of that name is
    // used as it is: nothing is copied or noted, so its properties stay the target's. Example: a
    // source layer Walls and a target layer Walls map the source handle to the target's record.
    ObjectId id = (m_to.*find)(recode(name));
    if (id.isNull()) {
        auto rec = std::make_unique<Record>();
        // fill runs only when the name belongs to a live source record. A name the source lacks
        // still gets a default record in the target, but no mapping and no item.
        const auto* from = source<Record>(src.handle());
        if (from)
            fill(*rec, *from);
        id = addRecord(table, std::move(rec), recode(name));
        if (from && !id.isNull())
            note(Item::Record, src.handle(), id.handle());
    }
    // The source is mapped even when the target refused the record (id null, handle 0), so the
    // same name is not tried again.
    if (!src.isNull())
        m_map[src.handle()] = id.handle();
    return id;
}

ObjectId DeepCopy::linetype(const std::string& name)
{
    return record<LinetypeTableRecord>(&Database::linetypeIdBytes, m_to.linetypeTableId(), name,
                                       [this](LinetypeTableRecord& rec, const LinetypeTableRecord& from) {
                                           rec.setCommentsBytes(recode(from.commentsBytes()));
                                           rec.setDashes(from.dashes());
                                       });
}

ObjectId DeepCopy::layer(const std::string& name)
{
    return record<LayerTableRecord>(&Database::layerIdBytes, m_to.layerTableId(), name,
                                    [this](LayerTableRecord& rec, const LayerTableRecord& from) {
                                        rec.setColorIndex(from.colorIndex());
                                        rec.setLinetypeBytes(recode(from.linetypeBytes()));
                                        rec.setIsOff(from.isOff());
                                        rec.setIsFrozen(from.isFrozen());
                                        rec.setIsLocked(from.isLocked());
                                        // The layer's linetype comes along too. The source bytes
                                        // are passed because record() recodes the name itself,
                                        // while the stored field above takes the recoded name.
                                        linetype(from.linetypeBytes());
                                    });
}

ObjectId DeepCopy::style(const std::string& name)
{
    return record<TextStyleTableRecord>(&Database::textStyleIdBytes, m_to.textStyleTableId(), name,
                                        [this](TextStyleTableRecord& rec, const TextStyleTableRecord& from) {
                                            rec.setFileNameBytes(recode(from.fileNameBytes()));
                                            rec.setBigFontFileNameBytes(recode(from.bigFontFileNameBytes()));
                                            rec.setTextSize(from.textSize());
                                            rec.setXScale(from.xScale());
                                            rec.setObliquingAngle(from.obliquingAngle());
                                        });
}

std::string DeepCopy::anonymousName(const std::string& name)
{
    // "*D7" goes as the first "*D<n>" the target has no block of (nor had: an erased one keeps
    // its name).
    size_t digits = name.size();
    // Trailing digits are stripped but the first character is always kept: *D7 gives the prefix
    // *D, and a name made only of digits keeps its first digit.
    while (digits > 1 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    const std::string prefix = name.substr(0, digits);
    const auto* table = dynamic_cast<const SymbolTable*>(DatabaseAccess::lookup(m_to, m_to.blockTableId()));
    // The counter for each prefix persists across calls. Later anonymous blocks of the same prefix
    // resume the search where the last one stopped instead of starting again at 1.
    int& n = m_anonymous.try_emplace(prefix, 1).first->second;
    for (;; ++n) {
        const std::string candidate = prefix + std::to_string(n);
        ObjectId there;
        // The first candidate the table has no record of is returned, and the counter is left on
        // it; the next call finds it taken once the block is added. Example: a target holding *D1
        // and *D2 gives *D3. Without a block table, the prefix followed by 1 is returned at once.
        if (!table || table->getAtBytes(candidate, there, true) != ErrorStatus::eOk)
            return candidate;
    }
}

ObjectId DeepCopy::block(ObjectId src)
{
    if (const auto it = m_map.find(src.handle()); it != m_map.end())
        return {m_to.serial(), it->second};
    const auto* b = source<BlockTableRecord>(src.handle());
    // A missing or erased source block stays as it is within a drawing and becomes null across
    // drawings.
    if (!b)
        return m_same ? src : ObjectId();
    // Within a drawing a block stays itself, but an anonymous one, which what inserts it owns.
    if (m_same && !b->isAnonymous())
        return src;
    const std::string named = recode(b->getNameBytes());
    std::string name = named;
    // Anonymous blocks are always copied, under a name free in the target. When that name differs
    // from the source's, m_blockNames lets relinked rename the groups that refer to the block by
    // name.
    if (b->isAnonymous()) {
        name = anonymousName(named);
        if (name != named)
            m_blockNames[named] = name;
    } else if (ObjectId existing = m_to.blockIdBytes(name); !existing.isNull()) {
        // A named block the target already has is reused without copying its entities.
        // m_blocksThere lets linkTo redirect links to its attribute definitions to the target's
        // definitions of the same tag.
        m_map[src.handle()] = existing.handle();
        m_blocksThere.insert(src.handle());
        return existing;
    }
    auto rec = std::make_unique<BlockTableRecord>();
    rec->setOrigin(b->origin());
    rec->setCommentsBytes(recode(b->commentsBytes()));
    const ObjectId id = addRecord(m_to.blockTableId(), std::move(rec), name);
    if (id.isNull()) {
        // A refused record is mapped to 0, so the block is not tried again and references to it
        // get a null block.
        m_map[src.handle()] = 0;
        return {};  // refused by the target
    }
    note(Item::Record, src.handle(), id.handle());  // before the entities: a block may insert itself
    auto* target = dynamic_cast<BlockTableRecord*>(DatabaseAccess::lookup(m_to, id));
    // Entities of type Attribute are skipped. Everything else is copied into the new block through
    // add, so its names and links are followed too.
    for (ObjectId e : DatabaseAccess::entities(*b))
        if (const auto* ent = source<Entity>(e.handle()))
            if (ent->entityType() != EntityType::Attribute)
                add(*ent, ent->clone(), *target);
    return id;
}

void DeepCopy::dimensionStyle(const std::string& name)
{
    // Dimension styles live here as groups of a kept DIMSTYLE table, not as database records, so
    // they are matched and copied as groups. Within a drawing the style is already there.
    if (m_same || name.empty())
        return;
    const KeptGroups::Groups* from = wholeTable(m_fromKept, "DIMSTYLE");
    const auto record = from ? recordOf(*from, name) : GroupList();
    // The source record's handle is its 105 (or 5) group. 0 means the source has no kept table or
    // no record of that name.
    const uint64_t source = recordHandle(record);
    if (source == 0 || m_map.count(source))
        return;  // (a save writes a record of a name the target lacks)
    KeptGroups& kept = DatabaseAccess::kept(m_to);
    KeptGroups::Groups* to = wholeTable(&kept, "DIMSTYLE");
    const std::string there = recode(name);
    if (to)
        if (const uint64_t h = recordHandle(recordOf(*to, there)); h != 0) {
            m_map[source] = h;
            return;
        }
    // The copy's handle is taken first. Its groups come later, when translate appends the relinked
    // source record to the target's table with this handle.
    const uint64_t copy = DatabaseAccess::newHandle(m_to);
    if (!to) {
        // The table as a save writes it for a drawing that keeps none, its standard style in it.
        const uint64_t table = DatabaseAccess::newHandle(m_to), standard = DatabaseAccess::newHandle(m_to);
        // If no handles are available, the table is not built and nothing is mapped.
        if (table == 0 || standard == 0)
            return;
        OtherEntity::Groups head{{2, "DIMSTYLE"}, {5, dxf::hex(table)}, {330, "0"}, {100, "AcDbSymbolTable"},
                                 {70, "0"}, {100, "AcDbDimStyleTable"}};
        // The standard record is written only when the copied style is not itself the standard
        // one, so that name appears once.
        if (!sameName(there, kStandardStyle))
            for (const auto& [code, value] : OtherEntity::Groups{{0, "DIMSTYLE"}, {105, dxf::hex(standard)},
                                                                 {330, dxf::hex(table)}, {100, "AcDbSymbolTableRecord"},
                                                                 {100, "AcDbDimStyleTableRecord"}, {2, kStandardStyle},
                                                                 {70, "0"}})
                head.push_back(code, value);
        kept.tables.emplace_back("DIMSTYLE", std::move(head));
        to = &kept.tables.back().second;
    }
    if (copy == 0)
        return;
    // The source table's handle maps to the target table's, so the record's owner link lands on
    // the target table once relinked. from is non-null here because a nonzero source handle came
    // out of it.
    m_map[recordHandle(*from)] = recordHandle(*to);
    // Keeping the source name lets reachFrom and translate find the record again in the source
    // table.
    m_dimensionStyles[source] = name;
    m_map[source] = copy;
    m_copied.insert(source);
    // The record is queued like a copy, but as a KeptRecord, since it has no database object of
    // its own.
    m_items.push_back({Item::KeptRecord, source, copy, false});
}

void DeepCopy::names(const Entity& e)
{
    // Within a drawing every name already resolves, so nothing is looked up.
    if (m_same)
        return;
    // (Shared names: one look-up each for all the entities on a layer.)
    if (!m_layers.count(&e.layerBytes()))
        m_layers[&e.layerBytes()] = layer(e.layerBytes());
    if (!m_linetypes.count(&e.linetypeBytes()))
        m_linetypes[&e.linetypeBytes()] = linetype(e.linetypeBytes());
    if (auto* t = dynamic_cast<const Text*>(&e))
        style(t->textStyleBytes());
    if (auto* m = dynamic_cast<const MText*>(&e))
        style(m->textStyleBytes());
    if (e.entityType() == EntityType::Dimension)
        dimensionStyle(static_cast<const Dimension&>(e).dimensionStyleNameBytes());
    // Application names in the extended data (1001 groups) are registered in the target, converted
    // out of the source code page.
    XDataPart part = e.xDataBytesPart({});
    XDataItemView x;
    while (part.next(x))
        if (x.code == 1001)
            if (const std::string_view* app = x.bytes())
                m_to.registerApplication(textOfBytes(m_fromPage, std::string(*app)));
}

void DeepCopy::named(const char* table, std::string_view name)
{
    const std::string n(name);
    const std::string_view t(table);
    // BLOCK is handled even within a drawing, where block() copies only anonymous blocks. The
    // other tables are resolved only between drawings.
    if (t == "BLOCK")
        block(m_from.blockIdBytes(n));
    else if (m_same)
        return;
    else if (t == "LAYER")
        layer(n);
    else if (t == "LTYPE")
        linetype(n);
    else if (t == "STYLE")
        style(n);
    else if (t == "APPID")
        m_to.registerApplication(textOfBytes(m_fromPage, n));
    else if (t == "DIMSTYLE")
        dimensionStyle(n);
}

// ---- Copies ------------------------------------------------------------------------------------

ObjectId DeepCopy::add(const Entity& e, std::unique_ptr<Entity> c, BlockTableRecord& into, const Matrix3d* m)
{
    // The clone's texts are converted to the target's code page first. names(e) reads the source
    // entity, so layers and styles are found by their source names.
    DatabaseAccess::recodeFor(*c, m_to);
    names(e);
    // Dimensions are handled as block references: the block each one refers to is copied or
    // matched first, so the entity goes in already pointing at a target block, or at null if there
    // is none.
    const bool reference = c->entityType() == EntityType::BlockReference || c->entityType() == EntityType::Dimension;
    if (reference) {
        auto& ref = static_cast<BlockReference&>(*c);
        ref.setBlockTableRecord(block(ref.blockTableRecord()));
    }
    // A refused entity gives a null id, and nothing is noted for it or its attributes.
    const ObjectId id = DatabaseAccess::addEntity(m_to, into, std::move(c));
    if (id.isNull())
        return id;
    note(Item::Entity, e.handle(), id.handle());
    if (!reference)
        return id;
    // The clone was moved into the database, so the new reference is looked up by id to receive
    // its attributes.
    auto& newRef = static_cast<BlockReference&>(*DatabaseAccess::lookup(m_to, id));
    for (ObjectId a : static_cast<const BlockReference&>(e).attributeIds()) {
        const auto* att = source<Attribute>(a.handle());
        if (!att)
            continue;
        // With a transform, each attribute gets a transformed copy, and one that fails to
        // transform is left out. Without a transform, each attribute is cloned.
        std::unique_ptr<Entity> ac = m ? nullptr : att->clone();
        if (m && att->getTransformedCopy(*m, ac) != ErrorStatus::eOk)
            continue;
        DatabaseAccess::recodeFor(*ac, m_to);
        names(*att);
        // Attributes are added as objects owned by the new reference and listed on it; they are
        // not put among the block's entities.
        if (const ObjectId added = m_to.addObjectRaw(std::move(ac), id); !added.isNull()) {
            DatabaseAccess::attributes(newRef).push_back(added);
            note(Item::Entity, att->handle(), added.handle());
        }
    }
    return id;
}

// For an entity whose copy already exists: its records are ensured and the pair is noted, so
// finish follows and relinks it like one made by add.
void DeepCopy::made(const Entity& e, ObjectId copy)
{
    names(e);
    note(Item::Entity, e.handle(), copy.handle());
}

// ---- What comes along ----------------------------------------------------------------------------

const KeptObjects* DeepCopy::fromObjects()
{
    // The index is built lazily and at most once. It is null when the source keeps no groups.
    if (!m_fromObjects && m_fromKept)
        m_fromObjects.emplace(m_fromKept->objects);
    return m_fromObjects ? &*m_fromObjects : nullptr;
}

const KeptObjects* DeepCopy::toObjects()
{
    // Within a drawing the source and target objects are the same, so one index serves both.
    if (m_same)
        return fromObjects();
    if (!m_toObjects)
        m_toObjects.emplace(DatabaseAccess::kept(m_to).objects);
    return &*m_toObjects;
}

void DeepCopy::reachFrom(const Item& item)
{
    // Every link group is followed with this item's source as the holder, which decides whether an
    // owned object is copied. Any other group that names a table record pulls that record in by
    // name.
    const auto follow = [&](GroupHolder holder, std::string_view kind, const auto& groups) {
        for (const auto& [code, value] : groups) {
            if (linkOf(code) != Link::None)
                reach(code, dxf::toHandle(value), item.source);
            else if (const char* table = namedTable(holder, kind, code))
                named(table, value);
        }
    };
    const KeptGroups::Groups* extras = m_fromKept ? m_fromKept->extrasOf(item.source) : nullptr;
    switch (item.kind) {
    case Item::Entity:
        if (const auto* e = source<Entity>(item.source)) {
            if (extras)
                follow(GroupHolder::Entity, kindOf(*e), *extras);
            if (e->entityType() == EntityType::Other) {
                // (A hatch of millions of points is walked only when it may link or name.)
                const auto& other = static_cast<const OtherEntity&>(*e);
                // Only codes 2, 3, 6, 7 and 8 are tested for names, so a large entity with no
                // links and none of those codes is never walked.
                const auto names = [&](int code) {
                    return other.groups().holds(code) && namedTable(GroupHolder::Entity, other.typeName(), code);
                };
                if (other.groups().holdsLinks() || names(2) || names(3) || names(6) || names(7) || names(8))
                    follow(GroupHolder::Entity, other.typeName(), other.groups());
            }
        }
        break;
    case Item::Record:
        // Records carry only their kept extras here; their own fields were already filled when
        // they were made.
        if (const auto* r = source<DbObject>(item.source); r && extras)
            follow(GroupHolder::Record, r->dxfName(), *extras);
        break;
    case Item::KeptRecord:
        // The table is present: a KeptRecord item is only queued after its record was found in it.
        follow(GroupHolder::Record, "DIMSTYLE",
               recordOf(*wholeTable(m_fromKept, "DIMSTYLE"), m_dimensionStyles[item.source]));
        break;
    case Item::Object:
        // A dictionary copied emptied is walked without its entries, so the rest of the source
        // dictionary does not come along.
        if (const KeptObjects::Object* o = fromObjects() ? fromObjects()->find(item.source) : nullptr)
            follow(GroupHolder::Object, o->type, item.emptied ? withoutEntries(groupsOf(*o)) : groupsOf(*o));
        break;
    }
}

void DeepCopy::reach(int code, uint64_t handle, uint64_t holder)
{
    // A null handle is not followed, nor is one already mapped (copied, matched or resolved to 0).
    // This also ends cycles.
    if (handle == 0 || m_map.count(handle))
        return;
    const Link link = linkOf(code);
    if (const DbObject* o = DatabaseAccess::lookup(m_from, ObjectId(m_from.serial(), handle))) {
        // A record (or its table), whatever the link: the target's of its name. An entity comes
        // along only as a copy of its own.
        if (o->isErased())
            return;
        // Blocks are copied or matched in every case. Other records and tables are resolved only
        // between drawings. Entities are never copied here, since an entity comes only through add
        // or made.
        if (dynamic_cast<const BlockTableRecord*>(o))
            block(o->objectId());
        else if (m_same || o->asEntity())
            return;
        else if (auto* r = dynamic_cast<const LayerTableRecord*>(o))
            layer(r->getNameBytes());
        else if (auto* l = dynamic_cast<const LinetypeTableRecord*>(o))
            linetype(l->getNameBytes());
        else if (auto* s = dynamic_cast<const TextStyleTableRecord*>(o))
            style(s->getNameBytes());
        else if (auto* a = dynamic_cast<const RegAppTableRecord*>(o)) {
            // The application is registered first and then found again by its recoded name, so the
            // map takes the target's record. A failed look-up maps it to 0.
            m_to.registerApplication(textOfBytes(m_fromPage, a->getNameBytes()));
            ObjectId id;
            if (const auto* t = dynamic_cast<const SymbolTable*>(DatabaseAccess::lookup(m_to, m_to.regAppTableId())))
                t->getAtBytes(recode(a->getNameBytes()), id);
            m_map[handle] = id.handle();
        } else if (auto* table = dynamic_cast<const SymbolTable*>(o)) {
            const std::string_view kind = table->dxfName();
            // A table maps to the target's table of the same DXF name.
            const ObjectId there = kind == kBlockTableName       ? m_to.blockTableId()
                                   : kind == kLayerTableName     ? m_to.layerTableId()
                                   : kind == kLinetypeTableName  ? m_to.linetypeTableId()
                                   : kind == kTextStyleTableName ? m_to.textStyleTableId()
                                                                 : m_to.regAppTableId();
            m_map[handle] = there.handle();
        }
        return;
    }
    if (link == Link::Soft)
        return;  // what a soft link names comes only as a copy of its own
    // The handle is not a database object, so it is looked for among the source's kept objects. An
    // unknown handle stays unmapped.
    const KeptObjects::Object* k = fromObjects() ? fromObjects()->find(handle) : nullptr;
    if (!k)
        return;
    // An object owned, through this link, by the item that reaches it is copied whole as part of
    // that item.
    if ((link == Link::SoftOwner || link == Link::HardOwner) && k->owner == holder) {
        copyObject(*k, false);
        return;
    }
    // A soft owner link to an object that the holder does not own brings nothing.
    if (link == Link::SoftOwner)
        return;
    // This is a hard link to an object the holder does not own. Within a drawing, copy and source
    // share it, and it is kept for addReactors. Between drawings, it is found or copied by its
    // path under the dictionary of named objects.
    if (m_same)
        m_linked.insert(handle);  // shared by the copy and its source
    else
        registerNamed(*k);
}

uint64_t DeepCopy::copyObject(const KeptObjects::Object& object, bool emptied)
{
    // The handle is mapped even when it is 0 (none available), so the object is not reached again.
    // Only a real handle queues an item. emptied marks a dictionary to be copied without its
    // entries.
    const uint64_t h = DatabaseAccess::newHandle(m_to);
    m_map[object.handle] = h;
    if (h != 0) {
        m_copied.insert(object.handle);
        m_items.push_back({Item::Object, object.handle, h, emptied});
    }
    return h;
}

uint64_t DeepCopy::targetRoot()
{
    // The root is cached once found or made. A failure leaves m_root at 0.
    if (m_root != 0)
        return m_root;
    // A target that keeps objects of its own already has a root dictionary, and that one is used.
    if (const KeptObjects* there = toObjects(); there && there->root() != 0)
        return m_root = there->root();
    // A drawing of no objects of its own gets the dictionary of named objects, with its groups', as
    // a save would write it.
    m_root = DatabaseAccess::newHandle(m_to);
    const uint64_t groups = DatabaseAccess::newHandle(m_to);
    if (m_root == 0 || groups == 0)
        return m_root = 0;
    // Two dictionary heads are written: the root with owner 0, and the group dictionary owned by
    // the root. m_additions lists the group dictionary under the root as ACAD_GROUP, and finish
    // writes both out.
    for (const auto& [handle, owner] : {std::pair{m_root, uint64_t(0)}, std::pair{groups, m_root}}) {
        m_rootGroups.push_back(0, "DICTIONARY");
        m_rootGroups.push_back(5, dxf::hex(handle));
        m_rootGroups.push_back(330, dxf::hex(owner));
        m_rootGroups.push_back(100, "AcDbDictionary");
        m_rootGroups.push_back(281, "1");
    }
    m_additions.entries[m_root].emplace_back("ACAD_GROUP", groups);
    return m_root;
}

bool DeepCopy::registerNamed(const KeptObjects::Object& object)
{
    // Only reach calls this, after finding the object among the source's kept objects, so
    // fromObjects is non-null here.
    const KeptObjects& from = *fromObjects();
    // The way from the source's dictionary of named objects down to the object.
    std::vector<const KeptObjects::Object*> way{&object};
    // Each step up needs an owner that is a dictionary and lists the child by name. A missing
    // owner, a non-dictionary owner, an unnamed child or a path longer than 32 steps gives up with
    // nothing mapped.
    while (from.ownerOf(*way.back()) != 0) {
        const KeptObjects::Object* owner = from.find(from.ownerOf(*way.back()));
        if (!owner || !KeptObjects::isDictionary(owner->type) ||
            KeptObjects::nameOf(*owner, way.back()->handle).empty() || way.size() > 32)
            return false;
        way.push_back(owner);
    }
    // The path must end at the source's root and hold more than the root alone. The target root is
    // made here if needed.
    if (way.back()->handle != from.root() || way.size() < 2 || targetRoot() == 0)
        return false;
    // The source root maps to the target root, so links to it are redirected there.
    m_map[from.root()] = m_root;
    uint64_t there = m_root;
    // The loop walks back down from just below the root to the object itself (k = 0). there holds
    // the target dictionary the current child belongs in. Example: for a path [object, D, root], k
    // = 1 looks for D's name in the target root, and k = 0 looks for the object's name in what D
    // became.
    for (size_t k = way.size() - 1; k-- > 0;) {
        const KeptObjects::Object& child = *way[k];
        // A child already mapped, by an earlier path, is reused as it stands.
        if (const auto it = m_map.find(child.handle); it != m_map.end()) {
            there = it->second;
            continue;
        }
        const std::string name = recode(std::string(KeptObjects::nameOf(*way[k + 1], child.handle)));
        uint64_t entry = 0;
        if (const KeptObjects::Object* dictionary = toObjects()->find(there))
            entry = KeptObjects::entry(*dictionary, name);
        // Entries added during this copy but not yet written count too. A second source object of
        // the same name under the same dictionary therefore maps to the first one's copy.
        if (const auto added = m_additions.entries.find(there); entry == 0 && added != m_additions.entries.end())
            for (const auto& [n, h] : added->second)
                if (entry == 0 && sameName(n, name))
                    entry = h;
        if (entry != 0) {
            // The target's of the name.
            m_map[child.handle] = entry;
            // A target object taken by name is linked, not copied, so addReactors can give it the
            // copied reactors.
            m_linked.insert(child.handle);
        } else {
            // Dictionaries on the way are copied emptied, holding only the entries this copy adds.
            // The object itself (k = 0) is copied whole.
            entry = copyObject(child, k > 0 && KeptObjects::isDictionary(child.type));
            if (entry == 0)
                return false;
            m_additions.entries[there].emplace_back(name, entry);
            if (child.owner == 0)
                m_owners[entry] = there;  // (listed with no owner of its own: it gets the one listing it)
        }
        there = entry;
    }
    return true;
}

// ---- Translation -------------------------------------------------------------------------------

uint64_t DeepCopy::linkTo(uint64_t handle)
{
    // A mapped handle gives its mapping, including a mapping to 0.
    if (const auto it = m_map.find(handle); it != m_map.end())
        return it->second;
    // Within a drawing, an unmapped link keeps pointing at the shared object.
    if (m_same)
        return handle;
    // An attribute definition of a block the target has by that name: the target's of its tag.
    const auto* def = source<AttributeDefinition>(handle);
    const ObjectId owner = def ? def->ownerId() : ObjectId();
    uint64_t there = 0;
    // Only a definition owned by a block matched in the target (m_blocksThere) is looked up. It is
    // matched against that block's live definitions by recoded tag.
    if (def && m_blocksThere.count(owner.handle()))
        if (const auto* b =
                dynamic_cast<const BlockTableRecord*>(DatabaseAccess::lookup(m_to, {m_to.serial(), m_map[owner.handle()]})))
            for (ObjectId e : DatabaseAccess::entities(*b))
                if (const auto* d = dynamic_cast<const AttributeDefinition*>(DatabaseAccess::lookup(m_to, e));
                    d && !d->isErased() && sameName(d->tagBytes(), recode(def->tagBytes()))) {
                    there = e.handle();
                    break;
                }
    // Between drawings, anything else unmapped becomes 0. The result is cached, so every later
    // link to it resolves the same way.
    m_map[handle] = there;
    return there;
}

template <class Groups>
OtherEntity::Groups DeepCopy::relinked(GroupHolder holder, std::string_view kind, const Groups& groups,
                                       bool recodeTexts, uint64_t handle)
{
    OtherEntity::Groups out;
    // Texts are recoded only when asked and only when the code pages differ.
    const bool recoding = recodeTexts && m_fromPage != m_toPage;
    // handleSet starts true when no handle is given, so the source's own 5 or 105 group is kept.
    // Otherwise the first such group is replaced by the copy's handle.
    bool handleSet = handle == 0;
    rewriteLinks(
        kind, groups, [this](int, uint64_t h) { return linkTo(h); },
        [&](int code, std::string_view value) {
            if (!handleSet && (code == 5 || code == 105)) {
                handleSet = true;
                out.push_back(code, dxf::hex(handle));
                return;
            }
            std::string text;
            if (recoding && isTextGroup(code)) {
                text = recode(std::string(value));
                value = text;
            }
            // A group naming a block by name follows that block's new name if it was anonymous and
            // renamed in the target.
            if (const char* table = namedTable(holder, kind, code); table && std::string_view(table) == "BLOCK")
                if (const auto it = m_blockNames.find(std::string(value)); it != m_blockNames.end())
                    value = it->second;
            out.push_back(code, value);
        });
    out.shrink_to_fit();
    return out;
}

void DeepCopy::translateKept(GroupHolder holder, std::string_view kind, uint64_t source, uint64_t copy)
{
    const KeptGroups::Groups* extras = m_fromKept ? m_fromKept->extrasOf(source) : nullptr;
    if (!extras)
        return;
    // The source's kept groups are relinked and recoded, then stored as the copy's. A source with
    // none writes nothing for the copy.
    OtherEntity::Groups groups = relinked(holder, kind, *extras, true);
    DatabaseAccess::kept(m_to).extras[copy] = std::move(groups);
}

void DeepCopy::translateXData(Entity& copy)
{
    XDataPart part = copy.xDataBytesPart({});
    XDataItemView x;
    bool any = false;
    // A first pass only looks for a 1005 (handle) group, so extended data without links is never
    // rebuilt.
    while (part.next(x) && !any)
        any = x.code == 1005;
    if (!any)
        return;
    XData data = copy.xDataBytes();
    for (XDataItem& item : data)
        if (const std::string* s = item.string(); item.code == 1005 && s)
            if (const uint64_t h = dxf::toHandle(*s); h != 0)
                if (const uint64_t n = linkTo(h); n != h)
                    item = XDataItem(1005, dxf::hex(n));
    DatabaseAccess::setXData(copy, data);
}

void DeepCopy::translate(const Item& item)
{
    switch (item.kind) {
    case Item::Entity: {
        const DbObject* e = DatabaseAccess::lookup(m_from, ObjectId(m_from.serial(), item.source));
        auto* copy = dynamic_cast<Entity*>(DatabaseAccess::lookup(m_to, ObjectId(m_to.serial(), item.copy)));
        if (!e || !copy)
            return;
        if (copy->entityType() == EntityType::Other) {
            // (Its texts are the target's already.) A block it names by name may have another name.
            auto& other = static_cast<OtherEntity&>(*copy);
            // Groups are rebuilt only when they hold links, or when some block was renamed and a 2
            // group may name it. Texts are not recoded a second time.
            const bool renames = !m_blockNames.empty() && other.groups().holds(2) &&
                                 namedTable(GroupHolder::Entity, other.typeName(), 2);
            if (other.groups().holdsLinks() || renames)
                DatabaseAccess::setGroups(other, relinked(GroupHolder::Entity, other.typeName(), other.groups(), false));
        }
        // The source's kind, not the copy's, decides how the kept groups are read.
        translateKept(GroupHolder::Entity, kindOf(*e), item.source, item.copy);
        translateXData(*copy);
        break;
    }
    case Item::Record:
        if (const auto* r = source<DbObject>(item.source))
            translateKept(GroupHolder::Record, r->dxfName(), item.source, item.copy);
        break;
    case Item::KeptRecord: {
        const auto record =
            recordOf(*wholeTable(m_fromKept, "DIMSTYLE"), m_dimensionStyles[item.source]);
        // dimensionStyle made sure this table exists before queuing the item.
        KeptGroups::Groups& table = *wholeTable(&DatabaseAccess::kept(m_to), "DIMSTYLE");
        // The relinked record, with its handle set to the copy's, is appended at the end of the
        // target's DIMSTYLE table.
        for (const auto& [code, value] : relinked(GroupHolder::Record, "DIMSTYLE", record, true, item.copy))
            table.push_back(code, value);
        break;
    }
    case Item::Object: {
        const KeptObjects::Object* o = fromObjects()->find(item.source);
        if (!o)
            return;
        const auto groups = item.emptied ? withoutEntries(groupsOf(*o)) : groupsOf(*o);
        const OtherEntity::Groups copy = relinked(GroupHolder::Object, o->type, groups, true, item.copy);
        GroupList out(copy.begin(), copy.end());
        // An object listed with no owner of its own gets a 330 group for the dictionary that lists
        // it. That group goes before the object's first 100 group, or at the end if there is none.
        const std::string owner = m_owners.count(item.copy) ? dxf::hex(m_owners[item.copy]) : std::string();
        if (!owner.empty())
            out.insert(std::find_if(out.begin(), out.end(), [](const auto& g) { return g.first == 100; }),
                       {330, owner});
        // The object is written through m_additions, as finish does for new root dictionaries, and
        // collected in m_newObjects, which finish appends to the target's objects.
        m_additions.write(item.copy, out,
                          [this](int code, std::string_view value) { m_newObjects.push_back(code, value); });
        break;
    }
    }
}

void DeepCopy::addReactors()
{
    // Each object that is shared within a drawing, or matched by name in the target, gets the
    // copies of its source reactors as reactors. Only 330 groups inside its {ACAD_REACTORS block
    // count, and only reactors copied with a real handle.
    for (uint64_t s : m_linked) {
        const KeptObjects::Object* o = fromObjects()->find(s);
        const uint64_t there = m_same ? s : m_map[s];
        if (!o || there == 0)
            continue;
        bool reactors = false;
        for (auto it = o->begin; it != o->end; ++it) {
            const auto [code, value] = *it;
            if (code == 102)
                reactors = value == "{ACAD_REACTORS";
            else if (reactors && code == 330)
                if (const uint64_t r = dxf::toHandle(value); m_copied.count(r) && m_map[r] != 0)
                    m_additions.reactors[there].push_back(m_map[r]);
        }
    }
}

void DeepCopy::finish()
{
    // (Each step may add to what was copied: items are taken by index.)
    for (size_t k = 0; k < m_items.size(); ++k)
        reachFrom(Item(m_items[k]));
    // Translation starts only after every item was reached, so all links see the final map. A link
    // translated before its target was reached would be cached as 0, and reach would then skip
    // that target.
    for (size_t k = 0; k < m_items.size(); ++k)
        translate(m_items[k]);
    if (!m_linked.empty())
        addReactors();
    // When nothing was copied or added among the kept objects, they are left as they are.
    if (m_newObjects.empty() && m_additions.empty())
        return;
    KeptGroups& kept = DatabaseAccess::kept(m_to);
    if (kept.objects.empty())
        targetRoot();  // what a copy owns needs the dictionary of named objects ahead of it
    if (!m_rootGroups.empty()) {
        // The new dictionary of named objects goes first: it is the one a reader takes.
        OtherEntity::Groups objects;
        const auto put = [&objects](int code, std::string_view value) { objects.push_back(code, value); };
        GroupList one;
        uint64_t handle = 0;
        // Each dictionary in m_rootGroups is written out at the next 0 group, through
        // m_additions.write, with the handle its 5 group gave.
        const auto flush = [&] {
            m_additions.write(handle, one, put);
            one.clear();
        };
        for (const auto& [code, value] : m_rootGroups) {
            if (code == 0 && !one.empty())
                flush();
            if (code == 5)
                handle = dxf::toHandle(value);
            one.emplace_back(code, value);
        }
        flush();
        // The target's existing objects follow the new root dictionaries.
        for (const auto& [code, value] : kept.objects)
            objects.push_back(code, value);
        kept.objects = std::move(objects);
    }
    // The pending additions are applied to the kept objects, then the copied objects are appended
    // at the end.
    m_additions.addTo(kept.objects);
    for (const auto& [code, value] : m_newObjects)
        kept.objects.push_back(code, value);
    kept.objects.shrink_to_fit();
}

// ---- A drawing's links given other handles -----------------------------------------------------

void relinkDrawing(Database& db, const std::unordered_map<uint64_t, uint64_t>& map)
{
    // This rewrites every link throughout a drawing whose handle is a key of map; links to other
    // handles stay. An empty map changes nothing.
    if (map.empty())
        return;
    const auto to = [&map](int, uint64_t h) {
        const auto it = map.find(h);
        return it == map.end() ? h : it->second;
    };
    // names tells whether any link group refers to a mapped handle, so groups without one are
    // neither touched nor rebuilt.
    const auto names = [&map](const auto& groups) {
        for (const auto& [code, value] : groups)
            if (linkOf(code) != Link::None && map.count(dxf::toHandle(value)))
                return true;
        return false;
    };
    const auto relinked = [&](std::string_view kind, const auto& groups) {
        OtherEntity::Groups out;
        rewriteLinks(kind, groups, to, [&out](int code, std::string_view value) { out.push_back(code, value); });
        out.shrink_to_fit();
        return out;
    };
    const auto* blocks = dynamic_cast<const SymbolTable*>(DatabaseAccess::lookup(db, db.blockTableId()));
    // Only entities of class OtherEntity, in every block, are relinked here.
    if (blocks)
        for (ObjectId b : DatabaseAccess::records(*blocks))
            if (const auto* block = dynamic_cast<const BlockTableRecord*>(DatabaseAccess::lookup(db, b)))
                for (ObjectId e : DatabaseAccess::entities(*block))
                    if (auto* other = dynamic_cast<OtherEntity*>(DatabaseAccess::lookup(db, e));
                        other && other->groups().holdsLinks() && names(other->groups()))
                        DatabaseAccess::setGroups(*other, relinked(other->typeName(), other->groups()));
    KeptGroups& kept = DatabaseAccess::kept(db);
    for (auto& [handle, groups] : kept.extras)
        if (groups.holdsLinks() && names(groups)) {
            const DbObject* o = DatabaseAccess::lookup(db, {db.serial(), handle});
            // An extras entry with no database object behind its handle is rewritten with an empty
            // kind.
            groups = relinked(o ? kindOf(*o) : "", groups);
        }
    if (!kept.objects.holdsLinks() || !names(kept.objects))
        return;
    OtherEntity::Groups objects;
    GroupList one;
    const auto flush = [&] {
        if (!one.empty())
            rewriteLinks(one.front().second, one, to,
                         [&objects](int code, std::string_view value) { objects.push_back(code, value); });
        one.clear();
    };
    // The kept objects are rewritten one object at a time. Each run starts at a 0 group, whose
    // value gives the kind for rewriteLinks.
    for (const auto& [code, value] : kept.objects) {
        if (code == 0)
            flush();
        one.emplace_back(code, value);
    }
    flush();
    objects.shrink_to_fit();
    kept.objects = std::move(objects);
}

// ---- The database's copies ---------------------------------------------------------------------

ErrorStatus Database::insert(ObjectId& blockId, const std::string& name, Database* source)
{
    // blockId is cleared first, so it is null on every failure.
    blockId = {};
    if (!source || source == this)
        return ErrorStatus::eInvalidInput;
    if (!isWriteAllowed())
        return ErrorStatus::eLockViolation;
    if (name.empty() || source->blockTableId().isNull() || m_blockTable.isNull())
        return ErrorStatus::eInvalidInput;
    auto* table = dynamic_cast<SymbolTable*>(lookup(m_blockTable));
    // The block name is converted into this drawing's code page before it is looked up or set.
    const std::string nameBytes = bytesOfText(textCodePage(this), name);
    ObjectId id = blockIdBytes(nameBytes);
    BlockTableRecord* btr = nullptr;
    // What named an attribute definition of a block redefined names the new one of its tag.
    std::vector<std::pair<uint64_t, std::string>> oldDefinitions;
    if (!id.isNull()) {
        // Redefined: the old content goes, references keep pointing at the block.
        btr = dynamic_cast<BlockTableRecord*>(lookup(id));
        // A layout cannot be redefined this way.
        if (!btr || btr->isLayout())
            return ErrorStatus::eInvalidInput;
        // The old entities are only marked erased and dropped from the block. Live attribute
        // definitions are remembered by handle and tag, so links to them can move to the new
        // definitions.
        for (ObjectId e : btr->m_entities)
            if (DbObject* o = lookup(e)) {
                if (auto* def = dynamic_cast<const AttributeDefinition*>(o); def && !o->m_erased)
                    oldDefinitions.emplace_back(e.handle(), def->tagBytes());
                o->m_erased = true;
            }
        btr->m_entities.clear();
    } else {
        auto rec = std::make_unique<BlockTableRecord>();
        DatabaseAccess::setName(*rec, nameBytes);
        id = DatabaseAccess::addRecord(*this, *table, std::move(rec));
        btr = static_cast<BlockTableRecord*>(lookup(id));
        if (!btr)
            return ErrorStatus::eInvalidInput;  // refused
    }
    // The block's origin becomes the source drawing's insertion base.
    btr->m_origin = source->insbase();
    DeepCopy copy(*source, *this);
    const auto* ms = dynamic_cast<const BlockTableRecord*>(source->lookup(source->modelSpaceId()));
    if (ms)
        for (ObjectId e : ms->entityIds())
            if (const auto* ent = dynamic_cast<const Entity*>(source->lookup(e)))
                copy.add(*ent, ent->clone(), *btr);
    copy.finish();
    // Example: an old definition 3F and a new definition 7A of the same tag give 3F → 7A, and
    // relinkDrawing then points every link in the drawing from 3F to 7A. An old tag with no new
    // definition is not remapped.
    if (!oldDefinitions.empty()) {
        std::unordered_map<uint64_t, uint64_t> relink;
        for (const auto& [handle, tag] : oldDefinitions)
            for (ObjectId e : btr->m_entities)
                if (auto* def = dynamic_cast<const AttributeDefinition*>(lookup(e)); def && sameName(def->tagBytes(), tag)) {
                    relink[handle] = e.handle();
                    break;
                }
        relinkDrawing(*this, relink);
    }
    blockId = id;
    return ErrorStatus::eOk;
}

ErrorStatus Database::wblock(std::unique_ptr<Database>& out, const std::vector<ObjectId>& ids, const Point3d& basePoint)
{
    out.reset();
    std::vector<const Entity*> entities;
    // Every id must name a live entity of this drawing. This is checked before anything is made,
    // so a bad id leaves out null.
    for (ObjectId id : ids) {
        if (id.databaseSerial() != m_serial)
            return ErrorStatus::eInvalidInput;
        const auto* e = dynamic_cast<const Entity*>(lookup(id));
        if (!e || e->isErased())
            return ErrorStatus::eInvalidInput;
        entities.push_back(e);
    }
    // The new drawing takes this one's code page and versions. The base point becomes only its
    // insertion base, and the entities are cloned as they are.
    auto db = std::make_unique<Database>();
    db->setDwgCodePage(m_dwgCodePage);
    db->setDxfVersion(m_dxfVersion);
    db->setOriginalVersion(m_version);
    db->setInsbase(basePoint);
    DeepCopy copy(*this, *db);
    auto* ms = static_cast<BlockTableRecord*>(db->lookup(db->modelSpaceId()));
    for (const Entity* e : entities)
        copy.add(*e, e->clone(), *ms);
    copy.finish();
    out = std::move(db);
    return ErrorStatus::eOk;
}

ErrorStatus Database::copyEntities(const std::vector<ObjectId>& ids, ObjectId owner, std::vector<ObjectId>* copies,
                                   const Matrix3d* transform)
{
    if (copies)
        copies->clear();
    if (!isWriteAllowed())
        return ErrorStatus::eLockViolation;
    // The owner must be a live block record found in this drawing.
    auto* into = dynamic_cast<BlockTableRecord*>(lookup(owner));
    if (!into || into->isErased())
        return ErrorStatus::eInvalidInput;
    const Database* from = nullptr;
    std::vector<const Entity*> sources;
    // All sources must be live entities of one and the same database, which may be this one or
    // another.
    for (ObjectId id : ids) {
        const Database* db = id.database();
        const DbObject* o = db ? db->lookup(id) : nullptr;
        if (!o || o->isErased() || !o->asEntity() || (from && db != from))
            return ErrorStatus::eInvalidInput;
        from = db;
        sources.push_back(o->asEntity());
    }
    // Every copy is made (and moved) before any goes in: all or nothing.
    std::vector<std::unique_ptr<Entity>> made;
    for (const Entity* e : sources) {
        std::unique_ptr<Entity> c;
        // With a transform, each source goes through DatabaseAccess::explodedCopy. Its first
        // failure is returned before anything was added.
        if (!transform)
            c = e->clone();
        else if (ErrorStatus es = DatabaseAccess::explodedCopy(*e, *transform, c); es != ErrorStatus::eOk)
            return es;
        made.push_back(std::move(c));
    }
    // An empty id list succeeds with nothing copied.
    if (!from)
        return ErrorStatus::eOk;
    DeepCopy copy(*from, *this);
    std::vector<ObjectId> added;
    for (size_t k = 0; k < sources.size(); ++k)
        added.push_back(copy.add(*sources[k], std::move(made[k]), *into, transform));
    copy.finish();
    for (ObjectId id : added)
        if (DbObject* o = lookup(id)) {
            DatabaseAccess::openAsNew(*o);
            o->close();
        }
    if (copies)
        *copies = std::move(added);
    return ErrorStatus::eOk;
}

ErrorStatus Database::copyLinksOf(ObjectId source, ObjectId copy)
{
    // This resolves the links and named records of a copy made outside DeepCopy by noting the pair
    // and running finish. The source may belong to another database.
    const Database* from = source.database();
    const DbObject* e = from ? from->lookup(source) : nullptr;
    const DbObject* c = lookup(copy);
    if (!e || !e->asEntity() || !c || !c->asEntity())
        return ErrorStatus::eInvalidInput;
    if (!isWriteAllowed())
        return ErrorStatus::eLockViolation;
    DeepCopy deep(*from, *this);
    deep.made(*e->asEntity(), copy);
    deep.finish();
    return ErrorStatus::eOk;
}

ErrorStatus BlockReference::explodeToOwnerSpace(std::vector<ObjectId>* ids) const
{
    Database* db = database();
    const auto* btr = db ? dynamic_cast<const BlockTableRecord*>(DatabaseAccess::lookup(*db, m_block)) : nullptr;
    if (!btr || btr->isErased())
        return ErrorStatus::eInvalidInput;
    if (copies() > 1)
        return ErrorStatus::eNotApplicable;  // as explode
    // copyEntities with this transform makes exploded copies, so each entity of the block lands in
    // the reference's owner space as it appears through the reference.
    const Matrix3d m = blockTransform();
    return db->copyEntities(btr->entityIds(), ownerId(), ids, &m);
}

}  // namespace cad
