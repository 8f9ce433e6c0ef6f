#pragma once
// The Setting command's dialog of a page: its name and its Default and Lock flags.
#include "bar/dialogs/nodesettingdlg.h"

class CPageSettingDlg : public CNodeSettingDlg {
    Q_OBJECT
public:
    explicit CPageSettingDlg(QWidget* parent = nullptr);
    ~CPageSettingDlg() override;
};
