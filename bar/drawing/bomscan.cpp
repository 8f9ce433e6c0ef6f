#include "bar/drawing/bomscan.h"

#include "bar/dockbar/maindockbar.h"
#include "bar/drawing/bomxdata.h"
#include "bar/drawing/dbreactor.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"

bool ForEachModelSpaceEntity(cad::Database* db, const std::function<void(const cad::Entity&)>& fn)
{
    if (!db)
        return false;
    cad::BlockTable* table = nullptr;
    if (db->getBlockTable(table, cad::OpenMode::ForRead) != cad::Es::eOk || !table)
        return false;
    cad::BlockTableRecord* space = nullptr;
    const cad::Es found = table->getAt(cad::kModelSpace, space, cad::OpenMode::ForRead);
    table->close();
    if (found != cad::Es::eOk || !space)
        return false;
    std::unique_ptr<cad::BlockTableRecordIterator> it;
    const cad::Es made = space->newIterator(it, true, true);
    space->close();
    if (made != cad::Es::eOk || !it)
        return false;
    for (; !it->done(); it->step()) {
        cad::ObjectPtr<cad::Entity> entity(it->objectId(), cad::OpenMode::ForRead);
        if (entity)
            fn(*entity);
    }
    return true;
}

namespace {
constexpr int kProgressStep = 1000;
}  // namespace

void ScanDrawingsForBom()
{
    cad::DocumentManager& manager = cad::documentManager();
    cad::DocumentLock lock(manager.curDocument());
    // By index on the live list: a page's handler cannot leave the walk with a closed drawing.
    for (size_t i = 0; i < manager.documents().size(); ++i) {
        cad::Document* doc = manager.documents()[i];
        if (IsBomCounting())
            AttachDbReactor(doc);
        const QString drawing = doc->fileName();
        const QByteArray printedName = drawing.toUtf8();
        if (g_mainBar)
            g_mainBar->OnDrawingOpened(drawing);
        int count = 0, shown = 0;
        const auto progress = [&] {
            // The carriage return keeps the progress on one row of the command line.
            cad::printf("\r Process %s , %d entitys                  ", printedName.constData(), count);
            shown = count;
        };
        BomXDataReader reader;
        ForEachModelSpaceEntity(doc->database(), [&](const cad::Entity& entity) {
            // Formatting a line per entity would cost more than some pages' counting: the first,
            // then every so many, and the total once the drawing is done.
            if (++count == 1 || count % kProgressStep == 0)
                progress();
            if (!g_mainBar)
                return;
            g_mainBar->OnEntity(drawing, &entity);
            // Only the "VANTREL" part: the order of applications on the entity does not matter.
            const BomXData* record = reader.Read(entity);
            if (record && !record->id.empty() && g_mainBar)
                g_mainBar->OnTaggedEntity(drawing, &entity, *record);
        });
        if (count != shown)
            progress();
    }
    cad::print(QStringLiteral("\n"));
}
