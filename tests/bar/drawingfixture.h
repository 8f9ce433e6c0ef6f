#pragma once
// Drawings for the tests of the drawing side: a fresh host with one new drawing, entities made
// with extended data, and a bar that records what its fan-out is given.
#include "bar/dockbar/maindockbar.h"
#include "bar/drawing/bomxdata.h"

#include "cad/documents.h"
#include "cad/editor.h"
#include "cad/entities.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace drawingtest {

// Appends an entity to a block of the current drawing (model space by default) under a lock of
// that drawing; the applications of its data are registered first.
inline cad::ObjectId Append(std::unique_ptr<cad::Entity> entity, const cad::XData& xdata = {},
                            const char* block = cad::kModelSpace)
{
    cad::Document* doc = cad::curDoc();
    cad::DocumentLock lock(doc);
    cad::Database* db = doc->database();
    for (const cad::XDataItem& item : xdata)
        if (item.code == 1001)
            db->registerApplication(*item.string());
    if (!xdata.empty())
        entity->setXData(xdata);
    cad::ObjectPtr<cad::BlockTableRecord> space(db->blockId(block), cad::OpenMode::ForWrite);
    cad::Entity* appended = entity.get();
    cad::ObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, entity), cad::Es::eOk);
    if (id)
        appended->close();  // the drawing owns it now
    return id;
}

inline std::unique_ptr<cad::Entity> NewLine(double y = 0)
{
    return std::make_unique<cad::Line>(cad::Point3d(0, y, 0), cad::Point3d(10, y, 0));
}

inline cad::XData Bom(const char* id, const char* name = "Pipe", const char* memo = "")
{
    return {{1001, kBomApplication}, {1000, id}, {1000, name}, {1000, memo}};
}

// The bar's fan-out, one line per call: "<event> <drawing's file name> [<BOM ID>]".
class RecordingBar : public CMainDockBar {
public:
    QStringList events;

    void RunEndLists() override { events << "end lists"; }
    void RunOpenDwgLists() override { events << "open lists"; }
    void RunCloseDwgLists() override { events << "close lists"; }
    void OnDrawingOpened(const QString& drawing) override { events << "opened " + Name(drawing); }
    void OnDrawingClosed(const QString& drawing) override { events << "closed " + Name(drawing); }
    void OnTaggedEntity(const QString& drawing, const cad::Entity*, const BomXData& data) override
    {
        events << "tagged " + Name(drawing) + ' ' + QString::fromStdString(data.id);
    }
    void OnEntity(const QString& drawing, const cad::Entity* entity) override
    {
        events << "entity " + Name(drawing) + ' ' + Id(entity);
    }
    void OnTaggedEntityErased(const QString& drawing, const cad::Entity*, const BomXData& data) override
    {
        events << "tagged erased " + Name(drawing) + ' ' + QString::fromStdString(data.id);
    }
    void OnEntityErased(const QString& drawing, const cad::Entity* entity) override
    {
        events << "entity erased " + Name(drawing) + ' ' + Id(entity);
    }
    QStringList Take() { return std::exchange(events, {}); }

private:
    static QString Name(const QString& drawing) { return drawing.section(u'/', -1); }
    // The BOM ID of the entity's data when it has one, else its kind.
    static QString Id(const cad::Entity* entity)
    {
        BomXData record;
        ParseBomXData(entity->xData(kBomApplication), record);
        return record.id.empty() ? QString::fromLatin1(entity->dxfName()) : QString::fromStdString(record.id);
    }
};

}  // namespace drawingtest
