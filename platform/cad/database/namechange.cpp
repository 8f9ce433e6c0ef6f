// A record renamed through the interface: what names it by its name follows, as references by
// handle do: the fields of the drawing's objects, the names their extended data gives, the
// header's current names, and the groups the drawing keeps from its file (keptgroups.h says which
// of those name a record).
#include "cad/database/databaseaccess.h"
#include "cad/database/keptgroups.h"
#include "cad/database/objecttable.h"

namespace cad {

bool NameChange::renames(std::string_view recordTable, std::string_view name) const
{
    return recordTable == table && sameName(name, from);
}

namespace {

// The names of extended data follow their records, as the object's own fields do: a layer's
// (1003) and the application's whose data it is (1001); the other strings are free texts.
const char* xdataNamed(int code) { return code >= 1000 ? namedTable(GroupHolder::Object, {}, code) : nullptr; }

void renameXDataNames(DbObject& o, const NameChange& change)
{
    XDataPart part = o.xDataBytesPart({});
    XDataItemView item;
    bool names = false;
    while (!names && part.next(item)) {
        const char* table = xdataNamed(item.code);
        names = table && item.bytes() && change.renames(table, *item.bytes());
    }
    if (!names)
        return;
    XData x = o.xDataBytes();
    for (XDataItem& it : x)
        if (const char* table = xdataNamed(it.code); table && it.string() && change.renames(table, *it.string()))
            it.value = std::string(change.to);
    DatabaseAccess::setXData(o, x);
}

}  // namespace

void DatabaseAccess::renameReferences(Database& db, const NameChange& change)
{
    db.m_objects->forEach([&change](DbObject& o) {
        o.renameReferences(change);
        renameXDataNames(o, change);
    });
    const auto follow = [&change](const char* table, std::string& name) {
        if (change.renames(table, name))
            name = change.to;
    };
    follow("LAYER", db.m_clayer);
    follow("LTYPE", db.m_celtype);
    follow("STYLE", db.m_textstyle);
    if (db.m_kept)
        db.m_kept->rename(change, [&db](uint64_t handle) -> std::pair<GroupHolder, std::string> {
            const DbObject* o = lookup(db, db.objectIdOfHandle(handle));
            if (dynamic_cast<const SymbolTableRecord*>(o))
                return {GroupHolder::Record, o->dxfName()};
            // (Else an entity, or a block's BLOCK or ENDBLK line, or a vertex.)
            return {GroupHolder::Entity, o ? o->dxfName() : ""};
        });
}

void Entity::renameReferences(const NameChange& change)
{
    if (change.renames("LAYER", m_layer.str()))
        m_layer = SharedName(std::string(change.to));
    if (change.renames("LTYPE", m_linetype.str()))
        m_linetype = SharedName(std::string(change.to));
}

void Text::renameReferences(const NameChange& change)
{
    Entity::renameReferences(change);
    if (change.renames("STYLE", m_style.str()))
        m_style = SharedName(std::string(change.to));
}

void MText::renameReferences(const NameChange& change)
{
    Entity::renameReferences(change);
    if (change.renames("STYLE", m_style.str()))
        m_style = SharedName(std::string(change.to));
}

void OtherEntity::renameReferences(const NameChange& change)
{
    Entity::renameReferences(change);
    renameGroups(m_groups, GroupHolder::Entity, m_type, change);
}

void LayerTableRecord::renameReferences(const NameChange& change)
{
    if (change.renames("LTYPE", m_linetype))
        m_linetype = change.to;
}

}  // namespace cad
