#pragma once
// What the bar asks of a page that counts the entities of the open drawings (BOM and General
// BOM pages): its counting settings, and the drawings and entities that come and go, which the
// document and database reactors and the drawing scan report through the page nodes.
#include <QString>
#include <cstdint>

struct BomXData;
namespace cad {
class Entity;
}

class IBomCounter {
public:
    virtual ~IBomCounter() = default;

    // Whether arc and circle lengths are counted, and the decimals of the counts; written with
    // the page.
    virtual void SetArcLen(int32_t on) = 0;
    virtual void SetCircleLen(int32_t on) = 0;
    virtual void SetNumAcc(int32_t decimals) = 0;

    // An open drawing comes, or goes.
    virtual void AddDrawing(const QString& drawing) = 0;
    virtual void RemoveDrawing(const QString& drawing) = 0;
    // An open drawing was saved under another file name: its rows take the new one.
    virtual void RenameDrawing(const QString& from, const QString& to) = 0;
    // An entity that carries BOM data comes, or goes (the BOM page counts these). A changed
    // entity whose record has no ID carries no BOM data any more: its rows go.
    virtual void AddTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data) {}
    virtual void RemoveTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data) {}
    // Any entity comes, or goes (the General BOM page counts these).
    virtual void AddEntity(const QString& drawing, const cad::Entity* entity) {}
    virtual void RemoveEntity(const QString& drawing, const cad::Entity* entity) {}
};
