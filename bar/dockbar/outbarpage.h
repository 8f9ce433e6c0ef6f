#pragma once
// The content of a page of TYPE 1: the page's function folders in display order, the stored
// order of their names and the name of the default folder, and the Outlook-style folder bar in
// which each function folder shows its content window. It shares its page's key and folder; its
// function folders lie below them.
#include "bar/nodes/barnode.h"
#include "bar/nodes/pagecontent.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <optional>

class CFolderNode;
class CGfxOutBarCtrl;
class CPageNode;

class COutBarPage : public CBarNode, public IPageContent {
    Q_OBJECT
public:
    // The folder bar's flags: every feature on, the opening animation among them.
    static constexpr uint32_t kControlFlags = 0x3FC;

    // Reads the default folder and the order, then builds the function folders.
    COutBarPage(CPageNode* page, int32_t index);
    // Deletes the folder bar, then the folders from the last to the first. Writes nothing.
    ~COutBarPage() override;

    // ---- Storage -----------------------------------------------------------------------------
    // False when the page key does not exist (then no order is read).
    bool Load();
    // Appends the stored child order to the order list.
    void LoadOrder();
    // Builds a CFolderNode per subkey of the child key, in the stored order; names the order
    // lists first, the others after them. False when the child key does not exist.
    bool LoadFolders();
    // Writes Default (when modified) and the order, through the page's door (nodestorage.h);
    // false, said, when the store does not hold the page as this host read it or did not take it.
    bool SaveValues();
    // Rewrites the order key from the order list.
    void SaveOrder();
    // Makes sure every folder's key exists, then saves every folder.
    void SaveFolders();
    // SaveValues, SaveFolders (not when SaveValues was refused), then clears the modified flag.
    void Save() override;
    // Key and folder again from the page, then every folder's paths, last to first.
    void UpdatePaths() override;
    // Lets every folder tidy its content, then removes the subfolders of the page's folder that
    // belong to no function folder.
    void PurgeFolders() override;

    // ---- Windows -----------------------------------------------------------------------------
    // Makes the function folders' disk folders; the folder bar comes when the page is first
    // shown or the bar is asked for (Control). Returns 0.
    int CreateWindows() override;
    bool Show(int showCommand) override;
    void Layout(const QRect& rect, bool floating) override;

    // ---- Folder commands: the node side of the folder bar's menu ----------------------------
    // Builds the folder of the clip record under a free name, copies its key and folder trees,
    // adds it to the folder bar (where it opens) and to the order list. Null when the record
    // holds no valid function folder.
    CFolderNode* PasteFolder();
    // Deletes the folder's key and disk folder, then DropFolder; the order list and the default
    // name keep the name. False, and nothing changes, when the storage was not deleted (said).
    bool DeleteFolder(CFolderNode* folder);
    // Takes the folder out of the folders array and deletes it (its content window goes with it);
    // the storage is not touched. The folder bar removes its own folder first.
    void DropFolder(CFolderNode* folder);
    // The names of every folder of the page, shown or not: the names a new or renamed folder
    // may not take.
    QStringList FolderNames() const;

    // ---- Values ------------------------------------------------------------------------------
    QString GetDefault() const { return m_default; }
    void SetDefault(const QString& name);
    QList<CFolderNode*>& Folders() { return m_folders; }
    const QList<CFolderNode*>& Folders() const { return m_folders; }
    QStringList& OrderList() { return m_order; }
    CPageNode* GetPage() const { return m_page; }
    // The folder bar, made now when the page's windows were asked for and it is not there yet;
    // null before CreateWindows.
    CGfxOutBarCtrl* Control() const;
    int32_t GetIndex() const { return m_index; }
    // The names of folder subkeys that were passed over because they are no valid names; their
    // folders are kept by the purge and their names taken by no new folder.
    const QStringList& SkippedNames() const { return m_skipped; }

private:
    // Creates the folder bar below the tab strip, hidden, adds every folder to it and opens the
    // default folder (the first one when no name matches).
    void MakeControl();

    QList<CFolderNode*> m_folders;
    QStringList m_order;
    CPageNode* m_page = nullptr;
    QPointer<CGfxOutBarCtrl> m_control;
    // CreateWindows was called; the last place Layout gave, for a bar made later.
    bool m_windowsWanted = false;
    std::optional<QRect> m_layout;
    int32_t m_index = 0;
    QString m_default;

    QStringList m_skipped;
    // False when the stored folders could not all be read: then no folder is purged.
    bool m_foldersComplete = true;
};
