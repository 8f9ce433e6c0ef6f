// Copying entities between databases: inserting a drawing as a block, writing out a selection.
#include "cad/database/databaseaccess.h"
#include "cad/drawingtext.h"
#include "cad/entities.h"

#include <map>

namespace cad {

namespace {

// Copies entities of one database into blocks of another, with the blocks, layers, linetypes,
// text styles and applications they use. Names the target has already keep the target's meaning.
// Texts go from the source's code page into the target's.
class Copier {
public:
    Copier(const Database& from, Database& to)
        : m_from(from), m_to(to), m_fromPage(textCodePage(&from)), m_toPage(textCodePage(&to))
    {
    }

    // The target's block for a source block, its definition copied when the target lacks the name.
    ObjectId block(ObjectId src)
    {
        if (auto it = m_blocks.find(src.handle()); it != m_blocks.end())
            return it->second;
        const auto* b = get<BlockTableRecord>(src);
        if (!b)
            return {};
        const std::string name = recode(b->getNameBytes());
        if (ObjectId existing = m_to.blockIdBytes(name); !existing.isNull()) {
            m_blocks[src.handle()] = existing;
            return existing;
        }
        auto rec = std::make_unique<BlockTableRecord>();
        rec->setOrigin(b->origin());
        rec->setCommentsBytes(recode(b->commentsBytes()));
        const ObjectId id = addRecord(m_to.blockTableId(), std::move(rec), name);
        m_blocks[src.handle()] = id;  // before the entities: a block may refer to itself
        auto* target = get<BlockTableRecord>(m_to, id);
        if (!target)
            return {};  // refused by the target
        for (ObjectId e : b->entityIds())
            if (const auto* ent = get<Entity>(e))
                copyInto(*target, *ent);
        return id;
    }

    void copyInto(BlockTableRecord& target, const Entity& e)
    {
        if (dynamic_cast<const Attribute*>(&e))
            return;  // attributes go with their reference
        std::unique_ptr<Entity> c = e.clone();
        DatabaseAccess::recodeFor(*c, m_to);
        ensureNames(e);
        auto* ref = dynamic_cast<BlockReference*>(c.get());
        if (ref)
            ref->setBlockTableRecord(block(ref->blockTableRecord()));
        const ObjectId id = DatabaseAccess::addEntity(m_to, target, std::move(c));
        auto* newRef = ref ? get<BlockReference>(m_to, id) : nullptr;
        if (!newRef)
            return;
        for (ObjectId a : static_cast<const BlockReference&>(e).attributeIds())
            if (const auto* att = get<Attribute>(a)) {
                std::unique_ptr<Entity> ac = att->clone();
                DatabaseAccess::recodeFor(*ac, m_to);
                ensureNames(*att);
                if (const ObjectId added = m_to.addObjectRaw(std::move(ac), id); !added.isNull())
                    DatabaseAccess::attributes(*newRef).push_back(added);
            }
    }

private:
    template <class T>
    const T* get(ObjectId id) const
    {
        const DbObject* o = DatabaseAccess::lookup(m_from, id);
        return o && !o->isErased() ? dynamic_cast<const T*>(o) : nullptr;
    }
    template <class T>
    static T* get(Database& db, ObjectId id)
    {
        return dynamic_cast<T*>(DatabaseAccess::lookup(db, id));
    }

    ObjectId addRecord(ObjectId table, std::unique_ptr<SymbolTableRecord> r, const std::string& name)
    {
        DatabaseAccess::setName(*r, name);
        return DatabaseAccess::addRecord(m_to, *get<SymbolTable>(m_to, table), std::move(r));
    }

    std::string recode(const std::string& bytes) const { return recodeText(bytes, m_fromPage, m_toPage); }

    // The names are the source's bytes.
    void linetype(const std::string& name)
    {
        if (name.empty() || !m_to.linetypeIdBytes(recode(name)).isNull())
            return;
        auto rec = std::make_unique<LinetypeTableRecord>();
        if (const auto* src = get<LinetypeTableRecord>(m_from.linetypeIdBytes(name))) {
            rec->setCommentsBytes(recode(src->commentsBytes()));
            rec->setDashes(src->dashes());
        }
        addRecord(m_to.linetypeTableId(), std::move(rec), recode(name));
    }

    void layer(const std::string& name)
    {
        if (name.empty() || !m_to.layerIdBytes(recode(name)).isNull())
            return;
        auto rec = std::make_unique<LayerTableRecord>();
        if (const auto* src = get<LayerTableRecord>(m_from.layerIdBytes(name))) {
            rec->setColorIndex(src->colorIndex());
            rec->setLinetypeBytes(recode(src->linetypeBytes()));
            rec->setIsOff(src->isOff());
            rec->setIsFrozen(src->isFrozen());
            rec->setIsLocked(src->isLocked());
            linetype(src->linetypeBytes());
        }
        addRecord(m_to.layerTableId(), std::move(rec), recode(name));
    }

