#pragma once
// The content of a Block Tree folder (TYPE 7): the folders below a root folder in a tree, above
// the drawings of the chosen one in a block list (CBlockTreeListCtrl), which works as the Block
// List does. The frame keeps the icon view of the list (the folder's SMALLICON) and hands the
// list the folder's icon sizes and cut flag.
#include "folderpanes/twopanewnd.h"

#include <QSize>

class CBlockTreeListCtrl;

class CBlockTreeWnd : public CTwoPaneWnd {
    Q_OBJECT
public:
    CBlockTreeWnd(int32_t index, const QString& childKey, QWidget* owner);
    ~CBlockTreeWnd() override;

    // The content of a Block Tree folder, made from the folder's settings: the tree read from
    // the root folder, the list showing the root folder.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);

    void SetImageSizes(int32_t largeX, int32_t largeY, int32_t smallX, int32_t smallY);
    QSize LargeImageSize() const;
    QSize SmallImageSize() const;
    void SetCutImg(int32_t cut);

    void SetListViewStyle(bool report) override;
    QString GetListFolder() const override;
    void ShowListFolder(const QString& folder) override;

    CBlockTreeListCtrl* List() const { return m_list; }

protected:
    void OnCreateList() override;

private:
    CBlockTreeListCtrl* m_list = nullptr;
};
