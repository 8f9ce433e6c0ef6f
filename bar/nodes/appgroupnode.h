#pragma once
// An application group: one child of the root and the parent of a set of pages. It carries the
// owner's details, an icon for the group selector, a splash bitmap, packing settings, five event
// lists (a program folder and a command key each) and its pages in display order. Activated, it
// gets a page tab strip and its pages get their windows.
#include "bar/dockbar/pagetabctrl.h"
#include "bar/nodes/barnode.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class CPageNode;
class CRootNode;
struct BomXData;
namespace cad {
class Entity;
}

class CAppGroupNode : public CBarNode {
    Q_OBJECT
public:
    // Builds the group below the root and loads its values, command lists and pages.
    CAppGroupNode(CRootNode* root, const QString& name, int32_t index);
    // Deletes the tab strip and the pages. Writes nothing.
    ~CAppGroupNode() override;

    // ---- Storage -----------------------------------------------------------------------------
    // False when the group key does not exist or cannot be opened (the defaults stay).
    bool LoadValues();
    void LoadPageOrder();
    void LoadCommandLists();
    // False when the child key does not exist or cannot be read.
    bool LoadPages();
    // Writes the values (when modified), the child key, the command lists whose keys are missing
    // and the page order, through the door (nodestorage.h); false, said, when the store does not
    // hold the group as this host read it or did not take the writes.
    bool Save();
    void SavePageOrder();
    void CreateListFolders();
    // Moves the key and the folder to the new name. Refused when a key or a folder of the new
    // name exists already; on any failure nothing changes and the user is told. True when moved.
    bool Rename(const QString& newName);
    // Deletes the key tree and the folder as one, when the store still holds the group as this
    // host read it; false, said, when nothing was deleted.
    bool DeleteStorage();
    // Removes the folders of the group folder that belong to nothing.
    void PurgeFolders();
    // True when the group key and its child key were read and every page was built from them.
    bool IsLoadComplete() const { return m_loadComplete; }
    // Writes the clip record of this group (tag "VTL_APP"). False when it was refused.
    bool Copy() const;

    // ---- Page commands: the node side of the tab strip's menu -------------------------------
    // Builds the page of the clip record under a free name, copies its key and folder trees,
    // appends it to the pages and makes its windows; the tab strip gives it its tab. Null when
    // the record holds no valid page.
    CPageNode* PastePage();
    // Deletes the page's key and folder, then DropPage; the page order and the default page keep
    // the name. False, and nothing changes, when the page's storage was not deleted (said there).
    bool DeletePage(CPageNode* page);
    // Takes the page out of the pages and deletes it (its content and windows go with it); the
    // storage is not touched. The tab strip removes its tab first.
    void DropPage(CPageNode* page);
    // The names a new, renamed or pasted page may not take: every page's, shown or hidden, and
    // the event-list folders'.
    QStringList TakenPageNames() const;

    // ---- Windows -----------------------------------------------------------------------------
    // Splash, tab strip, page windows, default page, start lists; marks the group activated.
    int Activate();
    // 0 hides, 5 shows the tab strip and the selected page. Only an activated group is shown.
    bool Show(int showCommand);
    void Layout(const QRect& rect, bool floating);
    void SetTabHeight(int32_t height);
    int32_t GetTabHeight() const { return m_headerHeight; }
    // The bitmap the splash window shows when the group is activated.
    QString GetSplashBitmapPath() const;
    CPageTabCtrl* TabStrip() const { return m_tabStrip; }

    // ---- Drawing and entity events, passed to the pages once the group is activated ---------
    void OnDrawingOpened(const QString& drawing);
    void OnDrawingClosed(const QString& drawing);
    void OnDrawingRenamed(const QString& from, const QString& to);
    void OnTaggedEntity(const QString& drawing, const cad::Entity* entity, const BomXData& data);
    void OnEntity(const QString& drawing, const cad::Entity* entity);
    void OnTaggedEntityErased(const QString& drawing, const cad::Entity* entity, const BomXData& data);
    void OnEntityErased(const QString& drawing, const cad::Entity* entity);

