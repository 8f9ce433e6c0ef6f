#pragma once
// A new Command List item, with a large and a small icon (dialog 225).
#include "commandfolders/itemdialogs/commanditemdlg.h"

class CNewListItemDlg : public CCommandItemDlg {
    Q_OBJECT
public:
    enum : int { IDD = 225 };
    explicit CNewListItemDlg(QWidget* parent = nullptr) : CCommandItemDlg(Folder::CommandList, false, parent) {}
};
