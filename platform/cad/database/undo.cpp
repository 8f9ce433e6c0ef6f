// The database's undo groups: what each keeps, and taking the last one back.
#include "cad/database/databaseaccess.h"
#include "cad/database/keptgroups.h"
#include "cad/database/objecttable.h"
#include "cad/database/undogroup.h"
#include "cad/drawingtext.h"

#include <algorithm>

namespace cad {

namespace {

// The handles of what the drawing keeps groups of with an entity: its own, and those its file
// gave its vertices and sequence end.
std::vector<uint64_t> keptHandlesOf(const KeptGroups& kept, uint64_t entity)
{
    std::vector<uint64_t> handles{entity};
    if (const auto it = kept.sequences.find(entity); it != kept.sequences.end())
        handles.insert(handles.end(), it->second.begin(), it->second.end());
    return handles;
}

}  // namespace

void Database::beginUndoGroup(UndoScope scope)
{
    if (!isUndoGroupOpen())
        m_undoOpen = std::make_unique<UndoGroup>();
    ++(scope == UndoScope::Command ? m_undoCommandDepth : m_undoExplicitDepth);
}

void Database::endUndoGroup(UndoScope scope)
{
    int& depth = scope == UndoScope::Command ? m_undoCommandDepth : m_undoExplicitDepth;
    if (depth == 0)
        return;  // an End without its BEgin
    if (--depth == 0 && !isUndoGroupOpen())
        closeUndoGroup();
}

void Database::closeUndoGroup()
{
    std::unique_ptr<UndoGroup> group = std::move(m_undoOpen);
    if (!group || group->changes.empty())
        return;
    m_undoGroups.push_back(std::move(group));
    if (m_undoGroups.size() > kMaxUndoGroups)
        m_undoGroups.erase(m_undoGroups.begin());
}

size_t Database::undoGroupCount() const
{
    return m_undoGroups.size() + (m_undoOpen && !m_undoOpen->changes.empty() ? 1 : 0);
}

void Database::recordBeforeWrite(DbObject* obj)
{
    if (!m_undoOpen || m_undoing || !m_undoOpen->seen.insert(obj->handle()).second)
        return;
    // Records of the symbol tables are not kept (their additions are).
    if (const auto* e = dynamic_cast<const Entity*>(obj)) {
        m_undoOpen->changes.push_back({obj->handle(), e->clone(), obj->m_erased, {}, {}});
        UndoGroup::Change& c = m_undoOpen->changes.back();
        if (m_kept)
            for (uint64_t h : keptHandlesOf(*m_kept, obj->handle()))
                if (const KeptGroups::Groups* groups = m_kept->extrasOf(h))
                    c.kept.emplace_back(h, *groups);
    }
    // A reference's attributes change with it (erased, moved) without being opened themselves.
    if (const auto* ref = dynamic_cast<const BlockReference*>(obj))
        for (ObjectId a : ref->attributeIds())
            if (DbObject* att = lookup(a))
                recordBeforeWrite(att);
}

void Database::recordAdded(uint64_t handle)
{
    if (!m_undoOpen || m_undoing)
        return;
    m_undoOpen->seen.insert(handle);
    m_undoOpen->changes.push_back({handle, nullptr, false, {}, {}});
}

void Database::removeFromOwner(DbObject* obj)
{
    DbObject* owner = lookup(obj->ownerId());
    const ObjectId id = obj->objectId();
    const auto drop = [&](std::vector<ObjectId>& ids) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); };
    if (auto* block = dynamic_cast<BlockTableRecord*>(owner))
        drop(DatabaseAccess::entities(*block));
    else if (auto* ref = dynamic_cast<BlockReference*>(owner))
        drop(DatabaseAccess::attributes(*ref));
    else if (auto* table = dynamic_cast<SymbolTable*>(owner))
        table->removeRecord(id, static_cast<const SymbolTableRecord*>(obj)->getNameBytes());
}

bool Database::undo()
{
    if (m_undoOpen && !m_undoOpen->changes.empty()) {
        // The group being recorded ends here; scopes still open go on into a new one.
        closeUndoGroup();
        if (isUndoGroupOpen())
            m_undoOpen = std::make_unique<UndoGroup>();
    }
    if (m_undoGroups.empty())
        return false;
    UndoGroup& group = *m_undoGroups.back();
    for (const UndoGroup::Change& c : group.changes)
        if (const DbObject* o = lookup(ObjectId(m_serial, c.handle)); o && (o->m_readers || o->m_writer || o->m_notifying))
            return false;
    m_undoing = true;
    for (auto it = group.changes.rbegin(); it != group.changes.rend(); ++it) {
        if (it->codePage) {
            // The texts back into the code page before; the entities then get their own bytes.
            const int from = textCodePage(this);
            m_dwgCodePage = *it->codePage;
            recodeAll(from, textCodePage(this));
            continue;
        }
        DbObject* live = lookup(ObjectId(m_serial, it->handle));
        if (!live)
            continue;
        if (!it->before) {
            // Added in the group: it goes away, with what the drawing kept of it (a copy's).
            if (!live->m_erased) {
                live->m_erased = true;
                tellReactors(live, false, true, false);
            }
            removeFromOwner(live);
            m_objects->take(it->handle);
            if (m_kept)
                m_kept->extras.erase(it->handle);
            continue;
        }
        if (m_kept) {
            for (uint64_t h : keptHandlesOf(*m_kept, it->handle))
                m_kept->extras.erase(h);
            for (auto& [h, groups] : it->kept)
                m_kept->extras[h] = std::move(groups);
        }
        std::unique_ptr<Entity> restored = std::move(it->before);
        DbObject& back = *restored;
        back.m_db = this;
        back.m_handle = live->m_handle;
        back.m_ownerHandle = live->m_ownerHandle;
        back.m_erased = it->wasErased;
        // A copy leaves the attributes with the original; they are kept (and taken back) apart.
        if (auto* ref = dynamic_cast<BlockReference*>(restored.get()))
            DatabaseAccess::attributes(*ref) = DatabaseAccess::attributes(*static_cast<BlockReference*>(live));
        const bool erasedChanged = live->m_erased != it->wasErased;
        m_objects->put(it->handle, std::move(restored));
        tellReactors(&back, false, erasedChanged, !erasedChanged);
    }
    m_undoGroups.pop_back();
    m_undoing = false;
    return true;
}

}  // namespace cad
