#pragma once
// The Modify command's dialog of a function folder: its name and its Default and Lock flags.
#include "bar/dialogs/nodesettingdlg.h"

class CFolderSettingDlg : public CNodeSettingDlg {
    Q_OBJECT
public:
    explicit CFolderSettingDlg(QWidget* parent = nullptr);
    ~CFolderSettingDlg() override;
};
