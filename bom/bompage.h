#pragma once
// The content of a page of TYPE 3: the BOM-tagged entities of every open drawing, counted
// and measured in a tree list of drawing, BOM group and entity rows.
// This first shape keeps the settings, the live page count and the tree list's window with its
// columns; the rows, the counting and the commands fill it in.
#include "bar/nodes/barnode.h"
#include "bar/nodes/bomcounter.h"
#include "bar/nodes/pagecontent.h"
#include "bom/bomsettings.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QTreeWidget>

class CPageNode;
struct BomXData;
namespace cad {
class Entity;
}

class CBomPage : public CBarNode, public IPageContent, public IBomCounter {
    Q_OBJECT
public:
    // Takes the page's bar, content top, key and folder, raises g_bomPageCount
    // by one and reads the settings.
    CBomPage(CPageNode* page, int32_t index);
    // Lowers the count again and deletes the window.
    ~CBomPage() override;

    // Creates the tree list inside the bar. Returns 0.
    int CreateWindows() override;
    bool Show(int showCommand) override;
    // The tree list at the rectangle's left and the content top, as wide as the rectangle's
    // right coordinate, its bottom coordinate less 75 high.
    void Layout(const QRect& rect, bool floating) override;
    // Writes the three settings, then clears the modified flag.
    void Save() override;
    // Key and folder again from the page.
    void UpdatePaths() override;

    // Drawing and entity events; the rows they make come with the counting.
    IBomCounter* BomCounter() override { return this; }
    void AddDrawing(const QString& drawing) override;
    void RemoveDrawing(const QString& drawing) override;
    void AddTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data) override;
    void RemoveTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data) override;

    QTreeWidget* TreeList() const { return m_tree; }

    // Set by the page node; written by Save.
    void SetArcLen(int32_t on) override { m_arcLen = on; }
    void SetCircleLen(int32_t on) override { m_circleLen = on; }
    void SetNumAcc(int32_t decimals) override { m_numAcc = decimals; }
    int32_t m_arcLen = 1;
    int32_t m_circleLen = 1;
    int32_t m_numAcc = 6;

private:
    CPageNode* m_page = nullptr;
    int32_t m_index = 0;
    QPointer<QTreeWidget> m_tree;
};
