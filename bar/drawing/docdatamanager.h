#pragma once
// One CDocData record per open drawing, made on the first lookup and removed (with its database
// reactor) when the drawing is about to close, or when the plug-in unloads.
#include "bar/drawing/docdata.h"

#include "cad/documents.h"

#include <map>
#include <memory>

class CDocDataManager : public cad::DocManagerReactor {
public:
    // Registers itself with the document manager.
    CDocDataManager();
    // Unregisters itself and removes every remaining record.
    ~CDocDataManager() override;
    CDocDataManager(const CDocDataManager&) = delete;
    CDocDataManager& operator=(const CDocDataManager&) = delete;

    // The drawing's record, made empty on the first lookup.
    CDocData& DocData(cad::Document* doc);
    // The current drawing's record.
    CDocData& DocData();
    // The drawing's record when it has one; never makes one. Used while records are removed.
    CDocData* Find(cad::Document* doc) const;

    // Removes the drawing's record and its reactor.
    void Remove(cad::Document* doc);
    // Removes every record and its reactor (the plug-in unloading).
    void RemoveAll();
    int Count() const { return int(m_records.size()); }

    void documentToBeDestroyed(cad::Document* doc) override;

private:
    std::map<cad::Document*, std::unique_ptr<CDocData>> m_records;
};

// The plug-in's one manager, from module load to module unload.
extern CDocDataManager g_docDataMgr;
