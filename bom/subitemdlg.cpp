/*
 * Asks for three sub-item texts in a form of empty line edits labelled SubItem 1 to 3, with a
 * right-aligned wizard button and OK/Cancel. accept copies the edits into m_subItems in order
 * before closing; cancel leaves m_subItems as it was.
 */
#include "bom/subitemdlg.h"

#include "ui/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSubItemDlg::CSubItemDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Setting Sub-Item"));
    const QString labels[3] = {tr("SubItem 1:"), tr("SubItem 2:"), tr("SubItem 3:")};
    auto* form = new QFormLayout;
    for (int i = 0; i < 3; ++i) {
        m_edits[i] = new QLineEdit(this);
        // The object names subItem1 to subItem3 follow the one-based labels, not the array index.
        m_edits[i]->setObjectName(QStringLiteral("subItem%1").arg(i + 1));
        m_edits[i]->setMinimumWidth(240);
        form->addRow(labels[i], m_edits[i]);
    }
    auto* wizard = new QPushButton(tr("Wizard"), this);
    wizard->setObjectName(QStringLiteral("wizard"));
    wizard->setAutoDefault(false);
    auto* wizardRow = new QHBoxLayout;
    wizardRow->addStretch();
    wizardRow->addWidget(wizard);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(wizardRow);
    layout->addWidget(ui::okCancelButtons(*this, tr("OK"), tr("Cancel")));
}

void CSubItemDlg::accept()
{
    for (int i = 0; i < 3; ++i)
        m_subItems[i] = m_edits[i]->text();
    QDialog::accept();
}
