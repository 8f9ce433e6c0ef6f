#pragma once
// "Manage Application Group": the order of the application groups and the group that starts,
// from the group selector's rows. OK writes the root's Default and its display order; the bar
// shows them at its next start.
#include "bar/dialogs/manageorderdlg.h"

class CAppGroupNode;
class CRootNode;

class CManageGroupsDlg : public CManageOrderDlg {
    Q_OBJECT
public:
    // One row per selector row that carries a group, in the selector's order; the root's
    // Default group ticked.
    explicit CManageGroupsDlg(CRootNode* root, QWidget* parent = nullptr);
    ~CManageGroupsDlg() override;

    CAppGroupNode* GroupAt(int row) const;

protected:
    QString NodeName(void* node) const override;
    void Apply() override;

private:
    CRootNode* m_root = nullptr;
};
