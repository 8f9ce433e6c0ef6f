#pragma once
// "Manage Page": the order of a group's pages and its default page, from the group's tab strip.
// OK writes the group's Default and its page order; the bar shows them at its next start.
#include "bar/dialogs/manageorderdlg.h"

class CAppGroupNode;
class CPageNode;
class CPageTabCtrl;

class CManagePagesDlg : public CManageOrderDlg {
    Q_OBJECT
public:
    // One row per tab that holds a page, in the strip's order; the group's default page ticked.
    CManagePagesDlg(CPageTabCtrl* strip, CAppGroupNode* group, QWidget* parent = nullptr);
    ~CManagePagesDlg() override;

    CPageNode* PageAt(int row) const;

protected:
    QString NodeName(void* node) const override;
    void Apply() override;

private:
    CAppGroupNode* m_group = nullptr;
};
