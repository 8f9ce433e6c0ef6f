#pragma once
// The content of a Word Bank folder (TYPE 9): ready-made texts kept in category folders below a
// root folder. The two-pane frame shows the category tree above the words of the chosen
// category (CWordListCtrl); a word dragged onto the drawing becomes a text there.
#include "folderpanes/twopanewnd.h"

class CWordListCtrl;

class CWordBankWnd : public CTwoPaneWnd {
    Q_OBJECT
public:
    CWordBankWnd(int32_t index, const QString& childKey, QWidget* owner);
    ~CWordBankWnd() override;

    // The content of a Word Bank folder, made from the folder's settings.
    static IFolderContent* Create(CFolderNode& folder, QWidget* owner);
    // The Word Bank always follows its folder after a rename, and stores the folder as its DIR.
    void UpdatePaths(CFolderNode& folder) override;
    // The word list has no icon view.
    void OnAddedToBar(const CFolderNode&) override {}
    int32_t IsSmallIconView() const override { return 0; }

    QString GetListFolder() const override;
    void ShowListFolder(const QString& folder) override;

    CWordListCtrl* WordList() const { return m_list; }

protected:
    void OnCreateList() override;

private:
    // The tree renamed or removed a folder: a list showing it (or a folder inside it) shows the
    // new path, or no category at all.
    void OnCategoryMoved(const QString& from, const QString& to);

    CWordListCtrl* m_list = nullptr;
};
