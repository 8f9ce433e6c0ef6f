/*
 * Lists the application groups of the root's group selector and writes the user's order and
 * starting group back through the root. The constructor takes a snapshot of the rows and the
 * ticked name. Apply compares against that snapshot, so a value the user left alone is never
 * written over one that another host saved in the meantime.
 */
#include "bar/dialogs/managegroupsdlg.h"

#include "bar/controls/dragorderlistctrl.h"
#include "bar/dockbar/groupselector.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/rootnode.h"
#include "bar/texts/messagetable.h"

#include <QLabel>

CManageGroupsDlg::CManageGroupsDlg(CRootNode* root, QWidget* parent) : CManageOrderDlg(parent), m_root(root)
{
    setWindowTitle(tr("Manage Application Group"));
    m_prompt->setText(tr("Please Select Default Start Application Group Or Drag-Drop To Change Order"));
    m_list->InsertColumn(0, g_messageTable.Get(83), 40);
    m_list->InsertColumn(1, g_messageTable.Get(84), 70);
    m_list->InsertColumn(2, g_messageTable.Get(85), 80);
    m_list->InsertColumn(3, g_messageTable.Get(86), 70);
    m_list->InsertColumn(4, g_messageTable.Get(87), 100);
    m_list->InsertColumn(5, g_messageTable.Get(88), 120);
    resize(540, 320);

    if (!m_root)
        return;
    if (CGroupSelector* selector = m_root->Selector()) {
        for (int row = 0; row < selector->count(); ++row) {
            CAppGroupNode* group = selector->GroupAt(row);
            // Rows are added only for real groups, so the list can have fewer rows than the
            // selector.
            if (!group)
                continue;  // the placeholder row
            m_list->AddRow({group->GetName(), group->GetCompany(), group->GetTel(), group->GetEmail(), group->GetUrl()},
                           group);
        }
    }
    TickDefault(m_root->GetDefault());
    // The snapshot is taken after TickDefault, so the shown default is the group that was actually
    // ticked. It is empty when no row matched.
    m_shownOrder = OrderedNames();
    m_shownDefault = TickedName();
}

CManageGroupsDlg::~CManageGroupsDlg() = default;

CAppGroupNode* CManageGroupsDlg::GroupAt(int row) const
{
    return static_cast<CAppGroupNode*>(m_list->RowData(row));
}

QString CManageGroupsDlg::NodeName(void* node) const
{
    return node ? static_cast<CAppGroupNode*>(node)->GetName() : QString();
}

void CManageGroupsDlg::Apply()
{
    if (!m_root)
        return;
    // For example, rows A, B, C dragged to B, A, C with the tick left alone: the order changed,
    // the default did not, so only SaveOrder runs. If nothing changed, nothing is written.
    const QStringList order = OrderedNames();
    const bool orderChanged = order != m_shownOrder;
    if (orderChanged)
        m_root->OrderList() = order;
    // A tick on the same group counts as unchanged even if the letter case differs. A changed
    // default without a changed order saves the root's existing OrderList with the values.
    if (HasTickedRow() && TickedName().compare(m_shownDefault, Qt::CaseInsensitive) != 0) {
        m_root->SetDefault(TickedName());
        m_root->SaveValues();  // the order with the values
    } else if (orderChanged) {
        m_root->SaveOrder();
    }
}
