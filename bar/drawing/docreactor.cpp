#include "bar/drawing/docreactor.h"

#include "bar/app/globals.h"
#include "bar/dockbar/maindockbar.h"
#include "bar/drawing/bomscan.h"
#include "bar/drawing/bomxdata.h"
#include "bar/drawing/dbreactor.h"

#include "cad/entities.h"

CDocReactor* g_docReactor = nullptr;

void CreateDocReactor()
{
    if (!g_docReactor)
        g_docReactor = new CDocReactor(true);
}

void DeleteDocReactor()
{
    CDocReactor* reactor = g_docReactor;
    g_docReactor = nullptr;
    delete reactor;
}

CDocReactor::CDocReactor(bool autoRegister)
{
    if (autoRegister) {
        cad::documentManager().addReactor(this);
        m_autoRegistered = true;
    }
}

CDocReactor::~CDocReactor()
{
    if (m_autoRegistered)
        cad::documentManager().removeReactor(this);
}

void CDocReactor::documentCreated(cad::Document* doc)
{
    try {
        if (g_mainBar)
            g_mainBar->RunOpenDwgLists();
        if (!IsBomCounting() || !doc)
            return;
        const QString drawing = doc->fileName();
        if (g_mainBar)
            g_mainBar->OnDrawingOpened(drawing);
        cad::Database* db = doc->database();
        if (!db)
            return;
        // A drawing whose model space cannot be opened passes no entities.
        BomXDataReader reader;
        ForEachModelSpaceEntity(db, [&](const cad::Entity& entity) {
            if (!g_mainBar)
                return;
            // Only the "VANTREL" part, as the database reactor asks later: an entity counts the
            // same whatever other applications' data comes first.
            if (const BomXData* record = reader.Read(entity)) {
                if (record->id.empty())
                    return;  // tagged without an ID: no page counts it
                g_mainBar->OnTaggedEntity(drawing, &entity, *record);
            }
            if (g_genBomPageCount > 0)
                g_mainBar->OnEntity(drawing, &entity);
        });
        cad::DocumentLock lock(doc, cad::LockMode::Write);
        if (IsBomCounting() && AttachDbReactor(doc))
            db->registerApplication(kBomApplication);
    } catch (...) {
        // Nothing may escape into the host.
    }
}

void CDocReactor::documentToBeDestroyed(cad::Document* doc)
{
    try {
        if (!IsBomCounting() || !doc || !g_mainBar)
            return;
        g_mainBar->RunCloseDwgLists();
        if (g_mainBar)
            g_mainBar->OnDrawingClosed(doc->fileName());
    } catch (...) {
        // Nothing may escape into the host.
    }
}

void CDocReactor::documentRenamed(cad::Document* doc, const QString& oldFileName)
{
    try {
        if (IsBomCounting() && g_mainBar && doc)
            g_mainBar->OnDrawingRenamed(oldFileName, doc->fileName());
    } catch (...) {
        // Nothing may escape into the host.
    }
}

void CDocReactor::documentDestroyed(const QString& fileName)
{
    try {
        if (IsBomCounting() && g_mainBar)
            g_mainBar->OnDrawingClosed(fileName);
    } catch (...) {
        // Nothing may escape into the host.
    }
}
