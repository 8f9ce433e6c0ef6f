#pragma once
// "Manage Application Group": the order of the application groups and the group that starts,
// from the group selector's rows. OK writes the root's Default and its display order, each only
// when the user changed it here (another host may have written them since this one read them);
// the bar shows them at its next start.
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
    QStringList m_shownOrder;  // the rows and the ticked name as the dialog opened
    QString m_shownDefault;
};
