#pragma once
// The content of a Command Tree folder (TYPE 5): command items arranged as a tree. This first
// shape holds what the folder node hands over and keeps the item key; the nodes, their
// loading, running and the context menu fill it in.
#include "bar/nodes/foldercontent.h"

#include <QString>
#include <QTreeWidget>
#include <cstdint>

class CFolderNode;

class CCommandTreeCtrl : public QTreeWidget, public IFolderContent {
    Q_OBJECT
public:
    // `childKey`: the folder's key + "Container\", under which the top-level nodes lie.
    CCommandTreeCtrl(int32_t index, const QString& childKey, QWidget* owner);
    ~CCommandTreeCtrl() override;

    // The content of a Command Tree folder, made from the folder's settings.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);
    // What the folder node asks of its content (foldercontent.h).
    QWidget* Window() override { return this; }
    void UpdatePaths(CFolderNode& folder) override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    void SetLargeIconSize(int32_t width, int32_t height);
    QSize LargeIconSize() const { return {m_largeX, m_largeY}; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    QString GetFolder() const { return m_folder; }

    void SetRegKey(const QString& key) { m_regKey = key; }
    QString GetRegKey() const { return m_regKey; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Writes the tree the control holds, then clears the modified flag.
    void SaveItems() override;
    // Recomputes the folder of every node from the folder path, after a rename or a move.
    void UpdateItemPaths();

private:
    int32_t m_index = 0;
    QString m_regKey;
    QWidget* m_owner = nullptr;
    CFolderNode* m_folderNode = nullptr;
    int32_t m_largeX = 32;
    int32_t m_largeY = 32;
    QString m_folder;
    bool m_modified = false;
};
