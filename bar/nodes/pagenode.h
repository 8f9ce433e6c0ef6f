#pragma once
// One tab page of an application group. It owns the content of its kind (TYPE 1 an out-bar page
// of function folders, 2 a browser page, 3 a BOM page, 4 a General BOM page), made through the
// table of content kinds, and passes every operation of the group, the tab strip and the drawing
// events to it through IPageContent (and IBomCounter); a page of a TYPE without a content kind
// has no content and every such operation does nothing.
#include "bar/nodes/barnode.h"
#include "bar/nodes/pagecontent.h"

#include <QRect>
#include <QString>
#include <memory>

class CAppGroupNode;
class COutBarPage;
class IBomCounter;
struct BomXData;
namespace cad {
class Entity;
}

class CPageNode : public CBarNode {
    Q_OBJECT
public:
    // Content kinds by TYPE.
    enum Kind : int32_t { kOutBar = 1, kBrowser = 2, kBom = 3, kGenBom = 4 };

    // Builds the page below the group and loads it (values and content) from its key.
    CPageNode(CAppGroupNode* group, const QString& name, int32_t index);
    // Deletes the content (and with it its windows). Writes nothing.
    ~CPageNode() override;

    // ---- Storage -----------------------------------------------------------------------------
    // Reads LOCK, HIDE and TYPE and creates the content; false when the key does not exist.
    bool Load();
    // Creates the content of the page's TYPE; nothing for another TYPE or when there is one.
    void CreateContent();
    // Writes LOCK, HIDE and TYPE (when modified) and makes the child key, through the door
    // (nodestorage.h); false, said, when the store does not hold the page as this host read it or
    // did not take the writes.
    bool SaveValues();
    void SaveContent();
    // SaveValues, the content's save, then the modified flag is cleared; nothing more when
    // SaveValues was refused.
    void Save();
    // Moves the key and the folder to the new name. Refused, with a box, for a name that is not
    // valid or is one of the group's event-list folders, and when a key or a folder of the new
    // name exists; on a failed copy nothing changes and the user is told. True when moved.
    bool Rename(const QString& newName);
    // Key and folder again from the group and the name; then the content's paths.
    void UpdatePaths();
    // Deletes the key tree and the folder with everything in it, as one, when the store still holds
    // the page as this host read it; false, said, when nothing was deleted.
    bool DeleteStorage();
    void PurgeFolders();
    // Writes the clip record of this page (tag "VTL_TAB"). False when it was refused.
    bool Copy() const;

    // ---- Windows -----------------------------------------------------------------------------
    // The content's windows, then the page's folder on disk. Returns 0.
    int CreateWindows();
    // 0 hides, 1 and 5 show. Returns true.
    bool Show(int showCommand);
    void Layout(const QRect& rect, bool floating);

    // ---- Content settings ----------------------------------------------------------------------
    void SetHomeAddress(const QString& address);
    void SetArcLen(int32_t on);
    void SetCircleLen(int32_t on);
    void SetNumAcc(int32_t decimals);

    // ---- Drawing and entity events (BOM kinds) -----------------------------------------------
    void OnDrawingOpened(const QString& drawing);
    void OnDrawingClosed(const QString& drawing);
    void OnDrawingRenamed(const QString& from, const QString& to);
    void OnTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data);
    void OnEntity(const QString& drawing, const cad::Entity* entity);
    void OnTaggedEntityErased(const QString& drawing, const cad::Entity* entity, const BomXData& data);
    void OnEntityErased(const QString& drawing, const cad::Entity* entity);

    // ---- Values ------------------------------------------------------------------------------
    QString GetName() const { return m_name; }
    QString GetNodeName() const override { return m_name; }
    void SetName(const QString& name);
    int32_t GetType() const { return m_type; }
    // Sets TYPE and marks the page modified; the content follows with CreateContent.
    void SetType(int32_t type);
    int32_t GetIndex() const { return m_index; }
    CAppGroupNode* GetGroup() const { return m_group; }
    void SetContentTop(int32_t top) { m_contentTop = top; }
    // Sets LOCK or HIDE and marks the page modified.
    void SetLockValue(int32_t lock);
    void SetHideValue(int32_t hide);
    // True once the content's windows were made.
    bool HasWindows() const { return m_windows; }

    // The content; null when the page has none.
    IPageContent* Content() const { return m_content.get(); }
    // The content as the class of its kind, for code that knows that class (the subsystem's own,
    // tests); null for another kind.
    template <class T>
    T* ContentAs() const
    {
        return dynamic_cast<T*>(m_content.get());
    }
    // The content of an out-bar page, the core's own kind; null for another kind.
    COutBarPage* OutBarPage() const;

private:
    IBomCounter* BomCounter() const;

    std::unique_ptr<IPageContent> m_content;
    QString m_name;
    CAppGroupNode* m_group = nullptr;
    int32_t m_type = 0;
    int32_t m_index = 0;
    bool m_windows = false;
};
