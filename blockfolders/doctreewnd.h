#pragma once
// The content of a Document Tree folder (TYPE 8): the sub-folders of a root folder above the
// documents of the chosen one.
// This first shape is the frame with what the folder node hands over; the directory tree, the
// list pane and the splitter between them fill it in.
#include "bar/nodes/foldercontent.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class CFolderNode;

class CDocTreeWnd : public QWidget, public IFolderContent {
    Q_OBJECT
public:
    // The window is created by the folder node (parented into the folder bar); the owner is kept.
    CDocTreeWnd(int32_t index, const QString& childKey, QWidget* owner);
    ~CDocTreeWnd() override;

    // The content of a Document Tree folder, made from the folder's settings.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);
    // What the folder node asks of its content (foldercontent.h).
    QWidget* Window() override { return this; }
    void OnAddedToBar(const CFolderNode& folder) override;
    void UpdatePaths(CFolderNode& folder) override;
    int32_t IsSmallIconView() const override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    // The folder the tree shows, with a trailing '/'.
    void SetRootPath(const QString& root) { m_rootPath = root; }
    QString GetRootPath() const { return m_rootPath; }
    void SetBkImg(const QString& path) { m_bkImg = path; }
    QString BkImg() const { return m_bkImg; }
    // The function folder's own disk folder.
    void SetNodeFolder(const QString& folder) { m_nodeFolder = folder; }
    QString NodeFolder() const { return m_nodeFolder; }

    // The small-icon flag as the folder's SMALLICON gives it; nothing is saved.
    void SetSmallIconFlag(bool small) { m_smallIcon = small; }
    bool IsSmallIcon() const { return m_smallIcon; }
    // Stores the flag, marks the folder node modified and saves it (SMALLICON follows the flag).
    void SetSmallIcon(bool small);
    // The list pane's view: true small icons in one column, false large icons.
    void SetListViewStyle(bool report) { m_listReport = report; }
    bool ListViewStyle() const { return m_listReport; }

private:
    CFolderNode* m_folderNode = nullptr;
    QString m_rootPath;
    bool m_smallIcon = true;
    bool m_listReport = true;
    QString m_bkImg;
    QString m_nodeFolder;
    int32_t m_index = 0;
    QString m_childKey;
    QWidget* m_owner = nullptr;
};
