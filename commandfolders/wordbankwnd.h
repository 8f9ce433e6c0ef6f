#pragma once
// The content of a Word Bank folder (TYPE 9): category folders of ready-made texts. This first
// shape is the frame with what the folder node hands over; the category tree, the word list and
// the splitter between them fill it in.
#include "bar/nodes/foldercontent.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class CFolderNode;

class CWordBankWnd : public QWidget, public IFolderContent {
    Q_OBJECT
public:
    CWordBankWnd(int32_t index, const QString& childKey, QWidget* owner);
    ~CWordBankWnd() override;

    // The content of a Word Bank folder, made from the folder's settings.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);
    // What the folder node asks of its content (foldercontent.h).
    QWidget* Window() override { return this; }
    void UpdatePaths(CFolderNode& folder) override;

    void SetFolderNode(CFolderNode* node) { m_folderNode = node; }
    CFolderNode* FolderNode() const { return m_folderNode; }
    void SetBkImg(const QString& path) { m_bkImg = path; }
    QString BkImg() const { return m_bkImg; }
    // The root folder of the categories, which the word list also starts from.
    void SetDirectory(const QString& folder);
    QString GetListFolder() const { return m_listFolder; }
    // The function folder's own disk folder.
    void SetNodeFolder(const QString& folder) { m_nodeFolder = folder; }
    QString NodeFolder() const { return m_nodeFolder; }
    // The root folder of the categories; empty when none was given.
    QString GetRootPath() const { return m_rootPath; }

private:
    int32_t m_index = 0;
    QString m_childKey;
    QWidget* m_owner = nullptr;
    CFolderNode* m_folderNode = nullptr;
    QString m_bkImg;
    QString m_rootPath;
    QString m_listFolder;
    QString m_nodeFolder;
};
