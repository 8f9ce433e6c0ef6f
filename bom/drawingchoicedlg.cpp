#include "bom/drawingchoicedlg.h"

#include "bar/controls/checktreebox.h"
#include "bar/texts/messagetable.h"

#include "ui/syscolors.h"

#include <QVBoxLayout>

namespace {

constexpr int kSelectAllDwg = 185;
// The state bitmaps: checked, unchecked, partly checked.
constexpr int kCheckedBitmap = 202;
constexpr int kUncheckedBitmap = 204;
constexpr int kPartlyBitmap = 203;

}  // namespace

CDrawingChoiceDlg::CDrawingChoiceDlg(QWidget* parent) : QDialog(parent)
{
    m_place = new QVBoxLayout;
    m_place->setContentsMargins(0, 0, 0, 0);
}

void CDrawingChoiceDlg::showEvent(QShowEvent* event)
{
    if (!m_list) {
        auto* list = new CCheckTreeBox;
        const QColor window = ui::GetSysColor(ui::COLOR_WINDOW);
        if (list->Create(QRect(0, 0, 300, 160), this, IDC_DRAWING_LIST, kCheckedBitmap, kUncheckedBitmap, kPartlyBitmap,
                         window)) {
            m_list = list;
            m_list->setMinimumSize(300, 160);
            m_place->addWidget(m_list, 1);
            // The colours of the group tree of the packing dialog: a clicked row in blue.
            const QColor text = ui::GetSysColor(ui::COLOR_INFOTEXT), blue(0, 0, 255),
                         third = ui::GetSysColor(ui::COLOR_HIGHLIGHT);
            CheckTreeItem* all = m_list->AddItem(g_messageTable.Get(kSelectAllDwg), nullptr, CheckTreeItem::Checked, 0,
                                                 text, blue, third);
            for (const QString& label : m_offeredLabels)
                m_list->AddItem(label, all, CheckTreeItem::Checked, 0, text, blue, third);
            // Each item's data is its place in the list, depth-first.
            for (int i = 0; i < m_list->GetCount(nullptr); ++i)
                m_list->SetItemData(i, i);
        } else {
            delete list;
        }
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CDrawingChoiceDlg::TakeChosenLabels()
{
    m_chosenLabels.clear();
    if (!m_list)
        return;
    // Position 0 is "Select all DWG"; the drawings follow.
    for (int i = 1; i < m_list->GetCount(nullptr); ++i) {
        const CheckTreeItem* item = m_list->GetItem(i);
        if (item->state == CheckTreeItem::Checked)
            m_chosenLabels.append(item->text);
    }
}
