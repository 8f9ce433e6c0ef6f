#include "bar/drawing/docdatamanager.h"

CDocDataManager g_docDataMgr;

CDocDataManager::CDocDataManager()
{
    cad::documentManager().addReactor(this);
}

CDocDataManager::~CDocDataManager()
{
    cad::documentManager().removeReactor(this);
    RemoveAll();
}

CDocData& CDocDataManager::DocData(cad::Document* doc)
{
    std::unique_ptr<CDocData>& slot = m_records[doc];
    if (!slot)
        slot = std::make_unique<CDocData>();
    return *slot;
}

CDocData& CDocDataManager::DocData()
{
    return DocData(cad::documentManager().curDocument());
}

CDocData* CDocDataManager::Find(cad::Document* doc) const
{
    const auto it = m_records.find(doc);
    return it == m_records.end() ? nullptr : it->second.get();
}

void CDocDataManager::Remove(cad::Document* doc)
{
    // Out of the map before it goes: whatever its destruction looks up finds a whole map.
    auto node = m_records.extract(doc);
    if (!node.empty())
        node.mapped().reset();
}

void CDocDataManager::RemoveAll()
{
    // A record's reactor looks its record up while it goes: the records leave the map first.
    std::map<cad::Document*, std::unique_ptr<CDocData>> records;
    records.swap(m_records);
    while (!records.empty())
        records.erase(records.begin());
}

void CDocDataManager::documentToBeDestroyed(cad::Document* doc)
{
    try {
        Remove(doc);
    } catch (...) {
        // Nothing may escape into the host.
    }
}
