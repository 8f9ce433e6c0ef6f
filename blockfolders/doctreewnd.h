#pragma once
// The content of a Document Tree folder (TYPE 8): the folders below a root folder in a tree,
// above the documents of the chosen one (CDocTreeListCtrl), each with the desktop's picture of
// its type, opened with the program that belongs to it. The frame keeps the icon view of the
// list (the folder's SMALLICON).
#include "folderpanes/twopanewnd.h"

class CDocTreeListCtrl;

class CDocTreeWnd : public CTwoPaneWnd {
    Q_OBJECT
public:
    CDocTreeWnd(int32_t index, const QString& childKey, QWidget* owner);
    ~CDocTreeWnd() override;

    // The content of a Document Tree folder, made from the folder's settings: the tree read from
    // the root folder, the list showing the root folder.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);

    void SetListViewStyle(bool report) override;
    QString GetListFolder() const override;
    void ShowListFolder(const QString& folder) override;

    CDocTreeListCtrl* List() const { return m_list; }

protected:
    void OnCreateList() override;

private:
    CDocTreeListCtrl* m_list = nullptr;
};
