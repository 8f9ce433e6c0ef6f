#pragma once
// A new Software Tablet button, with one icon (dialog 271).
#include "commandfolders/itemdialogs/commanditemdlg.h"

class CNewTabletItemDlg : public CCommandItemDlg {
    Q_OBJECT
public:
    enum : int { IDD = 271 };
    explicit CNewTabletItemDlg(QWidget* parent = nullptr) : CCommandItemDlg(Folder::SoftTablet, false, parent) {}
};
