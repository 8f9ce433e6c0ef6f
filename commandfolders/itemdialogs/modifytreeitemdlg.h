#pragma once
// A Command Tree node changed (dialog 380).
#include "commandfolders/itemdialogs/commanditemdlg.h"

class CModifyTreeItemDlg : public CCommandItemDlg {
    Q_OBJECT
public:
    enum : int { IDD = 380 };
    explicit CModifyTreeItemDlg(QWidget* parent = nullptr) : CCommandItemDlg(Folder::CommandTree, true, parent) {}
};
