#pragma once
// The two-pane frame of the Block Tree, Document Tree and Word Bank folders: a directory tree
// (a CDirTree of the frame's kind) above a list, with a horizontal splitter bar between them. At creation the tree
// takes the upper half of the height; after every size change the tree takes the upper 40 % and
// the list the lower 60 %, and the splitter sits between them (a split the user dragged is not
// kept). A click on a folder of the tree points the list at it.
//
// The frame is the folder's content: it keeps what the folder node hands over (root folder,
// small-icon flag, the folder's own folder, the background image) and saves the folder when the
// icon view changes.
#include "bar/controls/splitterbar.h"
#include "bar/nodes/foldercontent.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class CDirTree;
class CFolderNode;

class CTwoPaneWnd : public QWidget, public IFolderContent {
    Q_OBJECT
public:
    // Control ids of the panes and the splitter.
    enum : int { kTreeId = 4101, kListId = 4102, kSplitterId = 999 };

    // `tree` is the directory tree of the frame's kind; the frame takes it.
    CTwoPaneWnd(int32_t index, const QString& childKey, QWidget* owner, CDirTree* tree);
    ~CTwoPaneWnd() override;

    // What the folder node asks of its content (foldercontent.h). A tree folder follows its own
    // folder after a rename unless it shows a folder of the user's choice.
    QWidget* Window() override { return this; }
    void OnAddedToBar(const CFolderNode& folder) override;
    void UpdatePaths(CFolderNode& folder) override;
    int32_t IsSmallIconView() const override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    // The folder the tree shows, with a trailing '/'. Once the panes are filled, a new root
    // fills the tree again and shows the root in the list.
    void SetRootPath(const QString& root);
    QString GetRootPath() const { return m_rootPath; }
    void SetBkImg(const QString& path) { m_bkImg = path; }
    QString BkImg() const { return m_bkImg; }
    // The function folder's own disk folder.
    void SetNodeFolder(const QString& folder) { m_nodeFolder = folder; }
    QString NodeFolder() const { return m_nodeFolder; }
    int32_t Index() const { return m_index; }

    // The small-icon flag as the folder's SMALLICON gives it; nothing is saved.
    void SetSmallIconFlag(bool small) { m_smallIcon = small; }
    bool IsSmallIcon() const { return m_smallIcon; }
    // Stores the flag, marks the folder node modified and saves it (SMALLICON follows the flag).
    void SetSmallIcon(bool small);
    // The list's view: true small icons in a report, false large icons.
    virtual void SetListViewStyle(bool report) {}

    CDirTree* DirTree() const { return m_tree; }
    QWidget* ListPane() const { return m_list; }
    CSplitterBar* Splitter() const { return m_splitter; }

    // The list's folder, and pointing the list at another folder (set and reload); the tree
    // calls them when a folder is clicked.
    virtual QString GetListFolder() const = 0;
    virtual void ShowListFolder(const QString& folder) = 0;

    // The creation layout: the tree in the upper half of the frame as it is now, the list in the
    // lower half, the splitter laid between them.
    void OnCreate();
    // The layout after a size change: the tree in the upper 40 %, the list in the lower 60 %.
    void OnSize();

protected:
    // Takes the list pane that the frame of each kind made, makes the splitter and lays the
    // panes out as at creation. Called once, from the frame's constructor.
    void CreatePanes(QWidget* list);
    // Takes the settings of the folder that every frame keeps.
    void TakeFolderSettings(CFolderNode& folder);
    // Fills the panes once the settings are in: the tree from the disk, then the list
    // (OnCreateList). Later roots fill them again at once.
    void FillPanes();
    virtual void OnCreateList() = 0;
    void resizeEvent(QResizeEvent* event) override;

private:
    CFolderNode* m_folderNode = nullptr;
    QString m_rootPath;
    bool m_smallIcon = true;
    QString m_bkImg;
    QString m_nodeFolder;
    int32_t m_index = 0;
    QString m_childKey;
    QWidget* m_owner = nullptr;
    CDirTree* m_tree = nullptr;
    QPointer<QWidget> m_list;
    CSplitterBar* m_splitter = nullptr;
    bool m_filled = false;
};
