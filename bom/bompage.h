#pragma once
// The content of a page of TYPE 3: the BOM-tagged entities of every open drawing, counted and
// measured in a tree list of drawing, BOM group and entity rows. An entity counts in the group
// its "VANTREL" data names and in each of its sub-items' groups.
#include "bom/bomcountpage.h"
#include "bom/tree/columntreeframe.h"

#include <QPointer>

class CBomPage : public CBomCountPage {
    Q_OBJECT
public:
    // Raises g_bomPageCount by one and reads the settings.
    CBomPage(CPageNode* page, int32_t index);
    // Lowers the count again and deletes the window.
    ~CBomPage() override;

    // Creates the tree list inside the bar. Returns 0.
    int CreateWindows() override;
    bool Show(int showCommand) override;
    // The tree list at the rectangle's left and the content top, as wide as the rectangle's
    // right coordinate, its bottom coordinate less 75 high.
    void Layout(const QRect& rect, bool floating) override;

    // A tagged entity came, changed or came back; a record without ID: the entity carries no
    // BOM data any more.
    void AddTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data) override;
    void RemoveTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data) override;

    CColumnTree* Tree() const override;
    CColumnTreeFrame* Frame() const override { return m_frame; }
    QWidget* TreeList() const { return m_frame; }

private:
    QPointer<CColumnTreeFrame> m_frame;
};