    // ---- Event lists (their bodies live with the runners) -------------------------------------
    void RunStartLists();
    void PostStartCommands();
    void RunEndLists();
    void RunOpenDwgLists();
    void RunCloseDwgLists();
    void RunSwitchLists();

    // ---- Values ------------------------------------------------------------------------------
    QString GetName() const { return m_name; }
    QString GetNodeName() const override { return m_name; }
    void SetName(const QString& name);
    QString GetCompany() const { return m_company; }
    void SetCompany(const QString& text);
    QString GetTel() const { return m_tel; }
    void SetTel(const QString& text);
    QString GetUrl() const { return m_url; }
    void SetUrl(const QString& text);
    QString GetAddress() const { return m_address; }
    void SetAddress(const QString& text);
    QString GetEmail() const { return m_email; }
    void SetEmail(const QString& text);
    QString GetExtPackingPath() const { return m_extPackingPath; }
    void SetExtPackingPath(const QString& text);
    QString GetImage() const { return m_image; }
    void SetImage(const QString& text);
    QString GetSplash() const { return m_splash; }
    void SetSplash(const QString& text);
    QString GetDefaultPage() const { return m_defaultPage; }
    void SetDefaultPage(const QString& text);

    int32_t GetIndex() const { return m_index; }
    int32_t GetPacking() const { return m_packing; }
    void SetPacking(int32_t packing) { m_packing = packing; }
    int32_t GetImageWidth() const { return m_imageWidth; }
    int32_t GetImageHeight() const { return m_imageHeight; }
    bool IsActivated() const { return m_activated != 0; }
    void SetActivated(bool activated) { m_activated = activated ? 1 : 0; }
    int32_t GetSelectedTab() const { return m_selectedTab; }
    const QPixmap& GetIcon() const { return m_icon; }
    CRootNode* GetRoot() const { return m_root; }

    QList<CPageNode*>& Pages() { return m_pages; }
    QStringList& PageOrder() { return m_pageOrder; }

    // The command arrays of the lists.
    QStringList& StartCommands() { return m_startCommands; }
    QStringList& EndCommands() { return m_endCommands; }
    QStringList& CloseDwgCommands() { return m_closeDwgCommands; }
    QStringList& OpenDwgCommands() { return m_openDwgCommands; }
    QStringList& SwitchCommands() { return m_switchCommands; }

    // The program folders of the lists (group folder + word + '/').
    QString GetStartLoadFolder() const;
    QString GetEndLoadFolder() const;
    QString GetOpenDwgLoadFolder() const;
    QString GetSaveDwgLoadFolder() const;
    QString GetDepFilesFolder() const;
    QString GetSwitchAppLoadFolder() const;
    // The command keys of the lists (group key + word + '\').
    QString GetStartCmdKey() const;
    QString GetEndCmdKey() const;
    QString GetDwgLoadCmdKey() const;
    QString GetDwgSaveCmdKey() const;
    QString GetSwitchAppCmdKey() const;

    // The six program folders' names, which no page may take.
    static const QStringList& ListFolderNames();

private:
    QPixmap m_icon;
    QPointer<CPageTabCtrl> m_tabStrip;
    QList<CPageNode*> m_pages;
    QStringList m_startCommands;
    QStringList m_endCommands;
    QStringList m_closeDwgCommands;
    QStringList m_openDwgCommands;
    QStringList m_switchCommands;
    QStringList m_pageOrder;
    CRootNode* m_root = nullptr;
    QString m_name;
    QString m_company;
    QString m_tel;
    QString m_url;
    QString m_address;
    QString m_email;
    QString m_splash;
    QString m_extPackingPath;
    QString m_defaultPage;
    int32_t m_index = 0;
    int32_t m_selectedTab = 0;
    int32_t m_packing = 1;
    QString m_image;
    int32_t m_imageWidth = 16;
    int32_t m_imageHeight = 15;
    int32_t m_activated = 0;

    bool m_loadComplete = false;
    bool m_pagesComplete = false;
    // Page subkeys passed over at load because their names are not valid; their folders stay.
    QStringList m_skippedPages;
};
