#pragma once
// One function folder of an out-bar page. Its TYPE decides the content it owns: 3 Block List,
// 4 Command List, 5 Command Tree, 6 Software Tablet, 7 Block Tree, 8 Document Tree, 9 Word Bank.
// The node keeps the folder's settings in the registry, makes the content through the table of
// content kinds (the content reads the settings it needs), adds the folder to the page's folder
// bar, and moves, renames and deletes the folder's key and disk folder. The content does all
// work with items.
//
// The content, a window with all its children, is made only when it is first needed: when the
// folder bar first opens the folder, or when a command or a caller asks for it (Content,
// ContentWindow, SaveItems, UpdatePaths). Until then the node answers from its settings, so
// that thousands of folders of pages nobody looks at cost no windows.
#include "bar/nodes/barnode.h"
#include "bar/nodes/foldercontent.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class COutBarPage;

class CFolderNode : public CBarNode {
    Q_OBJECT
public:
    enum Kind : int32_t {
        kBlockList = 3,
        kCommandList = 4,
        kCommandTree = 5,
        kSoftTablet = 6,
        kBlockTree = 7,
        kDocTree = 8,
        kWordBank = 9,
    };

    // Builds the folder below the page and loads its values; the content comes when needed.
    CFolderNode(COutBarPage* page, const QString& name, int32_t index);
    // Deletes the content (and with it its window). Writes nothing.
    ~CFolderNode() override;

    // ---- Storage -----------------------------------------------------------------------------
    // False when the key does not exist (the construction values stay).
    bool Load();
    // Makes the content of the TYPE now, which takes the settings; nothing for a TYPE without a
    // content kind or when there is one. In the folder bar already, its window goes there.
    // Returns true.
    bool CreateContent();
    // True once the content was made.
    bool IsContentMade() const { return m_made; }
    // Writes the settings of the folder's TYPE (when modified) and makes the child key, through the
    // door (nodestorage.h); false, said, when the store does not hold the folder as this host read
    // it or did not take the writes.
    bool SaveValues();
    void SaveItems();
    // SaveValues, SaveItems, then the modified flag is cleared; nothing more when SaveValues was
    // refused.
    void Save();
    // Moves the key and the folder to the new name. Refused, with a box, for a name that is not
    // valid or that a sibling folder has, and when a key or a folder of the new name exists; on
    // a failed copy nothing changes and the user is told. True when moved.
    bool Rename(const QString& newName);
    // Key and folder again from the page and the name; then the content's paths.
    void UpdatePaths();
    // Deletes the key tree and the folder with everything in it, as one, when the store still holds
    // the folder as this host read it; false, said, when nothing was deleted.
    bool DeleteStorage();
    // Tidies the content's scratch files (Block List), through its kind when it was not made.
    void PurgeContent();
    // The directory becomes the folder's own folder again, after a rename or a move; the folder
    // is not marked modified (a folder that shows its own folder stores no directory).
    void FollowFolder();
    // Writes DIR at once, outside Save.
    void WriteDir();
    // Writes the clip record of this folder (tag "VTL_FLD"). False when it was refused.
    bool Copy() const;

    // ---- Windows -----------------------------------------------------------------------------
    // Adds the folder to the page's folder bar as the last folder, opens it when `open`, and
    // makes the folder on disk. The content's window goes into the bar when it is made, at the
    // latest when the bar shows the folder. The folder's position in the bar; -1 for a TYPE
    // without content (nothing is added).
    int AddToOutBar(bool open = true);
    // True when the folder takes a place in the folder bar: its TYPE has a content.
    bool CanGoInBar() const;
    // The content's window, made on first use; null when there is none.
    QWidget* ContentWindow() const;
    // The content, made on first use; null when there is none (or its window was taken down
    // with the folder bar).
    IFolderContent* Content() const;
    // The content as the class of its kind, for code that knows that class (the subsystem's own,
    // tests); null for another kind.
    template <class T>
    T* ContentAs() const
    {
        return dynamic_cast<T*>(Content());
    }

    // ---- Values ------------------------------------------------------------------------------
    QString GetName() const { return m_name; }
    QString GetNodeName() const override { return m_name; }
    void SetName(const QString& name);
    QString GetDir() const { return m_dir; }
    void SetDir(const QString& dir);
    // The directory a content shows: DIR, or the folder's own folder when none is set.
    QString GetContentDir() const { return m_dir.isEmpty() ? m_folder : m_dir; }
    // The content's small-icon flag (Block List, Block Tree, Document Tree); 0 for the others.
    int32_t IsSmallIconView() const;

    int32_t GetType() const { return m_type; }
    int32_t GetIndex() const { return m_index; }
    COutBarPage* GetPage() const { return m_page; }
    int32_t GetLimgX() const { return m_limgX; }
    int32_t GetLimgY() const { return m_limgY; }
    int32_t GetSimgX() const { return m_simgX; }
    int32_t GetSimgY() const { return m_simgY; }
    QString GetBkImg() const { return m_bkImg; }
    int32_t GetUsrDwgPath() const { return m_usrDwgPath; }
    int32_t GetCutImg() const { return m_cutImg; }
    int32_t GetSmallIcon() const { return m_smallIcon; }
    int32_t GetMaxCol() const { return m_maxCol; }
    int32_t GetGapX() const { return m_gapX; }
    int32_t GetGapY() const { return m_gapY; }
    int32_t GetBmpPos() const { return m_bmpPos; }
    int32_t GetTextPos() const { return m_textPos; }

    // Each setter marks the folder modified.
    void SetType(int32_t type);
    void SetLockValue(int32_t lock);
    void SetHideValue(int32_t hide);
    void SetImageSizes(int32_t limgX, int32_t limgY, int32_t simgX, int32_t simgY);
    void SetBkImg(const QString& path);
    void SetUsrDwgPath(int32_t on);
    void SetCutImg(int32_t cut);
    void SetSmallIcon(int32_t on);
    void SetMaxCol(int32_t columns);
    void SetGaps(int32_t gapX, int32_t gapY);
    void SetBmpPos(int32_t pos);
    void SetTextPos(int32_t pos);

private:
    bool HasContent() const;
    // The made content's window goes into the folder bar and takes the settings of a shown one.
    void PutInBar();

    COutBarPage* m_page = nullptr;
    QString m_name;
    int32_t m_index = 0;
    int32_t m_type = 0;
    int32_t m_limgX = 32;
    int32_t m_limgY = 32;
    int32_t m_simgX = 16;
    int32_t m_simgY = 15;
    QString m_bkImg;
    int32_t m_usrDwgPath = 0;
    QString m_dir;
    int32_t m_cutImg = 0;
    int32_t m_smallIcon = 0;
    int32_t m_maxCol = 3;
    int32_t m_gapX = 2;
    int32_t m_gapY = 2;
    int32_t m_bmpPos = 0;
    int32_t m_textPos = 15;

    // The content, and its window guarded: Qt may take the window down with the folder bar, and
    // the content with it when the content is its own window.
    IFolderContent* m_content = nullptr;
    QPointer<QWidget> m_window;
    // A content was made (its window may have gone since; it is not made again on use), and the
    // folder has its place in the folder bar.
    bool m_made = false;
    bool m_inBar = false;
};
