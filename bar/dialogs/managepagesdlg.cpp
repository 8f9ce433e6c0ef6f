/*
 * Lists a group's pages from its tab strip and writes the user's page order and default page back
 * through the group. Each row keeps its page node, and the node supplies the name Apply writes.
 */
#include "bar/dialogs/managepagesdlg.h"

#include "bar/controls/dragorderlistctrl.h"
#include "bar/dockbar/pagetabctrl.h"
#include "bar/nodes/appgroupnode.h"
#include "bar/nodes/pagenode.h"
#include "bar/texts/messagetable.h"

#include <QLabel>

CManagePagesDlg::CManagePagesDlg(CPageTabCtrl* strip, CAppGroupNode* group, QWidget* parent)
    : CManageOrderDlg(parent), m_group(group)
{
    setWindowTitle(tr("Manage Page"));
    m_prompt->setText(tr("Please Select Default Page Or Drag-Drop To Change Order:"));
    m_list->InsertColumn(0, g_messageTable.Get(92), 40);
    m_list->InsertColumn(1, g_messageTable.Get(93), 70);
    resize(320, 320);

    // With a null strip the list stays empty. Apply then still writes an empty page order whenever
    // a group was given.
    if (strip) {
        for (int tab = 0; tab < strip->count(); ++tab) {
            CPageNode* page = strip->PageAt(tab);
            if (!page)
                continue;  // the placeholder tab stands for no page
            // The row shows the tab's caption, but names for saving come from the node.
            m_list->AddRow({strip->tabText(tab)}, page);
        }
    }
    if (m_group)
        TickDefault(m_group->GetDefaultPage());
}

CManagePagesDlg::~CManagePagesDlg() = default;

CPageNode* CManagePagesDlg::PageAt(int row) const
{
    return static_cast<CPageNode*>(m_list->RowData(row));
}

QString CManagePagesDlg::NodeName(void* node) const
{
    return node ? static_cast<CPageNode*>(node)->GetName() : QString();
}

void CManagePagesDlg::Apply()
{
    if (!m_group)
        return;
    // The group's page order is replaced every time OK is pressed.
    m_group->PageOrder() = OrderedNames();
    // When no row is ticked, the group's old default page stays and only the order is saved.
    if (HasTickedRow()) {
        m_group->SetDefaultPage(TickedName());
        m_group->Save();  // the page order with the values
    } else {
        m_group->SavePageOrder();
    }
}
