#pragma once
// The content of a Command List folder (TYPE 4): command items run with one click. This first
// shape holds what the folder node hands over and keeps the item key; the items, their
// loading, running, dragging and the context menu fill it in.
#include "bar/controls/bkimglistctrl.h"
#include "bar/nodes/foldercontent.h"

#include <QString>
#include <cstdint>

class CFolderNode;

class CCommandListCtrl : public CBkImgListCtrl, public IFolderContent {
    Q_OBJECT
public:
    // `childKey`: the folder's key + "Container\", under which the items lie.
    CCommandListCtrl(int32_t index, const QString& childKey, QWidget* owner);
    ~CCommandListCtrl() override;

    // The content of a Command List folder, made from the folder's settings.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);
    // What the folder node asks of its content (foldercontent.h).
    QWidget* Window() override { return this; }
    void UpdatePaths(CFolderNode& folder) override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    QString GetFolder() const { return m_folder; }
    void SetBkImg(const QString& path) { m_bkImg = path; }
    QString BkImg() const { return m_bkImg; }

    void SetRegKey(const QString& key) { m_regKey = key; }
    QString GetRegKey() const { return m_regKey; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Makes sure the item key exists (a box when it cannot be made) and writes the items the
    // list holds; then the modified flag is cleared.
    void SaveItems() override;
    // Points every item at the folder node's folder + its name, after a rename or a move.
    void UpdateItemPaths();

private:
    int32_t m_index = 0;
    QString m_regKey;
    QWidget* m_owner = nullptr;
    CFolderNode* m_folderNode = nullptr;
    QString m_folder;
    QString m_bkImg;
    bool m_modified = false;
};
