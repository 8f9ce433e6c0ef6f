#include "bar/drawing/dbreactor.h"

#include "bar/app/globals.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/drawing/bomxdata.h"
#include "bar/drawing/docdatamanager.h"

#include "cad/entities.h"

namespace {

// The entity inside model or paper space: data inside a block definition is not counted. Found
// by the owner's id, since the owner may be open for write (an entity being appended to it).
bool IsInLayout(const cad::Entity* entity)
{
    const cad::Database* db = entity->database();
    const cad::ObjectId owner = entity->ownerId();
    return db && !owner.isNull() && (owner == db->blockId(cad::kModelSpace) || owner == db->blockId(cad::kPaperSpace));
}

const cad::Entity* ReadableEntity(const cad::DbObject* obj)
{
    const auto* entity = dynamic_cast<const cad::Entity*>(obj);
    return entity && entity->isReadEnabled() ? entity : nullptr;
}

}  // namespace

bool IsBomCounting()
{
    return g_bomPageCount > 0 || g_genBomPageCount > 0;
}

bool AttachDbReactor(cad::Document* doc)
{
    if (!doc || !doc->database())
        return false;
    CDocData& record = g_docDataMgr.DocData(doc);
    if (record.m_dbReactor)
        return true;
    record.m_dbReactor = new CDbReactor(false, doc);
    doc->database()->addReactor(record.m_dbReactor);
    return true;
}

CDbReactor::CDbReactor(bool attach, cad::Document* doc) : m_doc(doc)
{
    if (attach && doc && doc->database()) {
        doc->database()->addReactor(this);
        g_docDataMgr.DocData(doc).m_dbReactor = this;
    }
}

CDbReactor::~CDbReactor()
{
    if (!m_doc)
        return;
    if (CDocData* record = g_docDataMgr.Find(m_doc); record && record->m_dbReactor == this)
        record->m_dbReactor = nullptr;
    if (cad::Database* db = m_doc->database())
        db->removeReactor(this);
    m_doc = nullptr;
}

void CDbReactor::objectModified(const cad::Database* db, const cad::DbObject* obj)
{
    try {
        const cad::Entity* entity = ReadableEntity(obj);
        if (!IsBomCounting() || !entity || !m_doc || !g_mainBar)
            return;
        const QString drawing = m_doc->fileName();
        BomXData record;
        if (ReadEntityBomXData(*entity, record)) {
            if (!IsInLayout(entity))
                return;
            // A record without ID (data emptied by Lisp or an undo) tells the BOM pages that the
            // entity belongs to no group any more.
            g_mainBar->OnTaggedEntity(drawing, entity, record);
            if (record.id.empty())
                return;
        } else if (g_bomPageCount > 0 && IsInLayout(entity)) {
            // Data taken away: the pages drop the entity's rows.
            g_mainBar->OnTaggedEntity(drawing, entity, record);
        }
        if (g_genBomPageCount > 0)
            g_mainBar->OnEntity(drawing, entity);
    } catch (...) {
        // Nothing may escape into the host.
    }
}

void CDbReactor::objectErased(const cad::Database* db, const cad::DbObject* obj, bool erased)
{
    try {
        const cad::Entity* entity = ReadableEntity(obj);
        // An entity of a block definition was never counted: its erasure (an undo taking back the
        // block a drop defined) takes nothing off a page, and bringing it back counts nothing.
        if (!IsBomCounting() || !entity || !m_doc || !g_mainBar || !IsInLayout(entity))
            return;
        const QString drawing = m_doc->fileName();
        BomXData record;
        if (ReadEntityBomXData(*entity, record)) {
            if (record.id.empty())
                return;
            if (erased)
                g_mainBar->OnTaggedEntityErased(drawing, entity, record);
            else
                g_mainBar->OnTaggedEntity(drawing, entity, record);
        }
        if (g_genBomPageCount > 0) {
            if (erased)
                g_mainBar->OnEntityErased(drawing, entity);
            else
                g_mainBar->OnEntity(drawing, entity);
        }
    } catch (...) {
        // Nothing may escape into the host.
    }
}
