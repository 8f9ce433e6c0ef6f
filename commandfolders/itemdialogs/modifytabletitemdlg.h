/*
 * Declares the Modify dialog of a Software Tablet button: the shared item dialog in SoftTablet
 * mode, modifying.
 */
#pragma once
// A Software Tablet button changed (dialog 379).
#include "commandfolders/itemdialogs/commanditemdlg.h"

class CModifyTabletItemDlg : public CCommandItemDlg {
    Q_OBJECT
public:
    enum : int { IDD = 379 };
    explicit CModifyTabletItemDlg(QWidget* parent = nullptr) : CCommandItemDlg(Folder::SoftTablet, true, parent) {}
};
