#pragma once
// A Command List item changed, with its large and small icon (dialog 378).
#include "commandfolders/itemdialogs/commanditemdlg.h"

class CModifyListItemDlg : public CCommandItemDlg {
    Q_OBJECT
public:
    enum : int { IDD = 378 };
    explicit CModifyListItemDlg(QWidget* parent = nullptr) : CCommandItemDlg(Folder::CommandList, true, parent) {}
};
