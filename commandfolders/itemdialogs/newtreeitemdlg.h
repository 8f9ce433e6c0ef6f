#pragma once
// A new Command Tree node, with one icon (dialog 223).
#include "commandfolders/itemdialogs/commanditemdlg.h"

class CNewTreeItemDlg : public CCommandItemDlg {
    Q_OBJECT
public:
    enum : int { IDD = 223 };
    explicit CNewTreeItemDlg(QWidget* parent = nullptr) : CCommandItemDlg(Folder::CommandTree, false, parent) {}
};