    void style(const std::string& name)
    {
        if (name.empty() || !m_to.textStyleIdBytes(recode(name)).isNull())
            return;
        auto rec = std::make_unique<TextStyleTableRecord>();
        if (const auto* src = get<TextStyleTableRecord>(m_from.textStyleIdBytes(name))) {
            rec->setFileNameBytes(recode(src->fileNameBytes()));
            rec->setBigFontFileNameBytes(recode(src->bigFontFileNameBytes()));
            rec->setTextSize(src->textSize());
            rec->setXScale(src->xScale());
            rec->setObliquingAngle(src->obliquingAngle());
        }
        addRecord(m_to.textStyleTableId(), std::move(rec), recode(name));
    }

    // e: the source's entity.
    void ensureNames(const Entity& e)
    {
        layer(e.layerBytes());
        linetype(e.linetypeBytes());
        if (auto* t = dynamic_cast<const Text*>(&e))
            style(t->textStyleBytes());
        if (auto* m = dynamic_cast<const MText*>(&e))
            style(m->textStyleBytes());
        for (const XDataItem& x : e.xDataBytes())
            if (x.code == 1001)
                m_to.registerApplication(textOfBytes(m_fromPage, *x.string()));
    }

    const Database& m_from;
    Database& m_to;
    const int m_fromPage, m_toPage;
    std::map<uint64_t, ObjectId> m_blocks;
};

}  // namespace

ErrorStatus Database::insert(ObjectId& blockId, const std::string& name, Database* source)
{
    blockId = {};
    if (!source || source == this)
        return ErrorStatus::eInvalidInput;
    if (!isWriteAllowed())
        return ErrorStatus::eLockViolation;
    if (name.empty() || source->blockTableId().isNull() || m_blockTable.isNull())
        return ErrorStatus::eInvalidInput;
    auto* table = dynamic_cast<SymbolTable*>(lookup(m_blockTable));
    const std::string nameBytes = bytesOfText(textCodePage(this), name);
    ObjectId id = blockIdBytes(nameBytes);
    BlockTableRecord* btr = nullptr;
    if (!id.isNull()) {
        // Redefined: the old content goes, references keep pointing at the block.
        btr = dynamic_cast<BlockTableRecord*>(lookup(id));
        if (!btr || btr->isLayout())
            return ErrorStatus::eInvalidInput;
        for (ObjectId e : btr->m_entities)
            if (DbObject* o = lookup(e))
                o->m_erased = true;
        btr->m_entities.clear();
    } else {
        auto rec = std::make_unique<BlockTableRecord>();
        DatabaseAccess::setName(*rec, nameBytes);
        id = DatabaseAccess::addRecord(*this, *table, std::move(rec));
        btr = static_cast<BlockTableRecord*>(lookup(id));
        if (!btr)
            return ErrorStatus::eInvalidInput;  // refused
    }
    btr->m_origin = source->insbase();
    Copier copier(*source, *this);
    const auto* ms = dynamic_cast<const BlockTableRecord*>(source->lookup(source->modelSpaceId()));
    if (ms)
        for (ObjectId e : ms->entityIds())
            if (const auto* ent = dynamic_cast<const Entity*>(source->lookup(e)))
                copier.copyInto(*btr, *ent);
    blockId = id;
    return ErrorStatus::eOk;
}

ErrorStatus Database::wblock(std::unique_ptr<Database>& out, const std::vector<ObjectId>& ids, const Point3d& basePoint)
{
    out.reset();
    std::vector<const Entity*> entities;
    for (ObjectId id : ids) {
        if (id.databaseSerial() != m_serial)
            return ErrorStatus::eInvalidInput;
        const auto* e = dynamic_cast<const Entity*>(lookup(id));
        if (!e || e->isErased())
            return ErrorStatus::eInvalidInput;
        entities.push_back(e);
    }
    auto db = std::make_unique<Database>();
    db->setDwgCodePage(m_dwgCodePage);
    db->setDxfVersion(m_dxfVersion);
    db->setOriginalVersion(m_version);
    db->setInsbase(basePoint);
    Copier copier(*this, *db);
    auto* ms = static_cast<BlockTableRecord*>(db->lookup(db->modelSpaceId()));
    for (const Entity* e : entities)
        copier.copyInto(*ms, *e);
    out = std::move(db);
    return ErrorStatus::eOk;
}

}  // namespace cad
