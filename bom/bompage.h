#pragma once
// The content of a page of TYPE 3: the BOM-tagged entities of every open drawing, counted
// and measured in a tree list of drawing, BOM group and entity rows.
// This first shape keeps the settings, the live page count and the tree list's window with its
// columns; the rows, the counting and the commands fill it in.
#include "barnode.h"
#include "bomsettings.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QTreeWidget>

class CPageNode;
struct BomXData;
namespace cad {
class Entity;
}

class CBomPage : public CBarNode {
    Q_OBJECT
public:
    // Takes the page's bar, content top, key and folder, raises g_bomPageCount
    // by one and reads the settings.
    CBomPage(CPageNode* page, int32_t index);
    // Lowers the count again and deletes the window.
    ~CBomPage() override;

    // Creates the tree list inside the bar. Returns 0.
    int CreateChildren();
    bool Show(int showCommand);
    // The tree list at the rectangle's left and the content top, as wide as the rectangle's
    // right coordinate, its bottom coordinate less 75 high.
    void Layout(const QRect& rect, bool floating);
    // Writes the three settings, then clears the modified flag.
    void Save();
    // Key and folder again from the page.
    void UpdatePaths();

    // Drawing and entity events; the rows they make come with the counting.
    void AddDrawing(const QString& drawing);
    void RemoveDrawing(const QString& drawing);
    void AddEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data);
    void RemoveEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data);

    QTreeWidget* TreeList() const { return m_tree; }

    // Set directly by the page node; written by Save.
    int32_t m_arcLen = 1;
    int32_t m_circleLen = 1;
    int32_t m_numAcc = 6;

private:
    CPageNode* m_page = nullptr;
    int32_t m_index = 0;
    QPointer<QTreeWidget> m_tree;
};
