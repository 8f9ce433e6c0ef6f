#include "bar/drawing/dbreactor.h"

#include "bar/app/globals.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/drawing/bomxdata.h"
#include "bar/drawing/docdatamanager.h"

#include "cad/entities.h"

namespace {

// The entity inside model or paper space: data inside a block definition is not counted.
bool IsInLayout(const cad::Entity* entity)
{
    cad::ObjectPtr<cad::BlockTableRecord> owner(entity->ownerId(), cad::OpenMode::ForRead);
    if (!owner)
        return false;
    const std::string& name = owner->getName();
    return cad::sameName(name, cad::kModelSpace) || cad::sameName(name, cad::kPaperSpace);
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
            if (record.id.empty())
                return;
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
        if (!IsBomCounting() || !entity || !m_doc || !g_mainBar)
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
