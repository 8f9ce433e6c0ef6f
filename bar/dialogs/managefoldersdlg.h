#pragma once
// "Manage Function Folder": the order of an out-bar page's function folders and its default
// folder, from the page's folder bar. OK writes the page's Default and its folder order; the bar
// shows them at its next start.
#include "bar/dialogs/manageorderdlg.h"

class CFolderNode;
class COutBarPage;

class CManageFoldersDlg : public CManageOrderDlg {
    Q_OBJECT
public:
    // One row per folder of the page's folder bar, in the bar's order; the default folder ticked.
    explicit CManageFoldersDlg(COutBarPage* page, QWidget* parent = nullptr);
    ~CManageFoldersDlg() override;

    CFolderNode* FolderAt(int row) const;

protected:
    QString NodeName(void* node) const override;
    void Apply() override;

private:
    COutBarPage* m_page = nullptr;
};
