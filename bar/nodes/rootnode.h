#pragma once
// The root of the bar's tree: the application groups in display order, the root values, the
// menu button and the group selector along the top of the bar.
#include "bar/controls/forwardbutton.h"
#include "bar/dockbar/groupselector.h"
#include "bar/nodes/barnode.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class CAppGroupNode;

class CRootNode : public CBarNode {
    Q_OBJECT
public:
    // Reads the root values, the display order and the groups from the registry.
    explicit CRootNode(CMainDockBar* bar);
    // Deletes the groups from the last to the first, then the menu button and the selector.
    // Writes nothing.
    ~CRootNode() override;

    bool Load();
    void LoadOrder();
    bool LoadGroups();
    // Writes the values its setters changed (every value when the root was only marked modified),
    // then the order when it was changed in memory.
    void SaveValues();
    void SaveOrder();
    // Appends a group's name to the order as the store holds it now, and writes it.
    void AppendToOrder(const QString& name);

    // Makes the menu button and the group selector, fills the selector with the visible groups and
    // starts the first group (every visible group when DYNALOAD is 0).
    void BuildGroupSelector();
    // Places the menu button and the selector, then every group whose windows are made.
    void Layout(const QRect& rect, bool floating);
    // Removes the folders below the root folder that belong to no group, page or function folder.
    // Skipped when the tree could not be read whole: missing folders' owners would look stale.
    void PurgeFolders();
    // True when the root key, its child key and every group were read, so that the tree in
    // memory stands for everything stored.
    bool IsLoadComplete() const { return m_loadComplete; }

    // The node side of the group selector's Paste: builds the group of the clip record under a
    // free name, copies its key and folder trees, appends it to the groups and makes its
    // event-list folders; the selector then activates it and gives it its row. Null when the
    // record holds no valid group.
    CAppGroupNode* PasteGroup();

    QString GetTitle() const { return m_title; }
    void SetTitle(const QString& title);
    QString GetDefault() const { return m_default; }
    void SetDefault(const QString& name);
    int32_t GetDynaLoad() const { return m_dynaLoad; }
    void SetDynaLoad(int32_t on);
    int32_t GetDynaGenBom() const { return m_dynaGenBom; }
    void SetDynaGenBom(int32_t on);

    QList<CAppGroupNode*>& Groups() { return m_groups; }
    const QList<CAppGroupNode*>& Groups() const { return m_groups; }
    QStringList& OrderList() { return m_order; }
    CForwardButton* MenuButton() const { return m_menuButton; }
    CGroupSelector* Selector() const { return m_selector; }

    // The names of group subkeys that were passed over because they are no valid names; their
    // folders are kept by the purge.
    const QStringList& SkippedNames() const { return m_skipped; }

private:
    QList<CAppGroupNode*> m_groups;
    QPointer<CForwardButton> m_menuButton;
    QPointer<CGroupSelector> m_selector;
    QStringList m_order;
    QStringList m_storedOrder;  // the order as it was last read or written
    // The values a setter changed since they were last written.
    enum : unsigned { kTitleChanged = 1, kDynaLoadChanged = 2, kDynaGenBomChanged = 4, kDefaultChanged = 8 };
    unsigned m_changed = 0;
    QString m_title;
    QString m_default;
    int32_t m_dynaLoad = 1;
    int32_t m_dynaGenBom = 0;

    QStringList m_skipped;
    bool m_loadComplete = false;
};
