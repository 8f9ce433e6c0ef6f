#pragma once
// The content of a Block List folder (TYPE 3): the drawings of one disk folder shown as blocks.
// This first shape holds what the folder node hands over and the view it asks for; the list of
// drawings, their previews, drag and drop and the context menu fill it in.
#include <QListWidget>
#include <QString>
#include <cstdint>

class CFolderNode;

class CBlockListCtrl : public QListWidget {
    Q_OBJECT
public:
    // The window is created by the folder node (parented into the folder bar); the owner is kept.
    CBlockListCtrl(int32_t index, const QString& childKey, QWidget* owner);
    ~CBlockListCtrl() override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    // The function folder's own disk folder.
    void SetNodeFolder(const QString& folder) { m_nodeFolder = folder; }
    QString NodeFolder() const { return m_nodeFolder; }
    void SetImageSizes(int32_t largeX, int32_t largeY, int32_t smallX, int32_t smallY);
    QSize LargeImageSize() const { return {m_largeX, m_largeY}; }
    QSize SmallImageSize() const { return {m_smallX, m_smallY}; }
    void SetBkImg(const QString& path) { m_bkImg = path; }
    QString BkImg() const { return m_bkImg; }
    // The drawing folder: the folder whose drawings the list shows.
    void SetFolderPath(const QString& folder) { m_drawingFolder = folder; }
    QString GetFolderPath() const { return m_drawingFolder; }
    // Previews are cut to the icon size when above 0, else scaled.
    void SetCutImg(int32_t cut) { m_cutImg = cut; }
    int32_t CutImg() const { return m_cutImg; }

    // True shows small icons, false large ones. A change marks the folder node modified and
    // saves it, which stores the view as the folder's SMALLICON.
    void SetSmallIcons(bool small);
    bool IsSmallIcons() const { return m_smallIcon; }

    // Deletes the backups that saving the drawings leaves ("*.bak") and the preview script
    // "blkDwg.scr" of the drawing folder; nothing outside it.
    void DeleteScratchFiles();

private:
    CFolderNode* m_folderNode = nullptr;
    QString m_nodeFolder;
    int32_t m_largeX = 32;
    int32_t m_largeY = 32;
    int32_t m_smallX = 16;
    int32_t m_smallY = 15;
    int32_t m_index = 0;
    QString m_childKey;
    QWidget* m_owner = nullptr;
    QString m_bkImg;
    bool m_smallIcon = true;
    QString m_drawingFolder;
    int32_t m_cutImg = 0;
};
