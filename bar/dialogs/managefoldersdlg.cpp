/*
 * Fills the shared order list with an out-bar page's function folders and writes the user's order
 * and default folder back through the page. The constructor reads the page's folder bar once,
 * keeping each folder node on its row, and ticks the page's current default. On OK, Apply turns
 * the rows back into folder names through NodeName.
 */
#include "bar/dialogs/managefoldersdlg.h"

#include "bar/controls/dragorderlistctrl.h"
#include "bar/dockbar/gfxoutbarctrl.h"
#include "bar/dockbar/outbarpage.h"
#include "bar/nodes/foldernode.h"
#include "bar/texts/messagetable.h"

#include <QLabel>

CManageFoldersDlg::CManageFoldersDlg(COutBarPage* page, QWidget* parent) : CManageOrderDlg(parent), m_page(page)
{
    setWindowTitle(tr("Manage Function Folder"));
    m_prompt->setText(tr("Please Select Default Function Folder Or Drag-Drop To Change Order:"));
    m_list->InsertColumn(0, g_messageTable.Get(121), 40);
    m_list->InsertColumn(1, g_messageTable.Get(122), 70);
    resize(320, 320);

    // With no page the dialog opens empty, and Apply writes nothing.
    if (!m_page)
        return;
    if (CGfxOutBarCtrl* control = m_page->Control()) {
        for (int i = 0; i < control->FolderCount(); ++i) {
            CFolderNode* folder = control->GetFolderNode(i);
            if (!folder)
                continue;
            m_list->AddRow({control->FolderCaption(i)}, folder);
        }
    }
    // If no row's folder name matches the page's default, no row is ticked.
    TickDefault(m_page->GetDefault());
}

CManageFoldersDlg::~CManageFoldersDlg() = default;

CFolderNode* CManageFoldersDlg::FolderAt(int row) const
{
    return static_cast<CFolderNode*>(m_list->RowData(row));
}

QString CManageFoldersDlg::NodeName(void* node) const
{
    return node ? static_cast<CFolderNode*>(node)->GetName() : QString();
}

void CManageFoldersDlg::Apply()
{
    if (!m_page)
        return;
    // The order is always replaced, even if the user did not drag anything.
    m_page->OrderList() = OrderedNames();
    // Without a tick the page's old default stays, and only the order is saved.
    if (HasTickedRow()) {
        m_page->SetDefault(TickedName());
        m_page->SaveValues();  // the order with the value
    } else {
        m_page->SaveOrder();
    }
}
