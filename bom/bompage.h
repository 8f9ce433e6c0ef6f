#pragma once
// The content of a page of TYPE 3: the BOM-tagged entities of every open drawing, counted and
// measured in a tree list of drawing, BOM group and entity rows. An entity counts in the group
// its "VANTREL" data names and in each of its sub-items' groups.
#include "bom/bomcountpage.h"
#include "bom/tree/columntreeframe.h"

#include <QPointer>
#include <string>
#include <unordered_map>
#include <vector>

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
    // The entity's own group, then one per sub-item: from the groups of records met before when
    // their texts were met before.
    const std::vector<BomGroupRef>& GroupsOf(const BomXData& data, std::vector<BomGroupRef>& uncached);

    QPointer<CColumnTreeFrame> m_frame;
    // Groups by the bytes of their records' texts. Entries are never dropped: a page's handler
    // may be re-entered while a message is shown, and keeps a reference.
    std::unordered_map<std::string, std::vector<BomGroupRef>> m_groups;
    std::string m_groupBytes;  // the lookup's key, its room kept
    // The same by the serial of a record a reader keeps: no texts to gather and hash.
    std::unordered_map<uint64_t, const std::vector<BomGroupRef>*> m_groupsOfSerial;
};
